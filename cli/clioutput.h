#pragma once

#include <QString>

// What orvanta-cli prints: results on standard output as UTF-8, errors as one line on standard
// error behind the program's name, whatever line ends the message holds.
void printOut(const QString &text);
void printError(QString message);

#pragma once

#include <QString>

// Checks of command-line values that several commands share.

// One or more ASCII digits.
bool isDigits(const QString &text);
// A time of day as HH:MM:SS (hours below 24).
bool isTimeOfDay(const QString &text);

#pragma once

#include <QString>
#include <QStringList>

// Checks of command-line values that several commands share.

// One or more ASCII digits.
bool isDigits(const QString &text);
// A time of day as HH:MM:SS (hours below 24).
bool isTimeOfDay(const QString &text);

// The station commands' "--virtual-station-latency=MS" (or "... MS" as the next argument at
// `i`, which then moves on): false when `args[i]` is another argument. Sets `ms` or `error`.
bool takeLatencyOption(const QStringList &args, qsizetype &i, int &ms, QString &error);

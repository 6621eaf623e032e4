#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Times of day are milliseconds since local midnight, shown and stored as "HH:MM:SS".
// They live at the bottom of the tree because cards, the start desk and the journal all use them.

inline constexpr int DayMsecs = 86400000;

// "End" stands for a time later than any time of day (250 hours).
inline constexpr int EndOfDayTime = 900000000;

// Reads the digits at positions 1, 2, 4, 5, 7 and 8; separators and anything after the eighth
// character are ignored, a non-digit counts as 0, a text shorter than 8 characters reads as 0.
int TextToTime(const QString &text);
// Writes HH:MM:SS; negative times wrap into the day, 24 hours and more are not wrapped.
QString TimeToText(int msecs);
// The time from `from` to `to`, two times of day, the short way round the clock: across
// midnight when that is shorter, so the result lies in (-12 h, 12 h].
int TimeOfDayDistance(int from, int to);

// A time of day as people type it: "h:mm" or "h:mm:ss", the hour of one or two digits (0 to 23),
// blanks around it allowed; nothing for any other text.
std::optional<int> ParseTimeOfDay(QStringView text);
// What a start field stores for a typed start time: HH:MM:SS, or the empty text for a blank one;
// nothing when the text is no time of day. Every path that stores a start time goes through it,
// so that the start desk, the sorted lists and the exports all read the same form.
std::optional<QString> StartTimeText(const QString &text);

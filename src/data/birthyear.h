#pragma once

#include <QString>

#include <optional>

// What a birth year field stores for a year as people type it: four digits ("1985"), two
// ("85" is 1985, "03" is 2003: up to the last two digits of `thisYear` a year of this century,
// else of the last), or a date of birth day.month.year ("12.03.1990" is 1990); the empty text for
// a blank one. Nothing for any other text, or a year before 1900 or after `thisYear`.
std::optional<QString> BirthYearText(const QString &text, int thisYear);

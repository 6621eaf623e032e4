/*
 * Turns times of day into text and back, with two readers of different strictness. TextToTime
 * picks digits from fixed positions and checks no ranges, while ParseTimeOfDay moves one cursor
 * through the text and refuses whatever does not fit. StartTimeText builds on the strict one and
 * lets TimeToText write the stored form.
 */
#include "timeofday.h"

namespace {

int digitAt(const QString &text, int index) {
    const QChar c = text.at(index);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

} // namespace

int TextToTime(const QString &text) {
    if (text == QLatin1String("End"))
        return EndOfDayTime;
    if (text.size() < 8)
        return 0;
    // "12:34:56" gives 36000000 + 7200000 + 1800000 + 240000 + 50000 + 6000 = 45296000.
    return digitAt(text, 0) * 36000000 + digitAt(text, 1) * 3600000 + digitAt(text, 3) * 600000 +
           digitAt(text, 4) * 60000 + digitAt(text, 6) * 10000 + digitAt(text, 7) * 1000;
}

QString TimeToText(int msecs) {
    qint64 m = msecs;
    while (m < 0)
        m += 86400000;
    // The tens of hours may exceed one digit: EndOfDayTime gives 25 and 0, so "250:00:00".
    // Milliseconds below a second are dropped.
    return QString::number(m / 36000000) + QString::number((m % 36000000) / 3600000) +
           QLatin1Char(':') + QString::number((m % 3600000) / 600000) +
           QString::number((m % 600000) / 60000) + QLatin1Char(':') +
           QString::number((m % 60000) / 10000) + QString::number((m % 10000) / 1000);
}

int TimeOfDayDistance(int from, int to) {
    // From 23:50 to 00:10 the difference is -85200000; adding a day makes it 1200000, 20 minutes
    // ahead. Exactly -12 h becomes +12 h.
    int d = int((qint64(to) - from) % DayMsecs);
    if (d > DayMsecs / 2)
        d -= DayMsecs;
    else if (d <= -DayMsecs / 2)
        d += DayMsecs;
    return d;
}

namespace {

// The value of one or two digits at `at`, moving `at` past them; -1 when there is no digit.
int digitsAt(QStringView text, qsizetype &at, int most) {
    int value = -1;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give nonsense.
    for (int n = 0; n < most && at < text.size() && text[at].isDigit() && text[at].unicode() < 128;
         ++n, ++at)
        value = (value < 0 ? 0 : value * 10) + (text[at].unicode() - '0');
    return value;
}

// ":" and exactly two digits below 60 at `at`.
int minutesOrSecondsAt(QStringView text, qsizetype &at) {
    if (at >= text.size() || text[at] != u':')
        return -1;
    const qsizetype from = ++at;
    const int value = digitsAt(text, at, 2);
    // The distance moved tells "05" from "5", which have the same value.
    return at - from == 2 && value < 60 ? value : -1;
}

bool isCanonical(const QString &text) {
    if (text.size() != 8 || text[2] != u':' || text[5] != u':')
        return false;
    for (const int i : {0, 1, 3, 4, 6, 7}) {
        if (text[i].unicode() < '0' || text[i].unicode() > '9')
            return false;
    }
    const auto two = [&](int at) {
        return (text[at].unicode() - '0') * 10 + text[at + 1].unicode() - '0';
    };
    return two(0) < 24 && two(3) < 60 && two(6) < 60;
}

} // namespace

std::optional<int> ParseTimeOfDay(QStringView text) {
    text = text.trimmed();
    qsizetype at = 0;
    const int hours = digitsAt(text, at, 2);
    if (hours < 0 || hours > 23)
        return std::nullopt;
    const int minutes = minutesOrSecondsAt(text, at);
    if (minutes < 0)
        return std::nullopt;
    int seconds = 0;
    // "9:05" ends here and keeps 0 seconds, while a trailing ":" is refused.
    if (at < text.size() && (seconds = minutesOrSecondsAt(text, at)) < 0)
        return std::nullopt;
    if (at != text.size())
        return std::nullopt;
    return ((hours * 60 + minutes) * 60 + seconds) * 1000;
}

std::optional<QString> StartTimeText(const QString &text) {
    // Most texts are right already: they are kept as they are, without a copy.
    if (isCanonical(text))
        return text;
    if (text.trimmed().isEmpty())
        return QString();
    const std::optional<int> msecs = ParseTimeOfDay(text);
    if (!msecs)
        return std::nullopt;
    // "9:05" becomes "09:05:00".
    return TimeToText(*msecs);
}

/*
 * Converts between clock texts and milliseconds since midnight by plain digit arithmetic, and
 * measures the shorter way between two times.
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
    return digitAt(text, 0) * 36000000 + digitAt(text, 1) * 3600000 + digitAt(text, 3) * 600000 +
           digitAt(text, 4) * 60000 + digitAt(text, 6) * 10000 + digitAt(text, 7) * 1000;
}

QString TimeToText(int msecs) {
    qint64 m = msecs;
    // -1000 becomes 86399000, written as 23:59:59.
    while (m < 0)
        m += 86400000;
    return QString::number(m / 36000000) + QString::number((m % 36000000) / 3600000) +
           QLatin1Char(':') + QString::number((m % 3600000) / 600000) +
           QString::number((m % 600000) / 60000) + QLatin1Char(':') +
           QString::number((m % 60000) / 10000) + QString::number((m % 10000) / 1000);
}

int TimeOfDayDistance(int from, int to) {
    // From 23:59:00 to 00:01:00 the difference is -86280000; adding a day gives 120000, two
    // minutes forward. Exactly half a day comes out positive in both directions.
    int d = int((qint64(to) - from) % DayMsecs);
    if (d > DayMsecs / 2)
        d -= DayMsecs;
    else if (d <= -DayMsecs / 2)
        d += DayMsecs;
    return d;
}

/*
 * Reduces a typed birth year or birth date to a four-digit year. A plain year in range returns at
 * once; other text is trimmed, matched against three forms and held to the same range.
 */
#include "birthyear.h"

#include <QRegularExpression>

namespace {

// Four digits as the field stores them, the common case of a long import: kept without a copy.
bool isStoredYear(const QString &text, int thisYear) {
    if (text.size() != 4)
        return false;
    int year = 0;
    for (const QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
        year = year * 10 + (c.unicode() - '0');
    }
    return year >= 1900 && year <= thisYear;
}

} // namespace

std::optional<QString> BirthYearText(const QString &text, int thisYear) {
    if (isStoredYear(text, thisYear))
        return text;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    static const QRegularExpression form(
        QStringLiteral("^(?:(\\d{4})|(\\d{2})|(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4}))$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    int year = 0;
    if (m.hasCaptured(1)) {
        year = m.captured(1).toInt();
    } else if (m.hasCaptured(2)) {
        // With thisYear 2026, "26" gives 2000 + 26 = 2026 and "27" gives 2000 - 100 + 27 = 1927.
        const int twoDigits = m.captured(2).toInt();
        const int century = thisYear / 100 * 100;
        year = twoDigits <= thisYear % 100 ? century + twoDigits : century - 100 + twoDigits;
    } else {
        const int day = m.captured(3).toInt(), month = m.captured(4).toInt();
        // The day is checked against 31 whatever the month, so "31.02.1990" still gives 1990.
        if (day < 1 || day > 31 || month < 1 || month > 12)
            return std::nullopt;
        year = m.captured(5).toInt();
    }
    if (year < 1900 || year > thisYear)
        return std::nullopt;
    return QString::number(year);
}

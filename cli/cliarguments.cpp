/*
 * Checks text character by character: isTimeOfDay tests length and colons first, then uses
 * isDigits on each two-character part.
 */
#include "cliarguments.h"

bool isDigits(const QString &text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool isTimeOfDay(const QString &text) {
    if (text.size() != 8 || text.at(2) != QLatin1Char(':') || text.at(5) != QLatin1Char(':'))
        return false;
    const QString h = text.mid(0, 2), m = text.mid(3, 2), s = text.mid(6, 2);
    // Without isDigits, "+9:00:00" would pass, as toInt accepts a sign.
    return isDigits(h) && isDigits(m) && isDigits(s) && h.toInt() < 24 && m.toInt() < 60 &&
           s.toInt() < 60;
}

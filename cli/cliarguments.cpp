/*
 * Checks command-line text for the commands: runs of digits, strict times of day and the latency
 * option, whose value passes the same digit test before it is converted.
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
    // The digit test matters because toInt() accepts a sign: "+9:00:00" has the right length and
    // colons but is refused here.
    return isDigits(h) && isDigits(m) && isDigits(s) && h.toInt() < 24 && m.toInt() < 60 &&
           s.toInt() < 60;
}

bool takeLatencyOption(const QStringList &args, qsizetype &i, int &ms, QString &error) {
    static const QString name = QStringLiteral("--virtual-station-latency");
    const QString &arg = args.at(i);
    QString value;
    if (arg == name) {
        if (i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs milliseconds").arg(name);
            return true;
        }
        value = args.at(++i);
    } else if (arg.startsWith(name + QLatin1Char('='))) {
        value = arg.mid(name.size() + 1);
    } else {
        return false;
    }
    // At most six digits, so toInt() cannot overflow: 999999 passes, while 1000000 sets `error`
    // and leaves `ms` as it was.
    if (!isDigits(value) || value.size() > 6)
        error = QStringLiteral("%1 needs milliseconds from 0, not '%2'").arg(name, value);
    else
        ms = value.toInt();
    return true;
}

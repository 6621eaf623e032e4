#include "translationtable.h"

#include <QLocale>

bool sameTextIgnoringCase(const QString &a, const QString &b) {
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    const QLocale locale;
    return locale.toUpper(a) == locale.toUpper(b);
}

QString TranslationTable::lookup(const QString &caption) const {
    for (const QString &line : m_lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (sameTextIgnoringCase(line.left(eq), caption))
            return line.mid(eq + 1);
    }
    return {};
}

bool TranslationTable::isTranslation(const QString &text) const {
    for (const QString &line : m_lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).mid(eq + 1) == text)
            return true;
    }
    return false;
}

/*
 * Finds the translation of a caption or of a finished message by scanning the lines in order, so
 * the first match wins. Whole captions are compared directly; a message that matches none is tried
 * against captions with places, each turned into a pattern whose captured fillings move into the
 * translation.
 */
#include "translationtable.h"

#include <QLocale>
#include <QRegularExpression>

bool sameTextIgnoringCase(const QString &a, const QString &b) {
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    // Catches pairs that only the locale's rules join: in Turkish "i" and "İ" share an upper case
    // form. Either test is enough, so "i" and "I" match there too.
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

namespace {
// The caption as a pattern: its places match any text, the rest as it stands, any case.
QRegularExpression patternOf(const QString &caption, QList<int> *places) {
    // One digit makes a place, so "%10" is place 1 followed by "0". For "Copy %2 to %1" the list
    // becomes 2, 1: its index plus one is the capture group.
    static const QRegularExpression place(QStringLiteral("%(\\d)"));
    QString pattern = QStringLiteral("^");
    qsizetype from = 0;
    auto match = place.globalMatch(caption);
    while (match.hasNext()) {
        const QRegularExpressionMatch m = match.next();
        pattern += QRegularExpression::escape(caption.mid(from, m.capturedStart() - from)) +
                   QStringLiteral("(.*)");
        places->append(m.captured(1).toInt());
        from = m.capturedEnd();
    }
    pattern += QRegularExpression::escape(caption.mid(from)) + u'$';
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
}
} // namespace

QString TranslationTable::lookupMessage(const QString &message) const {
    const QString exact = lookup(message);
    if (!exact.isEmpty())
        return exact;
    for (const QString &line : m_lines) {
        const qsizetype eq = line.indexOf(u'=');
        // Lines without a place or a translation are passed over before the costlier pattern is
        // built.
        if (eq < 0 || !line.left(eq).contains(u'%') || eq + 1 == line.size())
            continue;
        QList<int> places;
        const QRegularExpression pattern = patternOf(line.left(eq), &places);
        if (places.isEmpty())
            continue;
        const QRegularExpressionMatch m = pattern.match(message);
        if (!m.hasMatch())
            continue;
        QString shown = line.mid(eq + 1);
        // Each place of the translation takes what filled the same place of the caption; the
        // fillings go in one pass, so a filling that holds "%2" is left as it is.
        static const QRegularExpression place(QStringLiteral("%(\\d)"));
        QString result;
        qsizetype from = 0;
        auto it = place.globalMatch(shown);
        while (it.hasNext()) {
            const QRegularExpressionMatch p = it.next();
            // With "%1 is used by %2=%2 uses %1", the message "A is used by B" gives "B uses A". A
            // place the caption lacks stays as written.
            const qsizetype i = places.indexOf(p.captured(1).toInt());
            result += shown.mid(from, p.capturedStart() - from) +
                      (i < 0 ? p.captured() : m.captured(int(i) + 1));
            from = p.capturedEnd();
        }
        return result + shown.mid(from);
    }
    return {};
}

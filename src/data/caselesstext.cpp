#include "caselesstext.h"

#include <algorithm>

namespace {

// Units whose upper form is QChar::toUpper's in every locale but the Turkic ones: Latin-1 but
// "ß" (upper-cased to "SS"), Cyrillic and its supplement, and general punctuation (no case).
// Other letters may have a longer upper form or one that depends on the locale.
bool hasSimpleUpper(char16_t unit) {
    return (unit < 0x0100 && unit != 0x00DF) || (unit >= 0x0400 && unit <= 0x052F) ||
           (unit >= 0x2000 && unit <= 0x206F);
}

} // namespace

CaselessText::CaselessText(const QLocale &locale)
    : m_locale(locale)
    , m_collator(locale)
    , m_codePoints(locale.language() == QLocale::C)
    , m_simpleCase(locale.language() != QLocale::Turkish &&
                   locale.language() != QLocale::Azerbaijani) {
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

QString CaselessText::upper(const QString &text) const {
    QString result = text;
    makeUpper(result);
    return result;
}

// The locale's upper-casing (ICU) costs about a microsecond a text; the competitor list makes
// one a competitor before its first search, so the common texts take the plain way.
void CaselessText::makeUpper(QString &text) const {
    const bool simple = m_simpleCase && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
                            return hasSimpleUpper(c.unicode());
                        });
    if (!simple) {
        text = m_locale.toUpper(text);
        return;
    }
    for (QChar &c : text)
        c = c.toUpper();
}

int CaselessText::compare(const QString &a, const QString &b) const {
    if (m_codePoints)
        return a.compare(b, Qt::CaseInsensitive);
    return m_collator.compare(a, b);
}

CaselessText::Key CaselessText::sortKey(const QString &text) const {
    Key key;
    if (m_codePoints)
        key.m_folded = text.toCaseFolded();
    else
        key.m_collated.emplace(m_collator.sortKey(text));
    return key;
}

// Only keys made by the same CaselessText are comparable, since each kind fills just one of the
// two members.
int CaselessText::Key::compare(const Key &other) const {
    if (m_collated && other.m_collated)
        return m_collated->compare(*other.m_collated);
    return m_folded.compare(other.m_folded);
}

/*
 * Compares texts without case in one of two ways, fixed at construction: by the locale's
 * collation, or by code points in the C locale. Sort keys take the same branch as compare, so both
 * give one order.
 */
#include "caselesstext.h"

CaselessText::CaselessText(const QLocale &locale)
    : m_locale(locale)
    , m_collator(locale)
    , m_codePoints(locale.language() == QLocale::C) {
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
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

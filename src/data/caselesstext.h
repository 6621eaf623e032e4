#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QString>

#include <optional>

// Texts without regard to case by one locale: upper-casing (QLocale::toUpper, so "straße" gives
// "STRASSE") and collation (QCollator, case-insensitive). Every comparison of texts that a user
// reads, groups or sorts goes through here, never through toLower().
//
// The C locale (no LANG) has no collation: the collator then compares code points without case,
// but its sort keys would keep case. Keys of this class follow compare() in every locale.
class CaselessText {
public:
    // The collation key of one text: keys compare as their texts do under compare().
    class Key {
    public:
        int compare(const Key &other) const;
        bool operator<(const Key &other) const { return compare(other) < 0; }

    private:
        friend class CaselessText;
        std::optional<QCollatorSortKey> m_collated;
        QString m_folded; // the C locale's key: the text case-folded, compared by code points
    };

    explicit CaselessText(const QLocale &locale = QLocale());

    const QLocale &locale() const { return m_locale; }
    QString upper(const QString &text) const;
    // upper() in place, reusing the text's own storage when nothing else shares it.
    void makeUpper(QString &text) const;
    int compare(const QString &a, const QString &b) const;
    bool less(const QString &a, const QString &b) const { return compare(a, b) < 0; }
    Key sortKey(const QString &text) const;

private:
    QLocale m_locale;
    QCollator m_collator;
    bool m_codePoints; // C locale: no collation
    // Not a Turkic locale, whose upper-casing of "i" differs: texts of letters whose upper
    // form is one letter in every other locale are upper-cased by QChar alone.
    bool m_simpleCase;
};

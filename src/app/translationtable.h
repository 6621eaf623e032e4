#pragma once

#include <QString>
#include <QStringList>

// The lines of Strings.txt: a caption as designed, "=", and the caption to show instead.
class TranslationTable {
public:
    TranslationTable() = default;
    explicit TranslationTable(QStringList lines)
        : m_lines(std::move(lines)) {}

    bool isEmpty() const { return m_lines.isEmpty(); }
    // The part after the first "=" of the first line whose part before it equals `caption`
    // without regard to case (by the user's locale); empty when no line matches. Lines without
    // "=" match nothing.
    QString lookup(const QString &caption) const;
    // Whether `text` is the part after "=" of a line: a caption translated already.
    bool isTranslation(const QString &text) const;
    // A message as shown, filled in already ("The database \"a.riridur\" is in use"): the line
    // whose caption equals it, else the first whose caption has places (%1, %2, ...) that the
    // message fills, with the same fillings put in its translation's places. Empty when none.
    QString lookupMessage(const QString &message) const;

private:
    QStringList m_lines;
};

// Equality without regard to case by the user's locale (QLocale::toUpper is ICU-aware).
bool sameTextIgnoringCase(const QString &a, const QString &b);

#pragma once

#include "finishdesk.h"

#include <QString>
#include <QStringList>

class Captions;

// The finish page's texts in the interface's language: the panel of the read just made, the
// words of a status and the columns of its lists. Designed in English; each goes through the
// captions' translation (none given: as designed).
class FinishPageTexts {
public:
    explicit FinishPageTexts(const Captions *captions = nullptr)
        : m_captions(captions) {}

    // A status in words: "OK", "MP" as "Mispunch", ..., "unknown" as "Unknown card".
    QString statusWords(const QString &status) const;
    // The panel's lines for an outcome.
    QString headline(const FinishOutcome &o) const;   // number and name, or what went wrong
    QString details(const FinishOutcome &o) const;    // class, running time and place
    QString statusLine(const FinishOutcome &o) const; // the status in words
    QString missingLine(const FinishOutcome &o) const;
    // Which start the time was counted from, a read of the same card before, a read not stored.
    QStringList notes(const FinishOutcome &o, const QString &logError) const;
    // Before any card was read.
    QString waiting() const;

    QString text(const char *design) const;

private:
    const Captions *m_captions;
};

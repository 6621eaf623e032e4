#pragma once

#include "fieldmerge.h"
#include "numbersinuse.h"

#include <QString>
#include <QStringList>

class TCompetitorTable;

// Consecutive bib numbers for the competitors the page lists, in their order: first, first +
// step, ... Numbers held by competitors outside the list stop the whole assignment before
// anything changes; the listed competitors' own numbers are free for them.
class NumberAssignment {
public:
    static constexpr int DefaultFirst = 101;
    static constexpr int DefaultStep = 1;

    struct Result {
        QString inUse;       // the first new number held outside the list; nothing was changed
        QStringList changed; // keys whose number was set, in list order
        bool ok() const { return inUse.isEmpty(); }
    };

    // Reads the two boxes as the window does (101 and 1 when they hold no whole number).
    static Result assign(TCompetitorTable &table, const QStringList &keys, const QString &firstText,
                         const QString &stepText);
    static Result assign(TCompetitorTable &table, const QStringList &keys, int first, int step);
    // The same numbers as edits of each listed competitor's number over the one it holds now,
    // for a merged save that checks and writes them under the database lock.
    static MergeRequest edits(const TCompetitorTable &table, const QStringList &keys, int first,
                              int step);
};

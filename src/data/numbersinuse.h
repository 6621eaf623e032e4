#pragma once

#include "fieldmerge.h"

#include <QHash>
#include <QString>
#include <QStringList>

class Captions;
class TCompetitorTable;

// The bib numbers the table holds, each with how many competitors hold it. Numbers are texts,
// compared exactly: "007" and "7" are two numbers.
class NumbersInUse {
public:
    // Every NUMBER of the table that is not blank.
    explicit NumbersInUse(const TCompetitorTable &table);

    // One competitor gives up its number: one occurrence of it is no longer in use.
    void release(const QString &number);
    bool holds(const QString &number) const { return m_count.value(number) > 0; }

private:
    QHash<QString, int> m_count;
};

// The numbers a bulk assignment would give, and the first of them that a competitor outside the
// assignment holds (empty when there is none).
struct NumberPlan {
    QStringList numbers;
    QString inUse;
    bool ok() const { return inUse.isEmpty(); }
};

// first + step × j for the competitor at position j of `keys`, as plain decimal texts. Each
// listed competitor frees one occurrence of the number it holds in the table, so a block
// renumbered in place does not clash with itself; the new numbers are not compared with each
// other. Keys the table lacks hold nothing.
NumberPlan PlanNumbers(const TCompetitorTable &table, const QStringList &keys, qint64 first,
                       qint64 step);

// The value of a digits-only box: its whole number, or `fallback` when it holds none (an empty
// box, a number beyond 32 bits).
int WholeNumberOr(const QString &text, int fallback);

// The number-in-use message ("Number 105 in use") and its title ("Impossible operation"), in
// the current translation.
QString NumberInUseText(const Captions &captions, const QString &number);
// The same from the field names and the InUse caption (its design text when empty).
QString NumberInUseText(const QStringList &fieldNames, const QString &inUseCaption,
                        const QString &number);
QString ImpossibleOperationTitle(const Captions &captions);
// The message for a number another competitor holds, naming the holder ("Number 9999 is taken:
// Yudina Anna, W21"), in the current translation.
QString NumberHeldText(const Captions &captions, const NumberHolder &holder);
// The same from the NumberHeld caption (its design text when empty).
QString NumberHeldText(const QString &heldCaption, const NumberHolder &holder);

/*
 * Turns checked courses into printable rows of splits and ranks the legs within a class. splitsOf
 * builds the rows of one entry, and classSplits then groups rows of the same leg across entries
 * and writes the places into them. A row is ranked only when the control before it was taken as
 * well, since otherwise its time covers more than one leg.
 */
#include "classsplits.h"

#include <QHash>

#include <algorithm>

QList<SplitRow> splitsOf(const FinishEntry &entry) {
    QList<SplitRow> rows;
    const CourseCheck::Result &r = entry.result;
    // The start counts as a control taken at 0 seconds, so the first leg can be whole.
    std::optional<int> lastTotal = 0;
    bool previousTaken = true;
    for (qsizetype i = 0; i < r.legs.size(); ++i) {
        const CourseCheck::Leg &leg = r.legs.at(i);
        SplitRow row;
        row.index = int(i + 1);
        row.code = leg.code;
        row.taken = leg.state == CourseCheck::Leg::State::Punched;
        row.wholeLeg = row.taken && previousTaken;
        previousTaken = row.taken;
        if (row.taken) {
            row.legTime = leg.legTime;
            row.total = leg.split;
            // A taken control without a split leaves the last known total in place for the finish
            // leg.
            if (leg.split)
                lastTotal = leg.split;
        }
        rows.append(row);
    }
    if (r.runningTime) {
        SplitRow finish;
        finish.taken = true;
        finish.total = r.runningTime;
        finish.wholeLeg = previousTaken;
        // With a running time of 1900 and a last split of 1800, the finish leg is 100.
        if (lastTotal)
            finish.legTime = *r.runningTime - *lastTotal;
        rows.append(finish);
    }
    return rows;
}

namespace {

// Rows of several competitors that are one leg: the same position and code.
struct LegKey {
    int index;
    int code;
    bool operator==(const LegKey &) const = default;
};
size_t qHash(const LegKey &k, size_t seed = 0) {
    return qHashMulti(seed, k.index, k.code);
}

} // namespace

QList<QList<SplitRow>> classSplits(const QList<const FinishEntry *> &entries, bool placeLegs) {
    QList<QList<SplitRow>> all;
    all.reserve(entries.size());
    for (const FinishEntry *e : entries)
        all.append(splitsOf(*e));
    if (!placeLegs)
        return all;
    // Holds pointers into the rows of `all`, which must not grow or shrink until the places are
    // set. Finish rows share index 0 and code 0, so they are ranked together.
    QHash<LegKey, QList<SplitRow *>> legs;
    for (QList<SplitRow> &rows : all)
        for (SplitRow &row : rows)
            if (row.wholeLeg && row.legTime)
                legs[{row.index, row.code}].append(&row);
    for (QList<SplitRow *> &rows : legs) {
        std::stable_sort(rows.begin(), rows.end(), [](const SplitRow *a, const SplitRow *b) {
            return *a->legTime < *b->legTime;
        });
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // Times 60, 60 and 75 get places 1, 1 and 3.
            const bool tied = i > 0 && *rows.at(i - 1)->legTime == *rows.at(i)->legTime;
            rows[i]->legPlace = tied ? rows.at(i - 1)->legPlace : int(i + 1);
        }
    }
    return all;
}

// The pointers lead into `results`, which must outlive the list.
QList<const FinishEntry *> classEntries(const FinishResults &results, const QString &cls) {
    QList<const FinishEntry *> entries;
    for (const FinishEntry &e : results.competitors)
        if (e.cls.compare(cls, Qt::CaseInsensitive) == 0)
            entries.append(&e);
    return entries;
}

QString shortDurationText(int seconds) {
    if (seconds >= 3600)
        return durationText(seconds);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

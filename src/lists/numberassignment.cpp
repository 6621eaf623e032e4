/*
 * Gives the listed competitors new numbers by building one edit per competitor and running them as
 * a single merge on the table. The text overload falls back to the defaults and calls the numeric
 * one, which gets its edits from edits().
 */
#include "numberassignment.h"

#include "competitortable.h"

NumberAssignment::Result NumberAssignment::assign(TCompetitorTable &table, const QStringList &keys,
                                                  const QString &firstText,
                                                  const QString &stepText) {
    return assign(table, keys, WholeNumberOr(firstText, DefaultFirst),
                  WholeNumberOr(stepText, DefaultStep));
}

MergeRequest NumberAssignment::edits(const TCompetitorTable &table, const QStringList &keys,
                                     int first, int step) {
    MergeRequest request;
    const QString number = QStringLiteral("NUMBER");
    // The number follows the position in `keys`, so a key not in the table leaves its number
    // unused: from 101 by 1, a missing second key gives 101 and 103. The 64-bit sum keeps large
    // values from overflowing int.
    for (qsizetype j = 0; j < keys.size(); ++j) {
        const int row = table.IndexOfKey(keys.at(j));
        if (row >= 0)
            request.edits.push_back({keys.at(j), number, table.FieldValue(row, number),
                                     QString::number(qint64(first) + qint64(step) * j)});
    }
    return request;
}

NumberAssignment::Result NumberAssignment::assign(TCompetitorTable &table, const QStringList &keys,
                                                  int first, int step) {
    // The merge a save runs under the lock, here on the table alone.
    const MergePass pass = FieldMerge::run(table, edits(table, keys, first, step), [](int) {});
    Result result;
    result.inUse = pass.numberInUse.number;
    // Holds each listed key found in the table, even one whose number was already the new one.
    if (result.ok())
        for (const QString &key : keys)
            if (table.IndexOfKey(key) >= 0)
                result.changed.append(key);
    return result;
}

/*
 * Numbers are planned for the whole list first and written only if the plan holds, so a clash
 * leaves the table untouched.
 */
#include "numberassignment.h"

#include "competitortable.h"

NumberAssignment::Result NumberAssignment::assign(TCompetitorTable &table, const QStringList &keys,
                                                  const QString &firstText,
                                                  const QString &stepText) {
    // Text that is no whole number falls back alone: "" and "5" give first 101, step 5.
    return assign(table, keys, WholeNumberOr(firstText, DefaultFirst),
                  WholeNumberOr(stepText, DefaultStep));
}

NumberAssignment::Result NumberAssignment::assign(TCompetitorTable &table, const QStringList &keys,
                                                  int first, int step) {
    const NumberPlan plan = PlanNumbers(table, keys, first, step);
    Result result;
    if (!plan.ok()) {
        result.inUse = plan.inUse;
        return result;
    }
    const QString number = QStringLiteral("NUMBER");
    for (qsizetype j = 0; j < keys.size(); ++j) {
        const int row = table.IndexOfKey(keys.at(j));
        // A key missing from the table is skipped, and its planned number is not passed on to the
        // next key.
        if (row < 0)
            continue;
        table.SetFieldValue(row, number, plan.numbers.at(j));
        result.changed.append(keys.at(j));
    }
    return result;
}

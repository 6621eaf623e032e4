/*
 * Checks a block of bib numbers against those the table holds and words the messages shown when
 * one is taken. PlanNumbers counts the numbers in use, releases those of the listed competitors,
 * then compares the new ones with what is left. The message functions take their wording from the
 * captions and fall back to built-in English text.
 */
#include "numbersinuse.h"

#include "captions.h"
#include "competitortable.h"

NumbersInUse::NumbersInUse(const TCompetitorTable &table) {
    const int column = table.columnOf(QStringLiteral("NUMBER"));
    m_count.reserve(table.Count());
    // Counts rather than a plain set, since a number may stand on several rows: with "12" on two
    // rows, releasing one still leaves it held by the other.
    for (int row = 0; row < table.Count(); ++row) {
        const QString &number = table.fieldRef(row, column);
        if (!number.isEmpty() && number != TCompetitorTable::Blank)
            ++m_count[number];
    }
}

// A number that is unknown or already at zero is ignored, so a count never goes negative.
void NumbersInUse::release(const QString &number) {
    const auto it = m_count.find(number);
    if (it != m_count.end() && *it > 0)
        --*it;
}

NumberPlan PlanNumbers(const TCompetitorTable &table, const QStringList &keys, qint64 first,
                       qint64 step) {
    NumbersInUse inUse(table);
    const int column = table.columnOf(QStringLiteral("NUMBER"));
    // All releases must come before the first check. Keys holding 10, 11 and 12, renumbered from
    // 11 by 1, get 11, 12 and 13; of these only 13 can clash, unless another row also holds 11 or
    // 12.
    for (const QString &key : keys) {
        const int row = table.IndexOfKey(key);
        if (row >= 0)
            inUse.release(table.fieldRef(row, column));
    }
    NumberPlan plan;
    plan.numbers.reserve(keys.size());
    // The list is completed even after a clash, while inUse keeps the first one. With first 100
    // and step 5, three keys get 100, 105 and 110.
    for (qsizetype j = 0; j < keys.size(); ++j) {
        plan.numbers.append(QString::number(first + step * qint64(j)));
        if (plan.inUse.isEmpty() && inUse.holds(plan.numbers.last()))
            plan.inUse = plan.numbers.last();
    }
    return plan;
}

// Spaces around the number are dropped: " 42 " gives 42, while "3000000000" does not fit an int
// and gives the fallback.
int WholeNumberOr(const QString &text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

namespace {

// A message caption, or its design text where the captions hold none.
QString captionOr(const Captions &captions, const QString &label, const QString &design) {
    const QString text = captions.caption(label);
    return text.isEmpty() ? design : text;
}

} // namespace

QString NumberInUseText(const QStringList &fieldNames, const QString &inUseCaption,
                        const QString &number) {
    // The first field name serves as the word for the number.
    const QString field = fieldNames.isEmpty() ? QStringLiteral("Number") : fieldNames.first();
    const QString inUse = inUseCaption.isEmpty() ? QStringLiteral("in use") : inUseCaption;
    return field + QLatin1Char(' ') + number + QLatin1Char(' ') + inUse;
}

QString NumberInUseText(const Captions &captions, const QString &number) {
    return NumberInUseText(captions.fieldLists().FieldNames(),
                           captions.caption(QStringLiteral("InUse")), number);
}

QString ImpossibleOperationTitle(const Captions &captions) {
    return captionOr(captions, QStringLiteral("ImpossibleOperation"),
                     QStringLiteral("Impossible operation"));
}

QString NumberHeldText(const QString &heldCaption, const NumberHolder &holder) {
    const auto shown = [](const QString &text) { return TCompetitorTable::stripBlanks(text); };
    QString who = shown(holder.surname);
    const QString name = shown(holder.name);
    if (!name.isEmpty())
        who += (who.isEmpty() ? QString() : QStringLiteral(" ")) + name;
    const QString className = shown(holder.className);
    if (!className.isEmpty())
        who += (who.isEmpty() ? QString() : QStringLiteral(", ")) + className;
    // A holder without surname, name and class is still identified, by its key.
    if (who.isEmpty())
        who = holder.key;
    const QString text =
        heldCaption.isEmpty() ? QStringLiteral("Number %1 is taken: %2") : heldCaption;
    // Both values go in with one call: chained calls would also replace a "%2" that happened to
    // stand in the number.
    return text.arg(holder.number, who);
}

QString NumberHeldText(const Captions &captions, const NumberHolder &holder) {
    return NumberHeldText(captions.caption(QStringLiteral("NumberHeld")), holder);
}

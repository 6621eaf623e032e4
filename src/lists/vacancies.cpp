/*
 * Finds the vacancies in a competitor table, meaning rows whose surname is blank, and turns them
 * into text lines and per-class totals; it also adds and removes such rows. Collect takes copies
 * of the fields, and the line and class builders work from that list without going back to the
 * table. Each line carries the row's key, so a chosen line leads through KeyOfLine to Remove.
 * AddRows counts straight from the table, and its totals feed AutoAdd, whose result is text in the
 * form Add accepts.
 */
#include "vacancies.h"

#include "caselesstext.h"
#include "competitortable.h"

#include <algorithm>

namespace {

const QString kClass = QStringLiteral("CLASS");
const QString kNumber = QStringLiteral("NUMBER");
const QString kStart = QStringLiteral("START");
const QString kSurname = QStringLiteral("SURNAME");
const QChar kBar = u'|';

// The position of `cls` among `classes` (sorted by `text`), or where it would go.
template <typename T, typename ClassOf>
qsizetype placeOf(const QList<T> &classes, const QString &cls, const CaselessText &text,
                  ClassOf classOf) {
    const auto at = std::lower_bound(
        classes.cbegin(), classes.cend(), cls,
        [&](const T &item, const QString &c) { return text.less(classOf(item), c); });
    return at - classes.cbegin();
}

// Finds the entry for `cls` or inserts one at its sorted place, so the list must be empty or
// already sorted by the same `text`. Classes that compare equal share one entry, which keeps the
// spelling met first. The reference holds only until the next insertion.
template <typename T, typename ClassOf>
T &classEntry(QList<T> &classes, const QString &cls, const CaselessText &text, ClassOf classOf) {
    const qsizetype at = placeOf(classes, cls, text, classOf);
    // The search gives the first entry not less than `cls`, which may be the end or a greater
    // class, so equality still has to be checked.
    if (at == classes.size() || text.compare(classOf(classes.at(at)), cls) != 0) {
        T entry;
        entry.cls = cls;
        classes.insert(at, entry);
    }
    return classes[at];
}

} // namespace

QString Vacancies::ClassItem::text() const {
    return cls + QStringLiteral(": ") + QString::number(count);
}

bool Vacancies::IsVacancy(const TCompetitorTable &table, int row) {
    return table.FieldValue(row, kSurname) == TCompetitorTable::Blank;
}

QList<Vacancies::Vacancy> Vacancies::Collect(const TCompetitorTable &table) {
    QList<Vacancy> out;
    for (int row = 0; row < table.Count(); ++row) {
        if (IsVacancy(table, row))
            out.append({table.FieldValue(row, kClass), table.FieldValue(row, kNumber),
                        table.FieldValue(row, kStart), table.KeyAt(row)});
    }
    return out;
}

QString Vacancies::VacancyLine(const Vacancy &v) {
    return v.cls + kBar + v.number + kBar + v.start + kBar + v.key;
}

QString Vacancies::DeletionLine(const Vacancy &v) {
    return v.number + kBar + v.cls + kBar + v.start + kBar + v.key;
}

// Both line layouts put the key fourth, so "A|12|10:00|K7" and "12|A|10:00|K7" each give "K7".
// This relies on no field before the key holding a bar.
QString Vacancies::KeyOfLine(const QString &line) {
    return line.section(kBar, 3, 3);
}

QList<Vacancies::ClassItem> Vacancies::ClassItems(const QList<Vacancy> &vacancies,
                                                  const CaselessText &text) {
    QList<ClassItem> items;
    const auto classOf = [](const ClassItem &i) -> const QString & { return i.cls; };
    for (const Vacancy &v : vacancies)
        ++classEntry(items, v.cls, text, classOf).count;
    return items;
}

QStringList Vacancies::LinesOfClass(const QList<Vacancy> &vacancies, const QString &cls,
                                    const CaselessText &text) {
    QStringList lines;
    for (const Vacancy &v : vacancies) {
        if (text.compare(v.cls, cls) == 0)
            lines.append(VacancyLine(v));
    }
    return lines;
}

QStringList Vacancies::DeletionLines(const QList<Vacancy> &vacancies, const CaselessText &text) {
    QStringList lines;
    lines.reserve(vacancies.size());
    for (const Vacancy &v : vacancies)
        lines.append(DeletionLine(v));
    // Whole lines are compared, so number leads, then class, start and key; lines that compare
    // equal stay in table order.
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const QString &a, const QString &b) { return text.less(a, b); });
    return lines;
}

QList<Vacancies::AddRow> Vacancies::AddRows(const TCompetitorTable &table,
                                            const CaselessText &text) {
    QList<AddRow> rows;
    const auto classOf = [](const AddRow &r) -> const QString & { return r.cls; };
    for (int row = 0; row < table.Count(); ++row) {
        const QString cls = table.FieldValue(row, kClass);
        // Rows without a class are left out here, though Collect still lists them when their
        // surname is blank.
        if (cls == TCompetitorTable::Blank)
            continue;
        AddRow &entry = classEntry(rows, cls, text, classOf);
        ++entry.total;
        if (IsVacancy(table, row))
            ++entry.reserves;
    }
    return rows;
}

// Text that is no integer, does not fit an int or is negative counts as 0.
int Vacancies::AddCount(const QString &cell) {
    bool ok = false;
    const int n = cell.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// The percentage is taken of all the class's rows, vacancies included, and rounded down before
// existing vacancies are subtracted: 45 rows at 10 percent with 2 reserves give 4 - 2 = 2.
// Unreadable text counts as 0 percent, and a negative result becomes "0".
QString Vacancies::AutoAdd(const AddRow &row, const QString &percentText) {
    bool ok = false;
    const qint64 percent = percentText.toLongLong(&ok);
    const qint64 add = qint64(row.total) * (ok ? percent : 0) / 100 - row.reserves;
    return add > 0 ? QString::number(add) : QStringLiteral("0");
}

QStringList Vacancies::Add(TCompetitorTable &table,
                           const QList<std::pair<QString, QString>> &rows) {
    QStringList keys;
    for (const auto &[cls, cell] : rows) {
        if (cell == QLatin1String("0"))
            continue;
        for (int i = AddCount(cell); i > 0; --i) {
            const QString key = table.NewCompetitorKey();
            table.SetFieldValue(table.AddBlankRecord(key), kClass, cls);
            keys.append(key);
        }
    }
    return keys;
}

// Each key is looked up just before its deletion, because earlier deletions can shift row numbers.
// Keys not found are skipped and left out of the result.
QStringList Vacancies::Remove(TCompetitorTable &table, const QStringList &keys) {
    QStringList removed;
    for (const QString &key : keys) {
        const int row = table.IndexOfKey(key);
        if (row < 0)
            continue;
        table.DeleteRow(row);
        removed.append(key);
    }
    return removed;
}

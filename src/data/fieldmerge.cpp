#include "fieldmerge.h"

#include "competitortable.h"

#include <algorithm>

namespace {

const QString NumberKey = QStringLiteral("NUMBER");

// A field stored into an existing row.
struct Write {
    int row;
    int column;
    QString value;
};

// A competitor the merge adds: one asked for, or one deleted elsewhere kept from its edit.
struct NewRecord {
    QString keptFrom; // the deleted key, empty for an added competitor
    QStringList texts;
    FieldValues fields; // stored onto the texts by key
};

// The column of `field` in the record at `row`, or -1 when the record has no such column (a
// record without the current day's columns).
int columnIn(const TCompetitorTable &table, int row, const QString &field) {
    const int column = table.columnOf(field);
    return column >= 0 && column < table.uncheckedFieldsRef(row).size() ? column : -1;
}

QString numberOf(const TCompetitorTable &table, const NewRecord &record) {
    QString number = record.texts.value(table.columnOf(NumberKey));
    for (const auto &[field, value] : record.fields)
        if (field == NumberKey)
            number = TCompetitorTable::storedText(value);
    return number;
}

QString whoAt(const TCompetitorTable &table, int row) {
    const QString surname =
        TCompetitorTable::stripBlanks(table.FieldValue(row, QStringLiteral("SURNAME")));
    const QString name =
        TCompetitorTable::stripBlanks(table.FieldValue(row, QStringLiteral("NAME")));
    return name.isEmpty() ? surname : surname.isEmpty() ? name : surname + QLatin1Char(' ') + name;
}

bool holdsNumber(const QString &number) {
    return !number.isEmpty() && number != TCompetitorTable::Blank;
}

// Stores the new record under a fresh key; fields the record cannot take are left out.
int addRecord(TCompetitorTable &table, const NewRecord &record, QString &key) {
    key = table.NewCompetitorKey();
    const QStringList blank = table.blankRecord();
    const int row =
        table.addRecord(key, record.texts.size() == blank.size() ? record.texts : blank);
    for (const auto &[field, value] : record.fields) {
        const int column = columnIn(table, row, field);
        if (column >= 0)
            table.setFieldAt(row, column, value);
    }
    return row;
}

} // namespace

NumberHolder FieldMerge::holderOf(const TCompetitorTable &table, const QString &number,
                                  const QSet<QString> &renumbered) {
    NumberHolder holder;
    if (!holdsNumber(number))
        return holder;
    const int column = table.columnOf(NumberKey);
    for (int row = 0; row < table.Count(); ++row) {
        const QString &key = table.uncheckedKeyRef(row);
        if (table.fieldRef(row, column) != number || renumbered.contains(key))
            continue;
        holder.number = number;
        holder.key = key;
        holder.surname = table.FieldValue(row, QStringLiteral("SURNAME"));
        holder.name = table.FieldValue(row, QStringLiteral("NAME"));
        holder.className = table.FieldValue(row, QStringLiteral("CLASS"));
        return holder;
    }
    return holder;
}

MergePass FieldMerge::run(TCompetitorTable &table, const MergeRequest &request,
                          const Queue &queue) {
    MergePass pass;
    std::vector<Write> writes;
    std::vector<NewRecord> created;
    QHash<QString, qsizetype> createdAt;
    QSet<QString> renumbered;
    QStringList numbers;

    for (auto it = request.opened.cbegin(); it != request.opened.cend(); ++it) {
        const int row = table.IndexOfKey(it.key());
        if (row >= 0 && table.uncheckedFieldsRef(row) != it.value())
            pass.changedElsewhere << it.key();
    }
    pass.changedElsewhere.sort();

    for (const FieldEdit &edit : request.edits) {
        const QString mine = TCompetitorTable::storedText(edit.mine);
        const int row = table.IndexOfKey(edit.key);
        if (row < 0) {
            if (request.keepAsNew.contains(edit.key)) {
                if (!createdAt.contains(edit.key)) {
                    createdAt.insert(edit.key, qsizetype(created.size()));
                    created.push_back({edit.key, request.opened.value(edit.key), {}});
                }
                created[size_t(createdAt.value(edit.key))].fields.emplace_back(edit.field, mine);
            } else if (request.opened.contains(edit.key) && !request.letGo.contains(edit.key) &&
                       !pass.deleted.contains(edit.key)) {
                // Only an edit begun from an opened record has anything typed to keep.
                pass.deleted << edit.key;
            }
            continue;
        }
        const int column = columnIn(table, row, edit.field);
        if (column < 0)
            continue;
        if (edit.field == NumberKey)
            renumbered.insert(edit.key);
        const QString &now = table.uncheckedFieldsRef(row).at(column);
        if (edit.field == NumberKey)
            numbers << mine; // given again, it still must be this competitor's alone
        if (now == mine)
            continue; // already what this terminal typed
        if (edit.base && TCompetitorTable::storedText(*edit.base) != now) {
            pass.conflicts.push_back({edit.key, edit.field, now, mine, whoAt(table, row)});
            continue;
        }
        writes.push_back({row, column, mine});
    }
    for (const FieldValues &fields : request.added)
        created.push_back({QString(), table.blankRecord(), fields});
    for (const NewRecord &record : created)
        numbers << numberOf(table, record);

    for (const QString &number : std::as_const(numbers)) {
        pass.numberInUse = holderOf(table, number, renumbered);
        if (pass.numberInUse.found())
            break;
    }
    if (pass.blocked())
        return pass;

    // Existing rows first: adding records moves the rows behind them.
    std::vector<int> rows;
    for (const Write &write : writes) {
        table.setFieldAt(write.row, write.column, write.value);
        if (std::find(rows.begin(), rows.end(), write.row) == rows.end())
            rows.push_back(write.row);
    }
    for (const int row : rows) {
        queue(row);
        pass.written.changed << table.KeyAt(row);
    }
    for (const NewRecord &record : created) {
        QString key;
        queue(addRecord(table, record, key));
        pass.written.added << key;
        if (record.keptFrom.isEmpty())
            pass.addedKeys << key;
        else
            pass.keptAs.insert(record.keptFrom, key);
    }
    return pass;
}

/*
 * Copies chosen fields of chosen competitors, either as table rows or as separated text. An
 * ExportFieldChoice says which columns to write, and eachRow() builds the header and the data rows
 * and hands them one by one to a sink. Both public functions use it, so their rows cannot differ.
 */
#include "listcopy.h"

#include "competitortable.h"

ExportFieldChoice::ExportFieldChoice() {
    // The remaining items, 13 and 14, keep the false that m_ticks is initialised with.
    for (int item = 0; item <= 12; ++item)
        m_ticks[item] = true;
}

void ExportFieldChoice::setTicked(int item, bool on) {
    if (item >= 0 && item < ItemCount)
        m_ticks[item] = on;
}

QList<int> ExportFieldChoice::tickedFields() const {
    QList<int> positions;
    // Item 0 is the key and no field, so item n stands for field position n - 1.
    for (int item = 1; item < ItemCount; ++item) {
        if (m_ticks[item])
            positions.append(item - 1);
    }
    return positions;
}

std::optional<ExportFieldChoice>
ExportFieldChoice::fromNames(const QStringList &names, const FieldLists &fields, QString *error) {
    ExportFieldChoice choice;
    // The constructor ticks the default items, which must not be added to the named ones.
    choice.m_ticks.fill(false);
    for (const QString &name : names) {
        if (name.compare(QLatin1String("Index"), Qt::CaseInsensitive) == 0) {
            choice.m_ticks[IndexItem] = true;
            continue;
        }
        const qsizetype position = fields.FieldKeys().indexOf(name);
        // Position 13 fills the last item, 14; a field further on has no item and is refused like
        // an unknown name.
        if (position < 0 || position + 1 >= ItemCount) {
            if (error)
                *error = QStringLiteral("unknown field '%1'").arg(name);
            return std::nullopt;
        }
        choice.m_ticks[position + 1] = true;
    }
    return choice;
}

namespace ListCopy {

namespace {

// The header goes to the sink first, then a row for each key the table knows. The same `row`
// object is refilled each time, so a sink that keeps a row must copy it.
template <typename Sink>
void eachRow(const TCompetitorTable &table, const QStringList &keys, const FieldLists &fields,
             const ExportFieldChoice &choice, const QString &indexCaption, Sink &&sink) {
    const QList<int> positions = choice.tickedFields();
    QStringList row;
    if (choice.indexTicked())
        row.append(indexCaption);
    QStringList fieldKeys;
    for (int position : positions) {
        row.append(fields.FieldNames().value(position));
        fieldKeys.append(fields.FieldKeys().value(position));
    }
    sink(row);
    for (const QString &key : keys) {
        const int r = table.IndexOfKey(key);
        if (r < 0)
            continue;
        row.clear();
        if (choice.indexTicked())
            row.append(key);
        for (const QString &field : std::as_const(fieldKeys))
            row.append(table.FieldValue(r, field));
        sink(row);
    }
}

} // namespace

TextTable::Rows Rows(const TCompetitorTable &table, const QStringList &keys,
                     const FieldLists &fields, const ExportFieldChoice &choice,
                     const QString &indexCaption) {
    TextTable::Rows rows;
    rows.reserve(keys.size() + 1);
    eachRow(table, keys, fields, choice, indexCaption,
            [&](const QStringList &row) { rows.append(row); });
    return rows;
}

QString Text(const TCompetitorTable &table, const QStringList &keys, const FieldLists &fields,
             const ExportFieldChoice &choice, const QString &indexCaption, QChar separator) {
    QString out;
    eachRow(table, keys, fields, choice, indexCaption,
            [&](const QStringList &row) { TextTable::AppendRow(out, row, separator); });
    return out;
}

} // namespace ListCopy

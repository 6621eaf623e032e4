#include "importgrid.h"

#include <QHash>
#include <QSet>

#include <algorithm>

const QString ImportGrid::NotImported = QStringLiteral("-");

namespace {

const QString NumberKey = QStringLiteral("NUMBER");
const QString SurnameKey = QStringLiteral("SURNAME");
const QString NameKey = QStringLiteral("NAME");

// "first rest" split at the first space; a text without one is all rest.
std::pair<QString, QString> splitAtFirstSpace(const QString &text) {
    const qsizetype space = text.indexOf(u' ');
    if (space < 0)
        return {QString(), text};
    return {text.left(space), text.mid(space + 1)};
}

// What the rows did to the competitors, each competitor told once: one added by an earlier row
// and changed by a later one is only told as added.
class Outcome {
public:
    explicit Outcome(int expectedAdded) { m_result.addedKeys.reserve(expectedAdded); }

    void added(const QString &key) {
        ++m_result.added;
        m_added.insert(key);
        m_result.addedKeys.append(key);
    }
    void updated(const QString &key) {
        ++m_result.updated;
        if (!m_added.contains(key) && !m_changed.contains(key)) {
            m_changed.insert(key);
            m_result.changedKeys.append(key);
        }
    }
    void skipped() { ++m_result.skipped; }
    ImportGrid::Result result() const { return m_result; }

private:
    ImportGrid::Result m_result;
    QSet<QString> m_added;
    QSet<QString> m_changed;
};

// Competitors by the text of their number, kept up to date as rows add and renumber them.
class NumberIndex {
public:
    explicit NumberIndex(const TCompetitorTable &table)
        : m_table(table) {
        for (int row = 0; row < table.Count(); ++row)
            m_keys[table.FieldValue(row, NumberKey)].append(table.KeyAt(row));
    }

    // The first competitor in table order with this number, or -1 (always for a blank one).
    int firstRow(const QString &number) const {
        if (number.trimmed().isEmpty())
            return -1;
        int first = -1;
        for (const QString &key : m_keys.value(number)) {
            const int row = m_table.IndexOfKey(key);
            if (row >= 0 && (first < 0 || row < first))
                first = row;
        }
        return first;
    }
    void added(const QString &key, const QString &number) { m_keys[number].append(key); }
    void renumbered(const QString &key, const QString &before, const QString &after) {
        if (after == before)
            return;
        m_keys[before].removeOne(key);
        m_keys[after].append(key);
    }

private:
    const TCompetitorTable &m_table;
    QHash<QString, QStringList> m_keys;
};

} // namespace

ImportGrid::ImportGrid(const FieldLists &fields, const QString &indexCaption, const QLocale &locale)
    : m_fields(fields)
    , m_indexCaption(indexCaption)
    , m_caseless(locale) {}

bool ImportGrid::isCompetitorKey(const QString &text) {
    if (text.size() < 7 || text[0] != u'c')
        return false;
    return std::all_of(text.begin() + 1, text.end(),
                       [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; });
}

void ImportGrid::prepare(TextTable::Rows rows) {
    m_columns = 2;
    for (const QStringList &row : rows)
        m_columns = std::max(m_columns, int(row.size()));
    m_fixedColumn = !rows.isEmpty() && !rows.front().isEmpty() &&
                    sameCaption(rows.front().front(), m_indexCaption);
    m_cells = std::move(rows);
    for (QStringList &cells : m_cells) {
        if (cells.size() < m_columns)
            cells.resize(m_columns);
    }
    m_cells.prepend(QStringList(m_columns, QString()));
    m_add = {true, false};
    m_byNumber = m_byIndex = {false, false};
    m_headerEnabled = !m_fixedColumn;
    m_headerIncluded = true;
}

void ImportGrid::show() {
    setHeaderIncluded(m_headerIncluded);
    evaluateOptions();
}

void ImportGrid::setHeaderIncluded(bool on) {
    m_headerIncluded = on;
    if (on) {
        // The first text row becomes the header; the grid is one row shorter.
        if (m_cells.size() > 1)
            m_cells.removeFirst();
        else
            m_cells.front() = QStringList(m_columns, QString());
    } else {
        m_cells.prepend(QStringList(m_columns, NotImported));
    }
}

void ImportGrid::setHeaderCell(int column, const QString &caption) {
    if (column < 0 || column >= m_columns || (m_fixedColumn && column == 0))
        return;
    m_cells.front()[column] = caption;
    evaluateOptions();
}

bool ImportGrid::anyHeader(const QString &caption) const {
    const QStringList &header = m_cells.front();
    return std::any_of(header.begin(), header.end(),
                       [&](const QString &cell) { return sameCaption(cell, caption); });
}

void ImportGrid::evaluateOptions() {
    m_add = {true, true};
    m_byNumber = m_byIndex = {false, false};
    if (anyHeader(m_fields.nameOf(NumberKey))) {
        m_byNumber = {true, true};
        m_add.checked = false;
    }
    if (anyHeader(m_indexCaption)) {
        m_byIndex = {true, true};
        m_add = m_byNumber = {false, false};
    }
}

void ImportGrid::setMode(Mode mode) {
    Option *const chosen = mode == Mode::Add        ? &m_add
                           : mode == Mode::ByNumber ? &m_byNumber
                           : mode == Mode::ByIndex  ? &m_byIndex
                                                    : nullptr;
    if (!chosen || !chosen->enabled)
        return;
    m_add.checked = m_byNumber.checked = m_byIndex.checked = false;
    chosen->checked = true;
}

ImportGrid::Mode ImportGrid::mode() const {
    if (m_byIndex.checked)
        return Mode::ByIndex;
    if (m_byNumber.checked)
        return Mode::ByNumber;
    return m_add.checked ? Mode::Add : Mode::None;
}

QString ImportGrid::cell(int row, int column) const {
    if (row < 0 || row >= m_cells.size() || column < 0 || column >= m_columns)
        return {};
    return m_cells[row][column];
}

int ImportGrid::fieldOfColumn(int column) const {
    const QString header = headerCell(column);
    const QStringList &names = m_fields.FieldNames();
    for (int i = 0; i < names.size(); ++i) {
        if (sameCaption(header, names[i]))
            return i;
    }
    return -1;
}

QStringList ImportGrid::chooserItems() const {
    return QStringList{NotImported} + m_fields.FieldNames();
}

ImportGrid::Targets ImportGrid::targetsIn(const TCompetitorTable &table) const {
    Targets targets;
    for (int c = 0; c < m_columns; ++c) {
        const int field = fieldOfColumn(c);
        const QString key = field >= 0 ? m_fields.FieldKeys().value(field) : QString();
        targets.columns.push_back(field >= 0 ? table.columnOf(key) : -1);
        if (key == NumberKey)
            targets.numberCell = c;
    }
    targets.surname = table.columnOf(SurnameKey);
    targets.name = table.columnOf(NameKey);
    return targets;
}

void ImportGrid::fill(QStringList &record, const QStringList &cells, const Targets &targets) const {
    const auto store = [&](int column, const QString &text) {
        if (column >= record.size())
            throw CompetitorIndexError("column " + std::to_string(column) + " of a record of " +
                                       std::to_string(record.size()) + " columns");
        record[column] = TCompetitorTable::storedText(text);
    };
    for (int c = 0; c < m_columns; ++c) {
        const int column = targets.columns[size_t(c)];
        if (column < 0)
            continue;
        if (m_combinedNames && (column == targets.surname || column == targets.name)) {
            const auto [first, rest] = splitAtFirstSpace(cells[c]);
            store(column, first);
            store(column == targets.surname ? targets.name : targets.surname, rest);
        } else {
            store(column, cells[c]);
        }
    }
}

int ImportGrid::addRow(TCompetitorTable &table, const QString &key, const QStringList &cells,
                       const Targets &targets) const {
    QStringList record = table.blankRecord();
    fill(record, cells, targets);
    return table.addRecord(key, std::move(record));
}

void ImportGrid::updateRow(TCompetitorTable &table, int row, const QStringList &cells,
                           const Targets &targets) const {
    // The row's texts go into a copy of the record, stored whole: a row that does not fit the
    // record changes nothing.
    QStringList record = table.Fields(row);
    fill(record, cells, targets);
    table.SetFields(row, record);
}

std::vector<TCompetitorTable::Entry> ImportGrid::newRecords(const TCompetitorTable &table,
                                                            const Targets &targets) const {
    const qint64 firstNumber = TCompetitorTable::keyNumber(table.NewCompetitorKey());
    const QStringList blank = table.blankRecord();
    std::vector<TCompetitorTable::Entry> records(static_cast<size_t>(dataRows()));
    for (int r = 0; r < dataRows(); ++r) {
        TCompetitorTable::Entry &entry = records[size_t(r)];
        entry.key = TCompetitorTable::keyForNumber(firstNumber + r);
        entry.fields = blank;
        fill(entry.fields, m_cells[r + 1], targets);
    }
    return records;
}

// Every row is a new competitor under the next key: the records are all built before any is
// stored, then appended at once.
ImportGrid::Result ImportGrid::applyAdd(TCompetitorTable &table, const QueueRows &queue,
                                        const Targets &targets) const {
    std::vector<TCompetitorTable::Entry> records = newRecords(table, targets);
    Result result;
    result.added = int(records.size());
    result.addedKeys.reserve(result.added);
    for (const TCompetitorTable::Entry &entry : records)
        result.addedKeys.append(entry.key);
    const int firstRow = table.appendRecords(records);
    if (firstRow >= 0) {
        queue(firstRow, result.added);
        return result;
    }
    // Keys that do not all sort after the table's (past "c999999") find their rows one by one.
    for (TCompetitorTable::Entry &entry : records)
        queue(table.addRecord(entry.key, std::move(entry.fields)), 1);
    return result;
}

// Rows that can meet no competitor: each is a new one, stored as it comes.
ImportGrid::Result ImportGrid::applyEachAsNew(TCompetitorTable &table, const QueueRows &queue,
                                              const Targets &targets) const {
    Outcome outcome(dataRows());
    table.reserve(table.Count() + dataRows());
    for (int r = 1; r <= dataRows(); ++r) {
        const QString key = table.NewCompetitorKey();
        queue(addRow(table, key, m_cells[r], targets), 1);
        outcome.added(key);
    }
    return outcome.result();
}

// A row updates the first competitor in table order with its number, else adds one; a number a
// row gives is found by the rows after it.
ImportGrid::Result ImportGrid::applyByNumber(TCompetitorTable &table, const QueueRows &queue,
                                             const Targets &targets) const {
    if (targets.numberCell < 0)
        return applyEachAsNew(table, queue, targets);
    NumberIndex numbers(table);
    Outcome outcome(dataRows());
    table.reserve(table.Count() + dataRows());
    for (int r = 1; r <= dataRows(); ++r) {
        const QStringList &cells = m_cells[r];
        const int match = numbers.firstRow(cells[targets.numberCell]);
        if (match < 0) {
            const QString key = table.NewCompetitorKey();
            const int row = addRow(table, key, cells, targets);
            numbers.added(key, table.FieldValue(row, NumberKey));
            queue(row, 1);
            outcome.added(key);
        } else {
            const QString key = table.KeyAt(match);
            const QString before = table.FieldValue(match, NumberKey);
            updateRow(table, match, cells, targets);
            numbers.renumbered(key, before, table.FieldValue(match, NumberKey));
            queue(match, 1);
            outcome.updated(key);
        }
    }
    return outcome.result();
}

// A row whose first cell is a competitor key updates that competitor, else adds one under the
// key; other rows are skipped.
ImportGrid::Result ImportGrid::applyByIndex(TCompetitorTable &table, const QueueRows &queue,
                                            const Targets &targets) const {
    Outcome outcome(0);
    table.reserve(table.Count() + dataRows());
    for (int r = 1; r <= dataRows(); ++r) {
        const QStringList &cells = m_cells[r];
        const QString &key = cells.front();
        if (!isCompetitorKey(key)) {
            outcome.skipped();
            continue;
        }
        const int match = table.IndexOfKey(key);
        if (match < 0) {
            queue(addRow(table, key, cells, targets), 1);
            outcome.added(key);
        } else {
            updateRow(table, match, cells, targets);
            queue(match, 1);
            outcome.updated(key);
        }
    }
    return outcome.result();
}

ImportGrid::Result ImportGrid::apply(TCompetitorTable &table, const QueueRows &queue) const {
    const Targets targets = targetsIn(table);
    switch (mode()) {
    case Mode::Add:
        return applyAdd(table, queue, targets);
    case Mode::ByNumber:
        return applyByNumber(table, queue, targets);
    case Mode::ByIndex:
        return applyByIndex(table, queue, targets);
    case Mode::None: // the options not evaluated yet: no row can meet a competitor
        break;
    }
    return applyEachAsNew(table, queue, targets);
}

#include "importgrid.h"

#include "birthyear.h"
#include "timeofday.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

const QString ImportGrid::NotImported = QStringLiteral("-");

namespace {

const QString NumberKey = QStringLiteral("NUMBER");
const QString SurnameKey = QStringLiteral("SURNAME");
const QString NameKey = QStringLiteral("NAME");
const QString BornYearKey = QStringLiteral("BORNYEAR");
const QString StartKey = QStringLiteral("START");

// "first rest" split at the first blank after the text is trimmed; a single word is all first.
std::pair<QString, QString> splitAtFirstSpace(const QString &text) {
    const QString t = TCompetitorTable::stripBlanks(text);
    const qsizetype space = t.indexOf(u' ');
    if (space < 0)
        return {t, QString()};
    return {t.left(space), t.mid(space + 1)};
}

// The cell as the field would store it, without its blanks, as a view: a pass over every row
// reads the cells without taking a share of each (the table's strings are not touched twice).
QStringView strippedView(QStringView cell) {
    while (!cell.isEmpty() && cell.front().unicode() <= 0x20)
        cell = cell.sliced(1);
    while (!cell.isEmpty() && cell.back().unicode() <= 0x20)
        cell.chop(1);
    return cell;
}

bool isBlankRow(const QStringList &cells) {
    return std::all_of(cells.begin(), cells.end(),
                       [](const QString &cell) { return strippedView(cell).isEmpty(); });
}

// A person as a re-import meets it again: surname, name and (when known) birth year, without
// regard to case, and "ё" read as "е".
QString personText(const QString &text) {
    QString folded = TCompetitorTable::stripBlanks(text).toCaseFolded();
    folded.replace(QChar(0x0451), QChar(0x0435));
    return folded;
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

    // The first competitor in table order with this number (as the table stores it), or -1
    // (always for a blank one).
    int firstRow(const QString &number) const {
        if (number.isEmpty() || number == TCompetitorTable::Blank)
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

// The numbers more than one competitor holds. Most numbers are digits: those are counted as
// integers, sorted (a long list of texts in a hash costs more than the import's own work); any
// other text in a hash.
class HeldTwice {
public:
    HeldTwice(const TCompetitorTable &table, int column) {
        std::vector<quint64> keys;
        keys.reserve(size_t(table.Count()));
        QHash<QString, int> others;
        for (int row = 0; row < table.Count(); ++row) {
            const QString &number = table.fieldRef(row, column);
            if (number.isEmpty() || number == TCompetitorTable::Blank)
                continue;
            if (const std::optional<quint64> key = digitKey(number))
                keys.push_back(*key);
            else
                ++others[number];
        }
        std::sort(keys.begin(), keys.end());
        for (size_t i = 1; i < keys.size(); ++i) {
            if (keys[i] == keys[i - 1] && (m_twice.empty() || m_twice.back() != keys[i]))
                m_twice.push_back(keys[i]);
        }
        for (auto it = others.cbegin(); it != others.cend(); ++it) {
            if (it.value() > 1)
                m_twiceTexts.insert(it.key());
        }
    }

    bool isEmpty() const { return m_twice.empty() && m_twiceTexts.isEmpty(); }
    bool contains(QStringView number) const {
        if (const std::optional<quint64> key = digitKey(number))
            return std::binary_search(m_twice.begin(), m_twice.end(), *key);
        return !number.isEmpty() && m_twiceTexts.contains(number.toString());
    }

private:
    // The digits' value and their count, so that "007" and "7" stay apart; none for other texts.
    static std::optional<quint64> digitKey(QStringView text) {
        if (text.isEmpty() || text.size() > 16)
            return std::nullopt;
        quint64 value = 0;
        for (const QChar c : text) {
            if (c.unicode() < '0' || c.unicode() > '9')
                return std::nullopt;
            value = value * 10 + (c.unicode() - '0');
        }
        return value * 100 + quint64(text.size());
    }

    std::vector<quint64> m_twice;
    QSet<QString> m_twiceTexts;
};

} // namespace

ImportGrid::ImportGrid(const FieldLists &fields, const QString &indexCaption, const QLocale &locale)
    : m_fields(fields)
    , m_indexCaption(indexCaption)
    , m_caseless(locale)
    , m_thisYear(QDate::currentDate().year()) {}

bool ImportGrid::isCompetitorKey(const QString &text) {
    // The length test comes first, so an empty text never reaches text[0]. "c000012" passes;
    // "c12345" is one digit short.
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
    m_byNumber = m_byIndex = m_byPerson = {false, false};
    m_headerEnabled = !m_fixedColumn;
    m_headerIncluded = true;
}

// Call it once after each prepare: while the header box is ticked, every call takes one more row
// off the top.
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
        // The former header slides down to row 1 and counts as data from then on. The options are
        // not evaluated here; that is left to the caller, as show does.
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
    const bool person = m_byPerson.checked;
    m_add = {true, true};
    m_byNumber = m_byIndex = m_byPerson = {false, false};
    if (anyHeader(m_fields.nameOf(NumberKey))) {
        m_byNumber = {true, true};
        m_add.checked = false;
    }
    if (anyHeader(m_fields.nameOf(SurnameKey)) ||
        (m_combinedNames && anyHeader(m_fields.nameOf(NameKey)))) {
        // A choice the user made stays while the header still allows it.
        m_byPerson = {true, person};
        if (person)
            m_add.checked = m_byNumber.checked = false;
    }
    if (anyHeader(m_indexCaption)) {
        m_byIndex = {true, true};
        m_add = m_byNumber = m_byPerson = {false, false};
    }
}

void ImportGrid::setCombinedNames(bool on) {
    m_combinedNames = on;
    evaluateOptions();
}

void ImportGrid::setMode(Mode mode) {
    Option *const chosen = mode == Mode::Add        ? &m_add
                           : mode == Mode::ByNumber ? &m_byNumber
                           : mode == Mode::ByIndex  ? &m_byIndex
                           : mode == Mode::ByPerson ? &m_byPerson
                                                    : nullptr;
    if (!chosen || !chosen->enabled)
        return;
    m_add.checked = m_byNumber.checked = m_byIndex.checked = m_byPerson.checked = false;
    chosen->checked = true;
}

ImportGrid::Mode ImportGrid::mode() const {
    if (m_byIndex.checked)
        return Mode::ByIndex;
    if (m_byPerson.checked)
        return Mode::ByPerson;
    if (m_byNumber.checked)
        return Mode::ByNumber;
    return m_add.checked ? Mode::Add : Mode::None;
}

bool ImportGrid::anyColumnMapped() const {
    for (int c = 0; c < m_columns; ++c) {
        if (fieldOfColumn(c) >= 0)
            return true;
    }
    return false;
}

QString ImportGrid::cell(int row, int column) const {
    if (row < 0 || row >= m_cells.size() || column < 0 || column >= m_columns)
        return {};
    return m_cells[row][column];
}

// The first caption that matches wins. The position also serves as an index into FieldKeys, so the
// two lists must run in the same order.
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
        else if (key == StartKey)
            targets.startCell = c;
        else if (key == BornYearKey)
            targets.bornYearCell = c;
    }
    targets.surname = table.columnOf(SurnameKey);
    targets.name = table.columnOf(NameKey);
    targets.bornYear = table.columnOf(BornYearKey);
    targets.start = table.columnOf(StartKey);
    return targets;
}

QString ImportGrid::numberCell(const QStringList &cells, const Targets &targets) const {
    return TCompetitorTable::storedText(cells[targets.numberCell]);
}

std::vector<int> ImportGrid::rowsToApply(const Targets &targets, Result &result) const {
    std::vector<int> rows;
    rows.reserve(size_t(dataRows()));
    for (int r = 1; r <= dataRows(); ++r) {
        const QStringList &cells = m_cells[r];
        if (isBlankRow(cells))
            continue;
        if (targets.startCell >= 0 && !StartTimeText(cells[targets.startCell])) {
            result.refused.append({textRowOf(r), StartKey, cells[targets.startCell]});
            continue;
        }
        if (targets.bornYearCell >= 0 && !BirthYearText(cells[targets.bornYearCell], m_thisYear)) {
            result.refused.append({textRowOf(r), BornYearKey, cells[targets.bornYearCell]});
            continue;
        }
        rows.push_back(r);
    }
    result.skipped = int(result.refused.size());
    return rows;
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
            // A single word is the surname, whichever column holds it: a row never becomes a
            // competitor without one (a vacancy).
            const auto [first, rest] = splitAtFirstSpace(cells[c]);
            if (column == targets.surname || rest.isEmpty()) {
                store(targets.surname, first);
                store(targets.name, rest);
            } else {
                store(targets.name, first);
                store(targets.surname, rest);
            }
        } else if (column == targets.start) {
            store(column, StartTimeText(cells[c]).value_or(QString()));
        } else if (column == targets.bornYear) {
            store(column, BirthYearText(cells[c], m_thisYear).value_or(QString()));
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
                                                            const Targets &targets,
                                                            const Rows &rows) const {
    const qint64 firstNumber = TCompetitorTable::keyNumber(table.NewCompetitorKey());
    const QStringList blank = table.blankRecord();
    std::vector<TCompetitorTable::Entry> records(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        TCompetitorTable::Entry &entry = records[i];
        entry.key = TCompetitorTable::keyForNumber(firstNumber + qint64(i));
        entry.fields = blank;
        fill(entry.fields, m_cells[rows[i]], targets);
    }
    return records;
}

// Every row is a new competitor under the next key: the records are all built before any is
// stored, then appended at once.
ImportGrid::Result ImportGrid::applyAdd(TCompetitorTable &table, const QueueRows &queue,
                                        const Targets &targets, const Rows &rows) const {
    std::vector<TCompetitorTable::Entry> records = newRecords(table, targets, rows);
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
                                              const Targets &targets, const Rows &rows) const {
    Outcome outcome(int(rows.size()));
    table.reserve(table.Count() + int(rows.size()));
    for (const int r : rows) {
        const QString key = table.NewCompetitorKey();
        queue(addRow(table, key, m_cells[r], targets), 1);
        outcome.added(key);
    }
    return outcome.result();
}

// A row updates the first competitor in table order with its number, else adds one; a number a
// row gives is found by the rows after it.
ImportGrid::Result ImportGrid::applyByNumber(TCompetitorTable &table, const QueueRows &queue,
                                             const Targets &targets, const Rows &rows) const {
    if (targets.numberCell < 0)
        return applyEachAsNew(table, queue, targets, rows);
    NumberIndex numbers(table);
    Outcome outcome(int(rows.size()));
    table.reserve(table.Count() + int(rows.size()));
    for (const int r : rows) {
        const QStringList &cells = m_cells[r];
        const int match = numbers.firstRow(numberCell(cells, targets));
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
                                            const Targets &targets, const Rows &rows) const {
    Outcome outcome(0);
    table.reserve(table.Count() + int(rows.size()));
    for (const int r : rows) {
        const QStringList &cells = m_cells[r];
        const QString key = cells.front().trimmed();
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

// A row updates the first competitor in table order with its surname, name and birth year (the
// year only where a column gives it), else adds one; a person a row adds is found by the rows
// after it.
ImportGrid::Result ImportGrid::applyByPerson(TCompetitorTable &table, const QueueRows &queue,
                                             const Targets &targets, const Rows &rows) const {
    const bool withYear = targets.bornYearCell >= 0;
    const auto personOf = [&](const QStringList &record) {
        QString person = personText(record.value(targets.surname)) + u'\t' +
                         personText(record.value(targets.name));
        if (withYear)
            person += u'\t' + personText(record.value(targets.bornYear));
        return person;
    };
    QHash<QString, QString> keys; // person -> the first competitor's key in table order
    keys.reserve(table.Count() + int(rows.size()));
    // Walked from the end, so that the first in table order is the one kept.
    for (int row = table.Count() - 1; row >= 0; --row)
        keys[personOf(table.uncheckedFieldsRef(row))] = table.uncheckedKeyRef(row);
    Outcome outcome(int(rows.size()));
    table.reserve(table.Count() + int(rows.size()));
    const QStringList blank = table.blankRecord();
    for (const int r : rows) {
        QStringList record = blank;
        fill(record, m_cells[r], targets);
        const QString person = personOf(record);
        const int match = table.IndexOfKey(keys.value(person));
        if (match < 0) {
            const QString key = table.NewCompetitorKey();
            queue(addRow(table, key, m_cells[r], targets), 1);
            keys.insert(person, key);
            outcome.added(key);
        } else {
            updateRow(table, match, m_cells[r], targets);
            queue(match, 1);
            outcome.updated(table.KeyAt(match));
        }
    }
    return outcome.result();
}

QStringList ImportGrid::sharedNumbers(const TCompetitorTable &table, const Targets &targets,
                                      const Rows &rows) const {
    const int column = table.columnOf(NumberKey);
    if (column < 0 || targets.numberCell < 0)
        return {};
    const HeldTwice twice(table, column);
    if (twice.isEmpty()) // the usual case: no row is looked at again
        return {};
    QStringList shared;
    for (const int r : rows) {
        const QStringView number = strippedView(m_cells[r][targets.numberCell]);
        if (twice.contains(number) && !shared.contains(number))
            shared.append(number.toString());
    }
    return shared;
}

ImportGrid::Result ImportGrid::apply(TCompetitorTable &table, const QueueRows &queue) const {
    const Targets targets = targetsIn(table);
    Result checked;
    const Rows rows = rowsToApply(targets, checked);
    Result result;
    switch (mode()) {
    case Mode::Add:
        result = applyAdd(table, queue, targets, rows);
        break;
    case Mode::ByNumber:
        result = applyByNumber(table, queue, targets, rows);
        break;
    case Mode::ByIndex:
        result = applyByIndex(table, queue, targets, rows);
        break;
    case Mode::ByPerson:
        result = applyByPerson(table, queue, targets, rows);
        break;
    case Mode::None: // the options not evaluated yet: no row can meet a competitor
        result = applyEachAsNew(table, queue, targets, rows);
        break;
    }
    result.skipped += checked.skipped;
    result.refused = std::move(checked.refused);
    result.sharedNumbers = sharedNumbers(table, targets, rows);
    return result;
}

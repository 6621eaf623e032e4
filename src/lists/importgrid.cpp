/*
 * Turns pasted text rows into competitor records, guided by a header row whose captions pick a
 * field for each column. The rows sit in one rectangular list with the header at index 0: prepare
 * puts an empty header on top, show then settles which row is the header, and a header pick
 * evaluates the options anew. The option left ticked gives the mode that apply reads. Under "Add"
 * the records are built in parallel and stored as a block where the keys allow it; otherwise rows
 * are stored one by one, so that a later row can meet what an earlier one stored.
 */
#include "importgrid.h"

#include "competitortable.h"
#include "parallelparts.h"

#include <QHash>
#include <QSet>

#include <algorithm>

const QString ImportGrid::NotImported = QStringLiteral("-");

namespace {

// A long list under "Add" is built in parts of this many rows at least.
constexpr int RowsPerPart = 8192;
constexpr int MostParts = 8;

// These are field keys, not captions: headers are matched by caption, and targetsIn turns the
// match into a key before the table is asked for a column.
const QString NumberKey = QStringLiteral("NUMBER");
const QString SurnameKey = QStringLiteral("SURNAME");
const QString NameKey = QStringLiteral("NAME");

// "first rest" split at the first space; a text without one is all rest.
std::pair<QString, QString> splitAtFirstSpace(const QString &text) {
    const qsizetype space = text.indexOf(u' ');
    if (space < 0)
        return {QString(), text};
    // Only the first space divides: "Smith Anna Maria" gives "Smith" and "Anna Maria".
    return {text.left(space), text.mid(space + 1)};
}

} // namespace

// The field lists are held by reference, so they must outlive the grid. The locale governs how
// captions are compared.
ImportGrid::ImportGrid(const FieldLists &fields, const QString &indexCaption, const QLocale &locale)
    : m_fields(fields)
    , m_indexCaption(indexCaption)
    , m_caseless(locale) {}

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
    // Looks at the first cell before the rows are moved into m_cells and while they have no header
    // on top; empty input leaves the column unfixed.
    m_fixedColumn = !rows.isEmpty() && !rows.front().isEmpty() &&
                    sameCaption(rows.front().front(), m_indexCaption);
    m_cells = std::move(rows);
    for (QStringList &cells : m_cells) {
        // m_columns is the longest row's length, so this only lengthens rows. Other methods index
        // any cell below m_columns without asking the row's own size.
        if (cells.size() < m_columns)
            cells.resize(m_columns);
    }
    m_cells.prepend(QStringList(m_columns, QString()));
    m_add = {true, false};
    m_byNumber = m_byIndex = {false, false};
    // With an index column the first line is already known to be the header, so the choice is
    // locked.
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

// Starts from "Add" alone and lets stronger headers override it, discarding an earlier click. The
// index caption is tested last, so it wins when a number column is present too.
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
    // Mode::None and a disabled option leave the current tick alone; otherwise exactly one option
    // ends up ticked.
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
        // One entry is pushed for every grid column, imported or not, because fill looks targets
        // up by grid column.
        targets.columns.push_back(field >= 0 ? table.ColumnOf(key) : -1);
        // When several columns are headed by the number, the last is kept. This agrees with fill,
        // where a later column overwrites an earlier one, so rows are matched by the number that
        // gets stored.
        if (key == NumberKey)
            targets.numberCell = c;
    }
    targets.surname = table.ColumnOf(SurnameKey);
    targets.name = table.ColumnOf(NameKey);
    return targets;
}

void ImportGrid::fill(QStringList &record, const QStringList &cells, const Targets &targets) const {
    const auto store = [&](int column, const QString &text) {
        if (column >= record.size())
            throw CompetitorIndexError("column " + std::to_string(column) + " of a record of " +
                                       std::to_string(record.size()) + " columns");
        record[column] = TCompetitorTable::StoredText(text);
    };
    for (int c = 0; c < m_columns; ++c) {
        const int column = targets.columns[size_t(c)];
        if (column < 0)
            continue;
        // The column's own field takes the first word and its partner the rest: "Smith John" under
        // the surname gives surname "Smith" and name "John", while under the name it gives name
        // "Smith" and surname "John".
        if (m_combinedNames && (column == targets.surname || column == targets.name)) {
            const auto [first, rest] = splitAtFirstSpace(cells[c]);
            store(column, first);
            store(column == targets.surname ? targets.name : targets.surname, rest);
        } else {
            store(column, cells[c]);
        }
    }
}

// Under "Add" every row makes a record of its own under the next key: a long list is built in
// parts at the same time (reading the cells, touching no table), then stored at once.
void ImportGrid::add(TCompetitorTable &table, const QueueRows &queue, const Targets &targets,
                     Result &result) const {
    const int rows = int(m_cells.size()) - 1;
    const qint64 firstNumber = TCompetitorTable::KeyNumber(table.NewCompetitorKey());
    const QStringList blank = table.BlankRecord();
    std::vector<TCompetitorTable::Entry> built(static_cast<size_t>(rows));
    result.addedKeys.resize(rows);
    QString *const addedKeys = result.addedKeys.data(); // unshared from here on
    const int parts = std::clamp(rows / RowsPerPart, 1, MostParts);
    ParallelParts::Run(parts, [&](int part) {
        // A copy of this part's own, so that parts share no count of references.
        QStringList own = blank;
        own.detach();
        // The ranges meet without gap or overlap, so each part writes only its own slots of built
        // and addedKeys and needs no lock. For 25000 rows there are 3 parts, starting at 0, 8333
        // and 16666.
        for (int r = rows * part / parts; r < rows * (part + 1) / parts; ++r) {
            TCompetitorTable::Entry &entry = built[size_t(r)];
            entry.key = TCompetitorTable::KeyForNumber(firstNumber + r);
            entry.fields = own;
            // Data row r is grid row r + 1, as row 0 is the header.
            fill(entry.fields, m_cells[r + 1], targets);
            addedKeys[r] = entry.key;
        }
    });
    result.added = rows;
    // After a negative answer the loop below still takes the fields out of built, so a refused
    // append has to leave the entries whole.
    const int firstRow = table.AppendRecords(built);
    if (firstRow >= 0) {
        queue(firstRow, rows);
        return;
    }
    // Keys that do not all sort after the table's (past "c999999") find their rows one by one.
    for (TCompetitorTable::Entry &entry : built)
        queue(table.AddRecord(entry.key, std::move(entry.fields)), 1);
}

ImportGrid::Result ImportGrid::apply(TCompetitorTable &table, const QueueRows &queue) const {
    Result result;
    const Mode how = mode();
    const Targets targets = targetsIn(table);
    if (how == Mode::Add) {
        add(table, queue, targets, result);
        return result;
    }
    const int numberColumn = targets.numberCell;
    // With no number column, or with no option ticked, no row looks for a competitor and each one
    // is added under a new key.
    const bool byNumber = how == Mode::ByNumber && numberColumn >= 0;
    // Only a row that meets a competitor can meet one an earlier row added.
    const bool matching = how == Mode::ByIndex || byNumber;

    // Competitors by number text, kept up to date as the rows change numbers.
    QHash<QString, QStringList> byNumberText;
    // Keys are kept here, not row numbers, since storing a record may shift the rows after it.
    if (byNumber) {
        for (int row = 0; row < table.Count(); ++row)
            byNumberText[table.FieldValue(row, NumberKey)].append(table.KeyAt(row));
    }
    // Several competitors may share a number; the one standing highest in the table is taken.
    const auto firstWithNumber = [&](const QString &number) {
        int first = -1;
        for (const QString &key : byNumberText.value(number)) {
            const int row = table.IndexOfKey(key);
            if (row >= 0 && (first < 0 || row < first))
                first = row;
        }
        return first;
    };

    const QStringList blank = table.BlankRecord();
    table.Reserve(table.Count() + int(m_cells.size()) - 1);
    result.addedKeys.reserve(how == Mode::ByIndex ? 0 : int(m_cells.size()) - 1);

    QSet<QString> added;
    QSet<QString> changed;
    for (int r = 1; r < m_cells.size(); ++r) {
        const QStringList &cells = m_cells[r];
        int target = -1;
        if (how == Mode::ByIndex) {
            const QString &key = cells.front();
            if (!isCompetitorKey(key)) {
                ++result.skipped;
                continue;
            }
            target = table.IndexOfKey(key);
        } else if (byNumber) {
            const QString &number = cells[numberColumn];
            // A blank number matches nobody. Otherwise rows without a number would all overwrite
            // the first competitor that has none.
            if (!number.trimmed().isEmpty())
                target = firstWithNumber(number);
        }
        const bool created = target < 0;
        // The row's texts go into a copy of the record, stored whole: a row that does not fit
        // the record changes nothing.
        QStringList record = created ? blank : table.Fields(target);
        // Only mapped columns are written, so an existing competitor keeps its other fields.
        fill(record, cells, targets);
        QString key;
        QString numberBefore;
        if (created) {
            key = how == Mode::ByIndex ? cells.front() : table.NewCompetitorKey();
            target = table.AddRecord(key, std::move(record));
        } else {
            key = table.KeyAt(target);
            // Must be read before SetFields replaces it, as the map still files the key under the
            // old number.
            if (byNumber)
                numberBefore = table.FieldValue(target, NumberKey);
            table.SetFields(target, record);
        }

        if (byNumber) {
            const QString numberAfter = table.FieldValue(target, NumberKey);
            // Refiling lets later rows see this one: if nobody has number 12 and the table keeps
            // that text unchanged, two rows with 12 add one competitor and then update it.
            if (created || numberAfter != numberBefore) {
                if (!created)
                    byNumberText[numberBefore].removeOne(key);
                byNumberText[numberAfter].append(key);
            }
        }
        queue(target, 1);

        if (created) {
            ++result.added;
            if (matching)
                added.insert(key);
            result.addedKeys.append(key);
        } else {
            ++result.updated;
            // The counts are per row, the key lists per competitor. Two rows with the same new key
            // give added 1 and updated 1, with the key in addedKeys only.
            if (!added.contains(key) && !changed.contains(key)) {
                changed.insert(key);
                result.changedKeys.append(key);
            }
        }
    }
    return result;
}

#pragma once

#include "caselesstext.h"
#include "competitortable.h"
#include "fieldlists.h"
#include "texttable.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What the import window shows and does, without the window: the grid of pasted rows under a
// header row that maps each column to a competitor field, the options, and the applying of the
// rows to the competitor table.
//
// Row 0 of the grid is the header: a field caption (the column fills that field), "-" or any
// other text (the column is not imported), or the index caption (the column holds competitor
// keys, as a copy with "Index" writes them). Captions are compared without regard to case.
class ImportGrid {
public:
    // How data rows meet the competitors already there.
    enum class Mode {
        None,
        Add,      // every row is a new competitor
        ByNumber, // the competitor with the row's number, else a new one
        ByIndex,  // the competitor with the key in the first column, else one under that key
        ByPerson, // the competitor with the row's surname, name and birth year, else a new one
    };
    struct Option {
        bool enabled = false;
        bool checked = false;
        friend bool operator==(const Option &, const Option &) = default;
    };

    static const QString NotImported; // "-"

    ImportGrid(const FieldLists &fields, const QString &indexCaption,
               const QLocale &locale = QLocale());

    // The caption that marks the key column (translation may change it); takes effect at the
    // next prepare.
    void setIndexCaption(const QString &caption) { m_indexCaption = caption; }

    // Before the window shows: the rows under an empty header row, all options unticked with
    // "by number" and "by index" disabled, "Header in first line" ticked (and disabled when the
    // rows start with an index column, which is then fixed).
    void prepare(TextTable::Rows rows);
    // As the window shows: the header line applied and the options evaluated.
    void show();

    // "Header in first line" set by the user: ticked, the rows move up and the first becomes the
    // header; unticked, they move down under a header of "-".
    void setHeaderIncluded(bool on);
    // The header chooser's pick for a column (a field caption or "-"); then the options are
    // evaluated again. Nothing for the fixed column or a column outside the grid.
    void setHeaderCell(int column, const QString &caption);
    // "Add" enabled and ticked; "by number" enabled and ticked when a column is headed by the
    // number caption; "by index" enabled and ticked, and the others disabled, when one is headed
    // by the index caption.
    void evaluateOptions();
    // "by person" is enabled (never ticked by itself) where a column is headed by the surname
    // caption, or by the name caption with "Surname and name in one cell".
    // A click on an option: taken when it is enabled.
    void setMode(Mode mode);
    void setCombinedNames(bool on);

    int rowCount() const { return int(m_cells.size()); } // the header row included
    int columnCount() const { return m_columns; }
    QString cell(int row, int column) const;
    QString headerCell(int column) const { return cell(0, column); }
    bool hasFixedColumn() const { return m_fixedColumn; }
    // The position in FieldNames of the column's header, or -1 when it names no field.
    int fieldOfColumn(int column) const;
    // The items of the header chooser: "-", then FieldNames.
    QStringList chooserItems() const;

    Option addOption() const { return m_add; }
    Option numberOption() const { return m_byNumber; }
    Option indexOption() const { return m_byIndex; }
    Option personOption() const { return m_byPerson; }
    Mode mode() const;
    bool headerIncluded() const { return m_headerIncluded; }
    bool headerIncludedEnabled() const { return m_headerEnabled; }
    bool combinedNames() const { return m_combinedNames; }

    // True when some column fills a competitor field: an import of no such column is refused.
    bool anyColumnMapped() const;
    // The number of the text row (counted from 1, the header included) that grid row `row` shows.
    int textRowOf(int row) const { return row + (m_headerIncluded ? 1 : 0); }

    // A row left out because a cell holds no value its field can take.
    struct RefusedRow {
        int textRow = 0; // counted from 1, the header included
        QString field;   // START or BORNYEAR
        QString text;    // the cell as it stands
        friend bool operator==(const RefusedRow &, const RefusedRow &) = default;
    };
    struct Result {
        int added = 0;
        int updated = 0;
        int skipped = 0;       // rows "by index" whose first cell is not a competitor key, and
                               // the refused rows
        QStringList addedKeys; // in the order of the rows
        QStringList changedKeys;
        QList<RefusedRow> refused;
        // Numbers the rows gave to an added or changed competitor that another one holds too.
        QStringList sharedNumbers;
    };
    // Told the rows of competitors stored, after their fields are set (the journal's
    // QueueChanges): `count` rows from `firstRow`.
    using QueueRows = std::function<void(int firstRow, int count)>;
    // Applies the data rows, top to bottom, under the current mode. Rows whose cells are all
    // blank are passed over; a row whose start time or birth year is none (see StartTimeText,
    // BirthYearText) is refused; the others store those fields in their one form.
    Result apply(TCompetitorTable &table, const QueueRows &queue) const;
    // The birth years of two digits are read against this year (the current one by default).
    void setThisYear(int year) { m_thisYear = year; }

    // "c" and at least six ASCII digits.
    static bool isCompetitorKey(const QString &text);

private:
    bool sameCaption(const QString &a, const QString &b) const {
        return m_caseless.compare(a, b) == 0;
    }
    bool anyHeader(const QString &caption) const;
    // Where the mapped columns go in the table's records.
    struct Targets {
        std::vector<int> columns; // by grid column; -1 for one not imported
        int surname = -1;
        int name = -1;
        int numberCell = -1; // the last grid column mapped to the number, -1 for none
        int bornYear = -1;
        int start = -1;
        int startCell = -1; // the last grid columns mapped to the start time and the birth year
        int bornYearCell = -1;
    };
    // The data rows to apply (grid rows), the refused ones told in `result`.
    std::vector<int> rowsToApply(const Targets &targets, Result &result) const;
    QString numberCell(const QStringList &cells, const Targets &targets) const;
    Targets targetsIn(const TCompetitorTable &table) const;
    // Every mapped cell of a grid row into the record's texts, as the table stores them.
    void fill(QStringList &record, const QStringList &cells, const Targets &targets) const;
    int dataRows() const { return int(m_cells.size()) - 1; }
    // A new competitor under `key` from the row's cells; returns its row.
    int addRow(TCompetitorTable &table, const QString &key, const QStringList &cells,
               const Targets &targets) const;
    void updateRow(TCompetitorTable &table, int row, const QStringList &cells,
                   const Targets &targets) const;
    // One record for each data row, under the keys that follow the table's highest.
    std::vector<TCompetitorTable::Entry> newRecords(const TCompetitorTable &table,
                                                    const Targets &targets,
                                                    const std::vector<int> &rows) const;
    // One function for each way rows meet competitors, over the rows to apply.
    using Rows = std::vector<int>;
    Result applyAdd(TCompetitorTable &table, const QueueRows &queue, const Targets &targets,
                    const Rows &rows) const;
    Result applyByNumber(TCompetitorTable &table, const QueueRows &queue, const Targets &targets,
                         const Rows &rows) const;
    Result applyByIndex(TCompetitorTable &table, const QueueRows &queue, const Targets &targets,
                        const Rows &rows) const;
    Result applyByPerson(TCompetitorTable &table, const QueueRows &queue, const Targets &targets,
                         const Rows &rows) const;
    Result applyEachAsNew(TCompetitorTable &table, const QueueRows &queue, const Targets &targets,
                          const Rows &rows) const;
    // The numbers the rows gave that more than one competitor holds after them.
    QStringList sharedNumbers(const TCompetitorTable &table, const Targets &targets,
                              const Rows &rows) const;

    const FieldLists &m_fields;
    QString m_indexCaption;
    CaselessText m_caseless;

    QList<QStringList> m_cells; // every row m_columns long
    int m_columns = 2;
    bool m_fixedColumn = false;
    Option m_add, m_byNumber, m_byIndex, m_byPerson;
    bool m_headerIncluded = true;
    bool m_headerEnabled = true;
    bool m_combinedNames = false;
    int m_thisYear;
};

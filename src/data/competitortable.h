#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

// A write to a column that the competitor's record does not have (or to a row that does not
// exist). The operation that called it stops; nothing was stored.
class CompetitorIndexError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Adding a competitor under a key that is already taken.
class DuplicateKeyError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Every competitor of the open event, in memory, sorted by key ("c" + at least six digits).
// Rows are positions in key order; they shift on insertion and deletion, so callers keep keys.
// A blank field holds a single space; FieldValue never returns the empty text.
class TCompetitorTable {
public:
    // One competitor: the key and the record's texts.
    struct Entry {
        QString key;
        QStringList fields;
    };

    static const QString Blank; // " "
    // The text without leading and trailing blanks and control characters (as a field stores
    // it).
    static QString stripBlanks(const QString &value);
    // The text a field stores for `value`: stripped, and Blank when nothing is left.
    static QString storedText(const QString &value);

    int Count() const { return int(m_entries.size()); }
    QString KeyAt(int row) const;
    int IndexOfKey(const QString &key) const;

    QString FieldValue(int row, const QString &key) const;
    // Throws CompetitorIndexError when the record has no such column.
    void SetFieldValue(int row, const QString &key, const QString &value);
    QString SortValue(int row, const QString &key) const;

    QString FieldAt(int row, int column) const;
    // SetFieldValue by column (ColumnOf), for passes that store many rows of the same fields.
    void setFieldAt(int row, int column, const QString &value);
    // The same field without a copy, for passes over many rows: valid until the table changes;
    // the empty text for a row or column that does not exist.
    const QString &fieldRef(int row, int column) const;
    QStringList Fields(int row) const;
    // The key and the texts without a copy, for passes over many rows: valid until the table
    // changes. Unlike FieldRef they check nothing: `row` must exist.
    const QString &uncheckedKeyRef(int row) const { return m_entries[size_t(row)].key; }
    const QStringList &uncheckedFieldsRef(int row) const { return m_entries[size_t(row)].fields; }
    void SetFields(int row, const QStringList &texts);

    // One more than the highest key number in the table; the table keeps that number up to date
    // as keys come and go, so a call costs no scan (after the highest key was deleted, the next
    // call counts once).
    QString NewCompetitorKey() const;
    // A new record's texts: every field Blank but the last, which is empty.
    QStringList blankRecord() const;
    // Throws DuplicateKeyError when the key exists; the table is then unchanged.
    int AddBlankRecord(const QString &key);
    // The same with the record's texts given (stored as they are; BlankRecord's length, else
    // CompetitorIndexError).
    int addRecord(const QString &key, QStringList texts);
    int StoreRecord(const QString &key, const QStringList &texts);
    // Many new records at once, after every row (their texts as AddRecord takes them), for an
    // import that adds many: they are moved out of `records`, the first one's row is returned.
    // Returns -1 and changes nothing unless every key comes after the table's last one and
    // after the key before it; CompetitorIndexError (nothing stored) for a record of another
    // length.
    int appendRecords(std::vector<Entry> &records);
    // Room for `count` records in all, for a pass that adds many.
    void reserve(int count) { m_entries.reserve(size_t(std::max(count, 0))); }
    void DeleteRow(int row);
    void Clear();

    void SetDayCount(int days);
    void SetCurrentDay(int day);
    int DayCount() const { return m_dayCount; }
    int CurrentDay() const { return m_currentDay; }

    // The column a field key addresses for the current day, or -1 for keys outside the layout
    // (RESULT included).
    int columnOf(const QString &key) const;
    // Columns of a record made for an event of `days` days.
    static int columnCount(int days) { return 5 * days + 15; }
    // The number a key carries ("c000123" -> 123), or -1 when its rest is not all ASCII digits.
    // The one parser of key numbers: the journal's indexes and the import use it too.
    static qint64 keyNumber(QStringView key);
    // The same for the bytes of a key as a file holds them (bytes past ASCII make no number).
    static qint64 keyNumber(QLatin1StringView key);
    // The number of a competitor key exactly as KeyForNumber writes it, else -1: "c0000123" and
    // "c000123" carry one number but are two keys, so only one of them may be found by it.
    static qint64 usualKeyNumber(QStringView key);
    static qint64 usualKeyNumber(QLatin1StringView key);
    static QString keyForNumber(qint64 number);

private:
    std::vector<Entry>::const_iterator lowerBound(const QString &key) const;
    bool validRow(int row) const { return row >= 0 && row < Count(); }
    int paddedLength(int column) const;
    void changed() { m_widthCache.clear(); }
    void keyAdded(const QString &key);
    void keyRemoved(const QString &key);

    std::vector<Entry> m_entries;
    int m_dayCount = 1;
    int m_currentDay = 1;
    // Longest raw text per column, kept while the table is unchanged (SortValue pads to it).
    mutable std::vector<std::pair<int, int>> m_widthCache;
    // Highest KeyNumber of the keys (-1 for none) while m_highestKnown.
    mutable qint64 m_highestKey = -1;
    mutable bool m_highestKnown = true;
};

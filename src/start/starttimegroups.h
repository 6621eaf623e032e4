#pragma once

#include "caselesstext.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <set>
#include <utility>
#include <vector>

class TCompetitorTable;

// Text order without regard to case, by a locale's collation. Texts made only of digits,
// blanks, "." and ":" (start times, numbers padded with blanks) compare by their characters,
// which is the collation's order for them and much quicker.
class CaselessOrder {
public:
    explicit CaselessOrder(const QLocale &locale = QLocale());
    int compare(const QString &a, const QString &b) const;
    bool operator()(const QString &a, const QString &b) const { return compare(a, b) < 0; }

private:
    CaselessText m_text;
};

// What the start desk shows for a start time: the grid of its numbers, and the call-up of the
// big start clock.
struct CurrentStart {
    bool found = false; // false: no later start time for this line; nothing below is set
    QString next;       // the first start time later than the clock: the start signal's target
    QString shown;      // the start time whose numbers the grid shows
    int count = 0;      // numbers due at the shown start time: the first `count` cells
    int columns = 2;
    int rows = 2;
    QStringList cells;           // columns x rows, row by row; "" where no number stands
    QStringList bigClockNumbers; // "N    SURNAME NAME" (or N) per number not yet started
    QStringList bigClockClasses; // their distinct classes, sorted
    QString callUp;              // HH:MM of the shown start time
};

// The numbers due at each start time of the current day (`StartTimeGroups`): start time texts
// as stored, sorted without regard to case, each with its numbers as stored, in the order of
// their texts padded with blanks in front to 8 characters (so that text order is number order).
// Competitors without a start time are there too, under their stored blank, which never counts as a
// later time.
class StartTimeGroups {
public:
    explicit StartTimeGroups(const QLocale &locale = QLocale())
        : m_order(locale) {}

    // From every competitor row, for the table's current day.
    void build(const TCompetitorTable &table);
    void clear();
    bool isEmpty() const { return m_groups.empty(); }
    int count() const { return int(m_groups.size()); }
    const QString &keyAt(int i) const { return m_groups[size_t(i)].first; }
    const QStringList &numbersAt(int i) const { return m_groups[size_t(i)].second; }

    // Columns and rows of a grid for n numbers: from 2 x 2, a column is added while the grid
    // is square, else a row, until the numbers fit.
    static std::pair<int, int> GridSize(int n);

    // What the desk shows at time of day `clock` for call-up line `line` (1: the next start
    // time). The start signal's target is the first key later than the clock among the keys
    // that leave `line` - 1 keys after them; the grid shows the key `line` - 1 places later.
    // The big clock lists, in grid order, the numbers not in `started` with the name and class
    // of the first competitor of that number.
    CurrentStart currentStart(int clock, int line, const std::set<QString> &started,
                              const TCompetitorTable &table) const;

    // The first row whose NUMBER is each of `numbers` (-1 for none), in one pass over the table.
    static QHash<QString, int> FirstRows(const QStringList &numbers, const TCompetitorTable &table);

    const CaselessOrder &order() const { return m_order; }

private:
    CaselessOrder m_order;
    std::vector<std::pair<QString, QStringList>> m_groups;
};

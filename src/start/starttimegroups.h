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
    QStringList notStarted;      // the cells' numbers whose competitor is marked not started
    QStringList bigClockNumbers; // "N    SURNAME NAME" (or N) per number due: not started yet
                                 // and not marked
    QStringList bigClockClasses; // their distinct classes, sorted
    QString callUp;              // HH:MM of the shown start time
};

// The numbers due at each start time of the current day (`StartTimeGroups`): start time texts
// as stored, sorted without regard to case, each with its numbers as stored, in the order of
// their texts padded with blanks in front to 8 characters (so that text order is number order).
// Competitors without a start time are there too, under their stored blank, which never counts as a
// later time.
//
// Start times run round the clock: a night event's starts after midnight follow those before it.
// The order in which the start times come (their running order) begins after the longest pause
// between two start times round the clock, and a time of day in that pause belongs to the nearer
// side of it: in its first half it lies after the last start, in its second half before the
// first. A day event's running order is that of its times; one that runs from 22:00 to 00:03
// runs 22:00 ... 23:59, 00:00 ... 00:03.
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

    // The time of day of a start time text, or -1 when it is none: a blank or empty field, a text
    // shorter than a clock text, or one without a digit where the clock text has them.
    // "00:00:00" is midnight, a start time like any other; "End" reads as TextToTime reads it.
    static int startTimeOf(const QString &text);
    // Where a time of day (or a time read from a start time text, "End" included) comes in the
    // running order: the larger, the later.
    qint64 runningPosition(int time) const;
    // Whether the start time `next` has passed at time of day `clock`: it is none, or it comes
    // before the clock in the running order (not in its own second).
    bool hasPassed(const QString &next, int clock) const;

    // Columns and rows of a grid for n numbers: from 2 x 2, a column is added while the grid
    // is square, else a row, until the numbers fit.
    static std::pair<int, int> GridSize(int n);

    // What the desk shows at time of day `clock` for call-up line `line` (1: the next start
    // time). The start signal's target is the first start time later than the clock in the
    // running order (across midnight too) that has `line` - 1 later start times after it; the grid
    // shows the start time `line` - 1 places after it. The big clock lists, in grid order, the
    // numbers not in `started` (keys of startNumberKey) with the name and class of the first
    // competitor of that number, leaving out those marked not started for the day.
    CurrentStart currentStart(int clock, int line, const std::set<QString> &started,
                              const TCompetitorTable &table) const;

    // The first row whose NUMBER is each of `numbers` (-1 for none), in one pass over the table.
    static QHash<QString, int> FirstRows(const QStringList &numbers, const TCompetitorTable &table);
    // Whether the competitor in `row` is marked not started for the table's current day: its
    // ISSTART holds anything but a blank.
    static bool markedNotStarted(const TCompetitorTable &table, int row);

    // The latecomers: one entry per competitor whose start time of the day comes before
    // `shownTime` in the running order and whose number is not in `started`, as
    // "time;NUMBER;CLASS;SURNAME NAME;TEAM", and a sixth part "-" for a competitor marked not
    // started; sorted without regard to case (by time, then number text), those before midnight
    // first in a night event.
    QStringList lateEntries(const QString &shownTime, const std::set<QString> &started,
                            const TCompetitorTable &table) const;

    const CaselessOrder &order() const { return m_order; }

private:
    void findRunningStart();
    // The positions of the keys that are start times, in running order.
    std::vector<int> keysInRunningOrder() const;

    CaselessOrder m_order;
    std::vector<std::pair<QString, QStringList>> m_groups;
    int m_runningStart = 0; // the time of day at which the running order begins
};

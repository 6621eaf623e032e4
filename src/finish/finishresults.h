#pragma once

#include "course.h"
#include "coursecheck.h"
#include "readoutlog.h"
#include "startlog.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <set>

class TCompetitorTable;

// The result of one competitor (or of one read no competitor has) as the reads and decisions of
// a day give it.
struct FinishEntry {
    QString number; // the competitor's number, or the card's for a read nobody has
    int row = -1;   // in the competitor table; -1: a read nobody has (status "unknown")
    QString surname;
    QString name;
    QString cls;
    QString readId;             // the read that counts
    CourseCheck::Result result; // its check against the competitor's course
    QString status;             // "OK", "MP", "DNF", "DNS", "OT", "DSQ" or "unknown"
    bool statusByHand = false;
    // Another read of the card holds other punches and no official has chosen yet: until one
    // is chosen the first read counts.
    bool choicePending = false;
    int place = 0; // within the class, OK only; 0: none

    bool matched() const { return row >= 0; }
};

// What every computation of the results looks competitors up by: each number's first row in the
// table and the numbers the start log holds a start of. Made once for several computations on
// one table, courses and start log, which must outlive it.
struct FinishLookup {
    FinishLookup(const TCompetitorTable &table, const QList<Course> &courses,
                 const DayStarts &starts);

    // The first row of `number` (card form); -1 for none and for an empty number.
    int rowOf(const QString &number) const;
    // The entry of one read counted for `number`.
    FinishEntry entryFor(const CardRead &read, const QString &number) const;
    // The entries of one number from its reads of the day (log order): one for a competitor's
    // number (the read that counts, a status set by hand applied), one per read for a number
    // nobody has; none without reads.
    QList<FinishEntry> entriesOf(const QString &number, const QList<const CardRead *> &reads,
                                 const ReadoutContents &log,
                                 const QHash<QString, QString> &byHand) const;
    // The competitor of table key `key` was added or changed: its number is taken again. Returns
    // the numbers it had before and has now (either may be empty).
    QStringList updateKey(const QString &key);

    const TCompetitorTable &table;
    const QList<Course> &courses;
    // By the number in its card form; a competitor without a number is never a card's.
    QHash<QString, int> rowOfNumber;
    QHash<QString, QString> numberOfKey; // each key's number as last taken
    std::set<QString> started;

private:
    int firstRowOf(const QString &number) const;
};

// The results of a day, always recomputed from everything the read-out log holds.
struct FinishResults {
    QList<FinishEntry> competitors; // one per competitor with a read: classes in name order,
                                    // OK by place first, the others by number
    QList<FinishEntry> unknown;     // reads that no competitor has, in log order

    // Computes the results of day `day`: `table` set to that day (its start times), `starts`
    // the day's start log.
    static FinishResults compute(const TCompetitorTable &table, const QList<Course> &courses,
                                 const DayStarts &starts, const ReadoutContents &log,
                                 const QString &day);
    static FinishResults compute(const FinishLookup &lookup, const ReadoutContents &log,
                                 const QString &day);

    // The entry whose counting or other read is `readId`; null when none.
    const FinishEntry *entryOfRead(const QString &readId, const ReadoutContents &log) const;
};

// The numbers reads were assigned to by hand, by read id, the latest assignment standing (in
// their card form); a read not among them counts for its card's number.
QHash<QString, QString> assignedNumbers(const ReadoutContents &log);

// The number of `read`: its assignment, else the card's.
QString readNumberKey(const CardRead &read, const QHash<QString, QString> &assigned);
// The status set by hand for each number of day `day`, the latest one standing.
QHash<QString, QString> handStatuses(const ReadoutContents &log, const QString &day);
// Orders the entries of one class (OK by rank, the others by number) and gives the OK ones
// their places, ties sharing one.
void placeClass(QList<FinishEntry> &entries);

// The course a class runs (classes compared without regard to case); null when none.
const Course *courseOfClass(const QList<Course> &courses, const QString &cls);

// The status text of a check.
QString statusText(CourseCheck::Status status);
// The status of a text given by hand; nothing for a text that is none.
std::optional<CourseCheck::Status> statusOfText(const QString &text);

// The starts of the day whose numbers have no read that counts for a competitor, by start time.
QList<StartLogEntry> stillOut(const DayStarts &starts, const FinishResults &results);
// The same with `readOut` telling the numbers (card form) read out.
QList<StartLogEntry> stillOut(const DayStarts &starts,
                              const std::function<bool(const QString &)> &readOut);

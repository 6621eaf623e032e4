/*
 * Computes a day's results from the competitor table, the courses, the start log and the read-out
 * log. compute() groups the day's reads by number, hand assignments first; FinishLookup then picks
 * the read that counts, checks it against the course and applies a status set by hand, and
 * placeClass() ranks each class. Decisions are replayed from the log, a later one overriding an
 * earlier one on the same matter. FinishLookup caches numbers and rows, so updateKey() has to
 * follow a change to a competitor before the next computation. stillOut() compares the starts with
 * the numbers read out.
 */
#include "finishresults.h"

#include "competitortable.h"
#include "startnumber.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <set>

namespace {

// Kept out of kStatusTexts, so statusOfText() does not take it as a status set by hand.
const QString kUnknown = QStringLiteral("unknown");

struct Texts {
    CourseCheck::Status status;
    const char *text;
};
constexpr Texts kStatusTexts[] = {
    {CourseCheck::Status::OK, "OK"},
    {CourseCheck::Status::Mispunch, "MP"},
    {CourseCheck::Status::DidNotFinish, "DNF"},
    {CourseCheck::Status::DidNotStart, "DNS"},
    {CourseCheck::Status::OverTime, "OT"},
    {CourseCheck::Status::Disqualified, "DSQ"},
};

// The read that counts among the reads of one competitor, and whether a choice is still due.
std::pair<const CardRead *, bool> countingRead(const QList<const CardRead *> &reads,
                                               const ReadoutContents &log) {
    const CardRead *first = reads.first();
    const bool allSame = std::all_of(reads.begin(), reads.end(),
                                     [&](const CardRead *r) { return r->sameContent(*first); });
    if (allSame)
        return {first, false};
    // The latest choice naming one of these reads wins; choices about other reads are passed over.
    // With reads A and B, choosing A and later B gives B.
    for (qsizetype i = log.decisions.size() - 1; i >= 0; --i) {
        const ReadoutDecision &d = log.decisions.at(i);
        if (d.kind != ReadoutDecision::Kind::Choose)
            continue;
        for (const CardRead *r : reads)
            if (r->id == d.readId)
                return {r, false};
    }
    return {first, true};
}

// Numbers in their numeric order (9 before 10), suffixes after the plain number.
bool numberLess(const QString &a, const QString &b) {
    const double x = a.toDouble(), y = b.toDouble();
    return x != y ? x < y : a < b;
}

} // namespace

FinishLookup::FinishLookup(const TCompetitorTable &t, const QList<Course> &c,
                           const DayStarts &starts)
    : table(t)
    , courses(c)
    , started(starts.startedKeys()) {
    const QString key = QStringLiteral("NUMBER");
    numberOfKey.reserve(table.Count());
    // Walked from the last row up, so that for a shared number the lowest row is inserted last and
    // stays: with number 12 in rows 3 and 8, row 3 replaces row 8.
    for (int row = table.Count() - 1; row >= 0; --row) {
        const QString number = startNumberKey(table.FieldValue(row, key).trimmed());
        numberOfKey.insert(table.KeyAt(row), number);
        if (!number.isEmpty())
            rowOfNumber.insert(number, row);
    }
}

int FinishLookup::rowOf(const QString &number) const {
    return number.isEmpty() ? -1 : rowOfNumber.value(number, -1);
}

int FinishLookup::firstRowOf(const QString &number) const {
    const QString field = QStringLiteral("NUMBER");
    for (int row = 0; row < table.Count(); ++row)
        if (startNumberKey(table.FieldValue(row, field).trimmed()) == number)
            return row;
    return -1;
}

// The table must already hold the change, and rows are taken to stand where they did when cached.
// An unknown key gives an empty list, a known one two numbers, even if they are equal.
QStringList FinishLookup::updateKey(const QString &key) {
    const int row = table.IndexOfKey(key);
    if (row < 0)
        return {};
    const QString before = numberOfKey.value(key);
    const QString now = startNumberKey(table.FieldValue(row, QStringLiteral("NUMBER")).trimmed());
    numberOfKey.insert(key, now);
    if (before != now) {
        // The number it left may belong to another competitor of the same number.
        if (!before.isEmpty() && rowOfNumber.value(before, -1) == row) {
            const int other = firstRowOf(before);
            if (other >= 0)
                rowOfNumber.insert(before, other);
            else
                rowOfNumber.remove(before);
        }
        // The default, the row count, lies above each valid row, so a number not yet held is
        // inserted. A held one moves only to a lower row, keeping the first-row rule: held at 8,
        // row 3 takes it over, row 9 does not.
        if (!now.isEmpty() && rowOfNumber.value(now, table.Count()) > row)
            rowOfNumber.insert(now, row);
    }
    return {before, now};
}

FinishEntry FinishLookup::entryFor(const CardRead &read, const QString &number) const {
    FinishEntry e;
    e.number = number;
    e.readId = read.id;
    e.row = rowOf(number);
    if (e.row >= 0) {
        e.surname = table.FieldValue(e.row, QStringLiteral("SURNAME")).trimmed();
        e.name = table.FieldValue(e.row, QStringLiteral("NAME")).trimmed();
        e.cls = table.FieldValue(e.row, QStringLiteral("CLASS")).trimmed();
    }
    CourseCheck::Read check;
    check.punches = read.punches;
    check.finish = read.finish();
    check.cardStart = read.cardStart;
    if (e.row >= 0)
        check.startTime = clockSeconds(table.FieldValue(e.row, QStringLiteral("START")).trimmed());
    check.startLogged = started.count(number) > 0;
    // A class without a course is checked for its start and finish alone.
    const Course *course = e.row >= 0 ? courseOfClass(courses, e.cls) : nullptr;
    // The course is null both for an unmatched read and for a class without a course; the check
    // then runs on an empty course. Its status gives way to "unknown" only for the unmatched read.
    e.result = CourseCheck::check(course ? *course : Course{}, check);
    e.status = e.row >= 0 ? statusText(e.result.status) : kUnknown;
    return e;
}

QList<FinishEntry> FinishLookup::entriesOf(const QString &number,
                                           const QList<const CardRead *> &reads,
                                           const ReadoutContents &log,
                                           const QHash<QString, QString> &byHand) const {
    if (reads.isEmpty())
        return {};
    const auto [read, pending] = countingRead(reads, log);
    FinishEntry e = entryFor(*read, number);
    if (!e.matched()) {
        // Each read nobody has stays on its own, to be assigned.
        QList<FinishEntry> unknown;
        for (const CardRead *r : reads)
            unknown.append(entryFor(*r, number));
        return unknown;
    }
    e.choicePending = pending;
    const QString hand = byHand.value(number);
    if (const auto status = statusOfText(hand)) {
        // Both forms of the status change together, and the running time stays as checked. A
        // hand-set OK without a running time therefore gets no place.
        e.result.status = *status;
        e.status = hand;
        e.statusByHand = true;
    }
    return {e};
}

QHash<QString, QString> handStatuses(const ReadoutContents &log, const QString &day) {
    QHash<QString, QString> statuses;
    // insert() overwrites, so the last decision of the day for a number stands. If its text is no
    // known status, entriesOf() keeps the checked one.
    for (const ReadoutDecision &d : log.decisions)
        if (d.kind == ReadoutDecision::Kind::Status && d.day == day)
            statuses.insert(startNumberKey(d.number), d.status);
    return statuses;
}

QString readNumberKey(const CardRead &read, const QHash<QString, QString> &assigned) {
    const auto it = assigned.constFind(read.id);
    return it != assigned.cend() ? *it : startNumberKey(read.number);
}

void placeClass(QList<FinishEntry> &entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const FinishEntry &a, const FinishEntry &b) {
                         const bool aOk = a.status == QLatin1String("OK") && a.result.runningTime;
                         const bool bOk = b.status == QLatin1String("OK") && b.result.runningTime;
                         if (aOk != bOk)
                             return aOk;
                         if (aOk)
                             return CourseCheck::ranksBefore(a.result, b.result);
                         return numberLess(a.number, b.number);
                     });
    for (qsizetype i = 0; i < entries.size(); ++i) {
        FinishEntry &e = entries[i];
        // Once sorted, the entries to be placed come first, so the first other one ends the loop.
        // The rest keep the place they came with, 0 from entryFor().
        if (e.status != QLatin1String("OK") || !e.result.runningTime)
            break;
        // After sorting, an entry its predecessor does not rank before is tied with it. Places
        // count the entries ahead: with the second and third tied, four entries get 1, 2, 2, 4.
        const bool tied = i > 0 && !CourseCheck::ranksBefore(entries.at(i - 1).result, e.result);
        e.place = tied ? entries.at(i - 1).place : int(i + 1);
    }
}

QHash<QString, QString> assignedNumbers(const ReadoutContents &log) {
    QHash<QString, QString> numbers;
    for (const ReadoutDecision &d : log.decisions)
        if (d.kind == ReadoutDecision::Kind::Assign)
            numbers.insert(d.readId, startNumberKey(d.number));
    return numbers;
}

// The result points into `courses`, so it holds only while that list is unchanged. If two courses
// name the class, the first in the list is taken.
const Course *courseOfClass(const QList<Course> &courses, const QString &cls) {
    for (const Course &c : courses) {
        for (const QString &k : c.classes)
            if (k.compare(cls, Qt::CaseInsensitive) == 0)
                return &c;
    }
    return nullptr;
}

QString statusText(CourseCheck::Status status) {
    for (const Texts &t : kStatusTexts)
        if (t.status == status)
            return QLatin1String(t.text);
    return QString();
}

std::optional<CourseCheck::Status> statusOfText(const QString &text) {
    for (const Texts &t : kStatusTexts)
        if (text == QLatin1String(t.text))
            return t.status;
    return std::nullopt;
}

FinishResults FinishResults::compute(const TCompetitorTable &table, const QList<Course> &courses,
                                     const DayStarts &starts, const ReadoutContents &log,
                                     const QString &day) {
    return compute(FinishLookup(table, courses, starts), log, day);
}

FinishResults FinishResults::compute(const FinishLookup &event, const ReadoutContents &log,
                                     const QString &day) {
    const QHash<QString, QString> assigned = assignedNumbers(log);
    // The reads of each number in log order, numbers in the order first read.
    QHash<QString, QList<const CardRead *>> readsOf;
    QStringList order;
    for (const CardRead &r : log.reads) {
        if (r.day != day)
            continue;
        const QString number = readNumberKey(r, assigned);
        auto &list = readsOf[number];
        if (list.isEmpty())
            order.append(number);
        list.append(&r);
    }
    const QHash<QString, QString> byHand = handStatuses(log, day);

    FinishResults results;
    QMap<QString, QList<FinishEntry>> classes; // by the class's name, caseless
    for (const QString &number : std::as_const(order)) {
        const QList<FinishEntry> entries =
            event.entriesOf(number, readsOf.value(number), log, byHand);
        // first() exists here: `order` holds only numbers with a read, and entriesOf() gives at
        // least one entry for those.
        if (!entries.first().matched())
            results.unknown += entries;
        else
            classes[entries.first().cls.toCaseFolded()].append(entries.first());
    }
    // QMap iterates by its case-folded keys, which gives the class order; "H21" and "h21" are one
    // class here, as in courseOfClass().
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        placeClass(it.value());
        results.competitors += it.value();
    }
    return results;
}

const FinishEntry *FinishResults::entryOfRead(const QString &readId,
                                              const ReadoutContents &log) const {
    const QHash<QString, QString> assigned = assignedNumbers(log);
    QString number;
    for (const CardRead &r : log.reads)
        if (r.id == readId)
            number = readNumberKey(r, assigned);
    // Unmatched reads each have an entry of their own, found by id. A competitor has one entry for
    // several reads and is found by number, so a read that does not count leads there too.
    for (const FinishEntry &e : unknown)
        if (e.readId == readId)
            return &e;
    for (const FinishEntry &e : competitors)
        if (e.number == number)
            return &e;
    return nullptr;
}

QList<StartLogEntry> stillOut(const DayStarts &starts, const FinishResults &results) {
    std::set<QString> readOut;
    // Only matched competitors count as read out; a start whose number no competitor has stays in
    // the list.
    for (const FinishEntry &e : results.competitors)
        readOut.insert(startNumberKey(e.number));
    return stillOut(starts, [&](const QString &key) { return readOut.count(key) > 0; });
}

QList<StartLogEntry> stillOut(const DayStarts &starts,
                              const std::function<bool(const QString &)> &readOut) {
    std::set<QString> seen; // their latest start taken already
    QList<StartLogEntry> out;
    const QList<StartLogEntry> &entries = starts.entries();
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const QString key = startNumberKey(entries.at(i).number);
        // Going backwards, insert() succeeds only for a number's latest start. Number 12 logged at
        // 10:00 and again at 10:05 is listed once, with 10:05.
        if (seen.insert(key).second && !readOut(key))
            out.append(entries.at(i));
    }
    std::reverse(out.begin(), out.end()); // equal start times in log order
    std::stable_sort(out.begin(), out.end(), [](const StartLogEntry &a, const StartLogEntry &b) {
        return a.time < b.time;
    });
    return out;
}

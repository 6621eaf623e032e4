#include "finishresults.h"

#include "competitortable.h"
#include "startnumber.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <set>

namespace {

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

// The status set by hand for each number of the day, the latest one standing.
QHash<QString, QString> handStatuses(const ReadoutContents &log, const QString &day) {
    QHash<QString, QString> statuses;
    for (const ReadoutDecision &d : log.decisions)
        if (d.kind == ReadoutDecision::Kind::Status && d.day == day)
            statuses.insert(startNumberKey(d.number), d.status);
    return statuses;
}

FinishEntry entryFor(const FinishLookup &event, const CardRead &read, const QString &number) {
    const TCompetitorTable &table = event.table;
    FinishEntry e;
    e.number = number;
    e.readId = read.id;
    e.row = event.rowOfNumber.value(number, -1);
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
    check.startLogged = event.started.count(number) > 0;
    // A class without a course is checked for its start and finish alone.
    const Course *course = e.row >= 0 ? courseOfClass(event.courses, e.cls) : nullptr;
    e.result = CourseCheck::check(course ? *course : Course{}, check);
    e.status = e.row >= 0 ? statusText(e.result.status) : kUnknown;
    return e;
}

// Numbers in their numeric order (9 before 10), suffixes after the plain number.
bool numberLess(const QString &a, const QString &b) {
    const double x = a.toDouble(), y = b.toDouble();
    return x != y ? x < y : a < b;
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
        if (e.status != QLatin1String("OK") || !e.result.runningTime)
            break;
        const bool tied = i > 0 && !CourseCheck::ranksBefore(entries.at(i - 1).result, e.result);
        e.place = tied ? entries.at(i - 1).place : int(i + 1);
    }
}

} // namespace

FinishLookup::FinishLookup(const TCompetitorTable &t, const QList<Course> &c,
                           const DayStarts &starts)
    : table(t)
    , courses(c)
    , started(starts.startedKeys()) {
    const QString key = QStringLiteral("NUMBER");
    for (int row = table.Count() - 1; row >= 0; --row)
        rowOfNumber.insert(startNumberKey(table.FieldValue(row, key).trimmed()), row);
}

QHash<QString, QString> assignedNumbers(const ReadoutContents &log) {
    QHash<QString, QString> numbers;
    for (const ReadoutDecision &d : log.decisions)
        if (d.kind == ReadoutDecision::Kind::Assign)
            numbers.insert(d.readId, startNumberKey(d.number));
    return numbers;
}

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
        const QString number = assigned.value(r.id, startNumberKey(r.number));
        auto &list = readsOf[number];
        if (list.isEmpty())
            order.append(number);
        list.append(&r);
    }
    const QHash<QString, QString> byHand = handStatuses(log, day);

    FinishResults results;
    QMap<QString, QList<FinishEntry>> classes; // by the class's name, caseless
    for (const QString &number : std::as_const(order)) {
        const QList<const CardRead *> &reads = readsOf.value(number);
        const auto [read, pending] = countingRead(reads, log);
        FinishEntry e = entryFor(event, *read, number);
        if (!e.matched()) {
            // Each read nobody has stays on its own, to be assigned.
            for (const CardRead *r : reads)
                results.unknown.append(entryFor(event, *r, number));
            continue;
        }
        e.choicePending = pending;
        const QString hand = byHand.value(number);
        if (const auto status = statusOfText(hand)) {
            e.result.status = *status;
            e.status = hand;
            e.statusByHand = true;
        }
        classes[e.cls.toCaseFolded()].append(e);
    }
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
            number = assigned.value(r.id, startNumberKey(r.number));
    for (const FinishEntry &e : unknown)
        if (e.readId == readId)
            return &e;
    for (const FinishEntry &e : competitors)
        if (e.number == number)
            return &e;
    return nullptr;
}

QList<StartLogEntry> stillOut(const DayStarts &starts, const FinishResults &results) {
    std::set<QString> seen; // read out, or their latest start taken already
    for (const FinishEntry &e : results.competitors)
        seen.insert(startNumberKey(e.number));
    QList<StartLogEntry> out;
    const QList<StartLogEntry> &entries = starts.entries();
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (seen.insert(startNumberKey(entries.at(i).number)).second)
            out.append(entries.at(i));
    }
    std::reverse(out.begin(), out.end()); // equal start times in log order
    std::stable_sort(out.begin(), out.end(), [](const StartLogEntry &a, const StartLogEntry &b) {
        return a.time < b.time;
    });
    return out;
}

/*
 * Builds a day's competitors, starts, card reads and one decision in memory and computes the
 * results from them. The constructor fills the table, the start log and the read-out log through
 * add() and read(), then calls recompute(), and entry() looks into what that produced. The results
 * are a snapshot: after a change to the table, courses, starts or log, call recompute() before
 * reading them again.
 */
#pragma once

// A finished day of a small event for the finish desk's printed output: M21 runs course A
// (31, 32, 33), W21 has no course. Reads (start written into the card by the start desk):
//   101 Ivanov   10:00, 31 10:05, 32 10:10, 33 10:15, finish 10:30  OK 0:30:00, place 2
//   102 Petrov   10:02, 31 10:06, 32 10:12, 33 10:16, finish 10:27  OK 0:25:00, place 1
//   103 Sidorov  10:04, 31 10:08,          33 10:20, finish 10:40  mispunch, 32 missing
//   104 Kuznetsov 10:06, 31 10:09, 32 10:15, 33 10:20, no finish   did not finish
//   105 Smirnov  10:08, 31 10:13, 32 10:18, 33 10:23, finish 10:40  disqualified by hand
//   201 Orlova   10:01, finish 10:41                                OK 0:40:00, place 1
//   106 Popov    no start anywhere, finish 10:50                    did not start
//   card 555, nobody's
#include "cardread.h"
#include "competitortable.h"
#include "eventsettings.h"
#include "finishresults.h"

struct ResultsFixture {
    TCompetitorTable table;
    TEventSettings event;
    QList<Course> courses;
    DayStarts starts;
    ReadoutContents log;
    FinishResults results;

    ResultsFixture() {
        table.SetDayCount(1);
        event.eventTitle = {QStringLiteral("Spring cup")};
        Course a;
        a.name = QStringLiteral("A");
        a.classes = {QStringLiteral("M21")};
        a.length = 5200;
        a.climb = 120;
        for (int code : {31, 32, 33})
            a.controls.append({CourseControl::Kind::Control, code, 0});
        courses = {a};
        // Code 240 is the finish punch. Competitors get table rows in the order of these calls, so
        // 101 is row 0.
        add("101", "M21", "Ivanov", "Petr", "Dynamo", "10:00:00",
            {{31, "10:05:00"}, {32, "10:10:00"}, {33, "10:15:00"}, {240, "10:30:00"}});
        add("102", "M21", "Petrov", "Ilya", "Spartak", "10:02:00",
            {{31, "10:06:00"}, {32, "10:12:00"}, {33, "10:16:00"}, {240, "10:27:00"}});
        add("103", "M21", "Sidorov", "Gleb", " ", "10:04:00",
            {{31, "10:08:00"}, {33, "10:20:00"}, {240, "10:40:00"}});
        add("104", "M21", "Kuznetsov", "Oleg", " ", "10:06:00",
            {{31, "10:09:00"}, {32, "10:15:00"}, {33, "10:20:00"}});
        add("105", "M21", "Smirnov", "Yuri", " ", "10:08:00",
            {{31, "10:13:00"}, {32, "10:18:00"}, {33, "10:23:00"}, {240, "10:40:00"}});
        // The null start leaves the table field, the start log and the card without a start, so
        // the finish punch alone cannot make a result.
        add("106", "M21", "Popov", "Ivan", " ", nullptr, {{240, "10:50:00"}});
        add("201", "W21", "Orlova", "Anna", "Dynamo", "10:01:00", {{240, "10:41:00"}});
        // Goes straight to read(), so no table row carries this number and the read ends up among
        // the unknown ones.
        read("555", "10:00:00", {{240, "10:20:00"}});
        // The card of 105 is complete, so this decision alone disqualifies it. It has to be in the
        // log before recompute() below.
        log.decisions.append({ReadoutDecision::Kind::Status,
                              {},
                              QStringLiteral("105"),
                              QStringLiteral("1"),
                              QStringLiteral("DSQ")});
        recompute();
    }

    // Replaces the results as a whole, so references obtained from entry() earlier must not be
    // used afterwards.
    void recompute() {
        results = FinishResults::compute(table, courses, starts, log, QStringLiteral("1"));
    }

    // A number without a competitor entry gives the first unknown read, which is how card 555 can
    // be reached. At least one unknown read must exist, since constFirst() needs a non-empty list.
    const FinishEntry &entry(const char *number) const {
        for (const FinishEntry &e : results.competitors)
            if (e.number == QLatin1String(number))
                return e;
        return results.unknown.constFirst();
    }

    void add(const char *number, const char *cls, const char *surname, const char *name,
             const char *club, const char *start,
             const QList<std::pair<int, const char *>> &punches) {
        const int row = table.AddBlankRecord(table.NewCompetitorKey());
        table.SetFieldValue(row, QStringLiteral("NUMBER"), QLatin1String(number));
        table.SetFieldValue(row, QStringLiteral("CLASS"), QLatin1String(cls));
        table.SetFieldValue(row, QStringLiteral("SURNAME"), QLatin1String(surname));
        table.SetFieldValue(row, QStringLiteral("NAME"), QLatin1String(name));
        table.SetFieldValue(row, QStringLiteral("TEAM"), QLatin1String(club));
        // A start goes to three places: the table field, the start log and, through read(), the
        // card itself.
        if (start) {
            table.SetFieldValue(row, QStringLiteral("START"), QLatin1String(start));
            starts.addStart(QLatin1String(number), QLatin1String(start));
        }
        read(number, start, punches);
    }

    // The id is derived from the number ("read-101"), so a second read of one number would repeat
    // it. Clock texts must parse, as their values are taken straight from the optional.
    void read(const char *number, const char *start,
              const QList<std::pair<int, const char *>> &punches) {
        CardRead r;
        r.id = QStringLiteral("read-") + QLatin1String(number);
        r.day = QStringLiteral("1");
        r.number = QLatin1String(number);
        if (start)
            r.cardStart = clockSeconds(QLatin1String(start));
        for (const auto &[code, clock] : punches)
            r.punches.append({code, *clockSeconds(QLatin1String(clock))});
        log.reads.append(r);
    }
};

#pragma once

// A finish desk's reads and decisions without a station: a small event, its read-out log in a
// temporary folder, and the decisions on the results computed from it.

#include "competitortable.h"
#include "eventpump.h"
#include "readdecisions.h"

#include <QTemporaryDir>
#include <QTest>

class NoWaitPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int) override {}
};

inline int clockAt(const char *clock) {
    return *clockSeconds(QLatin1String(clock));
}

// M21 runs course 31 32 33. Reads: r1 card 101 OK in 30:00; r2 and r3 card 102, r2 missing 32
// (32:00), r3 whole (31:00); r9 card 555, which nobody has, whole in 36:00.
struct Desk {
    NoWaitPump pump;
    QTemporaryDir dir;
    TCompetitorTable table;
    ReadoutLog log{pump};
    ReadDecisions decisions{log, table};
    ReadDecisions::Basis basis;

    Desk() {
        table.SetDayCount(1);
        add("101", "M21", "Ivanov");
        add("102", "M21", "Petrov");
        add("103", "M21", "Sidorov");
        Course a;
        a.name = QStringLiteral("A");
        a.classes = {QStringLiteral("M21")};
        for (int code : {31, 32, 33})
            a.controls.append({CourseControl::Kind::Control, code, 0});
        basis.courses = {a};
        basis.day = QStringLiteral("1");
        log.setPath(dir.filePath(QStringLiteral("event.readout")));
        read("r1", "101", "10:00:00", {31, 32, 33}, "10:30:00");
        read("r2", "102", "10:02:00", {31, 33}, "10:34:00");
        read("r3", "102", "10:02:00", {31, 32, 33}, "10:33:00");
        read("r9", "555", "10:04:00", {31, 32, 33}, "10:40:00");
        recompute();
    }
    void add(const char *number, const char *cls, const char *surname) {
        const int row = table.AddBlankRecord(table.NewCompetitorKey());
        table.SetFieldValue(row, QStringLiteral("NUMBER"), QLatin1String(number));
        table.SetFieldValue(row, QStringLiteral("CLASS"), QLatin1String(cls));
        table.SetFieldValue(row, QStringLiteral("SURNAME"), QLatin1String(surname));
    }
    void read(const char *id, const char *number, const char *start, const QList<int> &codes,
              const char *finish) {
        CardRead r;
        r.id = QLatin1String(id);
        r.day = QStringLiteral("1");
        r.number = QLatin1String(number);
        r.cardStart = clockAt(start);
        int t = clockAt(start);
        for (int code : codes)
            r.punches.append({code, t += 60});
        r.punches.append({CourseCheck::FinishCode, clockAt(finish)});
        QVERIFY(log.appendRead(r));
    }
    // As a page does after every decision: the log read again, the results computed again.
    void recompute(const ReadoutContents &contents) {
        decisions.update(
            contents,
            FinishResults::compute(table, basis.courses, basis.starts, contents, basis.day), basis);
    }
    void recompute() { recompute(ReadoutLog::Read(log.path())); }

    // "number status read [hand] [pending]" of the entry a read belongs to.
    QString entryLine(const QString &readId) const {
        const ReadDecisions::Situation s = decisions.situation(readId);
        if (!s.found)
            return QStringLiteral("none");
        QStringList words{s.entry.number, s.entry.status, s.entry.readId};
        if (s.entry.statusByHand)
            words << QStringLiteral("hand");
        if (s.entry.choicePending)
            words << QStringLiteral("pending");
        return words.join(u' ');
    }

    ReadoutDecision decisionOf(const QString &step) const {
        const QStringList w = step.split(u' ');
        if (w.at(0) == QLatin1String("assign"))
            return decisions.assignment(w.at(1), w.at(2));
        if (w.at(0) == QLatin1String("choose"))
            return decisions.choice(w.at(1));
        return decisions.statusByHand(w.at(1),
                                      w.at(2) == QLatin1String("clear") ? QString() : w.at(2));
    }
};

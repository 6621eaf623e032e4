// The finish desk's results of a large event recomputed from its read-out log: 22,000
// competitors in 10 classes, each read out with 20 controls, beside a plain pass over the same
// reads (the punches only summed) and the parse of the log's text; and what the decision window
// asks about one read on the window's thread.
#include "competitortable.h"
#include "eventpump.h"
#include "finishresults.h"
#include "readdecisions.h"
#include "readoutlog.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Competitors = 22000;
constexpr int Controls = 20;
constexpr int Classes = 10;

struct BigEvent {
    TCompetitorTable table;
    QList<Course> courses;
    DayStarts starts;
    ReadoutContents log;

    BigEvent() {
        table.SetDayCount(1);
        for (int c = 0; c < Classes; ++c) {
            Course course;
            course.name = QStringLiteral("C%1").arg(c);
            course.classes = {QStringLiteral("K%1").arg(c)};
            for (int k = 0; k < Controls; ++k)
                course.controls.append({CourseControl::Kind::Control, 31 + (k * 7 + c) % 200, 0});
            courses.append(course);
        }
        table.reserve(Competitors);
        for (int i = 0; i < Competitors; ++i) {
            const QString number = QString::number(i + 1);
            const int start = 10 * 3600 + i % 7200;
            const int row = table.AddBlankRecord(table.NewCompetitorKey());
            table.SetFieldValue(row, QStringLiteral("NUMBER"), number);
            table.SetFieldValue(row, QStringLiteral("CLASS"),
                                QStringLiteral("K%1").arg(i % Classes));
            table.SetFieldValue(row, QStringLiteral("START"), clockText(start));
            starts.addStart(number, clockText(start));
            CardRead read;
            read.id = QStringLiteral("r%1").arg(i);
            read.day = QStringLiteral("1");
            read.number = number;
            read.cardStart = start;
            const Course &course = courses.at(i % Classes);
            int t = start;
            for (int code : course.codes())
                read.punches.append({code, t += 120 + (i * 13 + code) % 240});
            read.punches.append({CourseCheck::FinishCode, t + 60});
            log.reads.append(read);
        }
    }
};

const BigEvent &bigEvent() {
    static const BigEvent event;
    return event;
}

void BM_ResultsRecomputed(benchmark::State &state) {
    const BigEvent &e = bigEvent();
    for (auto _ : state) {
        const FinishResults r =
            FinishResults::compute(e.table, e.courses, e.starts, e.log, QStringLiteral("1"));
        benchmark::DoNotOptimize(r.competitors.size());
    }
}
BENCHMARK(BM_ResultsRecomputed)->Unit(benchmark::kMillisecond);

// The least any recomputation does: every punch of every read visited once.
void BM_PlainPassOverTheReads(benchmark::State &state) {
    const BigEvent &e = bigEvent();
    for (auto _ : state) {
        qint64 sum = 0;
        for (const CardRead &r : e.log.reads)
            for (const CourseCheck::Punch &p : r.punches)
                sum += p.time - p.code;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainPassOverTheReads)->Unit(benchmark::kMillisecond);

void BM_LogParsed(benchmark::State &state) {
    QByteArray bytes;
    for (const CardRead &r : bigEvent().log.reads)
        bytes += ReadoutLog::FormatRead(r).toUtf8() + "\r\n";
    for (auto _ : state) {
        const ReadoutContents c = ReadoutLog::ParseBytes(bytes);
        benchmark::DoNotOptimize(c.reads.size());
    }
}
BENCHMARK(BM_LogParsed)->Unit(benchmark::kMillisecond);

class NoWaitPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int) override {}
};

// A card read a second time with a punch fewer: what applies to that read (both reads checked),
// a number typed for an assignment looked up, and what choosing the read would change.
void BM_DecisionAsked(benchmark::State &state) {
    const BigEvent &e = bigEvent();
    ReadoutContents contents = e.log;
    CardRead again = contents.reads.at(100);
    again.id = QStringLiteral("again");
    again.punches.removeAt(3);
    contents.reads.append(again);
    NoWaitPump pump;
    ReadoutLog log(pump);
    ReadDecisions decisions(log, e.table);
    const QString day = QStringLiteral("1");
    decisions.update(contents, FinishResults::compute(e.table, e.courses, e.starts, contents, day),
                     {e.courses, e.starts, day});
    for (auto _ : state) {
        const ReadDecisions::Situation s = decisions.situation(again.id);
        const ReadDecisions::NumberCheck n =
            decisions.checkNumber(again.id, QString::number(Competitors - 1));
        const auto changes = decisions.changesOf(decisions.choice(again.id));
        benchmark::DoNotOptimize(s.reads.size() + changes.size() + int(n.outcome));
    }
}
BENCHMARK(BM_DecisionAsked)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// How long the window's thread stops running its events while the terminal loads the whole
// database file and compacts it, on a generated event (100,000 competitors with 5 edits each by
// default). Each command runs twice in the same run: called on the window's thread, as a plain
// handler would, and through OpenEvent::runJournalWork, which runs it beside that thread. A
// timer on the window's thread fires every 5 ms, as the main clock fires every second; the
// longest time between two of its firings (or from the last one to the command's end) is the
// longest block, shown as the counter block_ms (the worst of all iterations). The benchmark's own
// time is the command's. BM_Idle gives the floor: the same measure with the loop left alone.
//
//   bench_windowblock [--competitors=N] [--edits=N] [Google Benchmark flags]
#include "eventgenerator.h"

#include "eventjournal.h"
#include "openevent.h"
#include "simulatedstation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

struct Setup {
    int competitors = 100000;
    int edits = 5;
    QByteArray journal;
    QString db;
};
Setup g;

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

std::unique_ptr<OpenEvent> makeEvent() {
    OpenEvent::Parts parts;
    parts.tone = std::make_unique<RecordingTone>();
    parts.station = std::make_unique<SimulatedStation>();
    auto event = std::make_unique<OpenEvent>(std::move(parts));
    event->journal().setDatabasePath(g.db);
    return event;
}

// Runs `command` from the event loop with the 5 ms timer going; returns the longest block in ms.
double longestBlock(const std::function<void()> &command) {
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticks.start(5);
    QTimer::singleShot(0, [&] {
        last = clock.nsecsElapsed();
        command();
        longest = std::max(longest, clock.nsecsElapsed() - last);
        QCoreApplication::quit();
    });
    clock.start();
    QCoreApplication::exec();
    return double(longest) / 1e6;
}

enum class Where { WindowThread, Worker };

JournalResult run(OpenEvent &event, Where where, const std::function<JournalResult()> &command) {
    return where == Where::Worker ? event.runJournalWork(command) : command();
}

void report(benchmark::State &state, const JournalResult &r, double block, double &longest) {
    if (!r.ok)
        state.SkipWithError(r.error.toUtf8().constData());
    longest = std::max(longest, block);
}

void BM_Load(benchmark::State &state, Where where) {
    auto event = makeEvent();
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        writeFile(g.db, g.journal);
        QFile::remove(TEventJournal::backupPathFor(g.db));
        state.ResumeTiming();
        JournalResult r;
        const double block = longestBlock(
            [&] { r = run(*event, where, [&] { return event->journal().LoadAllClick(); }); });
        report(state, r, block, longest);
    }
    state.counters["block_ms"] = longest;
    state.counters["competitors"] = event->table().Count();
}

void BM_Compaction(benchmark::State &state, Where where) {
    writeFile(g.db, g.journal);
    auto event = makeEvent();
    event->journal().LoadAllClick();
    double longest = 0;
    for (auto _ : state) {
        JournalResult r;
        const double block = longestBlock(
            [&] { r = run(*event, where, [&] { return event->journal().OptimizationClick(); }); });
        report(state, r, block, longest);
    }
    state.counters["block_ms"] = longest;
}

// The floor: the event loop left alone for 250 ms; what it shows is the machine's own delay.
void BM_Idle(benchmark::State &state) {
    double longest = 0;
    for (auto _ : state) {
        longest = std::max(longest, longestBlock([] {
                               QEventLoop loop;
                               QTimer::singleShot(250, &loop, &QEventLoop::quit);
                               loop.exec();
                           }));
    }
    state.counters["block_ms"] = longest;
}

void takeOwnFlags(int &argc, char **argv) {
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--competitors=", 14) == 0)
            g.competitors = std::max(1, std::atoi(argv[i] + 14));
        else if (std::strncmp(argv[i], "--edits=", 8) == 0)
            g.edits = std::max(0, std::atoi(argv[i] + 8));
        else
            argv[out++] = argv[i];
    }
    argc = out;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    takeOwnFlags(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    g.db = dir.filePath(QStringLiteral("event.riridur"));
    g.journal = EventGenerator().journal(g.competitors, g.edits);

    const auto add = [](const char *name, void (*fn)(benchmark::State &, Where), Where where) {
        benchmark::RegisterBenchmark(name, [fn, where](benchmark::State &s) { fn(s, where); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(3.0);
    };
    benchmark::RegisterBenchmark("BM_Idle", BM_Idle)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(3.0);
    add("BM_Load/window_thread", BM_Load, Where::WindowThread);
    add("BM_Load/worker", BM_Load, Where::Worker);
    add("BM_Compaction/window_thread", BM_Compaction, Where::WindowThread);
    add("BM_Compaction/worker", BM_Compaction, Where::Worker);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

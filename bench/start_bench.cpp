// The start desk: entering the page (building the start time groups of 100,000 competitors in
// 500 start times, then one refresh of the current start) beside a plain pass over the same rows
// reading the same two fields by column; and one start, from Enter to the station's beep, on the
// simulated station beside the raw report exchanges it needs; and the longest time the window's
// thread is held by a tick of the main clock over a start minute with the signal on (the
// platform's tones: on a machine without a sound device they are silent but take their time).
// Prints the ratios and the longest block after the runs.
#include "cardoperations.h"
#include "clock.h"
#include "competitortable.h"
#include "eventpump.h"
#include "mainclock.h"
#include "simulatedstation.h"
#include "startdesk.h"
#include "startlog.h"
#include "starttimegroups.h"
#include "stationframe.h"
#include "stationlink.h"
#include "timeofday.h"
#include "tone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock_ = std::chrono::steady_clock;

constexpr int Competitors = 100000;
constexpr int StartTimes = 500;

// Nanoseconds per iteration of each measured side, filled by the runs.
double g_entry = 0, g_plain = 0, g_start = 0, g_startInMemory = 0, g_card = 0, g_raw = 0;
// The longest tick of the start minute, in nanoseconds, and the tones asked in it.
double g_longestTick = 0;
int g_tones = 0;

const TCompetitorTable &event() {
    static const TCompetitorTable table = [] {
        TCompetitorTable t;
        const QStringList classes = {QStringLiteral("М21"), QStringLiteral("Ж21"),
                                     QStringLiteral("М35"), QStringLiteral("Ж35"),
                                     QStringLiteral("М12"), QStringLiteral("Ж12")};
        for (int i = 0; i < Competitors; ++i) {
            QStringList f(TCompetitorTable::columnCount(1), TCompetitorTable::Blank);
            f.last() = QString();
            f[0] = QString::number(i + 1);
            f[1] = classes.at(i % classes.size());
            f[2] = QStringLiteral("Участник%1").arg(i);
            f[3] = QStringLiteral("Имя");
            // Start times 30 s apart from 09:00:00, the competitors spread over them.
            f[16] = TimeToText(9 * 3600000 + (i * 7919 % StartTimes) * 30000);
            t.StoreRecord(TCompetitorTable::keyForNumber(i), f);
        }
        return t;
    }();
    return table;
}

double perIteration(Clock_::duration total, benchmark::State &state) {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(total).count()) /
           double(state.iterations());
}

void BM_PageEntry(benchmark::State &state) {
    const TCompetitorTable &table = event();
    const std::set<QString> started = {QStringLiteral("1"), QStringLiteral("2")};
    StartTimeGroups groups(QLocale(QLocale::Russian, QLocale::Russia));
    const auto begin = Clock_::now();
    for (auto _ : state) {
        groups.build(table);
        const CurrentStart current = groups.currentStart(12 * 3600000, 1, started, table);
        benchmark::DoNotOptimize(current.cells.size());
    }
    g_entry = perIteration(Clock_::now() - begin, state);
    if (groups.count() != StartTimes)
        state.SkipWithError("not 500 start times");
}

// The two parts of the page entry apart.
void BM_BuildGroups(benchmark::State &state) {
    StartTimeGroups groups(QLocale(QLocale::Russian, QLocale::Russia));
    for (auto _ : state)
        groups.build(event());
}

void BM_Refresh(benchmark::State &state) {
    StartTimeGroups groups(QLocale(QLocale::Russian, QLocale::Russia));
    groups.build(event());
    const std::set<QString> started;
    for (auto _ : state)
        benchmark::DoNotOptimize(groups.currentStart(12 * 3600000, 1, started, event()).count);
}

// The same rows and fields, read once each and nothing made of them.
void BM_PlainPass(benchmark::State &state) {
    const TCompetitorTable &table = event();
    const int number = table.columnOf(QStringLiteral("NUMBER"));
    const int start = table.columnOf(QStringLiteral("START"));
    const auto begin = Clock_::now();
    for (auto _ : state) {
        qsizetype sum = 0;
        for (int row = 0; row < table.Count(); ++row)
            sum += table.FieldAt(row, start).size() + table.FieldAt(row, number).size();
        benchmark::DoNotOptimize(sum);
    }
    g_plain = perIteration(Clock_::now() - begin, state);
}

// The simulated station, noting when the beep report arrives.
class TimedStation final : public StationTransport {
public:
    SimulatedStation station;
    Clock_::time_point beepAt;
    bool open() override { return station.open(); }
    void close() override { station.close(); }
    bool isOpen() const override { return station.isOpen(); }
    int write(const QByteArray &r) override {
        const int n = station.write(r);
        if (r.size() > 3 && quint8(r[3]) == StationFrame::BeepCommand)
            beepAt = Clock_::now();
        return n;
    }
    int read(QByteArray &buffer, int timeoutMs) override { return station.read(buffer, timeoutMs); }
};

void setPunches(SimulatedStation &station) {
    for (int i = 6; i <= 20; ++i)
        station.setCell(i, QByteArray::fromHex("1F100507"));
}

// A folder in memory for the start log, when the system has one.
QString memoryFolder() {
    const QString shm = QStringLiteral("/dev/shm");
    return QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QString();
}

// Enter to beep: the start of a number with clearing on a card with punches in cells 6 to 20.
// The beep comes before the log line, so the log's write and sync are not timed; they still
// run, after the beep, in every iteration. Argument 0 keeps the log in the system's temporary
// folder (on disk), 1 in memory: the difference is what the previous start's sync leaves to
// the next one (a thread woken from the disk wait on a cold core), not work of the desk.
void BM_StartToBeep(benchmark::State &state) {
    const bool inMemory = state.range(0) == 1;
    if (inMemory && memoryFolder().isEmpty()) {
        state.SkipWithError("no folder in memory");
        return;
    }
    QTemporaryDir dir(inMemory ? memoryFolder() + QStringLiteral("/bench_start-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/bench_start-XXXXXX"));
    TimedStation transport;
    TStationLink link(transport);
    ManualClock clock;
    SleepingPump pump;
    CardOperations cards(link, clock, pump);
    TCompetitorTable table;
    StartDesk desk(table, link, cards, clock, pump);
    desk.enter(dir.filePath(QStringLiteral("event.riridur")), 1);
    desk.checkCard();
    Clock_::duration total{};
    for (auto _ : state) {
        setPunches(transport.station);
        desk.setNumberText(QStringLiteral("123"));
        const auto begin = Clock_::now();
        if (desk.startNumber() != StartDesk::StartResult::Started)
            state.SkipWithError("a start failed");
        state.SetIterationTime(std::chrono::duration<double>(transport.beepAt - begin).count());
        total += transport.beepAt - begin;
    }
    (inMemory ? g_startInMemory : g_start) = perIteration(total, state);
    if (QFileInfo(StartLog::PathFor(dir.filePath(QStringLiteral("event.riridur")))).size() <
        qint64(state.iterations()) * 10)
        state.SkipWithError("the start log misses lines");
}

// The same without the desk: the card write and the beep as the desk calls them.
void BM_StartCardAndBeep(benchmark::State &state) {
    TimedStation transport;
    TStationLink link(transport);
    ManualClock clock;
    SleepingPump pump;
    CardOperations cards(link, clock, pump);
    Clock_::duration total{};
    for (auto _ : state) {
        setPunches(transport.station);
        const auto begin = Clock_::now();
        if (!cards.WriteStartCard(QStringLiteral("123"), QStringLiteral("10:00:00"), true))
            state.SkipWithError("a start write failed");
        link.StationBeep();
        state.SetIterationTime(std::chrono::duration<double>(transport.beepAt - begin).count());
        total += transport.beepAt - begin;
    }
    g_card = perIteration(total, state);
}

QByteArray report(std::initializer_list<quint8> command) {
    return StationFrame::commandReport(
        QByteArray(reinterpret_cast<const char *>(std::data(command)), qsizetype(command.size())));
}

// The reports of that start as a plain loop: cells 1 to 5 written and read back, seven probe
// reads, cells 6 to 20 cleared and read back, then the beep on a link opened anew. Every command
// is preceded by a read that takes what is already waiting (time-out 0), as the link does before
// each command so that a reply which came too late is not taken for the next one's.
void BM_StartRawExchanges(benchmark::State &state) {
    QList<QByteArray> reports;
    for (int i = 1; i <= 5; ++i) {
        reports.append(report({0x02, quint8(i), 0x00, 0x00, 0x00, 0x00}));
        reports.append(report({0x01, quint8(i)}));
    }
    for (const int probe : {66, 36, 21, 13, 17, 19, 20})
        reports.append(report({0x01, quint8(probe)}));
    for (int i = 6; i <= 20; ++i) {
        reports.append(report({0x02, quint8(i), 0x00, 0x00, 0x00, 0x00}));
        reports.append(report({0x01, quint8(i)}));
    }
    const QByteArray beep = report({StationFrame::BeepCommand, StationFrame::BeepArgument});
    SimulatedStation station;
    QByteArray buffer(StationFrame::ReportSize, '\0');
    QByteArray waiting(StationFrame::ReportSize, '\0');
    Clock_::duration total{};
    for (auto _ : state) {
        setPunches(station);
        const auto begin = Clock_::now();
        station.open();
        for (const QByteArray &r : reports) {
            while (station.read(waiting, 0) > 0) {
            }
            station.write(r);
            benchmark::DoNotOptimize(station.read(buffer, 50));
        }
        station.close();
        station.open();
        station.write(beep);
        station.close();
        const auto end = Clock_::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        total += end - begin;
    }
    g_raw = perIteration(total, state);
    state.counters["exchanges"] = double(reports.size() + 1);
    state.counters["drain reads"] = double(reports.size());
}

// A tone that counts what it is asked and hands it on.
class CountingTone final : public Tone {
public:
    explicit CountingTone(Tone &tone)
        : m_tone(tone) {}
    void play(int hz, int ms) override {
        ++count;
        m_tone.play(hz, ms);
    }
    int count = 0;

private:
    Tone &m_tone;
};

// The minute before a start at 10:00:00, one tick per second of a clock the loop sets, each tick
// timed as the window's thread lives it: the four short tones and the long one fall inside.
void BM_StartMinuteWindowBlock(benchmark::State &state) {
    Clock_::duration longest{};
    for (auto _ : state) {
        const std::unique_ptr<Tone> platform = createPlatformTone();
        CountingTone tone(*platform);
        ManualClock clock;
        SleepingPump pump;
        MainClock mainClock(clock, tone, pump);
        mainClock.setSignalEnabled(true);
        mainClock.setStartLineTime(QStringLiteral("10:00:00"));
        Clock_::duration iterationTotal{};
        for (int second = 0; second <= 60; ++second) {
            clock.setTimeOfDay(QTime(9, 59, 0).addSecs(second));
            const auto begin = Clock_::now();
            mainClock.MainTimerTimer();
            const auto took = Clock_::now() - begin;
            longest = std::max(longest, took);
            iterationTotal += took;
        }
        state.SetIterationTime(std::chrono::duration<double>(iterationTotal).count());
        g_tones = tone.count;
    }
    g_longestTick = double(std::chrono::duration_cast<std::chrono::nanoseconds>(longest).count());
    state.counters["longest tick ms"] = g_longestTick / 1e6;
}

} // namespace

BENCHMARK(BM_PageEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToBeep)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartCardAndBeep)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartRawExchanges)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartMinuteWindowBlock)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_plain > 0 && g_entry > 0)
        std::printf("page entry (groups + one refresh) / plain pass: %.2f ms / %.2f ms = %.2fx\n",
                    g_entry / 1e6, g_plain / 1e6, g_entry / g_plain);
    if (g_raw > 0 && g_start > 0)
        std::printf("start, Enter to beep / raw exchanges: %.2f us / %.2f us = %.2fx\n",
                    g_start / 1e3, g_raw / 1e3, g_start / g_raw);
    if (g_raw > 0 && g_startInMemory > 0)
        std::printf("start with the log in memory, Enter to beep / raw exchanges: %.2f us / "
                    "%.2f us = %.2fx\n",
                    g_startInMemory / 1e3, g_raw / 1e3, g_startInMemory / g_raw);
    if (g_raw > 0 && g_card > 0)
        std::printf("of which the card operations and link (no desk) / raw exchanges: %.2f us / "
                    "%.2f us = %.2fx\n",
                    g_card / 1e3, g_raw / 1e3, g_card / g_raw);
    if (g_longestTick > 0)
        std::printf("longest window-thread block over a start minute, signal on: %.2f ms "
                    "(61 ticks, %d tones)\n",
                    g_longestTick / 1e6, g_tones);
    return 0;
}

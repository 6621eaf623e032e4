// Card operations against the simulated station with no latency, beside a plain loop of the
// same raw report write/read pairs on the same simulation; and the time-outs that bound a
// whole-card operation when the station does not answer.
#include "cardoperations.h"
#include "clock.h"
#include "eventpump.h"
#include "simulatedstation.h"
#include "stationframe.h"
#include "stationlink.h"

#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

struct Rig {
    SimulatedStation station;
    TStationLink link{station};
    ManualClock clock;
    SleepingPump pump;
    CardOperations cards{link, clock, pump};
};

QByteArray report(std::initializer_list<quint8> command) {
    return StationFrame::commandReport(
        QByteArray(reinterpret_cast<const char *>(std::data(command)), qsizetype(command.size())));
}

// The exchanges of Format Card as raw reports: write and read back each cell, then the beep.
QList<QByteArray> formatReports() {
    QList<QByteArray> reports;
    for (int i = 0; i < 128; ++i) {
        const quint8 b0 = i == 4 ? 0x05 : 0x00;
        reports.append(report({0x02, quint8(i), b0, 0x00, 0x00, 0x00}));
        reports.append(report({0x01, quint8(i)}));
    }
    return reports;
}

// The start write with clearing of a card with punches in cells 6 to 20: cells 1 to 5, seven
// probe reads, 15 cleared cells.
QList<QByteArray> startReports() {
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
    return reports;
}

void rawLoop(benchmark::State &state, const QList<QByteArray> &reports, bool beep,
             bool withText = false) {
    SimulatedStation station;
    const QByteArray beepReport = report({0x03, 0x01});
    QByteArray buffer(StationFrame::ReportSize, '\0');
    for (auto _ : state) {
        station.open();
        for (const QByteArray &r : reports) {
            station.write(r);
            const int n = station.read(buffer, 50);
            if (withText)
                benchmark::DoNotOptimize(StationFrame::responseText(buffer, n));
            benchmark::DoNotOptimize(n);
        }
        station.close();
        if (beep) {
            station.open();
            station.write(beepReport);
            station.close();
        }
    }
    state.counters["exchanges"] = double(reports.size());
}

void BM_FormatCard(benchmark::State &state) {
    Rig rig;
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.cards.FormatCard(QStringLiteral("12345"), false).ok);
    if (rig.station.beepCount() != int(state.iterations()))
        state.SkipWithError("a format did not verify");
}

void BM_FormatCardRawLoop(benchmark::State &state) {
    rawLoop(state, formatReports(), true);
}

// The raw loop plus only the response text of every read: how much of the gap the text takes.
void BM_FormatCardRawLoopWithText(benchmark::State &state) {
    rawLoop(state, formatReports(), true, true);
}

// The same exchanges through the link (frames, stale-report drain, response text), without the
// card operations on top: the rest of the gap is theirs.
void BM_FormatCardLinkLoop(benchmark::State &state) {
    SimulatedStation station;
    TStationLink link(station);
    QList<QByteArray> commands;
    for (int i = 0; i < 128; ++i) {
        commands.append(QByteArray::fromHex("02") + char(i) + QByteArray(4, '\0'));
        commands.append(QByteArray::fromHex("01") + char(i));
    }
    for (auto _ : state) {
        link.OpenStation();
        for (const QByteArray &c : commands)
            benchmark::DoNotOptimize(link.StationTransact(c, c.size() == 2 ? 50 : 100));
        link.CloseStation();
        link.StationBeep();
    }
}

void setPunches(SimulatedStation &station) {
    for (int i = 6; i <= 20; ++i)
        station.setCell(i, QByteArray::fromHex("1F100507"));
}

void BM_StartWrite(benchmark::State &state) {
    Rig rig;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        setPunches(rig.station);
        state.ResumeTiming();
        ok = rig.cards.WriteStartCard(QStringLiteral("123.5"), QStringLiteral("10:00:00"), true) &&
             ok;
    }
    if (!ok)
        state.SkipWithError("a start write failed");
}

void BM_StartWriteRawLoop(benchmark::State &state) {
    SimulatedStation station;
    const QList<QByteArray> reports = startReports();
    QByteArray buffer(StationFrame::ReportSize, '\0');
    for (auto _ : state) {
        state.PauseTiming();
        setPunches(station);
        state.ResumeTiming();
        station.open();
        for (const QByteArray &r : reports) {
            station.write(r);
            benchmark::DoNotOptimize(station.read(buffer, 50));
        }
        station.close();
    }
    state.counters["exchanges"] = double(reports.size());
}

// A master station that never answers: every read waits its whole time-out.
class SilentTransport final : public StationTransport {
public:
    bool open() override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    int write(const QByteArray &r) override { return int(r.size()); }
    int read(QByteArray &buffer, int timeoutMs) override {
        buffer.fill('\0', StationFrame::ReportSize);
        if (timeoutMs > 0)
            QThread::msleep(unsigned(timeoutMs));
        return 0;
    }

private:
    bool m_open = false;
};

// A station that answers reads but never the writes: every write waits its 100 ms, so a whole
// card really takes 128 write time-outs. This is the slowest a verified format can be.
class UnansweredWrites final : public StationTransport {
public:
    SimulatedStation station;
    bool open() override { return station.open(); }
    void close() override { station.close(); }
    bool isOpen() const override { return station.isOpen(); }
    int write(const QByteArray &r) override {
        m_lastWasWrite = r.size() > 3 && quint8(r[3]) == 0x02;
        const int n = station.write(r);
        if (m_lastWasWrite) {
            QByteArray dropped;
            station.read(dropped, 0);
        }
        return n;
    }
    int read(QByteArray &buffer, int timeoutMs) override {
        if (m_lastWasWrite && timeoutMs > 0) {
            buffer.fill('\0', StationFrame::ReportSize);
            QThread::msleep(unsigned(timeoutMs));
            return 0;
        }
        return station.read(buffer, timeoutMs);
    }

private:
    bool m_lastWasWrite = false;
};

void BM_SingleTimeouts(benchmark::State &state) {
    SilentTransport silent;
    TStationLink link(silent);
    link.OpenStation();
    const quint8 read[] = {0x01, 0x04};
    const quint8 write[] = {0x02, 0x04, 0x05, 0x00, 0x00, 0x00};
    double readMs = 0;
    double writeMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        link.StationTransact(read, 2, 50);
        readMs = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        link.StationTransact(write, 6, 100);
        writeMs = double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["read_ms"] = readMs;
    state.counters["write_ms"] = writeMs;
    // 128 writes and 128 reads that all wait their whole time-out.
    state.counters["bound_s"] = 128 * (readMs + writeMs) / 1000;
}

void BM_FormatCardNothingAnswers(benchmark::State &state) {
    SilentTransport silent;
    TStationLink link(silent);
    ManualClock clock;
    SleepingPump pump;
    CardOperations cards(link, clock, pump);
    for (auto _ : state)
        benchmark::DoNotOptimize(cards.FormatCard(QStringLiteral("1"), false).verifiedCells);
}

void BM_FormatCardUnansweredWrites(benchmark::State &state) {
    UnansweredWrites transport;
    TStationLink link(transport);
    ManualClock clock;
    SleepingPump pump;
    CardOperations cards(link, clock, pump);
    bool ok = true;
    for (auto _ : state)
        ok = cards.FormatCard(QStringLiteral("1"), false).ok && ok;
    if (!ok)
        state.SkipWithError("the format did not verify");
}

} // namespace

BENCHMARK(BM_FormatCard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatCardRawLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatCardRawLoopWithText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatCardLinkLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartWriteRawLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleTimeouts)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FormatCardNothingAnswers)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FormatCardUnansweredWrites)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();

// IOF XML 3.0 of a large event (22,000 competitors): the start list written and read into the
// import window's rows, beside the same competitors copied to CSV text and split back into rows,
// in the same run. Prints the ratios after the runs.
#include "competitortable.h"
#include "eventgenerator.h"
#include "fieldlists.h"
#include "iofxml.h"
#include "listcopy.h"
#include "texttable.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Competitors = 22000;

const FieldLists &fields() {
    static const FieldLists lists;
    return lists;
}

// `keys` holds each record's key in the order stored. Both writers are handed this same list, so
// the XML and the CSV cover the same competitors.
struct Event {
    TCompetitorTable table;
    QStringList keys;
    Event() {
        EventGenerator generator;
        for (int i = 0; i < Competitors; ++i) {
            table.StoreRecord(EventGenerator::key(i), generator.competitor(i));
            keys.append(EventGenerator::key(i));
        }
    }
};

// Built on the first call and then kept; the benchmarks share this one event and only read it.
const Event &event() {
    static const Event e;
    return e;
}

// A fixed moment instead of the current time, so that the date and time handed to the writer are
// the same in each run.
const QDateTime Now(QDate(2026, 7, 30), QTime(9, 0));
IofXml::EventInfo info() {
    IofXml::EventInfo i;
    i.name = QStringLiteral("Cup");
    i.date = Now.date();
    return i;
}

QString csvText() {
    return ListCopy::Text(event().table, event().keys, fields(), ExportFieldChoice(),
                          QStringLiteral("Index"), TextTable::CsvSeparator);
}

// Milliseconds per iteration, filled in by Keeper. Zero means that the benchmark has not reported.
double g_writeXml = 0, g_writeCsv = 0, g_readXml = 0, g_readCsv = 0;

void BM_WriteIofStartList(benchmark::State &state) {
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray doc = IofXml::WriteStartList(event().table, event().keys, info(), Now);
        bytes = doc.size();
        benchmark::DoNotOptimize(doc.constData());
    }
    state.counters["bytes"] = double(bytes);
}

void BM_WriteCsvCopy(benchmark::State &state) {
    for (auto _ : state) {
        // The conversion to UTF-8 is timed too, so that this side ends in bytes as the XML writer
        // does.
        const QByteArray text = csvText().toUtf8();
        benchmark::DoNotOptimize(text.constData());
    }
}

void BM_ReadIofStartList(benchmark::State &state) {
    // Written once before the loop, so that only the reading is timed.
    const QByteArray doc = IofXml::WriteStartList(event().table, event().keys, info(), Now);
    for (auto _ : state) {
        const IofXml::ReadResult read = IofXml::Read(doc, fields(), 1);
        if (!read.ok || read.persons != Competitors)
            std::abort();
        benchmark::DoNotOptimize(read.rows.constData());
    }
}

void BM_ReadCsvCopy(benchmark::State &state) {
    const QByteArray bytes = csvText().toUtf8();
    // Starts from bytes, as the XML read does, so decoding counts in the time.
    for (auto _ : state) {
        const TextTable::Rows rows = TextTable::Read(
            TextTable::Decode(bytes).text, TextTable::CsvSeparator, TextTable::Source::File);
        // The header line is a row as well: 22,000 competitors give 22,001 rows.
        if (rows.size() != Competitors + 1)
            std::abort();
        benchmark::DoNotOptimize(rows.constData());
    }
}

// Keeps each benchmark's real time per iteration for the ratios printed at the end.
class Keeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            // In the unit the benchmark was registered with, so the kMillisecond below is what
            // makes this milliseconds.
            const double ms = run.GetAdjustedRealTime();
            const std::string name = run.benchmark_name();
            // Matched by a part of the name; each part occurs in just one of the four registered
            // names.
            if (name.find("WriteIof") != std::string::npos)
                g_writeXml = ms;
            else if (name.find("WriteCsv") != std::string::npos)
                g_writeCsv = ms;
            else if (name.find("ReadIof") != std::string::npos)
                g_readXml = ms;
            else if (name.find("ReadCsv") != std::string::npos)
                g_readCsv = ms;
        }
        // The base class still prints the usual console table.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BM_WriteIofStartList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCsvCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIofStartList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCsvCopy)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // Makes the event before any benchmark starts, so that no timed loop pays for it.
    event();
    benchmark::Initialize(&argc, argv);
    Keeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    // A filter that leaves out one of the four keeps its time at zero; then nothing is printed and
    // no ratio divides by zero.
    if (g_writeXml > 0 && g_writeCsv > 0 && g_readXml > 0 && g_readCsv > 0) {
        // XML time over CSV time: 30 ms against 20 ms prints 1.50x.
        std::printf("%d competitors: IOF start list / CSV copy: write %.1f ms / %.1f ms = %.2fx, "
                    "read %.1f ms / %.1f ms = %.2fx\n",
                    Competitors, g_writeXml, g_writeCsv, g_writeXml / g_writeCsv, g_readXml,
                    g_readCsv, g_readXml / g_readCsv);
    }
    benchmark::Shutdown();
    return 0;
}

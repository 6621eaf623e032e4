// A CSV file of 100,000 competitors (or --competitors=N) imported with "Add" into an empty event,
// its flush included, beside a plain read of the same file and a plain write (with the same sync)
// of the journal lines the import appends, in the same run. Prints the ratio after the runs.
#include "competitortable.h"
#include "eventgenerator.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "fieldlists.h"
#include "filelock.h"
#include "importgrid.h"
#include "listcopy.h"
#include "texttable.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Clock_ = std::chrono::steady_clock;

// --competitors=N sets another size.
int Competitors = 100000;

const FieldLists &fields() {
    static const FieldLists lists;
    return lists;
}

QTemporaryDir &folder() {
    static QTemporaryDir dir;
    return dir;
}

// The CSV file a copy of a generated event writes (the start-up ticks without "Index", so that
// the import proposes "Add").
const QString &csvPath() {
    static const QString path = [] {
        TCompetitorTable table;
        EventGenerator generator;
        QStringList keys;
        for (int i = 0; i < Competitors; ++i) {
            table.StoreRecord(EventGenerator::key(i), generator.competitor(i));
            keys.append(EventGenerator::key(i));
        }
        ExportFieldChoice choice;
        choice.setTicked(ExportFieldChoice::IndexItem, false);
        const QString text = ListCopy::Text(table, keys, fields(), choice, QStringLiteral("Index"),
                                            TextTable::CsvSeparator);
        const QString file = folder().filePath(QStringLiteral("entries.csv"));
        TextTable::CsvFiles files;
        if (!files.write(file, text).isEmpty())
            std::abort();
        return file;
    }();
    return path;
}

// A new empty event's database file.
QString emptyDatabase(int n) {
    const QString path = folder().filePath(QStringLiteral("event%1.riridur").arg(n));
    QFile::remove(path);
    SleepingPump pump;
    TCompetitorTable table;
    TEventSettings settings;
    TEventJournal journal(table, settings, pump);
    if (!journal.OptimizationClick([&] { return path; }).ok)
        std::abort();
    return path;
}

double g_import = 0, g_read = 0, g_write = 0;
QByteArray g_appended; // what the import's flush appended

double perIteration(Clock_::duration total, benchmark::State &state) {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(total).count()) /
           double(state.iterations());
}

void BM_ImportCsvAdd(benchmark::State &state) {
    Clock_::duration timed{};
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString db = emptyDatabase(n++);
        const qint64 before = QFileInfo(db).size();
        SleepingPump pump;
        TCompetitorTable table;
        TEventSettings settings;
        TEventJournal journal(table, settings, pump);
        journal.setDatabasePath(db);
        if (!journal.loadAllWithoutWriting().ok)
            std::abort();
        state.ResumeTiming();

        const auto begin = Clock_::now();
        TextTable::CsvFiles files;
        TextTable::CsvFiles::RowsResult read = files.readRows(csvPath(), TextTable::CsvSeparator);
        ImportGrid grid(fields(), QStringLiteral("Index"));
        grid.prepare(std::move(read.rows));
        grid.show();
        // The number column makes "by number" the proposal; the import measured adds.
        grid.setMode(ImportGrid::Mode::Add);
        const ImportGrid::Result result =
            grid.apply(table, [&](int first, int count) { journal.queueChanges(first, count); });
        const bool ok = journal.SaveChangesClick().ok;
        timed += Clock_::now() - begin;

        state.PauseTiming();
        if (!read.ok || !ok || result.added != Competitors)
            std::abort();
        QFile written(db);
        if (!written.open(QIODevice::ReadOnly) || !written.seek(before))
            std::abort();
        g_appended = written.readAll();
        state.ResumeTiming();
    }
    g_import = perIteration(timed, state);
}

void BM_PlainReadCsv(benchmark::State &state) {
    Clock_::duration timed{};
    for (auto _ : state) {
        const auto begin = Clock_::now();
        QFile file(csvPath());
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        const QByteArray bytes = file.readAll();
        timed += Clock_::now() - begin;
        benchmark::DoNotOptimize(bytes.constData());
    }
    g_read = perIteration(timed, state);
}

// The import's first stage alone: from the file to the rows the import grid takes.
void BM_ReadCsvRows(benchmark::State &state) {
    for (auto _ : state) {
        TextTable::CsvFiles files;
        TextTable::CsvFiles::RowsResult read = files.readRows(csvPath(), TextTable::CsvSeparator);
        if (!read.ok || read.rows.size() != Competitors + 1)
            std::abort();
        state.PauseTiming();
        read.rows = {}; // the rows' release belongs to the import's later stages
        state.ResumeTiming();
    }
}

// The same bytes the import's flush appended, written to a file and synced as the flush does.
void BM_PlainWriteJournalLines(benchmark::State &state) {
    if (g_appended.isEmpty()) {
        state.SkipWithError("run BM_ImportCsvAdd first");
        return;
    }
    const QString path = folder().filePath(QStringLiteral("plain.riridur"));
    Clock_::duration timed{};
    for (auto _ : state) {
        QFile::remove(path);
        const auto begin = Clock_::now();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(g_appended) != g_appended.size() ||
            !SyncFileToDisk(file, nullptr))
            std::abort();
        file.close();
        timed += Clock_::now() - begin;
    }
    g_write = perIteration(timed, state);
}

} // namespace

BENCHMARK(BM_ImportCsvAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCsvRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteJournalLines)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--competitors=", 14) == 0)
            Competitors = std::max(1, std::atoi(argv[i] + 14));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    csvPath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_import > 0 && g_read > 0 && g_write > 0) {
        std::printf("CSV file %lld bytes, journal lines appended %lld bytes\n",
                    QFileInfo(csvPath()).size(), qint64(g_appended.size()));
        std::printf("import (Add, flush) / (plain read + plain write): %.1f ms / (%.1f ms + %.1f "
                    "ms) = %.2fx\n",
                    g_import / 1e6, g_read / 1e6, g_write / 1e6, g_import / (g_read + g_write));
    }
    benchmark::Shutdown();
    return 0;
}

// Benchmarks of the database file on a generated event (100,000 competitors with 5 edits each by
// default, about 600,000 lines), with the plain read and write of the same bytes measured in the
// same run as the baseline, and the peak memory of a load in a process of its own.
//
//   bench_journal [--competitors=N] [--edits=N] [Google Benchmark flags]
#include "eventgenerator.h"

#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "filelock.h"
#include "journalformat.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

struct Setup {
    int competitors = 100000;
    int edits = 5;
    QByteArray journal; // the generated file
    QString dir;
    QString source; // the generated file, never changed
    QString db;     // the file the journal works on
    qint64 compactedSize = 0;
};
Setup g;

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// An open event: the table, the settings and the journal of one terminal.
struct Terminal {
    TCompetitorTable table;
    TEventSettings settings;
    SleepingPump pump;
    TEventJournal journal{table, settings, pump};

    explicit Terminal(const QString &path) { journal.setDatabasePath(path); }
};

void failIf(benchmark::State &state, const JournalResult &r) {
    if (!r.ok)
        state.SkipWithError(r.error.toUtf8().constData());
}

// The database in the state a terminal finds it: the generated journal, not yet compacted.
void restoreJournal() {
    writeFile(g.db, g.journal);
    QFile::remove(TEventJournal::backupPathFor(g.db));
}

void BM_ReadFile(benchmark::State &state) {
    for (auto _ : state) {
        QFile f(g.source);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read");
        benchmark::DoNotOptimize(f.readAll());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * g.journal.size());
}

void BM_WriteFile(benchmark::State &state) {
    const QString path = g.dir + QStringLiteral("/plain.out");
    for (auto _ : state) {
        QFile::remove(path);
        if (!writeFile(path, g.journal))
            state.SkipWithError("cannot write");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * g.journal.size());
}

void BM_WholeFileLoad(benchmark::State &state) {
    Terminal t(g.db);
    for (auto _ : state) {
        state.PauseTiming();
        restoreJournal();
        t.journal.setDatabasePath(g.db);
        state.ResumeTiming();
        failIf(state, t.journal.LoadAllClick());
    }
    g.compactedSize = QFileInfo(g.db).size();
    state.counters["competitors"] = t.table.Count();
}

// A file whose last line has no line end and runs on for `mb` megabytes (an append cut short, or
// a file that is no journal at all): its reading must take time in proportion to its size.
void unterminatedLineLoad(benchmark::State &state, int mb) {
    const QString path = g.dir + QStringLiteral("/unterminated.riridur");
    const QByteArray bytes = "\xEF\xBB\xBFh000000\tv5.01\t1\t1\t0\t\t\r\nc000000\tx\r\nc000001\t" +
                             QByteArray(qsizetype(mb) << 20, 'x');
    Terminal t(path);
    for (auto _ : state) {
        state.PauseTiming();
        writeFile(path, bytes);
        t.journal.setDatabasePath(path);
        state.ResumeTiming();
        failIf(state, t.journal.LoadAllClick());
    }
    QFile::remove(path);
    QFile::remove(TEventJournal::backupPathFor(path));
}
void BM_UnterminatedLine16MB(benchmark::State &state) {
    unterminatedLineLoad(state, 16);
}
void BM_UnterminatedLine64MB(benchmark::State &state) {
    unterminatedLineLoad(state, 64);
}

// One flush of one competitor that first reads 1,000 lines the other terminals appended.
void BM_FlushAfter1000Lines(benchmark::State &state) {
    restoreJournal();
    Terminal t(g.db);
    failIf(state, t.journal.LoadAllClick());
    EventGenerator others(7);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            QFile f(g.db);
            if (!f.open(QIODevice::Append) ||
                f.write(others.appendedLines(g.competitors, 1000)) < 0)
                state.SkipWithError("cannot append");
        }
        const int row = n++ % t.table.Count();
        t.table.SetFieldValue(row, QStringLiteral("COMMENT"), QStringLiteral("правка %1").arg(n));
        t.journal.QueueChange(row);
        state.ResumeTiming();
        failIf(state, t.journal.SaveChangesClick());
    }
}

void BM_Compaction(benchmark::State &state) {
    restoreJournal();
    Terminal t(g.db);
    failIf(state, t.journal.LoadAllClick());
    for (auto _ : state)
        failIf(state, t.journal.OptimizationClick());
}

// A batch of new competitors (an import of a long list) queued and flushed into an empty event:
// the QueueChange calls and the flush with its sync. The records are made once; each run stores
// them into a fresh table outside the timing.
const std::vector<QStringList> &batchRecords() {
    static const std::vector<QStringList> records = [] {
        std::vector<QStringList> r;
        EventGenerator generator(11);
        for (int i = 0; i < g.competitors; ++i)
            r.push_back(generator.competitor(i));
        return r;
    }();
    return records;
}
const std::vector<QString> &batchKeys() {
    static const std::vector<QString> keys = [] {
        std::vector<QString> k;
        for (size_t i = 0; i < batchRecords().size(); ++i)
            k.push_back(EventGenerator::key(int(i)));
        return k;
    }();
    return keys;
}
QByteArray g_batchBytes; // what the flush appended, for the plain write beside it

void BM_QueueAndFlushBatch(benchmark::State &state) {
    const QString path = g.dir + QStringLiteral("/batch.riridur");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        auto t = std::make_unique<Terminal>(QString());
        failIf(state, t->journal.OptimizationClick([&] { return path; }));
        const qint64 before = QFileInfo(path).size();
        const std::vector<QStringList> &records = batchRecords();
        for (size_t i = 0; i < records.size(); ++i)
            t->table.StoreRecord(batchKeys()[i], records[i]);
        state.ResumeTiming();
        for (int row = 0; row < t->table.Count(); ++row)
            t->journal.QueueChange(row);
        failIf(state, t->journal.SaveChangesClick());
        state.PauseTiming();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(before))
            state.SkipWithError("cannot read");
        g_batchBytes = f.readAll();
        t.reset(); // its table is freed outside the timing
        state.ResumeTiming();
    }
    state.counters["MB"] = double(g_batchBytes.size()) / 1e6;
}

// The baseline: the same bytes written to a new file and synced, as the flush does.
void BM_WriteBatchBytes(benchmark::State &state) {
    const QString path = g.dir + QStringLiteral("/batch.plain");
    for (auto _ : state) {
        QFile::remove(path);
        QFile f(path);
        QString why;
        if (!f.open(QIODevice::WriteOnly) || f.write(g_batchBytes) != g_batchBytes.size() ||
            !SyncFileToDisk(f, &why))
            state.SkipWithError("cannot write");
    }
}

// The lines of the batch encoded as the flush encodes them, into a buffer that is emptied at
// every megabyte.
void BM_EncodeBatchLines(benchmark::State &state) {
    const std::vector<QStringList> &records = batchRecords();
    const std::vector<QString> &keys = batchKeys();
    QByteArray buffer;
    buffer.reserve(qsizetype(1) << 20);
    for (auto _ : state) {
        for (size_t i = 0; i < records.size(); ++i) {
            if (buffer.size() > (qsizetype(1) << 20) - 4096)
                buffer.resize(0);
            JournalFormat::appendUtf8Line(buffer, keys[i], records[i]);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
}

// A loaded table for the benchmarks that do not touch the file.
TCompetitorTable &loadedTable() {
    static std::unique_ptr<Terminal> t;
    if (!t) {
        restoreJournal();
        t = std::make_unique<Terminal>(g.db);
        t->journal.LoadAllClick();
    }
    return t->table;
}

void BM_NewCompetitorKey(benchmark::State &state) {
    const TCompetitorTable &table = loadedTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(table.NewCompetitorKey());
}

// The baseline for the one above: the next key found by reading every key's number, as a table
// that does not keep its highest key number has to.
void BM_NewCompetitorKeyByCounting(benchmark::State &state) {
    const TCompetitorTable &table = loadedTable();
    for (auto _ : state) {
        qint64 highest = -1;
        for (int row = 0; row < table.Count(); ++row)
            highest = std::max(highest, TCompetitorTable::keyNumber(table.KeyAt(row)));
        benchmark::DoNotOptimize(TCompetitorTable::keyForNumber(highest + 1));
    }
}

// An import of 1,000 rows into the loaded event: a new key and a blank record for each. The
// rows are deleted again outside the timing, the last first, so that every run starts alike.
void BM_Import1000Keys(benchmark::State &state) {
    TCompetitorTable &table = loadedTable();
    std::vector<QString> added;
    added.reserve(1000);
    for (auto _ : state) {
        added.clear();
        for (int i = 0; i < 1000; ++i) {
            added.push_back(table.NewCompetitorKey());
            table.AddBlankRecord(added.back());
        }
        state.PauseTiming();
        for (auto it = added.rbegin(); it != added.rend(); ++it)
            table.DeleteRow(table.IndexOfKey(*it));
        benchmark::DoNotOptimize(table.NewCompetitorKey());
        state.ResumeTiming();
    }
}

// The shown list sorted by number: one sort value per row (the padding width is computed anew,
// as after any change of the table), then the rows sorted by them.
void BM_SortByNumber(benchmark::State &state) {
    TCompetitorTable &table = loadedTable();
    const QString number = QStringLiteral("NUMBER");
    for (auto _ : state) {
        table.SetCurrentDay(table.CurrentDay()); // forgets the cached widths
        std::vector<QString> keys(size_t(table.Count()));
        for (int row = 0; row < table.Count(); ++row)
            keys[size_t(row)] = table.SortValue(row, number);
        std::vector<int> rows(keys.size());
        std::iota(rows.begin(), rows.end(), 0);
        std::stable_sort(rows.begin(), rows.end(),
                         [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
        benchmark::DoNotOptimize(rows.data());
    }
}

// The same with SortValue called by the comparison itself.
void BM_SortByNumberInComparison(benchmark::State &state) {
    TCompetitorTable &table = loadedTable();
    const QString number = QStringLiteral("NUMBER");
    for (auto _ : state) {
        table.SetCurrentDay(table.CurrentDay());
        std::vector<int> rows(size_t(table.Count()));
        std::iota(rows.begin(), rows.end(), 0);
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            return table.SortValue(a, number) < table.SortValue(b, number);
        });
        benchmark::DoNotOptimize(rows.data());
    }
}

// Real time in milliseconds of every benchmark run, kept for the summary.
class Capture : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                ms[r.benchmark_name().substr(0, r.benchmark_name().find('/'))] =
                    r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

// The high-water mark of this process's resident memory in kilobytes. Not getrusage's
// ru_maxrss alone: Linux carries that over from the parent across fork and exec, so a child
// started by a large parent would report the parent's size.
long peakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Child process: one measurement, then the peak resident size in kilobytes on standard output.
int measurePeak(const QString &what, const QString &path) {
    if (what == QLatin1String("read")) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.data());
    } else if (what == QLatin1String("load")) {
        Terminal t(path);
        const JournalResult r = t.journal.LoadAllClick();
        if (!r.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(r.error));
            return 1;
        }
    }
    std::printf("%ld\n", peakKilobytes());
    return 0;
}

long peakOfChild(const char *what, const QString &path) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--peak"), QString::fromLatin1(what), path});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    return p.readAllStandardOutput().trimmed().toLong();
}

void printSummary(const Capture &c) {
    const auto ms = [&](const char *name) {
        const auto it = c.ms.find(name);
        return it == c.ms.end() ? -1.0 : it->second;
    };
    const double read = ms("BM_ReadFile"), write = ms("BM_WriteFile"),
                 load = ms("BM_WholeFileLoad");
    const double baseline = read + 2 * write;
    std::printf("\nevent: %d competitors, %d edits each, journal %.1f MB\n", g.competitors, g.edits,
                double(g.journal.size()) / 1e6);
    std::printf("whole-file load %.1f ms; plain read %.1f ms + 2 x plain write %.1f ms = %.1f ms; "
                "ratio %.2f (aim: at most 5)\n",
                load, read, write, baseline, baseline > 0 ? load / baseline : 0.0);

    const double line16 = ms("BM_UnterminatedLine16MB"), line64 = ms("BM_UnterminatedLine64MB");
    std::printf("last line without line end: 16 MB load %.1f ms, 64 MB load %.1f ms (x%.2f for 4 "
                "times the bytes); plain read of 64 MB at the rate above %.1f ms\n",
                line16, line64, line16 > 0 ? line64 / line16 : 0.0,
                read * double(64 << 20) / double(g.journal.size()));

    const double key = ms("BM_NewCompetitorKey"), counting = ms("BM_NewCompetitorKeyByCounting");
    std::printf("next competitor key %.3f us; counted over every key %.3f us (baseline, as "
                "before the table kept its highest key); 1,000 imported rows' keys and records "
                "%.1f ms (1,000 counts alone: %.0f ms)\n",
                key * 1000, counting * 1000, ms("BM_Import1000Keys"), counting * 1000);

    const double batch = ms("BM_QueueAndFlushBatch"), batchWrite = ms("BM_WriteBatchBytes");
    std::printf(
        "%d new competitors queued and flushed %.1f ms; plain write and sync of the %.1f MB "
        "it appends %.1f ms (ratio %.2f); their lines encoded %.1f ms\n",
        g.competitors, batch, double(g_batchBytes.size()) / 1e6, batchWrite,
        batchWrite > 0 ? batch / batchWrite : 0.0, ms("BM_EncodeBatchLines"));
    std::printf("compaction of the loaded event %.1f ms\n", ms("BM_Compaction"));

    restoreJournal();
    const long emptyPeak = peakOfChild("none", g.source);
    const long readPeak = peakOfChild("read", g.source);
    const long loadPeak = peakOfChild("load", g.db);
    const double compacted = double(QFileInfo(g.db).size());
    const auto times = [&](long kb) { return compacted > 0 ? kb * 1024.0 / compacted : 0.0; };
    std::printf("compacted file %.1f MB\n", compacted / 1e6);
    std::printf("peak resident memory, a process per measurement: empty process %ld KB, plain read "
                "%ld KB, whole-file load %ld KB\n",
                emptyPeak, readPeak, loadPeak);
    std::printf("whole-file load peak = %.2f x the compacted file, %.2f x above the empty process "
                "(aim: under 10)\n",
                times(loadPeak), times(loadPeak - emptyPeak));
}

// Takes --competitors=N and --edits=N out of the arguments.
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
    if (argc == 4 && std::strcmp(argv[1], "--peak") == 0)
        return measurePeak(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    takeOwnFlags(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    g.dir = dir.path();
    g.source = dir.filePath(QStringLiteral("generated.riridur"));
    g.db = dir.filePath(QStringLiteral("event.riridur"));
    g.journal = EventGenerator().journal(g.competitors, g.edits);
    if (!writeFile(g.source, g.journal))
        return 1;

    for (const auto &[name, fn] :
         std::initializer_list<std::pair<const char *, void (*)(benchmark::State &)>>{
             {"BM_ReadFile", BM_ReadFile},
             {"BM_WriteFile", BM_WriteFile},
             {"BM_WholeFileLoad", BM_WholeFileLoad},
             {"BM_UnterminatedLine16MB", BM_UnterminatedLine16MB},
             {"BM_UnterminatedLine64MB", BM_UnterminatedLine64MB},
             {"BM_FlushAfter1000Lines", BM_FlushAfter1000Lines},
             {"BM_Compaction", BM_Compaction},
             {"BM_QueueAndFlushBatch", BM_QueueAndFlushBatch},
             {"BM_WriteBatchBytes", BM_WriteBatchBytes},
             {"BM_EncodeBatchLines", BM_EncodeBatchLines},
             {"BM_NewCompetitorKey", BM_NewCompetitorKey},
             {"BM_NewCompetitorKeyByCounting", BM_NewCompetitorKeyByCounting},
             {"BM_Import1000Keys", BM_Import1000Keys},
             {"BM_SortByNumber", BM_SortByNumber},
             {"BM_SortByNumberInComparison", BM_SortByNumberInComparison}})
        // At least 3 s per benchmark: a whole-file load takes about a second, and one run of it
        // alone is at the mercy of whatever else the machine does.
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(3.0);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Capture capture;
    benchmark::RunSpecifiedBenchmarks(&capture);
    printSummary(capture);
    benchmark::Shutdown();
    return 0;
}

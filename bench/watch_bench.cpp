// What watching the database costs this terminal, on a generated event of 22,000 competitors by
// default: a tick of the watcher while the file is unchanged (beside a bare stat of the file, the
// baseline, in the same run), and the time from another terminal's append to the row in the
// competitor list's model (the read, the apply, the list and the model following it), for one
// edited competitor and after the other terminal's compaction. The tick itself comes once a
// second: the wait for it, up to a second, adds to the second figures.
//
//   bench_watch [--competitors=N] [Google Benchmark flags]
#include "eventgenerator.h"

#include "competitorlistmodel.h"
#include "competitortable.h"
#include "databasewatcher.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "fieldlists.h"
#include "shownlist.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

int g_competitors = 22000;
QString g_db;

// One terminal: the table, the journal, the competitor list and its model, as the window has
// them, and the watcher.
struct Terminal {
    TCompetitorTable table;
    TEventSettings settings;
    SleepingPump pump;
    TEventJournal journal{table, settings, pump};
    ShownList shown{table, FieldLists().FieldKeys()};
    CompetitorListModel model{shown};
    DatabaseWatcher watcher{journal};

    Terminal() {
        journal.setDatabasePath(g_db);
        journal.notify.competitorRowsChanged = [this](const CompetitorChanges &c) {
            shown.noteChanges(c);
        };
        journal.notify.competitorsChanged = [this] { shown.refresh(); };
    }
    bool load() {
        const bool ok = journal.LoadAllClick().ok;
        shown.rebuild();
        watcher.tick();
        return ok;
    }
};

void BM_StatBaseline(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FileStamp::of(g_db));
}

void BM_TickUnchanged(benchmark::State &state) {
    Terminal here;
    if (!here.load())
        state.SkipWithError("cannot load");
    for (auto _ : state)
        if (here.watcher.tick() != DatabaseWatcher::Outcome::Unchanged)
            state.SkipWithError("the file changed");
}

// Another terminal edits a competitor the list shows and saves; the watching terminal's next
// tick brings it into the model (with range 0: into the table only, the list not told).
void BM_AppendToRowInModel(benchmark::State &state) {
    Terminal here;
    if (state.range(0) == 0)
        here.journal.notify = {};
    Terminal other;
    if (!here.load() || !other.load())
        state.SkipWithError("cannot load");
    here.watcher.tick(); // the other's load compacted the file
    int edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int row = (edit * 7919) % other.table.Count();
        const QString key = other.table.KeyAt(row);
        other.table.SetFieldValue(row, QStringLiteral("COMMENT"),
                                  QStringLiteral("edit %1").arg(++edit));
        other.journal.QueueChange(row);
        if (!other.journal.SaveChangesClick().ok)
            state.SkipWithError("cannot save");
        state.ResumeTiming();
        if (here.watcher.tick() != DatabaseWatcher::Outcome::Read)
            state.SkipWithError("nothing read");
        const int shown = here.model.rowOf(key);
        if (shown < 0 ||
            here.table.FieldValue(here.table.IndexOfKey(key), QStringLiteral("COMMENT")) !=
                QStringLiteral("edit %1").arg(edit))
            state.SkipWithError("the row does not show the edit");
    }
}

// Another terminal compacts (a deletion, the current day): the watching terminal reads the
// whole file anew at its next tick (with range 0: into the table only).
void BM_CompactionToRowsInModel(benchmark::State &state) {
    Terminal here;
    if (state.range(0) == 0)
        here.journal.notify = {};
    Terminal other;
    if (!here.load() || !other.load())
        state.SkipWithError("cannot load");
    here.watcher.tick();
    for (auto _ : state) {
        state.PauseTiming();
        if (!other.journal.OptimizationClick().ok)
            state.SkipWithError("cannot compact");
        state.ResumeTiming();
        if (here.watcher.tick() != DatabaseWatcher::Outcome::Read)
            state.SkipWithError("nothing read");
        if (state.range(0) != 0 && here.model.rowCount() != here.table.Count())
            state.SkipWithError("the list is not whole");
    }
}

} // namespace

BENCHMARK(BM_StatBaseline);
BENCHMARK(BM_TickUnchanged);
BENCHMARK(BM_AppendToRowInModel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompactionToRowsInModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--competitors=", 14) == 0)
            g_competitors = std::atoi(argv[i] + 14);
    QTemporaryDir dir;
    g_db = dir.filePath(QStringLiteral("event.riridur"));
    {
        QFile file(g_db);
        const QByteArray bytes = EventGenerator().journal(g_competitors, 1);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

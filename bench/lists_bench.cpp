// The shown list of the competitors page on an event of 100,000 competitors: a full rebuild
// (sort keys made for every row), a search keystroke with "Anywhere", a sort change and one
// changed row, beside a plain pass over the same rows reading the same fourteen fields and a
// plain sort of the same sort texts by code points, in the same run. Prints the ratios after
// the runs.
#include "competitortable.h"
#include "eventgenerator.h"
#include "eventjournal.h"
#include "fieldlists.h"
#include "shownlist.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock_ = std::chrono::steady_clock;

constexpr int Competitors = 100000;

const QLocale &russian() {
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

const QStringList &fieldKeys() {
    static const QStringList keys = FieldLists().FieldKeys();
    return keys;
}

TCompetitorTable &event() {
    static TCompetitorTable table = [] {
        TCompetitorTable t;
        EventGenerator generator;
        for (int i = 0; i < Competitors; ++i)
            t.StoreRecord(EventGenerator::key(i), generator.competitor(i));
        return t;
    }();
    return table;
}

// Nanoseconds per iteration of each measured side, filled by the runs.
double g_rebuild = 0, g_keystroke = 0, g_inFound = 0, g_sortChange = 0, g_changedRow = 0;
double g_plainPass = 0, g_plainSort = 0;

double perIteration(Clock_::duration total, benchmark::State &state) {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(total).count()) /
           double(state.iterations());
}

// A list made new each time: every sort key is made, Number then Class.
void BM_FullRebuild(benchmark::State &state) {
    int shown = 0;
    const auto begin = Clock_::now();
    for (auto _ : state) {
        ShownList list(event(), fieldKeys(), russian());
        list.rebuild();
        shown = list.count();
    }
    g_rebuild = perIteration(Clock_::now() - begin, state);
    if (shown != Competitors)
        state.SkipWithError("not every competitor shown");
}

// Typing a 3-letter text with "Anywhere" (the upper-cased texts are kept from the first one).
void BM_SearchKeystroke(benchmark::State &state) {
    ShownList list(event(), fieldKeys(), russian());
    const QString texts[] = {QStringLiteral("ова"), QStringLiteral("вер")};
    for (const QString &text : texts) // the upper-cased texts and sort keys made beforehand
        list.setSearchText(text);
    int i = 0;
    const auto begin = Clock_::now();
    for (auto _ : state)
        list.setSearchText(texts[++i % 2]);
    g_keystroke = perIteration(Clock_::now() - begin, state);
    state.counters["shown"] = list.count();
}

// The next letter with "Search in found": only the rows found before are tested.
void BM_SearchInFound(benchmark::State &state) {
    ShownList list(event(), fieldKeys(), russian());
    list.setSearchText(QStringLiteral("ова"));
    int shown = 0;
    Clock_::duration timed{};
    for (auto _ : state) {
        state.PauseTiming();
        list.setSearchInFound(false);
        list.setSearchText(QStringLiteral("ова"));
        list.setSearchInFound(true);
        state.ResumeTiming();
        const auto begin = Clock_::now();
        list.setSearchText(QStringLiteral("ова "));
        timed += Clock_::now() - begin;
        shown = list.count();
    }
    g_inFound = perIteration(timed, state);
    state.counters["shown"] = shown;
}

// Choosing other sort fields: every sort key is made again.
void BM_SortChange(benchmark::State &state) {
    ShownList list(event(), fieldKeys(), russian());
    list.rebuild();
    int i = 0;
    const auto begin = Clock_::now();
    for (auto _ : state) {
        if (++i % 2)
            list.setSortFields(QStringLiteral("SURNAME"), QStringLiteral("NAME"));
        else
            list.setSortFields(QStringLiteral("TEAM"), QStringLiteral("CLASS"));
    }
    g_sortChange = perIteration(Clock_::now() - begin, state);
}

// One competitor edited (the report of its key, then the rebuild the edit ends with); the other
// rows keep their sort keys.
void BM_OneChangedRow(benchmark::State &state) {
    TCompetitorTable &table = event();
    ShownList list(table, fieldKeys(), russian());
    list.setSortFields(QStringLiteral("SURNAME"), QStringLiteral("NAME"));
    const int row = Competitors / 2;
    const QString key = table.KeyAt(row);
    const QString before = table.FieldValue(row, QStringLiteral("SURNAME"));
    const QString surnames[] = {QStringLiteral("Абрамов"), QStringLiteral("Яшин")};
    int i = 0;
    const auto begin = Clock_::now();
    for (auto _ : state) {
        table.SetFieldValue(row, QStringLiteral("SURNAME"), surnames[++i % 2]);
        CompetitorChanges changes;
        changes.changed = QStringList{key};
        list.noteChanges(changes);
        list.rebuild();
    }
    g_changedRow = perIteration(Clock_::now() - begin, state);
    table.SetFieldValue(row, QStringLiteral("SURNAME"), before);
}

// The floor of a search: every row's fourteen fields read and joined, a 3-letter text looked for
// in the joined text as it stands.
void BM_PlainPass(benchmark::State &state) {
    const TCompetitorTable &table = event();
    const QString pattern = QStringLiteral("ова");
    int found = 0;
    const auto begin = Clock_::now();
    for (auto _ : state) {
        found = 0;
        for (int row = 0; row < table.Count(); ++row) {
            QString joined;
            for (const QString &field : fieldKeys()) {
                joined += table.FieldValue(row, field);
                joined += QLatin1Char('|');
            }
            found += joined.contains(pattern);
        }
        benchmark::DoNotOptimize(found);
    }
    g_plainPass = perIteration(Clock_::now() - begin, state);
    state.counters["found"] = found;
}

// The floor of a sort: the same Number and Class sort texts, made beforehand, sorted by code
// points.
void BM_PlainSort(benchmark::State &state) {
    const TCompetitorTable &table = event();
    QStringList texts;
    for (int row = 0; row < table.Count(); ++row)
        texts.append(table.SortValue(row, QStringLiteral("NUMBER")) + u'|' +
                     table.SortValue(row, QStringLiteral("CLASS")) + u'|' + table.KeyAt(row));
    std::reverse(texts.begin(), texts.end());
    Clock_::duration timed{};
    for (auto _ : state) {
        state.PauseTiming();
        QStringList copy = texts;
        copy.detach();
        state.ResumeTiming();
        const auto begin = Clock_::now();
        std::sort(copy.begin(), copy.end());
        timed += Clock_::now() - begin;
        benchmark::DoNotOptimize(copy.constData());
    }
    g_plainSort = perIteration(timed, state);
}

} // namespace

BENCHMARK(BM_FullRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchInFound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneChangedRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSort)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    event();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const auto ratio = [](const char *what, double side, double floor, const char *floorName) {
        if (side > 0 && floor > 0)
            std::printf("%s / %s: %.2f ms / %.2f ms = %.2fx\n", what, floorName, side / 1e6,
                        floor / 1e6, side / floor);
    };
    ratio("search keystroke (anywhere, 3 letters)", g_keystroke, g_plainPass, "plain pass");
    ratio("search in found", g_inFound, g_plainPass, "plain pass");
    ratio("one changed row (report + rebuild)", g_changedRow, g_plainPass, "plain pass");
    ratio("full rebuild (Number, Class)", g_rebuild, g_plainSort, "plain sort");
    ratio("sort change", g_sortChange, g_plainSort, "plain sort");
    benchmark::Shutdown();
    return 0;
}

// The start draw of 10,000 competitors in 20 classes: the rebuild (a random key each, the list
// sorted by the collation of the entries' texts) alone and with the club-mates separated over
// it, beside a plain sort of the same rows' texts by code points, and by collation keys, in the
// same run. Prints the ratios after the runs.
#include "caselesstext.h"
#include "competitortable.h"
#include "startdraw.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

constexpr int Competitors = 10000;
constexpr int Classes = 20;
constexpr int Clubs = 40;

double g_draw = 0, g_drawOnly = 0, g_unPairOnly = 0, g_plain = 0, g_collated = 0;

// Clubs drawn at random; with `halfOneClub` every second competitor of a class is of club 0, so
// that the separation must alternate through whole classes.
TCompetitorTable makeEvent(bool halfOneClub) {
    TCompetitorTable t;
    std::mt19937 random(20260521);
    std::uniform_int_distribution<int> club(0, Clubs - 1);
    for (int i = 0; i < Competitors; ++i) {
        QStringList f(TCompetitorTable::columnCount(1), TCompetitorTable::Blank);
        f.last() = QString();
        f[0] = QString::number(i + 1);
        f[1] = (i % 2 ? QStringLiteral("Ж%1") : QStringLiteral("М%1")).arg(10 + i % Classes);
        f[2] = QStringLiteral("Участник%1").arg(i * 7919 % Competitors);
        f[3] = QStringLiteral("Имя");
        f[4] =
            QStringLiteral("Клуб %1").arg(halfOneClub && (i / Classes) % 2 == 0 ? 0 : club(random));
        t.StoreRecord(TCompetitorTable::keyForNumber(i), f);
    }
    return t;
}

const TCompetitorTable &event() {
    static const TCompetitorTable table = makeEvent(false);
    return table;
}

double perIteration(std::chrono::steady_clock::duration total, benchmark::State &state) {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(total).count()) /
           double(state.iterations());
}

void drawWithUnPair(benchmark::State &state, const TCompetitorTable &table, double *perRun) {
    quint32 seed = 1;
    StartDraw draw(table, QLocale(QStringLiteral("ru_RU")), [&seed] { return seed++; });
    draw.open();
    QList<int> all;
    for (int i = 0; i < draw.classList().size(); ++i)
        all.append(i);
    draw.addClasses(all);
    std::chrono::steady_clock::duration total{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        draw.rebuild();
        draw.unPair();
        total += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(draw.pairCount());
    }
    if (perRun)
        *perRun = perIteration(total, state);
    state.counters["entries"] = draw.count();
    state.counters["pairs left"] = draw.pairCount();
}

// The separation alone, on a copy of one drawn list.
void BM_UnPairOnly(benchmark::State &state) {
    const TCompetitorTable &table = event();
    StartDraw draw(table, QLocale(QStringLiteral("ru_RU")), [] { return 7u; });
    draw.open();
    QList<int> all;
    for (int i = 0; i < draw.classList().size(); ++i)
        all.append(i);
    draw.addClasses(all);
    std::chrono::steady_clock::duration total{};
    for (auto _ : state) {
        StartDraw drawn = draw;
        const auto start = std::chrono::steady_clock::now();
        drawn.unPair();
        total += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(drawn.pairCount());
    }
    g_unPairOnly = perIteration(total, state);
}

void BM_DrawWithUnPair(benchmark::State &state) {
    drawWithUnPair(state, event(), &g_draw);
}

void BM_DrawWithUnPairHalfOneClub(benchmark::State &state) {
    static const TCompetitorTable table = makeEvent(true);
    drawWithUnPair(state, table, nullptr);
}

// The rebuild alone, without separating club-mates.
void BM_DrawOnly(benchmark::State &state) {
    const TCompetitorTable &table = event();
    quint32 seed = 1;
    StartDraw draw(table, QLocale(QStringLiteral("ru_RU")), [&seed] { return seed++; });
    draw.open();
    QList<int> all;
    for (int i = 0; i < draw.classList().size(); ++i)
        all.append(i);
    draw.addClasses(all);
    std::chrono::steady_clock::duration total{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        draw.rebuild();
        total += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(draw.pairCount());
    }
    g_drawOnly = perIteration(total, state);
    state.counters["pairs drawn"] = draw.pairCount();
}
// The same rows: class, club and key read from the table and joined, sorted as plain texts.
void BM_PlainSortOfTheRows(benchmark::State &state) {
    const TCompetitorTable &table = event();
    std::chrono::steady_clock::duration total{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QStringList rows;
        rows.reserve(table.Count());
        for (int row = 0; row < table.Count(); ++row)
            rows.append(table.fieldRef(row, 1) + QLatin1Char('|') + table.fieldRef(row, 4) +
                        QLatin1Char('|') + table.KeyAt(row));
        std::sort(rows.begin(), rows.end());
        total += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(rows.constData());
    }
    g_plain = perIteration(total, state);
}

// The same joined rows sorted as the draw sorts its texts: by collation keys, without case.
void BM_CollatedSortOfTheRows(benchmark::State &state) {
    const TCompetitorTable &table = event();
    const CaselessText caseless(QLocale(QStringLiteral("ru_RU")));
    std::chrono::steady_clock::duration total{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<CaselessText::Key> keys;
        keys.reserve(size_t(table.Count()));
        for (int row = 0; row < table.Count(); ++row)
            keys.push_back(caseless.sortKey(table.fieldRef(row, 1) + QLatin1Char('|') +
                                            table.fieldRef(row, 4) + QLatin1Char('|') +
                                            table.KeyAt(row)));
        std::sort(keys.begin(), keys.end());
        total += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(keys.data());
    }
    g_collated = perIteration(total, state);
}

BENCHMARK(BM_DrawOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnPairOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawWithUnPair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawWithUnPairHalfOneClub)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSortOfTheRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollatedSortOfTheRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_draw > 0 && g_drawOnly > 0 && g_plain > 0 && g_collated > 0)
        std::printf("draw with UnPair: %.1f ms (the draw alone %.1f ms, UnPair alone %.1f ms); "
                    "plain sort of the rows: %.1f ms (ratio %.1f); sort of the rows by "
                    "collation keys: %.1f ms (ratio %.1f)\n",
                    g_draw / 1e6, g_drawOnly / 1e6, g_unPairOnly / 1e6, g_plain / 1e6,
                    g_draw / g_plain, g_collated / 1e6, g_draw / g_collated);
    return 0;
}

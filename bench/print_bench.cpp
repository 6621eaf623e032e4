// A start list by class of 22,000 competitors: made from the table, painted to a PDF file and
// written as HTML, beside writing the same list's text plainly to a file, in the same run.
// Prints the ratios after the runs.
#include "competitortable.h"
#include "eventgenerator.h"
#include "eventsettings.h"
#include "listoutput.h"
#include "listpainter.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

constexpr int Competitors = 22000;

// The constructor stores the records before asking for the groups, because the group ids gathered
// in classes come from the filled table. document() passes them all back as the selection.
struct Event {
    TCompetitorTable table;
    TEventSettings settings;
    QStringList classes;
    Event() {
        EventGenerator generator;
        for (int i = 0; i < Competitors; ++i)
            table.StoreRecord(EventGenerator::key(i), generator.competitor(i));
        settings.eventTitle = {QStringLiteral("Benchmark cup")};
        for (const ListGroup &g :
             ListMaker(table, settings).groupsOf(ListOutputSettings::ByClass, {}))
            classes.append(g.id);
    }
    ListDocument document() const {
        return ListMaker(table, settings)
            .make(ListOutputSettings::defaults(ListOutputSettings::ByClass), classes, {});
    }
};

// Built on the first call and then shared by all runs, so they work on the same rows.
const Event &event() {
    static const Event e;
    return e;
}

QTemporaryDir &dir() {
    static QTemporaryDir d;
    return d;
}

// Real time per iteration of each run, by the run's name, for the ratios.
std::map<std::string, double> g_seconds;

void BM_MakeList(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(event().document());
    // Makes the list once more after the loop, so counting its lines is not timed.
    state.counters["lines"] = double(event().document().lineCount());
}

void BM_PlainText(benchmark::State &state) {
    // Made before the loop, so only conversion, encoding and file writing are timed.
    const ListDocument doc = event().document();
    const QString path = dir().filePath(QStringLiteral("list.txt"));
    for (auto _ : state) {
        // Opened anew in each iteration: WriteOnly empties the old file, and the destructor
        // flushes and closes it inside the timed part.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(listToText(doc).toUtf8());
    }
    state.counters["bytes"] = double(QFile(path).size());
}

void BM_Html(benchmark::State &state) {
    const ListDocument doc = event().document();
    const QString path = dir().filePath(QStringLiteral("list.html"));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(listToHtml(doc).toUtf8());
    }
    state.counters["bytes"] = double(QFile(path).size());
}

void BM_Pdf(benchmark::State &state) {
    const ListDocument doc = event().document();
    const QString path = dir().filePath(QStringLiteral("list.pdf"));
    // Each painting sets this again, so the counter shows the last document's pages, not a sum
    // over the iterations.
    int pages = 0;
    for (auto _ : state) {
        QString error;
        if (!ListPainter({}).writePdf(path, doc, QDateTime::currentDateTime(), error, &pages))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(QFile(path).size());
}

BENCHMARK(BM_MakeList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Html)->Unit(benchmark::kMillisecond);
// The fixed count becomes part of the run's name, "BM_Pdf/iterations:3", which main looks up;
// change both together.
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond)->Iterations(3);

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        // The stored time is in the run's own unit, milliseconds for all four. Plain text at 20
        // and PDF at 300 give 15.0; registering only plain text in microseconds would make that
        // 300 / 20000, printed as 0.0.
        for (const Run &r : runs)
            g_seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv) {
    // Must come before QGuiApplication, which picks its platform plugin when constructed.
    // Offscreen needs no display; a non-empty value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = g_seconds["BM_PlainText"];
    // A run left out by a filter reads as 0 from the map: without plain text no ratio is printed,
    // and another missing run prints 0.0.
    if (plain > 0) {
        std::printf("PDF / plain text: %.1f\n", g_seconds["BM_Pdf/iterations:3"] / plain);
        std::printf("HTML / plain text: %.1f\n", g_seconds["BM_Html"] / plain);
        std::printf("making the list / plain text: %.1f\n", g_seconds["BM_MakeList"] / plain);
    }
    benchmark::Shutdown();
    return 0;
}

// The shown list of the competitors page on an event of 100,000 competitors: a full rebuild
// (sort keys made for every row), a search keystroke with "Anywhere", a sort change and one
// changed row, beside a plain pass over the same rows reading the same fourteen fields and a
// plain sort of the same sort texts by code points, in the same run; the summary table by club
// and class (and by number, its largest shape). The floors of plain text tools run in the same
// run on a dump of the same event (one journal line per competitor): `grep -c -i` of the
// keystroke's text and `sort -f` of the lines, under the Russian locale (made with localedef in
// a temporary folder when the system lacks it), each timed as a whole process. Prints the
// ratios after the runs.
#include "competitorlistmodel.h"
#include "competitortable.h"
#include "eventcheck.h"
#include "eventgenerator.h"
#include "eventjournal.h"
#include "fieldlists.h"
#include "searchtexts.h"
#include "shownlist.h"
#include "summarytable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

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

// An event of `competitors` (the same generator: the first 22,000 of the 100,000 are the
// 22,000 event).
const TCompetitorTable &eventOf(int competitors) {
    if (competitors == Competitors)
        return event();
    static std::map<int, TCompetitorTable> made;
    auto [it, fresh] = made.try_emplace(competitors);
    if (fresh) {
        EventGenerator generator;
        for (int i = 0; i < competitors; ++i)
            it->second.StoreRecord(EventGenerator::key(i), generator.competitor(i));
    }
    return it->second;
}

// Nanoseconds per iteration of each measured side, filled by the runs.
double g_rebuild = 0, g_keystroke = 0, g_inFound = 0, g_sortChange = 0, g_changedRow = 0;
double g_plainPass = 0, g_plainSort = 0;
double g_summary = 0, g_grep = 0, g_sortLines = 0;

// The 3-letter text of the keystroke and of grep.
const QString &keystrokeText() {
    static const QString text = QStringLiteral("ова");
    return text;
}

// The event's dump and the environment the text tools run in.
struct TextFloor {
    QTemporaryDir dir;
    QString dump;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString locale = QStringLiteral("ru_RU.UTF-8");

    TextFloor() {
        dump = dir.filePath(QStringLiteral("event.txt"));
        QFile file(dump);
        if (file.open(QIODevice::WriteOnly)) {
            const TCompetitorTable &table = event();
            for (int row = 0; row < table.Count(); ++row)
                file.write(EventGenerator::line(table.KeyAt(row), table.Fields(row)));
        }
        environment.insert(QStringLiteral("LC_ALL"), locale);
        if (!hasLocale()) {
            const QString folder = dir.filePath(QStringLiteral("locale"));
            QDir().mkpath(folder);
            QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), folder + QStringLiteral("/") + locale});
            environment.insert(QStringLiteral("LOCPATH"), folder);
            if (!hasLocale()) {
                locale = QStringLiteral("C.UTF-8");
                environment.insert(QStringLiteral("LC_ALL"), locale);
            }
        }
    }
    // Whether the tools see the locale (`locale` complains on standard error otherwise).
    bool hasLocale() const {
        QProcess p;
        p.setProcessEnvironment(environment);
        p.start(QStringLiteral("locale"), {});
        p.waitForFinished();
        return p.exitCode() == 0 && p.readAllStandardError().isEmpty();
    }
    QByteArray run(const QString &program, const QStringList &args) const {
        QProcess p;
        p.setProcessEnvironment(environment);
        p.start(program, args);
        p.waitForFinished(-1);
        return p.readAllStandardOutput();
    }
};

TextFloor &textFloor() {
    static TextFloor floor;
    return floor;
}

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
    const QString texts[] = {keystrokeText(), QStringLiteral("вер")};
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

// The page's list as the window thread keeps it: the shown list and the view's model over it,
// filled once (every sort key made) as the page is after a load; the searched texts are made on
// a worker meanwhile, as the page asks.
struct PageList {
    ShownList list;
    CompetitorListModel model{list};
    explicit PageList(const TCompetitorTable &table)
        : list(table, fieldKeys(), russian()) {
        list.setBackgroundTextsFrom(ShownList::BackgroundTextsFrom);
        list.rebuild();
    }
};

// The first letter typed after a load, the second argument's milliseconds after the list was
// filled (0: at once; 300: an official's quickest reach for the search box). Its searched texts
// are the worker's, taken (and waited for while the worker runs) by this keystroke.
void BM_ColdFirstKeystroke(benchmark::State &state) {
    const TCompetitorTable &table = eventOf(int(state.range(0)));
    Clock_::duration timed{};
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<PageList>(table);
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(1)));
        state.ResumeTiming();
        const auto begin = Clock_::now();
        page->list.setSearchText(QStringLiteral("к"));
        timed += Clock_::now() - begin;
        shown = page->list.count();
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["shown"] = shown;
    state.counters["ms"] = perIteration(timed, state) / 1e6;
}

// The worker's texts for a whole table: the copy of the table (on the caller's thread, counter
// copy_ms) and the worker's whole run, from the caller's thread.
void BM_SearchTextBuild(benchmark::State &state) {
    const TCompetitorTable &table = eventOf(int(state.range(0)));
    Clock_::duration copying{};
    size_t made = 0;
    for (auto _ : state) {
        const auto begin = Clock_::now();
        SearchTextBuild build(table, fieldKeys(), russian());
        copying += Clock_::now() - begin;
        made = build.take().texts.size();
    }
    state.counters["copy_ms"] = perIteration(copying, state) / 1e6;
    if (made != size_t(table.Count()))
        state.SkipWithError("not every row's text made");
}

// One letter typed into the empty search box (the searched texts kept from before): a large
// share of the event is shown, in sort order.
void BM_OneLetterSearch(benchmark::State &state) {
    PageList page(eventOf(int(state.range(0))));
    page.list.setSearchText(QStringLiteral("к"));
    Clock_::duration timed{};
    for (auto _ : state) {
        state.PauseTiming();
        page.list.setSearchText(QString());
        state.ResumeTiming();
        const auto begin = Clock_::now();
        page.list.setSearchText(QStringLiteral("к"));
        timed += Clock_::now() - begin;
    }
    state.counters["shown"] = page.list.count();
    state.counters["ms"] = perIteration(timed, state) / 1e6;
}

// Backspace from one letter back to the empty search box: every competitor shown again.
void BM_BackspaceToEmpty(benchmark::State &state) {
    PageList page(eventOf(int(state.range(0))));
    Clock_::duration timed{};
    for (auto _ : state) {
        state.PauseTiming();
        page.list.setSearchText(QStringLiteral("к"));
        state.ResumeTiming();
        const auto begin = Clock_::now();
        page.list.setSearchText(QString());
        timed += Clock_::now() - begin;
    }
    state.counters["shown"] = page.list.count();
    state.counters["ms"] = perIteration(timed, state) / 1e6;
}

// The event check over every competitor, beside the plain pass over the same event.
void BM_EventCheck(benchmark::State &state) {
    const TCompetitorTable &table = eventOf(int(state.range(0)));
    QList<EventCheck::Finding> found;
    for (auto _ : state)
        found = EventCheck(russian(), 2026).run(table);
    const auto counts = EventCheck::counts(found);
    for (int kind = 0; kind < EventCheck::KindCount; ++kind)
        state.counters[EventCheck::kindName(EventCheck::Kind(kind)).toStdString()] =
            counts[size_t(kind)];
}

// The plain pass of BM_PlainPass at the same sizes as the check.
void BM_PlainPassSized(benchmark::State &state) {
    const TCompetitorTable &table = eventOf(int(state.range(0)));
    const QString pattern = QStringLiteral("ова");
    int found = 0;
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
}

} // namespace

// The summary table by club and class: every competitor in one pass, a few dozen values.
void BM_SummaryClubClass(benchmark::State &state) {
    SummaryTable summary(russian());
    SummaryTable::Settings settings; // rows TEAM, columns CLASS, counts, totals
    const auto begin = Clock_::now();
    for (auto _ : state)
        summary.rebuild(event(), settings);
    g_summary = perIteration(Clock_::now() - begin, state);
    state.counters["rows"] = summary.rowCount();
}

// The largest shape: a row per competitor (rows by Number), a column per class.
void BM_SummaryRowsByNumber(benchmark::State &state) {
    SummaryTable summary(russian());
    SummaryTable::Settings settings;
    settings.rowField = QStringLiteral("NUMBER");
    for (auto _ : state)
        summary.rebuild(event(), settings);
    state.counters["rows"] = summary.rowCount();
}

// The floor of a keystroke: grep counting the lines of the dump that hold the text, any case.
void BM_GrepFloor(benchmark::State &state) {
    const TextFloor &floor = textFloor();
    QByteArray count;
    const auto begin = Clock_::now();
    for (auto _ : state)
        count = floor.run(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("-i"),
                                                   keystrokeText(), floor.dump});
    g_grep = perIteration(Clock_::now() - begin, state);
    state.counters["found"] = count.trimmed().toInt();
}

// The floor of a full rebuild: sort ignoring case, by the locale's collation, of the same lines.
void BM_SortFloor(benchmark::State &state) {
    const TextFloor &floor = textFloor();
    const auto begin = Clock_::now();
    for (auto _ : state)
        floor.run(QStringLiteral("sort"), {QStringLiteral("-f"), floor.dump, QStringLiteral("-o"),
                                           QStringLiteral("/dev/null")});
    g_sortLines = perIteration(Clock_::now() - begin, state);
}

BENCHMARK(BM_FullRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchInFound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneChangedRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryClubClass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryRowsByNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdFirstKeystroke)
    ->ArgsProduct({{22000, Competitors}, {0, 300}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTextBuild)->Arg(22000)->Arg(Competitors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLetterSearch)->Arg(22000)->Arg(Competitors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackspaceToEmpty)->Arg(22000)->Arg(Competitors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventCheck)->Arg(22000)->Arg(Competitors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPassSized)->Arg(22000)->Arg(Competitors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrepFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv); // for the text tools' processes
    event();
    std::printf("text tools run under %s on %s\n", qPrintable(textFloor().locale),
                qPrintable(textFloor().dump));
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
    ratio("search keystroke (anywhere, 3 letters)", g_keystroke, g_grep, "grep -c -i");
    ratio("full rebuild (Number, Class)", g_rebuild, g_sortLines, "sort -f");
    ratio("summary rebuild (club, class)", g_summary, g_plainPass, "plain pass");
    benchmark::Shutdown();
    return 0;
}

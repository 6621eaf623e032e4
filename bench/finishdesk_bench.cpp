// The finish page at a large event: 22,000 competitors in 10 classes (20 controls each), each
// started in the start log, 20,000 of them read out already. Two ways through it, each beside the
// least it must do:
//   BM_CardLaidToPanelShown  a card laid on the (simulated, zero-latency) station until the page
//                            has painted its panel, the new row and the count of those still out
//   BM_CardExchangesOnly     the baseline: the same card read with the same exchanges, nothing
//                            stored or shown
//   BM_FollowOneNewLine      another terminal's read of one card: the page's follow step and its
//                            paint
//   BM_ReadOneNewLineOnly    the baseline: the new line read from the file and parsed
// Entering the page: BM_PageEnteredFirst computes the whole day from the logs, BM_PageEnteredAgain
// (shown again on the same day) follows them.
#include "cardoperations.h"
#include "cardreadout.h"
#include "clock.h"
#include "competitortable.h"
#include "eventpump.h"
#include "finishpage.h"
#include "readdecisions.h"
#include "simulatedstation.h"
#include "stationlink.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Competitors = 22000;
constexpr int ReadBefore = 20000;
constexpr int Controls = 20;
constexpr int Classes = 10;
constexpr int FirstStart = 10 * 3600;

class NoWaitPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int) override {}
};

struct BigFinish {
    QTemporaryDir dir;
    TCompetitorTable table;
    QList<Course> courses;
    SimulatedStation station;
    TStationLink link{station};
    ManualClock clock{QDateTime(QDate(2026, 12, 15), QTime(12, 0))};
    NoWaitPump pump;
    CardOperations cards{link, clock, pump};
    std::unique_ptr<FinishPage> page;
    int nextCard = ReadBefore; // the next competitor whose card is laid
    int serial = 0;

    QString db() const { return dir.filePath(QStringLiteral("event.riridur")); }
    static int startOf(int i) { return FirstStart + i % 7200; }

    CardRead readOf(int i) const {
        CardRead read;
        read.id = QStringLiteral("b%1").arg(i);
        read.day = QStringLiteral("1");
        read.number = QString::number(i + 1);
        read.cardStart = startOf(i);
        int t = startOf(i);
        for (int code : courses.at(i % Classes).codes())
            read.punches.append({code, t += 120 + (i * 13 + code) % 240});
        read.punches.append({CourseCheck::FinishCode, t + 60});
        return read;
    }

    BigFinish() {
        table.SetDayCount(1);
        for (int c = 0; c < Classes; ++c) {
            Course course;
            course.name = QStringLiteral("C%1").arg(c);
            course.classes = {QStringLiteral("K%1").arg(c)};
            for (int k = 0; k < Controls; ++k)
                course.controls.append({CourseControl::Kind::Control, 31 + (k * 7 + c) % 200, 0});
            courses.append(course);
        }
        table.reserve(Competitors);
        QByteArray startLog, readout;
        for (int i = 0; i < Competitors; ++i) {
            const QString number = QString::number(i + 1);
            const int row = table.AddBlankRecord(table.NewCompetitorKey());
            table.SetFieldValue(row, QStringLiteral("NUMBER"), number);
            table.SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("S%1").arg(i));
            table.SetFieldValue(row, QStringLiteral("CLASS"),
                                QStringLiteral("K%1").arg(i % Classes));
            table.SetFieldValue(row, QStringLiteral("START"), clockText(startOf(i)));
            startLog += (number + QLatin1Char('\t') + clockText(startOf(i)) + QLatin1String("\t1"))
                            .toUtf8() +
                        "\r\n";
            if (i < ReadBefore)
                readout += ReadoutLog::FormatRead(readOf(i)).toUtf8() + "\r\n";
        }
        write(StartLog::PathFor(db()), startLog);
        write(ReadoutLog::PathFor(db()), readout);
        page = std::make_unique<FinishPage>(table, link, clock, pump);
        page->desk().setCoursesSource([this] { return courses; });
        page->setEventSource([this] { return db(); }, [] { return 1; });
        page->resize(1024, 520);
        page->show();
        page->FinishTSEnter();
        QCoreApplication::processEvents();
    }
    static void write(const QString &path, const QByteArray &bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
    }

    // The card of competitor `i` on the station, as the start desk and the controls left it.
    void layCardOf(int i) {
        const CardRead read = readOf(i);
        station.clearCard();
        station.setCell(CardLayout::NumberCell,
                        QByteArray::fromHex(CardText::numberBytes(i + 1).toLatin1() + "0000"));
        station.setCell(
            CardLayout::TimeCell,
            QByteArray::fromHex(CardText::timeCellText(clockText(startOf(i))).toLatin1()));
        int cell = CardLayout::FirstPunchCell;
        for (const CourseCheck::Punch &p : read.punches) {
            const QString time = clockText(p.time);
            const QString value =
                CardText::hex2(p.code) + time.mid(0, 2) + time.mid(3, 2) + time.mid(6, 2);
            station.setCell(cell++, QByteArray::fromHex(value.toLatin1()));
        }
        station.setCell(
            CardLayout::CounterCell,
            QByteArray::fromHex((CardText::hex2(cell - 1) + QLatin1String("000000")).toLatin1()));
        station.layCard();
    }
    int takeNextCard() {
        const int i = nextCard;
        nextCard = nextCard + 1 < Competitors ? nextCard + 1 : ReadBefore;
        return i;
    }
};

// Made once, and gone before the application (the page is a widget).
std::unique_ptr<BigFinish> g_finish;

BigFinish &bigFinish() {
    if (!g_finish)
        g_finish = std::make_unique<BigFinish>();
    return *g_finish;
}

// The day computed whole from the logs, as the first showing of the page does it.
void BM_PageEnteredFirst(benchmark::State &state) {
    BigFinish &f = bigFinish();
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<FinishPage>(f.table, f.link, f.clock, f.pump);
        page->desk().setCoursesSource([&f] { return f.courses; });
        page->setEventSource([&f] { return f.db(); }, [] { return 1; });
        page->resize(1024, 520);
        page->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        page->FinishTSEnter();
        page->repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageEnteredFirst)->Unit(benchmark::kMillisecond);

// Shown again on the same day: what was computed stands, the logs are followed.
void BM_PageEnteredAgain(benchmark::State &state) {
    BigFinish &f = bigFinish();
    for (auto _ : state) {
        f.page->FinishTSExit();
        f.page->FinishTSEnter();
        f.page->repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PageEnteredAgain)->Unit(benchmark::kMillisecond);

// What a touch on a read works out before the decision window opens, beside the whole day
// computed again (what it took before).
void BM_DecisionWorkedOutAtTouch(benchmark::State &state) {
    BigFinish &f = bigFinish();
    FinishDesk &desk = f.page->desk();
    const QString readId = desk.results().log().reads.constLast().id;
    for (auto _ : state) {
        ReadDecisions decisions(desk.readoutLog(), f.table);
        decisions.update(desk.results().log(), desk.results().allResults(),
                         {desk.courses(), desk.results().starts(), desk.dayText()});
        benchmark::DoNotOptimize(decisions.situation(readId).found);
    }
}
BENCHMARK(BM_DecisionWorkedOutAtTouch)->Unit(benchmark::kMillisecond);

void BM_WholeDayComputedAgain(benchmark::State &state) {
    BigFinish &f = bigFinish();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.page->desk().computeResults().competitors.size());
}
BENCHMARK(BM_WholeDayComputedAgain)->Unit(benchmark::kMillisecond);

void BM_CardLaidToPanelShown(benchmark::State &state) {
    BigFinish &f = bigFinish();
    for (auto _ : state) {
        state.PauseTiming();
        // The card before leaves the station first.
        f.station.takeCardAway();
        f.page->desk().checkCard();
        f.layCardOf(f.takeNextCard());
        state.ResumeTiming();
        f.page->desk().checkCard();
        f.page->repaint();
        QCoreApplication::processEvents();
    }
    if (!f.page->desk().lastOutcome().ok())
        state.SkipWithError("the card did not read as OK");
}
BENCHMARK(BM_CardLaidToPanelShown)->Unit(benchmark::kMillisecond);

void BM_CardExchangesOnly(benchmark::State &state) {
    BigFinish &f = bigFinish();
    for (auto _ : state) {
        state.PauseTiming();
        f.layCardOf(f.takeNextCard());
        state.ResumeTiming();
        CardRead read;
        f.link.OpenStation();
        benchmark::DoNotOptimize(
            f.cards.ReadCell(CardText::indexText(CardLayout::CounterCell), CellForm::Held));
        f.link.CloseStation();
        benchmark::DoNotOptimize(CardReadout::readCard(f.cards, read));
    }
}
BENCHMARK(BM_CardExchangesOnly)->Unit(benchmark::kMillisecond);

void BM_FollowOneNewLine(benchmark::State &state) {
    BigFinish &f = bigFinish();
    NoWaitPump pump;
    ReadoutLog other(pump);
    other.setPath(ReadoutLog::PathFor(f.db()));
    for (auto _ : state) {
        state.PauseTiming();
        CardRead read = f.readOf(f.takeNextCard());
        read.id = QStringLiteral("o%1").arg(++f.serial);
        other.appendRead(read);
        state.ResumeTiming();
        f.page->desk().follow();
        f.page->repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_FollowOneNewLine)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ReadOneNewLineOnly(benchmark::State &state) {
    BigFinish &f = bigFinish();
    NoWaitPump pump;
    ReadoutLog other(pump);
    other.setPath(ReadoutLog::PathFor(f.db()));
    ReadoutLogFollower follower;
    follower.follow(other.path());
    ReadoutContents added;
    follower.update(added);
    for (auto _ : state) {
        state.PauseTiming();
        CardRead read = f.readOf(f.takeNextCard());
        read.id = QStringLiteral("p%1").arg(++f.serial);
        other.appendRead(read);
        state.ResumeTiming();
        follower.update(added);
        benchmark::DoNotOptimize(added.reads.size());
    }
}
// Bounded, so that the log the later runs meet stays the size of the event.
BENCHMARK(BM_ReadOneNewLineOnly)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_finish.reset();
    return 0;
}

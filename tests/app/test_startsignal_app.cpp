// The start signal and the big start clock follow the start schedule whatever page the main
// window shows: an official on the competitors page does not silence the start, and the
// competitors' screen never shows a call-up that has passed; the voice says the call-ups.
#include "mainclock.h"
#include "startclock.h"
#include "startlog.h"
#include "startpage.h"
#include "terminalfixture.h"
#include "testhome.h"
#include "topbar.h"

#include <QCheckBox>
#include <QTemporaryDir>

namespace {

QByteArray competitor(int key, const char *number, const char *start) {
    QByteArray line = "c" + QByteArray::number(key).rightJustified(6, '0') + '\t' + number +
                      "\tM21\tSurname" + number + "\tName";
    for (int column = 4; column < 25; ++column)
        line += column == 16 ? QByteArray("\t") + start : QByteArray("\t ");
    return line + "\r\n";
}

// Starts at 10:00:00 (101, 102) and 10:01:00 (201, 202).
QByteArray database() {
    return QByteArray("\xEF\xBB\xBF") + "h000000\tv5.01\t1\t1\t0\tDirector\tSecretary\r\n" +
           "t000000\tSpring cup\r\n" + "u000001\tSprint\t01.05\tPark\t\r\n" +
           competitor(1, "101", "10:00:00") + competitor(2, "102", "10:00:00") +
           competitor(3, "201", "10:01:00") + competitor(4, "202", "10:01:00");
}

const QPair<int, int> Short{MainClock::ShortToneHz, MainClock::ShortToneMs};
const QPair<int, int> Long{MainClock::LongToneHz, MainClock::LongToneMs};

} // namespace

class TestStartSignalApp : public QObject {
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.enter()); }
    void init() { storedSettings().clear(); }

    // The start page visited once and left for the competitors page (or never visited): both
    // starts of the minute are counted down and sounded, and the big clock moves on to the
    // 10:01 call-up once 10:00 has passed, without the starts other terminals logged.
    void signalAndClockFollowOnAnyPage_data() {
        QTest::addColumn<bool>("visitStartPage");
        QTest::newRow("start page left") << true;
        QTest::newRow("start page never shown") << false;
    }
    void signalAndClockFollowOnAnyPage() {
        QFETCH(bool, visitStartPage);
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        writeFile(db, database());
        TerminalFixture t(QStringList(), QSize(1366, 768), db);
        TStartClock bigClock;
        t.window->setStartWindows(nullptr, &bigClock);
        t.start();
        auto &tone = dynamic_cast<RecordingTone &>(t.event->tone());
        MainClock &clock = t.window->mainClock();
        auto tickAt = [&](QTime time) {
            t.clock->setTimeOfDay(time);
            clock.MainTimerTimer();
        };
        tickAt(QTime(9, 59, 30));
        if (visitStartPage) {
            QTest::mouseClick(t.window->pageButton(TRiridur::StartTS), Qt::LeftButton);
            t.window->startPage()->desk().checkCard();
        }
        QTest::mouseClick(t.window->pageButton(TRiridur::CompetitorsTS), Qt::LeftButton);
        QCOMPARE(t.window->currentPage(), int(TRiridur::CompetitorsTS));
        t.window->startPage()->signalBox()->setChecked(true);
        t.window->startPage()->voiceBox()->setChecked(true);
        tickAt(QTime(9, 59, 31));
        QCOMPARE(bigClock.callUpText(), QStringLiteral("10:00"));

        for (QTime time(9, 59, 32); time <= QTime(10, 0, 30); time = time.addSecs(1))
            tickAt(time);
        QCOMPARE(bigClock.callUpText(), QStringLiteral("10:01"));
        QCOMPARE(bigClock.numbers(), (QStringList{QStringLiteral("201    Surname201 Name"),
                                                  QStringLiteral("202    Surname202 Name")}));
        // Another terminal starts 201: the big clock drops it at the next tick.
        QFile log(dir.filePath(QStringLiteral("StartLog.txt")));
        QVERIFY(log.open(QIODevice::Append));
        log.write("201\t10:00:30\t1\r\n");
        log.close();
        tickAt(QTime(10, 0, 31));
        QCOMPARE(bigClock.numbers(), QStringList{QStringLiteral("202    Surname202 Name")});
        // It takes the start back: 201 is due again.
        QVERIFY(log.open(QIODevice::Append));
        log.write(StartLog::VoidLine(QStringLiteral("201"), QStringLiteral("10:00:30"),
                                     QStringLiteral("1"))
                      .toUtf8() +
                  "\r\n");
        log.close();
        for (QTime time(10, 0, 32); time <= QTime(10, 1, 0); time = time.addSecs(1))
            tickAt(time);
        QCOMPARE(bigClock.numbers().size(), 2);
        const QList<QPair<int, int>> minute = {Short, Short, Short, Short, Long};
        QCOMPARE(tone.played(), minute + minute);
        // The voice said the one call-up that came while it was on, in the design language.
        const auto &voice = dynamic_cast<RecordingVoice &>(t.event->voice());
        QCOMPARE(voice.said(),
                 (QList<QPair<QString, QString>>{{QStringLiteral("Start 10:01. Numbers: 201, 202."),
                                                  QStringLiteral("en-gb")}}));
    }
};

QTEST_MAIN(TestStartSignalApp)
#include "test_startsignal_app.moc"

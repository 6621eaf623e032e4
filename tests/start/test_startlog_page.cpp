// The start page and the start log, as real widgets on the simulated station: the day a start is
// logged for, and voiding a start from the history with its question answered yes and no.
#include "competitortable.h"
#include "startpage.h"
#include "station/cardrig.h"

#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

class NoWaitPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int) override {}
};

struct Page {
    QTemporaryDir dir;
    TCompetitorTable table;
    CardRig rig;
    NoWaitPump pump;
    int day = 1;
    StartPage page{table, rig.link, rig.clock, pump};
    QStringList asked;
    bool answer = false;

    Page() {
        table.SetDayCount(3);
        page.setEventSource([this] { return dir.filePath(QStringLiteral("event.riridur")); },
                            [this] { return day; });
        // The questions before a start (no such competitor, the same card) are answered yes.
        page.setStartQuestion([](const StartQuestion &) { return true; });
        page.setVoidStartQuestion([this](const QString &number, const QString &time) {
            asked.append(number + QLatin1Char(' ') + time);
            return answer;
        });
        page.resize(1024, 600);
        page.show();
        page.StartTSEnter();
        page.desk().checkCard();
    }
    QByteArray log() const {
        QFile f(dir.filePath(QStringLiteral("StartLog.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void start(const QString &number) {
        page.desk().setNumberText(number);
        QTest::keyClick(&page, Qt::Key_Return);
    }
};

} // namespace

class TestStartLogPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The day is the event's at the moment of the start, not the one at page entry.
    void startLoggedForTheDayOfNow() {
        Page p;
        p.start(QStringLiteral("57"));
        p.day = 2;
        p.start(QStringLiteral("58"));
        QCOMPARE(p.log(), QByteArray("57\t10:00:00\t1\r\n58\t10:00:00\t2\r\n"));
        QCOMPARE(p.page.history()->count(), 1); // day 2's starts
    }

    // The history's button asks about the selected start; no keeps it, yes voids it.
    void voidFromTheHistory() {
        Page p;
        QVERIFY(!p.page.voidButton()->isEnabled());
        p.start(QStringLiteral("57"));
        p.rig.setClock(10, 0, 5);
        p.start(QStringLiteral("58"));
        QCOMPARE(p.page.history()->count(), 2);
        p.page.history()->setCurrentRow(0);
        QVERIFY(p.page.voidButton()->isEnabled());

        QTest::mouseClick(p.page.voidButton(), Qt::LeftButton);
        QCOMPARE(p.asked, QStringList{QStringLiteral("57 10:00:00")});
        QCOMPARE(p.page.history()->count(), 2);
        QVERIFY(p.page.desk().isStarted(QStringLiteral("57")));

        p.answer = true;
        p.page.history()->setCurrentRow(0);
        QTest::mouseClick(p.page.voidButton(), Qt::LeftButton);
        QCOMPARE(p.asked.size(), 2);
        QCOMPARE(p.page.history()->count(), 1);
        QVERIFY(!p.page.desk().isStarted(QStringLiteral("57")));
        QVERIFY(p.log().endsWith("57\t10:00:00\t1\tvoid\r\n"));
    }
};

QTEST_MAIN(TestStartLogPage)
#include "test_startlog_page.moc"

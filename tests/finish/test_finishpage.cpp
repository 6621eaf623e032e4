// The finish page as a user meets it: a card laid on the simulated station shows on the panel,
// green for OK and red with the missing controls for a mispunch, in the reads of the day and in
// the count of those still out; a touch on a read names it; a log that cannot be written is said
// and written again by its button.
#include "competitortable.h"
#include "finishpage.h"
#include "startdesk.h"
#include "station/cardrig.h"
#include "tone.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

class NoWaitPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int) override {}
};

struct Desk {
    QTemporaryDir dir;
    TCompetitorTable table;
    CardRig rig;
    NoWaitPump logPump;
    RecordingTone tone;
    StartDesk start{table, rig.link, rig.cards, rig.clock, logPump};
    FinishPage page{table, rig.link, rig.clock, logPump};
    int punchCell = CardLayout::FirstPunchCell;

    Desk() {
        table.SetDayCount(1);
        rig.station.setLatency(20, rig.pump);
        for (const char *n : {"101", "102"}) {
            const int row = table.AddBlankRecord(table.NewCompetitorKey());
            table.SetFieldValue(row, QStringLiteral("NUMBER"), QLatin1String(n));
            table.SetFieldValue(row, QStringLiteral("START"), QStringLiteral("10:00:00"));
            table.SetFieldValue(row, QStringLiteral("CLASS"), QStringLiteral("M21"));
            table.SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("Ivanov"));
        }
        Course a;
        a.name = QStringLiteral("A");
        a.classes = {QStringLiteral("M21")};
        for (int code : {31, 32, 33})
            a.controls.append({CourseControl::Kind::Control, code, 0});
        page.desk().setCoursesSource([a] { return QList<Course>{a}; });
        page.desk().setTone(&tone);
        page.setEventSource([this] { return db(); }, [] { return 1; });
        page.resize(1024, 520);
        page.show();
    }
    QString db() const { return dir.filePath(QStringLiteral("event.riridur")); }

    void startCard(const char *number) {
        rig.station.layCard();
        rig.station.clearCard();
        rig.setClock(10, 0, 0);
        start.enter(db(), 1);
        start.checkCard();
        start.setNumberText(QLatin1String(number));
        QCOMPARE(start.startNumber(), StartDesk::StartResult::Started);
        start.leave();
        punchCell = CardLayout::FirstPunchCell;
    }
    void punch(int code, int minute) {
        const QString value = CardText::hex2(code) +
                              QStringLiteral("10%1").arg(minute, 2, 10, QLatin1Char('0')) +
                              QStringLiteral("00");
        rig.setCell(punchCell, value.toLatin1().constData());
        rig.setCell(CardLayout::CounterCell,
                    (CardText::hex2(punchCell) + QLatin1String("000000")).toLatin1().constData());
        ++punchCell;
    }
    void readOut(const QList<int> &codes) {
        int minute = 5;
        for (int code : codes)
            punch(code, minute += 5);
        punch(CourseCheck::FinishCode, 40);
        page.desk().checkCard();
    }
};

} // namespace

class TestFinishPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsShowOnThePanelAndTheLists() {
        Desk d;
        d.startCard("102");
        d.rig.station.takeCardAway();
        d.startCard("101");
        d.page.FinishTSEnter();
        QCOMPARE(d.page.stillOutCount()->text(), QStringLiteral("2"));
        QVERIFY(d.page.headline()->text().contains(QLatin1String("Lay a card")));

        d.readOut({31, 32, 33});
        QVERIFY(d.page.showsOk());
        QCOMPARE(d.page.headline()->text(), QStringLiteral("101  Ivanov"));
        QCOMPARE(d.page.statusLabel()->text(), QStringLiteral("OK"));
        QVERIFY(!d.page.missingLabel()->isVisible());
        QCOMPARE(d.page.stillOutCount()->text(), QStringLiteral("1"));
        QCOMPARE(d.page.stillOutView()->model()->index(0, 0).data().toString(),
                 QStringLiteral("102"));
        QAbstractItemModel *reads = d.page.readsView()->model();
        QCOMPARE(reads->rowCount(), 1);
        QCOMPARE(reads->index(0, FinishReadsModel::TimeColumn).data().toString(),
                 QStringLiteral("0:40:00"));

        // The other card, a control missed: red, what is missing, newest read on top.
        d.startCard("102");
        d.readOut({31, 33});
        QVERIFY(!d.page.showsOk());
        QCOMPARE(d.page.statusLabel()->text(), QStringLiteral("Mispunch"));
        QVERIFY(d.page.missingLabel()->isVisible());
        QCOMPARE(d.page.missingLabel()->text(), QStringLiteral("Missing: 32"));
        QCOMPARE(d.tone.played().last().first, FinishDesk::MispunchToneHz);
        QCOMPARE(reads->rowCount(), 2);
        QCOMPARE(reads->index(0, FinishReadsModel::NumberColumn).data().toString(),
                 QStringLiteral("102"));
        QCOMPARE(d.page.stillOutCount()->text(), QStringLiteral("0"));

        // A touch on a row names its read.
        QSignalSpy touched(&d.page, &FinishPage::readTouched);
        QTableView *view = d.page.readsView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(reads->index(1, 1)).center());
        QCOMPARE(touched.size(), 1);
        QCOMPARE(touched.first().first().toString(),
                 ReadoutLog::Read(ReadoutLog::PathFor(d.db())).reads.first().id);
        QVERIFY(view->rowHeight(0) >= FinishPage::TouchHeight);
    }

    void logNotWritableIsShownAndWrittenAgain() {
        Desk d;
        d.startCard("101");
        const QString logPath = ReadoutLog::PathFor(d.db());
        QVERIFY(QDir().mkpath(logPath));
        d.page.FinishTSEnter();
        d.readOut({31, 32, 33});
        QVERIFY(d.page.writeAgainButton()->isVisible());
        QVERIFY(d.page.headline()->text().startsWith(QLatin1String("101")));

        QVERIFY(QDir(logPath).removeRecursively());
        QTest::mouseClick(d.page.writeAgainButton(), Qt::LeftButton);
        QVERIFY(!d.page.writeAgainButton()->isVisible());
        QCOMPARE(ReadoutLog::Read(logPath).reads.size(), 1);
        QCOMPARE(d.page.readsView()->model()->rowCount(), 1);
    }
};

QTEST_MAIN(TestFinishPage)
#include "test_finishpage.moc"

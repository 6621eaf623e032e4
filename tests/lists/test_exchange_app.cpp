// The copy and paste buttons in the main window: the "CSV" caption while Ctrl is held, and a
// paste from the real clipboard through the import window, written to the file and shown.
#include "app/terminalfixture.h"
#include "competitorlistmodel.h"
#include "competitorspage.h"
#include "competitortable.h"
#include "competlist.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "importbox.h"
#include "mainclock.h"
#include "summarypanel.h"
#include "testhome.h"
#include "topbar.h"

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using Page = TRiridur::Page;

// Each test opens a whole terminal on a database file of its own, and the pasting tests then check
// the result on disk as well as on the page.
class TestExchangeInWindow : public QObject {
    Q_OBJECT
    TestHome m_home;
    // Shared by all the tests of the class, so each one picks a different file name in it.
    QTemporaryDir m_dir;

    // The file is written before the fixture is given its path, and the competitors page is opened
    // only after start(). The caller owns the terminal, and pointers taken from its window are
    // good only while the returned object lives.
    std::unique_ptr<TerminalFixture> open(const QString &db) {
        writeFile(db, twoDayDatabase());
        auto t = std::make_unique<TerminalFixture>(QStringList(), QSize(1366, 768), db);
        t->start();
        QApplication::setActiveWindow(t->window.get());
        QTest::mouseClick(t->window->pageButton(Page::CompetitorsTS), Qt::LeftButton);
        return t;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.enter()); }
    // Runs before every test, so settings stored by one do not reach the next.
    void init() { storedSettings().clear(); }

    void ctrlShowsCsvOnBothButtons() {
        const auto t = open(m_dir.filePath(QStringLiteral("ctrl.riridur")));
        CompetitorsPage *page = t->window->competitorsPage();
        QToolButton *copy = page->bulkButton(QStringLiteral("LBcopy"));
        QToolButton *paste = page->bulkButton(QStringLiteral("LBpaste"));
        const QString copyText = copy->text(), pasteText = paste->text();
        // Without this check, a button captioned "CSV" from the start would let the comparisons
        // below pass without any change of caption.
        QVERIFY(copyText != QLatin1String("CSV"));
        bool ctrl = true;
        // The query captures `ctrl` by reference, so setting the variable is enough to press or
        // release the key for the next tick. The ticks are called by hand, which spares the test
        // from waiting for the timer.
        t->window->mainClock().setCtrlQuery([&] { return ctrl; });
        t->window->mainClock().MainTimerTimer();
        QCOMPARE(copy->text(), QStringLiteral("CSV"));
        QCOMPARE(paste->text(), QStringLiteral("CSV"));
        // A second tick with Ctrl still held: the caption must not flip back, nor may "CSV" be
        // remembered as the normal caption, or the release below would not bring back the old
        // text.
        t->window->mainClock().MainTimerTimer();
        QCOMPARE(copy->text(), QStringLiteral("CSV"));
        ctrl = false;
        t->window->mainClock().MainTimerTimer();
        QCOMPARE(copy->text(), copyText);
        QCOMPARE(paste->text(), pasteText);
    }

    // Two pasted rows by number: the competitor with number 101 changes, 102 is new; the file
    // holds both and the list shows both.
    void pasteThroughTheImportWindow() {
        const QString db = m_dir.filePath(QStringLiteral("paste.riridur"));
        const auto t = open(db);
        CompetitorsPage *page = t->window->competitorsPage();
        // Tab-separated with a header line. There is no class or first name column, so for 101
        // those fields must keep their values, and the "Club" column lands in the TEAM field.
        QGuiApplication::clipboard()->setText(
            QStringLiteral("Number\tSurname\tClub\r\n101\tIvanov\tOka\r\n102\tPetrova\tLynx\r\n"));
        bool seen = false;
        QString told;
        answerModal([&](QWidget *modal) {
            auto *box = qobject_cast<TImport_box *>(modal);
            // Kept in a flag and verified after the click, because a QVERIFY inside the callback
            // would leave only the callback and the window would stay open.
            seen = box && box->windowTitle() == QLatin1String("Import") &&
                   box->grid().mode() == ImportGrid::Mode::ByNumber;
            // Then the counts, in a message over the main window.
            answerModal([&](QWidget *message) {
                // QMessageBox gives the label with its text this object name.
                if (auto *label = message->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                    told = label->text();
                message->close();
            });
            // The answer to the message is already set up at this point, since accepting the
            // import leads to it. Any other window is closed, so that the test fails on `seen`
            // instead of hanging.
            if (box)
                QTest::mouseClick(box->okButton(), Qt::LeftButton);
            else
                modal->close();
        });
        QTest::mouseClick(page->bulkButton(QStringLiteral("LBpaste")), Qt::LeftButton);
        QVERIFY(seen);
        // Polled, because the message and the refreshed list may come only after the click has
        // returned.
        QTRY_COMPARE(told, QStringLiteral("Added 1, updated 1, skipped 0."));
        QTRY_COMPARE(page->list()->listModel()->rowCount(), 2);
        const TCompetitorTable &table = t->event->table();
        QCOMPARE(
            table.FieldValue(table.IndexOfKey(QStringLiteral("c000001")), QStringLiteral("TEAM")),
            QStringLiteral("Oka"));
        const QByteArray file = readFile(db);
        // Class M21 and name Ivan are still there beside the pasted club. In the new record below,
        // the class and name that were not pasted are stored as a single space.
        QVERIFY(file.contains("c000001\t101\tM21\tIvanov\tIvan\tOka\t"));
        QVERIFY(file.contains("\t102\t \tPetrova\t \tLynx\t"));
        // The summary table (rows by club) was rebuilt with the new club.
        bool lynx = false;
        for (const QStringList &row : t->window->summaryPanel()->model().summary().rows())
            lynx = lynx || row.value(0) == QLatin1String("Lynx");
        QVERIFY(lynx);
    }

    // Another terminal changed the class of 101 and gave 102 to a new competitor after this
    // one read the file: the pasted rows meet the competitors as the file holds them then, so
    // the class stays, and 102 updates that competitor instead of being given twice.
    void pasteMeetsTheOtherTerminalsChanges() {
        const QString db = m_dir.filePath(QStringLiteral("shared.riridur"));
        const auto t = open(db);
        CompetitorsPage *page = t->window->competitorsPage();
        {
            // A second journal on the same file plays the other terminal. Each change is queued by
            // row and reaches the file with SaveChangesClick, which has to happen before the paste
            // for the two to meet.
            SleepingPump pump;
            TCompetitorTable table;
            TEventSettings settings;
            TEventJournal other(table, settings, pump);
            other.setDatabasePath(db);
            QVERIFY(other.loadAllWithoutWriting().ok);
            table.SetFieldValue(0, QStringLiteral("CLASS"), QStringLiteral("M35"));
            other.QueueChange(0);
            const int added = table.AddBlankRecord(table.NewCompetitorKey());
            table.SetFieldValue(added, QStringLiteral("NUMBER"), QStringLiteral("102"));
            table.SetFieldValue(added, QStringLiteral("SURNAME"), QStringLiteral("Sidorova"));
            other.QueueChange(added);
            QVERIFY(other.SaveChangesClick().ok);
        }
        // Only number and club are pasted, so the class of 101 and the surname of 102 can come
        // only from what the other terminal saved.
        QGuiApplication::clipboard()->setText(
            QStringLiteral("Number\tClub\r\n101\tOka\r\n102\tLynx\r\n"));
        QString told;
        answerModal([&](QWidget *modal) {
            answerModal([&](QWidget *message) {
                if (auto *label = message->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                    told = label->text();
                message->close();
            });
            if (auto *box = qobject_cast<TImport_box *>(modal))
                QTest::mouseClick(box->okButton(), Qt::LeftButton);
            else
                modal->close();
        });
        QTest::mouseClick(page->bulkButton(QStringLiteral("LBpaste")), Qt::LeftButton);
        QTRY_COMPARE(page->list()->listModel()->rowCount(), 2);
        // Both rows count as updates: matched against the list as this terminal first read it, 102
        // would have been an addition, giving "Added 1, updated 1".
        QTRY_COMPARE(told, QStringLiteral("Added 0, updated 2, skipped 0."));

        // Read back through a fresh journal and table, so neither terminal's memory can stand in
        // for the file. A count of 2 shows that 102 was not entered a second time.
        SleepingPump pump;
        TCompetitorTable fresh;
        TEventSettings settings;
        TEventJournal reader(fresh, settings, pump);
        reader.setDatabasePath(db);
        QVERIFY(reader.loadAllWithoutWriting().ok);
        QCOMPARE(fresh.Count(), 2);
        const auto field = [&](int row, const char *key) {
            return fresh.FieldValue(row, QString::fromLatin1(key));
        };
        // In each record one field comes from the other terminal and one from the paste: M35 with
        // Oka, Sidorova with Lynx. A save that overwrote whole records from an old copy would lose
        // the first of each pair.
        QCOMPARE(field(0, "CLASS"), QStringLiteral("M35"));
        QCOMPARE(field(0, "TEAM"), QStringLiteral("Oka"));
        QCOMPARE(field(1, "SURNAME"), QStringLiteral("Sidorova"));
        QCOMPARE(field(1, "TEAM"), QStringLiteral("Lynx"));
    }
};

QTEST_MAIN(TestExchangeInWindow)
#include "test_exchange_app.moc"

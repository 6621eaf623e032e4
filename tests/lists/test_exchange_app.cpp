// The copy and paste buttons in the main window: the "CSV" caption while Ctrl is held, and a
// paste from the real clipboard through the import window, written to the file and shown.
#include "app/terminalfixture.h"
#include "competitorlistmodel.h"
#include "competitorspage.h"
#include "competlist.h"
#include "importbox.h"
#include "mainclock.h"
#include "summarypanel.h"
#include "testhome.h"
#include "topbar.h"

#include <QClipboard>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using Page = TRiridur::Page;

// Drives the copy and paste buttons inside a whole main window. Each test writes a two-day
// database under its own file name, opens it through a TerminalFixture and reaches the competitors
// page by a click on its page button. One test then steps the main clock by hand to watch the
// captions; the other answers the import window and follows the pasted rows into the table, the
// file, the list and the summary.
class TestExchangeInWindow : public QObject {
    Q_OBJECT
    TestHome m_home;
    QTemporaryDir m_dir;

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
    // Settings stored by one test must not reach the next.
    void init() { storedSettings().clear(); }

    void ctrlShowsCsvOnBothButtons() {
        const auto t = open(m_dir.filePath(QStringLiteral("ctrl.riridur")));
        CompetitorsPage *page = t->window->competitorsPage();
        QToolButton *copy = page->bulkButton(QStringLiteral("LBcopy"));
        QToolButton *paste = page->bulkButton(QStringLiteral("LBpaste"));
        const QString copyText = copy->text(), pasteText = paste->text();
        QVERIFY(copyText != QLatin1String("CSV"));
        bool ctrl = true;
        // The query reads `ctrl` by reference, so changing the variable acts as pressing or
        // releasing the key, seen at the next tick.
        t->window->mainClock().setCtrlQuery([&] { return ctrl; });
        t->window->mainClock().MainTimerTimer();
        QCOMPARE(copy->text(), QStringLiteral("CSV"));
        QCOMPARE(paste->text(), QStringLiteral("CSV"));
        // A second tick with Ctrl still held: if it saved "CSV" as the caption to restore, the
        // comparisons after the release would fail.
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
        QGuiApplication::clipboard()->setText(
            QStringLiteral("Number\tSurname\tClub\r\n101\tIvanov\tOka\r\n102\tPetrova\tLynx\r\n"));
        bool seen = false;
        // Set up before the paste click, since the answer has to be waiting when the modal window
        // opens. `seen` stays false if none does.
        answerModal([&](QWidget *modal) {
            auto *box = qobject_cast<TImport_box *>(modal);
            seen = box && box->windowTitle() == QLatin1String("Import") &&
                   box->grid().mode() == ImportGrid::Mode::ByNumber;
            // The window is answered even when the checks above failed, so a wrong one fails the
            // test instead of blocking it.
            if (box)
                QTest::mouseClick(box->okButton(), Qt::LeftButton);
            else
                modal->close();
        });
        QTest::mouseClick(page->bulkButton(QStringLiteral("LBpaste")), Qt::LeftButton);
        QVERIFY(seen);
        // Waits, running events, until the list has both rows; the checks below rely on the import
        // being done.
        QTRY_COMPARE(page->list()->listModel()->rowCount(), 2);
        const TCompetitorTable &table = t->event->table();
        QCOMPARE(
            table.FieldValue(table.IndexOfKey(QStringLiteral("c000001")), QStringLiteral("TEAM")),
            QStringLiteral("Oka"));
        const QByteArray file = readFile(db);
        // M21 and Ivan were not in the pasted text: columns missing from a paste keep their
        // values.
        QVERIFY(file.contains("c000001\t101\tM21\tIvanov\tIvan\tOka\t"));
        // In the added row the fields not pasted, between 102 and Petrova and after her surname,
        // are written as single spaces.
        QVERIFY(file.contains("\t102\t \tPetrova\t \tLynx\t"));
        // The summary table (rows by club) was rebuilt with the new club.
        bool lynx = false;
        for (const QStringList &row : t->window->summaryPanel()->model().summary().rows())
            lynx = lynx || row.value(0) == QLatin1String("Lynx");
        QVERIFY(lynx);
    }
};

QTEST_MAIN(TestExchangeInWindow)
#include "test_exchange_app.moc"

// The event settings page inside the main window: a change of the current day compacts, a day
// from another terminal's header does not, a new database asks for its path at its first
// compaction, the number of days locks once the file has a header, and the controls stay whole
// at every size the window can take.
#include "app/terminalfixture.h"
#include "app/wholecontrols.h"
#include "eventsettingspage.h"
#include "icons.h"
#include "testhome.h"
#include "topbar.h"
#include "touchkeyboard.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

using Page = TRiridur::Page;

class TestEventSettingsPageInWindow : public QObject {
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.enter());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        setTerminalFont();
    }
    void init() { storedSettings().clear(); }

    void dayChangeRewritesHeader();
    void headerDayChangeDoesNotCompact();
    void newDatabaseAsksForPathAtFirstCompaction();
    void numberOfDaysLockedOnceTheFileHasAHeader_data();
    void numberOfDaysLockedOnceTheFileHasAHeader();
    void settingsPageStaysWhole_data();
    void settingsPageStaysWhole();
};

void TestEventSettingsPageInWindow::dayChangeRewritesHeader() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    TerminalFixture t({}, QSize(1366, 768), path);
    t.start();
    EventSettingsPage *page = t.window->eventSettingsPage();
    // An edit of the title alone reaches the file only with the next compaction.
    const QByteArray before = readFile(path);
    page->eventTitle()->selectAll();
    QTest::keyClicks(page->eventTitle(), QStringLiteral("Autumn cup"));
    QCOMPARE(readFile(path), before);

    QLineEdit *day = page->curDayEdit();
    day->selectAll();
    QTest::keyClicks(day, QStringLiteral("2"));
    QCOMPARE(t.event->table().CurrentDay(), 2);
    QCOMPARE(t.event->table().columnOf(QStringLiteral("START")), 21);
    const QString text = QString::fromUtf8(readFile(path));
    QVERIFY2(text.contains(QStringLiteral("h000000\tv5.01\t2\t2\t0\tDirector\tSecretary\r\n")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("t000000\tAutumn cup\r\n")));

    // The up-down control stops at the number of days of the header, and steps compact too.
    QTest::mouseClick(page->dayUpDown()->upButton(), Qt::LeftButton);
    QCOMPARE(day->text(), QStringLiteral("2"));
    QTest::mouseClick(page->dayUpDown()->downButton(), Qt::LeftButton);
    QCOMPARE(day->text(), QStringLiteral("1"));
    QVERIFY(QString::fromUtf8(readFile(path)).contains(QStringLiteral("h000000\tv5.01\t2\t1\t0")));
    QTest::mouseClick(page->dayUpDown()->downButton(), Qt::LeftButton);
    QCOMPARE(day->text(), QStringLiteral("1"));
    QVERIFY(t.requests.isEmpty());
}

void TestEventSettingsPageInWindow::headerDayChangeDoesNotCompact() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    TerminalFixture t({}, QSize(1366, 768), path);
    t.start();
    // Another terminal compacted with day 2 and appended a line.
    QByteArray other = twoDayDatabase();
    other.replace("\t2\t1\t0\t", "\t2\t2\t0\t");
    writeFile(path, other);
    const QByteArray written = readFile(path);
    QTest::mouseClick(t.window->clockPanel(), Qt::LeftButton);
    QCOMPARE(t.window->eventSettingsPage()->curDayEdit()->text(), QStringLiteral("2"));
    QCOMPARE(t.event->table().CurrentDay(), 2);
    QCOMPARE(readFile(path), written); // only read, not rewritten

    // The new-database command sets day 1 without a compaction (which would ask for a path).
    t.window->FileNewClick();
    QCOMPARE(t.window->eventSettingsPage()->curDayEdit()->text(), QStringLiteral("1"));
    QCOMPARE(t.event->table().CurrentDay(), 1);
    QVERIFY(t.requests.isEmpty());
    QCOMPARE(readFile(path), written);
}

void TestEventSettingsPageInWindow::newDatabaseAsksForPathAtFirstCompaction() {
    QTemporaryDir dir;
    TerminalFixture t;
    t.start();
    QTest::mouseClick(t.window->fileNewButton(), Qt::LeftButton);
    EventSettingsPage *page = t.window->eventSettingsPage();
    QCOMPARE(t.window->currentPage(), int(Page::BaseSettingsTS));
    QVERIFY(page->eventTitle()->hasFocus() || QApplication::focusWidget() == nullptr ||
            QApplication::focusWidget() == page->eventTitle());
    QVERIFY(!t.window->pageButton(Page::CompetitorsTS)->isEnabled());
    QVERIFY(!page->numOfDays()->isReadOnly());

    page->numOfDays()->selectAll();
    QTest::keyClicks(page->numOfDays(), QStringLiteral("3"));
    QCOMPARE(page->schedule()->rowCount(), 3);
    QCOMPARE(page->schedule()->item(2, 0)->text(), QStringLiteral("3"));
    QCOMPARE(t.event->table().DayCount(), 3);
    QTest::keyClicks(page->eventTitle(), QStringLiteral("Night sprint"));
    page->schedule()->item(2, 1)->setText(QStringLiteral("Final"));

    // Cancelled: still no database and no file.
    QTest::mouseClick(page->optimizationButton(), Qt::LeftButton);
    QCOMPARE(t.requests.size(), 1);
    QCOMPARE(t.requests[0].mode, PathRequest::Mode::Save);
    QCOMPARE(t.requests[0].filter, QStringLiteral("Orvanta terminal bases (*.riridur)"));
    QVERIFY(!t.event->journal().isOpen());

    const QString path = dir.filePath(QStringLiteral("new.riridur"));
    t.answers = {path};
    QTest::mouseClick(page->optimizationButton(), Qt::LeftButton);
    QCOMPARE(t.event->journal().databasePath(), path);
    // The compaction runs beside the window's thread; its dialog does not.
    QCOMPARE(t.requestOnWindowThread, (QList<bool>{true, true}));
    QVERIFY(page->numOfDays()->isReadOnly());
    QVERIFY(t.window->pageButton(Page::CompetitorsTS)->isEnabled());
    QCOMPARE(t.window->windowTitle(), QStringLiteral("Orvanta terminal - ") + path);
    const QString text = QString::fromUtf8(readFile(path));
    QVERIFY(text.contains(QStringLiteral("\th000000\tv5.01\t3\t1\t0")) ||
            text.contains(QStringLiteral("h000000\tv5.01\t3\t1\t0")));
    QVERIFY(text.contains(QStringLiteral("t000000\tNight sprint\r\n")));
    QVERIFY(text.contains(QStringLiteral("u000003\tFinal\t\t\t\r\n")));
}

// Every way the database gets a header locks the number of days, also when the header was
// written here rather than read.
void TestEventSettingsPageInWindow::numberOfDaysLockedOnceTheFileHasAHeader_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("competitor lines only")
        << QByteArray("c000001\t101\tM21\tIvanov\tIvan\t \t \t \t \t \t \t \t \r\n");
    QTest::newRow("header") << twoDayDatabase();
}

void TestEventSettingsPageInWindow::numberOfDaysLockedOnceTheFileHasAHeader() {
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, file);
    TerminalFixture t;
    t.start();
    t.window->FileNewClick();
    QVERIFY(!t.window->eventSettingsPage()->numOfDays()->isReadOnly());
    t.answers = {path};
    QTest::mouseClick(t.window->fileOpenButton(), Qt::LeftButton);
    QVERIFY(readFile(path).contains("h000000\tv5.01\t"));
    QVERIFY(t.window->eventSettingsPage()->numOfDays()->isReadOnly());
    QVERIFY(t.event->settings().numberOfDaysLocked);
}

void TestEventSettingsPageInWindow::settingsPageStaysWhole_data() {
    addWindowRows(false);
}

// The settings page under the same rules; its schedule keeps room for its titles and a day.
void TestEventSettingsPageInWindow::settingsPageStaysWhole() {
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(bool, keyboard);
    TerminalFixture t({}, screen);
    t.start();
    t.window->showPage(Page::BaseSettingsTS);
    t.window->resize(window);
    if (keyboard)
        QTest::mouseClick(t.window->keyboardButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(t.window->size(), window);
    QCOMPARE(t.window->touchKeyboard()->isVisible(), keyboard);
    QWidget *page = t.window->page(Page::BaseSettingsTS);
    verifyControlsWhole(page, page, {{"NumOfDays", "99"}, {"CurDayEdit", "99"}});
    auto *schedule = page->findChild<QTableWidget *>("EventShedule");
    QVERIFY(schedule);
    QVERIFY(schedule->rowCount() >= 1);
    QVERIFY(schedule->viewport()->height() >= schedule->rowHeight(0));
    for (int c = 0; c < schedule->columnCount(); ++c) {
        const QString title = schedule->horizontalHeaderItem(c)->text();
        QVERIFY2(schedule->columnWidth(c) >=
                     schedule->horizontalHeader()->fontMetrics().horizontalAdvance(title),
                 qPrintable(title));
    }
}

QTEST_MAIN(TestEventSettingsPageInWindow)
#include "test_eventsettingspage_app.moc"

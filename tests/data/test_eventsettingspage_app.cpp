// The event settings page inside the main window: a change of the current day compacts, a day
// from another terminal's header does not, a new database asks for its path at its first
// compaction, the number of days locks once the file has a header, and the controls stay whole
// at every size the window can take.
#include "app/terminalfixture.h"
#include "app/wholecontrols.h"
#include "eventsettingspage.h"
#include "icons.h"
#include "modalanswer.h"
#include "neweventdialog.h"
#include "startscreen.h"
#include "testhome.h"
#include "topbar.h"
#include "touchkeyboard.h"
#include "touchwindows.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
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
    void newEventMakesItsFileAtOnce();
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

    // A new event starts on day 1 in a file of its own; the old file is left as it was.
    t.newEventAnswers = {{QStringLiteral("Fresh"), dir.path(), 1}};
    t.window->FileNewClick();
    QCOMPARE(t.window->eventSettingsPage()->curDayEdit()->text(), QStringLiteral("1"));
    QCOMPARE(t.event->table().CurrentDay(), 1);
    QVERIFY(t.requests.isEmpty());
    QCOMPARE(readFile(path), written);
}

// New event asks for the name (typed on the dialog's own keyboard), the folder (through the
// path dialog) and the days, refuses a name the folder holds already, and makes the file at
// once; the settings follow, and the title bar and the recent events name it.
void TestEventSettingsPageInWindow::newEventMakesItsFileAtOnce() {
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Taken.riridur")), twoDayDatabase());
    TerminalFixture t;
    t.start();
    QCOMPARE(t.window->currentPage(), int(Page::StartScreenTS));
    t.realNewEventDialog = true;
    t.answers = {dir.path()};
    QString refusal;
    answerModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<NewEventDialog *>(modal);
        QVERIFY(dialog);
        // A failed check leaves no dialog behind to block the test.
        const auto closing = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        QApplication::setActiveWindow(dialog);
        QVERIFY(dialog->keyboard()->isVisible());
        // Its keyboard starts in the layout chosen last, and follows the next choice.
        QVERIFY(dialog->keyboard()->isCyrillic());
        t.window->touchWindows().setCyrillic(false);
        QVERIFY(!dialog->keyboard()->isCyrillic());
        QCOMPARE(dialog->focusWidget(), dialog->nameBox());
        // Typed with the dialog's keyboard, whose keys go to the focused box.
        for (const QString &key : {QStringLiteral("T"), QStringLiteral("a"), QStringLiteral("k"),
                                   QStringLiteral("e"), QStringLiteral("n")}) {
            QToolButton *b = nullptr;
            for (QToolButton *k : dialog->keyboard()->findChildren<QToolButton *>())
                if (k->text().compare(key, Qt::CaseInsensitive) == 0)
                    b = k;
            QVERIFY2(b, qPrintable(key));
            if (key.at(0).isUpper())
                dialog->keyboard()->setShifted(true);
            b->click();
        }
        QCOMPARE(dialog->nameBox()->text(), QStringLiteral("Taken"));
        dialog->folderButton()->click();
        QCOMPARE(t.requests.last().mode, PathRequest::Mode::Folder);
        dialog->daysBox()->setCurrentIndex(2);
        dialog->createButton()->click();
        refusal = dialog->problemLabel()->text();
        QVERIFY(dialog->isVisible()); // refused: the folder holds that event
        dialog->nameBox()->setText(QStringLiteral("Night sprint"));
        dialog->createButton()->click();
    });
    t.window->touchWindows().setCyrillic(true);
    QTest::mouseClick(t.window->startScreen()->newButton(), Qt::LeftButton);
    QVERIFY2(refusal.contains(QStringLiteral("already")), qPrintable(refusal));

    const QString path = dir.filePath(QStringLiteral("Night sprint.riridur"));
    QCOMPARE(t.event->journal().databasePath(), path);
    const QString text = QString::fromUtf8(readFile(path));
    QVERIFY2(text.contains(QStringLiteral("h000000\tv5.01\t3\t1\t0")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("t000000\tNight sprint\r\n")));
    EventSettingsPage *page = t.window->eventSettingsPage();
    QCOMPARE(t.window->currentPage(), int(Page::BaseSettingsTS));
    QCOMPARE(page->eventTitle()->toPlainText(), QStringLiteral("Night sprint"));
    QCOMPARE(page->schedule()->rowCount(), 3);
    QVERIFY(page->numOfDays()->isReadOnly());
    QVERIFY(t.window->pageButton(Page::CompetitorsTS)->isEnabled());
    QCOMPARE(t.window->windowTitle(), QStringLiteral("Orvanta terminal - Night sprint - ") + path);
    QCOMPARE(storedSettings().value(QStringLiteral("RecentFiles")).toStringList(),
             QStringList{path});
    QCOMPARE(t.window->startScreen()->recentButtons().size(), 1);
    QCOMPARE(t.window->startScreen()->recentButtons().constFirst()->path(), path);

    // Cancelled: nothing changes.
    t.realNewEventDialog = false;
    QTest::mouseClick(t.window->fileNewButton(), Qt::LeftButton);
    QCOMPARE(t.event->journal().databasePath(), path);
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

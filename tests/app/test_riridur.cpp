/*
 * Drives the terminal's main window with clicks, keys and prepared dialog answers, and checks the
 * pages, journal, files and stored settings that result. A test typically writes a database into a
 * temporary folder, makes a TerminalFixture on it and calls start(). Answers must be given to the
 * fixture before the click that asks; the requests and questions it recorded are read afterwards.
 * Waits of the journal go through the fixture's pump, whose hook lets a test look at the window or
 * release a lock midway. Stored settings outlive a fixture, which is how several fixtures in a row
 * act as successive runs.
 */
#include "terminalfixture.h"
#include "testhome.h"

#include "competitorspage.h"
#include "eventsettingspage.h"
#include "filelock.h"
#include "hardwarepage.h"
#include "icons.h"
#include "journaldebugpage.h"
#include "keyrouter.h"
#include "mainclock.h"
#include "splitpage.h"
#include "startscreen.h"
#include "stringspage.h"
#include "topbar.h"
#include "touchkeyboard.h"
#include "windowplacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <atomic>

using Page = TRiridur::Page;

// Qt Test calls the private slots in the order they are declared here: initTestCase once, init
// before each test function and before each of its data rows. A slot whose name ends in _data
// supplies the rows for the slot without that ending, so the two must be renamed together.
class TestRiridur : public QObject {
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    // The locale is fixed because the tests compare English texts and numbers; without it the
    // outcome could depend on the machine. A failed enter() ends the run before a test can touch
    // settings outside the test home.
    void initTestCase() {
        QVERIFY(m_home.enter());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // The stored FileName and Page decide what a window opens with, so values left by one test
    // would change the start of the next.
    void init() { storedSettings().clear(); }

    void pageButtons_data();
    void pageButtons();
    void layout_data();
    void layout();
    void pageButtonCaptionsWhereTheBarHasRoom_data();
    void pageButtonCaptionsWhereTheBarHasRoom();
    void topBarKeepsTheClockWhole_data();
    void topBarKeepsTheClockWhole();
    void keyboardButtonAndPageEffects();
    void keysRoutedByTheWindow();
    void replacedPageSwitchesAndFollowsLayout();
    void translationFromStringsFile();
    void withoutLocalFolder();
    void pagesFillTheirBoxesAfterTranslation();
    void settingsRestoredAtNextStart();
    void storedFileThatNoLongerExists();
    void commandLineDatabaseOpensLikeTheOpenCommand();
    void openCommand();
    void loadTellsSkippedLinesInStatus();
    void waitsForHeldFileWithStatus();
    void persistentFailureShownAndNothingLost();
    void commandsWhileWaitingAreRefused();
    void clockPanelClickOnHeldFileIsSilent();
    void clockTicksWhileACommandRuns();
    void loadShowsItRunsAndKeepsTheEventControlsOff();
    void closeBySignalWaitsForTheCommand();
    void fileDialogsOpenInTheEventsFolder();
    void unwrittenLinesAskFirst_data();
    void unwrittenLinesAskFirst();
    void unwrittenSettingsAskFirst_data();
    void unwrittenSettingsAskFirst();
    void failedWriteAsksAgain();
    void unwrittenQuestionIsAMessageBox();
    void closeBySignalLogsWhatIsLost();
    void startScreenWithoutAnEvent();
    void helperWindowPlacedBeside_data();
    void helperWindowPlacedBeside();
    void virtualStationWindowComesBack();
    void windowComesBackAsLeft();
};

// `expected` is the page shown after the click. The test starts the click from the hardware page,
// so in the rows without a database HardwareTS mostly means that a disabled button did nothing.
void TestRiridur::pageButtons_data() {
    QTest::addColumn<bool>("database");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<int>("expected");
    // Without a database only the hardware button works (with Ctrl: the Strings page).
    QTest::newRow("none: start") << false << int(Page::StartTS) << false << int(Page::HardwareTS);
    QTest::newRow("none: finish") << false << int(Page::FinishTS) << false << int(Page::HardwareTS);
    QTest::newRow("none: courses")
        << false << int(Page::CoursesTS) << false << int(Page::HardwareTS);
    QTest::newRow("none: competitors")
        << false << int(Page::CompetitorsTS) << false << int(Page::HardwareTS);
    QTest::newRow("none: settings")
        << false << int(Page::BaseSettingsTS) << false << int(Page::HardwareTS);
    QTest::newRow("none: ctrl settings")
        << false << int(Page::BaseSettingsTS) << true << int(Page::HardwareTS);
    QTest::newRow("none: ctrl hardware")
        << false << int(Page::HardwareTS) << true << int(Page::StringsTS);
    QTest::newRow("open: start") << true << int(Page::StartTS) << false << int(Page::StartTS);
    QTest::newRow("open: finish") << true << int(Page::FinishTS) << false << int(Page::FinishTS);
    QTest::newRow("open: hardware")
        << true << int(Page::HardwareTS) << false << int(Page::HardwareTS);
    QTest::newRow("open: courses") << true << int(Page::CoursesTS) << false << int(Page::CoursesTS);
    QTest::newRow("open: competitors")
        << true << int(Page::CompetitorsTS) << false << int(Page::CompetitorsTS);
    QTest::newRow("open: settings")
        << true << int(Page::BaseSettingsTS) << false << int(Page::BaseSettingsTS);
    // With Ctrl, two buttons lead elsewhere: settings to DebugTS and hardware to StringsTS. The
    // first still needs an open event, as the row "none: ctrl settings" shows; the second works
    // without one.
    QTest::newRow("open: ctrl settings")
        << true << int(Page::BaseSettingsTS) << true << int(Page::DebugTS);
    QTest::newRow("open: ctrl hardware")
        << true << int(Page::HardwareTS) << true << int(Page::StringsTS);
}

void TestRiridur::pageButtons() {
    QFETCH(bool, database);
    QFETCH(int, button);
    QFETCH(bool, ctrl);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    // The file is written in both cases; the path given here alone decides whether the window
    // starts with an event. An empty path starts it without one.
    TerminalFixture t({}, QSize(1366, 768), database ? path : QString());
    t.start();
    // Two page changes leave the window on the hardware page whatever page it started on, so a
    // click without effect is seen as HardwareTS.
    t.window->showPage(Page::CoursesTS);
    t.window->showPage(Page::HardwareTS);
    const int disabledWithout[] = {Page::StartTS, Page::FinishTS, Page::CoursesTS,
                                   Page::CompetitorsTS, Page::BaseSettingsTS};
    for (int i : disabledWithout)
        QCOMPARE(t.window->pageButton(i)->isEnabled(), database);
    QVERIFY(t.window->pageButton(Page::HardwareTS)->isEnabled());

    QTest::mouseClick(t.window->pageButton(button), Qt::LeftButton,
                      ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(t.window->currentPage(), expected);
}

// `asked` is the size requested and `least` the lower bound for the outcome. Where the request is
// large enough both are the same; in the "too small" rows `least` is the window's own minimum. For
// example 500x400 on a landscape screen must come out as 1000x600, the larger value of each
// dimension.
void TestRiridur::layout_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("landscape screen")
        << QSize(1366, 768) << QSize(1200, 700) << QSize(1200, 700) << true;
    QTest::newRow("landscape screen, too small")
        << QSize(1366, 768) << QSize(500, 400) << QSize(1000, 600) << true;
    QTest::newRow("portrait screen")
        << QSize(1080, 1920) << QSize(800, 1400) << QSize(800, 1400) << false;
    QTest::newRow("portrait screen, too small")
        << QSize(1080, 1920) << QSize(300, 300) << QSize(600, 1000) << false;
    // On a landscape screen a window taller than wide is stacked.
    QTest::newRow("landscape screen, tall window")
        << QSize(1920, 1080) << QSize(1000, 1050) << QSize(1000, 1050) << false;
}

void TestRiridur::layout() {
    QFETCH(QSize, screen);
    QFETCH(QSize, asked);
    QFETCH(QSize, least);
    QFETCH(bool, sideBySide);
    TerminalFixture t({}, screen);
    t.start();
    // Start-up size: 8/10 of the screen, at least the minimum.
    QVERIFY(t.window->width() >= qMin(screen.width() * 8 / 10, 1000));
    t.window->resize(asked);
    // The layout of the resized window is brought up to date by events, so sizes read before this
    // call could still be the old ones.
    QCoreApplication::processEvents();
    QVERIFY(t.window->width() >= least.width());
    QVERIFY(t.window->height() >= least.height());
    QCOMPARE(t.window->size(), asked.expandedTo(least));

    // One panel to measure. `extent` turns the room the panels share into the expected width when
    // they stand side by side, or the expected height when they are stacked. `top` has a default,
    // so the rows without a strip above the panels leave it out.
    struct Expect {
        int page;
        const char *panel;
        std::function<int(QSize)> extent;
        bool first;  // left or top
        int top = 0; // room above the panels (the hardware page's result strip)
    };
    // Start and hardware take 6 px off before dividing, competitors and finish halve the whole
    // extent, and the divisions round down. With a room 1200 px wide the start panel gets (1200 -
    // 6) / 2 = 597 px, and the left hardware panel 1194 * 2 / 5 = 477 px.
    const Expect expects[] = {
        {Page::StartTS, "StartKeyPanel",
         [&](QSize s) { return sideBySide ? (s.width() - 6) / 2 : (s.height() - 6) / 2; }, true},
        {Page::HardwareTS, "HardLeftPanel",
         [&](QSize s) { return sideBySide ? (s.width() - 6) * 2 / 5 : (s.height() - 6) / 2; }, true,
         HardwarePage::ResultHeight + HardwarePage::Gap / 2},
        {Page::CompetitorsTS, "CompRightPanel",
         [&](QSize s) { return sideBySide ? s.width() / 2 : s.height() / 2; }, false},
        {Page::FinishTS, "FinLeftPanel",
         [&](QSize s) { return sideBySide ? s.width() / 2 : s.height() / 2; }, true},
    };
    for (const Expect &e : expects) {
        t.window->showPage(e.page);
        QCoreApplication::processEvents();
        QWidget *page = t.window->page(e.page);
        auto *panel = page->findChild<QWidget *>(QLatin1String(e.panel));
        QVERIFY2(panel, e.panel);
        // The panel is moved up by the height of the strip and the room is shortened by the same
        // amount, so both are measured from the top of the panels' area. With `top` 0 nothing
        // changes.
        const QRect g = panel->geometry().translated(0, -e.top);
        const QSize room = page->size() - QSize(0, e.top);
        const int expected = e.extent(room);
        QCOMPARE(sideBySide ? g.width() : g.height(), expected);
        // The panel spans the other direction whole and sits on its side.
        QCOMPARE(sideBySide ? g.height() : g.width(), sideBySide ? room.height() : room.width());
        // The distance from the panel to the side it belongs to. QRect::right() and bottom() are
        // the last pixel inside, hence the extra 1: a panel at x 500, 500 px wide, in a room of
        // 1000 has right() 999, and 1000 - 1 - 999 = 0.
        const int edge = sideBySide ? (e.first ? g.left() : room.width() - 1 - g.right())
                                    : (e.first ? g.top() : room.height() - 1 - g.bottom());
        QVERIFY2(edge == 0, e.panel);
    }
}

// The width decides: 1000 px of a least landscape window still hold the captions, 600 px of a
// least portrait window do not.
void TestRiridur::pageButtonCaptionsWhereTheBarHasRoom_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("captions");
    QTest::newRow("laptop") << QSize(1366, 768) << QSize(1366, 720) << true;
    QTest::newRow("least landscape") << QSize(1366, 768) << QSize(1000, 600) << true;
    QTest::newRow("portrait") << QSize(1080, 1920) << QSize(1080, 1872) << true;
    QTest::newRow("least portrait") << QSize(1080, 1920) << QSize(600, 1000) << false;
}

// A touch screen shows no tooltips: where the bar has room, each page button names its page
// under the icon, whole, on every page; elsewhere the icons stay alone.
void TestRiridur::pageButtonCaptionsWhereTheBarHasRoom() {
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(bool, captions);
    TerminalFixture t({}, screen);
    t.start();
    t.window->resize(window);
    QCoreApplication::processEvents();
    QCOMPARE(t.window->size(), window);
    // A long status text does not push the buttons aside.
    t.window->waitStatus()->setText(
        QStringLiteral("Lines skipped while loading: 12. The unfinished last line is kept in "
                       "the backup only."));
    // The visible controls differ between pages (the start page hides the keyboard button, for
    // one), so the bar is measured on more than one page.
    for (int page : {int(Page::HardwareTS), int(Page::StartTS), int(Page::StringsTS)}) {
        t.window->showPage(page);
        QCoreApplication::processEvents();
        // The first x coordinate free to the right of the buttons checked so far. A button at x 4,
        // 100 px wide, ends at pixel 103, so the next one may start at 104.
        int right = 0;
        for (int i = 0; i < 6; ++i) {
            TopBarButton *b = t.window->pageButton(i);
            QCOMPARE(b->captionShown(), captions);
            // The caption is the same text as the button's hint; without room the text is empty,
            // and an icon alone is left.
            QCOMPARE(b->text(), captions ? b->hint() : QString());
            // The caption needs 2 px free on either side on average. Where captions are off the
            // text is empty, its width is 0 and the check passes by itself.
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= b->width() - 4,
                     qPrintable(b->objectName()));
            // The caption stands under the icon, so the two heights add up and must fit the button
            // together.
            QVERIFY(b->iconSize().height() + b->fontMetrics().height() <= b->height());
            QVERIFY(b->x() >= right); // in order, none over another
            right = b->geometry().right() + 1;
        }
        // After the loop `right` is the end of the last page button, so this shows that the row of
        // buttons stops before the clock.
        QVERIFY(right <= t.window->clockPanel()->x());
        QVERIFY(t.window->clockPanel()->geometry().right() < t.window->width());
    }
}

// The rows cover a common window and the least size of either orientation; the portrait one is the
// narrowest bar, 600 px.
void TestRiridur::topBarKeepsTheClockWhole_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::newRow("laptop") << QSize(1366, 768) << QSize(1366, 720);
    QTest::newRow("least") << QSize(1366, 768) << QSize(1000, 600);
    QTest::newRow("portrait least") << QSize(1080, 1920) << QSize(600, 1000);
}

// However narrow the window, the clock shows the whole time and no button of the top bar lies
// over another or leaves the bar.
void TestRiridur::topBarKeepsTheClockWhole() {
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    // At the terminal's own least font size, as main() sets it.
    const QFont before = QApplication::font();
    setTerminalFont();
    // The application font belongs to the whole process. The guard puts it back on every way out,
    // including the early return of a failed check, so that later tests measure with the font they
    // expect.
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(before); });
    TerminalFixture t({}, screen);
    t.start();
    t.window->resize(window);
    QCoreApplication::processEvents();
    QCOMPARE(t.window->size(), window);
    ClockPanel *clock = t.window->clockPanel();
    QWidget *bar = clock->parentWidget();
    QCOMPARE(clock->text().size(), 8); // HH:MM:SS
    // The width is taken from a fixed text and not from the time shown, so the outcome does not
    // depend on which digits the clock has at the moment.
    QVERIFY2(clock->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) <= clock->width(),
             qPrintable(QString::number(clock->width())));
    QVERIFY(clock->fontMetrics().height() <= clock->height());
    // A QFont set in points answers -1 for its pixel size and the other way round, so either
    // measure may prove the size.
    QVERIFY(clock->font().pixelSize() >= 20 || clock->font().pointSize() >= 15); // readable
    // The parts that must not collide: the clock, the six page buttons, then whatever other
    // buttons of the bar are visible. A button added to the bar later is checked without changing
    // the test.
    QList<QWidget *> parts = {clock};
    for (int i = 0; i < 6; ++i)
        parts.append(t.window->pageButton(i));
    for (QWidget *w : bar->findChildren<TopBarButton *>())
        if (!parts.contains(w) && w->isVisibleTo(bar))
            parts.append(w);
    for (QWidget *w : std::as_const(parts)) {
        // geometry() is relative to a widget's parent, so comparing it with the bar's rectangle,
        // and with the geometry of the others, holds for direct children of the bar. A button put
        // inside a nested container would need its position mapped first.
        QVERIFY2(bar->rect().contains(w->geometry()), qPrintable(w->objectName()));
        // A finger needs a wider target than a mouse pointer, so squeezing the buttons into a
        // narrow bar stops at 44 px.
        QVERIFY2(w->width() >= 44, qPrintable(w->objectName()));
        for (QWidget *other : std::as_const(parts))
            QVERIFY2(other == w || !other->geometry().intersects(w->geometry()),
                     qPrintable(w->objectName() + " over " + other->objectName()));
    }
}

void TestRiridur::keyboardButtonAndPageEffects() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    TerminalFixture t({}, QSize(1366, 768), path);
    t.start();
    t.window->showPage(Page::HardwareTS);
    TouchKeyb *keyboard = t.window->touchKeyboard();
    QVERIFY(!keyboard->isVisible());
    // Taken while the keyboard is hidden; the shrunken page is compared with it below.
    const int pageHeight = t.window->page(Page::HardwareTS)->height();

    QTest::mouseClick(t.window->keyboardButton(), Qt::LeftButton);
    QVERIFY(keyboard->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(keyboard->height(), TouchKeyb::PanelHeight);
    // bottom() is the last pixel row inside the keyboard, so a keyboard resting on the window's
    // lower edge ends at height - 1.
    QCOMPARE(keyboard->geometry().bottom(), t.window->height() - 1);
    // The keyboard takes its height from the page and does not cover it, so the controls at the
    // foot of the page stay reachable.
    QCOMPARE(t.window->page(Page::HardwareTS)->height(), pageHeight - TouchKeyb::PanelHeight);
    QTest::mouseClick(t.window->keyboardButton(), Qt::LeftButton);
    QVERIFY(!keyboard->isVisible());

    // The start and competitor pages hide the keyboard and its button (the competitor page's
    // search box, which takes the focus, shows the button again); the hardware page brings the
    // button back.
    for (int hiding : {int(Page::StartTS), int(Page::CompetitorsTS)}) {
        // Each round needs the keyboard button visible at its start. The first has it from the
        // hardware page above, the second from the return to that page at the end of the round.
        QTest::mouseClick(t.window->keyboardButton(), Qt::LeftButton);
        QVERIFY(keyboard->isVisible());
        QTest::mouseClick(t.window->pageButton(hiding), Qt::LeftButton);
        QVERIFY(!keyboard->isVisible());
        // Whether the search box really has the focus depends on the window being active, which
        // the platform decides. The test therefore asks who has the focus and expects the button
        // accordingly.
        const bool searching =
            hiding == Page::CompetitorsTS &&
            QApplication::focusWidget() == t.window->competitorsPage()->searchBox();
        QCOMPARE(t.window->keyboardButton()->isVisible(), searching);
        QTest::mouseClick(t.window->pageButton(Page::HardwareTS), Qt::LeftButton);
        QVERIFY(t.window->keyboardButton()->isVisible());
    }
}

void TestRiridur::keysRoutedByTheWindow() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    TerminalFixture t({}, QSize(1366, 768), path);
    t.start();
    QWidget *panel = t.window->page(Page::CompetitorsTS);
    // Two edits on the same page differ only in that the first is registered with the key router;
    // the plain one shows what happens to a key that nobody routed.
    auto *routed = new QLineEdit(panel);
    auto *plain = new QLineEdit(panel);
    auto *addButton = new QPushButton(QStringLiteral("Add"), panel);
    int enters = 0, adds = 0;
    t.window->keys().routeEnter(routed, [&] { ++enters; });
    // The first function is the condition and the second the action. The condition has to be asked
    // at each key press, because the page and the button's state change between the presses below.
    t.window->keys().routeFunctionKey(
        Qt::Key_F9,
        [&] { return t.window->currentPage() == Page::CompetitorsTS && addButton->isEnabled(); },
        [&] { ++adds; });
    // returnPressed comes from the edit itself, so the two spies tell whether a key got through to
    // the control or was taken on its way.
    QSignalSpy plainReturn(plain, &QLineEdit::returnPressed);
    QSignalSpy routedReturn(routed, &QLineEdit::returnPressed);
    t.window->showPage(Page::CompetitorsTS);
    QCoreApplication::processEvents();
    // A widget receives the keyboard focus only in the active window, so the window is made active
    // before setFocus() is used.
    QApplication::setActiveWindow(t.window.get());

    routed->setFocus();
    // Key_Return is the main key and Key_Enter the one on the number pad. Both have to be routed,
    // which makes two calls.
    QTest::keyClick(routed, Qt::Key_Return);
    QTest::keyClick(routed, Qt::Key_Enter);
    QCOMPARE(enters, 2);
    QCOMPARE(routedReturn.count(), 0); // the window took it first
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_Return);
    QCOMPARE(enters, 2);
    QCOMPARE(plainReturn.count(), 1); // anywhere else Enter goes on to the control

    QTest::keyClick(plain, Qt::Key_F9);
    QCOMPARE(adds, 1);
    // A disabled button switches its key off too: the count stays at 1 although the page is the
    // right one.
    addButton->setEnabled(false);
    QTest::keyClick(plain, Qt::Key_F9);
    QCOMPARE(adds, 1);
    addButton->setEnabled(true);
    // The button is enabled again, so now only the page can stop the key. The press goes to a
    // control of the settings page to arrive where a user would type.
    t.window->showPage(Page::BaseSettingsTS);
    t.window->eventSettingsPage()->director()->setFocus();
    QTest::keyClick(t.window->eventSettingsPage()->director(), Qt::Key_F9);
    QCOMPARE(adds, 1);
}

void TestRiridur::replacedPageSwitchesAndFollowsLayout() {
    TerminalFixture t;
    t.start();
    t.window->showPage(Page::HardwareTS);
    // A QPointer becomes null when its object is destroyed, which is how the test sees that the
    // replaced page is really gone and not merely hidden.
    QPointer<QWidget> empty = t.window->page(Page::HardwareTS);
    auto *hardware = new QLabel(QStringLiteral("hardware"));
    hardware->setObjectName(QStringLiteral("HardwareTS"));
    QSignalSpy layouts(t.window.get(), &TRiridur::layoutChanged);
    QSignalSpy shown(t.window.get(), &TRiridur::pageShown);
    QSignalSpy left(t.window.get(), &TRiridur::pageLeft);
    t.window->replacePage(Page::HardwareTS, hardware);
    // A deleteLater() is carried out by the event loop, and the test function has not returned to
    // it, so the deferred deletions are sent by hand. Without this call `empty` would still point
    // to the old page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the empty page goes
    QVERIFY(!empty);
    QCOMPARE(t.window->page(Page::HardwareTS), hardware);
    QVERIFY(hardware->isVisible()); // it was the page shown
    // The replacement must go into the same position: if it were inserted elsewhere, the pages
    // behind it would answer to the wrong numbers.
    QCOMPARE(t.window->page(Page::CoursesTS)->objectName(), QStringLiteral("CoursesTS"));

    QTest::mouseClick(t.window->pageButton(Page::HardwareTS), Qt::LeftButton, Qt::ControlModifier);
    // The Ctrl click goes from the hardware page to the Strings page, and pageLeft carries the
    // number of the page being left, not of the one coming.
    QCOMPARE(left.takeFirst().at(0).toInt(), int(Page::HardwareTS));
    QTest::mouseClick(t.window->pageButton(Page::HardwareTS), Qt::LeftButton);
    QCOMPARE(shown.last().at(0).toInt(), int(Page::HardwareTS));
    // 1000x1100 is taller than wide, so the panels change to stacked, and layoutChanged reports
    // false for "side by side".
    t.window->resize(1000, 1100);
    QVERIFY(!layouts.isEmpty());
    QCOMPARE(layouts.last().at(0).toBool(), false);
}

void TestRiridur::translationFromStringsFile() {
    QTemporaryDir local;
    // Fourteen names in the order of the fourteen parts of the English caption. They are matched
    // with the field keys by position, so a part too many or too few would shift the names behind
    // it.
    const QString names = QStringLiteral("Номер;Группа;Фамилия;Имя;Клуб;Регион;Год;Страна;"
                                         "Примечание;Взнос;Оплата;Телефон;Старт;Забег");
    // Beside plain lines the file holds the special cases: a caption in other letter case, an
    // empty right side that leaves the caption as it is, a caption given twice, where the first
    // line counts, and captions made of several parts divided by ";".
    writeFile(
        local.filePath(QStringLiteral("Strings.txt")),
        QByteArray("\xEF\xBB\xBF") +
            QStringLiteral("Number;Class;Surname;Name;Club;Region;BornYear;Country;Comment;Entry "
                           "fee;Payment;Phone;Start;Group=%1\r\n"
                           "impossible OPERATION=Операция невозможна\r\n"
                           "Total=\r\n"
                           "EVENT TITLE=Название соревнований\r\n"
                           "Event title=second match is never used\r\n"
                           "#;Day title;Day date;Day place;URL=№;Название дня;Дата;Место;Ссылка\r\n"
                           "Save database=Сохранить\r\n"
                           "Hardware setup=Оборудование\r\n"
                           "Orvanta terminal - =Терминал\r\n"
                           "Check me=Отметка\r\nGroup me=Группа\r\nTool me=Кнопка\r\n"
                           "Label me=Метка\r\nPush me=Нажми\r\nPick me=Выбери\r\n"
                           "Hint me=Подсказка\r\nType me=Впиши\r\nChoose me=Выбор\r\n")
                .arg(names)
                .toUtf8());
    // The two lists are written without a byte-order mark and with different line ends, CRLF here
    // and LF below; both must read the same way.
    writeFile(local.filePath(QStringLiteral("Regions.txt")), "Moscow\r\nTver\r\n");
    writeFile(local.filePath(QStringLiteral("C_Q.txt")), "RUS\nKMS\n");

    // The controls below are added between the construction of the window and start(), because the
    // translation pass runs in start(). A control made after it would not be visited by that pass.
    TerminalFixture t({local.path()});
    // One control of each translated class, and a label of a class derived from QLabel.
    struct DerivedLabel : QLabel {
        using QLabel::QLabel;
    };
    QWidget *panel = t.window->splitPage(Page::FinishTS)->panel();
    auto *check = new QCheckBox(QStringLiteral("Check me"), panel);
    auto *group = new QGroupBox(QStringLiteral("Group me"), panel);
    auto *tool = new QToolButton(panel);
    tool->setText(QStringLiteral("Tool me"));
    // DerivedLabel has no Q_OBJECT macro, so its meta-object still names it QLabel. It has to keep
    // its text all the same, so a pass that told classes apart by className() would fail here.
    auto *derived = new DerivedLabel(QStringLiteral("Label me"), panel);
    // Push and radio buttons, tooltips, placeholders and fixed choices are translated too; a
    // derived class that asks for it is; a choice box of data is not.
    auto *push = new QPushButton(QStringLiteral("Push me"), panel);
    push->setToolTip(QStringLiteral("Hint me"));
    auto *radio = new QRadioButton(QStringLiteral("Pick me"), panel);
    auto *edit = new QLineEdit(panel);
    edit->setPlaceholderText(QStringLiteral("Type me"));
    auto *fixed = new QComboBox(panel);
    fixed->addItems({QStringLiteral("Choose me"), QStringLiteral("Group me")});
    fixed->setProperty("fixedChoices", true);
    // The item has the same text as one in the fixed box, and the file has a line for it. Only the
    // missing property keeps it, so data chosen by the user is not altered because it happens to
    // equal a caption.
    auto *data = new QComboBox(panel);
    data->addItem(QStringLiteral("Choose me"));
    auto *asking = new DerivedLabel(QStringLiteral("Label me"), panel);
    asking->setProperty("translatedCaption", true);
    // A dialog made with the main window as parent is a window of its own: only its own turn
    // in the pass would translate it, and this one has none. Another is registered.
    auto *dialog = new QDialog(t.window.get());
    auto *dialogCheck = new QCheckBox(QStringLiteral("Check me"), dialog);
    auto *registered = new QDialog(t.window.get());
    registered->setObjectName(QStringLiteral("Registered"));
    auto *registeredCheck = new QCheckBox(QStringLiteral("Check me"), registered);
    auto *untranslated = new QLabel(QStringLiteral("No line for me"), registered);
    untranslated->setObjectName(QStringLiteral("Lonely"));
    // Registration has to come before start(), for the pass goes through the list of windows it
    // knows at that time.
    t.window->addTranslatedWindow(registered);
    // A page reads the captions when told they changed: by then the translation has run.
    const Captions &captions = t.window->captions();
    QStringList namesSeen;
    QStringList regionsSeen;
    int changes = 0;
    // The values are read inside the slot and compared afterwards. If the signal came before the
    // captions were replaced, the lists would hold the English names and the comparison would
    // fail.
    connect(&captions, &Captions::captionsChanged, this, [&] {
        ++changes;
        namesSeen = captions.fieldLists().FieldNames();
        regionsSeen = captions.regions();
    });
    t.start();
    // One signal for the whole pass, not one for each replaced caption, so the pages rebuild their
    // lists once.
    QCOMPARE(changes, 1);
    QCOMPARE(namesSeen, names.split(u';'));
    QCOMPARE(regionsSeen, QStringList({QStringLiteral("Moscow"), QStringLiteral("Tver")}));
    QCOMPARE(check->text(), QStringLiteral("Отметка"));
    QCOMPARE(group->title(), QStringLiteral("Группа"));
    QCOMPARE(tool->text(), QStringLiteral("Кнопка"));
    QCOMPARE(derived->text(), QStringLiteral("Label me"));
    QCOMPARE(push->text(), QStringLiteral("Нажми"));
    QCOMPARE(push->toolTip(), QStringLiteral("Подсказка"));
    QCOMPARE(radio->text(), QStringLiteral("Выбери"));
    QCOMPARE(edit->placeholderText(), QStringLiteral("Впиши"));
    QCOMPARE(fixed->itemText(0), QStringLiteral("Выбор"));
    QCOMPARE(fixed->itemText(1), QStringLiteral("Группа"));
    QCOMPARE(data->itemText(0), QStringLiteral("Choose me"));
    QCOMPARE(asking->text(), QStringLiteral("Метка"));
    // Texts a window sets later are looked up the same way; one without a line is kept and
    // noted.
    QCOMPARE(captions.text(QStringLiteral("push ME")), QStringLiteral("Нажми"));
    // A text that is already translated has no line of its own and comes back unchanged, so
    // passing the same text through twice does no harm.
    QCOMPARE(captions.text(QStringLiteral("Нажми")), QStringLiteral("Нажми"));
    QCOMPARE(captions.text(QStringLiteral("Nothing like me")), QStringLiteral("Nothing like me"));
    QVERIFY(t.window->untranslatedTexts().contains(QStringLiteral("Nothing like me")));
    // This dialog's parent is the main window, yet it keeps its English text, as it was not
    // registered.
    QCOMPARE(dialogCheck->text(), QStringLiteral("Check me"));
    QCOMPARE(registeredCheck->text(), QStringLiteral("Отметка"));
    // What the pass did: the file, and each caption it found no line for, where it is.
    QCOMPARE(t.window->translation().file, local.filePath(QStringLiteral("Strings.txt")));
    QVERIFY(t.window->translation().replaced > 5);
    const auto missing = t.window->translation().missing;
    // Exactly one entry is expected. Its place is written as the window's object name, a slash and
    // the control's object name, so a control without a name would be harder to find in the
    // report.
    QCOMPARE(std::count_if(missing.begin(), missing.end(),
                           [](const UntranslatedCaption &c) {
                               return c.where == QLatin1String("Registered/Lonely") &&
                                      c.caption == QLatin1String("No line for me");
                           }),
             1);
    // The captions answer what the Strings page holds now, translated.
    QCOMPARE(captions.caption(QStringLiteral("ImpossibleOperation")),
             QStringLiteral("Операция невозможна"));
    QCOMPARE(captions.caption(QStringLiteral("ImpossibleOperation")),
             t.window->stringsPage()->caption(QStringLiteral("ImpossibleOperation")));
    QCOMPARE(captions.caption(QStringLiteral("Total")),
             QStringLiteral("Total")); // empty right side
    // A caption that holds a list is divided at ";": the line of five parts gives five column
    // titles in the same order.
    QCOMPARE(
        captions.captionList(QStringLiteral("SheduleCaption")),
        QStringList({QStringLiteral("№"), QStringLiteral("Название дня"), QStringLiteral("Дата"),
                     QStringLiteral("Место"), QStringLiteral("Ссылка")}));
    // A name that no label of the Strings page has gives an empty text, not the name itself.
    QCOMPARE(captions.caption(QStringLiteral("NoSuchLabel")), QString());
    // The field names follow the translated caption; the keys stay.
    QCOMPARE(captions.fieldLists().FieldNames(), names.split(u';'));
    // A fresh FieldLists holds the designed keys. They must survive the translation, because the
    // database file uses them.
    QCOMPARE(captions.fieldLists().FieldKeys(), FieldLists().FieldKeys());
    // TEAM is the key whose English name is Club, the fifth part of the caption, so it must answer
    // with the fifth Russian name.
    QCOMPARE(captions.fieldLists().nameOf(QStringLiteral("TEAM")), QStringLiteral("Клуб"));

    EventSettingsPage *settings = t.window->eventSettingsPage();
    // The labels of the page are searched by text, so the check does not depend on their object
    // names. The translated title shows that the letter case of the line is ignored and that the
    // first of the two matching lines wins.
    const auto labels = settings->findChildren<QLabel *>();
    QStringList texts;
    for (const QLabel *l : labels)
        texts.append(l->text());
    QVERIFY(texts.contains(QStringLiteral("Название соревнований")));
    QVERIFY(!texts.contains(QStringLiteral("Event title")));
    QCOMPARE(settings->schedule()->horizontalHeaderItem(1)->text(), QStringLiteral("Название дня"));
    // Push buttons and hints are translated; a window title without a line stays.
    QCOMPARE(settings->optimizationButton()->text(), QStringLiteral("Сохранить"));
    QCOMPARE(t.window->pageButton(Page::HardwareTS)->toolTip(), QStringLiteral("Оборудование"));
    QCOMPARE(t.window->windowTitle(), QStringLiteral("Orvanta terminal"));

    QCOMPARE(captions.regions(), QStringList({QStringLiteral("Moscow"), QStringLiteral("Tver")}));
    QCOMPARE(captions.countries(), QStringList({QStringLiteral("RUS"), QStringLiteral("KMS")}));
}

// The path names a folder that does not exist, as opposed to an empty one. The terminal has to
// start with its designed English texts and empty choice lists, and without an error.
void TestRiridur::withoutLocalFolder() {
    QTemporaryDir empty;
    TerminalFixture t({empty.filePath(QStringLiteral("Local"))});
    t.start();
    const Captions &captions = t.window->captions();
    QCOMPARE(captions.fieldLists().FieldNames(), FieldLists().FieldNames());
    QCOMPARE(captions.caption(QStringLiteral("ImpossibleOperation")),
             QStringLiteral("Impossible operation"));
    QVERIFY(captions.regions().isEmpty());
    QVERIFY(captions.countries().isEmpty());
    QCOMPARE(t.window->currentPage(), int(Page::StartScreenTS));
}

void TestRiridur::pagesFillTheirBoxesAfterTranslation() {
    QTemporaryDir local;
    writeFile(local.filePath(QStringLiteral("Strings.txt")),
              QByteArray("\xEF\xBB\xBF") +
                  QStringLiteral("Fast;Normal;Slow;Economy=Быстро;Обычно;Медленно;Эконом\r\n"
                                 "#;Day title;Day date;Day place;URL=№;День;Дата;Место;Ссылка\r\n")
                      .toUtf8());
    TerminalFixture t({local.path()});
    auto *speeds = t.window->page(Page::HardwareTS)->findChild<QComboBox *>("ActiveSpeed");
    QTableWidget *schedule = t.window->eventSettingsPage()->schedule();
    // Reads both controls anew at each call: the item texts of the speed box followed by the
    // column titles of the schedule. With four speeds and five columns that makes nine texts in a
    // fixed order.
    const auto shown = [&] {
        QStringList speedTexts;
        for (int i = 0; i < speeds->count(); ++i)
            speedTexts.append(speeds->itemText(i));
        QStringList titles;
        for (int c = 0; c < schedule->columnCount(); ++c)
            titles.append(schedule->horizontalHeaderItem(c)->text());
        return speedTexts + titles;
    };
    // Made before the translation ran: the designed texts.
    QCOMPARE(shown(), QStringList({"Fast", "Normal", "Slow", "Economy", "#", "Day title",
                                   "Day date", "Day place", "URL"}));
    // Nothing but start() happens between the two comparisons, so the pages themselves must refill
    // the box and the headers when the captions change.
    t.start();
    // The pages follow the captions themselves.
    QCOMPARE(shown(), QStringList({"Быстро", "Обычно", "Медленно", "Эконом", "№", "День", "Дата",
                                   "Место", "Ссылка"}));
}

void TestRiridur::settingsRestoredAtNextStart() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    {
        // Each block is one run of the terminal. The fixture is destroyed at the closing brace,
        // and that is when the page and the file name are stored for the next block.
        TerminalFixture t;
        t.start();
        t.answers = {path};
        QTest::mouseClick(t.window->fileOpenButton(), Qt::LeftButton);
        QCOMPARE(t.event->journal().databasePath(), path);
        QTest::mouseClick(t.window->pageButton(Page::BaseSettingsTS), Qt::LeftButton,
                          Qt::ControlModifier);
        QCOMPARE(t.window->currentPage(), int(Page::DebugTS));
    } // closing writes the page and the file
    // The page is stored as the text of its number, and that number is read again at the next
    // start. Renumbering the pages would make stored settings open a different page.
    QCOMPARE(storedSettings().value(QStringLiteral("Page")).toString(), QStringLiteral("6"));
    QCOMPARE(storedSettings().value(QStringLiteral("FileName")).toString(), path);
    {
        TerminalFixture t;
        t.start();
        // No path was given to this fixture, so the open file can only come from the stored name.
        QCOMPARE(t.event->journal().databasePath(), path);
        QCOMPARE(t.event->table().Count(), 1);
        QCOMPARE(t.window->currentPage(), int(Page::DebugTS));
        // The title bar names the event, then its file.
        QCOMPARE(t.window->windowTitle(),
                 QStringLiteral("Orvanta terminal - Spring cup - ") + path);
        QVERIFY(t.window->debugPage()->baseFilename()->text() == path);
        // Leaves the window on another page, so the next block shows that the page is stored anew
        // at each end and not only the first time.
        t.window->showPage(Page::StringsTS);
    }
    {
        TerminalFixture t;
        t.start();
        QCOMPARE(t.window->currentPage(), int(Page::StringsTS));
    }
    // The file is deleted between two runs; the stored name still points to it when the next one
    // starts.
    QVERIFY(QFile::remove(path));
    {
        TerminalFixture t; // the file is gone: no database open at shutdown
        t.start();
        QVERIFY(!t.event->journal().isOpen());
    }
    // A run that ends without an open database stores an empty name, so the vanished file is not
    // tried again at later starts.
    QCOMPARE(storedSettings().value(QStringLiteral("FileName")).toString(), QString());
    TerminalFixture t;
    t.start();
    QVERIFY(!t.event->journal().isOpen());
    QCOMPARE(t.window->currentPage(), int(Page::StartScreenTS));
}

void TestRiridur::storedFileThatNoLongerExists() {
    QTemporaryDir dir;
    // A page other than the start screen is stored together with a file that is missing. The page
    // alone must not bring the window to a place that needs an event.
    storedSettings().setValue(QStringLiteral("Page"), QStringLiteral("4"));
    storedSettings().setValue(QStringLiteral("FileName"),
                              dir.filePath(QStringLiteral("gone.riridur")));
    TerminalFixture t;
    t.start();
    QVERIFY(!t.event->journal().isOpen());
    QCOMPARE(t.window->currentPage(), int(Page::StartScreenTS));
    QVERIFY(!t.window->pageButton(Page::CompetitorsTS)->isEnabled());
    // Trying the stored name must not create the file: an empty database at that path would look
    // like an event that lost its data.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("gone.riridur"))));
}

void TestRiridur::commandLineDatabaseOpensLikeTheOpenCommand() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    TerminalFixture t({}, QSize(1366, 768), path);
    t.start();
    // The path was given at the start, so no file dialog may be asked for.
    QVERIFY(t.requests.isEmpty());
    QCOMPARE(t.event->journal().databasePath(), path);
    QCOMPARE(t.window->currentPage(), int(Page::BaseSettingsTS));
    // The name is stored as soon as the file is open. The window has not been closed here, so this
    // does not rest on an orderly end of the program.
    QCOMPARE(storedSettings().value(QStringLiteral("FileName")).toString(), path);
    QCOMPARE(t.event->table().Count(), 1);
}

void TestRiridur::openCommand() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    TerminalFixture t;
    t.start();
    // The fixture has no answer ready, which stands for a dialog closed without a choice. The
    // request is still recorded, and the window must stay as it was.
    QTest::mouseClick(t.window->fileOpenButton(), Qt::LeftButton); // cancelled
    QCOMPARE(t.requests.size(), 1);
    QCOMPARE(t.requests[0].mode, PathRequest::Mode::OpenExisting);
    QCOMPARE(t.requests[0].title, QStringLiteral("Open database"));
    QCOMPARE(t.requests[0].filter, QStringLiteral("Orvanta terminal database (*.riridur)"));
    QCOMPARE(t.requests[0].defaultSuffix, QStringLiteral("riridur"));
    QVERIFY(!t.event->journal().isOpen());
    QCOMPARE(t.window->currentPage(), int(Page::StartScreenTS));

    t.answers = {path};
    QTest::mouseClick(t.window->fileOpenButton(), Qt::LeftButton);
    QCOMPARE(t.window->currentPage(), int(Page::BaseSettingsTS));
    QCOMPARE(t.window->windowTitle(), QStringLiteral("Orvanta terminal - Spring cup - ") + path);
    EventSettingsPage *page = t.window->eventSettingsPage();
    QCOMPARE(page->eventTitle()->toPlainText(), QStringLiteral("Spring cup"));
    // The database has two days, and the number appears in three places that have to agree: this
    // field, the upper limit of the day selector and the number of schedule rows.
    QCOMPARE(page->numOfDays()->text(), QStringLiteral("2"));
    QVERIFY(page->numOfDays()->isReadOnly());
    QCOMPARE(page->dayUpDown()->maximum(), 2);
    QCOMPARE(page->director()->text(), QStringLiteral("Director"));
    QCOMPARE(page->schedule()->rowCount(), 2); // below the header row
    // Rows and columns count from 0, so row 1 is the second day: its number in column 0 and its
    // place in column 3.
    QCOMPARE(page->schedule()->item(1, 0)->text(), QStringLiteral("2"));
    QCOMPARE(page->schedule()->item(1, 3)->text(), QStringLiteral("Forest"));
    QCOMPARE(storedSettings().value(QStringLiteral("FileName")).toString(), path);
    // The load ends with a compaction: the file now starts with the byte-order mark.
    QVERIFY(readFile(path).startsWith("\xEF\xBB\xBF"));
}

// A load that passed over lines says so in the status line until the next command; a clean
// load says nothing.
void TestRiridur::loadTellsSkippedLinesInStatus() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    // Three additions to a good file: a line with an unknown first letter and a line without a tab
    // are the two counted as skipped. The third has no line end, so it is taken for an unfinished
    // write, reported separately and not loaded as a competitor.
    writeFile(path, twoDayDatabase() + "x000001\tforeign\r\nno tab\r\nc000009\ttorn");
    TerminalFixture t({}, QSize(1366, 768), path);
    t.start();
    QCOMPARE(t.event->table().Count(), 1);
    auto *status = t.window->findChild<QLabel *>(QStringLiteral("WaitStatus"));
    QVERIFY(status);
    QCOMPARE(status->text(), QStringLiteral("Lines skipped while loading: 2. The unfinished last "
                                            "line is kept in the backup only."));

    t.answers = {path};
    // The first load ended with a compaction that left the bad lines out. Loading the same path
    // again is therefore clean, and the old message has to go.
    QTest::mouseClick(t.window->fileOpenButton(), Qt::LeftButton); // the compacted file
    QCOMPARE(status->text(), QString());
}

void TestRiridur::waitsForHeldFileWithStatus() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    TerminalFixture t({}, QSize(1366, 768), path);
    t.start();
    TEventJournal &journal = t.event->journal();
    // A flush with nothing queued would have no reason to touch the file, so a new competitor is
    // made and queued first. The file already holds c000001, hence the key c000002 expected
    // further down.
    const int row = t.event->table().AddBlankRecord(t.event->table().NewCompetitorKey());
    t.event->table().SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("Petrova"));
    journal.QueueChange(row);

    auto other = std::make_unique<DatabaseLock>(); // another terminal holds the file
    QCOMPARE(other->tryAcquire(path), DatabaseLock::Outcome::Acquired);
    QStringList shown;
    // The hook stands for the time between two attempts. The lock is dropped during the fifth
    // wait, so five attempts find the file held and the next one writes.
    t.pump->onWait = [&](int ms) {
        QCOMPARE(ms, 300);
        shown.append(t.window->waitStatus()->text());
        if (shown.size() == 5)
            other.reset();
    };
    t.window->showPage(Page::DebugTS);
    QTest::mouseClick(t.window->debugPage()->saveChangesButton(), Qt::LeftButton);
    QCOMPARE(shown.size(), 5); // well beyond the passes a persistent failure gets
    for (const QString &s : shown)
        QCOMPARE(s, QStringLiteral("Waiting for the database file"));
    // The waiting text must not stay behind once the command is over.
    QCOMPARE(t.window->waitStatus()->text(), QString());
    QVERIFY(journal.PendingChanges().isEmpty());
    // Appended as the last line once the file was released.
    const QList<QByteArray> lines = readFile(path).trimmed().split('\n');
    // The line must be the last one: a flush appends to the file and leaves what was there in
    // place.
    QVERIFY2(lines.last().startsWith("c000002\t"), lines.last().constData());
    QVERIFY(lines.last().contains("\tPetrova"));
    // After the flush the debug page shows the length of the file in bytes, the new line included.
    QCOMPARE(t.window->debugPage()->timeE2()->text(), QString::number(readFile(path).size()));
    QCOMPARE(t.window->debugPage()->saveList()->count(), 0);
}

void TestRiridur::commandsWhileWaitingAreRefused() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    const QString otherPath = dir.filePath(QStringLiteral("other.riridur"));
    writeFile(path, twoDayDatabase());
    writeFile(otherPath, twoDayDatabase());
    TerminalFixture t({}, QSize(1366, 768), path);
    t.start();
    const int row = t.event->table().AddBlankRecord(t.event->table().NewCompetitorKey());
    t.event->journal().QueueChange(row);
    auto other = std::make_unique<DatabaseLock>();
    QCOMPARE(other->tryAcquire(path), DatabaseLock::Outcome::Acquired);
    // An answer is ready on purpose. If the Open click below were not refused, it would switch to
    // the other file, and the path compared at the end would show it.
    t.answers = {otherPath};
    int waits = 0;
    t.pump->onWait = [&](int) {
        // Only the first wait clicks. Clicking in each one would repeat the same refusal and hide
        // how many waits the flush itself made.
        if (++waits == 1) {
            // The user goes on clicking while the flush waits.
            QTest::mouseClick(t.window->clockPanel(), Qt::LeftButton);
            QTest::mouseClick(t.window->fileOpenButton(), Qt::LeftButton);
            QTest::mouseClick(t.window->fileNewButton(), Qt::LeftButton);
            QTest::mouseClick(t.window->debugPage()->loadAllButton(), Qt::LeftButton);
        }
        if (waits == 3)
            other.reset();
    };
    t.window->showPage(Page::DebugTS);
    QTest::mouseClick(t.window->debugPage()->saveChangesButton(), Qt::LeftButton);
    QCOMPARE(waits, 3); // no nested command waited
    // The refusal has to come before the file dialog, so the user is not asked for a path that
    // would then be ignored.
    QVERIFY(t.requests.isEmpty());
    QCOMPARE(t.event->journal().databasePath(), path);
    // One competitor from the file and the one added above. A reload in the middle of the flush
    // would have brought the table back to one.
    QCOMPARE(t.event->table().Count(), 2);
    QVERIFY(t.event->journal().PendingChanges().isEmpty());
    QCOMPARE(t.window->currentPage(), int(Page::DebugTS));
}

void TestRiridur::persistentFailureShownAndNothingLost() {
    // Held by pointer so that the folder can be removed while the window still has the database
    // open.
    auto dir = std::make_unique<QTemporaryDir>();
    const QString path = dir->filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    TerminalFixture t({}, QSize(1366, 768), path);
    t.start();
    const int row = t.event->table().AddBlankRecord(t.event->table().NewCompetitorKey());
    t.event->journal().QueueChange(row);
    // Unlike a file that is held elsewhere, a folder that is gone is no reason to keep waiting:
    // the command has to give up and report it.
    dir.reset(); // the folder of the database is gone

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString message;
    // The answer is arranged before the click, because the click does not return until the message
    // box has been closed.
    answerModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        icon = box->icon();
        message = box->text();
        box->accept();
    });
    t.window->showPage(Page::DebugTS);
    QTest::mouseClick(t.window->debugPage()->saveChangesButton(), Qt::LeftButton);
    QCOMPARE(icon, QMessageBox::Critical);
    QVERIFY(!message.isEmpty());
    // The change stays queued after the failure and stays in the list on the debug page, so a
    // later attempt can still write it.
    QCOMPARE(t.event->journal().PendingChanges().size(), 1);
    QCOMPARE(t.window->debugPage()->saveList()->count(), 1);
    QCOMPARE(t.window->waitStatus()->text(), QString());
}

void TestRiridur::clockPanelClickOnHeldFileIsSilent() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    TerminalFixture t({}, QSize(1366, 768), path);
    t.start();
    const qint32 position = t.event->journal().ReadPosition();
    DatabaseLock other;
    QCOMPARE(other.tryAcquire(path), DatabaseLock::Outcome::Acquired);
    // Starting the window may already have waited, so only the difference counts.
    const int waitsBefore = t.pump->waits;
    QTest::mouseClick(t.window->clockPanel(), Qt::LeftButton); // a message box would block here
    // A click on the clock gives up after a single wait, whereas the save button goes on for as
    // long as the file is held. Reading can be tried again at the next click, with nothing lost.
    QCOMPARE(t.pump->waits - waitsBefore, 1);
    // An unchanged position means that nothing was read, and the next attempt starts at the same
    // place.
    QCOMPARE(t.event->journal().ReadPosition(), position);
    QVERIFY(!QApplication::activeModalWidget());
}

// A command that takes long (here: until the clock has ticked, at most 3 s) leaves the window's
// thread running: the main clock's timer fires meanwhile and the panel shows the new time.
void TestRiridur::clockTicksWhileACommandRuns() {
    TerminalFixture t;
    t.start();
    // The fixture's clock stands still at the time set here, so the panel can show only 09:59:59,
    // however long the test takes.
    t.clock->setTimeOfDay(QTime(9, 59, 59, 50));
    std::atomic<bool> ticked{false};
    QString statusMeanwhile;
    // The lambda is queued for the window's thread and runs once that thread handles events, which
    // it does inside runJournal below.
    QTimer::singleShot(0, t.window.get(), [&] {
        auto *timer = const_cast<QTimer *>(&t.window->mainClock().timer());
        // An expiry of the timer is made by hand: QTimer accepts an event that carries its own id
        // and emits its timeout, so the test need not wait for real time to pass. The cast is
        // needed because the clock hands its timer out as const, while sendEvent() takes a
        // receiver it may change.
        QTimerEvent expiry(timer->timerId());
        QCoreApplication::sendEvent(timer, &expiry);
        statusMeanwhile = t.window->waitStatus()->text();
        ticked = true;
    });
    bool tickedBeforeTheEnd = false;
    // This function runs beside the window's thread and keeps the command going until the tick has
    // been seen. If the window's thread were blocked, the flag would stay false until the 3 s are
    // over and the check would fail instead of hanging.
    t.window->runJournal([&] {
        const QDeadlineTimer deadline(3000);
        while (!ticked && !deadline.hasExpired())
            QThread::msleep(1);
        tickedBeforeTheEnd = ticked;
        return JournalResult{};
    });
    QVERIFY(tickedBeforeTheEnd);
    QCOMPARE(t.window->clockPanel()->text(), QStringLiteral("09:59:59"));
    QCOMPARE(statusMeanwhile, QStringLiteral("Waiting for the database file"));
}

// While a whole-file load runs (here it waits for a file another terminal holds), the status
// says so and the pages and buttons that reach the event are off; the hardware page stays on.
// Afterwards everything is back and the load is complete.
void TestRiridur::loadShowsItRunsAndKeepsTheEventControlsOff() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    // The window starts without an event, so that the load is begun by the Open button after the
    // hook below is in place.
    TerminalFixture t;
    t.start();
    auto other = std::make_unique<DatabaseLock>();
    QCOMPARE(other->tryAcquire(path), DatabaseLock::Outcome::Acquired);
    // What the window looked like during one wait. The values are collected in the hook and
    // checked after the command, since a failed check inside the hook would leave only the hook
    // and not the test.
    struct Seen {
        QString status;
        bool settingsPage, debugPage, hardwarePage, fileOpen, fileNew, settingsButton;
    };
    QList<Seen> seen;
    t.pump->onWait = [&](int) {
        EventSettingsPage *page = t.window->eventSettingsPage();
        // The values are assigned by position, so their order must follow the members of Seen.
        seen.append(
            {t.window->waitStatus()->text(), page->isEnabled(), t.window->debugPage()->isEnabled(),
             t.window->page(Page::HardwareTS)->isEnabled(), t.window->fileOpenButton()->isEnabled(),
             t.window->fileNewButton()->isEnabled(),
             t.window->pageButton(Page::BaseSettingsTS)->isEnabled()});
        // Two waits are enough to see that the controls stay off from one attempt to the next.
        if (seen.size() == 2)
            other.reset();
    };
    t.answers = {path};
    QTest::mouseClick(t.window->fileOpenButton(), Qt::LeftButton);
    QCOMPARE(seen.size(), 2);
    for (const Seen &s : seen) {
        // A load has a status text of its own; other commands show the one about waiting for the
        // file.
        QCOMPARE(s.status, QStringLiteral("Loading the database file"));
        QVERIFY(!s.settingsPage);
        QVERIFY(!s.debugPage);
        QVERIFY(s.hardwarePage);
        QVERIFY(!s.fileOpen);
        QVERIFY(!s.fileNew);
        QVERIFY(!s.settingsButton);
    }
    // The table is read only now: the load is finished, and the file was complete when it was
    // released.
    QCOMPARE(t.event->table().Count(), 1);
    QCOMPARE(t.window->waitStatus()->text(), QString());
    QVERIFY(t.window->eventSettingsPage()->isEnabled());
    QVERIFY(t.window->debugPage()->isEnabled());
    QVERIFY(t.window->fileOpenButton()->isEnabled());
    QVERIFY(t.window->fileNewButton()->isEnabled());
    QVERIFY(t.window->pageButton(Page::BaseSettingsTS)->isEnabled());
    QCOMPARE(t.window->eventSettingsPage()->eventTitle()->toPlainText(),
             QStringLiteral("Spring cup"));
}

// The dialogs open where the event is: the database's folder, else the folder of the last path
// given (at start the stored database's, also when that file is gone); they are asked on the
// window's thread also when a compaction running beside it asks.
void TestRiridur::fileDialogsOpenInTheEventsFolder() {
    // Two separate folders, so that the folder a dialog proposes tells where it came from: the
    // stored path or the open database.
    QTemporaryDir eventDir;
    QTemporaryDir lastDir;
    const QString path = eventDir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    storedSettings().setValue(QStringLiteral("FileName"),
                              lastDir.filePath(QStringLiteral("gone.riridur")));
    TerminalFixture t;
    t.start();
    const QString eventFolder = QFileInfo(path).absolutePath();
    QTest::mouseClick(t.window->fileOpenButton(), Qt::LeftButton); // cancelled
    QCOMPARE(t.requests.last().folder, QFileInfo(lastDir.path()).absoluteFilePath());

    t.answers = {path};
    QTest::mouseClick(t.window->fileOpenButton(), Qt::LeftButton);
    // The request is recorded as the dialog opens, before its answer has any effect. It still
    // shows the old folder, and only the dialog after it can show the event's.
    QCOMPARE(t.requests.last().folder, QFileInfo(lastDir.path()).absoluteFilePath());
    QTest::mouseClick(t.window->fileOpenButton(), Qt::LeftButton); // cancelled
    QCOMPARE(t.requests.last().folder, eventFolder);

    // The permanent reader's output file: a save dialog that replaces nothing (it appends).
    t.window->showPage(Page::HardwareTS);
    auto *reader =
        t.window->page(Page::HardwareTS)->findChild<QToolButton *>(QStringLiteral("OpenReaderOut"));
    QVERIFY(reader);
    reader->click();
    const PathRequest readerRequest = t.requests.last();
    QCOMPARE(readerRequest.mode, PathRequest::Mode::Save);
    // The reader's lines are added to what the file holds, so asking whether to replace it would
    // be misleading.
    QVERIFY(!readerRequest.confirmOverwrite);
    QCOMPARE(readerRequest.filter, QStringLiteral("CSV files (*.csv)"));
    QCOMPARE(readerRequest.defaultSuffix, QStringLiteral("csv"));
    QCOMPARE(readerRequest.folder, eventFolder);

    // A new event is proposed in the open event's folder.
    QTest::mouseClick(t.window->fileNewButton(), Qt::LeftButton);
    QCOMPARE(t.newEventProposals.last().folder, eventFolder);
    // There is one entry for each request, and each must be true: a dialog may be shown only from
    // the thread of the window.
    QCOMPARE(t.requestOnWindowThread, QList<bool>(t.requests.size(), true));
}

namespace {
// The ways in which an open event can be left. Opening the same file again is one of them, since a
// load replaces the table and the queue just as another file does.
enum class Action { New, Open, OpenSame, Close };

// Only presses the control. The answers for the dialog and for the question must be in the fixture
// beforehand, because the click or close() runs through to its end before it returns.
void runAction(TerminalFixture &t, Action action) {
    switch (action) {
    case Action::New:
        QTest::mouseClick(t.window->fileNewButton(), Qt::LeftButton);
        break;
    case Action::Open:
    // Both cases use the same button; the path in t.answers makes the difference.
    case Action::OpenSame:
        QTest::mouseClick(t.window->fileOpenButton(), Qt::LeftButton);
        break;
    case Action::Close:
        t.window->close();
        break;
    }
}

// The event left the window: another database, a new one, or the window closed.
bool actionDone(TerminalFixture &t, Action action, const QString &firstPath) {
    switch (action) {
    case Action::New: // the new event's file is open
        // The new file is named after the event, so the name "Fresh" given in the answers appears
        // as Fresh.riridur.
        return t.event->journal().databasePath().endsWith(QLatin1String("/Fresh.riridur"));
    case Action::Open:
        return t.event->journal().databasePath() != firstPath;
    case Action::OpenSame: // loaded again: nothing queued is left either way
        return t.event->journal().PendingChanges().isEmpty();
    case Action::Close:
        return !t.window->isVisible();
    }
    // Reached by none of the four actions; the function needs a value after a switch without a
    // default.
    return false;
}
} // namespace

void TestRiridur::unwrittenLinesAskFirst_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("answer");
    const struct {
        const char *name;
        Action action;
    } actions[] = {{"new", Action::New},
                   {"open", Action::Open},
                   {"open the same file", Action::OpenSame},
                   {"close", Action::Close}};
    const struct {
        const char *name;
        UnwrittenAnswer answer;
    } answers[] = {{"cancel", UnwrittenAnswer::Cancel},
                   {"discard", UnwrittenAnswer::Discard},
                   {"write again", UnwrittenAnswer::WriteAgain}};
    // Four actions and three answers give twelve rows, named like "open the same file, write
    // again". The enum values travel as int and are turned back in the test.
    for (const auto &a : actions)
        for (const auto &b : answers)
            QTest::addRow("%s, %s", a.name, b.name) << int(a.action) << int(b.answer);
}

// A competitor line a flush gave up on is still queued: opening another file, making a new one
// and closing the window ask first.
void TestRiridur::unwrittenLinesAskFirst() {
    QFETCH(int, action);
    QFETCH(int, answer);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    const QString otherPath = dir.filePath(QStringLiteral("other.riridur"));
    writeFile(path, twoDayDatabase());
    writeFile(otherPath, twoDayDatabase());
    TerminalFixture t({}, QSize(1366, 768), path);
    t.start();
    // The file holds one competitor, so this one makes two in the table, which is the count a
    // cancelled action must leave.
    const int row = t.event->table().AddBlankRecord(t.event->table().NewCompetitorKey());
    t.event->table().SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("Petrova"));
    t.event->journal().QueueChange(row); // as a flush that gave up leaves it
    // Kept to show that an answer other than writing again leaves the file alone byte for byte.
    const QByteArray before = readFile(path);

    // Answers for all the actions are prepared at once; an action uses those its own dialogs ask
    // for, and the others stay unused.
    t.answers = {Action(action) == Action::OpenSame ? path : otherPath};
    t.newEventAnswers = {{QStringLiteral("Fresh"), dir.path(), 1}};
    t.unwrittenAnswers = {UnwrittenAnswer(answer)};
    runAction(t, Action(action));
    QCOMPARE(t.unwrittenQuestions.size(), 1);
    // One queued line that belongs to one competitor. The two numbers are counted separately, and
    // the settings have not been touched.
    QCOMPARE(t.unwrittenQuestions[0].unwritten.pendingLines, 1);
    QCOMPARE(t.unwrittenQuestions[0].unwritten.competitors, 1);
    QVERIFY(!t.unwrittenQuestions[0].unwritten.settings);
    QVERIFY(!t.unwrittenQuestions[0].newDatabase);

    const bool cancelled = UnwrittenAnswer(answer) == UnwrittenAnswer::Cancel;
    // Discard and WriteAgain both let the action go on; Cancel alone must stop it.
    QCOMPARE(actionDone(t, Action(action), path), !cancelled);
    if (cancelled) {
        QCOMPARE(t.event->journal().databasePath(), path);
        QCOMPARE(t.event->journal().PendingChanges().size(), 1);
        QCOMPARE(t.event->table().Count(), 2);
    }
    const bool written = UnwrittenAnswer(answer) == UnwrittenAnswer::WriteAgain;
    // The new surname reaches the old file only when the user chose to write. It has to be written
    // there before the window turns to another database.
    QCOMPARE(readFile(path).contains("\tPetrova"), written);
    if (!written && Action(action) != Action::OpenSame) // a load of it compacts it
        QCOMPARE(readFile(path), before);
}

// Writing is tried both for an opened file and for a newly made event, as the settings must land
// in the right file in either case. Discard and Cancel are tried once each.
void TestRiridur::unwrittenSettingsAskFirst_data() {
    QTest::addColumn<bool>("newDatabase");
    QTest::addColumn<int>("answer");
    QTest::newRow("open database, write again") << false << int(UnwrittenAnswer::WriteAgain);
    QTest::newRow("open database, discard") << false << int(UnwrittenAnswer::Discard);
    QTest::newRow("new event, write again") << true << int(UnwrittenAnswer::WriteAgain);
    QTest::newRow("new event, cancel") << true << int(UnwrittenAnswer::Cancel);
}

// Settings edits reach the file only with a compaction; opening another file asks first, and
// writing them is that compaction (for a new event, into the file made when it was named).
void TestRiridur::unwrittenSettingsAskFirst() {
    QFETCH(bool, newDatabase);
    QFETCH(int, answer);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    const QString otherPath = dir.filePath(QStringLiteral("other.riridur"));
    writeFile(path, twoDayDatabase());
    writeFile(otherPath, twoDayDatabase());
    TerminalFixture t({}, QSize(1366, 768), newDatabase ? QString() : path);
    t.start();
    const QString newPath = dir.filePath(QStringLiteral("new.riridur"));
    // With no event open, making one must not raise the question. The file exists from then on
    // under the name given, which is why it can be written to later without asking for a path.
    if (newDatabase) {
        t.newEventAnswers = {{QStringLiteral("new"), dir.path(), 1}};
        QTest::mouseClick(t.window->fileNewButton(), Qt::LeftButton);
        QVERIFY(t.unwrittenQuestions.isEmpty()); // nothing to lose yet
        QCOMPARE(t.event->journal().databasePath(), newPath);
    }
    EventSettingsPage *page = t.window->eventSettingsPage();
    // The whole title is selected so that the typed text replaces it. The keys go through the
    // control as a user's would, and that is what marks the settings as changed.
    page->eventTitle()->selectAll();
    QTest::keyClicks(page->eventTitle(), QStringLiteral("Night sprint"));

    t.answers = QStringList{otherPath};
    t.unwrittenAnswers = {UnwrittenAnswer(answer)};
    QTest::mouseClick(t.window->fileOpenButton(), Qt::LeftButton);
    QCOMPARE(t.unwrittenQuestions.size(), 1);
    QVERIFY(t.unwrittenQuestions[0].unwritten.settings);
    QCOMPARE(t.unwrittenQuestions[0].unwritten.competitors, 0);
    // False for the new event too, since its file was made when it was named.
    QVERIFY(!t.unwrittenQuestions[0].newDatabase);

    // The file that was open when the question came. Its content shows whether the edit was
    // written, whichever database is open afterwards.
    const QString written = newDatabase ? newPath : path;
    switch (UnwrittenAnswer(answer)) {
    case UnwrittenAnswer::WriteAgain:
        // The title has a line of its own in the database, and after the compaction that line
        // carries the new text.
        QVERIFY(readFile(written).contains("t000000\tNight sprint\r\n"));
        QCOMPARE(t.event->journal().databasePath(), otherPath);
        // The page must show the title of the file just opened, not the edit that was written to
        // the other one.
        QCOMPARE(page->eventTitle()->toPlainText(), QStringLiteral("Spring cup"));
        break;
    case UnwrittenAnswer::Discard:
        QVERIFY(!readFile(written).contains("Night sprint"));
        QCOMPARE(t.event->journal().databasePath(), otherPath);
        break;
    case UnwrittenAnswer::Cancel:
        QVERIFY(!readFile(written).contains("Night sprint"));
        // The path is chosen first and the question comes after it, so cancelling leaves one
        // request behind and the chosen path unused.
        QCOMPARE(t.requests.size(), 1); // the open dialog only
        QCOMPARE(t.event->journal().databasePath(), written);
        QCOMPARE(page->eventTitle()->toPlainText(), QStringLiteral("Night sprint"));
        break;
    }
}

// Writing again fails while the file is gone: the failure is shown and the question comes back,
// so the changes are never dropped without the user's word.
void TestRiridur::failedWriteAsksAgain() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    TerminalFixture t({}, QSize(1366, 768), path);
    t.start();
    const int row = t.event->table().AddBlankRecord(t.event->table().NewCompetitorKey());
    t.event->journal().QueueChange(row);
    // With the file moved away under the open window, writing to it fails, while the queued line
    // stays in memory.
    QVERIFY(QFile::rename(path, path + QStringLiteral(".away")));

    QString error;
    // Prepared for the box that reports the failure. The question itself is answered by the
    // fixture and needs no modal answer.
    answerModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        error = box->text();
        box->accept();
    });
    // The answers are used in order: the first leads to the write that fails, the second ends the
    // repeated question. With WriteAgain alone there would be nothing left to end it.
    t.unwrittenAnswers = {UnwrittenAnswer::WriteAgain, UnwrittenAnswer::Cancel};
    t.window->close();
    QCOMPARE(t.unwrittenQuestions.size(), 2);
    QVERIFY(!error.isEmpty());
    // Cancel stops the closing as well, so both the window and the queued line are still there.
    QVERIFY(t.window->isVisible());
    QCOMPARE(t.event->journal().PendingChanges().size(), 1);
}

void TestRiridur::unwrittenQuestionIsAMessageBox() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    TerminalFixture t({}, QSize(1366, 768), path);
    t.start();
    // The fixture normally answers the question itself; this lets the window show its real message
    // box, so that its buttons and text can be examined.
    t.realUnwrittenQuestion = true;
    const int row = t.event->table().AddBlankRecord(t.event->table().NewCompetitorKey());
    t.event->journal().QueueChange(row);

    QStringList buttons;
    QString text;
    answerModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        text = box->text() + u' ' + box->informativeText();
        for (QAbstractButton *b : box->buttons())
            buttons << b->objectName();
        // Enter takes the default button and Esc the escape button. They are set so that a key
        // pressed in haste either writes the changes or keeps them, and cannot discard them.
        QCOMPARE(box->defaultButton()->objectName(), QStringLiteral("WriteAgain"));
        QCOMPARE(box->escapeButton()->objectName(), QStringLiteral("Cancel"));
        box->findChild<QPushButton *>(QStringLiteral("Discard"))->click();
    });
    t.newEventAnswers = {{QStringLiteral("Fresh"), dir.path(), 1}};
    QTest::mouseClick(t.window->fileNewButton(), Qt::LeftButton);
    // The order in which a message box lists its buttons may differ by platform, so the names are
    // sorted before they are compared.
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("Cancel"), QStringLiteral("Discard"),
                                   QStringLiteral("WriteAgain")}));
    QVERIFY2(text.contains(QStringLiteral("1 competitor")), qPrintable(text));
    // Discarded: the new event took its place.
    QCOMPARE(t.event->journal().databasePath(), dir.filePath(QStringLiteral("Fresh.riridur")));
    QVERIFY(t.event->journal().PendingChanges().isEmpty());
}

// No one may be at the screen to answer a request to end the program: the window closes and
// the lines not written go to the log.
void TestRiridur::closeBySignalLogsWhatIsLost() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    TerminalFixture t({}, QSize(1366, 768), path);
    t.start();
    const int row = t.event->table().AddBlankRecord(t.event->table().NewCompetitorKey());
    t.event->table().SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("Petrova"));
    t.event->journal().QueueChange(row);
    // The announced messages are also a check: Qt Test fails the function when an expected message
    // does not arrive. They must be announced before the window is closed.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Closed with changes")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Not written: c000002\t.*Petrova")));
    t.window->closeWithoutAsking();
    QVERIFY(t.unwrittenQuestions.isEmpty());
    QVERIFY(!t.window->isVisible());
}

// A termination signal while a command runs closes the window once the command is over: the
// journal is not read while the command changes it.
void TestRiridur::closeBySignalWaitsForTheCommand() {
    TerminalFixture t;
    t.start();
    std::atomic<bool> asked{false};
    bool visibleMeanwhile = false;
    // Queued for the window's thread, so the request to close arrives while the command below is
    // still at work.
    QTimer::singleShot(0, t.window.get(), [&] {
        t.window->closeWithoutAsking();
        // Taken straight after the request: closeWithoutAsking() has returned, but the window must
        // still be there.
        visibleMeanwhile = t.window->isVisible();
        asked = true;
    });
    bool askedDuringCommand = false;
    // The command stays busy until the request has been made, or for 3 s at most, so the two are
    // sure to overlap.
    t.window->runJournal([&] {
        const QDeadlineTimer deadline(3000);
        while (!asked && !deadline.hasExpired())
            QThread::msleep(1);
        askedDuringCommand = asked;
        return JournalResult{};
    });
    QVERIFY(askedDuringCommand);
    QVERIFY(visibleMeanwhile);
    // The command is over, but the window does not close inside runJournal: the caller can still
    // use it. The events handled next carry out the closing.
    QVERIFY(t.window->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(!t.window->isVisible());
}

// The generated main() needs only the class declaration, so it may stand before the remaining test
// functions. The moc file is included after them, at the end.
QTEST_MAIN(TestRiridur)
// With no event the window opens on the start screen: large New and Open, the recent events,
// and the page buttons that need an event off, saying why.
void TestRiridur::startScreenWithoutAnEvent() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Spring cup.riridur"));
    writeFile(path, twoDayDatabase());
    {
        TerminalFixture t;
        t.start();
        QCOMPARE(t.window->currentPage(), int(Page::StartScreenTS));
        StartScreen *screen = t.window->startScreen();
        QVERIFY(screen->isVisible());
        for (QToolButton *b : {screen->newButton(), screen->openButton()}) {
            QVERIFY(b->isVisible());
            // The two buttons are meant for a finger on a touch screen and must be at least 90 px
            // high.
            QVERIFY(b->height() >= 90);
        }
        QCOMPARE(screen->newButton()->text(), QStringLiteral("New event"));
        QVERIFY(screen->recentButtons().isEmpty());
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("NoRecentEvents"))->isVisible());
        for (int i : {Page::StartTS, Page::FinishTS, Page::CoursesTS, Page::CompetitorsTS,
                      Page::BaseSettingsTS}) {
            QVERIFY(!t.window->pageButton(i)->isEnabled());
            // The reason is added on a line of its own after the button's usual hint, and it has
            // to disappear again once an event is open, as the comparison with plain "Competitors"
            // shows below.
            QVERIFY2(t.window->pageButton(i)->toolTip().endsWith(
                         QStringLiteral("\nOpen an event or create a new one first.")),
                     qPrintable(t.window->pageButton(i)->toolTip()));
        }
        QVERIFY(t.window->pageButton(Page::HardwareTS)->isEnabled());
        QVERIFY(!t.window->keyboardButton()->isVisible());

        // The start screen's button goes the same way as the one in the top bar: it asks for an
        // existing file, and a cancelled dialog changes nothing.
        QTest::mouseClick(screen->openButton(), Qt::LeftButton); // cancelled
        QCOMPARE(t.requests.size(), 1);
        QCOMPARE(t.requests[0].mode, PathRequest::Mode::OpenExisting);
        QCOMPARE(t.window->currentPage(), int(Page::StartScreenTS));
        t.answers = {path};
        QTest::mouseClick(screen->openButton(), Qt::LeftButton);
        QCOMPARE(t.window->currentPage(), int(Page::BaseSettingsTS));
        QCOMPARE(t.window->pageButton(Page::CompetitorsTS)->toolTip(),
                 QStringLiteral("Competitors"));
    }
    // Without this the second window would open the stored file at once and skip the start screen.
    // The list of recent events is stored apart from this name and keeps its entry.
    storedSettings().setValue(QStringLiteral("FileName"), QString());
    TerminalFixture t;
    t.start();
    QCOMPARE(t.window->currentPage(), int(Page::StartScreenTS));
    const QList<RecentEventButton *> recent = t.window->startScreen()->recentButtons();
    QCOMPARE(recent.size(), 1);
    // The name stands on the first line of the button; what follows the line break is not fixed
    // here.
    QVERIFY(recent[0]->text().startsWith(QStringLiteral("Spring cup\n")));
    // A recent event opens without a file dialog and ends like the Open command, on the settings
    // page with the page buttons enabled.
    QTest::mouseClick(recent[0], Qt::LeftButton);
    QCOMPARE(t.event->journal().databasePath(), path);
    QCOMPARE(t.event->table().Count(), 1);
    QCOMPARE(t.window->currentPage(), int(Page::BaseSettingsTS));
    QVERIFY(t.window->pageButton(Page::CompetitorsTS)->isEnabled());
}

// The rows go through the choices for a helper of 320x400 on a 1366x768 screen. On the right, 1000
// + 320 = 1320 still fits. On the left, a window at x 366 leaves room for the helper at 366 - 320
// = 46.
void TestRiridur::helperWindowPlacedBeside_data() {
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("expectedMain");
    QTest::addColumn<QRect>("expectedOther");
    QTest::addColumn<int>("least");
    const QSize other(320, 400);
    // A 1366x768 screen; the main window's least width; its top 96 px kept clear.
    QTest::newRow("room on the right") << QRect(0, 0, 1000, 700) << QRect(0, 0, 1000, 700)
                                       << QRect(QPoint(1000, 0), other) << 1000;
    QTest::newRow("room on the left") << QRect(366, 10, 1000, 700) << QRect(366, 10, 1000, 700)
                                      << QRect(QPoint(46, 10), other) << 1000;
    // The window leaves 136 px on its left and 137 px on its right, too little for 320. Moved to x
    // 0 it may take 1366 - 320 = 1046 px, which is not below its least width of 1000, so it is
    // narrowed and the helper starts at 1046.
    QTest::newRow("centred: narrowed to make room")
        << QRect(136, 76, 1093, 614) << QRect(0, 76, 1046, 614) << QRect(QPoint(1046, 76), other)
        << 1000;
    // Here the least width is 1100, more than the 1046 px left beside the helper, so the window
    // keeps its size. The helper goes into the lower right corner, at 1366 - 320 = 1046 and 768 -
    // 400 = 368.
    QTest::newRow("no room: over the lower right, clear of the top")
        << QRect(0, 0, 1366, 768) << QRect(0, 0, 1366, 768) << QRect(QPoint(1046, 368), other)
        << 1100;
}

void TestRiridur::helperWindowPlacedBeside() {
    QFETCH(QRect, main);
    QFETCH(QRect, expectedMain);
    QFETCH(QRect, expectedOther);
    QFETCH(int, least);
    // The calculation works on rectangles alone and needs no window. The size of the helper is
    // taken from the expected rectangle, so the rows need no column for it.
    const WindowPlacement p =
        placeBeside(QRect(0, 0, 1366, 768), main, expectedOther.size(), least, 96);
    QCOMPARE(p.main, expectedMain);
    QCOMPARE(p.other, expectedOther);
    // Whatever place was chosen, the helper must not cover the upper 96 px of the main window over
    // its whole width.
    QVERIFY(!p.other.intersects(QRect(p.main.topLeft(), QSize(p.main.width(), 96))));
}

// The station window opens beside the window, clear of its top bar (New and Open), and once
// closed the top bar's button brings it back.
void TestRiridur::virtualStationWindowComesBack() {
    TerminalFixture t;
    t.start();
    // Declared after the fixture and therefore destroyed before it, which is why the window has to
    // be told to forget it at the end of the test.
    QWidget station;
    station.setMinimumSize(300, 400);
    t.window->setVirtualStationWindow(&station);
    QCoreApplication::processEvents();
    QVERIFY(station.isVisible());
    // The button is there only to bring the station back, so it stays hidden while the station is
    // open.
    QVERIFY(!t.window->stationButton()->isVisible());
    for (QWidget *b : {static_cast<QWidget *>(t.window->fileNewButton()),
                       static_cast<QWidget *>(t.window->fileOpenButton())}) {
        // The two windows have no common parent, so both rectangles are compared in screen
        // coordinates.
        const QRect button(b->mapToGlobal(QPoint(0, 0)), b->size());
        // frameGeometry() includes the title bar and borders, which could cover a button even
        // where the content does not.
        QVERIFY(!station.frameGeometry().intersects(button));
    }
    station.close();
    QVERIFY(t.window->stationButton()->isVisible());
    QTest::mouseClick(t.window->stationButton(), Qt::LeftButton);
    QVERIFY(station.isVisible());
    QVERIFY(!t.window->stationButton()->isVisible());
    // The window must not keep a pointer to `station`, which is destroyed while the window still
    // exists.
    t.window->setVirtualStationWindow(nullptr);
}

// On a real screen (no size given) the window's geometry is stored at the end and restored at
// the next start: its size and place, and its maximised state.
void TestRiridur::windowComesBackAsLeft() {
    QRect left;
    {
        TerminalFixture t({}, QSize());
        t.start();
        // Slightly more than the least size of 1000x600 for a landscape screen, so the window is
        // not enlarged and the size differs from the minimum it might fall back to.
        t.window->setGeometry(20, 30, 1010, 610);
        QCoreApplication::processEvents();
        // The geometry is read back after the events and not assumed, because the platform may
        // adjust what was asked for.
        left = t.window->geometry();
    }
    QVERIFY(!storedSettings().value(QStringLiteral("WindowGeometry")).toByteArray().isEmpty());
    {
        TerminalFixture t({}, QSize());
        // Compared before start(): the stored geometry is already applied when the window is made,
        // so it does not first appear in another place.
        QCOMPARE(t.window->geometry(), left);
        t.start();
        t.window->showMaximized();
        QCoreApplication::processEvents();
    }
    TerminalFixture t({}, QSize());
    // The run before ended maximised, and that state too must be back before start() is called.
    QVERIFY(t.window->windowState().testFlag(Qt::WindowMaximized));
}

#include "test_riridur.moc"

// The start page inside the main window, driven by clicks and keys against the simulated
// station: starting from the keyboard, the keypad and the grid, nothing without a card, the
// start signal's target, the page's layout and the drawing of the grid.
#include "app/terminalfixture.h"
#include "finishpage.h"
#include "latecompetitors.h"
#include "mainclock.h"
#include "readoutlog.h"
#include "startclock.h"
#include "startpage.h"
#include "startpagewidgets.h"
#include "startquestiondialog.h"
#include "testhome.h"
#include "topbar.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <utility>

using Page = TRiridur::Page;

namespace {

// A competitor line of a one-day database with its start time of day 1.
QByteArray competitor(int key, const char *number, const char *cls, const char *start) {
    // The key is padded to six digits, so competitor 1 starts its line as "c000001". The five
    // fields written here are the key, the number, the class, the surname and the name.
    QByteArray line = "c" + QByteArray::number(key).rightJustified(6, '0') + '\t' + number + '\t' +
                      cls + "\tSurname\tName";
    // Columns count from the number as 0, which makes the name column 3 and lets the loop go on at
    // 4. The start time lands in column 16 and the other columns hold a single space, so a line
    // has 25 columns after its key.
    for (int column = 4; column < 25; ++column)
        line += column == 16 ? QByteArray("\t") + start : QByteArray("\t ");
    return line + "\r\n";
}

// The file opens with the UTF-8 byte order mark. Two competitors share 10:00:00 and the third
// starts a minute later. The tests count on this: the first start time fills two cells of the
// grid, and there is a second one to move on to.
QByteArray startDatabase() {
    return QByteArray("\xEF\xBB\xBF") + "h000000\tv5.01\t1\t1\t0\tDirector\tSecretary\r\n" +
           "t000000\tSpring cup\r\n" + "u000001\tSprint\t01.05\tPark\t\r\n" +
           competitor(1, "101", "M21", "10:00:00") + competitor(2, "102", "M21", "10:00:00") +
           competitor(3, "201", "W21", "10:01:00");
}

// The event hands its clock out as const, so the cast away from const is what lets a test set the
// time. The dynamic_cast to a reference throws std::bad_cast if the terminal runs on another kind
// of clock, instead of giving a null.
ManualClock &clockOf(TerminalFixture &t) {
    return const_cast<ManualClock &>(dynamic_cast<const ManualClock &>(t.event->clock()));
}

// Looks a control up on the start page by its object name and type. Renaming a control in the
// page, or changing its class to one that is not a T, makes the lookup fail.
template <typename T = QWidget> T *control(TerminalFixture &t, const char *name) {
    T *w = t.window->page(Page::StartTS)->findChild<T *>(QLatin1String(name));
    // qFatal ends the whole run, so callers use the result without a null check.
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Finds the key by its caption and clicks the middle of the rectangle that the key grid reports
// for it, so the tests do not depend on where a key sits. The row comes before the column here,
// the reverse of the start grid's calls below.
void clickKey(StartPage *page, const QString &caption) {
    for (int r = 0; r < StartDesk::KeyRows; ++r)
        for (int c = 0; c < StartDesk::KeyColumns; ++c)
            if (StartDesk::KeyCaption(r, c) == caption) {
                QTest::mouseClick(page->keyGrid(), Qt::LeftButton, {},
                                  page->keyGrid()->keyRect(r, c).center());
                return;
            }
    qFatal("no key %s", qPrintable(caption));
}

// Clicks the first cell that shows this number. The grid takes the column first and the row
// second, both in cellText and in cellRect; swapping them would hit another cell. A number that is
// not in the grid ends the run.
void clickCell(StartPage *page, const QString &number) {
    CurrentStartGrid *grid = page->grid();
    for (int r = 0; r < grid->rows(); ++r)
        for (int c = 0; c < grid->columns(); ++c)
            if (grid->cellText(c, r) == number) {
                QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(c, r).center());
                return;
            }
    qFatal("no cell %s", qPrintable(number));
}

// The rectangle is in the grid's own coordinates and holds for its present size, so it has to be
// fetched again after a resize. A number that is not shown gives a null rectangle, where clickCell
// would end the run.
QRect cellOf(StartPage *page, const QString &number) {
    CurrentStartGrid *grid = page->grid();
    for (int r = 0; r < grid->rows(); ++r)
        for (int c = 0; c < grid->columns(); ++c)
            if (grid->cellText(c, r) == number)
                return grid->cellRect(c, r);
    return {};
}

// The entries from top to bottom, each as number, tab and time, for example "101\t09:59:30".
QStringList historyTexts(StartPage *page) {
    QStringList out;
    for (int i = 0; i < page->history()->count(); ++i)
        out << page->history()->item(i)->text();
    return out;
}

// The terminal on the database, on the start page at 09:59:30, after the first card check.
struct StartTerminal {
    // The folder is declared first because db takes its path from it. Members are destroyed in
    // reverse order, so the terminal is gone before QTemporaryDir removes the files it works on.
    QTemporaryDir dir;
    QString db = dir.filePath(QStringLiteral("event.riridur"));
    std::unique_ptr<TerminalFixture> t;
    // Points into the terminal's window and is not owned here. It stays null until the constructor
    // has opened the page.
    StartPage *page = nullptr;

    explicit StartTerminal(QSize screen = QSize(1366, 768),
                           const QByteArray &database = startDatabase()) {
        writeFile(db, database);
        t = std::make_unique<TerminalFixture>(QStringList(), screen, db);
        // Every exchange takes a real station's round trip, through the driven pump.
        t->event->simulatedStation()->setLatency(25, t->event->pump());
        t->start();
        QApplication::setActiveWindow(t->window.get());
        clockOf(*t).setTimeOfDay(QTime(9, 59, 30));
        t->window->mainClock().MainTimerTimer();
        QTest::mouseClick(t->window->pageButton(Page::StartTS), Qt::LeftButton);
        page = t->window->startPage();
        page->desk().checkCard(); // the timer's first tick
    }
    SimulatedStation &station() { return *t->event->simulatedStation(); }
    // The started competitor takes the card away and the next one lays theirs, each seen by a
    // card check (the same card again is asked about).
    void nextCard() {
        station().takeCardAway();
        page->desk().checkCard();
        station().layCard();
        page->desk().checkCard();
    }
    QByteArray log() const { return readFile(dir.filePath(QStringLiteral("StartLog.txt"))); }
};

} // namespace

class TestStartPageInWindow : public QObject {
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.enter()); }
    void init() { storedSettings().clear(); }
    void enterStartsTheTypedNumber();
    void touchingACellStartsIt();
    void withoutACardNothingStarts();
    void signalCountsDownToTheNextStartTime();
    void logThatRefusesTheLineShowsAnError();
    void closingAsksForStartsNotLogged();
    void closingAsksForReadsNotStored();
    void numberNoCardHoldsTurnsTheBoxRed();
    void latecomerChosenIsStarted();
    void clockBoxSwitchesTheBigClock();
    void layoutFollowsTheWindow_data();
    void layoutFollowsTheWindow();
    void fontShrinksUntilTheNumberFits_data();
    void fontShrinksUntilTheNumberFits();
    void outcomeAndQuestionShowOnThePage();
    void startsAtARealPaceLandOnceInOrder();
};

// Every start says how it ended in the outcome line; a second start on the same card is asked
// about in a window with large buttons, Escape says no; a start without a card is red and
// sounds the error tone.
void TestStartPageInWindow::outcomeAndQuestionShowOnThePage() {
    StartTerminal s;
    QLabel *line = s.page->outcomeLine();
    QVERIFY(line->isVisible());
    const int keypadTop = s.page->keyGrid()->mapTo(s.page, QPoint(0, 0)).y();
    QTest::keyClicks(s.page->numberBox(), QStringLiteral("101"));
    QTest::keyClick(s.page->numberBox(), Qt::Key_Return);
    QCOMPARE(line->text(), QStringLiteral("101   Surname Name   M21   09:59:30"));
    QVERIFY(!line->styleSheet().contains(QStringLiteral("#C00000")));

    QString asked;
    QSize yesSize;
    answerModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<StartQuestionDialog *>(modal);
        QVERIFY(dialog);
        asked = dialog->questionText();
        yesSize = dialog->yesButton()->size();
        QVERIFY(dialog->yesButton()->isDefault());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::keyClicks(s.page->numberBox(), QStringLiteral("102"));
    QTest::keyClick(s.page->numberBox(), Qt::Key_Return);
    QVERIFY2(asked.contains(QStringLiteral("has not left the station since the start of 101")),
             qPrintable(asked));
    QVERIFY2(yesSize.height() >= 64 && yesSize.width() >= 160,
             qPrintable(QStringLiteral("%1x%2").arg(yesSize.width()).arg(yesSize.height())));
    QCOMPARE(s.log(), QByteArray("101\t09:59:30\t1\r\n"));
    QCOMPARE(s.page->numberBox()->text(), QStringLiteral("102"));
    QCOMPARE(line->text(), QStringLiteral("102 not started."));

    auto &tone = dynamic_cast<RecordingTone &>(s.t->event->tone());
    tone.clear();
    s.station().takeCardAway();
    s.page->desk().checkCard();
    QTest::keyClick(s.page->numberBox(), Qt::Key_Return);
    QVERIFY2(line->text().startsWith(QStringLiteral("102 NOT started: no card on the station")),
             qPrintable(line->text()));
    QVERIFY(line->styleSheet().contains(QStringLiteral("#C00000")));
    QCOMPARE(tone.played(),
             (QList<QPair<int, int>>{{StartDesk::ErrorToneHz, StartDesk::ErrorToneMs}}));
    // The outcome line never moves the keypad under a finger.
    QCOMPARE(s.page->keyGrid()->mapTo(s.page, QPoint(0, 0)).y(), keypadTop);
}

// At a real desk's pace against a station that takes a real one's time for each exchange: the
// next competitor's number is typed and entered while the card check reads the card, every
// time. Each start lands once, in the order entered.
void TestStartPageInWindow::startsAtARealPaceLandOnceInOrder() {
    constexpr int Starts = 20;
    QByteArray database = QByteArray("\xEF\xBB\xBF") +
                          "h000000\tv5.01\t1\t1\t0\tDirector\tSecretary\r\n" +
                          "t000000\tSpring cup\r\n" + "u000001\tSprint\t01.05\tPark\t\r\n";
    for (int i = 1; i <= Starts; ++i)
        database += competitor(i, QByteArray::number(i).constData(), "M21", "10:00:00");
    StartTerminal s(QSize(1366, 768), database);
    int typedInChecks = 0;
    int next = 0;
    bool inCheck = false;
    s.t->pump->onWait = [&](int) {
        if (!std::exchange(inCheck, false))
            return;
        QTest::keyClicks(s.page->numberBox(), QString::number(++next));
        QTest::keyClick(s.page->numberBox(), Qt::Key_Return);
        ++typedInChecks;
    };
    const int beeps = s.station().beepCount();
    QByteArray expected;
    for (int i = 1; i <= Starts; ++i) {
        const QTime at = QTime(9, 59, 0).addSecs(2 * i);
        clockOf(*s.t).setTimeOfDay(at);
        s.t->window->mainClock().MainTimerTimer();
        s.station().takeCardAway();
        s.page->desk().checkCard();
        s.station().layCard();
        inCheck = true;
        s.page->desk().checkCard(); // the start asked for inside it runs once it ends
        expected += QByteArray::number(i) + '\t' + at.toString(u"HH:mm:ss").toLatin1() + "\t1\r\n";
    }
    QCOMPARE(typedInChecks, Starts);
    QCOMPARE(s.log(), expected);
    QCOMPARE(s.station().beepCount(), beeps + Starts);
    QCOMPARE(s.page->history()->count(), Starts);
    QCOMPARE(s.page->desk().queuedStarts(), 0);
    QVERIFY(s.page->numberBox()->text().isEmpty());
}

void TestStartPageInWindow::enterStartsTheTypedNumber() {
    StartTerminal s;
    QCOMPARE(s.t->window->currentPage(), int(Page::StartTS));
    QVERIFY(s.page->numberBox()->hasFocus());
    QVERIFY(s.page->desk().cardCheckTimer().isActive());
    QCOMPARE(s.page->keyGrid()->cardCaption(), QStringLiteral("OK"));
    QCOMPARE(control<QLabel>(*s.t, "LineTime")->text(), QStringLiteral("10:00:00"));
    QCOMPARE(s.page->grid()->cellText(0, 0), QStringLiteral("101"));
    QCOMPARE(s.page->grid()->cellText(1, 0), QStringLiteral("102"));
    const int beeps = s.station().beepCount();

    QTest::keyClicks(s.page->numberBox(), QStringLiteral("101"));
    QTest::keyClick(s.page->numberBox(), Qt::Key_Return);
    QCOMPARE(s.station().cell(3).toHex(), QByteArray("65000000"));
    QCOMPARE(s.station().cell(1).toHex(), QByteArray("00095930"));
    QCOMPARE(s.station().beepCount(), beeps + 1);
    QCOMPARE(s.log(), QByteArray("101\t09:59:30\t1\r\n"));
    QCOMPARE(historyTexts(s.page), QStringList{QStringLiteral("101\t09:59:30")});
    QCOMPARE(s.page->history()->currentRow(), 0);
    QCOMPARE(control<QLabel>(*s.t, "StartedNumber")->text(), QStringLiteral("1"));
    QVERIFY(s.page->numberBox()->text().isEmpty());
    QVERIFY(s.page->numberBox()->hasFocus());

    // Keys on the keypad, then Enter from another control of the page.
    clockOf(*s.t).setTimeOfDay(QTime(9, 59, 40));
    s.t->window->mainClock().MainTimerTimer();
    s.nextCard();
    for (const char *key : {"1", "0", "3", "Bs", "2"})
        clickKey(s.page, QLatin1String(key));
    QCOMPARE(s.page->numberBox()->text(), QStringLiteral("102"));
    auto *clearing = control<QCheckBox>(*s.t, "ClearingCB");
    clearing->setFocus();
    QTest::keyClick(clearing, Qt::Key_Enter);
    QCOMPARE(s.station().beepCount(), beeps + 2);
    QCOMPARE(s.log(), QByteArray("101\t09:59:30\t1\r\n102\t09:59:40\t1\r\n"));
    QCOMPARE(s.page->history()->count(), 2);
    QCOMPARE(s.page->history()->currentRow(), 1);
    {
        // Entries 36 pixels high; the even one light grey, the selected one in the selection's
        // colour.
        QListWidget *h = s.page->history();
        const QRect first = h->visualItemRect(h->item(0));
        const QRect second = h->visualItemRect(h->item(1));
        QCOMPARE(first.height(), 36);
        const QImage shot = h->viewport()->grab().toImage();
        QCOMPARE(shot.pixelColor(first.topLeft() + QPoint(2, 2)), QColor::fromRgb(0xEFEFEF));
        QCOMPARE(shot.pixelColor(second.topLeft() + QPoint(2, 2)),
                 h->palette().color(QPalette::Highlight));
    }
    QVERIFY(clearing->isChecked()); // Enter did not toggle the box

    // Left and entered again: the history comes back from the log, the timer only while shown.
    QTest::mouseClick(s.t->window->pageButton(Page::HardwareTS), Qt::LeftButton);
    QVERIFY(!s.page->desk().cardCheckTimer().isActive());
    QTest::mouseClick(s.t->window->pageButton(Page::StartTS), Qt::LeftButton);
    QVERIFY(s.page->desk().cardCheckTimer().isActive());
    QCOMPARE(historyTexts(s.page),
             (QStringList{QStringLiteral("101\t09:59:30"), QStringLiteral("102\t09:59:40")}));
    QCOMPARE(control<QLabel>(*s.t, "StartedNumber")->text(), QStringLiteral("2"));
}

// Checks the cell colours for a typed number, a waiting one and a started one, and that a touch
// starts a number with no Enter.
void TestStartPageInWindow::touchingACellStartsIt() {
    StartTerminal s;
    // A fixed size keeps the sampled points well inside the cells whatever the window's layout
    // gives the grid.
    s.page->grid()->resize(400, 400);
    // Grabs the grid anew on each call, so a colour read after a start shows the state at that
    // moment.
    auto pixel = [&](QPoint at) { return s.page->grid()->grab().toImage().pixelColor(at); };
    // The number being typed shows yellow, the others dark green.
    clickKey(s.page, QStringLiteral("1"));
    clickKey(s.page, QStringLiteral("0"));
    clickKey(s.page, QStringLiteral("2"));
    // Both rectangles are taken after the resize and used again after the start, so the test also
    // relies on a started number keeping its cell.
    const QRect cell102 = cellOf(s.page, QStringLiteral("102"));
    const QRect cell101 = cellOf(s.page, QStringLiteral("101"));
    QCOMPARE(pixel(cell102.topLeft() + QPoint(3, 3)), QColor::fromRgb(0xFFFF00));
    QCOMPARE(pixel(cell101.topLeft() + QPoint(3, 3)), QColor::fromRgb(0x105010));
    clickKey(s.page, QStringLiteral("Cls"));
    QVERIFY(s.page->numberBox()->text().isEmpty());

    const int beeps = s.station().beepCount();
    // The box is empty at this point, so the number can come from the touched cell alone.
    clickCell(s.page, QStringLiteral("101"));
    QCOMPARE(s.station().beepCount(), beeps + 1);
    QCOMPARE(s.station().cell(3).toHex(), QByteArray("65000000"));
    QCOMPARE(s.log(), QByteArray("101\t09:59:30\t1\r\n"));
    QCOMPARE(historyTexts(s.page), QStringList{QStringLiteral("101\t09:59:30")});
    // Started: a silver face with the red stroke across it (masked: no green in it).
    QCOMPARE(pixel(cell101.topLeft() + QPoint(3, 3)), QColor::fromRgb(0xC0C0C0));
    // A quarter across and three quarters down lies on the line from the bottom left corner to the
    // top right one. In a cell of 80 by 40 that is (20, 30), and the line has fallen from 40 to 30
    // at x = 20.
    const QPoint onStroke(cell101.left() + cell101.width() / 4,
                          cell101.top() + cell101.height() * 3 / 4);
    // Masking keeps the bits both colours share: FF0000 with C0C0C0 leaves C00000, and with the
    // grey 808080 leaves 800000. Which one is read depends on whether a digit lies under the
    // point.
    const QColor stroke = pixel(onStroke);
    // Red masked with the silver face or the grey text: darker red, never plain FF0000.
    QVERIFY2(stroke == QColor::fromRgb(0xC00000) || stroke == QColor::fromRgb(0x800000),
             qPrintable(stroke.name()));
    // The box was cleared before the start, so 102 is back from yellow to dark green.
    QCOMPARE(pixel(cell102.topLeft() + QPoint(3, 3)), QColor::fromRgb(0x105010));
}

void TestStartPageInWindow::withoutACardNothingStarts() {
    StartTerminal s;
    s.station().takeCardAway();
    s.page->desk().checkCard();
    QCOMPARE(s.page->keyGrid()->cardCaption(), QString());
    auto cardKeyFace = [&] {
        const QRect key =
            s.page->keyGrid()->keyRect(StartDesk::CardKeyRow, StartDesk::CardKeyColumn);
        return s.page->keyGrid()->grab().toImage().pixelColor(key.topLeft() + QPoint(3, 3));
    };
    QCOMPARE(cardKeyFace(), QColor::fromRgb(0x202020));
    const int beeps = s.station().beepCount();
    QTest::keyClicks(s.page->numberBox(), QStringLiteral("101"));
    QTest::keyClick(s.page->numberBox(), Qt::Key_Return);
    clickCell(s.page, QStringLiteral("102"));
    // The typed number waits in the box for the card; "+1" puts its number there too.
    QCOMPARE(s.page->numberBox()->text(), QStringLiteral("101"));
    clickKey(s.page, QStringLiteral("+1"));
    QCOMPARE(s.page->numberBox()->text(), QStringLiteral("1"));
    QCOMPARE(s.station().beepCount(), beeps);
    QVERIFY(s.log().isEmpty());
    QCOMPARE(s.page->history()->count(), 0);
    QCOMPARE(control<QLabel>(*s.t, "StartedNumber")->text(), QStringLiteral("0"));
    s.station().layCard();
    s.page->desk().checkCard();
    QCOMPARE(s.page->keyGrid()->cardCaption(), QStringLiteral("OK"));
    QCOMPARE(cardKeyFace(), QColor::fromRgb(0x008000));
    // No competitor has 1: asked, and Enter answers yes.
    answerModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Return); });
    QTest::keyClick(s.page->numberBox(), Qt::Key_Return);
    QCOMPARE(s.station().beepCount(), beeps + 1);
    QCOMPARE(s.log(), QByteArray("1\t09:59:30\t1\r\n"));
}

// The tones' target belongs to the main clock and follows the time of day. The line chosen on the
// page decides what the grid shows, and the two may differ.
void TestStartPageInWindow::signalCountsDownToTheNextStartTime() {
    StartTerminal s;
    MainClock &clock = s.t->window->mainClock();
    QCOMPARE(clock.startLineTime(), QStringLiteral("10:00:00"));
    QCOMPARE(control<QLabel>(*s.t, "StartLineTime")->text(), QStringLiteral("10:00:00"));
    QVERIFY(!clock.signalEnabled());
    QTest::mouseClick(s.page->signalBox(), Qt::LeftButton);
    QVERIFY(clock.signalEnabled());
    // On line 2 the grid holds the 10:01:00 starters, yet the tones still aim at 10:00:00.
    QTest::mouseClick(control(*s.t, "StartLineUp"), Qt::LeftButton);
    QCOMPARE(control<QLineEdit>(*s.t, "StartLineEdt")->text(), QStringLiteral("2"));
    // The new line number takes effect on the label and the grid with the desk's check, so it is
    // run before they are compared.
    s.page->desk().checkCard();
    QCOMPARE(control<QLabel>(*s.t, "LineTime")->text(), QStringLiteral("10:01:00"));
    QCOMPARE(s.page->grid()->cellText(0, 0), QStringLiteral("201"));
    QCOMPARE(clock.startLineTime(), QStringLiteral("10:00:00"));
    // After the start second the target moves on.
    QTest::mouseClick(control(*s.t, "StartLineDown"), Qt::LeftButton);
    // One second past 10:00:00 that start is over, and the next start time in the database is
    // 10:01:00.
    clockOf(*s.t).setTimeOfDay(QTime(10, 0, 1));
    clock.MainTimerTimer();
    s.page->desk().checkCard();
    QCOMPARE(clock.startLineTime(), QStringLiteral("10:01:00"));
}

void TestStartPageInWindow::logThatRefusesTheLineShowsAnError() {
    StartTerminal s;
    // A folder in the log's place: no append can succeed, whoever runs the test.
    const QString logPath = s.dir.filePath(QStringLiteral("StartLog.txt"));
    QVERIFY(QDir().mkdir(logPath));
    auto *error = control<QLabel>(*s.t, "StartLogError");
    QVERIFY(!error->isVisible());
    QTest::keyClicks(s.page->numberBox(), QStringLiteral("101"));
    QTest::keyClick(s.page->numberBox(), Qt::Key_Return);
    // The card is written and the start counts; the page says that the log is behind.
    QCOMPARE(historyTexts(s.page), QStringList{QStringLiteral("101\t09:59:30")});
    QVERIFY(error->isVisible());
    QVERIFY(error->text().contains(QStringLiteral("1 start(s)")));
    QVERIFY(s.page->numberBox()->text().isEmpty());
    // The next start goes on; once the log can be written both lines land in order.
    s.nextCard();
    QTest::keyClicks(s.page->numberBox(), QStringLiteral("102"));
    QTest::keyClick(s.page->numberBox(), Qt::Key_Return);
    QCOMPARE(s.page->history()->count(), 2);
    QVERIFY(QDir().rmdir(logPath));
    QVERIFY(s.page->desk().writePendingLog());
    QVERIFY(!error->isVisible());
    QCOMPARE(s.log(), QByteArray("101\t09:59:30\t1\r\n102\t09:59:30\t1\r\n"));
}

// Starts the log has not taken keep the terminal open until they are written or the user
// lets them go.
void TestStartPageInWindow::closingAsksForStartsNotLogged() {
    StartTerminal s;
    const QString logPath = s.dir.filePath(QStringLiteral("StartLog.txt"));
    QVERIFY(QDir().mkdir(logPath));
    QTest::keyClicks(s.page->numberBox(), QStringLiteral("101"));
    QTest::keyClick(s.page->numberBox(), Qt::Key_Return);
    QCOMPARE(s.page->history()->count(), 1);

    QStringList asked;
    QString why;
    // The question below captures this variable by reference, so changing it later changes the
    // answer without setting a new question.
    PendingStartsAnswer answer = PendingStartsAnswer::Cancel;
    // Stands in for the dialog, which would block the test. It notes what the page asked and
    // returns the prepared answer.
    s.page->setPendingStartsQuestion([&](const QStringList &lines, const QString &error) {
        asked = lines;
        why = error;
        return answer;
    });
    // close() returns false when the window refuses to close. The answer Cancel has to lead to
    // that and leave the window on the screen.
    QVERIFY(!s.t->window->close());
    QVERIFY(s.t->window->isVisible());
    QCOMPARE(asked, QStringList{QStringLiteral("101\t09:59:30\t1")});
    QVERIFY(why.contains(QStringLiteral("cannot be written")));

    // Written again once the log can take it: the window closes without a further question.
    QVERIFY(QDir().rmdir(logPath));
    answer = PendingStartsAnswer::WriteAgain;
    // Emptied so that a second question would show: if the window asked again, the list would hold
    // the waiting line.
    asked.clear();
    // Closing tries the log once more before it asks. As the write succeeds, no question comes and
    // the prepared answer is not needed.
    QVERIFY(s.t->window->close());
    QVERIFY(asked.isEmpty());
    QCOMPARE(s.log(), QByteArray("101\t09:59:30\t1\r\n"));
}

// A read the read-out log has not taken keeps the terminal open, as a start does.
void TestStartPageInWindow::closingAsksForReadsNotStored() {
    StartTerminal s;
    QTest::keyClicks(s.page->numberBox(), QStringLiteral("101"));
    QTest::keyClick(s.page->numberBox(), Qt::Key_Return);
    QCOMPARE(s.page->history()->count(), 1);
    const QString readoutPath = ReadoutLog::PathFor(s.db);
    QVERIFY(QDir().mkdir(readoutPath));
    QTest::mouseClick(s.t->window->pageButton(Page::FinishTS), Qt::LeftButton);
    FinishPage *finish = s.t->window->finishPage();
    finish->desk().checkCard(); // the started card, still on the station
    QVERIFY(finish->writeAgainButton()->isVisible());

    QVERIFY(!s.t->window->close());
    QVERIFY(s.t->window->isVisible());
    QCOMPARE(s.t->pendingReadsQuestions.size(), 1);
    QCOMPARE(s.t->pendingReadsQuestions.first().size(), 1);
    QVERIFY(s.t->pendingReadsQuestions.first().first().startsWith(QLatin1String("read\t")));

    QVERIFY(QDir().rmdir(readoutPath));
    s.t->pendingReadsAnswers = {PendingReadsAnswer::WriteAgain};
    QVERIFY(s.t->window->close());
    QCOMPARE(s.t->pendingReadsQuestions.size(), 1); // written without asking again
    QCOMPARE(ReadoutLog::Read(readoutPath).reads.size(), 1);
}

// A number no card can hold is not started: the box keeps it and turns red until it changes.
void TestStartPageInWindow::numberNoCardHoldsTurnsTheBoxRed() {
    StartTerminal s;
    const auto boxColour = [&] {
        const QImage shot = s.page->numberBox()->grab().toImage();
        return QColor(shot.pixel(8, shot.height() / 2));
    };
    const QColor plain = boxColour();
    QTest::keyClicks(s.page->numberBox(), QStringLiteral("40057"));
    QTest::keyClick(s.page->numberBox(), Qt::Key_Return);
    QCOMPARE(s.page->numberBox()->text(), QStringLiteral("40057"));
    QCOMPARE(s.page->history()->count(), 0);
    QCOMPARE(s.station().beepCount(), 0);
    const QColor refused = boxColour();
    QVERIFY2(refused.red() > 200 && refused.green() < 180, qPrintable(refused.name()));
    QTest::keyClick(s.page->numberBox(), Qt::Key_Backspace);
    QCOMPARE(boxColour(), plain);
    answerModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Return); }); // no competitor
    QTest::keyClick(s.page->numberBox(), Qt::Key_Return);
    QCOMPARE(historyTexts(s.page), QStringList{QStringLiteral("4005\t09:59:30")});
}

// Runs the dialog from the page's button three times: accepted with a card, cancelled, and
// accepted without a card.
void TestStartPageInWindow::latecomerChosenIsStarted() {
    StartTerminal s;
    // Declared after the terminal and so destroyed before it. Otherwise the parent window would
    // try to delete an object that lives on the stack.
    TLateCompetitors late(s.t->window.get());
    s.t->window->setStartWindows(&late, nullptr);
    // Half a minute after 10:00:00 both 101 and 102 are late, while the page has moved on to
    // 10:01:00.
    clockOf(*s.t).setTimeOfDay(QTime(10, 0, 30));
    s.t->window->mainClock().MainTimerTimer();
    s.page->desk().checkCard();
    QCOMPARE(control<QLabel>(*s.t, "LineTime")->text(), QStringLiteral("10:01:00"));
    const int beeps = s.station().beepCount();

    QStringList offered;
    // The answer has to be set up before the click, because the click does not return until the
    // modal dialog is closed.
    answerModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<TLateCompetitors *>(modal);
        QVERIFY(dialog);
        offered = dialog->entries();
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton); // the last entry is selected
    });
    QTest::mouseClick(s.page->lateButton(), Qt::LeftButton);
    QCOMPARE(offered.size(), 2);
    QCOMPARE(StartDesk::LateEntryNumber(offered.at(1)), QStringLiteral("102"));
    QCOMPARE(s.station().beepCount(), beeps + 1);
    QCOMPARE(s.log(), QByteArray("102\t10:00:30\t1\r\n"));

    // Cancelled: nothing starts; without a card the chosen number waits in the box.
    answerModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QTest::mouseClick(s.page->lateButton(), Qt::LeftButton);
    QCOMPARE(s.station().beepCount(), beeps + 1);
    s.station().takeCardAway();
    s.page->desk().checkCard();
    answerModal([](QWidget *modal) {
        QTest::mouseClick(qobject_cast<TLateCompetitors *>(modal)->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(s.page->lateButton(), Qt::LeftButton);
    // 102 has been started and is no longer offered, so the last late entry is now 101.
    QCOMPARE(s.page->numberBox()->text(), QStringLiteral("101"));
    QCOMPARE(s.station().beepCount(), beeps + 1);
}

// The page's box shows and hides the big clock. While it is shown, the clock gets its start time,
// names and time of day from the terminal.
void TestStartPageInWindow::clockBoxSwitchesTheBigClock() {
    StartTerminal s;
    TStartClock bigClock;
    s.t->window->setStartWindows(nullptr, &bigClock);
    QTest::mouseClick(s.page->clockBox(), Qt::LeftButton);
    QVERIFY(bigClock.isVisible());
    // The call-up leaves out the seconds of 10:00:00. Each line below has the number, four spaces,
    // the surname and the name.
    QCOMPARE(bigClock.callUpText(), QStringLiteral("10:00"));
    QCOMPARE(bigClock.numbers(), (QStringList{QStringLiteral("101    Surname Name"),
                                              QStringLiteral("102    Surname Name")}));
    // The big clock's time arrives with the main clock's tick, so one tick is made before it is
    // compared with the window's own panel.
    s.t->window->mainClock().MainTimerTimer();
    QCOMPARE(bigClock.timeText(), s.t->window->clockPanel()->text());

    QTest::keyClicks(s.page->numberBox(), QStringLiteral("101"));
    QTest::keyClick(s.page->numberBox(), Qt::Key_Return);
    // A started competitor leaves the list at once, with no tick or check in between.
    QCOMPARE(bigClock.numbers(), QStringList{QStringLiteral("102    Surname Name")});
    QTest::mouseClick(s.page->clockBox(), Qt::LeftButton);
    QVERIFY(!bigClock.isVisible());
}

// Each row gives the screen, the window's size on it and whether panel and grid lie side by side.
// Both orientations are tried at a large size and at a small one, where the controls are most
// likely to be squeezed.
void TestStartPageInWindow::layoutFollowsTheWindow_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("landscape") << QSize(1366, 768) << QSize(1366, 720) << true;
    QTest::newRow("landscape least") << QSize(1366, 768) << QSize(1000, 600) << true;
    QTest::newRow("portrait") << QSize(1080, 1920) << QSize(1080, 1872) << false;
    QTest::newRow("portrait least") << QSize(1080, 1920) << QSize(600, 1000) << false;
}

void TestStartPageInWindow::layoutFollowsTheWindow() {
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(bool, sideBySide);
    StartTerminal s(screen);
    s.t->window->resize(window);
    // The new size reaches the page and its layout through events, so they are handled before
    // anything is measured.
    QCoreApplication::processEvents();
    QCOMPARE(s.page->sideBySide(), sideBySide);
    QWidget *panel = control(*s.t, "StartKeyPanel");
    const QSize page = s.page->size();
    // Panel and grid share the page in halves with six pixels between them. A page 1000 wide gives
    // the panel (1000 - 6) / 2 = 497.
    if (sideBySide)
        QCOMPARE(panel->width(), (page.width() - 6) / 2);
    else
        QCOMPARE(panel->height(), (page.height() - 6) / 2);
    QCOMPARE(s.page->history()->width(), StartPage::HistoryWidth);
    // Every control shows inside the panel, none squeezed to nothing.
    for (const char *name : {"NumToWrite", "ClearingCB", "StartKeyGrid", "FindLate", "StartClockCB",
                             "StartSignCB", "StartLineEdt", "LineTime"}) {
        QWidget *w = control(*s.t, name);
        QVERIFY2(w->isVisible() && w->width() > 10 && w->height() > 10, name);
        // A control's position counts from its direct parent, so it is mapped to the panel before
        // the two rectangles are compared.
        const QRect inPanel(w->mapTo(panel, QPoint(0, 0)), w->size());
        QVERIFY2(panel->rect().contains(inPanel), name);
    }
    // This label is kept hidden, but its text is still set: the signal test reads the next start
    // time from it.
    QVERIFY(!control(*s.t, "StartLineTime")->isVisible());
    QCOMPARE(control(*s.t, "WriteNumber")->width(), 1);
    // The grid fills the rest of the page.
    QWidget *grid = s.page->grid();
    // Two pixels of slack cover rounding, as halving an odd width or height leaves one pixel over.
    if (sideBySide)
        QVERIFY(grid->width() >= page.width() - panel->width() - 6 - 2);
    else
        QVERIFY(grid->height() >= page.height() - panel->height() - 6 - 2);
}

// The rows cover a short text in ample room, a text that has to shrink, and a width in which even
// the smallest size is too wide.
void TestStartPageInWindow::fontShrinksUntilTheNumberFits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("wide cell") << QStringLiteral("7") << 400;
    QTest::newRow("narrow cell") << QStringLiteral("1234.5") << 60;
    QTest::newRow("too narrow for any size") << QStringLiteral("12345678") << 2;
}

// Glyph widths differ between systems, so no fixed size is expected. The test checks that the
// result fits and that the next larger size would not.
void TestStartPageInWindow::fontShrinksUntilTheNumberFits() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFont font = QApplication::font();
    font.setBold(true);
    const int start = 40;
    const int size = CurrentStartGrid::FittingPointSize(text, font, start, width);
    // Measures the text with the same bold font that was given to FittingPointSize; another weight
    // would have other widths.
    auto advance = [&](int points) {
        QFont f = font;
        f.setPointSize(points);
        return QFontMetrics(f).horizontalAdvance(text);
    };
    QVERIFY(size >= 1 && size <= start);
    // Size 1 is the floor and is returned even when it does not fit, as in the row with a width of
    // 2, so it is left out here.
    if (size > 1)
        QVERIFY(advance(size) <= width);
    // If 12 is returned for a start of 40, then 13 has to be too wide. This catches a search that
    // stops too low.
    if (size < start)
        QVERIFY(advance(size + 1) > width);
}

QTEST_MAIN(TestStartPageInWindow)
#include "test_startpage_app.moc"

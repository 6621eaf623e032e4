// The hardware page as a user drives it: clicks and keys against the simulated station.
#include "cardrig.h"
#include "hardwarepage.h"
#include "mainclock.h"
#include "permanentreader.h"
#include "setunitmonitor.h"
#include "testcaptions.h"
#include "tone.h"
#include "virtualstationwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// The page on a simulated station with a formatted card, shown as a window of its own.
struct PageRig : CardRig {
    // The page follows later changes to these captions, so they are declared before it. Members
    // are destroyed in reverse order, which keeps the captions alive until the page is gone.
    TestCaptions captions;
    std::unique_ptr<HardwarePage> page;
    std::unique_ptr<TSetUnitMonitor> monitor;

    // Cell 4 is filled before the page exists, so the tests start from a card that already holds
    // 05000000. The log is cleared last, so traffic caused while the page was built and shown
    // stays out of the counts.
    PageRig() {
        setCell(4, "05000000");
        page = std::make_unique<HardwarePage>(link, clock, pump, captions);
        monitor = std::make_unique<TSetUnitMonitor>();
        page->setCountdownWindow(monitor.get());
        page->resize(1200, 700);
        page->show();
        // Qt gives keyboard focus to a widget in the active window. Without this the hasFocus()
        // checks would depend on which window the desktop had in front.
        QApplication::setActiveWindow(page.get());
        station.clearLog();
    }
    // The lookup needs both the object name and the type to match. A miss ends the whole run
    // through qFatal instead of returning null, so callers use the result without a check.
    template <typename T = QWidget> T *find(const char *name) const {
        T *w = page->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QLineEdit *box(const char *name) const { return find<QLineEdit>(name); }
    void click(const char *name) const { QTest::mouseClick(find(name), Qt::LeftButton); }
    // Selecting the old text first makes the typed keys replace it. The keys pass through the
    // box's own validator or mask, which setText would not exercise in the same way. With an empty
    // text no key is sent, so the box keeps what it held.
    void type(const char *name, const QString &text) const {
        QLineEdit *e = box(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    QStringList items(const char *name) const {
        QStringList out;
        auto *l = find<QListWidget>(name);
        for (int i = 0; i < l->count(); ++i)
            out.append(l->item(i)->text());
        return out;
    }
    // Counts the write commands (code 0x02) that went to one cell, adding 1 for each match. A
    // count of 1 after several clicks shows that one operation alone reached the card.
    int writesTo(int cell) const {
        int n = 0;
        for (const SentCommand &c : sent())
            n += c.code == 0x02 && c.index == cell;
        return n;
    }
};

// The reader puts the system's short date at the head of its lines. Building the expected date the
// same way keeps the tests independent of the machine's locale.
QString readerDate(const CardRig &rig) {
    return QLocale::system().toString(rig.clock.now().date(), systemShortDateFormat());
}

} // namespace

// Qt Test runs the private slots in the order declared, initTestCase first, and feeds a test from
// the slot of the same name ending in _data. The tests build their own rigs, so card and station
// state does not pass from one to the next.
class TestHardwarePage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void formatCard_data();
    void formatCard();
    void formatStopsAtAFailingCell();
    void progressEndsWithTheOperation();
    void clicksDuringAFormatAreRefusedAndProgressShows();
    void theProductsPumpRunsClicksMidFormat();
    void upDownLimitsOnlyItsOwnClicks();
    void setUpAsControlCountsDown();
    void setUpRoles_data();
    void setUpRoles();
    void setUpWithoutCardShowsNothing();
    void checkControlsListsStartAndFinish();
    void serviceCards_data();
    void serviceCards();
    void speedChoicesFollowTheCaptions();
    void simpleReadAndWrite();
    void exchangeCard_data();
    void exchangeCard();
    void timeBoxesWithTheFirstDigitBlank();
    void listsAreDrawnInTwoParts();
    void permanentReader();
    void readerListsShowWholeLines_data();
    void readerListsShowWholeLines();
    void cardGridReadAndCopy();
    void layout_data();
    void layout();
    void focusAndSelection();
    void formatShowsOnTheVirtualStation();
    void screenshots();
};

void TestHardwarePage::initTestCase() {
    // Sends the QStandardPaths locations to test folders, so that a run does not read or change
    // the user's own settings and files.
    QStandardPaths::setTestModeEnabled(true);
}

// In cell3 the first two bytes are base-200 digits of the number, low digit first. 12345 is 61 *
// 200 + 145, which gives 0x91 and 0x3D. 40001 is one past 200 * 200, so the card holds 1 while the
// box keeps what was typed.
void TestHardwarePage::formatCard_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("increment");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("cell3");
    QTest::addColumn<QString>("numberAfter");

    QTest::newRow("click") << "12345" << false << false << "913D0000"
                           << "12345";
    QTest::newRow("click, increment") << "12345" << true << false << "913D0000"
                                      << "12346";
    QTest::newRow("enter, increment") << "77" << true << true << "4D000000"
                                      << "78";
    QTest::newRow("number wraps") << "40001" << false << true << "01000000"
                                  << "40001";
}

// The card starts full of DEADBEEF, so a zero found afterwards must have been written by the
// format. Click and Enter run through the same checks, with byEnter choosing between them.
void TestHardwarePage::formatCard() {
    QFETCH(QString, number);
    QFETCH(bool, increment);
    QFETCH(bool, byEnter);
    PageRig rig;
    rig.fillCard("DEADBEEF");
    rig.setClock(9, 5, 3);
    rig.find<QCheckBox>("FCinc")->setChecked(increment);
    rig.type("FCnum", number);
    if (byEnter)
        QTest::keyClick(rig.box("FCnum"), Qt::Key_Return);
    else
        rig.click("FormatCard");

    // Cell 1 carries the time of the format, 09:05:03, as decimal digits behind a zero byte. Cell
    // 4 gets 05000000 again although fillCard had overwritten it.
    QCOMPARE(rig.cell(0), QString("00000000"));
    QCOMPARE(rig.cell(1), QString("00090503"));
    QTEST(rig.cell(3), "cell3");
    QCOMPARE(rig.cell(4), QString("05000000"));
    // Samples of the cells that must be blank: one between the filled ones, the first two after
    // them, and 127, the last cell of the card.
    for (int i : {2, 5, 6, 127})
        QCOMPARE(rig.cell(i), QString("00000000"));
    QCOMPARE(rig.station.beepCount(), 1);
    // Focus comes back with the whole number selected, so the next number can be typed at once
    // over the old one, whether or not it was raised.
    QLineEdit *fcNum = rig.box("FCnum");
    QTEST(fcNum->text(), "numberAfter");
    QVERIFY(fcNum->hasFocus());
    QCOMPARE(fcNum->selectedText(), fcNum->text());
    QCOMPARE(rig.find<QProgressBar>("CardProgress")->value(), 128);
}

// A write that fails ends the format at that cell. No beep sounds, the cells behind it keep their
// old content, and the number is not raised although FCinc is ticked, so the same number can be
// tried again.
void TestHardwarePage::formatStopsAtAFailingCell() {
    PageRig rig;
    rig.fillCard("DEADBEEF");
    rig.station.setReadOnlyCell(40, true);
    rig.find<QCheckBox>("FCinc")->setChecked(true);
    rig.type("FCnum", "5");
    rig.click("FormatCard");

    QCOMPARE(rig.station.beepCount(), 0);
    QCOMPARE(rig.box("FCnum")->text(), QString("5"));
    QCOMPARE(rig.cell(39), QString("00000000"));
    QCOMPARE(rig.cell(41), QString("DEADBEEF"));
    // The bar shows the cell being worked on plus one, so failing at cell 40 leaves 41. The text
    // counts finished cells instead: 0 to 39 make 40 of 128.
    QCOMPARE(rig.find<QProgressBar>("CardProgress")->value(), 41); // where it stopped
    // A card was there: the outcome says how far the format came.
    QCOMPARE(rig.page->lastReport().kind, CardReport::Kind::Failed);
    QVERIFY(rig.page->resultLabel()->text().startsWith("Card NOT formatted: 40 of 128"));
    // The busy state has to be given up on failure too, otherwise the page would go on refusing
    // clicks.
    QVERIFY(!rig.page->busy());
}

// The bar shows only while a whole-card operation runs; afterwards the strip at the top of the
// page says how it ended, large: red with what to do when it failed (no station is told from no
// card), until the next operation's outcome takes its place.
void TestHardwarePage::progressEndsWithTheOperation() {
    PageRig rig;
    auto *bar = rig.find<QProgressBar>("CardProgress");
    ResultStrip *strip = rig.page->resultLabel();
    QCOMPARE(strip->objectName(), QString("CardResult"));
    QVERIFY(strip->text().isEmpty());
    QVERIFY(strip->font().pointSize() > HardwarePage::PageFontSize);
    // Checks the report, the text and the colour together. The last comparison works both ways:
    // red must be there for a failure and absent for the other outcomes. A failing check in here
    // is recorded but leaves just the lambda, so the test goes on.
    const auto says = [&](CardReport::Kind kind, const QString &start) {
        QCOMPARE(rig.page->lastReport().kind, kind);
        QVERIFY2(strip->text().startsWith(start), qPrintable(strip->text()));
        QVERIFY(strip->isVisible());
        QCOMPARE(strip->styleSheet().contains("#C62828"), rig.page->lastReport().isFailure());
    };

    // The three failures are set up one at a time, and each condition is lifted before the next is
    // tested. This way the strip can be blamed on a single cause.
    rig.station.takeCardAway();
    rig.click("FormatCard");
    QVERIFY(bar->isHidden());
    says(CardReport::Kind::NoCard, "No card on the station. Lay the card");

    rig.station.setConnected(false);
    rig.click("BatCheck");
    says(CardReport::Kind::NoStation, "No master station found");
    rig.station.setConnected(true);
    rig.station.setAccessDenied(true);
    rig.click("BatCheck");
    says(CardReport::Kind::NoAccess, "No access to the master station. Install the package's udev");
    rig.station.setAccessDenied(false);

    // With the card back, a plain read must replace the red text of the last failure with its own
    // outcome.
    rig.station.layCard();
    rig.setCell(5, "12345678");
    rig.type("CellToRead", "5");
    rig.click("SimpleRead");
    QVERIFY(bar->isHidden());
    says(CardReport::Kind::Done, "Cell 05 read: 12345678");

    rig.click("BatCheck");
    says(CardReport::Kind::Done, "Battery check card ready");
    rig.type("FCnum", "25");
    rig.click("FormatCard");
    // One beep for the battery check card and one for the format. The failed attempts and the
    // simple read before them add none.
    QCOMPARE(rig.station.beepCount(), 2);
    QVERIFY(bar->isHidden());
    says(CardReport::Kind::Done, "Card 25 formatted");

    // The reader started without an output file warns, and runs.
    rig.click("PermanentReader");
    QVERIFY(rig.page->readerRunning());
    says(CardReport::Kind::Warning, "The reader runs WITHOUT an output file");
}

// The scripted pump runs the action in the middle of the format, which stands for a user who
// clicks while the page is working. The refused clicks must neither disturb the running format nor
// be kept and run later.
void TestHardwarePage::clicksDuringAFormatAreRefusedAndProgressShows() {
    PageRig rig;
    rig.setCell(5, "F1100000");
    // A value the bar cannot show, so the comparison below also fails if the action never ran.
    int progressMidway = -1;
    // Step 101 comes after the write of cell 50: the user clicks while the card is written.
    rig.pump.fireAt = 101;
    rig.pump.action = [&] {
        progressMidway = rig.find<QProgressBar>("CardProgress")->value();
        rig.click("FormatCard");
        rig.click("CheckControls");
        rig.click("BatCheck");
        rig.click("PermanentReader");
    };
    rig.click("FormatCard");

    // Cell 50 is under way, and the bar stands one above the cell's index.
    QCOMPARE(progressMidway, 51);
    // A second format would have written cell 0 again, and a battery check card would have added a
    // second write to cell 4. Counting writes catches even one whose value was overwritten later.
    QCOMPARE(rig.writesTo(0), 1);
    QCOMPARE(rig.writesTo(4), 1); // no battery check card
    QCOMPARE(rig.cell(4), QString("05000000"));
    QCOMPARE(rig.station.beepCount(), 1); // the format alone, verified to the end
    QVERIFY(rig.items("CheckControlsLB").isEmpty());
    QVERIFY(!rig.page->readerRunning());
    QVERIFY(!rig.page->busy());
    // Once it is done the next click runs.
    rig.click("BatCheck");
    QCOMPARE(rig.cell(4), QString("05050505"));
}

// This one needs the real event pump, so it builds the page itself on a plain CardRig instead of
// using PageRig, whose page is tied to the scripted pump.
void TestHardwarePage::theProductsPumpRunsClicksMidFormat() {
    // The product's pump: a click queued before the format is delivered during its first step.
    CardRig rig;
    QtEventPump pump;
    TestCaptions captions;
    HardwarePage page(rig.link, rig.clock, pump, captions);
    page.show();
    auto *format = page.findChild<QToolButton *>("FormatCard");
    int progressSeen = -1;
    // The queued call waits until events are processed. The mouseClick below delivers its click
    // directly and stays inside the format, so the call can run as soon as the format pumps
    // events. It then finds the page busy, and its own click is refused.
    QMetaObject::invokeMethod(
        &page,
        [&] {
            progressSeen = page.findChild<QProgressBar *>("CardProgress")->value();
            QTest::mouseClick(format, Qt::LeftButton);
        },
        Qt::QueuedConnection);
    QTest::mouseClick(format, Qt::LeftButton);
    QCOMPARE(progressSeen, 1); // cell 0 was being written when the click came
    // A single write to cell 0 proves that one format ran and the nested click started no second
    // one.
    QCOMPARE(rig.indexes(0x02).count(0), 1);
    QCOMPARE(rig.station.beepCount(), 1);
}

// The arrows keep the number between 1 and 239. A value typed above that is first brought to 239
// and then stepped, so 250 goes down to 238; stepping first would give 249 and end at 239.
void TestHardwarePage::upDownLimitsOnlyItsOwnClicks() {
    PageRig rig;
    QLineEdit *number = rig.box("CNumber");
    const struct {
        const char *typed;
        const char *arrow;
        const char *after;
    } steps[] = {{"238", "UpDown1Up", "239"},
                 {"239", "UpDown1Up", "239"},
                 {"2", "UpDown1Down", "1"},
                 {"1", "UpDown1Down", "1"},
                 {"250", "UpDown1Down", "238"}};
    for (const auto &step : steps) {
        number->setText(QString::fromLatin1(step.typed));
        rig.click(step.arrow);
        QCOMPARE(number->text(), QString::fromLatin1(step.after));
    }
    // A number typed beyond the range is set up as it stands.
    rig.type("CNumber", "241");
    rig.click("SetAsControl");
    // 241 is 0xF1, and it goes into the first byte of cell 5 unchanged. The number is then raised
    // to 242, past the limit of the arrows.
    QCOMPARE(rig.cell(5).left(2), QString("F1"));
    QCOMPARE(number->text(), QString("242"));
}

// Follows one set-up from the click to the end of the countdown. Page and clock share the rig's
// simulated time and the monitor window: the page opens the window and the clock's timer method
// drives it.
void TestHardwarePage::setUpAsControlCountsDown() {
    PageRig rig;
    rig.setClock(12, 34, 56);
    RecordingTone tone;
    ScriptedPump clockPump;
    MainClock mainClock(rig.clock, tone, clockPump);
    mainClock.setCountdown(rig.monitor.get());
    // The beep at zero goes through the page's link to the simulated station, so beepCount() sees
    // it. The RecordingTone is a separate sound.
    mainClock.setStationBeep([&] { rig.link.beepWhenFree(); });

    // The station is set four seconds ahead: 12:34:56 becomes 12:35:00. Cell 5 holds the number
    // and that time, 0x1F for 31 and then 12 35 00 as decimal digits.
    rig.type("CNumber", "31");
    rig.click("SetAsControl");
    QCOMPARE(rig.cell(4), QString("00010000"));
    QCOMPARE(rig.cell(5), QString("1F123500"));
    QCOMPARE(rig.cell(6), QString("00250000"));
    TSetUnitMonitor *m = rig.monitor.get();
    QVERIFY(m->isVisible());
    QCOMPARE(m->unitName()->text(), QString("Control 31"));
    QCOMPARE(m->unitTime()->text(), QString("12:35:00"));
    QCOMPARE(m->countDown()->text(), QString("3"));
    // The window covers an area as large as the page's window, starting at the top left corner.
    QCOMPARE(m->geometry(), QRect(QPoint(0, 0), rig.page->window()->size()));
    QCOMPARE(rig.box("CNumber")->text(), QString("32"));
    QVERIFY(rig.box("CNumber")->hasFocus());
    QCOMPARE(rig.box("CNumber")->selectedText(), QString("32"));
    // No beep yet. For a set-up the station sounds when the countdown reaches zero.
    QCOMPARE(rig.station.beepCount(), 0);

    const QColor yellow(0xFFFF00), lime(0x00FF00);
    // The figure is the number of seconds left until 12:35:00: 57 gives 3, 58 gives 2, 59 gives 1.
    // At 56 there were four left, and the window already showed 3.
    const struct {
        int second;
        const char *shown;
        QColor colour;
        int beeps;
    } ticks[] = {{57, "3", yellow, 0}, {58, "2", yellow, 0}, {59, "1", yellow, 0}};
    // The time is set and the timer method called by hand, so the countdown is tested without
    // waiting for real seconds.
    for (const auto &t : ticks) {
        rig.setClock(12, 34, t.second);
        mainClock.MainTimerTimer();
        QCOMPARE(m->countDown()->text(), QString::fromLatin1(t.shown));
        QCOMPARE(m->countDown()->palette().color(QPalette::WindowText), t.colour);
        QCOMPARE(rig.station.beepCount(), t.beeps);
    }
    // At the set time itself the figure turns from yellow to lime and the station beeps once.
    rig.setClock(12, 35, 0);
    mainClock.MainTimerTimer();
    QCOMPARE(m->countDown()->text(), QString("0"));
    QCOMPARE(m->countDown()->palette().color(QPalette::WindowText), lime);
    QCOMPARE(rig.station.beepCount(), 1);
    // One second later the window closes itself, and the beep is not repeated.
    rig.setClock(12, 35, 1);
    mainClock.MainTimerTimer();
    QVERIFY(!m->isVisible());
    QCOMPARE(rig.station.beepCount(), 1);
}

// The roles differ in the first byte of cell 5: F0 finish, F1 start, F3 clearing, and the number
// itself for a control. The time is 10:00:04, four seconds ahead of the clock. Just the control
// raises the number, from 31 to 32.
void TestHardwarePage::setUpRoles_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("cell5");
    QTest::addColumn<QString>("unitName");
    QTest::addColumn<QString>("numberAfter");

    QTest::newRow("finish") << "SetAsFinish"
                            << "F0100004"
                            << "Finish"
                            << "31";
    QTest::newRow("start") << "SetAsStart"
                           << "F1100004"
                           << "Start"
                           << "31";
    QTest::newRow("clearing") << "SetAsClearing"
                              << "F3100004"
                              << "Clearing"
                              << "31";
    // An empty button name stands for pressing Enter in the number box, which has to set up a
    // control just as the SetAsControl button does.
    QTest::newRow("enter in CNumber") << ""
                                      << "1F100004"
                                      << "Control 31"
                                      << "32";
}

void TestHardwarePage::setUpRoles() {
    QFETCH(QString, button);
    PageRig rig;
    rig.box("CNumber")->setFocus();
    if (button.isEmpty())
        QTest::keyClick(rig.box("CNumber"), Qt::Key_Enter);
    else
        rig.click(button.toLatin1().constData());
    QTEST(rig.cell(5), "cell5");
    QVERIFY(rig.monitor->isVisible());
    QTEST(rig.monitor->unitName()->text(), "unitName");
    QTEST(rig.box("CNumber")->text(), "numberAfter");

    // A second set-up while it counts starts the count again, with the new station.
    rig.monitor->showSeconds(1);
    rig.monitor->showZeroReached();
    rig.setClock(10, 0, 30);
    rig.click("SetAsFinish");
    QCOMPARE(rig.monitor->unitName()->text(), QString("Finish"));
    QCOMPARE(rig.monitor->unitTime()->text(), QString("10:00:34"));
    QCOMPARE(rig.monitor->countDown()->text(), QString("3"));
    QCOMPARE(rig.monitor->countDown()->palette().color(QPalette::WindowText), QColor(0xFFFF00));
}

// The card stays on the station here, and what fails is the write of cell 5. The set-up stops
// there: cell 6 is not written, no countdown opens, and the number stays at 31 for another try.
void TestHardwarePage::setUpWithoutCardShowsNothing() {
    PageRig rig;
    rig.station.setReadOnlyCell(5, true);
    rig.click("SetAsControl");
    QVERIFY(!rig.monitor->isVisible());
    QCOMPARE(rig.box("CNumber")->text(), QString("31"));
    QCOMPARE(rig.writesTo(6), 0);
    QCOMPARE(rig.station.beepCount(), 0);
}

void TestHardwarePage::checkControlsListsStartAndFinish() {
    PageRig rig;
    // The first byte of cell 4 gives the last cell in use, 0x0A for cell 10. That is why the punch
    // in cell 11 must not be listed.
    rig.setCell(4, "0A000000");
    rig.setCell(5, "00000000");
    rig.setCell(6, "F1100000");
    rig.setCell(7, "1F100507");
    rig.setCell(8, "00000000"); // code 0: skipped
    // F3 has no word of its own in this list and appears as the plain number 243, unlike F1 and
    // F0, which become Start and Finish.
    rig.setCell(9, "F3101000");
    rig.setCell(10, "F0102000");
    rig.setCell(11, "20102500"); // past the last punch: not read
    rig.click("CheckControls");
    QCOMPARE(rig.items("CheckControlsLB"),
             QStringList({"Start\t10:00:00", "31\t10:05:07", "243\t10:10:00", "Finish\t10:20:00"}));
    QCOMPARE(rig.station.beepCount(), 1);

    // No card: the list is emptied and the station stays silent.
    rig.station.takeCardAway();
    rig.click("CheckControls");
    QVERIFY(rig.items("CheckControlsLB").isEmpty());
    QCOMPARE(rig.station.beepCount(), 1);
}

// Each row gives what cell 4 holds afterwards and how often the station beeped. Typed digits can
// be found in the last two bytes: 01:30 ends as 0130 and the PIN 1234 as 1234.
void TestHardwarePage::serviceCards_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("cell4");
    QTest::addColumn<int>("beeps");

    QTest::newRow("active on, economy") << "ActiveOn"
                                        << ""
                                        << "" << false << "09020000" << 1;
    QTest::newRow("active off") << "ActiveOff"
                                << ""
                                << "" << false << "03030303" << 1;
    QTest::newRow("battery check") << "BatCheck"
                                   << ""
                                   << "" << false << "05050505" << 1;
    QTest::newRow("beacon on") << "BeaconOn"
                               << ""
                               << "" << false << "02020002" << 1;
    QTest::newRow("beacon off") << "BeaconOff"
                                << ""
                                << "" << false << "03030303" << 1;
    QTest::newRow("set delay 01:30") << "RepeatDelayBtn"
                                     << ""
                                     << "0130" << false << "03090130" << 1;
    QTest::newRow("set PIN") << "SetPin"
                             << "1234"
                             << "" << false << "01091234" << 1;
    QTest::newRow("clear PIN") << "ClearPin"
                               << "1234"
                               << "" << false << "02091234" << 1;
    // A PIN of two digits is filled with zeros on the right, 12 to 1200, and still written. The
    // missing beep tells the user that it was not complete.
    QTest::newRow("short PIN: filled, no beep") << "SetPin"
                                                << "12"
                                                << "" << false << "01091200" << 0;
    // The last two bytes are the start time 12:00 that ExchangeStart holds when nobody has changed
    // it. The row types nothing.
    QTest::newRow("exchange card") << "MakeExchangeCard"
                                   << ""
                                   << "" << false << "00061200" << 1;
    // The write does not take effect, so the cell still has the rig's 05000000, and the beep that
    // would mean success is left out.
    QTest::newRow("card does not keep it") << "BatCheck"
                                           << ""
                                           << "" << true << "05000000" << 0;
}

void TestHardwarePage::serviceCards() {
    QFETCH(QString, pin);
    QFETCH(QString, delay);
    PageRig rig;
    QFETCH(bool, readOnly);
    rig.station.setReadOnlyCell(4, readOnly);
    // The speed is set for all rows, but it shows in the cell just for ActiveOn, as the 02 of
    // 09020000.
    rig.find<QComboBox>("ActiveSpeed")->setCurrentIndex(3);
    // An empty PIN sends no keys and leaves the box alone, so rows without a PIN need no special
    // case here.
    rig.type("PIN", pin);
    if (!delay.isEmpty())
        rig.type("RepeatDelay", delay);
    QFETCH(QString, button);
    rig.click(button.toLatin1().constData());
    QTEST(rig.cell(4), "cell4");
    QTEST(rig.station.beepCount(), "beeps");
}

// The page is built by hand because the speed names must be in the captions before the page first
// fills its list.
void TestHardwarePage::speedChoicesFollowTheCaptions() {
    CardRig rig;
    rig.setCell(4, "05000000");
    TestCaptions captions;
    captions.set(QStringLiteral("ActiveSpeeds"), QStringLiteral("Быстро;Обычно;Медленно;Эконом"));
    HardwarePage page(rig.link, rig.clock, rig.pump, captions);
    page.show();
    auto *speeds = page.findChild<QComboBox *>("ActiveSpeed");
    const auto choices = [speeds] {
        QStringList out;
        for (int i = 0; i < speeds->count(); ++i)
            out.append(speeds->itemText(i));
        return out;
    };
    // Filled when made, and again when the captions change.
    QCOMPARE(choices(), QStringList({"Быстро", "Обычно", "Медленно", "Эконом"}));
    speeds->setCurrentIndex(2);
    // The names are split at the semicolons and not trimmed, so "F " keeps its space. Filling the
    // list again sets the choice back to the first entry, although the third was chosen before.
    captions.translate(QStringLiteral("ActiveSpeeds"), QStringLiteral("F ;N;S;E"));
    QCOMPARE(choices(), QStringList({"F ", "N", "S", "E"}));
    QCOMPARE(speeds->currentIndex(), 0);
    // The card gets the chosen position, whatever it is called.
    speeds->setCurrentIndex(3);
    QTest::mouseClick(page.findChild<QToolButton *>("ActiveOn"), Qt::LeftButton);
    QCOMPARE(rig.cell(4), QString("09020000"));
}

void TestHardwarePage::simpleReadAndWrite() {
    PageRig rig;
    rig.setCell(5, "12345678");
    rig.type("CellToRead", "5");
    rig.click("SimpleRead");
    // A short cell number is filled with zeros on the left, 5 to 05, while a short value is filled
    // on the right, 5 to 50000000. Both boxes are changed to show what was really used.
    QCOMPARE(rig.box("CellToRead")->text(), QString("05"));
    QCOMPARE(rig.box("ValueRead")->text(), QString("12345678"));

    rig.type("CellToWrite", "7");
    rig.type("ValueToWrite", "5");
    rig.click("SimpleWrite");
    QCOMPARE(rig.cell(7), QString("50000000"));
    QCOMPARE(rig.box("CellToWrite")->text(), QString("07"));
    QCOMPARE(rig.box("ValueToWrite")->text(), QString("50000000"));
    // The read row still shows the last read.
    QCOMPARE(rig.box("ValueRead")->text(), QString("12345678"));

    rig.click("BeepBtn");
    // Counts from the start of the test, so it also shows that the simple read and the simple
    // write made no beep.
    QCOMPARE(rig.station.beepCount(), 1);
}

// With the full number, the hour byte counts 200s and the hour comes from ExchangeStart: 2D 01 15
// 30 is 45 + 200 = 245 at 12:15:30. With the full time the same bytes mean 45 at 01:15:30. A
// seconds byte such as 5A is not made of decimal digits and is listed as an error.
void TestHardwarePage::exchangeCard_data() {
    QTest::addColumn<bool>("fullTime");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("full number") << false
                                 << QStringList({"245\t12:15:30", "245\tError: 5A", "1\t12:00:59"});
    QTest::newRow("full time") << true
                               << QStringList({"45\t01:15:30", "45\tError: 5A", "1\t00:00:59"});
}

void TestHardwarePage::exchangeCard() {
    PageRig rig;
    // Cell 4 names cell 8 as the last in use, and the records start at cell 6, so three rows are
    // expected.
    rig.setCell(4, "08000000");
    rig.setCell(6, "2D011530");
    rig.setCell(7, "2D01155A");
    rig.setCell(8, "01000059");
    QFETCH(bool, fullTime);
    if (fullTime)
        rig.find<QRadioButton>("FullTime")->click();
    rig.click("CheckExchangeCard");
    QTEST(rig.items("UnitMemory"), "items");
    QCOMPARE(rig.station.beepCount(), 1);

    rig.click("CopyUnitMemory");
    QFETCH(QStringList, items);
    // The rows are copied as listed, with the tab inside each, and joined by CR LF without a line
    // end after the last one.
    QCOMPARE(QGuiApplication::clipboard()->text(), items.join("\r\n"));
}

void TestHardwarePage::timeBoxesWithTheFirstDigitBlank() {
    // The user clears the optional first digit; the box shows "_0:30" and the digits keep their
    // places in every value built from it.
    PageRig rig;
    // Delete in a masked box blanks the position instead of pulling the other digits to the left.
    // The check reads displayText() because text() leaves blanks out: "_0:30" would come back as
    // "0:30", with one character too few.
    const auto blankFirstDigit = [&](const char *name, const QString &text) {
        QLineEdit *e = rig.box(name);
        e->setText(text);
        e->setFocus();
        e->setCursorPosition(0);
        QTest::keyClick(e, Qt::Key_Delete);
        QCOMPARE(e->displayText(), QString(QLatin1Char('_') + text.mid(1)));
    };
    blankFirstDigit("RepeatDelay", QStringLiteral("00:30"));
    rig.click("RepeatDelayBtn");
    // The blank counts as 0, so the cell ends in 0030. If the blank were dropped, the remaining
    // digits would move one place.
    QCOMPARE(rig.cell(4), QString("03090030"));
    QCOMPARE(rig.station.beepCount(), 1);

    blankFirstDigit("ExchangeStart", QStringLiteral("08:30"));
    rig.click("MakeExchangeCard");
    QCOMPARE(rig.cell(4), QString("00060830"));
    QCOMPARE(rig.station.beepCount(), 2);

    // The hour 08 comes from the box with its blank, and 15:30 comes from the cell. The 30 minutes
    // in the box are not added.
    rig.setCell(4, "06000000");
    rig.setCell(6, "2D011530");
    rig.click("CheckExchangeCard");
    QCOMPARE(rig.items("UnitMemory"), QStringList{"245\t08:15:30"});
}

void TestHardwarePage::listsAreDrawnInTwoParts() {
    PageRig rig;
    rig.setCell(4, "07000000");
    rig.setCell(6, "2D011530");
    rig.setCell(7, "2D01155A");
    rig.click("CheckExchangeCard");
    auto *list = rig.find<QListWidget>("UnitMemory");
    // A selected or current row could be painted with a highlight, which would spoil the colours
    // compared below.
    list->clearSelection();
    list->setCurrentRow(-1);
    QCOMPARE(list->visualItemRect(list->item(0)).height(), 35);
    // One picture serves all the checks. The pixel one step inside a row's top left corner is
    // taken as its background, and the two rows must differ in it: grey, then white.
    const QImage image = list->viewport()->grab().toImage();
    const QRect row0 = list->visualItemRect(list->item(0));
    const QRect row1 = list->visualItemRect(list->item(1));
    QCOMPARE(image.pixelColor(row0.left() + 1, row0.top() + 1), QColor(0xEEEEEE));
    QCOMPARE(image.pixelColor(row1.left() + 1, row1.top() + 1), QColor(Qt::white));

    // Ink of each row: where it lies and whether any of it is red.
    const int middle = row0.left() + row0.width() / 2;
    // Treats each pixel that differs from the row's background as ink and counts it left or right
    // of the middle. That proves both parts were drawn without comparing the picture with a stored
    // one.
    auto ink = [&](const QRect &r, bool *red, int *leftOfMiddle, int *rightOfMiddle) {
        *red = false;
        *leftOfMiddle = *rightOfMiddle = 0;
        const QColor background = image.pixelColor(r.left() + 1, r.top() + 1);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == background)
                    continue;
                // A range rather than one exact colour, so the softened edges of red letters do
                // not matter as long as some pixels are clearly red.
                if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                    *red = true;
                // The two parts must leave 21 pixels free around the middle. A stray pixel ends
                // the run with qFatal, since QVERIFY would just leave the lambda.
                if (x >= middle - 10 && x <= middle + 10)
                    qFatal("ink in the gap around the middle at %d", x);
                (x < middle ? *leftOfMiddle : *rightOfMiddle) += 1;
            }
        }
    };
    // The flags start opposite to what is expected, so a check cannot pass on a value that was
    // never set. Row 0 is a normal record, row 1 the error.
    bool red0 = true, red1 = false;
    int left0 = 0, right0 = 0, left1 = 0, right1 = 0;
    ink(row0, &red0, &left0, &right0);
    ink(row1, &red1, &left1, &right1);
    QVERIFY(!red0);
    QVERIFY(red1);
    QVERIFY(left0 > 0 && right0 > 0);
    QVERIFY(left1 > 0 && right1 > 0);
}

// Walks the reader through its whole life: start, a card read before there is a file, the file
// chosen, the same card laid again, and the stop. PermReaderTimer() is called by hand for each
// step instead of waiting for the timer.
void TestHardwarePage::permanentReader() {
    PageRig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath("reader.csv");
    QList<PathRequest> asked;
    // Takes the place of the file dialog: it records what the page asked for and answers with the
    // path in the temporary folder, so no window blocks the test.
    rig.page->setReaderPathDialog([&](const PathRequest &request) {
        asked.append(request);
        return path;
    });
    rig.setClock(10, 0, 0);
    rig.setCell(3, "913D0000"); // 12345
    rig.setCell(4, "07000000");
    rig.setCell(6, "1F100509");
    rig.setCell(7, "F0102030");

    auto *toggle = rig.find<QToolButton>("PermanentReader");
    rig.click("PermanentReader");
    QVERIFY(rig.page->readerRunning());
    QVERIFY(rig.page->readerTimer()->isActive());
    QCOMPARE(toggle->text(), QString("Stop reader"));
    // While the reader runs, the tools that would use the station are disabled, and its two lists
    // appear where the punch list was.
    for (const char *g : {"SetUnitGB", "SpecCardGB", "CheckMemGB", "ExtStationGB"})
        QVERIFY2(!rig.find(g)->isEnabled(), g);
    QVERIFY(rig.find("CheckControls")->isHidden());
    QVERIFY(rig.find("CheckControlsLB")->isHidden());
    QVERIFY(!rig.find("Reader01")->isHidden());
    QVERIFY(!rig.find("Reader02")->isHidden());

    // No output file yet: the line waits in Reader01.
    const QString line = readerDate(rig) + QString(";10:00:00;12345;31;10:05:09;F;10:20:30");
    rig.page->PermReaderTimer();
    QCOMPARE(rig.items("Reader01"), QStringList{line});
    QVERIFY(rig.items("Reader02").isEmpty());
    // Yellow marks that a card has been read and is still on the station. The list turns white
    // again once a tick finds the card gone.
    QCOMPARE(rig.find<QListWidget>("Reader01")->palette().color(QPalette::Base), QColor(0xFFFF00));
    QCOMPARE(rig.station.beepCount(), 1);

    rig.click("OpenReaderOut");
    QCOMPARE(rig.box("ReaderFileName")->text(), path);
    // The file is appended to: a save question that accepts a new name and replaces nothing.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].mode, PathRequest::Mode::Save);
    QVERIFY(!asked[0].confirmOverwrite);
    QCOMPARE(asked[0].defaultSuffix, QString("csv"));
    rig.page->PermReaderTimer(); // the same card, still lying there: written, not read again
    rig.page->PermReaderTimer();
    QVERIFY(rig.items("Reader01").isEmpty());
    QCOMPARE(rig.items("Reader02"), QStringList{line});
    QCOMPARE(rig.station.beepCount(), 1);

    // The tick without a card is needed: it lets the reader take the same card as a new one when
    // it is laid down again. The clock moves on a minute so that the two lines can be told apart.
    rig.station.takeCardAway();
    rig.page->PermReaderTimer();
    QCOMPARE(rig.find<QListWidget>("Reader01")->palette().color(QPalette::Base), QColor(Qt::white));
    rig.setClock(10, 1, 0);
    rig.station.layCard();
    rig.page->PermReaderTimer();
    const QString second = readerDate(rig) + QString(";10:01:00;12345;31;10:05:09;F;10:20:30");
    QFile file(path);
    // The file is read while the reader is still running, so the lines must already have reached
    // it. The first line must be there once, although two ticks came after the file was chosen.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), (line + "\r\n" + second + "\r\n").toLatin1());
    QVERIFY(rig.page->readerTimer()->isActive());

    // Leaving the page stops the reader and gives the other tools back.
    rig.page->pageLeft();
    QVERIFY(!rig.page->readerRunning());
    QVERIFY(!rig.page->readerTimer()->isActive());
    QCOMPARE(toggle->text(), QString("Start reader"));
    for (const char *g : {"SetUnitGB", "SpecCardGB", "CheckMemGB", "ExtStationGB"})
        QVERIFY2(rig.find(g)->isEnabled(), g);
    QVERIFY(!rig.find("CheckControls")->isHidden());
    QVERIFY(rig.find("Reader01")->isHidden());
    QVERIFY(rig.find("Reader02")->isHidden());
    // Comparing the exchange count shows that the late tick did not even talk to the station,
    // which an unchanged list would not prove.
    const int exchanges = rig.station.exchangeCount();
    rig.page->PermReaderTimer(); // a late time-out after the stop reads nothing
    QCOMPARE(rig.station.exchangeCount(), exchanges);
}

void TestHardwarePage::readerListsShowWholeLines_data() {
    QTest::addColumn<QSize>("pageSize");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("laptop") << QSize(1366, 656) << true;
    QTest::newRow("landscape least") << QSize(1000, 536) << true;
    QTest::newRow("portrait least") << QSize(600, 936) << false;
}

// The lists are a column narrower than a reader line: a line wraps instead of being cut, and
// starting the reader leaves its button where the finger found it.
void TestHardwarePage::readerListsShowWholeLines() {
    QFETCH(QSize, pageSize);
    QFETCH(bool, sideBySide);
    PageRig rig;
    rig.page->setSideBySide(sideBySide);
    rig.page->resize(pageSize);
    rig.setCell(3, "913D0000");
    rig.setCell(4, "0A000000");
    const char *punches[] = {"1F100507", "20100611", "21100715", "22100820", "F0102000"};
    // Five punches fill cells 6 to 10, which matches the 0A in cell 4. They make the line long
    // enough to need wrapping at each of the sizes.
    for (int i = 0; i < 5; ++i)
        rig.setCell(6 + i, punches[i]);
    QWidget *toggle = rig.find("PermanentReader");
    // The button's place is taken relative to the page, because its own position is relative to
    // its parent and would not show that parent moving.
    const QRect before(toggle->mapTo(rig.page.get(), QPoint(0, 0)), toggle->size());
    rig.click("PermanentReader");
    QCoreApplication::processEvents();
    QCOMPARE(QRect(toggle->mapTo(rig.page.get(), QPoint(0, 0)), toggle->size()), before);

    // Read, take away, read again: the card must be seen to leave before it counts a second time.
    // No output file was chosen, so both lines stay in Reader01.
    rig.page->PermReaderTimer();
    rig.station.takeCardAway();
    rig.page->PermReaderTimer();
    rig.station.layCard();
    rig.page->PermReaderTimer();
    auto *list = rig.find<QListWidget>("Reader01");
    QCOMPARE(list->count(), 2);
    QCoreApplication::processEvents();
    const int viewWidth = list->viewport()->width();
    const QFontMetrics fm(list->font());
    // A scroll range of zero means nothing sticks out to the right of the visible part.
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    int top = -1;
    for (int i = 0; i < list->count(); ++i) {
        const QString line = list->item(i)->text();
        const QRect r = list->visualItemRect(list->item(i));
        QVERIFY2(r.left() >= 0 && r.right() < viewWidth, qPrintable(line));
        QVERIFY(r.top() > top); // one below the other
        top = r.bottom();
        // However the line breaks, it needs at least this many rows of text.
        const int rows = (fm.horizontalAdvance(line) + r.width() - 1) / r.width();
        QVERIFY2(rows > 1, "the line is wider than the list");
        QVERIFY2(r.height() >= rows * fm.lineSpacing(), qPrintable(line));
    }
}

void TestHardwarePage::cardGridReadAndCopy() {
    PageRig rig;
    rig.fillCard("00000000");
    rig.setCell(3, "913D0000");
    rig.setCell(127, "0102A0FF");
    // The direct card tools are hidden on the page, so the test calls their methods instead of
    // clicking.
    QVERIFY(rig.find("CardDirectCB")->isHidden());
    rig.page->ReadCardClick();
    QCOMPARE(rig.station.beepCount(), 1);
    auto *grid = rig.find<QTableWidget>("CardDirectGrid");
    // Columns 1 to 4 hold the four bytes of a cell, so item(127, 4) is the very last byte of the
    // card.
    QCOMPARE(grid->item(3, 1)->text(), QString("91"));
    QCOMPARE(grid->item(127, 4)->text(), QString("FF"));

    rig.page->CopyCardClick();
    const QStringList lines = QGuiApplication::clipboard()->text().split("\r\n");
    // Exactly 128 pieces also means that no line end follows the last row. Each line starts with
    // the cell's index in hex, so cell 127 appears as 7F.
    QCOMPARE(lines.size(), 128);
    QCOMPARE(lines[3], QString("03\t91\t3D\t00\t00"));
    QCOMPARE(lines[127], QString("7F\t01\t02\tA0\tFF"));

    // Insert at row 3 moves the cells down; writing the grid puts them on the card.
    grid->setCurrentCell(3, 1);
    rig.page->InsertInCardClick();
    QCOMPARE(grid->item(3, 1)->text(), QString("00"));
    QCOMPARE(grid->item(4, 1)->text(), QString("91"));
    rig.page->WriteCardClick();
    // The inserted blank row pushed the number from cell 3 to cell 4. The two beeps are one for
    // reading the card and one for writing it.
    QCOMPARE(rig.cell(4), QString("913D0000"));
    QCOMPARE(rig.station.beepCount(), 2);
}

void TestHardwarePage::layout_data() {
    QTest::addColumn<QSize>("pageSize");
    QTest::addColumn<bool>("sideBySide");
    QTest::addColumn<QSize>("leftPanel");
    QTest::addColumn<int>("setUnitWidth");
    QTest::addColumn<int>("columnWidth");

    // 1366x768 and 1920x1080 screens, landscape minimum, portrait and its minimum.
    // Below the result strip (40 px and half a gap).
    QTest::newRow("laptop") << QSize(1092, 550) << true << QSize(434, 507) << 214 << 215;
    QTest::newRow("full hd") << QSize(1536, 800) << true << QSize(612, 757) << 303 << 304;
    QTest::newRow("landscape minimum") << QSize(1000, 536) << true << QSize(397, 493) << 195 << 197;
    QTest::newRow("portrait") << QSize(864, 1472) << false << QSize(864, 711) << 429 << 286;
    QTest::newRow("portrait minimum") << QSize(600, 936) << false << QSize(600, 443) << 297 << 198;
}

void TestHardwarePage::layout() {
    QFETCH(QSize, pageSize);
    QFETCH(bool, sideBySide);
    PageRig rig;
    rig.page->setSideBySide(sideBySide);
    rig.page->resize(pageSize);
    QTEST(rig.find("HardLeftPanel")->size(), "leftPanel");
    QTEST(rig.find("SetUnitGB")->width(), "setUnitWidth");
    QTEST(rig.find("CheckUnitsGB")->width(), "columnWidth");
    QTEST(rig.find("CheckMemGB")->width(), "columnWidth");
    // Nothing overlaps or leaves the page.
    const QStringList groups = {"SetUnitGB", "SpecCardGB", "CheckUnitsGB", "CheckMemGB",
                                "ExtStationGB"};
    QList<QRect> placed;
    for (const QString &name : groups) {
        QWidget *g = rig.find(name.toLatin1().constData());
        // The groups are compared in page coordinates, since positions taken from different
        // parents would not be comparable.
        const QRect r(g->mapTo(rig.page.get(), QPoint(0, 0)), g->size());
        QVERIFY2(QRect(QPoint(0, 0), pageSize).contains(r), qPrintable(name));
        // Each group is checked against those placed before it, so each pair is compared once.
        for (const QRect &other : std::as_const(placed))
            QVERIFY2(!other.intersects(r), qPrintable(name));
        placed.append(r);
    }
}

void TestHardwarePage::focusAndSelection() {
    PageRig rig;
    QApplication::setActiveWindow(rig.page.get());
    rig.page->pageShown();
    QLineEdit *cNumber = rig.box("CNumber");
    QVERIFY(cNumber->hasFocus());
    QCOMPARE(cNumber->selectedText(), QString("31"));

    // Entering the number box by a click selects all of it, ready for the next number.
    QLineEdit *fcNum = rig.box("FCnum");
    fcNum->setText("1234");
    // The click lands near the right edge, where a plain line edit would put the cursor behind the
    // text and select nothing. The selection must therefore come from the page.
    QTest::mouseClick(fcNum, Qt::LeftButton, {}, QPoint(fcNum->width() - 5, fcNum->height() / 2));
    QVERIFY(fcNum->hasFocus());
    QCOMPARE(fcNum->selectedText(), QString("1234"));
    QTest::keyClicks(fcNum, "7");
    QCOMPARE(fcNum->text(), QString("7"));
    QTest::keyClicks(fcNum, "x"); // digits only
    QCOMPARE(fcNum->text(), QString("7"));
}

void TestHardwarePage::formatShowsOnTheVirtualStation() {
    PageRig rig;
    VirtualStationWindow station(rig.station);
    station.show();
    rig.type("FCnum", "77");
    rig.click("FormatCard");
    // The window is told to refresh, so the check does not depend on when it would update by
    // itself. Column 1 shows a whole cell, here 77 as 4D in the first byte.
    station.refresh();
    auto *cells = station.findChild<QTableWidget *>("cells");
    QVERIFY(cells);
    QCOMPARE(cells->item(3, 1)->text(), QString("4D000000"));
    QCOMPARE(cells->item(4, 1)->text(), QString("05000000"));
}

// Pictures of the page for review: ORVANTA_SCREENSHOTS=DIR writes them there.
void TestHardwarePage::screenshots() {
    const QString dirName = qEnvironmentVariable("ORVANTA_SCREENSHOTS");
    // An unset variable and an empty one both skip the test, so an ordinary run writes no
    // pictures.
    if (dirName.isEmpty())
        QSKIP("set ORVANTA_SCREENSHOTS to a folder to write the pictures");
    QDir dir(dirName);
    QVERIFY(dir.mkpath("."));
    // The same page sizes as in layout_data(), so the pictures show shapes whose measures are
    // checked there.
    const struct {
        const char *name;
        QSize size;
        bool sideBySide;
    } shapes[] = {{"landscape", QSize(1092, 550), true},
                  {"portrait", QSize(864, 1472), false},
                  {"landscape-minimum", QSize(1000, 536), true},
                  {"portrait-minimum", QSize(600, 936), false}};
    for (const auto &shape : shapes) {
        PageRig rig;
        rig.page->setSideBySide(shape.sideBySide);
        rig.page->resize(shape.size);
        rig.setCell(4, "08000000");
        rig.setCell(5, "F1100000");
        rig.setCell(6, "1F100507");
        rig.setCell(7, "2D01155A");
        rig.setCell(8, "F0102000");
        rig.click("CheckControls");
        rig.click("CheckExchangeCard");
        const QString prefix = dir.filePath(QString::fromLatin1(shape.name));
        QVERIFY(rig.page->grab().save(prefix + "-idle.png"));
        rig.page->setReaderPathDialog(
            [&](const PathRequest &) { return dir.filePath("reader.csv"); });
        rig.click("OpenReaderOut");
        rig.click("PermanentReader");
        rig.page->PermReaderTimer();
        QVERIFY(rig.page->grab().save(prefix + "-reader.png"));
        // The reader has to stop first: while it runs SetUnitGB is disabled, and the click on
        // SetAsControl would do nothing.
        rig.page->pageLeft();
        rig.click("SetAsControl");
        // Shows the countdown again with the name and time it already has, but in a window 64
        // pixels taller than the page.
        rig.monitor->showSetUp(rig.monitor->unitName()->text(), rig.monitor->unitTime()->text(),
                               QSize(shape.size.width(), shape.size.height() + 64));
        QVERIFY(rig.monitor->grab().save(prefix + "-countdown.png"));
    }
}

// Makes the main function, with the QApplication the widgets need. Since the test class is
// declared in a source file, its moc output has to be included after it.
QTEST_MAIN(TestHardwarePage)
#include "test_hardwarepage.moc"

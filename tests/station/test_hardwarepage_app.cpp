// The hardware page inside the main window: its place, the page rules and the count-down that
// the main clock drives.
#include "app/terminalfixture.h"
#include "hardwarepage.h"
#include "mainclock.h"
#include "setunitmonitor.h"
#include "testhome.h"
#include "topbar.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using Page = TRiridur::Page;

namespace {

SimulatedStation &stationOf(TerminalFixture &t) {
    return *t.event->simulatedStation();
}

ManualClock &clockOf(TerminalFixture &t) {
    return const_cast<ManualClock &>(dynamic_cast<const ManualClock &>(t.event->clock()));
}

HardwarePage *hardwarePage(TerminalFixture &t) {
    return qobject_cast<HardwarePage *>(t.window->page(Page::HardwareTS));
}

template <typename T = QWidget> T *control(TerminalFixture &t, const char *name) {
    T *w = t.window->page(Page::HardwareTS)->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

} // namespace

class TestHardwarePageInWindow : public QObject {
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.enter()); }
    void init() { storedSettings().clear(); }
    void pageInPlaceAndFocused();
    void leavingThePageStopsTheReader();
    void mainClockCountsTheSetUpDown();
    void enterInTheNumberBoxFormatsOnce();
    void readerListTurnsYellowForAHandledCard();
    void cardsTakeTheClockPanelTime();
    void countDownBeepWaitsForARunningFormat();
};

void TestHardwarePageInWindow::pageInPlaceAndFocused() {
    TerminalFixture t;
    t.start();
    QApplication::setActiveWindow(t.window.get());
    HardwarePage *page = hardwarePage(t);
    QVERIFY(page);
    QTest::mouseClick(t.window->pageButton(Page::HardwareTS), Qt::LeftButton);
    QCOMPARE(t.window->currentPage(), int(Page::HardwareTS));
    QVERIFY(control(t, "CNumber")->hasFocus());
    QVERIFY(t.window->keyboardButton()->isVisible());

    t.window->resize(1000, 1100); // higher than wide: stacked
    QCoreApplication::processEvents();
    QVERIFY(!page->sideBySide());
    // Below the strip that tells how card operations ended.
    const int below = HardwarePage::ResultHeight + HardwarePage::Gap / 2;
    QCOMPARE(control(t, "HardLeftPanel")->y(), below);
    QCOMPARE(control(t, "HardLeftPanel")->height(), (page->height() - below - 6) / 2);
    t.window->resize(1300, 700);
    QCoreApplication::processEvents();
    QVERIFY(page->sideBySide());
    QCOMPARE(control(t, "HardLeftPanel")->width(), (page->width() - 6) * 2 / 5);
}

void TestHardwarePageInWindow::leavingThePageStopsTheReader() {
    TerminalFixture t;
    t.start();
    HardwarePage *page = hardwarePage(t);
    QTest::mouseClick(t.window->pageButton(Page::HardwareTS), Qt::LeftButton);
    QTest::mouseClick(control(t, "PermanentReader"), Qt::LeftButton);
    QVERIFY(page->readerRunning());
    // Ctrl with the hardware button opens the Strings page, even with no database.
    QTest::mouseClick(t.window->pageButton(Page::HardwareTS), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(t.window->currentPage(), int(Page::StringsTS));
    QVERIFY(!page->readerRunning());
    QVERIFY(!page->readerTimer()->isActive());
    QCOMPARE(control<QToolButton>(t, "PermanentReader")->text(), QString("Start reader"));
    QVERIFY(control(t, "SetUnitGB")->isEnabled());
}

void TestHardwarePageInWindow::mainClockCountsTheSetUpDown() {
    TerminalFixture t;
    TSetUnitMonitor monitor;
    t.window->setSetUnitMonitor(&monitor);
    t.start();
    SimulatedStation &station = stationOf(t);
    station.setCell(4, QByteArray::fromHex("05000000"));
    clockOf(t).setTimeOfDay(QTime(12, 34, 56));
    t.window->mainClock().MainTimerTimer(); // the panel shows 12:34:56
    QTest::mouseClick(control(t, "SetAsFinish"), Qt::LeftButton);
    QVERIFY(monitor.isVisible());
    QCOMPARE(monitor.geometry(), QRect(QPoint(0, 0), t.window->size()));
    const int beeps = station.beepCount();
    const char *shown[] = {"3", "2", "1", "0"};
    for (int i = 0; i < 4; ++i) {
        clockOf(t).setTimeOfDay(QTime(12, 34, 56).addSecs(1 + i));
        t.window->mainClock().MainTimerTimer();
        QCOMPARE(monitor.countDown()->text(), QString::fromLatin1(shown[i]));
    }
    QCOMPARE(station.beepCount(), beeps + 1);
    clockOf(t).setTimeOfDay(QTime(12, 35, 1));
    t.window->mainClock().MainTimerTimer();
    QVERIFY(!monitor.isVisible());
    QCOMPARE(station.beepCount(), beeps + 1);
}

void TestHardwarePageInWindow::enterInTheNumberBoxFormatsOnce() {
    TerminalFixture t;
    t.start();
    SimulatedStation &station = stationOf(t);
    station.clearLog();
    auto *number = control<QLineEdit>(t, "FCnum");
    number->setFocus();
    number->setText("12");
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(station.cell(3), QByteArray::fromHex("0C000000"));
    QCOMPARE(station.beepCount(), 1);
    int writesOfCell0 = 0;
    for (const QByteArray &r : station.writtenReports())
        writesOfCell0 += r.size() > 4 && quint8(r[3]) == 0x02 && quint8(r[4]) == 0;
    QCOMPARE(writesOfCell0, 1);
}

// What the user sees of the card state, painted under the window's own style: the pending list
// is yellow while a handled card lies on the station and white again once it is taken away.
void TestHardwarePageInWindow::readerListTurnsYellowForAHandledCard() {
    TerminalFixture t;
    t.start();
    HardwarePage *page = hardwarePage(t);
    SimulatedStation &station = stationOf(t);
    station.setCell(4, QByteArray::fromHex("05000000"));
    auto *pending = control<QListWidget>(t, "Reader01");
    const auto shade = [&] {
        QCoreApplication::processEvents();
        const QImage image = pending->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() - 6);
    };
    QTest::mouseClick(control(t, "PermanentReader"), Qt::LeftButton);
    page->PermReaderTimer();
    QCOMPARE(pending->count(), 1);
    QCOMPARE(shade(), QColor(0xFFFF00));
    station.takeCardAway();
    page->PermReaderTimer();
    QCOMPARE(shade(), QColor(Qt::white));
}

void TestHardwarePageInWindow::cardsTakeTheClockPanelTime() {
    // Between a whole second and the tick that shows it (about 50 ms) the panel still shows the
    // second before: cards, set-ups and reader lines take the panel's time.
    TerminalFixture t;
    TSetUnitMonitor monitor;
    t.window->setSetUnitMonitor(&monitor);
    t.start();
    SimulatedStation &station = stationOf(t);
    clockOf(t).setTimeOfDay(QTime(9, 59, 59, 50));
    t.window->mainClock().MainTimerTimer();
    clockOf(t).setTimeOfDay(QTime(10, 0, 0, 20));
    QCOMPARE(t.window->clockPanel()->text(), QString("09:59:59"));

    control<QLineEdit>(t, "FCnum")->setText("5");
    QTest::mouseClick(control(t, "FormatCard"), Qt::LeftButton);
    QCOMPARE(station.cell(1), QByteArray::fromHex("00095959"));

    QTest::mouseClick(control(t, "SetAsFinish"), Qt::LeftButton);
    QCOMPARE(station.cell(5), QByteArray::fromHex("F0100003"));
    clockOf(t).setTimeOfDay(QTime(10, 0, 0, 50));
    t.window->mainClock().MainTimerTimer();
    QCOMPARE(monitor.countDown()->text(), QString("3"));

    // The reader's line: the card is read at the first tick, between 10:00:00 and its tick.
    station.setCell(4, QByteArray::fromHex("05000000"));
    clockOf(t).setTimeOfDay(QTime(10, 0, 1, 10));
    HardwarePage *page = hardwarePage(t);
    QTest::mouseClick(control(t, "PermanentReader"), Qt::LeftButton);
    page->PermReaderTimer();
    QCOMPARE(page->reader().pendingLines().size(), 1);
    QVERIFY2(page->reader().pendingLines().constFirst().contains(";10:00:00;5"),
             qPrintable(page->reader().pendingLines().constFirst()));
}

void TestHardwarePageInWindow::countDownBeepWaitsForARunningFormat() {
    // The count-down reaches 0 while a format runs: its beep would close the format's link, so
    // it is refused and the format goes on to the end.
    TerminalFixture t;
    TSetUnitMonitor monitor;
    t.window->setSetUnitMonitor(&monitor);
    t.start();
    SimulatedStation &station = stationOf(t);
    station.setCell(4, QByteArray::fromHex("05000000"));
    clockOf(t).setTimeOfDay(QTime(12, 34, 56));
    t.window->mainClock().MainTimerTimer();
    QTest::mouseClick(control(t, "SetAsFinish"), Qt::LeftButton);
    QVERIFY(monitor.isVisible());
    for (int i = 0; i < SimulatedStation::CellCount; ++i)
        station.setCell(i, QByteArray::fromHex("AAAAAAAA"));
    const int beeps = station.beepCount();

    QTimer::singleShot(0, t.window.get(), [&] {
        clockOf(t).setTimeOfDay(QTime(12, 35, 0, 50));
        t.window->mainClock().MainTimerTimer();
    });
    hardwarePage(t)->FormatCardClick();
    QCOMPARE(monitor.countDown()->text(), QString("0")); // the tick ran during the format
    QCOMPARE(station.cell(127), QByteArray(4, '\0'));    // the format went to the end
    QCOMPARE(station.beepCount(), beeps + 1);            // its own beep only
    QVERIFY(!hardwarePage(t)->busy());
}

QTEST_MAIN(TestHardwarePageInWindow)
#include "test_hardwarepage_app.moc"

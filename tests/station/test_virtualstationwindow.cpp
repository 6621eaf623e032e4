#include "clock.h"
#include "simulatedstation.h"
#include "stationlink.h"
#include "virtualstationwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

namespace {

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

} // namespace

class TestVirtualStationWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void toggleTakesTheCardAwayAndLaysItOn();
    void editingACellSetsTheStationsCell();
    void invalidHexIsRefused_data();
    void invalidHexIsRefused();
    void punchesGoBehindTheLastOne();
    void fullCardTakesNoPunch();
    void followsTheTerminalsChanges();
    void clearCard();
    void closingWithAnOpenEditor();
    void punchTimeFollowsTheClock();

private:
    template <typename T> T *child(const char *name) {
        T *widget = m_window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }
    QTableWidgetItem *valueItem(int cell) { return child<QTableWidget>("cells")->item(cell, 1); }
    // Double-clicks the value of `cell`; returns the cell editor that opened.
    QLineEdit *openEditor(int cell);
    // Opens the editor of `cell`, types `text` into the editor and presses Enter.
    void typeIntoCell(int cell, const QString &text);
    // Delivers one expiry of the station poll timer, as the event loop would.
    void pollOnce();

    SimulatedStation *m_station = nullptr;
    ManualClock m_clock;
    VirtualStationWindow *m_window = nullptr;
};

void TestVirtualStationWindow::init() {
    m_station = new SimulatedStation;
    m_station->setCell(4, hex("05000000")); // a formatted competitor card
    m_clock.set(QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0)));
    m_window = new VirtualStationWindow(*m_station, &m_clock);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestVirtualStationWindow::cleanup() {
    delete m_window;
    delete m_station;
}

QLineEdit *TestVirtualStationWindow::openEditor(int cell) {
    auto *table = child<QTableWidget>("cells");
    QTableWidgetItem *item = table->item(cell, 1);
    table->scrollToItem(item);
    const QPoint centre = table->visualItemRect(item).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return editor && table->isAncestorOf(editor) ? editor : nullptr;
}

void TestVirtualStationWindow::typeIntoCell(int cell, const QString &text) {
    QLineEdit *editor = openEditor(cell);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits the editor by a queued call
}

void TestVirtualStationWindow::pollOnce() {
    auto *poll = child<QTimer>("stationPoll");
    QVERIFY(poll->isActive());
    QCOMPARE(poll->interval(), VirtualStationWindow::PollInterval);
    QTimerEvent expiry(poll->timerId());
    QCoreApplication::sendEvent(poll, &expiry);
}

void TestVirtualStationWindow::toggleTakesTheCardAwayAndLaysItOn() {
    auto *button = child<QPushButton>("cardButton");
    QVERIFY(m_station->cardPresent());
    QVERIFY(button->isChecked());
    const QString presentText = button->text();

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!m_station->cardPresent());
    QVERIFY(!button->isChecked());
    QVERIFY(button->text() != presentText);

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(m_station->cardPresent());
    QVERIFY(button->isChecked());
    QCOMPARE(button->text(), presentText);
}

void TestVirtualStationWindow::editingACellSetsTheStationsCell() {
    typeIntoCell(0x10, QStringLiteral("deadBEEF"));
    QCOMPARE(m_station->cell(0x10), hex("DEADBEEF"));
    QCOMPARE(valueItem(0x10)->text(), QStringLiteral("DEADBEEF"));
    QCOMPARE(m_station->cell(0x11), hex("00000000"));
}

void TestVirtualStationWindow::invalidHexIsRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("not hex") << QStringLiteral("12XZ5678");
    QTest::newRow("too short") << QStringLiteral("1234567");
    QTest::newRow("too long") << QStringLiteral("123456789");
}

void TestVirtualStationWindow::invalidHexIsRefused() {
    QFETCH(QString, text);
    m_station->setCell(0x20, hex("11223344"));
    m_window->refresh();
    typeIntoCell(0x20, text);
    QCOMPARE(m_station->cell(0x20), hex("11223344"));
    QCOMPARE(valueItem(0x20)->background().color(), QColor(0xFF, 0x80, 0x80));
    QVERIFY(!child<QLabel>("status")->text().isEmpty());

    // A valid value afterwards is stored and lifts the mark.
    typeIntoCell(0x20, QStringLiteral("0A0B0C0D"));
    QCOMPARE(m_station->cell(0x20), hex("0A0B0C0D"));
    QVERIFY(valueItem(0x20)->data(Qt::BackgroundRole).isNull());
}

// Punch cells run from cell 6 upward; byte 0 of cell 4 names the last one, as the readers of
// punches expect.
void TestVirtualStationWindow::punchesGoBehindTheLastOne() {
    auto *code = child<QSpinBox>("punchCode");
    auto *time = child<QTimeEdit>("punchTime");
    auto *add = child<QPushButton>("addPunch");

    code->setValue(31);
    time->setTime(QTime(12, 34, 56));
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(m_station->cell(6), hex("1F123456"));
    QCOMPARE(m_station->cell(4), hex("06000000"));
    QCOMPARE(valueItem(6)->text(), QStringLiteral("1F123456"));

    code->setValue(240);
    time->setTime(QTime(9, 5, 3));
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(m_station->cell(7), hex("F0090503"));
    QCOMPARE(m_station->cell(4), hex("07000000"));
    QCOMPARE(valueItem(4)->text(), QStringLiteral("07000000"));
    QCOMPARE(m_station->cell(6), hex("1F123456"));

    // A blank card (cell 4 all zero) still takes its first punch in cell 6.
    m_station->clearCard();
    QVERIFY(m_window->addPunch(241, QTime(10, 0, 0)));
    QCOMPARE(m_station->cell(6), hex("F1100000"));
    QCOMPARE(m_station->cell(5), hex("00000000"));
    QCOMPARE(m_station->cell(4), hex("06000000"));
}

void TestVirtualStationWindow::fullCardTakesNoPunch() {
    m_station->setCell(4, hex("7F000000"));
    m_station->setCell(127, hex("21111111"));
    QTest::mouseClick(child<QPushButton>("addPunch"), Qt::LeftButton);
    QCOMPARE(m_station->cell(4), hex("7F000000"));
    QCOMPARE(m_station->cell(127), hex("21111111"));
    QVERIFY(!child<QLabel>("status")->text().isEmpty());
    QVERIFY(!m_window->addPunch(31, QTime(12, 0, 0)));
}

// The terminal writes the card and beeps through the link; the window shows it at its next poll.
void TestVirtualStationWindow::followsTheTerminalsChanges() {
    TStationLink link(*m_station);
    QVERIFY(link.OpenStation());
    const QByteArray write = hex("02053A3B3C3D");
    QVERIFY(!link.StationTransact(write, 100).isEmpty());
    link.CloseStation();
    link.StationBeep();
    QCOMPARE(m_station->cell(5), hex("3A3B3C3D"));
    QCOMPARE(valueItem(5)->text(), QStringLiteral("00000000")); // not polled yet

    pollOnce();
    QCOMPARE(valueItem(5)->text(), QStringLiteral("3A3B3C3D"));
    QCOMPARE(child<QLabel>("beeps")->text(), QStringLiteral("Beeps: 1"));

    // A card taken away by other means shows on the button at the next poll too.
    m_station->takeCardAway();
    pollOnce();
    QVERIFY(!child<QPushButton>("cardButton")->isChecked());
}

void TestVirtualStationWindow::clearCard() {
    m_station->setCell(6, hex("1F123456"));
    m_window->refresh();
    QTest::mouseClick(child<QPushButton>("clearCard"), Qt::LeftButton);
    for (int i = 0; i < SimulatedStation::CellCount; ++i)
        QCOMPARE(m_station->cell(i), hex("00000000"));
    QCOMPARE(valueItem(4)->text(), QStringLiteral("00000000"));
    QCOMPARE(valueItem(6)->text(), QStringLiteral("00000000"));
}

// Closing the window while a cell is being edited drops the edit instead of running the
// window's handler on a half-destroyed window.
void TestVirtualStationWindow::closingWithAnOpenEditor() {
    QLineEdit *editor = openEditor(0x30);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("DEADBEEF"));
    delete m_window;
    m_window = nullptr;
    QCOMPARE(m_station->cell(0x30), hex("00000000"));
}

// The time box shows the clock at every poll and a punch takes the time of its click, until the
// user sets a time of their own; ticking "Now" again follows the clock again.
void TestVirtualStationWindow::punchTimeFollowsTheClock() {
    auto *time = child<QTimeEdit>("punchTime");
    auto *add = child<QPushButton>("addPunch");
    QCOMPARE(time->time(), QTime(10, 0, 0));
    m_clock.setTimeOfDay(QTime(10, 5, 7, 600));
    pollOnce();
    QCOMPARE(time->time(), QTime(10, 5, 7));
    m_clock.setTimeOfDay(QTime(10, 5, 9));
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(m_station->cell(6).mid(1), hex("100509"));

    auto *now = child<QCheckBox>("punchNow");
    QVERIFY(now->isChecked());

    time->setFocus();
    time->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(time, QStringLiteral("08"));
    QVERIFY(!now->isChecked());
    const QTime typed = time->time();
    QCOMPARE(typed.hour(), 8);
    m_clock.setTimeOfDay(QTime(11, 0, 0));
    pollOnce();
    QCOMPARE(time->time(), typed);
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(quint8(m_station->cell(7).at(1)), quint8(0x08));

    now->click();
    QCOMPARE(time->time(), QTime(11, 0, 0));
}

QTEST_MAIN(TestVirtualStationWindow)
#include "test_virtualstationwindow.moc"

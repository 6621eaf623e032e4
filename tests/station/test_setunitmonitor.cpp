// The set-up count-down window: its place, size, fonts and colours from the main window's size.
#include "setunitmonitor.h"

#include <QLabel>
#include <QTest>

// These tests show the real window at given main window sizes and then measure its labels, which
// is why the file ends with QTEST_MAIN: widgets need a full application object. The name takes the
// top quarter, the seconds the middle and the target time the bottom. Font sizes follow from the
// height and shrink when the width is too small.
class TestSetUnitMonitor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void coversTheMainWindow_data();
    void coversTheMainWindow();
    void countsAndRestarts();
    void textsFitTheWindow_data();
    void textsFitTheWindow();
};

void TestSetUnitMonitor::coversTheMainWindow_data() {
    QTest::addColumn<QSize>("mainWindow");
    QTest::newRow("landscape") << QSize(1092, 614);
    QTest::newRow("portrait") << QSize(864, 1536);
}

void TestSetUnitMonitor::coversTheMainWindow() {
    QFETCH(QSize, mainWindow);
    TSetUnitMonitor m;
    QVERIFY(!m.isVisible());
    m.showSetUp("Control 31", "12:35:00", mainWindow);
    QVERIFY(m.isVisible());
    QVERIFY(m.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(!m.isModal());
    QVERIFY(!m.testAttribute(Qt::WA_QuitOnClose)); // closing the main window still quits
    QCOMPARE(m.geometry(), QRect(QPoint(0, 0), mainWindow));
    const int h = mainWindow.height();
    // The divisions drop the remainder: a height of 614 gives a name panel of 153 and font limits
    // of 51 and 307 points.
    QCOMPARE(m.unitName()->height(), h / 4);
    // This is an upper limit, not an exact size, because a narrow window may force a smaller font.
    QVERIFY(m.unitName()->font().pointSize() <= h / 12);
    QVERIFY(m.unitName()->font().bold());
    QVERIFY(m.countDown()->font().pointSize() <= h / 2);
    QVERIFY(m.countDown()->font().bold());
    QCOMPARE(m.palette().color(QPalette::Window), QColor(0x000037));
    QCOMPARE(m.unitName()->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(m.unitTime()->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Top, middle, bottom.
    QVERIFY(m.unitName()->geometry().bottom() < m.countDown()->geometry().top());
    QVERIFY(m.countDown()->geometry().bottom() < m.unitTime()->geometry().top());
    // QRect::bottom() is the last row inside the rectangle, so a panel that reaches the lower edge
    // of a 614 high window ends at 613.
    QCOMPARE(m.unitTime()->geometry().bottom(), h - 1);
}

void TestSetUnitMonitor::countsAndRestarts() {
    TSetUnitMonitor m;
    m.showSetUp("Finish", "10:00:04", QSize(1000, 600));
    QCOMPARE(m.targetText(), QString("10:00:04"));
    // The count begins at 3 as soon as the window is shown, before any call of showSeconds().
    QCOMPARE(m.countDown()->text(), QString("3"));
    QCOMPARE(m.countDown()->palette().color(QPalette::WindowText), QColor(0xFFFF00));
    m.showSeconds(0);
    // Setting the seconds to 0 changes the digit; this separate call turns it from yellow to green
    // and leaves the text alone.
    m.showZeroReached();
    QCOMPARE(m.countDown()->text(), QString("0"));
    QCOMPARE(m.countDown()->palette().color(QPalette::WindowText), QColor(0x00FF00));
    m.hideCountdown();
    QVERIFY(!m.isVisible());
    m.showSetUp("Start", "10:01:00", QSize(1000, 600));
    QVERIFY(m.isVisible());
    QCOMPARE(m.unitName()->text(), QString("Start"));
    // The same window serves the next count-down, so showing it again has to undo the green left
    // by the last one.
    QCOMPARE(m.countDown()->palette().color(QPalette::WindowText), QColor(0xFFFF00));
}

void TestSetUnitMonitor::textsFitTheWindow_data() {
    QTest::addColumn<QSize>("mainWindow");
    QTest::addColumn<QString>("unitName");
    QTest::addColumn<bool>("fullSize"); // the texts fit at the sizes the window's height gives
    QTest::newRow("laptop") << QSize(1366, 720) << "Control 239" << true;
    QTest::newRow("least") << QSize(1000, 600) << "Control 239" << true;
    QTest::newRow("portrait least") << QSize(600, 1000) << "Control 239" << false;
    QTest::newRow("portrait") << QSize(1080, 1872) << "Control 239" << false;
    // With the window of the row above, the name font would be 1872 / 12 = 156 points. The short
    // name fits the width at that size, the long one does not.
    QTest::newRow("portrait, short name") << QSize(1080, 1872) << "Start" << true;
}

// Each text is whole inside its panel; it is drawn at the size the window's height gives
// unless that would cut it, and then as large as fits.
void TestSetUnitMonitor::textsFitTheWindow() {
    QFETCH(QSize, mainWindow);
    QFETCH(QString, unitName);
    QFETCH(bool, fullSize);
    TSetUnitMonitor m;
    m.showSetUp(unitName, "23:59:59", mainWindow);
    const int h = mainWindow.height();
    // The digits differ in width and ink, so both ends of the count are measured.
    for (int seconds : {3, 0}) {
        m.showSeconds(seconds);
        for (QLabel *panel : {m.unitName(), m.countDown(), m.unitTime()}) {
            const QFontMetrics fm(panel->font());
            // The ink is measured rather than the line height, because a font of half the window's
            // height has a line height that includes blank space above and below the digits.
            const QRect ink = fm.tightBoundingRect(panel->text());
            QVERIFY2(fm.horizontalAdvance(panel->text()) <= panel->contentsRect().width(),
                     qPrintable(panel->objectName()));
            QVERIFY2(ink.height() <= panel->height(), qPrintable(panel->objectName()));
        }
    }
    // One digit is narrow enough in every row, so the count-down keeps its full size even where
    // the name has to shrink.
    QCOMPARE(m.countDown()->font().pointSize(), h / 2);
    // Comparing with fullSize checks both ways: a row marked false fails if the name was not made
    // smaller.
    QCOMPARE(m.unitName()->font().pointSize() == h / 12, fullSize);
    // Never smaller than needed: one point more would cut the name.
    QFont larger = m.unitName()->font();
    larger.setPointSize(larger.pointSize() + 1);
    if (!fullSize)
        QVERIFY(QFontMetrics(larger).horizontalAdvance(unitName) >
                m.unitName()->contentsRect().width());
}

QTEST_MAIN(TestSetUnitMonitor)
#include "test_setunitmonitor.moc"

// The hardware page's controls at every size the main window can take, with and without the
// on-screen keyboard: whole, finger-sized, clear of each other, their texts fitting.
#include "app/terminalfixture.h"
#include "app/wholecontrols.h"
#include "hardwarepage.h"
#include "testhome.h"
#include "topbar.h"
#include "touchkeyboard.h"

#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QTemporaryDir>
#include <QToolButton>

using Page = TRiridur::Page;

namespace {

template <typename T = QWidget> T *control(TerminalFixture &t, const char *name) {
    T *w = t.window->page(Page::HardwareTS)->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

} // namespace

class TestHardwarePageLayout : public QObject {
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.enter());
        // The terminal's own least font size (see main()).
        QFont font = QApplication::font();
        font.setPointSize(qMax(font.pointSize(), 12));
        QApplication::setFont(font);
    }
    void init() { storedSettings().clear(); }
    void controlsStayWhole_data();
    void controlsStayWhole();
    void translatedCaptionsStayWhole();
};

void TestHardwarePageLayout::controlsStayWhole_data() {
    addWindowRows(true);
}

// Every control of every group is whole, finger-sized and clear of the others at every size the
// window can take, with or without the keyboard: it lies inside its group's (scrollable) column
// at full width, and its text fits.
void TestHardwarePageLayout::controlsStayWhole() {
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(bool, keyboard);
    QFETCH(bool, reader);
    // The widest text each box is made for.
    const QHash<QString, QString> widest = {
        {"CNumber", "239"},    {"FCnum", "39999"},        {"CellToRead", "7F"},
        {"CellToWrite", "7F"}, {"ValueRead", "DEADBEEF"}, {"ValueToWrite", "DEADBEEF"},
        {"PIN", "0000"},       {"RepeatDelay", "00:30"},  {"ExchangeStart", "12:00"}};
    TerminalFixture t({}, screen);
    t.start();
    t.window->showPage(Page::HardwareTS);
    // Laid out first on a screen of the other shape, as after turning it: nothing of that
    // layout may stay behind.
    t.screenSize = screen.transposed();
    t.window->setMinimumSize(0, 0);
    t.window->resize(window.transposed());
    QCoreApplication::processEvents();
    t.screenSize = screen;
    t.window->setMinimumSize(0, 0);
    t.window->resize(window);
    if (keyboard)
        QTest::mouseClick(t.window->keyboardButton(), Qt::LeftButton);
    if (reader)
        QTest::mouseClick(control(t, "PermanentReader"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(t.window->size(), window);
    QCOMPARE(t.window->touchKeyboard()->isVisible(), keyboard);
    HardwarePage *page = qobject_cast<HardwarePage *>(t.window->page(Page::HardwareTS));

    for (const char *groupName :
         {"SetUnitGB", "SpecCardGB", "CheckUnitsGB", "CheckMemGB", "ExtStationGB"}) {
        verifyControlsWhole(control<QGroupBox>(t, groupName), page, widest);
        if (QTest::currentTestFailed())
            return;
    }
}

// Captions from the translation file, longer than the designed ones, are shown and stay whole
// in the narrow columns of the least window with the keyboard.
void TestHardwarePageLayout::translatedCaptionsStayWhole() {
    QTemporaryDir local;
    QFile strings(local.filePath(QStringLiteral("Strings.txt")));
    QVERIFY(strings.open(QIODevice::WriteOnly));
    strings.write(QByteArray("\xEF\xBB\xBF") +
                  QStringLiteral("Check exchange card=Проверить карту обмена станции\r\n"
                                 "Beacon mode Off=Выключить режим маяка\r\n"
                                 "Battery Check=Проверка батареи\r\n")
                      .toUtf8());
    strings.close();
    TerminalFixture t({local.path()});
    t.start();
    t.window->showPage(Page::HardwareTS);
    t.window->resize(1000, 600);
    QTest::mouseClick(t.window->keyboardButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(control<QToolButton>(t, "CheckExchangeCard")->text(),
             QString("Проверить карту обмена станции"));
    QCOMPARE(control<QToolButton>(t, "BeaconOff")->text(), QString("Выключить режим маяка"));
    QWidget *page = t.window->page(Page::HardwareTS);
    for (const char *groupName : {"SetUnitGB", "CheckMemGB", "ExtStationGB"}) {
        verifyControlsWhole(control<QGroupBox>(t, groupName), page, {});
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TestHardwarePageLayout)
#include "test_hardwarepage_layout.moc"

// The interface scale and the palette as main() applies them: the stored scale before the
// application object exists, the terminal's own palette whatever the desktop's.
#include "appearance.h"
#include "storedsettings.h"
#include "testhome.h"

#include <QApplication>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include <memory>

class TestAppearance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedScaleScalesTheInterface();
    void lightPaletteOnADarkDesktop();
    void daylightPaletteIsBlackOnWhite();
};

// main() below stored 150 % and applied it before making the application.
void TestAppearance::storedScaleScalesTheInterface() {
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.5"));
    QCOMPARE(qApp->devicePixelRatio(), 1.5);
    QWidget w;
    w.resize(200, 100);
    w.show();
    QCOMPARE(w.devicePixelRatioF(), 1.5);
    // A scale the user set in the environment wins over the stored one.
    qputenv("QT_SCALE_FACTOR", "2");
    QCOMPARE(applyStoredScale(), QByteArray());
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
}

void TestAppearance::lightPaletteOnADarkDesktop() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    QApplication::setPalette(dark); // as a dark desktop theme hands it over
    applyAppearance(*qApp, StoredSettings::Palette::Light);
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    const QPalette p = QApplication::palette();
    QVERIFY(p.color(QPalette::Window).lightness() > 220);
    QCOMPARE(p.color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(p.color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(p.color(QPalette::Disabled, QPalette::ButtonText).lightness() < 160);
}

void TestAppearance::daylightPaletteIsBlackOnWhite() {
    applyAppearance(*qApp, StoredSettings::Palette::Daylight);
    const QPalette p = QApplication::palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        QCOMPARE(p.color(role), QColor(Qt::white));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Dark})
        QCOMPARE(p.color(role), QColor(Qt::black));
    // Disabled texts stay darker than the light palette's.
    QVERIFY(p.color(QPalette::Disabled, QPalette::Text).lightness() <
            terminalPalette(StoredSettings::Palette::Light)
                .color(QPalette::Disabled, QPalette::Text)
                .lightness());
}

int main(int argc, char *argv[]) {
    TestHome home;
    if (!home.enter())
        return 1;
    qunsetenv("QT_SCALE_FACTOR");
    StoredSettings().setScalePercent(150);
    applyStoredScale();
    QApplication app(argc, argv);
    TestAppearance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_appearance.moc"

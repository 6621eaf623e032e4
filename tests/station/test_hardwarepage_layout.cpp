// The hardware page's controls at every size the main window can take, with and without the
// on-screen keyboard: whole, finger-sized, clear of each other, their texts fitting.
#include "app/terminalfixture.h"
#include "hardwarepage.h"
#include "testhome.h"
#include "topbar.h"
#include "touchkeyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTableWidget>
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

// The least height a widget asks of its layout, taken as layouts take it: its minimum height
// when one is set, otherwise its hint.
int leastHeight(const QWidget *w) {
    if (w->minimumHeight() > 0)
        return w->minimumHeight();
    const bool shrinks = w->sizePolicy().verticalPolicy() & QSizePolicy::ShrinkFlag;
    return shrinks ? w->minimumSizeHint().height() : w->sizeHint().height();
}

// A button that breaks its caption at spaces: every line fits across it, and the lines fit
// its height.
bool wrappedCaptionFits(const QWidget *w) {
    auto *b = qobject_cast<const QAbstractButton *>(w);
    if (!b || !b->property("wrapsText").toBool())
        return false;
    const QRect room = b->rect().adjusted(4, 0, -4, 0);
    const QRect text = b->fontMetrics().boundingRect(
        QRect(room.topLeft(), QSize(room.width(), 10000)), Qt::TextWordWrap, b->text());
    int widestWord = 0;
    for (const QString &word : b->text().split(u' '))
        widestWord = qMax(widestWord, b->fontMetrics().horizontalAdvance(word));
    return widestWord <= room.width() && text.height() <= room.height();
}

constexpr int Finger = 40;

QString nameOf(const QWidget *w) {
    if (!w->objectName().isEmpty())
        return w->objectName();
    const auto *label = qobject_cast<const QLabel *>(w);
    return QString::fromLatin1(w->metaObject()->className()) + u' ' +
           (label ? label->text() : QString());
}

// The controls in `area` as the user sees them (not the parts of a list, a table, a text box or
// a combo box): each inside its column (scrolled content at most as wide as what shows of it),
// at least as high as it asks, finger-sized, its text fitting, clear of every other.
void verifyControlsWhole(QWidget *area, const QWidget *page,
                         const QHash<QString, QString> &widest) {
    QList<QWidget *> controls;
    for (QWidget *w : area->findChildren<QWidget *>()) {
        bool part = false;
        for (QWidget *p = w->parentWidget(); p && p != area; p = p->parentWidget())
            part = part || qobject_cast<QAbstractItemView *>(p) ||
                   qobject_cast<QPlainTextEdit *>(p) || qobject_cast<QComboBox *>(p);
        auto *label = qobject_cast<QLabel *>(w);
        const bool isControl =
            qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
            qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractItemView *>(w) ||
            qobject_cast<QPlainTextEdit *>(w) || (label && !label->text().isEmpty());
        if (isControl && !part && w->isVisibleTo(page))
            controls.append(w);
    }
    QVERIFY2(controls.size() >= 4, qPrintable(area->objectName()));
    for (QWidget *w : std::as_const(controls)) {
        const QString what = area->objectName() + u'/' + nameOf(w);
        QWidget *column = area;
        for (QWidget *p = w->parentWidget(); p != area; p = p->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
                column = scroll->widget();
                QVERIFY2(column->width() <= scroll->viewport()->width(), qPrintable(what));
                break;
            }
        }
        const QRect r(w->mapTo(column, QPoint(0, 0)), w->size());
        const QRect inside = column == area ? area->contentsRect() : column->rect();
        QVERIFY2(inside.contains(r), qPrintable(what));
        const bool scrolls = qobject_cast<QAbstractScrollArea *>(w);
        if (!scrolls)
            QVERIFY2(w->height() >= leastHeight(w), qPrintable(what));
        if (!qobject_cast<QLabel *>(w))
            QVERIFY2(w->width() >= Finger && w->height() >= Finger, qPrintable(what));
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w))
            QVERIFY2(w->width() >= w->sizeHint().width() || wrappedCaptionFits(w),
                     qPrintable(what));
        if (qobject_cast<QLabel *>(w))
            QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(what));
        if (widest.contains(w->objectName())) {
            const int text = w->fontMetrics().horizontalAdvance(widest[w->objectName()]);
            QVERIFY2(w->width() >= text + 10, qPrintable(what));
        }
        for (QWidget *other : std::as_const(controls)) {
            if (other == w || other->isAncestorOf(w) || w->isAncestorOf(other))
                continue;
            const QRect o(other->mapTo(column, QPoint(0, 0)), other->size());
            QVERIFY2(!o.intersects(r), qPrintable(what + " over " + nameOf(other)));
        }
    }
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
    void settingsPageStaysWhole_data();
    void settingsPageStaysWhole();
    void translatedCaptionsStayWhole();
    void topBarKeepsTheClockWhole_data();
    void topBarKeepsTheClockWhole();
};

namespace {
// A maximised window on 1366x768 and 1080x1920 screens, and the least windows, each with and
// without the keyboard.
void addWindowRows(bool withReader) {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("keyboard");
    if (withReader)
        QTest::addColumn<bool>("reader");
    const struct {
        const char *name;
        QSize screen, window;
    } shapes[] = {{"laptop", QSize(1366, 768), QSize(1366, 720)},
                  {"least", QSize(1366, 768), QSize(1000, 600)},
                  {"portrait", QSize(1080, 1920), QSize(1080, 1872)},
                  {"portrait least", QSize(1080, 1920), QSize(600, 1000)}};
    for (const auto &shape : shapes) {
        for (bool keyboard : {false, true}) {
            for (bool reader : {false, true}) {
                if (reader && !withReader)
                    continue;
                const QString name = QString::fromLatin1(shape.name) +
                                     QLatin1String(keyboard ? ", keyboard" : "") +
                                     QLatin1String(reader ? ", reader" : "");
                auto &row = QTest::newRow(qPrintable(name))
                            << shape.screen << shape.window << keyboard;
                if (withReader)
                    row << reader;
            }
        }
    }
}
} // namespace

void TestHardwarePageLayout::controlsStayWhole_data() {
    addWindowRows(true);
}

void TestHardwarePageLayout::settingsPageStaysWhole_data() {
    addWindowRows(false);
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

// The settings page under the same rules; its schedule keeps room for its titles and a day.
void TestHardwarePageLayout::settingsPageStaysWhole() {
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

void TestHardwarePageLayout::topBarKeepsTheClockWhole_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::newRow("laptop") << QSize(1366, 768) << QSize(1366, 720);
    QTest::newRow("least") << QSize(1366, 768) << QSize(1000, 600);
    QTest::newRow("portrait least") << QSize(1080, 1920) << QSize(600, 1000);
}

// However narrow the window, the clock shows the whole time and no button of the top bar lies
// over another or leaves the bar.
void TestHardwarePageLayout::topBarKeepsTheClockWhole() {
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    TerminalFixture t({}, screen);
    t.start();
    t.window->resize(window);
    QCoreApplication::processEvents();
    QCOMPARE(t.window->size(), window);
    ClockPanel *clock = t.window->clockPanel();
    QWidget *bar = clock->parentWidget();
    QCOMPARE(clock->text().size(), 8); // HH:MM:SS
    QVERIFY2(clock->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) <= clock->width(),
             qPrintable(QString::number(clock->width())));
    QVERIFY(clock->fontMetrics().height() <= clock->height());
    QVERIFY(clock->font().pixelSize() >= 20 || clock->font().pointSize() >= 15); // readable
    QList<QWidget *> parts = {clock};
    for (int i = 0; i < 6; ++i)
        parts.append(t.window->pageButton(i));
    for (QWidget *w : bar->findChildren<TopBarButton *>())
        if (!parts.contains(w) && w->isVisibleTo(bar))
            parts.append(w);
    for (QWidget *w : std::as_const(parts)) {
        QVERIFY2(bar->rect().contains(w->geometry()), qPrintable(w->objectName()));
        QVERIFY2(w->width() >= 44, qPrintable(w->objectName()));
        for (QWidget *other : std::as_const(parts))
            QVERIFY2(other == w || !other->geometry().intersects(w->geometry()),
                     qPrintable(w->objectName() + " over " + other->objectName()));
    }
}

QTEST_MAIN(TestHardwarePageLayout)
#include "test_hardwarepage_layout.moc"

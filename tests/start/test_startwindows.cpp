// The latecomers dialog and the big start clock window, under the offscreen platform.
#include "clickablelabel.h"
#include "latecompetitors.h"
#include "startclock.h"

#include <QGuiApplication>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

// QFETCH passes the enum through a QVariant, which needs the type to be registered. The macro has
// to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(TStartClock::ShownList)

namespace {

// An entry holds the start time, number, class, name and one more field, parted by semicolons. The
// times rise while the numbers do not (57, 101, 12), so a result tells which row was taken.
const QStringList Late = {QStringLiteral("09:58:00;57;M21;Ivanov Petr;Azimut"),
                          QStringLiteral("10:01:00;101;W21;Smirnova Anna; "),
                          QStringLiteral("10:04:00;12;M35;Orlov Ivan;Kvarts")};

// Gives prefix1, prefix2 and so on, counting from 1. A count of 0 gives an empty list, which the
// rows with no lines or classes use.
QStringList numbered(int count, const QString &prefix) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(prefix + QString::number(i + 1));
    return out;
}

} // namespace

// The dialog and the clock are tested on their own, without the terminal: the tests hand them
// their entries, times and lists directly.
class TestStartWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The dialog's outcome for each way of closing it, acting while it runs modally.
    void latecomersResult_data() {
        // Each row names the entries, what the user does and the number expected back. An empty
        // number means that the dialog gives no result at all.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("chosen"); // empty: none
        QTest::newRow("ok takes the last") << Late << "ok"
                                           << "12";
        QTest::newRow("enter in the list is ok") << Late << "enter"
                                                 << "12";
        // The last entry is selected on opening, so one step up reaches the middle one, number
        // 101.
        QTest::newRow("up then ok") << Late << "up-ok"
                                    << "101";
        QTest::newRow("double click") << Late << "double-first"
                                      << "57";
        QTest::newRow("cancel") << Late << "cancel"
                                << "";
        QTest::newRow("escape") << Late << "escape"
                                << "";
        // With nothing to select, OK closes the dialog like a cancel.
        QTest::newRow("ok on an empty list") << QStringList() << "ok"
                                             << "";
        // The number is the second field and is found although the fields after it are empty or
        // blank.
        QTest::newRow("suffix-free number")
            << QStringList{QStringLiteral("09:00:00;57;;  ; ")} << "ok"
            << "57";
    }
    void latecomersResult() {
        QFETCH(QStringList, entries);
        QFETCH(QString, action);
        QFETCH(QString, chosen);
        QWidget owner;
        owner.resize(1200, 800);
        owner.show();
        TLateCompetitors dialog(&owner);
        // -1 is the expected row for an empty list (0 - 1), so the start value is -2: if the
        // timer's code never ran, the comparison would fail.
        int selectedOnOpen = -2;
        bool listFocused = false;
        // chooseNumber below blocks until the dialog closes. The timer is set beforehand and fires
        // inside the dialog's own event loop, where the user's action can be played.
        QTimer::singleShot(0, &dialog, [&] {
            // Selection and focus are noted before the action, which may change both.
            selectedOnOpen = dialog.selectedRow();
            listFocused = dialog.focusWidget() == dialog.list();
            QListView *list = dialog.list();
            if (action == QLatin1String("ok")) {
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            } else if (action == QLatin1String("enter")) {
                QTest::keyClick(list, Qt::Key_Return);
            } else if (action == QLatin1String("up-ok")) {
                QTest::keyClick(list, Qt::Key_Up);
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            } else if (action == QLatin1String("double-first")) {
                // The entry's rectangle is in viewport coordinates, so the clicks go to the
                // viewport and not to the list around it.
                const QPoint p = list->visualRect(list->model()->index(0, 0)).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
            } else if (action == QLatin1String("cancel")) {
                QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
            } else {
                // Escape goes to the list, which has the focus, and still has to close the dialog.
                QTest::keyClick(list, Qt::Key_Escape);
            }
            // A dialog the action did not close would hang the test: close it as a cancel.
            QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
        });
        const std::optional<QString> result = dialog.chooseNumber(entries);
        QCOMPARE(result.value_or(QString()), chosen);
        // Compared apart from the text, because value_or above would make a chosen empty string
        // look the same as no choice.
        QCOMPARE(result.has_value(), !chosen.isEmpty());
        QCOMPARE(selectedOnOpen, int(entries.size()) - 1); // the latest start time
        QCOMPARE(dialog.entries(), entries);               // shown in the desk's order
        QVERIFY(listFocused);
        QCOMPARE(dialog.objectName(), QStringLiteral("LateCompetitors"));
    }

    // Reopening starts afresh: the previous choice is gone and the new last entry is selected.
    void latecomersReopen() {
        TLateCompetitors dialog;
        // Calls the OK button's handler directly, without a mouse click.
        QTimer::singleShot(0, &dialog, [&] { dialog.BitBtn1Click(); });
        QCOMPARE(dialog.chooseNumber(Late).value_or(QString()), QStringLiteral("12"));
        QTimer::singleShot(0, &dialog, [&] {
            // Read while the second run is open: the 12 chosen before has to be gone already, and
            // not just after a new choice.
            QCOMPARE(dialog.selectedNumber(), QString());
            QCOMPARE(dialog.selectedRow(), 0);
            dialog.reject();
        });
        QVERIFY(!dialog.chooseNumber({Late.first()}).has_value());
    }

    // Entries drawn on alternating light yellow and white, navy when selected, each with its
    // lowest pixel line left to the list's silver as the separator.
    void latecomersDrawing() {
        // The entries are set and the dialog is shown without running modally, so the list can be
        // grabbed directly.
        TLateCompetitors dialog;
        dialog.resize(TLateCompetitors::fittedSize(QSize(1920, 1080)));
        dialog.setEntries(Late);
        dialog.show();
        QListView *list = dialog.list();
        // The last entry is selected and the list may have scrolled to it. Back at the top, the
        // first rows lie inside the grabbed picture.
        list->scrollToTop();
        QCOMPARE(list->visualRect(list->model()->index(0, 0)).height(),
                 LateEntryDelegate::EntryHeight);
        const QImage image = list->viewport()->grab().toImage();
        // Samples a row near its right end, dy pixels below its top. The mask drops the alpha
        // byte, so the pixel can be compared with plain RGB values.
        auto at = [&](int row, int dy) {
            const QRect r = list->visualRect(list->model()->index(row, 0));
            return image.pixel(r.right() - 5, r.top() + dy) & 0xFFFFFF;
        };
        // Rows count their pixel lines from 0, so the separator is line EntryHeight - 1.
        const int bottom = LateEntryDelegate::EntryHeight - 1;
        QCOMPARE(at(0, 2), LateEntryDelegate::EvenBackground);
        QCOMPARE(at(1, 2), QRgb(0xFFFFFF));
        QCOMPARE(at(2, 2), LateEntryDelegate::SelectedBackground); // the last: selected
        QCOMPARE(at(0, bottom), QRgb(0xC0C0C0));
        QCOMPARE(at(1, bottom), QRgb(0xC0C0C0));
        // The line just above still has the entry's colour, so the separator is exactly one pixel
        // high.
        QCOMPARE(at(0, bottom - 1), LateEntryDelegate::EvenBackground);
    }

    // The largest size that fits: the result fits the box, one point more would not.
    void fitFontSize_data() {
        // The rows make the height or the width the limit in turn. The last two are the ends of
        // the range: a start size that fits at once, and a box too small for any size.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<QSize>("box");
        QTest::newRow("time") << "10:04:00" << 540 << QSize(1900, 530);
        QTest::newRow("narrow") << "10:04:00" << 540 << QSize(300, 530);
        QTest::newRow("template") << TStartClock::NumberTemplate << 200 << QSize(900, 60);
        QTest::newRow("start already fits") << "M" << 10 << QSize(1000, 1000);
        QTest::newRow("nothing fits") << "WWWWWWWW" << 100 << QSize(2, 2);
    }
    void fitFontSize() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(QSize, box);
        QFont font;
        font.setBold(true);
        // The sizes depend on the installed fonts, so the test checks the property and not a fixed
        // number.
        const int size = TStartClock::FitFontSize(font, start, text, box);
        QVERIFY(size >= 1 && size <= start);
        // A size fits when both the line's height and the text's width stay within the box. The
        // lambda changes the font, which is no longer needed for the call above.
        auto fitsAt = [&](int s) {
            font.setPointSize(s);
            const QFontMetrics m(font);
            return m.height() <= box.height() && m.horizontalAdvance(text) <= box.width();
        };
        // 1 is the smallest size given and is returned even if it is too large, as for the box of
        // 2 by 2.
        if (size > 1)
            QVERIFY(fitsAt(size));
        // For "M" with start 10 in the large box, any result below 10 would fail here, as the next
        // size fits too. So the result has to be 10.
        if (size < start)
            QVERIFY(!fitsAt(size + 1));
    }

    // Which list the lower right shows, by the number of lines and classes, and the fonts they
    // get measured against the call-up caption's box.
    void clockChoice_data() {
        // The rows sit on the edges of the choice: 8 lines still show the numbers and 9 do not; 5
        // classes are still shown and 6 are not. With no lines left the classes take over, and
        // with neither there is no list.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("classes");
        QTest::addColumn<TStartClock::ShownList>("shown");
        using S = TStartClock::ShownList;
        const QSize land(1920, 1080), port(1080, 1920);
        QTest::newRow("1 line") << land << 1 << 1 << S::Numbers;
        QTest::newRow("8 lines") << land << 8 << 3 << S::Numbers;
        QTest::newRow("8 lines portrait") << port << 8 << 7 << S::Numbers;
        QTest::newRow("9 lines in 3 classes") << land << 9 << 3 << S::Classes;
        QTest::newRow("9 lines in 5 classes portrait") << port << 9 << 5 << S::Classes;
        QTest::newRow("9 lines in 6 classes") << land << 9 << 6 << S::None;
        QTest::newRow("all started, 2 classes") << land << 0 << 2 << S::Classes;
        QTest::newRow("nothing") << land << 0 << 0 << S::None;
        QTest::newRow("many") << land << 120 << 12 << S::None;
    }
    void clockChoice() {
        QFETCH(QSize, window);
        QFETCH(int, lines);
        QFETCH(int, classes);
        QFETCH(TStartClock::ShownList, shown);
        TStartClock clock;
        clock.setTime(QStringLiteral("10:03:27"));
        clock.setStart(QStringLiteral("10:04"), numbered(lines, QStringLiteral("Number ")),
                       numbered(classes, QStringLiteral("Class ")));
        // Qt holds back the resize event of a hidden window until it is shown, so FormResize is
        // called directly to fit the fonts.
        clock.resize(window);
        clock.FormResize();
        QCOMPARE(clock.shownList(), shown);
        // Both lists are found by object name, so these names have to be kept in the window.
        const auto *lb = clock.findChild<QListView *>(QStringLiteral("LB"));
        const auto *lbc = clock.findChild<QListView *>(QStringLiteral("LBC"));
        QVERIFY(lb && lbc);
        // The window itself is never shown here, so isVisible would be false for both lists.
        // isHidden tells whether a list was switched off itself.
        QCOMPARE(!lb->isHidden(), shown == TStartClock::ShownList::Numbers);
        QCOMPARE(!lbc->isHidden(), shown == TStartClock::ShownList::Classes);

        // The call-up caption has the right half of the width and the lower half of the height. At
        // 1920 by 1080 that is 960 by 540; subtracting the upper half gives an odd height's spare
        // pixel to the lower one.
        const int callW = window.width() / 2, callH = window.height() - window.height() / 2;
        const int callUpSize = clock.callUpFont().pointSize();
        QVERIFY(QFontMetrics(clock.callUpFont()).horizontalAdvance(QStringLiteral("10:04")) <=
                callW - 20);
        QVERIFY(QFontMetrics(clock.timeFont()).height() <= window.height() / 2 - 10);
        if (shown == TStartClock::ShownList::Numbers) {
            const QFont f = clock.numberFont();
            const QFontMetrics m(f);
            // A list is never set larger than the call-up time beside it, even when one short line
            // would leave room.
            QVERIFY(f.pointSize() <= callUpSize);
            // All lines together have to fit. Eight lines in 540 - 10 = 530 pixels leave at most
            // 66 for each.
            QVERIFY(m.height() * lines <= callH - 10);
            // The width is measured with a fixed template and not with the lines shown, so the
            // font does not depend on the names.
            QVERIFY(m.horizontalAdvance(TStartClock::NumberTemplate) <= callW - 50);
            // Every line is inside the list: no scrolling needed.
            QVERIFY(lb->visualRect(lb->model()->index(lines - 1, 0)).bottom() < lb->height());
        } else if (shown == TStartClock::ShownList::Classes) {
            const QFont f = clock.classFont();
            const QFontMetrics m(f);
            QVERIFY(f.pointSize() <= callUpSize);
            // The rows have to be as high as the font they are drawn with, or the sum below would
            // not tell whether all classes fit.
            QCOMPARE(clock.classLineHeight(), m.height());
            QVERIFY(m.height() * classes <= callH - 10);
            QVERIFY(m.horizontalAdvance(clock.classes().first()) <= callW - 20);
        }
    }

    // The class font fits the widest class, wherever it sorts, so that none is cut.
    void everyClassFits() {
        TStartClock clock;
        const QStringList classes = {QStringLiteral("M21"), QStringLiteral("W21"),
                                     QStringLiteral("Women Open Long Course")};
        // Twelve lines are too many for the numbers, so the three classes are shown.
        clock.setStart(QStringLiteral("10:04"), numbered(12, QStringLiteral("N")), classes);
        clock.resize(1920, 1080);
        clock.FormResize();
        QCOMPARE(clock.shownList(), TStartClock::ShownList::Classes);
        const QFontMetrics m(clock.classFont());
        for (const QString &c : classes)
            QVERIFY2(m.horizontalAdvance(c) <= 1920 / 2 - 20, qPrintable(c));
    }

    // The lists refit when the desk changes them while the window is shown.
    void clockRefitsWhileShown() {
        TStartClock clock;
        clock.resize(1920, 1080);
        clock.show();
        clock.setStart(QStringLiteral("10:04"), numbered(20, QStringLiteral("N")),
                       numbered(6, QStringLiteral("C")));
        QCOMPARE(clock.shownList(), TStartClock::ShownList::None);
        // The lists go from none to numbers and then to classes, so each step has to undo what the
        // one before has shown or hidden.
        clock.setStart(QStringLiteral("10:04"), numbered(8, QStringLiteral("N")), {});
        QCOMPARE(clock.shownList(), TStartClock::ShownList::Numbers);
        clock.setStart(QStringLiteral("10:05"), numbered(9, QStringLiteral("N")),
                       {QStringLiteral("W21"), QStringLiteral("m21"), QStringLiteral("M35")});
        QCOMPARE(clock.shownList(), TStartClock::ShownList::Classes);
        // The classes are sorted without regard to case: m21 comes before M35, while a plain
        // comparison would put the small letter last.
        QCOMPARE(clock.classes(), (QStringList{QStringLiteral("m21"), QStringLiteral("M35"),
                                               QStringLiteral("W21")}));
        QCOMPARE(clock.callUpText(), QStringLiteral("10:05"));
    }

    // A click on the big time hides the window; switching on again brings it back maximised.
    void clickOnTimeHides() {
        QWidget main;
        main.show();
        TStartClock clock;
        clock.switchOn(&main);
        // The click needs a window that is really on the screen, so the test waits until it is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&clock));
        QVERIFY(clock.isVisible());
        QVERIFY(clock.windowState().testFlag(Qt::WindowMaximized));
        QTest::mouseClick(clock.timeLabel(), Qt::LeftButton);
        QVERIFY(!clock.isVisible());
        clock.switchOn(&main);
        QVERIFY(clock.isVisible());
        // The screen is the one TargetScreen picks for the main window's screen, whether the run
        // has one screen or two.
        QCOMPARE(clock.screen(),
                 TStartClock::TargetScreen(main.screen(), QGuiApplication::screens()));
        clock.switchOff();
        QVERIFY(!clock.isVisible());
    }

    // With a second screen (the run with two offscreen screens) the clock goes there, maximised,
    // whichever of the two the main window is on.
    void switchOnOtherScreen() {
        const QList<QScreen *> screens = QGuiApplication::screens();
        // With one screen there is no other one to go to, so the test is skipped rather than
        // passed without having checked anything.
        if (screens.size() < 2)
            QSKIP("one screen: run by test_startwindows_twoscreens");
        for (int mainIndex : {0, 1}) {
            QWidget main;
            // The window is set ten pixels inside the screen on each side, so it belongs to that
            // screen alone.
            main.setGeometry(screens.at(mainIndex)->geometry().adjusted(10, 10, -10, -10));
            main.show();
            // Makes sure of the starting point; otherwise the clock could appear on the expected
            // screen by chance.
            QCOMPARE(main.screen(), screens.at(mainIndex));
            TStartClock clock;
            clock.switchOn(&main);
            // 1 - mainIndex swaps 0 and 1 and so names the screen the main window is not on.
            QScreen *other = screens.at(1 - mainIndex);
            QCOMPARE(clock.screen(), other);
            QVERIFY(clock.windowState().testFlag(Qt::WindowMaximized));
            // The centre is compared and not the whole rectangle, so a window frame reaching over
            // the edge does no harm.
            QVERIFY(other->geometry().contains(clock.geometry().center()));
        }
    }

    // The clock on its screen never keeps the terminal running once the main window is closed.
    void clockDoesNotOutliveMainWindow() {
        QWidget main;
        main.show();
        TStartClock clock;
        clock.switchOn(&main);
        QVERIFY(clock.isVisible());
        // The application's loop ends on its own when the main window closes (else the guard
        // ends it with 1 after a second).
        QTimer::singleShot(0, &main, [&] { main.close(); });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        guard.start(1000);
        // Set here because the test rests on it: Qt then quits by itself once no window is left
        // that should keep the application open. The clock, still shown, must not count as one.
        QGuiApplication::setQuitOnLastWindowClosed(true);
        // 0 means the loop ended on its own, while the guard would have ended it with 1.
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // TargetScreen gets its screens as arguments, so most of the cases can be tried with a single
    // real screen.
    void targetScreen() {
        const QList<QScreen *> screens = QGuiApplication::screens();
        QScreen *only = screens.first();
        QCOMPARE(TStartClock::TargetScreen(only, {only}), only);
        QCOMPARE(TStartClock::TargetScreen(nullptr, {only}), only);
        // With no list of screens the main window's own screen is the answer. With neither there
        // is none, and the caller gets a null.
        QCOMPARE(TStartClock::TargetScreen(only, {}), only);
        QCOMPARE(TStartClock::TargetScreen(nullptr, {}), static_cast<QScreen *>(nullptr));
        if (screens.size() > 1) {
            // With two screens the answer is the one the main window is not on, in both
            // directions.
            QCOMPARE(TStartClock::TargetScreen(screens.at(0), screens), screens.at(1));
            QCOMPARE(TStartClock::TargetScreen(screens.at(1), screens), screens.at(0));
        }
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included last
// because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestStartWindows)
#include "test_startwindows.moc"

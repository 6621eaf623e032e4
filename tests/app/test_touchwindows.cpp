// What touch windows share: the keyboard a modal dialog carries types into it, keyboards
// follow the layout chosen on any of them, an adopted window scrolls above its buttons and is
// placed whole on a small screen, and the path dialog for fingers.
#include "modalanswer.h"
#include "touchkeyboard.h"
#include "touchpathdialog.h"
#include "touchwindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A dialog as the terminal's are made: tall controls, then a row of OK and Cancel.
struct TallDialog : QDialog {
    QLineEdit *edit = new QLineEdit(this);
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), this);
    // The edit comes first and the button row last, with the filler between them forcing a width
    // of 900 and the height passed in. The tests depend on this order: scrolling to the bottom
    // moves the edit out of sight, while OK belongs to a nested layout of its own.
    explicit TallDialog(int controlsHeight) {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        auto *filler = new QWidget(this);
        filler->setMinimumSize(900, controlsHeight);
        layout->addWidget(filler);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(ok);
        layout->addLayout(buttons);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
};

// Finds a key by its caption or, failing that, by its object name, so a key can be asked for by a
// word such as "Space" or "Language" as well as by its character. It clicks the first match with a
// real mouse event, so the key goes through the same handling as under a finger.
void tapKey(TouchKeyb *keyboard, const QString &caption) {
    for (QToolButton *key : keyboard->findChildren<QToolButton *>()) {
        if (key->text() == caption || key->objectName() == caption) {
            QTest::mouseClick(key, Qt::LeftButton);
            return;
        }
    }
    // Reached only when no key matched. QFAIL records the failure and returns from this helper
    // alone, so the calling test runs on to its next check.
    QFAIL(qPrintable(caption));
}

// Opening for writing is enough to create the file, and it is closed when `file` goes out of
// scope. The path dialog tests need only names on disk, not contents.
void writeEmpty(const QString &path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
} // namespace

// The class has no data members: each test builds its own objects, so neither a chosen layout nor
// a wanted keyboard carries over from one test to the next.
class TestTouchWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyboardTypesIntoAModalDialog();
    void layoutChosenOnOneKeyboardReachesAll();
    void tallWindowScrollsAboveItsButtonsOnASmallScreen();
    void pathFilters();
    void pathDialogOpensFoldersAndTakesFiles();
    void pathDialogSaveAddsSuffixAndAsksBeforeReplacing_data();
    void pathDialogSaveAddsSuffixAndAsksBeforeReplacing();
};

void TestTouchWindows::keyboardTypesIntoAModalDialog() {
    TouchWindows touch;
    // A fixed area makes the placement checks independent of the screen the test runs on.
    touch.setScreenArea([] { return QRect(0, 0, 1024, 600); });
    QWidget main;
    main.show();
    TallDialog dialog(100);
    // The Qt::Dialog flag keeps the dialog a window of its own although it now has a parent. It is
    // declared after `main`, so it is destroyed first and leaves the parent's child list before
    // `main` deletes its children.
    dialog.setParent(&main, Qt::Dialog);
    touch.adopt(&dialog);
    QString typed;
    // Set up before exec(), which does not return until the dialog closes. The answer runs while
    // the dialog is modal, and its reject() is what lets exec() return.
    answerModal([&](QWidget *modal) {
        QCOMPARE(modal, &dialog);
        QApplication::setActiveWindow(modal);
        dialog.edit->setFocus();
        QAbstractButton *button = TouchWindows::keyboardButtonOf(&dialog);
        TouchKeyb *keyboard = TouchWindows::keyboardOf(&dialog);
        QVERIFY(button && keyboard);
        QVERIFY(!keyboard->isVisible());
        // Clicks reach the dialog's own keyboard although the dialog blocks every other window.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(keyboard->isVisible());
        QVERIFY(touch.keyboardWanted());
        for (const char *key : {"1", "0", "Space", "z"})
            tapKey(keyboard, QString::fromLatin1(key));
        // Tapping keys must leave the focus in the edit, otherwise the later characters would have
        // nowhere to go.
        QCOMPARE(QApplication::focusWidget(), dialog.edit);
        typed = dialog.edit->text();
        // QRect::bottom() is y + height - 1, so the last row of a 600 pixel high screen is 599.
        // The dialog must still fit above that with its keyboard open.
        QVERIFY(dialog.geometry().bottom() < 600);
        dialog.reject();
    });
    dialog.exec();
    QCOMPARE(typed, QStringLiteral("10 z"));
    // The next showing opens with the keyboard the user wanted.
    dialog.show();
    QVERIFY(TouchWindows::keyboardOf(&dialog)->isVisible());
}

void TestTouchWindows::layoutChosenOnOneKeyboardReachesAll() {
    TouchWindows touch;
    touch.setCyrillic(true);
    // Both keyboards are made after setCyrillic(true) and must start in that layout. They are held
    // here by unique_ptr and, being declared after `touch`, are deleted before it.
    std::unique_ptr<TouchKeyb> first(touch.makeKeyboard());
    std::unique_ptr<TouchKeyb> second(touch.makeKeyboard());
    QVERIFY(first->isCyrillic() && second->isCyrillic());
    QList<bool> chosen;
    connect(&touch, &TouchWindows::layoutChosen, this, [&](bool c) { chosen.append(c); });
    tapKey(first.get(), QStringLiteral("Language"));
    // One tap gives exactly one signal, carrying the new layout: from Cyrillic the choice is
    // false.
    QCOMPARE(chosen, QList<bool>{false});
    QVERIFY(!first->isCyrillic());
    QVERIFY(!second->isCyrillic());
    QVERIFY(!touch.isCyrillic());
    // A layout set from code (the stored one) is no choice of the user's.
    touch.setCyrillic(true);
    QVERIFY(second->isCyrillic());
    // Still the single entry from the tap: setCyrillic() changed the keyboards without emitting
    // layoutChosen.
    QCOMPARE(chosen.size(), 1);
}

void TestTouchWindows::tallWindowScrollsAboveItsButtonsOnASmallScreen() {
    TouchWindows touch;
    const QRect screen(0, 0, 1024, 600);
    touch.setScreenArea([screen] { return screen; });
    TallDialog dialog(800);
    // Larger than the 1024x600 screen both ways, so adopting and showing the dialog has to shrink
    // it as well as move it.
    dialog.resize(1100, 900);
    touch.adopt(&dialog);
    dialog.show();
    QCoreApplication::processEvents();
    // The screen less a strip at the top for the title bar. The frame may use the whole screen,
    // but the dialog's own area has to begin below that strip.
    const QRect room = screen.adjusted(0, TouchWindows::TitleBarHeight, 0, 0);
    QVERIFY(screen.contains(dialog.frameGeometry()));
    QVERIFY(room.contains(dialog.geometry()));
    // OK stays in the window, outside the part that scrolls.
    const QRect ok(dialog.ok->mapTo(&dialog, QPoint()), dialog.ok->size());
    QVERIFY(dialog.rect().contains(ok));
    auto *scroll = dialog.findChild<QScrollArea *>();
    QVERIFY(scroll);
    QVERIFY(!scroll->isAncestorOf(dialog.ok));
    QVERIFY(scroll->isAncestorOf(dialog.edit));
    // A maximum above 0 means the content is taller than the viewport, so there is something to
    // scroll.
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    // The box that takes the focus scrolls into sight.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::setActiveWindow(&dialog);
    dialog.edit->setFocus();
    // The bar was at its maximum, so 0 can only come from the focus change: the edit is the
    // topmost control.
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
}

void TestTouchWindows::pathFilters() {
    const QList<PathFilter> two =
        parsePathFilters(QStringLiteral("CSV files (*.csv);;IOF XML 3.0 (*.xml);;All (*)"));
    QCOMPARE(two.size(), 3);
    QCOMPARE(two.at(0).patterns, QStringList{QStringLiteral("*.csv")});
    QCOMPARE(two.at(0).suffix, QStringLiteral("csv"));
    QCOMPARE(two.at(1).suffix, QStringLiteral("xml"));
    QCOMPARE(two.at(2).suffix, QString());
    // An empty filter still yields one entry, matching everything, so callers may take the first
    // without checking.
    QCOMPARE(parsePathFilters(QString()).constFirst().patterns, QStringList{QStringLiteral("*")});
    // The suffix is added only to a name that has none: "day1" becomes "day1.csv", while
    // "day1.txt" below keeps its own.
    QCOMPARE(pathWithSuffix(QStringLiteral("/e"), QStringLiteral("day1"), QStringLiteral("csv")),
             QStringLiteral("/e/day1.csv"));
    QCOMPARE(
        pathWithSuffix(QStringLiteral("/e"), QStringLiteral("day1.txt"), QStringLiteral("csv")),
        QStringLiteral("/e/day1.txt"));
}

void TestTouchWindows::pathDialogOpensFoldersAndTakesFiles() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Spring"));
    writeEmpty(dir.filePath(QStringLiteral("Spring/entries.csv")));
    writeEmpty(dir.filePath(QStringLiteral("Spring/notes.txt")));
    TouchWindows touch;
    PathRequest request;
    request.filter = QStringLiteral("CSV files (*.csv)");
    request.folder = dir.path();
    TouchPathDialog dialog(request, touch);
    dialog.show();
    QListWidget *rows = dialog.entries();
    QCOMPARE(rows->count(), 1);
    QVERIFY(rows->visualItemRect(rows->item(0)).height() >= TouchPathDialog::RowHeight);
    // A tap on a folder opens it; only the files of the type show; a tap takes a file's name.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualItemRect(rows->item(0)).center());
    QCOMPARE(dialog.folder(), QDir(dir.filePath(QStringLiteral("Spring"))).absolutePath());
    // Spring holds two files, but notes.txt does not match *.csv, so row 0 is now entries.csv.
    QCOMPARE(rows->count(), 1);
    // The click goes to the viewport because visualItemRect() gives viewport coordinates. The
    // rectangle is asked for again since the rows were replaced when the folder opened.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualItemRect(rows->item(0)).center());
    QCOMPARE(dialog.nameBox()->text(), QStringLiteral("entries.csv"));
    // Opening asks for an existing file.
    dialog.nameBox()->setText(QStringLiteral("missing.csv"));
    dialog.accept();
    QVERIFY(dialog.isVisible());
    dialog.nameBox()->setText(QStringLiteral("entries.csv"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OkButton")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenPath(), dir.filePath(QStringLiteral("Spring/entries.csv")));
    QVERIFY(TouchWindows::keyboardOf(&dialog));

    // A folder question shows folders only and answers the one shown.
    request.mode = PathRequest::Mode::Folder;
    // Uses the same request with only the mode changed, so it starts in the temporary folder
    // again, not in Spring where the first dialog ended.
    TouchPathDialog folders(request, touch);
    folders.show();
    QCOMPARE(folders.entries()->count(), 1);
    QTest::mouseClick(folders.entries()->viewport(), Qt::LeftButton, {},
                      folders.entries()->visualItemRect(folders.entries()->item(0)).center());
    QCOMPARE(folders.entries()->count(), 0); // Spring holds files only
    // No row is left to select, so the answer has to come from the folder being shown.
    folders.accept();
    QCOMPARE(folders.chosenPath(), QDir(dir.filePath(QStringLiteral("Spring"))).absolutePath());
}

void TestTouchWindows::pathDialogSaveAddsSuffixAndAsksBeforeReplacing_data() {
    QTest::addColumn<bool>("confirmOverwrite");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("questions");
    QTest::newRow("asks, replace") << true << true << true << 1;
    QTest::newRow("asks, keep") << true << false << false << 1;
    // The answer here is false, so a question asked by mistake would show up in the count and
    // could also block the acceptance.
    QTest::newRow("appends, asks nothing") << false << false << true << 0;
}

void TestTouchWindows::pathDialogSaveAddsSuffixAndAsksBeforeReplacing() {
    QFETCH(bool, confirmOverwrite);
    QFETCH(bool, answer);
    QFETCH(bool, accepted);
    QFETCH(int, questions);
    QTemporaryDir dir;
    // The existing file bears the name as it will be after the suffix is added. Typing "event"
    // raises the question only if the check is made on "event.riridur".
    writeEmpty(dir.filePath(QStringLiteral("event.riridur")));
    TouchWindows touch;
    PathRequest request;
    request.mode = PathRequest::Mode::Save;
    request.filter = QStringLiteral("Orvanta terminal database (*.riridur)");
    request.folder = dir.path();
    request.confirmOverwrite = confirmOverwrite;
    TouchPathDialog dialog(request, touch);
    int asked = 0;
    // Stands in for the question to the user: it counts the calls and gives the row's answer, so
    // accept() can be called directly without a second window to close.
    dialog.setReplaceQuestion([&](const QString &) {
        ++asked;
        return answer;
    });
    dialog.show();
    dialog.nameBox()->setText(QStringLiteral("event"));
    dialog.accept();
    QCOMPARE(asked, questions);
    // Keeping the old file must leave the dialog unaccepted; the chosen path is compared only for
    // the rows that accept.
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    if (accepted)
        QCOMPARE(dialog.chosenPath(), dir.filePath(QStringLiteral("event.riridur")));
}

QTEST_MAIN(TestTouchWindows)
#include "test_touchwindows.moc"

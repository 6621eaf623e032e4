// The competitors page inside the main window, driven by clicks and keys: the search box and
// the list, the selection keys, the reset button, the count badge, the requests for the
// editor, and the controls following settings changed from code.
#include "competitorlistmodel.h"
#include "competitorspage.h"
#include "competitorsterminal.h"
#include "competlist.h"
#include "summarypanel.h"
#include "testhome.h"
#include "topbar.h"
#include "touchkeyboard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using Page = TRiridur::Page;

namespace {

struct Entry {
    const char *number, *cls, *surname, *name, *team, *start, *group;
};

// A one-day database line: key, the fields by column, the current day's start and group.
QByteArray competitorLine(int key, const Entry &e) {
    QByteArray line = "c" + QByteArray::number(key).rightJustified(6, '0');
    for (int column = 0; column < 25; ++column) {
        const char *text = " ";
        switch (column) {
        case 0:
            text = e.number;
            break;
        case 1:
            text = e.cls;
            break;
        case 2:
            text = e.surname;
            break;
        case 3:
            text = e.name;
            break;
        case 4:
            text = e.team;
            break;
        case 16:
            text = e.start;
            break;
        case 17:
            text = e.group;
            break;
        default:
            break;
        }
        line += '\t';
        line += text;
    }
    return line + "\r\n";
}

const Entry kEntries[] = {
    {"10", "M21", "Ivanov", "Petr", "Oka", "10:00:00", "1"},
    {"9", "W21", "Smith", "Jane", "Lynx", "10:01:00", " "},
    {"2", "M21", "Ivanova", "Maria", "Oka", "10:02:00", "2"},
    {"11", "M35", "Yakovlev", "Ivan", "Lynx", "10:03:00", " "},
    {"3", "W21", "Orlova", "Anna", "Azimut", "10:04:00", " "},
};

QByteArray pageDatabase() {
    QByteArray db = QByteArray("\xEF\xBB\xBF") +
                    "h000000\tv5.01\t1\t1\t0\tDirector\tSecretary\r\n" + "t000000\tSpring cup\r\n" +
                    "u000001\tSprint\t01.05\tPark\t\r\n";
    for (int i = 0; i < int(std::size(kEntries)); ++i)
        db += competitorLine(i + 1, kEntries[i]);
    return db;
}

// The terminal on the database, on the competitors page.
struct PageTerminal : CompetitorsTerminal {
    explicit PageTerminal(QSize screen = QSize(1366, 768))
        : CompetitorsTerminal(pageDatabase(), screen) {
        // The requests alone: the editor that answers them is tested with the editor.
        QObject::disconnect(page, &CompetitorsPage::editRequested, nullptr, nullptr);
        QObject::disconnect(page, &CompetitorsPage::addRequested, nullptr, nullptr);
        QCoreApplication::processEvents();
    }
    // The numbers of the rows the list shows, in their order.
    QStringList shownNumbers() const {
        QStringList numbers;
        const TCompetitorTable &table = t->event->table();
        CompetitorListModel *model = page->list()->listModel();
        for (int row = 0; row < model->rowCount(); ++row)
            numbers << table.FieldValue(table.IndexOfKey(model->keyAt(row)),
                                        QStringLiteral("NUMBER"));
        return numbers;
    }
    int currentRow() const { return page->list()->currentIndex().row(); }
};

// Whether any pixel of the widget's picture is close to `rgb`.
bool showsColour(QWidget *w, QRgb rgb) {
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - qRed(rgb)) < 24 && qAbs(c.green() - qGreen(rgb)) < 24 &&
                qAbs(c.blue() - qBlue(rgb)) < 24)
                return true;
        }
    return false;
}

} // namespace

class TestCompetitorsPageInWindow : public QObject {
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.enter()); }
    void init() { storedSettings().clear(); }

    void openedWithTheDatabaseSortedByNumber();
    void typingShrinksTheList();
    void upAndDownMoveTheSelectionNotTheCaret();
    void resetButtonShowsAllAgain();
    void badgeColours();
    void enterDoubleClickAndBadgeAskForTheEditor();
    void controlsFollowSettingsChangedFromCode();
    void keyboardButtonWhileSearching();
    void summaryClicksFilterTheList();
    void listFollowsOtherTerminalsAndAnotherDatabase();
};

void TestCompetitorsPageInWindow::openedWithTheDatabaseSortedByNumber() {
    PageTerminal p;
    QCOMPARE(p.t->window->currentPage(), int(Page::CompetitorsTS));
    QCOMPARE(QApplication::focusWidget(), p.page->searchBox());
    // Numbers sort by value, not as texts.
    QCOMPARE(p.shownNumbers(), QStringList({"2", "3", "9", "10", "11"}));
    QCOMPARE(p.currentRow(), 0);
    QCOMPARE(p.page->countBadge()->text(), QStringLiteral("5"));
    QCOMPARE(p.page->fieldBox()->itemText(0), QStringLiteral("Anywhere"));
    QCOMPARE(p.page->fieldBox()->count(), 15);
    QCOMPARE(p.page->sortBox()->currentText(), QStringLiteral("Number"));
    QCOMPARE(p.page->secondSortBox()->currentText(), QStringLiteral("Class"));
    // Every row is a twelfth of the list's width high; the search panel sits in the middle of
    // the panel below the list, at its designed width where there is room. Both follow the
    // window's size.
    auto *down = p.page->findChild<QWidget *>(QStringLiteral("CompDown"));
    auto *filter = p.page->findChild<QWidget *>(QStringLiteral("CompFilterPanel"));
    QVERIFY(down && filter);
    for (const QSize size : {QSize(1366, 720), QSize(1000, 600)}) {
        p.t->window->resize(size);
        QCoreApplication::processEvents();
        QCOMPARE(p.page->list()->rowRect(0).height(), p.page->list()->width() / 12);
        const int margin = (down->width() - CompetitorsPage::FilterPanelWidth) / 2;
        QCOMPARE(filter->contentsMargins().left(), margin > 0 ? margin : 5);
        QCOMPARE(filter->contentsMargins().right(), margin > 0 ? margin : 5);
    }
}

void TestCompetitorsPageInWindow::typingShrinksTheList() {
    PageTerminal p;
    QTest::keyClicks(p.page->searchBox(), QStringLiteral("iva"));
    QCOMPARE(p.shownNumbers(), QStringList({"2", "10", "11"})); // Ivanova, Ivanov, Ivan
    QTest::keyClicks(p.page->searchBox(), QStringLiteral("no"));
    QCOMPARE(p.shownNumbers(), QStringList({"2", "10"}));
    QCOMPARE(p.currentRow(), 0);
    // A chosen field: only the club.
    QTest::keyClick(p.page->searchBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(p.page->searchBox(), QStringLiteral("lynx"));
    QCOMPARE(p.shownNumbers(), QStringList({"9", "11"}));
    p.page->fieldBox()->setCurrentIndex(1 + 2); // Surname
    QCOMPARE(p.shownNumbers(), QStringList());
    QCOMPARE(p.currentRow(), -1);
    // Search in found: the field alone does not rebuild, the next text does, within the rows.
    p.page->fieldBox()->setCurrentIndex(0);
    QCOMPARE(p.shownNumbers(), QStringList({"9", "11"}));
    QTest::mouseClick(p.page->inFoundBox(), Qt::LeftButton, {},
                      QPoint(8, p.page->inFoundBox()->height() / 2));
    QVERIFY(p.page->shownList().searchInFound());
    QTest::keyClick(p.page->searchBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(p.page->searchBox(), QStringLiteral("i"));
    QCOMPARE(p.shownNumbers(), QStringList({"9", "11"})); // Smith, Yakovlev Ivan
    QTest::keyClicks(p.page->searchBox(), QStringLiteral("v"));
    QCOMPARE(p.shownNumbers(), QStringList({"11"}));
    // Whole cell: the text must be the whole field.
    QTest::mouseClick(p.page->inFoundBox(), Qt::LeftButton, {},
                      QPoint(8, p.page->inFoundBox()->height() / 2));
    p.page->fieldBox()->setCurrentIndex(1 + 4); // Club
    QTest::keyClick(p.page->searchBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(p.page->searchBox(), QStringLiteral("ok"));
    QCOMPARE(p.shownNumbers(), QStringList({"2", "10"}));
    QTest::mouseClick(p.page->wholeCellBox(), Qt::LeftButton, {},
                      QPoint(8, p.page->wholeCellBox()->height() / 2));
    QCOMPARE(p.shownNumbers(), QStringList());
    QTest::keyClicks(p.page->searchBox(), QStringLiteral("a"));
    QCOMPARE(p.shownNumbers(), QStringList({"2", "10"}));
}

void TestCompetitorsPageInWindow::upAndDownMoveTheSelectionNotTheCaret() {
    PageTerminal p;
    QLineEdit *box = p.page->searchBox();
    QTest::keyClicks(box, QStringLiteral("a"));
    const QStringList shown = p.shownNumbers();
    QVERIFY(shown.size() >= 3);
    box->setCursorPosition(1);
    QTest::keyClick(box, Qt::Key_Up); // already the first row
    QCOMPARE(p.currentRow(), 0);
    for (int i = 1; i < shown.size() + 2; ++i) {
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(p.currentRow(), qMin(i, int(shown.size()) - 1));
        QCOMPARE(p.page->shownList().selected(), p.currentRow());
    }
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(p.currentRow(), int(shown.size()) - 2);
    QCOMPARE(box->cursorPosition(), 1);
    QCOMPARE(box->text(), QStringLiteral("a"));
    QCOMPARE(QApplication::focusWidget(), box);
    // A click on a row selects it in the shown list too.
    QTest::mouseClick(p.page->list()->viewport(), Qt::LeftButton, {},
                      p.page->list()->rowRect(0).center());
    QCOMPARE(p.page->shownList().selected(), 0);
}

void TestCompetitorsPageInWindow::resetButtonShowsAllAgain() {
    PageTerminal p;
    QSignalSpy rebuilt(&p.page->shownList(), &ShownList::changed);
    // With an empty text the button still rebuilds once.
    QTest::mouseClick(p.page->resetButton(), Qt::LeftButton);
    QCOMPARE(rebuilt.count(), 1);
    p.page->fieldBox()->setCurrentIndex(1 + 4);
    QTest::keyClicks(p.page->searchBox(), QStringLiteral("Oka"));
    QTest::mouseClick(p.page->wholeCellBox(), Qt::LeftButton, {},
                      QPoint(8, p.page->wholeCellBox()->height() / 2));
    QTest::mouseClick(p.page->inFoundBox(), Qt::LeftButton, {},
                      QPoint(8, p.page->inFoundBox()->height() / 2));
    QCOMPARE(p.shownNumbers(), QStringList({"2", "10"}));
    QVERIFY(p.page->wholeCellBox()->isChecked());
    QVERIFY(p.page->inFoundBox()->isChecked());
    rebuilt.clear();
    QTest::mouseClick(p.page->resetButton(), Qt::LeftButton);
    QCOMPARE(rebuilt.count(), 1);
    QCOMPARE(p.shownNumbers(), QStringList({"2", "3", "9", "10", "11"}));
    QCOMPARE(p.page->searchBox()->text(), QString());
    QCOMPARE(p.page->fieldBox()->currentIndex(), 0);
    QVERIFY(!p.page->wholeCellBox()->isChecked());
    QVERIFY(!p.page->inFoundBox()->isChecked());
    QCOMPARE(QApplication::focusWidget(), p.page->searchBox());
}

void TestCompetitorsPageInWindow::badgeColours() {
    PageTerminal p;
    QPushButton *badge = p.page->countBadge();
    const QRgb green = qRgb(0, 128, 0), red = qRgb(255, 0, 0);
    QVERIFY(showsColour(badge, green));
    QVERIFY(!showsColour(badge, red));
    QTest::keyClicks(p.page->searchBox(), QStringLiteral("oka"));
    QCOMPARE(badge->text(), QStringLiteral("2"));
    QVERIFY(showsColour(badge, red));
    QVERIFY(!showsColour(badge, green));
    QTest::keyClicks(p.page->searchBox(), QStringLiteral("zzz"));
    QCOMPARE(badge->text(), QStringLiteral("0"));
    QVERIFY(showsColour(badge, red));
    // Green again whenever every competitor is shown, whatever the filter: "|" is in all.
    QTest::keyClick(p.page->searchBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(p.page->searchBox(), QStringLiteral("|"));
    QCOMPARE(badge->text(), QStringLiteral("5"));
    QVERIFY(showsColour(badge, green));
}

void TestCompetitorsPageInWindow::enterDoubleClickAndBadgeAskForTheEditor() {
    PageTerminal p;
    // Each request opens the competitor editor: it is closed at once (which cancels it), the
    // requests being what this test counts.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(0);
    QSignalSpy edits(p.page, &CompetitorsPage::editRequested);
    QSignalSpy adds(p.page, &CompetitorsPage::addRequested);
    QTest::keyClick(p.page->searchBox(), Qt::Key_Return);
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.takeFirst().at(0).toBool(), false);
    p.page->list()->setFocus();
    QTest::keyClick(p.page->list(), Qt::Key_Enter);
    QCOMPARE(edits.count(), 1);
    edits.clear();
    // A real double click: a press and release, then the second press and release.
    const QPoint second = p.page->list()->rowRect(1).center();
    QTest::mouseClick(p.page->list()->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(edits.count(), 0);
    QTest::mouseDClick(p.page->list()->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(edits.count(), 1);
    QCOMPARE(p.page->shownList().selected(), 1);
    edits.clear();
    QTest::mouseClick(p.page->countBadge(), Qt::LeftButton);
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.takeFirst().at(0).toBool(), true);

    // F2 while the page is shown and its add button is enabled; the add button itself.
    QTest::keyClick(p.page->list(), Qt::Key_F2);
    QCOMPARE(adds.count(), 1);
    QTest::mouseClick(p.page->addButton(), Qt::LeftButton);
    QCOMPARE(adds.count(), 2);
    p.page->addButton()->setEnabled(false);
    QTest::keyClick(p.page->list(), Qt::Key_F2);
    QCOMPARE(adds.count(), 2);
    p.page->addButton()->setEnabled(true);

    // No rows: Enter asks for nothing.
    p.page->searchBox()->setFocus();
    QTest::keyClicks(p.page->searchBox(), QStringLiteral("zzz"));
    QTest::keyClick(p.page->searchBox(), Qt::Key_Return);
    QTest::mouseClick(p.page->countBadge(), Qt::LeftButton);
    QCOMPARE(edits.count(), 0);
    // Another page: F2 is not the page's.
    QTest::mouseClick(p.t->window->pageButton(Page::HardwareTS), Qt::LeftButton);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_F2);
    QCOMPARE(adds.count(), 2);
}

void TestCompetitorsPageInWindow::controlsFollowSettingsChangedFromCode() {
    PageTerminal p;
    ShownList &shown = p.page->shownList();
    QSignalSpy rebuilt(&shown, &ShownList::changed);
    // As the summary table does: skip the next rebuild, then set the text and whole cell.
    shown.setSuppressed(true);
    QVERIFY(showsColour(p.page->searchBox(), qRgb(255, 255, 0)));
    shown.setSearchField(QStringLiteral("CLASS"));
    shown.setWholeCell(true);
    QCOMPARE(rebuilt.count(), 1); // the field's rebuild only cleared the flag
    QVERIFY(!showsColour(p.page->searchBox(), qRgb(255, 255, 0)));
    shown.setSearchText(QStringLiteral("w21"));
    QCOMPARE(rebuilt.count(), 2);
    QCOMPARE(p.page->searchBox()->text(), QStringLiteral("w21"));
    QCOMPARE(p.page->fieldBox()->currentText(), QStringLiteral("Class"));
    QVERIFY(p.page->wholeCellBox()->isChecked());
    QCOMPARE(p.shownNumbers(), QStringList({"3", "9"}));
    shown.setSortFields(QStringLiteral("SURNAME"), QStringLiteral("NUMBER"));
    QCOMPARE(rebuilt.count(), 3);
    QCOMPARE(p.page->sortBox()->currentText(), QStringLiteral("Surname"));
    QCOMPARE(p.page->secondSortBox()->currentText(), QStringLiteral("Number"));
    QCOMPARE(p.shownNumbers(), QStringList({"3", "9"})); // Orlova, Smith
    shown.setSearchInFound(true);
    QVERIFY(p.page->inFoundBox()->isChecked());
    QCOMPARE(rebuilt.count(), 3);
    // The user's sort choice reaches the list once.
    p.page->sortBox()->setCurrentIndex(0);
    QCOMPARE(rebuilt.count(), 4);
    QCOMPARE(shown.sortField(), QStringLiteral("NUMBER"));
}

void TestCompetitorsPageInWindow::keyboardButtonWhileSearching() {
    PageTerminal p;
    TopBarButton *button = p.t->window->keyboardButton();
    TouchKeyb *keyboard = p.t->window->touchKeyboard();
    QVERIFY(button->isVisible());
    QVERIFY(!keyboard->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(keyboard->isVisible());
    QCOMPARE(QApplication::focusWidget(), p.page->searchBox());
    // Leaving the search box closes the keyboard; its button stays for the next tap.
    p.page->list()->setFocus();
    QVERIFY(button->isVisible());
    QVERIFY(!keyboard->isVisible());
    p.page->searchBox()->setFocus();
    QVERIFY(button->isVisible());
    QVERIFY(!keyboard->isVisible());
    // Typed on the on-screen keyboard: the list shrinks, and its Enter asks for the editor.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(keyboard->isVisible());
    const auto key = [&](const QString &caption) {
        for (QToolButton *b : keyboard->findChildren<QToolButton *>())
            if (b->text() == caption || b->objectName() == caption)
                return b;
        qFatal("no key %s", qPrintable(caption));
    };
    QSignalSpy edits(p.page, &CompetitorsPage::editRequested);
    for (const char *c : {"l", "y", "n"})
        QTest::mouseClick(key(QString::fromLatin1(c)), Qt::LeftButton);
    QCOMPARE(p.page->searchBox()->text(), QStringLiteral("lyn"));
    QCOMPARE(p.shownNumbers(), QStringList({"9", "11"}));
    QTest::mouseClick(key(QStringLiteral("Enter")), Qt::LeftButton);
    QCOMPARE(edits.count(), 1);
}

// The summary table in the right half, built from the loaded database: clubs by class (rows
// Azimut, Lynx, Oka; columns M21, M35, W21 after the totals).
void TestCompetitorsPageInWindow::summaryClicksFilterTheList() {
    PageTerminal p;
    SummaryPanel *summary = p.t->window->summaryPanel();
    QVERIFY(summary);
    QCOMPARE(p.page->summaryPanel(), summary);
    QVERIFY(summary->isVisible());
    QCOMPARE(summary->model().summary().cell(1, 1), QStringLiteral("5"));
    QCOMPARE(p.page->list()->drawItem()->extraField(), QStringLiteral("TEAM"));

    SummaryGrid *grid = summary->grid();
    const QModelIndex okaM21 = summary->model().indexOfCell(4, 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(okaM21).center());
    QCOMPARE(p.shownNumbers(), QStringList({"2", "10"}));
    QCOMPARE(p.page->searchBox()->text(), QString());
    QCOMPARE(QApplication::focusWidget(), p.page->searchBox());
    QCOMPARE(p.page->countBadge()->text(), QStringLiteral("2"));
    QCOMPARE(p.page->countBadge()->palette().color(QPalette::ButtonText), QColor(255, 0, 0));

    // A row header: the club's competitors.
    QHeaderView *side = grid->verticalHeader();
    QTest::mouseClick(side->viewport(), Qt::LeftButton, {},
                      QPoint(side->width() / 2, side->sectionViewportPosition(2) + 4));
    QCOMPARE(p.shownNumbers(), QStringList({"9", "11"}));

    // A new row field: the list rows show it.
    summary->rowsBox()->setCurrentIndex(
        int(p.t->window->captions().fieldLists().FieldKeys().indexOf(QStringLiteral("ZABEG"))));
    QCOMPARE(p.page->list()->drawItem()->extraField(), QStringLiteral("ZABEG"));
    QCOMPARE(summary->model().summary().rowValues(), QStringList({" ", "1", "2"}));
}

void TestCompetitorsPageInWindow::listFollowsOtherTerminalsAndAnotherDatabase() {
    PageTerminal p;
    QTest::keyClicks(p.page->searchBox(), QStringLiteral("oka"));
    QCOMPARE(p.shownNumbers(), QStringList({"2", "10"}));

    // Another terminal added a competitor of the club and moved number 10 to another one; a
    // click on the clock reads its lines.
    QByteArray file = readFile(p.db);
    file += competitorLine(6, {"5", "W21", "Petrova", "Olga", "Oka", "10:05:00", " "});
    file += competitorLine(1, {"10", "M21", "Ivanov", "Petr", "Lynx", "10:00:00", "1"});
    writeFile(p.db, file);
    QTest::mouseClick(p.t->window->clockPanel(), Qt::LeftButton);
    QCOMPARE(p.t->event->table().Count(), 6);
    QCOMPARE(p.shownNumbers(), QStringList({"2", "5"}));
    QCOMPARE(p.page->countBadge()->text(), QStringLiteral("2"));
    QCOMPARE(p.page->searchBox()->text(), QStringLiteral("oka"));

    // Another database: its competitors under the same settings.
    const QString other = p.dir.filePath(QStringLiteral("other.riridur"));
    QByteArray db = pageDatabase();
    db += competitorLine(7, {"7", "M21", "Sokolov", "Ilya", "Oka", "10:07:00", " "});
    writeFile(other, db);
    p.t->window->openDatabase(other);
    QTest::mouseClick(p.t->window->pageButton(Page::CompetitorsTS), Qt::LeftButton);
    QCOMPARE(p.shownNumbers(), QStringList({"2", "7", "10"}));
    QTest::mouseClick(p.page->resetButton(), Qt::LeftButton);
    QCOMPARE(p.page->countBadge()->text(), QStringLiteral("6"));
}

QTEST_MAIN(TestCompetitorsPageInWindow)
#include "test_competitorspage_app.moc"

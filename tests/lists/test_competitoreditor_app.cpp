// The competitor editor in the main window, driven by keys and clicks: Enter on the list opens
// it on the selected row, F2 adds, a new competitor typed with Enter through the boxes reaches
// the database file, the count button edits every shown competitor at once.
#include "app/terminalfixture.h"
#include "competitoreditor.h"
#include "competitorlistmodel.h"
#include "competitorspage.h"
#include "competlist.h"
#include "editcmp.h"
#include "topbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

using Page = TRiridur::Page;

namespace {
using B = CompetitorEditor::Box;

// A one-day database: key, NUMBER, CLASS, SURNAME, NAME, TEAM, the other columns blank.
QByteArray editorDatabase() {
    // The tests rely on these rows: both M21 competitors have different teams, number 10 is taken
    // by Ivanov, and "smith" and "orlov" each pick out one row. Changing a row can break several
    // tests at once.
    const char *rows[][5] = {{"10", "M21", "Ivanov", "Petr", "Oka"},
                             {"9", "W21", "Smith", "Jane", "Lynx"},
                             {"2", "M21", "Orlov", "Ivan", "Lynx"},
                             {"11", "M35", "Yakovlev", "Ivan", "Azimut"}};
    QByteArray db = QByteArray("\xEF\xBB\xBF") +
                    "h000000\tv5.01\t1\t1\t0\tDirector\tSecretary\r\n" + "t000000\tSpring cup\r\n" +
                    "u000001\tSprint\t01.05\tPark\t\r\n";
    // The bound repeats the number of rows above by hand, so a row added there also needs a new
    // bound here.
    for (int i = 0; i < 4; ++i) {
        // Keys are counted from 1 and padded to six digits: i = 0 gives "c000001", i = 3 gives
        // "c000004".
        QByteArray line = "c" + QByteArray::number(i + 1).rightJustified(6, '0');
        // Only the first five columns come from the row, and the condition keeps the index inside
        // it. The other fifteen hold one space, not an empty text, which is why the tests compare
        // an untouched field with " ".
        for (int column = 0; column < 20; ++column)
            line += '\t' + QByteArray(column < 5 ? rows[i][column] : " ");
        db += line + "\r\n";
    }
    return db;
}

// Member order matters. The directory is built before the path taken from it, and the fixture,
// declared after both, is destroyed first, while the directory still exists. The two raw pointers
// are borrowed from the window and are valid only as long as the fixture lives.
struct EditorTerminal {
    QTemporaryDir dir;
    QString db = dir.filePath(QStringLiteral("event.riridur"));
    std::unique_ptr<TerminalFixture> t;
    CompetitorsPage *page = nullptr;
    TEditCmp *editor = nullptr;

    EditorTerminal() {
        // The file has to be on disk before the fixture is given its path.
        writeFile(db, editorDatabase());
        t = std::make_unique<TerminalFixture>(QStringList(), QSize(1366, 768), db);
        t->start();
        // Without an active window QApplication::focusWidget() gives null, and the tests send many
        // of their keys to that widget.
        QApplication::setActiveWindow(t->window.get());
        QTest::mouseClick(t->window->pageButton(Page::CompetitorsTS), Qt::LeftButton);
        page = t->window->competitorsPage();
        editor = t->window->competitorEditor();
        QCoreApplication::processEvents();
    }
    QString field(const QString &number, const char *key) const {
        const TCompetitorTable &table = t->event->table();
        for (int row = 0; row < table.Count(); ++row)
            if (table.FieldValue(row, QStringLiteral("NUMBER")) == number)
                return table.FieldValue(row, QString::fromLatin1(key));
        return QStringLiteral("<none>");
    }
    // Competitors of the file as a fresh terminal loads it, as number -> surname.
    QHash<QString, QString> surnamesInFile() const {
        // This journal has its own table and settings, so what it finds comes from the file and
        // not from the terminal's memory.
        SleepingPump pump;
        TCompetitorTable table;
        TEventSettings settings;
        TEventJournal journal(table, settings, pump);
        journal.setDatabasePath(db);
        QHash<QString, QString> found;
        // A failed load returns an empty hash, so the callers' checks fail instead of passing on
        // partial data.
        if (!journal.loadAllWithoutWriting().ok)
            return found;
        // The hash keeps one surname per number, so competitors with blank numbers would fall
        // together. Its size equals the number of competitors only while at most one number is
        // blank.
        for (int row = 0; row < table.Count(); ++row)
            found.insert(table.FieldValue(row, QStringLiteral("NUMBER")),
                         table.FieldValue(row, QStringLiteral("SURNAME")));
        return found;
    }
    // Asked anew on each call, so keys follow the focus as Enter moves it from box to box.
    QWidget *focus() const { return QApplication::focusWidget(); }
};

// Runs `user` in the editor once it is up; it must close it.
void whenEditorShows(EditorTerminal &term, std::function<void(TEditCmp *)> user) {
    // `user` is captured by copy because it runs after this function has returned. The terminal is
    // captured by reference and must outlive the callback.
    answerModal([&term, user](QWidget *modal) {
        QCOMPARE(modal, term.editor);
        // As a window manager would: the modal window takes the keys.
        QApplication::setActiveWindow(modal);
        QCOMPARE(QApplication::focusWidget()->window(), modal);
        user(term.editor);
        if (modal->isVisible())
            modal->close();
    });
}
} // namespace

// Each test builds its own terminal on a new temporary database, so no test sees the changes of
// another.
class TestCompetitorEditorApp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void enterEditsTheSelectedRow() {
        EditorTerminal term;
        term.page->searchBox()->setFocus();
        QTest::keyClicks(term.page->searchBox(), QStringLiteral("smith"));
        QCOMPARE(term.page->shownList().count(), 1);
        QString surname, caption;
        // The texts are carried out and compared after the editor has closed, because a failing
        // QCOMPARE inside the lambda would leave only the lambda, not the test.
        whenEditorShows(term, [&](TEditCmp *e) {
            surname = e->lineEdit(B::Surname)->text();
            caption = e->windowTitle();
            QTest::keyClick(term.focus(), Qt::Key_Escape);
        });
        QTest::keyClick(term.page->searchBox(), Qt::Key_Return);
        QCOMPARE(surname, QStringLiteral("Smith"));
        QCOMPARE(caption, CompetitorEditor::EditorCaption);
        // Back in the search box.
        QTRY_COMPARE(term.focus(), term.page->searchBox());
    }

    // F2, a new competitor typed with Enter from box to box, saved by Enter in the last one:
    // the list shows it selected and a fresh load of the file has it.
    void addWithF2IntoTheFile() {
        EditorTerminal term;
        term.page->searchBox()->setFocus();
        const int before = term.t->event->table().Count();
        whenEditorShows(term, [&](TEditCmp *e) {
            // The boxes ticked at start: class, surname, name, club, region, year, country.
            QCOMPARE(term.focus(), e->boxWidget(B::Class));
            // One text for each ticked box. An empty text still sends its Enter, which passes
            // region and country by and leaves them blank; the seventh Enter saves.
            for (const char *text : {"w21", "kuznetsova", "olga", "lynx", "", "07", ""}) {
                QTest::keyClicks(term.focus(), QString::fromUtf8(text));
                QTest::keyClick(term.focus(), Qt::Key_Return);
            }
        });
        QTest::keyClick(term.page->searchBox(), Qt::Key_F2);
        QCOMPARE(term.t->event->table().Count(), before + 1);
        const TCompetitorTable &table = term.t->event->table();
        // The list and the table have different row orders, so the selected row is turned into a
        // key first and the key into a table row.
        const QString key = term.page->shownList().keys().at(term.page->shownList().selected());
        const int row = table.IndexOfKey(key);
        QCOMPARE(table.FieldValue(row, QStringLiteral("SURNAME")), QStringLiteral("Kuznetsova"));
        QCOMPARE(table.FieldValue(row, QStringLiteral("CLASS")), QStringLiteral("W21"));
        QCOMPARE(table.FieldValue(row, QStringLiteral("NAME")), QStringLiteral("Olga"));
        QCOMPARE(table.FieldValue(row, QStringLiteral("TEAM")), QStringLiteral("Lynx"));
        // The two digits typed are stored as a full year: "07" becomes "2007". Class and names
        // typed in small letters get their capitals in the same way.
        QCOMPARE(table.FieldValue(row, QStringLiteral("BORNYEAR")), QStringLiteral("2007"));
        // The number box is not among those ticked at start, so the new competitor is saved
        // without a number.
        QCOMPARE(table.FieldValue(row, QStringLiteral("NUMBER")), QStringLiteral(" "));
        QVERIFY(term.surnamesInFile().values().contains(QStringLiteral("Kuznetsova")));
        // Four competitors had numbers and the new one has the only blank, so the hash holds five
        // entries.
        QCOMPARE(term.surnamesInFile().size(), before + 1);
    }

    // Saved with Ctrl+S: the search box gets the focus with its text selected, so the next
    // surname typed replaces it.
    void saveKeySelectsTheSearch() {
        EditorTerminal term;
        term.page->searchBox()->setFocus();
        QTest::keyClicks(term.page->searchBox(), QStringLiteral("orlov"));
        whenEditorShows(term, [&](TEditCmp *e) {
            e->comboBox(B::Team)->setFocus();
            // The box already holds "Lynx"; selecting it makes the typed text replace it instead
            // of adding to it.
            e->comboBox(B::Team)->lineEdit()->selectAll();
            QTest::keyClicks(term.focus(), QStringLiteral("oka"));
            QTest::keyClick(term.focus(), Qt::Key_S, Qt::ControlModifier);
        });
        QTest::keyClick(term.page->searchBox(), Qt::Key_Return);
        QCOMPARE(term.field(QStringLiteral("2"), "TEAM"), QStringLiteral("Oka"));
        QTRY_COMPARE(term.focus(), term.page->searchBox());
        QCOMPARE(term.page->searchBox()->selectedText(), QStringLiteral("orlov"));
        // Nothing is cleared first: had the old text not been selected, the box would now read
        // "orlovsmith".
        QTest::keyClicks(term.page->searchBox(), QStringLiteral("smith"));
        QCOMPARE(term.page->searchBox()->text(), QStringLiteral("smith"));
        QCOMPARE(term.page->shownList().count(), 1);
    }

    // A number another competitor has: the message, then the editor again with the texts.
    void numberInUseInTheWindow() {
        EditorTerminal term;
        term.page->searchBox()->setFocus();
        QTest::keyClicks(term.page->searchBox(), QStringLiteral("orlov"));
        QString message, typedAgain;
        whenEditorShows(term, [&](TEditCmp *e) {
            // The number box has to be ticked by hand first. The click goes near the left edge,
            // where the tick mark is, as the default aim is the middle of the widget.
            QTest::mouseClick(e->checkBox(B::Number), Qt::LeftButton, {},
                              QPoint(8, e->checkBox(B::Number)->height() / 2));
            e->lineEdit(B::Number)->setFocus();
            e->lineEdit(B::Number)->selectAll();
            QTest::keyClicks(term.focus(), QStringLiteral("10"));
            // Save opens the message from inside the editor's own callback, so its answer is set
            // up before the click on Save below.
            answerModal([&](QWidget *box) {
                QApplication::setActiveWindow(box);
                // Title and text are joined with "|" so that one comparison checks both.
                message = box->windowTitle() + u'|' +
                          box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
                QTest::keyClick(box, Qt::Key_Return);
                whenEditorShows(term, [&](TEditCmp *again) {
                    typedAgain = again->lineEdit(B::Number)->text();
                    again->lineEdit(B::Number)->selectAll();
                    // 12 is free, as the database uses 10, 9, 2 and 11, so this second save goes
                    // through.
                    QTest::keyClicks(again->lineEdit(B::Number), QStringLiteral("12"));
                    QTest::mouseClick(again->button(CompetitorEditor::Button::Save),
                                      Qt::LeftButton);
                });
            });
            QTest::mouseClick(e->button(CompetitorEditor::Button::Save), Qt::LeftButton);
        });
        QTest::keyClick(term.page->searchBox(), Qt::Key_Return);
        QCOMPARE(message,
                 QStringLiteral("Impossible operation|Number 10 is taken: Ivanov Petr, M21"));
        QCOMPARE(typedAgain, QStringLiteral("10"));
        QCOMPARE(term.field(QStringLiteral("12"), "SURNAME"), QStringLiteral("Orlov"));
        QCOMPARE(term.surnamesInFile().value(QStringLiteral("12")), QStringLiteral("Orlov"));
    }

    // The count button: every shown competitor at once, differing fields left alone.
    void multiLineChangesAllShown() {
        EditorTerminal term;
        term.page->searchBox()->setFocus();
        // Finds the two competitors of class M21, numbers 10 and 2; M35 and W21 do not contain the
        // text.
        QTest::keyClicks(term.page->searchBox(), QStringLiteral("m21"));
        QCOMPARE(term.page->shownList().count(), 2);
        QString caption, team, question;
        // First the question with the count, answered with Enter.
        answerModal([&](QWidget *box) {
            QApplication::setActiveWindow(box);
            question = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
            // Set up before Enter answers the question, since the editor comes up next.
            whenEditorShows(term, [&](TEditCmp *e) {
                caption = e->windowTitle();
                team = e->comboBox(B::Team)->currentText();
                QVERIFY(!e->checkBox(B::Number)->isEnabled());
                e->comboBox(B::Region)->setFocus();
                QTest::keyClicks(term.focus(), QStringLiteral("north"));
                QTest::mouseClick(e->button(CompetitorEditor::Button::Save), Qt::LeftButton);
            });
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::mouseClick(term.page->countBadge(), Qt::LeftButton);
        QCOMPARE(question, QStringLiteral("Change 2 competitors?"));
        QCOMPARE(caption, CompetitorEditor::MultiLineCaption);
        // The teams are Oka and Lynx, so the box shows the marker for differing values instead of
        // either one.
        QCOMPARE(team, CompetitorEditor::Differs);
        for (const char *number : {"10", "2"})
            QCOMPARE(term.field(QString::fromLatin1(number), "REGION"), QStringLiteral("North"));
        // The marker shown in the team box must not be saved as a team: each competitor keeps the
        // old one.
        QCOMPARE(term.field(QStringLiteral("10"), "TEAM"), QStringLiteral("Oka"));
        QCOMPARE(term.field(QStringLiteral("2"), "TEAM"), QStringLiteral("Lynx"));
        // Smith was not in the shown list, so her region stays blank.
        QCOMPARE(term.field(QStringLiteral("9"), "REGION"), QStringLiteral(" "));
    }
};

// The tests use widgets, so this main creates a full QApplication. The moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCompetitorEditorApp)
#include "test_competitoreditor_app.moc"

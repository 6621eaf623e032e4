// The competitors page's number and draw buttons in the main window, with real clicks in their
// windows: what the list then shows and what the database file holds.
#include "competitorlistmodel.h"
#include "competitorspage.h"
#include "competitorsterminal.h"
#include "competlist.h"
#include "drawlistmodel.h"
#include "drawwindow.h"
#include "numberedit.h"
#include "outlistwindow.h"
#include "setnumberswindow.h"
#include "testhome.h"
#include "topbar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using Page = TRiridur::Page;

namespace {

// number, class, club
const char *const kEntries[][3] = {
    {"10", "M21", "Oka"},  {"9", "W21", "Lynx"},   {"2", "M21", "Oka"},
    {"11", "M35", "Lynx"}, {"3", "W21", "Azimut"}, {"4", "W21", "Oka"},
};

// The six entries in the order number, class, surname, name, club. Surnames carry the index from
// 0, while the keys in the table count from 1: kEntries[4], number 3, is Surname4 under key 5.
QByteArray database() {
    QList<QList<QByteArray>> competitors;
    for (int i = 0; i < int(std::size(kEntries)); ++i)
        competitors.append({kEntries[i][0], kEntries[i][1], "Surname" + QByteArray::number(i),
                            "Name", kEntries[i][2]});
    return oneDayDatabase(competitors);
}

struct Terminal : CompetitorsTerminal {
    Terminal()
        : CompetitorsTerminal(database()) {
        // Handles what opening the window has posted before a test touches the page.
        QCoreApplication::processEvents();
    }
    // Finds the row through the key each time, so the answer does not depend on how the list is
    // sorted or filtered.
    QString field(int key, const char *name) const {
        const TCompetitorTable &table = t->event->table();
        return table.FieldValue(table.IndexOfKey(TCompetitorTable::keyForNumber(key)),
                                QString::fromLatin1(name));
    }
    // The numbers the list shows, in its order.
    QStringList shownNumbers() const {
        QStringList numbers;
        const TCompetitorTable &table = t->event->table();
        CompetitorListModel *model = page->list()->listModel();
        for (int row = 0; row < model->rowCount(); ++row)
            numbers << table.FieldValue(table.IndexOfKey(model->keyAt(row)),
                                        QStringLiteral("NUMBER"));
        return numbers;
    }
    // The numbers a fresh load of the file gives, by key.
    QStringList numbersInFile() const {
        // A second table and journal of their own read the file, so the result shows what was
        // really written and not what the window holds in memory.
        TCompetitorTable table;
        TEventSettings settings;
        SleepingPump pump;
        TEventJournal journal(table, settings, pump);
        journal.setDatabasePath(db);
        journal.loadAllWithoutWriting();
        QStringList numbers;
        for (int row = 0; row < table.Count(); ++row)
            numbers << table.FieldValue(row, QStringLiteral("NUMBER"));
        return numbers;
    }
};

// Selecting all first makes the typed text replace the old one. An empty text types no key, so it
// would leave the old content in the box.
void typeInto(QLineEdit *box, const QString &text) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

// Answers the number window: the two boxes typed, then OK (or Cancel).
void answerNumbers(const QString &first, const QString &step, bool ok = true) {
    // Must be called before the click that opens the window, because that click returns only when
    // the window has closed. A failed check inside leaves this function object, not the test.
    answerModal([=](QWidget *modal) {
        auto *w = qobject_cast<TCSetNumb *>(modal);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Set numbers"));
        typeInto(w->firstNumberBox(), first);
        typeInto(w->stepBox(), step);
        QTest::mouseClick(ok ? w->okButton() : w->cancelButton(), Qt::LeftButton);
    });
}

} // namespace

class TestBulkToolsInWindow : public QObject {
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.enter()); }
    // Each test starts with empty stored settings, so nothing kept by an earlier test changes what
    // it sees.
    void init() { storedSettings().clear(); }

    void numbersForTheShownList() {
        Terminal p;
        // W21 only, sorted by number: 3, 4, 9.
        typeInto(p.page->searchBox(), QStringLiteral("W21"));
        QCOMPARE(p.shownNumbers(), (QStringList{"3", "4", "9"}));

        // From 10 clashes with M21's 10: the box, and nothing changes.
        answerNumbers(QStringLiteral("10"), QStringLiteral("1"));
        QString boxText, boxTitle;
        // Two windows follow from one click. The queued call runs only when an event loop does,
        // which is after the click below has begun, so the answer for the message box is set up
        // after the one for the number window.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                answerModal([&](QWidget *modal) {
                    auto *box = qobject_cast<QMessageBox *>(modal);
                    QVERIFY(box);
                    boxText = box->text();
                    boxTitle = box->windowTitle();
                    QCOMPARE(box->icon(), QMessageBox::Critical);
                    box->accept();
                });
            },
            Qt::QueuedConnection);
        QTest::mouseClick(p.page->bulkButton(QStringLiteral("SetNumbers")), Qt::LeftButton);
        // boxText was filled while the click was still running; an empty text here would mean that
        // the box never came.
        QCOMPARE(boxText, QStringLiteral("Number 10 is taken: Surname0 Name, M21"));
        QCOMPARE(boxTitle, QStringLiteral("Impossible operation"));
        QCOMPARE(p.shownNumbers(), (QStringList{"3", "4", "9"}));

        // Cancel changes nothing either.
        answerNumbers(QStringLiteral("70"), QStringLiteral("1"), false);
        QTest::mouseClick(p.page->bulkButton(QStringLiteral("SetNumbers")), Qt::LeftButton);
        QCOMPARE(p.shownNumbers(), (QStringList{"3", "4", "9"}));

        // From 3 by 3: 3, 6 and 9, of which the list holds 3 and 9 itself.
        answerNumbers(QStringLiteral("3"), QStringLiteral("3"));
        // The numbers go out in the shown order: 3 stays 3 (key 5), 4 becomes 6 (key 6) and 9
        // stays 9 (key 2). Numbers held by the listed competitors themselves do not count as
        // taken.
        QTest::mouseClick(p.page->bulkButton(QStringLiteral("SetNumbers")), Qt::LeftButton);
        QCOMPARE(p.field(5, "NUMBER"), QStringLiteral("3"));
        QCOMPARE(p.field(6, "NUMBER"), QStringLiteral("6"));
        QCOMPARE(p.field(2, "NUMBER"), QStringLiteral("9"));
        QCOMPARE(p.shownNumbers(), (QStringList{"3", "6", "9"}));
        // The compaction wrote them.
        QCOMPARE(p.numbersInFile(), (QStringList{"10", "9", "2", "11", "3", "6"}));
    }

    void drawFromTheButton() {
        Terminal p;
        answerModal([](QWidget *modal) {
            auto *w = qobject_cast<TDrawWnd *>(modal);
            QVERIFY(w);
            QListWidget *classes = w->classList();
            const QListWidgetItem *w21 =
                classes->findItems(QStringLiteral("W21"), Qt::MatchExactly).value(0);
            QVERIFY(w21);
            // A real click needs a position, so it goes to the middle of the item's rectangle in
            // the viewport.
            QTest::mouseClick(classes->viewport(), Qt::LeftButton, {},
                              classes->visualItemRect(w21).center());
            QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("AddClass")),
                              Qt::LeftButton);
            // W21 has three competitors: keys 2, 5 and 6.
            QCOMPARE(w->model()->rowCount(), 3);
            typeInto(w->findChild<NumberEdit *>(QStringLiteral("FirstNum")), QStringLiteral("301"));
            QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("SetNumbers")),
                              Qt::LeftButton);
            QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("SetTimes")),
                              Qt::LeftButton);
            QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("OK")), Qt::LeftButton);
        });
        QTest::mouseClick(p.page->bulkButton(QStringLiteral("Draw")), Qt::LeftButton);
        QVERIFY(!p.t->window->drawWindow()->isVisible());
        // The list was rebuilt: by number, W21's new numbers come last.
        QCOMPARE(p.shownNumbers(), (QStringList{"2", "10", "11", "301", "302", "303"}));
        QStringList starts;
        // Who gets which time is left open, so the three starts are sorted before they are
        // compared. The test sets no first start or interval; 11:01, 11:02 and 11:03 come from the
        // window as it opens.
        for (int key : {2, 5, 6})
            starts << p.field(key, "START");
        starts.sort();
        QCOMPARE(starts, (QStringList{"11:01:00", "11:02:00", "11:03:00"}));
        // The new numbers are read from memory by key, so this compares file with memory whatever
        // order the draw gave. The other classes keep 10, 2 and 11.
        QCOMPARE(p.numbersInFile(), (QStringList{"10", p.field(2, "NUMBER"), "2", "11",
                                                 p.field(5, "NUMBER"), p.field(6, "NUMBER")}));
    }

    void listOutputFromTheButton() {
        Terminal p;
        QStringList groups;
        int width = 0;
        // Width and groups are copied out while the window is open and are compared after the
        // click has returned.
        answerModal([&](QWidget *modal) {
            auto *w = qobject_cast<TOutList *>(modal);
            QVERIFY(w);
            width = w->width();
            auto *list = w->findChild<QListWidget *>(QStringLiteral("CLB"));
            for (int i = 0; i < list->count(); ++i)
                groups << list->item(i)->text();
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Cancel")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(p.page->bulkButton(QStringLiteral("PrintList")), Qt::LeftButton);
        QCOMPARE(width, TOutList::NarrowWidth);
        // Each class is listed once and in order, though the entries come as M21, W21, M21, M35.
        QCOMPARE(groups, (QStringList{"M21", "M35", "W21"}));
        QVERIFY(!p.t->window->outListWindow()->isVisible());
        // The numbers button beside it does nothing.
        QTest::mouseClick(p.page->bulkButton(QStringLiteral("PrintNumbers")), Qt::LeftButton);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

// The test clicks real widgets, so it needs the main function that creates a QApplication.
QTEST_MAIN(TestBulkToolsInWindow)
#include "test_bulktools_app.moc"

// The draw window with real clicks: classes chosen, club-mates separated, a number clash, numbers,
// groups and times given, OK writing every listed competitor into the file.
#include "drawlistmodel.h"
#include "drawwindow.h"

#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "testcaptions.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// One record of the made-up event, as UTF-8 text that init() converts. The club goes into TEAM and
// the group into ZABEG, where "-" keeps a competitor out of the draw. The place in the array is
// also the row in the table and the number its key is made from.
struct Competitor {
    const char *number;
    const char *cls;
    const char *club;
    const char *group;
};
// M21: six of two clubs; W21: four; M35: one listed, one out of the draw ("-"); M40 holds 105.
const Competitor Event[] = {
    {"1", "M21", "Ока", " "},    {"2", "M21", "Ока", " "},  {"3", "M21", "Ока", " "},
    {"4", "M21", "Lynx", " "},   {"5", "M21", "Lynx", " "}, {"6", "M21", "Ока", " "},
    {"7", "W21", "Lynx", " "},   {"8", "W21", "Lynx", " "}, {"9", "W21", "Ока", " "},
    {"10", "W21", "Ока", " "},   {"11", "M35", "Ока", " "}, {"12", "M35", "Ока", "-"},
    {"105", "M40", "Lynx", " "},
};

} // namespace

// Every slot starts from the same thirteen competitors in a new database file and a newly made
// window. The helpers work the window by mouse and keyboard, since which buttons are enabled
// depends on the list that has the focus; results are read from the list model, the draw and,
// after OK, a second load of the file.
class TestDrawWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    TCompetitorTable m_table;
    TEventSettings m_settings;
    SleepingPump m_pump;
    std::unique_ptr<TEventJournal> m_journal;
    // Not reset by init(): a translation set in one slot stays for the slots after it.
    TestCaptions m_captions;
    // Gathers what the window would show in an error box, as "title: text", so a test can check
    // both the wording and that no further error came.
    QStringList m_errors;
    // Declared last and so destroyed first, before the table, journal and captions it was built
    // on.
    std::unique_ptr<TDrawWnd> m_window;

    // Finds a control by its object name. A wrong name ends the program at once, because QVERIFY
    // cannot be used in a function that returns a value.
    template <typename T> T *child(const char *name) {
        T *w = m_window->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // Qt ignores a click on a disabled button, so that case is reported here by name. A failed
    // check leaves just this helper; the calling slot runs on with the failure recorded.
    void click(const char *buttonName) {
        QToolButton *b = child<QToolButton>(buttonName);
        QVERIFY2(b->isEnabled(), buttonName);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The list items are no widgets: the click goes to the viewport at the middle of the item. It
    // also moves the focus to that list, which switches the class buttons.
    void clickClass(QListWidget *list, const QString &name) {
        const QList<QListWidgetItem *> items = list->findItems(name, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.first()).center());
    }
    // Selects a row of the draw list and gives that list the focus, which Pair, UnPair, LineUp and
    // LineDown need.
    void clickEntry(int row) {
        QListView *lb = m_window->drawList();
        QTest::mouseClick(lb->viewport(), Qt::LeftButton, {},
                          lb->visualRect(m_window->model()->index(row)).center());
    }
    // Ctrl+A selects the old text, so the typed text replaces it and is not added to it.
    void type(const char *boxName, const QString &text) {
        QLineEdit *box = child<QLineEdit>(boxName);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    // One column of the draw list from top to bottom, for comparing the order of the whole list at
    // once.
    QStringList entries(int role) {
        QStringList out;
        for (int r = 0; r < m_window->model()->rowCount(); ++r)
            out.append(m_window->model()->index(r).data(role).toString());
        return out;
    }
    QString clubs() { return entries(DrawListModel::ClubRole).join(u','); }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The table outlives the slot, so the records of the last one have to go first.
        m_table.Clear();
        for (int i = 0; i < int(std::size(Event)); ++i) {
            // Keys count from 0 here, in step with the rows of Event.
            const int row = m_table.AddBlankRecord(TCompetitorTable::keyForNumber(i));
            m_table.SetFieldValue(row, QStringLiteral("NUMBER"),
                                  QString::fromUtf8(Event[i].number));
            m_table.SetFieldValue(row, QStringLiteral("CLASS"), QString::fromUtf8(Event[i].cls));
            m_table.SetFieldValue(row, QStringLiteral("TEAM"), QString::fromUtf8(Event[i].club));
            m_table.SetFieldValue(row, QStringLiteral("ZABEG"), QString::fromUtf8(Event[i].group));
            m_table.SetFieldValue(row, QStringLiteral("SURNAME"),
                                  QStringLiteral("Surname%1").arg(i));
            m_table.SetFieldValue(row, QStringLiteral("NAME"), QStringLiteral("Name"));
        }
        m_journal = std::make_unique<TEventJournal>(m_table, m_settings, m_pump);
        m_journal->setDatabasePath(m_dir->filePath(QStringLiteral("event.riridur")));
        // Puts the whole event into the file before the window is made. OK writes the listed
        // competitors, while the end of the first test also reads others back; the checks for no
        // pending changes start from here too.
        QVERIFY(m_journal->OptimizationClick().ok);
        m_errors.clear();
        TDrawWnd::Options options;
        // A fixed seed makes the drawn order the same in each run. The first test needs an order
        // with more than one pair of club-mates, so another seed may fail there.
        options.seed = [] { return 4u; };
        // Takes the place of a message box, which would wait for an answer.
        options.showError = [this](const QString &title, const QString &text) {
            m_errors.append(title + QLatin1String(": ") + text);
        };
        m_window = std::make_unique<TDrawWnd>(m_table, *m_journal, m_captions, options);
        // Checks the model's signals and indexes during all the changes the tests make and reports
        // a breach as a test failure. The window is its parent and deletes it.
        new QAbstractItemModelTester(m_window->model(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     m_window.get());
        m_window->show();
        m_window->activateWindow();
        // Focus and typed keys work reliably only in the active window, so no test starts before
        // that.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup() {
        // The window goes before the journal it was given.
        m_window.reset();
        m_journal.reset();
    }

    void fromClassChoiceToOk() {
        QListWidget *full = m_window->classList();
        QListWidget *chosen = m_window->chosenList();
        QLabel *counter = m_window->counter();
        QCOMPARE(full->count(), 4);
        QCOMPARE(full->item(0)->text(), QStringLiteral("M21"));
        // The class list has the focus on opening, hence AddClass is on while the buttons of the
        // other two lists are off.
        QVERIFY(full->hasFocus());
        QVERIFY(child<QToolButton>("AddClass")->isEnabled());
        QVERIFY(!child<QToolButton>("RemoveClass")->isEnabled());
        QVERIFY(!child<QToolButton>("Pair")->isEnabled());

        // W21 first, then M21: W21 starts first.
        clickClass(full, QStringLiteral("W21"));
        click("AddClass");
        QCOMPARE(chosen->count(), 1);
        QCOMPARE(counter->text(), QStringLiteral("4"));
        clickClass(full, QStringLiteral("M21"));
        click("AddClass");
        QCOMPARE(counter->text(), QStringLiteral("10"));
        QCOMPARE(entries(DrawListModel::ClassRole).mid(0, 4).join(u','),
                 QStringLiteral("W21,W21,W21,W21"));
        QCOMPARE(full->count(), 2); // M35 and M40 left

        // M21 up: the chosen list gets the focus, its buttons come on.
        clickClass(chosen, QStringLiteral("M21"));
        QVERIFY(!child<QToolButton>("AddClass")->isEnabled());
        click("ClassUp");
        QCOMPARE(chosen->item(0)->text(), QStringLiteral("M21"));
        QCOMPARE(chosen->currentRow(), 0);
        // The class moves as a block: its six entries now stand before the four of W21.
        QCOMPARE(entries(DrawListModel::ClassRole).mid(0, 6).join(u','),
                 QStringLiteral("M21,M21,M21,M21,M21,M21"));

        // The draw list: the pair count on the Pair button, Pair goes to the next pair, UnPair
        // separates what it can.
        clickEntry(0);
        QToolButton *pair = child<QToolButton>("Pair");
        const int pairs = m_window->draw().pairCount();
        QVERIFY(pairs > 0); // four of Ока among six cannot all stand apart
        QCOMPARE(pair->text(), QString::number(pairs));
        QVERIFY(pair->isEnabled());
        QVERIFY(!child<QToolButton>("LineUp")->isEnabled());
        QVERIFY(child<QToolButton>("LineDown")->isEnabled());
        click("Pair");
        // Pair searches on from the current row, which is 0 after the click above.
        const int second = m_window->drawList()->currentIndex().row();
        QCOMPARE(second, m_window->draw().nextPair(0));
        const QString before = clubs();
        click("UnPair");
        // Four of Ока among six in M21 leave one pair at the least; W21 (two and two) none.
        QCOMPARE(m_window->draw().pairCount(), 1);
        // Shows that UnPair had something to separate; with one pair from the start the check
        // above would prove nothing.
        QVERIFY(pairs > 1);
        QCOMPARE(pair->text(), QString::number(m_window->draw().pairCount()));
        QCOMPARE(m_window->drawList()->currentIndex().row(), 0);
        QVERIFY(clubs() != before);

        // A move inside the class, and none across it.
        clickEntry(5);
        QVERIFY(!child<QToolButton>("LineDown")->isEnabled()); // W21 below
        const QString fifth = entries(DrawListModel::KeyRole).at(5);
        click("LineUp");
        QCOMPARE(entries(DrawListModel::KeyRole).at(4), fifth);
        // The selection goes along with the moved entry, so LineUp can be pressed again for the
        // same one.
        QCOMPARE(m_window->drawList()->currentIndex().row(), 4);

        // Groups, then numbers: 101.. would give 105, which M40 holds.
        type("NumZabeg", QStringLiteral("2"));
        QVERIFY(!pair->isEnabled()); // the list lost the focus
        click("SplitToGroups");
        // Each class is split on its own: the six of M21 into three and three, the four of W21
        // into two and two.
        QCOMPARE(entries(DrawListModel::GroupRole).join(QString()), QStringLiteral("1112221122"));
        click("SetNumbers");
        QCOMPARE(m_errors, QStringList{QStringLiteral("Impossible operation: Number 105 in use")});
        // The clash would come at the fifth entry, yet the first has not got 101 either: the
        // numbers are given to the whole list or not at all.
        QCOMPARE(entries(DrawListModel::NumberRole).contains(QStringLiteral("101")), false);
        type("FirstNum", QStringLiteral("201"));
        type("NumInc", QStringLiteral("2"));
        click("SetNumbers");
        QCOMPARE(m_errors.size(), 1);
        QCOMPARE(entries(DrawListModel::NumberRole).first(), QStringLiteral("201"));
        // Ten entries in steps of 2 from 201 end at 201 + 9 x 2 = 219, clear of the 105 in M40.
        QCOMPARE(entries(DrawListModel::NumberRole).last(), QStringLiteral("219"));
        type("FirstStart", QStringLiteral("100000"));
        type("Interval", QStringLiteral("30"));
        click("SetTimes");
        QCOMPARE(entries(DrawListModel::StartRole).first(), QStringLiteral("10:00:00"));
        // Typed as bare digits, the first start reads 10:00:00; the tenth is 9 x 30 = 270 seconds
        // later.
        QCOMPARE(entries(DrawListModel::StartRole).last(), QStringLiteral("10:04:30"));

        // Taken before OK, as the order the signal and the file are compared with.
        const QStringList keys = entries(DrawListModel::KeyRole);
        QSignalSpy written(m_window.get(), &TDrawWnd::competitorsWritten);
        click("OK");
        QVERIFY(!m_window->isVisible());
        QCOMPARE(written.size(), 1);
        QCOMPARE(written.first().first().toStringList(), keys);
        QVERIFY(m_journal->PendingChanges().isEmpty());

        // The file holds the draw.
        TCompetitorTable loaded;
        // A table, settings and journal of their own, so that the values below come from the file
        // and not from the window's table.
        TEventSettings settings;
        TEventJournal reader(loaded, settings, m_pump);
        reader.setDatabasePath(m_journal->databasePath());
        QVERIFY(reader.loadAllWithoutWriting().ok);
        for (int j = 0; j < keys.size(); ++j) {
            // Looked up by key, since the draw order differs from the order of the records.
            const int row = loaded.IndexOfKey(keys[j]);
            QCOMPARE(loaded.FieldValue(row, QStringLiteral("NUMBER")),
                     QString::number(201 + 2 * j));
            QCOMPARE(loaded.FieldValue(row, QStringLiteral("START")),
                     QTime(10, 0).addSecs(30 * j).toString(QStringLiteral("HH:mm:ss")));
        }
        QCOMPARE(loaded.FieldValue(loaded.IndexOfKey(keys[0]), QStringLiteral("ZABEG")),
                 QStringLiteral("1"));
        QCOMPARE(loaded.FieldValue(loaded.IndexOfKey(keys[9]), QStringLiteral("ZABEG")),
                 QStringLiteral("2"));
        // Outside the draw nothing changed.
        QCOMPARE(loaded.FieldValue(12, QStringLiteral("NUMBER")), QStringLiteral("105"));
        QCOMPARE(loaded.FieldValue(11, QStringLiteral("START")), QStringLiteral(" "));
    }

    void clubChoiceAndReopening() {
        clickClass(m_window->classList(), QStringLiteral("W21"));
        click("AddClass");
        QCOMPARE(m_window->clubChoice()->itemText(1), QStringLiteral("Region"));
        QCOMPARE(entries(DrawListModel::ClubRole).count(QStringLiteral("Lynx")), 2);
        // Start times that do not fit in one day: the box says so, and no time changes.
        m_captions.translate(QStringLiteral("DrawOverADay"), QStringLiteral("%1 через %2 с"));
        type("Interval", QStringLiteral("28800")); // the fourth start 24 hours after the first
        click("SetTimes");
        QCOMPARE(m_errors, QStringList{QStringLiteral("Impossible operation: 4 через 28800 с")});
        QCOMPARE(entries(DrawListModel::StartRole).count(QStringLiteral(" ")), 4);
        // One second less gives 3 x 28799 = 86397 seconds, just under a day. The last start of
        // 11:00:57 is past midnight, counted from a first start of 11:01:00.
        type("Interval", QStringLiteral("28799"));
        click("SetTimes");
        QCOMPARE(m_errors.size(), 1);
        QCOMPARE(entries(DrawListModel::StartRole).last(), QStringLiteral("11:00:57"));
        // Region: all blank, and competitors without a club are nobody's club-mates.
        QComboBox *team = m_window->clubChoice();
        // The click opens the drop-down list, and the keys go to its view, not to the box itself.
        QTest::mouseClick(team, Qt::LeftButton);
        QTest::keyClick(team->view(), Qt::Key_Down);
        QTest::keyClick(team->view(), Qt::Key_Return);
        QCOMPARE(team->currentIndex(), 1);
        QCOMPARE(m_window->draw().clubField(), QStringLiteral("REGION"));
        // init() leaves REGION unfilled, so the four of W21 are all without a club by this choice.
        QCOMPARE(m_window->draw().pairCount(), 0);

        // OK on an empty list does nothing; Cancel writes nothing; a new opening starts empty.
        clickClass(m_window->chosenList(), QStringLiteral("W21"));
        click("RemoveClass");
        QCOMPARE(m_window->counter()->text(), QStringLiteral("0"));
        click("OK");
        QVERIFY(m_window->isVisible());
        clickClass(m_window->classList(), QStringLiteral("M35"));
        click("AddClass");
        // M35 has two competitors, of whom one is listed.
        QCOMPARE(m_window->counter()->text(), QStringLiteral("1")); // "-" is not drawn
        click("SetTimes");
        click("Cancel");
        QVERIFY(!m_window->isVisible());
        // Row 10 is the listed competitor of M35. The time given above was held by the draw and
        // has not reached the table, since that happens on OK.
        QCOMPARE(m_table.FieldValue(10, QStringLiteral("START")), QStringLiteral(" "));
        QVERIFY(m_journal->PendingChanges().isEmpty());
        // The same window object is shown again, so the emptied lists come from showing it and not
        // from making it anew.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QCOMPARE(m_window->chosenList()->count(), 0);
        QCOMPARE(m_window->classList()->count(), 4);
        QCOMPARE(m_window->counter()->text(), QStringLiteral("0"));
    }
};

// Real widgets need a full QApplication, unlike tests of plain lists.
QTEST_MAIN(TestDrawWindow)
#include "test_drawwindow.moc"

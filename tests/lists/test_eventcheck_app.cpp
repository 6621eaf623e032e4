// The event check from the competitors page, with real touches: its counts, a finding shown in
// the list, a look-alike class renamed into the database file after the question.
#include "competitorlistmodel.h"
#include "competitorsterminal.h"
#include "competlist.h"
#include "eventcheckwindow.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QStandardPaths>
#include <QToolButton>

namespace {

// Number 10 twice; a Latin "M21" beside two Cyrillic "М21".
QByteArray plantedDatabase() {
    // Row order is relied on: the competitors get keys 1 to 4 in this order, so the Latin "M21" is
    // key(3) and table row 2. Rows 1 and 4 hold the Cyrillic spelling, which makes it the more
    // frequent one.
    return oneDayDatabase({{"10", "М21", "Иванов", "Иван", "СКА"},
                           {"10", "Ж21", "Петрова", "Анна", "СКА"},
                           {"12", "M21", "Сидоров", "Олег", "СКА"},
                           {"13", "М21", "Орлов", "Пётр", "СКА"}});
}

// Counts from 1, as the keys do: key(1) is the first planted competitor.
QString key(int n) {
    return TCompetitorTable::keyForNumber(n);
}

// The item is scrolled into view first, because visualItemRect gives viewport coordinates and a
// click outside the viewport would miss it. A failed QVERIFY leaves only this function; the caller
// goes on.
void touch(QListWidget *list, QListWidgetItem *item) {
    QVERIFY(item);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Opens the check and runs `user` in its window.
void inTheCheck(CompetitorsTerminal &term, std::function<void(TEventCheck *)> user) {
    // The answer is set up before the click that opens the window, and results are handed out
    // through variables the callback captures.
    answerModal([user](QWidget *modal) {
        auto *window = qobject_cast<TEventCheck *>(modal);
        QVERIFY(window);
        QApplication::setActiveWindow(window);
        user(window);
        // A touch on a finding has already hidden the window, so it is closed here only if `user`
        // left it open.
        if (window->isVisible())
            window->close();
    });
    QTest::mouseClick(term.page->bulkButton(QStringLiteral("CheckEvent")), Qt::LeftButton);
}

QStringList shownKeys(CompetitorsTerminal &term) {
    QStringList keys;
    CompetitorListModel *model = term.page->list()->listModel();
    for (int row = 0; row < model->rowCount(); ++row)
        keys.append(model->keyAt(row));
    return keys;
}

// Reads the file into a table of its own, so the answer shows what was written to disk and not
// what the terminal holds in memory.
QString classInFile(const QString &db, const QString &competitor) {
    TCompetitorTable table;
    TEventSettings settings;
    SleepingPump pump;
    TEventJournal journal(table, settings, pump);
    journal.setDatabasePath(db);
    journal.loadAllWithoutWriting();
    return table.FieldValue(table.IndexOfKey(competitor), QStringLiteral("CLASS"));
}

} // namespace

class TestEventCheckApp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt's test mode moves the standard paths away from the user's own; it has to be on before the
    // first terminal is opened.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A touch on a finding shows its competitors in the list, the filter otherwise neutral.
    void touchShowsTheCompetitors() {
        CompetitorsTerminal term(plantedDatabase());
        QString counts;
        inTheCheck(term, [&](TEventCheck *w) {
            counts = w->countsLabel()->text();
            QCOMPARE(w->findings().first().kind, EventCheck::Kind::Number);
            touch(w->list(), w->findingItem(0));
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(counts,
                 QStringLiteral("Numbers: 1   People: 0   Look-alikes: 1   Start: 0   Age: 0"));
        QCOMPARE(shownKeys(term), (QStringList{key(1), key(2)}));
        // The search text stays empty while the badge shows a filter, so the two rows come from
        // the finding and not from a typed search.
        QCOMPARE(term.page->shownList().searchText(), QString());
        QCOMPARE(term.page->shownList().badgeColour(), ShownList::FilteredColour);
    }

    // The mend: a "no" changes nothing; a "yes" renames the class in the file, and the window
    // lists what is left.
    void renameLookalike() {
        CompetitorsTerminal term(plantedDatabase());
        QString question, countsAfter;
        int findingsAfterNo = 0;
        inTheCheck(term, [&](TEventCheck *w) {
            // Findings come with the number first and the look-alike last: two findings give index
            // 1. The index still fits after the "no", which leaves the list as it was.
            const int lookalike = int(w->findings().size()) - 1;
            QCOMPARE(w->findings().at(lookalike).kind, EventCheck::Kind::Lookalike);
            // The answer to the question is set up before the touch that raises it; Escape stands
            // for "no".
            answerModal([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
            touch(w->list(), w->mendItem(lookalike));
            findingsAfterNo = int(w->findings().size());
            answerModal([&](QWidget *box) {
                question = qobject_cast<QMessageBox *>(box)->text();
                QTest::keyClick(box, Qt::Key_Return);
            });
            touch(w->list(), w->mendItem(lookalike));
            countsAfter = w->countsLabel()->text();
        });
        QCOMPARE(findingsAfterNo, 2);
        QCOMPARE(question, QStringLiteral("Rename Class \"M21\" to \"М21\" in 1 competitors?"));
        QCOMPARE(countsAfter,
                 QStringLiteral("Numbers: 1   People: 0   Look-alikes: 0   Start: 0   Age: 0"));
        // Checked in the file and then in the terminal's own table, since either could be changed
        // without the other.
        QCOMPARE(classInFile(term.db, key(3)), QStringLiteral("М21"));
        QCOMPARE(term.t->event->table().FieldValue(2, QStringLiteral("CLASS")),
                 QStringLiteral("М21"));
    }

    void cleanEvent() {
        CompetitorsTerminal term(oneDayDatabase({{"1", "М21", "Иванов", "Иван", "СКА"}}));
        QString counts;
        // Starts at -1 so that a callback that never ran fails the comparison with 0 below.
        int lines = -1;
        inTheCheck(term, [&](TEventCheck *w) {
            counts = w->countsLabel()->text();
            lines = w->list()->count();
        });
        QCOMPARE(counts,
                 QStringLiteral("Nothing found that would hurt at the start or the finish."));
        QCOMPARE(lines, 0);
    }
};

// The tests open real widgets, so they need the full QApplication this macro creates.
QTEST_MAIN(TestEventCheckApp)
#include "test_eventcheck_app.moc"

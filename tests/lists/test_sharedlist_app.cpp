// Two terminals, two main windows on one database file: the one that watches takes the other's
// saves at its next clock tick and its competitor list stays where the official left it (the
// search, the summary table's filter, the selected competitor, the scroll position), with the
// rows changed elsewhere marked for a few seconds.
#include "competitorlistmodel.h"
#include "competitorspage.h"
#include "competitorsterminal.h"
#include "competlist.h"
#include "editcmp.h"
#include "eventsettingspage.h"
#include "filelock.h"
#include "mainclock.h"
#include "modalanswer.h"
#include "summarypanel.h"
#include "summarytable.h"
#include "testhome.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// 40 competitors numbered 10..49: M21 and W21 in turn, every fourth of the club Oka.
QByteArray sharedDatabase() {
    QList<QList<QByteArray>> competitors;
    for (int i = 0; i < 40; ++i)
        competitors.append({QByteArray::number(10 + i), i % 2 == 0 ? "M21" : "W21",
                            "Runner" + QByteArray::number(i), "Name", i % 4 == 0 ? "Oka" : "Lynx"});
    return oneDayDatabase(competitors);
}

struct Desk {
    std::unique_ptr<TerminalFixture> t;
    CompetitorsPage *page = nullptr;

    explicit Desk(const QString &db) {
        t = std::make_unique<TerminalFixture>(QStringList(), QSize(1366, 768), db);
        t->start();
        QTest::mouseClick(t->window->pageButton(TRiridur::Page::CompetitorsTS), Qt::LeftButton);
        page = t->window->competitorsPage();
    }
    TCompetitorTable &table() { return t->event->table(); }
    ShownList &shown() { return page->shownList(); }
    CompetitorListModel *model() { return page->list()->listModel(); }
    QString selectedKey() { return shown().keys().value(shown().selected()); }
    // A second of the main clock.
    void tick() {
        t->clock->advance(1000);
        t->window->mainClock().MainTimerTimer();
        QCoreApplication::processEvents(); // the watcher's look follows the tick
    }
    // This terminal's own change, saved as the editor saves (a flush).
    QString add(const QString &number, const QString &cls, const QString &surname,
                const QString &club) {
        const QString key = table().NewCompetitorKey();
        const int row = table().AddBlankRecord(key);
        table().SetFieldValue(row, QStringLiteral("NUMBER"), number);
        table().SetFieldValue(row, QStringLiteral("CLASS"), cls);
        table().SetFieldValue(row, QStringLiteral("SURNAME"), surname);
        table().SetFieldValue(row, QStringLiteral("TEAM"), club);
        t->event->journal().QueueChange(row);
        return key;
    }
    void save() { QVERIFY(t->event->journal().SaveChangesClick().ok); }
};

struct TwoDesks {
    QTemporaryDir dir;
    QString db = dir.filePath(QStringLiteral("event.riridur"));
    std::unique_ptr<Desk> watching;
    std::unique_ptr<Desk> other;

    TwoDesks() {
        writeFile(db, sharedDatabase());
        watching = std::make_unique<Desk>(db);
        other = std::make_unique<Desk>(db); // its load rewrites the file
        QApplication::setActiveWindow(watching->t->window.get());
        watching->page->searchBox()->setFocus();
        watching->tick();
    }
};

} // namespace

class TestSharedList : public QObject {
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.enter()); }
    void init() { storedSettings().clear(); }

    void searchSelectionAndScrollSurviveTheOthersSave() {
        TwoDesks d;
        Desk &a = *d.watching;
        QTest::keyClicks(a.page->searchBox(), QStringLiteral("m21"));
        QCOMPARE(a.shown().count(), 20);
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(a.page->searchBox(), Qt::Key_Down);
        CompetList *list = a.page->list();
        list->verticalScrollBar()->setValue(list->rowHeight() * 8);
        const QString selected = a.selectedKey();
        QCOMPARE(a.shown().selected(), 12);
        const int top = list->rowRect(12).top();
        QVERIFY(list->viewport()->rect().contains(list->rowRect(12)));

        // The other desk renames a shown competitor and adds one that sorts first.
        Desk &b = *d.other;
        const QString renamed = a.shown().keys().at(3);
        b.table().SetFieldValue(b.table().IndexOfKey(renamed), QStringLiteral("SURNAME"),
                                QStringLiteral("Юдина"));
        b.t->event->journal().QueueChange(b.table().IndexOfKey(renamed));
        const QString added = b.add(QStringLiteral("5"), QStringLiteral("M21"),
                                    QStringLiteral("Новый"), QStringLiteral("Oka"));
        b.add(QStringLiteral("6"), QStringLiteral("M21"), QStringLiteral("Второй"),
              QStringLiteral("Oka"));
        b.save();

        a.tick();
        QCOMPARE(a.table().Count(), 42);
        QCOMPARE(a.shown().count(), 22);
        QCOMPARE(a.shown().keys().first(), added);
        QCOMPARE(a.page->searchBox()->text(), QStringLiteral("m21"));
        QCOMPARE(QApplication::focusWidget(), a.page->searchBox());
        QCOMPARE(a.selectedKey(), selected);
        QCOMPARE(a.shown().selected(), 14);
        QCOMPARE(list->currentIndex().row(), 14);
        QCOMPARE(list->rowRect(14).top(), top);
        // Marked: the two rows changed elsewhere, not the others; a few seconds later, none.
        QCOMPARE(a.model()->markOf(added), 1.0);
        QCOMPARE(a.model()->markOf(renamed), 1.0);
        QCOMPARE(a.model()->markOf(selected), 0.0);
        for (int second = 0; second < 5; ++second)
            a.tick();
        QCOMPARE(a.model()->markOf(added), 0.0);

        // Typing goes on after the catch-up, narrowing what is shown now.
        QTest::keyClicks(a.page->searchBox(), QStringLiteral(" "));
        QCOMPARE(a.page->searchBox()->text(), QStringLiteral("m21 "));
    }

    // The other desk's save is in the file, but a third holds the lock: the watching desk
    // neither waits nor blanks its list, and what the official types is taken at once.
    void heldFileKeepsTheListAndTheTyping() {
        TwoDesks d;
        Desk &a = *d.watching;
        d.other->add(QStringLiteral("5"), QStringLiteral("M21"), QStringLiteral("Held"),
                     QStringLiteral("Oka"));
        d.other->save();
        const int waits = a.t->pump->waits;
        {
            DatabaseLock elsewhere;
            QCOMPARE(elsewhere.tryAcquire(d.db), DatabaseLock::Outcome::Acquired);
            a.tick();
            QCOMPARE(a.t->pump->waits, waits);
            QCOMPARE(a.table().Count(), 40);
            QVERIFY(a.page->isEnabled());
            QTest::keyClicks(a.page->searchBox(), QStringLiteral("m2"));
            QCOMPARE(a.page->searchBox()->text(), QStringLiteral("m2"));
            QCOMPARE(a.shown().count(), 20);
            a.tick();
            QCOMPARE(a.table().Count(), 40);
        }
        a.tick();
        QCOMPARE(a.table().Count(), 41);
        QCOMPARE(a.shown().count(), 21);
        QCOMPARE(a.page->searchBox()->text(), QStringLiteral("m2"));
    }

    void watchingOffWaitsForAClick() {
        TwoDesks d;
        Desk &a = *d.watching;
        QCheckBox *watch = a.t->window->eventSettingsPage()->watchBox();
        QVERIFY(watch->isChecked());
        watch->setChecked(false);
        d.other->add(QStringLiteral("7"), QStringLiteral("W21"), QStringLiteral("Позже"),
                     QStringLiteral("Lynx"));
        d.other->save();
        a.tick();
        a.tick();
        QCOMPARE(a.table().Count(), 40);
        QCOMPARE(storedSettings().value(QStringLiteral("WatchDatabase")).toString(),
                 QStringLiteral("false"));
        QTest::mouseClick(a.t->window->clockPanel(), Qt::LeftButton);
        QCOMPARE(a.table().Count(), 41);
    }

    void summaryFilterSurvivesTheOthersSave() {
        TwoDesks d;
        Desk &a = *d.watching;
        const SummaryTable &summary = a.t->window->summaryPanel()->model().summary();
        int okaRow = -1;
        for (int row = summary.firstValueRow(); row < summary.rowCount(); ++row)
            if (summary.rowValue(row) == QLatin1String("Oka"))
                okaRow = row;
        QVERIFY(okaRow > 0);
        a.t->window->summaryPanel()->CompSGFixedCellClick(0, okaRow);
        QCOMPARE(a.shown().count(), 10);
        QCOMPARE(a.page->searchBox()->text(), QString());

        d.other->add(QStringLiteral("60"), QStringLiteral("W21"), QStringLiteral("Своя"),
                     QStringLiteral("Oka"));
        d.other->add(QStringLiteral("61"), QStringLiteral("W21"), QStringLiteral("Чужая"),
                     QStringLiteral("Lynx"));
        d.other->save();
        a.tick();
        QCOMPARE(a.table().Count(), 42);
        QCOMPARE(a.shown().count(), 11);
        for (const QString &key : a.shown().keys())
            QCOMPARE(a.table().FieldValue(a.table().IndexOfKey(key), QStringLiteral("TEAM")),
                     QStringLiteral("Oka"));
        QCOMPARE(a.page->countBadge()->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    }

    void selectedCompetitorDeletedElsewhereGivesWayToItsNeighbour() {
        TwoDesks d;
        Desk &a = *d.watching;
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(a.page->searchBox(), Qt::Key_Down);
        CompetList *list = a.page->list();
        list->verticalScrollBar()->setValue(list->rowHeight() * 8);
        const int top = list->rowRect(12).top();
        const QString deleted = a.selectedKey();
        const QString next = a.shown().keys().at(13);
        // Deletions reach the file by a compaction: the watching desk rebuilds from it. A
        // competitor above goes too, so every row below moves up one.
        Desk &b = *d.other;
        b.table().DeleteRow(b.table().IndexOfKey(deleted));
        b.table().DeleteRow(b.table().IndexOfKey(a.shown().keys().at(3)));
        QVERIFY(b.t->event->journal().OptimizationClick().ok);
        a.tick();
        QCOMPARE(a.table().IndexOfKey(deleted), -1);
        QCOMPARE(a.selectedKey(), next);
        QCOMPARE(a.shown().selected(), 11);
        QCOMPARE(list->currentIndex().row(), 11);
        // The whole list was made anew from the rewritten file; the neighbour is drawn where
        // the deleted competitor was.
        QCOMPARE(list->rowRect(11).top(), top);
    }

    // The watching desk's editor is open on a competitor when the other desk saves a change to
    // it: the next tick, while the editor is up, makes the editor say so.
    void openEditorHearsOfTheOthersSave() {
        TwoDesks d;
        Desk &a = *d.watching;
        const QString key = a.selectedKey();
        TEditCmp *editor = a.t->window->competitorEditor();
        QWidget *notice = editor->findChild<QWidget *>(QStringLiteral("ChangedElsewhere"));
        QVERIFY(notice);
        bool shown = false;
        bool before = true;
        answerModal([&](QWidget *modal) {
            QCOMPARE(modal, editor);
            before = notice->isVisible();
            Desk &b = *d.other;
            const int row = b.table().IndexOfKey(key);
            b.table().SetFieldValue(row, QStringLiteral("NAME"), QStringLiteral("Other"));
            b.t->event->journal().QueueChange(row);
            b.save();
            a.tick();
            shown = notice->isVisible();
            modal->close();
        });
        a.page->requestEdit(false);
        QVERIFY(!before);
        QVERIFY(shown);
        QCOMPARE(a.table().FieldValue(a.table().IndexOfKey(key), QStringLiteral("NAME")),
                 QStringLiteral("Other"));
    }

    // The director typed on one desk: marked as not in the file while typed, written on
    // leaving the box (no compaction click), and shown by the other desk at its next tick,
    // whose own edit of the title is kept meanwhile.
    void settingsTypedOnOneDeskReachTheOther() {
        TwoDesks d;
        Desk &b = *d.other;
        Desk &a = *d.watching;
        EventSettingsPage *typing = b.t->window->eventSettingsPage();
        b.t->window->showPage(TRiridur::BaseSettingsTS);
        QApplication::setActiveWindow(b.t->window.get());
        typing->director()->setFocus();
        QTest::keyClicks(typing->director(), QStringLiteral("Orlov"));
        QVERIFY(typing->unwrittenLabel()->isVisibleTo(typing));
        QVERIFY(!readFile(d.db).contains("Orlov"));
        EventSettingsPage *watching = a.t->window->eventSettingsPage();
        watching->eventTitle()->setPlainText(QStringLiteral("Кубок"));

        typing->secretary()->setFocus(); // the director's box is left
        QVERIFY(readFile(d.db).contains("Orlov"));
        QVERIFY(!typing->unwrittenLabel()->isVisibleTo(typing));

        a.tick();
        QCOMPARE(watching->director()->text(), QStringLiteral("DOrlov")); // after the file's "D"
        QCOMPARE(watching->eventTitle()->toPlainText(), QStringLiteral("Кубок"));
        QVERIFY(watching->unwrittenLabel()->isVisibleTo(watching));
    }
};

QTEST_MAIN(TestSharedList)
#include "test_sharedlist_app.moc"

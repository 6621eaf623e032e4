// The competitors page's vacancy button in the main window, with real clicks and keys in the
// three vacancy windows: what the windows list, what the database file then holds, and the
// vacancy asked for in the editor.
#include "competitorspage.h"
#include "competitorsterminal.h"
#include "editcmp.h"
#include "numberedit.h"
#include "testhome.h"
#include "topbar.h"
#include "vacancywindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using Page = TRiridur::Page;

namespace {

// number, class, surname (" ": a vacancy)
const char *const kEntries[][3] = {
    {"10", "M21", "Ivanov"}, {"9", "W21", "Petrova"},  {"2", "M21", " "},
    {"11", "M35", "Orlov"},  {"3", "W21", "Sokolova"}, {"4", "W21", " "},
};

QByteArray database() {
    QList<QList<QByteArray>> competitors;
    for (const auto &entry : kEntries)
        competitors.append({entry[0], entry[1], entry[2], "Name", "Club"});
    return oneDayDatabase(competitors);
}

QString key(int n) {
    return TCompetitorTable::keyForNumber(n);
}

QStringList texts(const QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void clickItem(QListWidget *list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

struct Terminal : CompetitorsTerminal {
    Terminal()
        : CompetitorsTerminal(database()) {
        QCoreApplication::processEvents();
    }
    TReserves *reserves() const { return t->window->reservesWindow(); }
    void clickVacancy() {
        QTest::mouseClick(page->bulkButton(QStringLiteral("Vacancy")), Qt::LeftButton);
    }
    // Key, class and surname of every competitor a fresh load of the file gives.
    QStringList inFile() const {
        TCompetitorTable table;
        TEventSettings settings;
        SleepingPump pump;
        TEventJournal journal(table, settings, pump);
        journal.setDatabasePath(db);
        journal.loadAllWithoutWriting();
        QStringList out;
        for (int row = 0; row < table.Count(); ++row)
            out << table.KeyAt(row) + QLatin1Char(' ') +
                       table.FieldValue(row, QStringLiteral("CLASS")) +
                       table.FieldValue(row, QStringLiteral("SURNAME"));
        return out;
    }
};

} // namespace

class TestVacancyWindows : public QObject {
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.enter()); }
    void init() { storedSettings().clear(); }

    // The classes with their counts, the vacancies of the chosen class; Enter steps into them,
    // OK is enabled there, and Enter there asks for the vacancy in the editor.
    void vacancyOpenedInTheEditor() {
        Terminal p;
        QSignalSpy edits(p.page, &CompetitorsPage::editRequested);
        // The request opens the competitor editor on the vacancy: closed at once (cancel).
        QStringList editorClasses;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto *editor = qobject_cast<TEditCmp *>(QApplication::activeModalWidget())) {
                editorClasses.append(editor->comboBox(CompetitorEditor::Class)->currentText());
                editor->close();
            }
        });
        closer.start(0);
        QStringList classes, lines;
        bool okBefore = true, okInLines = false;
        answerWhenOnTop(p.reserves(), [&] {
            TReserves *w = p.reserves();
            QApplication::setActiveWindow(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Vacancies"));
            classes = texts(w->classList());
            okBefore = w->okButton()->isEnabled();
            clickItem(w->classList(), 1);
            lines = texts(w->vacancyList());
            QTest::keyClick(w->classList(), Qt::Key_Return);
            okInLines = w->okButton()->isEnabled();
            QTest::keyClick(w->vacancyList(), Qt::Key_Return);
        });
        p.clickVacancy();
        QCOMPARE(classes, (QStringList{QStringLiteral("M21: 1"), QStringLiteral("W21: 1")}));
        QCOMPARE(lines, QStringList{QStringLiteral("W21|4| |") + key(6)});
        QVERIFY(!okBefore);
        QVERIFY(okInLines);
        QCOMPARE(edits.size(), 1);
        QCOMPARE(editorClasses, QStringList{QStringLiteral("W21")});
        const ShownList &shown = p.page->shownList();
        QCOMPARE(shown.keys().value(shown.selected()), key(6));

        // F3 on the page opens the window too; Cancel asks for nothing.
        bool opened = false;
        answerWhenOnTop(p.reserves(), [&] {
            opened = true;
            QTest::mouseClick(p.reserves()->cancelButton(), Qt::LeftButton);
        });
        QApplication::setActiveWindow(p.t->window.get());
        p.page->searchBox()->setFocus();
        QTest::keyClick(p.page->searchBox(), Qt::Key_F3);
        QVERIFY(opened);
        QCOMPARE(edits.size(), 1);
    }

    // The classes with their competitors and vacancies; Auto at 50 % proposes none here, a cell
    // typed over asks for two; OK adds them with fresh keys and the compaction writes them.
    void addVacancies() {
        Terminal p;
        TAddReserv *add = p.t->window->addReservesWindow();
        QStringList table;
        answerWhenOnTop(p.reserves(), [&] {
            answerWhenOnTop(add, [&] {
                QApplication::setActiveWindow(add);
                QCOMPARE(add->windowTitle(), QStringLiteral("Add vacancies"));
                QTableWidget *grid = add->table();
                for (int r = 0; r < grid->rowCount(); ++r)
                    table << grid->item(r, 0)->text() + QLatin1Char(' ') +
                                 grid->item(r, 1)->text() + QLatin1Char(' ') +
                                 grid->item(r, 2)->text();
                QTest::mouseClick(add->percentBox(), Qt::LeftButton);
                QTest::keyClicks(add->percentBox(), QStringLiteral("50"));
                QTest::mouseClick(add->autoButton(), Qt::LeftButton);
                // M21: 2 x 50 % - 1; M35: 1 x 50 % truncated; W21: 3 x 50 % - 1, truncated.
                for (int r = 0; r < 3; ++r)
                    QCOMPARE(grid->item(r, 3)->text(), QStringLiteral("0"));
                const QRect m35 = grid->visualItemRect(grid->item(1, 3));
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, m35.center());
                QWidget *editor = QApplication::focusWidget();
                QVERIFY(editor);
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(editor, QStringLiteral("2"));
                QTest::keyClick(editor, Qt::Key_Tab);
                QTest::mouseClick(add->okButton(), Qt::LeftButton);
            });
            QTest::mouseClick(p.reserves()->addButton(), Qt::LeftButton);
        });
        p.clickVacancy();
        QCOMPARE(table, (QStringList{QStringLiteral("M21 2 1"), QStringLiteral("M35 1 0"),
                                     QStringLiteral("W21 3 1")}));
        QCOMPARE(p.inFile(),
                 (QStringList{key(1) + " M21Ivanov", key(2) + " W21Petrova", key(3) + " M21 ",
                              key(4) + " M35Orlov", key(5) + " W21Sokolova", key(6) + " W21 ",
                              key(7) + " M35 ", key(8) + " M35 "}));
    }

    // The deletion lines by number, none ticked; "Select all" ticks and unticks them all; a
    // click ticks one, OK deletes it and the compaction writes the table without it.
    void deleteVacancies() {
        Terminal p;
        TDelReserv *del = p.t->window->deleteReservesWindow();
        QStringList lines;
        answerWhenOnTop(p.reserves(), [&] {
            answerWhenOnTop(del, [&] {
                QApplication::setActiveWindow(del);
                lines = texts(del->list());
                QTest::mouseClick(del->selectAllBox(), Qt::LeftButton);
                QCOMPARE(del->checkedKeys(), (QStringList{key(3), key(6)}));
                QTest::mouseClick(del->selectAllBox(), Qt::LeftButton);
                QVERIFY(del->checkedKeys().isEmpty());
                QListWidget *list = del->list();
                QStyleOptionViewItem opt;
                opt.initFrom(list);
                opt.rect = list->visualItemRect(list->item(1));
                opt.features |= QStyleOptionViewItem::HasCheckIndicator;
                const QRect box = list->style()->subElementRect(
                    QStyle::SE_ItemViewItemCheckIndicator, &opt, list);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
                QCOMPARE(del->checkedKeys(), QStringList{key(6)});
                QTest::mouseClick(del->okButton(), Qt::LeftButton);
            });
            QTest::mouseClick(p.reserves()->deleteButton(), Qt::LeftButton);
        });
        p.clickVacancy();
        QCOMPARE(lines, (QStringList{QStringLiteral("2|M21| |") + key(3),
                                     QStringLiteral("4|W21| |") + key(6)}));
        QCOMPARE(p.inFile(),
                 (QStringList{key(1) + " M21Ivanov", key(2) + " W21Petrova", key(3) + " M21 ",
                              key(4) + " M35Orlov", key(5) + " W21Sokolova"}));
    }
};

QTEST_MAIN(TestVacancyWindows)
#include "test_vacancywindows_app.moc"

// The summary table's panel as a widget: real clicks and keys on the grid filter the list,
// the choosers rebuild what they should, the copy button fills the clipboard, the cells are
// drawn in their colours.
#include "listfixture.h"
#include "shownlist.h"
#include "summarypanel.h"
#include "testcaptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class TestSummaryPanel : public QObject {
    Q_OBJECT

    const QLocale m_ru{QStringLiteral("ru_RU")};

    struct Fixture {
        TCompetitorTable table;
        TestCaptions captions;
        std::unique_ptr<ShownList> list;
        std::unique_ptr<SummaryPanel> panel;
    };
    // The small event's clubs by class: rows " ", Ока, Lynx; columns " ", Ж21, М21.
    void make(Fixture &f) {
        fillSmallEvent(f.table);
        f.list = std::make_unique<ShownList>(f.table, f.captions.fieldLists().FieldKeys(), m_ru);
        f.list->rebuild();
        f.panel = std::make_unique<SummaryPanel>(f.table, *f.list, f.captions);
        f.panel->setLocale(m_ru);
        f.panel->InRowsCBChange();
        f.panel->resize(600, 400);
        f.panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.panel.get()));
    }
    static QPoint centreOf(SummaryGrid *grid, int gridRow, int gridColumn) {
        const auto &model = static_cast<const SummaryModel &>(*grid->model());
        return grid->visualRect(model.indexOfCell(gridRow, gridColumn)).center();
    }

private Q_SLOTS:
    void clicksFilterTheList() {
        Fixture f;
        make(f);
        SummaryGrid *grid = f.panel->grid();
        QSignalSpy focus(f.panel.get(), &SummaryPanel::searchFocusWanted);

        // Ока × М21: one competitor.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(grid, 3, 4));
        QCOMPARE(f.list->keys(), keysOf({0}));
        QCOMPARE(focus.count(), 1);
        QCOMPARE(f.list->searchText(), QString());

        // The row header of Lynx: its competitors, and the current cell goes to its Total cell
        // without filtering again.
        QHeaderView *side = grid->verticalHeader();
        const int y = side->sectionViewportPosition(3) + side->sectionSize(3) / 2;
        QSignalSpy changed(f.list.get(), &ShownList::changed);
        QTest::mouseClick(side->viewport(), Qt::LeftButton, {}, QPoint(side->width() / 2, y));
        QCOMPARE(f.list->keys(), keysOf({2, 4}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(SummaryModel::gridRow(grid->currentIndex()), 4);
        QCOMPARE(SummaryModel::gridColumn(grid->currentIndex()), 1);

        // The keyboard moves the current cell: Lynx × " ", nobody.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(SummaryModel::gridColumn(grid->currentIndex()), 2);
        QCOMPARE(f.list->keys(), QStringList());

        // A click on the current cell filters again (after the list was reset elsewhere).
        f.list->resetFilter();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(grid, 4, 2));
        QCOMPARE(f.list->keys(), QStringList());

        // The corner: everybody.
        auto *corner = grid->findChild<QAbstractButton *>();
        QVERIFY(corner);
        QTest::mouseClick(corner, Qt::LeftButton);
        QCOMPARE(f.list->count(), f.table.Count());
    }

    void choosersRebuild() {
        Fixture f;
        make(f);
        QSignalSpy listChanged(f.list.get(), &ShownList::changed);
        QSignalSpy rowField(f.panel.get(), &SummaryPanel::rowFieldChanged);
        const QStringList &keys = f.captions.fieldLists().FieldKeys();

        // Columns and cells: the table only.
        f.panel->columnsBox()->setCurrentIndex(int(keys.indexOf(QStringLiteral("NUMBER"))));
        QCOMPARE(f.panel->model().summary().columnValues(), (QStringList{"2", "9", "10", "11"}));
        f.panel->cellsBox()->setCurrentIndex(1 + int(keys.indexOf(QStringLiteral("SURNAME"))));
        QCOMPARE(f.panel->model().summary().cell(3, 3), QStringLiteral("ёлкина")); // Ока × 9
        QCOMPARE(listChanged.count(), 0);
        QCOMPARE(rowField.count(), 0);

        // Rows: the table, then the list, which shows the row field.
        f.panel->rowsBox()->setCurrentIndex(int(keys.indexOf(QStringLiteral("REGION"))));
        QCOMPARE(f.panel->model().summary().rowValues(), QStringList{" "});
        QCOMPARE(rowField.count(), 1);
        QCOMPARE(rowField.first().first().toString(), QStringLiteral("REGION"));
        QCOMPARE(listChanged.count(), 1);

        // "Total" counts from the next rebuild on.
        f.panel->totalBox()->setChecked(false);
        QCOMPARE(f.panel->model().summary().totalsShown(), true);
        f.panel->InRowsCBChange();
        QCOMPARE(f.panel->model().summary().totalsShown(), false);
    }

    void copyWritesEveryRow() {
        Fixture f;
        make(f);
        QTest::mouseClick(f.panel->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" \tTotal\t \tЖ21\tМ21\r\n"
                                                                      "Total\t5\t1\t2\t2\r\n"
                                                                      " \t1\t1\t \t \r\n"
                                                                      "Ока\t2\t \t1\t1\r\n"
                                                                      "Lynx\t2\t \t1\t1\r\n"));
    }

    void cellColours() {
        Fixture f;
        make(f);
        SummaryGrid *grid = f.panel->grid();
        grid->moveCurrent(3, 4);
        const QImage image = grid->grab().toImage();
        const auto &model = f.panel->model();
        const auto pixel = [&](int gridRow, int gridColumn, int dx, int dy) {
            const QRect rect = grid->visualRect(model.indexOfCell(gridRow, gridColumn));
            const QPoint at = grid->viewport()->mapTo(grid, rect.topLeft() + QPoint(dx, dy));
            return image.pixelColor(at).rgb() & 0xFFFFFF;
        };
        QCOMPARE(pixel(2, 2, 3, 3), 0xEEEEEEu); // even body row
        QCOMPARE(pixel(3, 2, 3, 3), 0xFFFFFFu); // odd body row
        QCOMPARE(pixel(3, 4, 1, 1), 0x000080u); // the current cell's frame
        QCOMPARE(pixel(3, 4, 3, 3), 0xFFFFFFu); // inside it
        // The header column: grey on even rows, lighter on odd ones.
        QHeaderView *side = grid->verticalHeader();
        const auto sidePixel = [&](int section) {
            const QPoint at = side->viewport()->mapTo(
                grid, QPoint(3, side->sectionViewportPosition(section) + 3));
            return image.pixelColor(at).rgb() & 0xFFFFFF;
        };
        QCOMPARE(sidePixel(1), 0xDEDEDEu); // grid row 2
        QCOMPARE(sidePixel(2), 0xEFEFEFu); // grid row 3
        QHeaderView *top = grid->horizontalHeader();
        const QPoint topAt =
            top->viewport()->mapTo(grid, QPoint(top->sectionViewportPosition(2) + 3, 3));
        QCOMPARE(image.pixelColor(topAt).rgb() & 0xFFFFFF, 0xDEDEDEu);
        // The header row is as high as the others; the header column fits the widest club.
        QCOMPARE(top->height(), grid->rowHeight(0));
        QVERIFY(side->width() >=
                QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("Lynx")));
    }
};

QTEST_MAIN(TestSummaryPanel)
#include "test_summarypanel.moc"

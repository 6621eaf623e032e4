// The competitor list's view and row drawing on a small table: the row colours and separator
// lines, the extra field on the year line, fonts that shrink to fit, nothing read while the
// table is busy, and the view's current row kept equal to the shown list's selected row.
#include "competitorlistmodel.h"
#include "competlist.h"
#include "eventjournal.h"
#include "listfixture.h"
#include "shownlist.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int ListWidth = 600; // rows 50 pixels high

struct ListUnderTest {
    TCompetitorTable table;
    ShownList shown{table, FieldLists().FieldKeys(), QLocale(QStringLiteral("en_US"))};
    std::unique_ptr<CompetList> list;

    ListUnderTest() {
        fillSmallEvent(table);
        list = std::make_unique<CompetList>(table, shown);
        list->resize(ListWidth, 400);
        list->show();
        shown.rebuild();
        QCoreApplication::processEvents();
    }
    QImage picture() { return list->viewport()->grab().toImage(); }
    // The number of pixels of a row's body (without its last line) darker than mid grey.
    int darkPixels(const QImage &image, int row) {
        const QRect r = list->rowRect(row);
        int dark = 0;
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(image.pixel(x, y)) < 96)
                    ++dark;
        return dark;
    }
};

} // namespace

class TestCompetList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowColoursAndSeparators();
    void extraFieldOnTheYearLine_data();
    void extraFieldOnTheYearLine();
    void fontsShrinkUntilTheTextFits_data();
    void fontsShrinkUntilTheTextFits();
    void busyTableDrawsNoTexts();
    void currentRowIsTheSelectedRow();
};

void TestCompetList::rowColoursAndSeparators() {
    ListUnderTest t;
    QCOMPARE(t.list->rowRect(0).height(), ListWidth / 12);
    QCOMPARE(t.shown.selected(), 0);
    t.shown.setSelected(1);
    QCoreApplication::processEvents();
    const QImage image = t.picture();
    const QRgb grey = t.list->palette().color(QPalette::Base).rgb();
    const QRgb highlight = t.list->palette().color(QPalette::Highlight).rgb();
    // A point of each row's body away from any text: near the right end, one pixel down.
    const auto body = [&](int row) {
        const QRect r = t.list->rowRect(row);
        return QColor(image.pixel(r.right() - 2, r.top() + 1)).rgb() & 0xFFFFFF;
    };
    const auto separator = [&](int row) {
        const QRect r = t.list->rowRect(row);
        return image.pixel(r.right() - 2, r.bottom());
    };
    QCOMPARE(body(0), CompetListDrawItem::EvenRowColour);
    QCOMPARE(body(1), CompetListDrawItem::SelectedRowColour);
    QCOMPARE(body(2), CompetListDrawItem::EvenRowColour);
    QCOMPARE(body(3), CompetListDrawItem::OddRowColour);
    QCOMPARE(separator(0), grey);
    QCOMPARE(separator(1), highlight);
    QCOMPARE(separator(2), grey);
    QVERIFY(grey != QColor::fromRgb(CompetListDrawItem::EvenRowColour).rgb());
    // Texts in the list's text colour, on the selected row in the highlight text colour.
    QVERIFY(t.darkPixels(image, 0) > 0);
    const QRect selected = t.list->rowRect(1);
    int light = 0;
    for (int y = selected.top(); y < selected.bottom(); ++y)
        for (int x = selected.left(); x <= selected.right(); ++x)
            light += qGray(image.pixel(x, y)) > 200 ? 1 : 0;
    QVERIFY(light > 0);
}

void TestCompetList::extraFieldOnTheYearLine_data() {
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("line");
    QTest::newRow("none") << QString() << QStringLiteral("1990 RUS");
    QTest::newRow("region") << QStringLiteral("REGION") << QStringLiteral("1990 RUS Tver");
    QTest::newRow("blank comment") << QStringLiteral("COMMENT") << QStringLiteral("1990 RUS  ");
    QTest::newRow("group") << QStringLiteral("ZABEG") << QStringLiteral("1990 RUS 7");
    for (const char *shown :
         {"NUMBER", "CLASS", "SURNAME", "NAME", "TEAM", "BORNYEAR", "COUNTRY", "START"})
        QTest::newRow(shown) << QString::fromLatin1(shown) << QStringLiteral("1990 RUS");
}

void TestCompetList::extraFieldOnTheYearLine() {
    QFETCH(QString, extra);
    QFETCH(QString, line);
    TCompetitorTable table;
    const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(1));
    table.SetFieldValue(row, QStringLiteral("BORNYEAR"), QStringLiteral("1990"));
    table.SetFieldValue(row, QStringLiteral("COUNTRY"), QStringLiteral("RUS"));
    table.SetFieldValue(row, QStringLiteral("REGION"), QStringLiteral("Tver"));
    table.SetFieldValue(row, QStringLiteral("ZABEG"), QStringLiteral("7"));
    table.SetFieldValue(row, QStringLiteral("START"), QStringLiteral("10:00:00"));
    CompetListDrawItem draw(table);
    draw.setExtraField(extra);
    QCOMPARE(draw.yearLine(row), line);
}

void TestCompetList::fontsShrinkUntilTheTextFits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("limit");
    QTest::newRow("fits") << QStringLiteral("101") << 20 << 200;
    QTest::newRow("long surname") << QStringLiteral("Константинопольская") << 12 << 100;
    QTest::newRow("long number") << QStringLiteral("1234567") << 20 << 50;
    QTest::newRow("nothing fits") << QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW") << 10 << 5;
}

void TestCompetList::fontsShrinkUntilTheTextFits() {
    QFETCH(QString, text);
    QFETCH(int, points);
    QFETCH(int, limit);
    const QFont font = QApplication::font();
    const auto width = [&](int size) {
        QFont f = font;
        f.setPointSize(size);
        return QFontMetrics(f).horizontalAdvance(text);
    };
    const int size = CompetListDrawItem::fittingPointSize(font, text, points, limit);
    QVERIFY(size >= 1 && size <= points);
    if (size > 1)
        QVERIFY(width(size) <= limit);
    // The largest such size: one point more no longer fits (or is more than asked).
    if (size < points)
        QVERIFY(width(size + 1) > limit);
}

void TestCompetList::busyTableDrawsNoTexts() {
    ListUnderTest t;
    bool busy = true;
    t.list->drawItem()->setTableBusy([&] { return busy; });
    t.list->viewport()->update();
    QImage image = t.picture();
    QCOMPARE(t.darkPixels(image, 1), 0);
    QCOMPARE(QColor(image.pixel(t.list->rowRect(1).center())).rgb() & 0xFFFFFF,
             CompetListDrawItem::OddRowColour);
    busy = false;
    t.list->viewport()->update();
    image = t.picture();
    QVERIFY(t.darkPixels(image, 1) > 0);
}

void TestCompetList::currentRowIsTheSelectedRow() {
    ListUnderTest t;
    CompetList &list = *t.list;
    const auto current = [&] { return list.currentIndex().row(); };
    QCOMPARE(current(), 0);
    // A click selects in the shown list; a selection from code moves the view.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.rowRect(3).center());
    QCOMPARE(t.shown.selected(), 3);
    t.shown.setSelected(2);
    QCOMPARE(current(), 2);

    // The selected row moved to the front by an edit, the list rebuilt under the same
    // settings: the rows move one by one (the view's current row with them), and the
    // rebuild's first row is the one selected in both.
    const int last = int(t.shown.keys().size()) - 1;
    t.shown.setSelected(last);
    const QString moved = t.shown.keys().at(last);
    t.table.SetFieldValue(t.table.IndexOfKey(moved), QStringLiteral("NUMBER"), QStringLiteral("1"));
    CompetitorChanges changes;
    changes.changed << moved;
    t.shown.noteChanges(changes);
    QSignalSpy reset(list.listModel(), &QAbstractItemModel::modelReset);
    t.shown.rebuild();
    QCOMPARE(reset.count(), 0);
    QCOMPARE(t.shown.keys().first(), moved);
    QCOMPARE(t.shown.selected(), 0);
    QCOMPARE(current(), 0);

    // A removed row leaves the list; the selection stays on its competitor.
    t.shown.setSelected(3);
    const QString selectedKey = t.shown.keys().at(3);
    const QString gone = t.shown.keys().at(1);
    t.table.DeleteRow(t.table.IndexOfKey(gone));
    CompetitorChanges removal;
    removal.removed << gone;
    t.shown.noteChanges(removal);
    QCOMPARE(t.shown.keys().at(t.shown.selected()), selectedKey);
    QCOMPARE(current(), t.shown.selected());
    QCOMPARE(list.listModel()->keyAt(current()), selectedKey);

    // An empty result leaves no row current.
    t.shown.setSearchField(QStringLiteral("SURNAME"));
    QCOMPARE(t.shown.selected(), -1);
    QCOMPARE(current(), -1);
}

QTEST_MAIN(TestCompetList)
#include "test_competlist.moc"

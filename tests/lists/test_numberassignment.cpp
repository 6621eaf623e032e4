/*
 * Checks that numbers are handed out along a shown list of competitors, and that the whole run is
 * refused if one of them is held by somebody outside that list. Each data row is turned into a
 * table by `eventOf` and into keys by `keysAt`; `assign` then changes the table in place, and
 * `numbersOf` reads it back. Both helpers make keys from the position in the list, so an index
 * means the same competitor throughout. A second test covers the texts shown when a run is
 * refused.
 */
#include "numberassignment.h"

#include "competitortable.h"
#include "testcaptions.h"

#include <QTest>

// Competitors given as "class:number" (number "" for none); the shown list as indices into them.
namespace {

// The class is the part before the first colon and the number is all that follows it, kept as
// text: "B:007" stores 007 with its zeros, and "A:" stores an empty number.
TCompetitorTable eventOf(const QStringList &competitors) {
    TCompetitorTable table;
    for (int i = 0; i < competitors.size(); ++i) {
        const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i));
        table.SetFieldValue(row, QStringLiteral("CLASS"), competitors[i].section(u':', 0, 0));
        table.SetFieldValue(row, QStringLiteral("NUMBER"), competitors[i].section(u':', 1));
    }
    return table;
}

// Numbers come in table order, not in the order they were handed out. For the shown list 2, 0, 1
// with first number 11 and step 5, they are given as 11, 16, 21 and read here as 16, 21, 11.
QStringList numbersOf(const TCompetitorTable &table) {
    QStringList numbers;
    for (int row = 0; row < table.Count(); ++row)
        numbers.append(table.FieldValue(row, QStringLiteral("NUMBER")));
    return numbers;
}

QStringList keysAt(const QList<int> &indices) {
    QStringList keys;
    for (int i : indices)
        keys.append(TCompetitorTable::keyForNumber(i));
    return keys;
}

// Consecutive numbers in one class: `block(101, 10)` gives "A:101" up to "A:110".
QStringList block(int first, int count, const QString &klass = QStringLiteral("A")) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(klass + QLatin1Char(':') + QString::number(first + i));
    return out;
}

} // namespace

class TestNumberAssignment : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // `first` and `step` are texts, as typed into the boxes. `inUse` is the number that stopped
    // the run, or empty if it went through. `after` may repeat the competitors as "class:number",
    // since `assign` keeps only the part behind the colon.
    void assign_data() {
        QTest::addColumn<QStringList>("competitors");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("inUse");
        QTest::addColumn<QStringList>("after"); // every competitor's number afterwards

        const QList<int> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        const QStringList ownBlock = block(101, 10);
        QTest::newRow("a class renumbered over its own numbers") << ownBlock << ten << "101"
                                                                 << "1"
                                                                 << "" << ownBlock;
        // Competitor 0 holds 110 and is to get 101, which competitor 9 still holds. It works
        // because the numbers of the whole shown list are freed before the first is given; freeing
        // them one by one would fail at once.
        QStringList reversed = ownBlock;
        std::reverse(reversed.begin(), reversed.end());
        QTest::newRow("own numbers free in any order") << reversed << ten << "101"
                                                       << "1"
                                                       << "" << ownBlock;

        // Competitor 10 is outside the shown list and holds 105, the fifth number to be given. The
        // first four, 101 to 104, are free but are not given either: the class keeps 1 to 10.
        const QStringList withOther = block(1, 10) + QStringList{QStringLiteral("B:105")};
        QTest::newRow("another class holds 105: nothing changes") << withOther << ten << "101"
                                                                  << "1"
                                                                  << "105" << withOther;

        // Two outside competitors hold 103, a shown one holds it too: one 103 stays in use.
        const QStringList twice = {QStringLiteral("A:103"), QStringLiteral("A:9"),
                                   QStringLiteral("B:103"), QStringLiteral("B:103")};
        // Competitor 0 would get 102 and competitor 1 then 103. Competitor 0 gives up one 103, but
        // that does not release the ones held outside the list.
        QTest::newRow("one occurrence freed per shown competitor")
            << twice << QList<int>{0, 1} << "102"
            << "1"
            << "103" << twice;
        const QStringList once = {QStringLiteral("A:103"), QStringLiteral("A:9"),
                                  QStringLiteral("B:103")};
        // Here the clash comes at the very first number: competitor 0 cannot even keep 103 while
        // an outsider holds it too.
        QTest::newRow("held once by a shown one and once outside")
            << once << QList<int>{0, 1} << "103"
            << "1"
            << "103" << once;

        // Numbers are compared as text, so 007 and 7 are different, and both may be in use at
        // once.
        QTest::newRow("007 does not block 7")
            << QStringList{QStringLiteral("A:1"), QStringLiteral("B:007")} << QList<int>{0} << "7"
            << "1"
            << "" << QStringList{QStringLiteral("7"), QStringLiteral("007")};
        QTest::newRow("7 blocks 7")
            << QStringList{QStringLiteral("A:1"), QStringLiteral("B:7")} << QList<int>{0} << "7"
            << "1"
            << "7" << QStringList{QStringLiteral("1"), QStringLiteral("7")};

        // The list's order decides (say a list sorted by start time), not the table's.
        QTest::newRow("numbers in list order")
            << QStringList{QStringLiteral("A:"), QStringLiteral("A:"), QStringLiteral("A:")}
            << QList<int>{2, 0, 1} << "11"
            << "5"
            << "" << QStringList{QStringLiteral("16"), QStringLiteral("21"), QStringLiteral("11")};
        // Only numbers held outside the list can block. Those given earlier in the same run do
        // not, or the second 50 would be refused.
        QTest::newRow("step 0: one number for all")
            << QStringList{QStringLiteral("A:1"), QStringLiteral("A:2"), QStringLiteral("B:3")}
            << QList<int>{0, 1} << "50"
            << "0"
            << "" << QStringList{QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("3")};
        // An empty first number stands for 101, and a step that is not a number stands for 1.
        QTest::newRow("boxes without a number: 101 and 1")
            << QStringList{QStringLiteral("A:"), QStringLiteral("A:")} << QList<int>{0, 1} << ""
            << "x"
            << "" << QStringList{QStringLiteral("101"), QStringLiteral("102")};
        // Competitor 1 has no number and must not get one, being outside the list. The table
        // returns a blank field as a single space, which is why the expected text is not empty.
        QTest::newRow("a blank number is never in use")
            << QStringList{QStringLiteral("A:5"), QStringLiteral("B:")} << QList<int>{0} << "6"
            << "1"
            << "" << QStringList{QStringLiteral("6"), QStringLiteral(" ")};
        // 101 is held, but there is nobody to give it to, so this is no clash.
        QTest::newRow("empty list: nothing changes")
            << QStringList{QStringLiteral("A:101")} << QList<int>{} << "101"
            << "1"
            << "" << QStringList{QStringLiteral("101")};
        // A clash further down the list stops the numbers before it too.
        QTest::newRow("a late clash changes nothing")
            << QStringList{QStringLiteral("A:1"), QStringLiteral("A:2"), QStringLiteral("B:21")}
            << QList<int>{0, 1} << "20"
            << "1"
            << "21" << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("21")};
    }
    void assign() {
        QFETCH(QStringList, competitors);
        QFETCH(QList<int>, shown);
        QFETCH(QString, first);
        QFETCH(QString, step);
        QFETCH(QString, inUse);
        QFETCH(QStringList, after);
        TCompetitorTable table = eventOf(competitors);
        const NumberAssignment::Result result =
            NumberAssignment::assign(table, keysAt(shown), first, step);
        QCOMPARE(result.inUse, inUse);
        // Whole competitors stand for their numbers in `after` too.
        for (QString &number : after)
            number = number.section(u':', -1);
        // On a clash this is the check that nothing was written: those rows expect the numbers
        // they began with.
        QCOMPARE(numbersOf(table), after);
        // `changed` lists the shown keys in list order, including competitors who were given the
        // number they already had, as in the first row. After a clash it is empty.
        QCOMPARE(result.changed, inUse.isEmpty() ? keysAt(shown) : QStringList());
    }

    void message() {
        TestCaptions captions;
        QCOMPARE(NumberInUseText(captions, QStringLiteral("105")),
                 QStringLiteral("Number 105 in use"));
        QCOMPARE(ImpossibleOperationTitle(captions), QStringLiteral("Impossible operation"));
        // The texts are looked up at each call, so a caption set now takes effect at once. Only
        // the words "in use" have a new caption; "Number" keeps its own wording.
        captions.set(QStringLiteral("InUse"), QStringLiteral("занят"));
        captions.set(QStringLiteral("ImpossibleOperation"), QStringLiteral("Нельзя"));
        QCOMPARE(NumberInUseText(captions, QStringLiteral("7")), QStringLiteral("Number 7 занят"));
        QCOMPARE(ImpossibleOperationTitle(captions), QStringLiteral("Нельзя"));
    }
};

QTEST_GUILESS_MAIN(TestNumberAssignment)
#include "test_numberassignment.moc"

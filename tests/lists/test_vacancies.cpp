// What the vacancy windows list and what their results change, on small tables.
#include "caselesstext.h"
#include "competitortable.h"
#include "vacancies.h"

#include <QTest>

namespace {

// Competitors as "CLASS|NUMBER|SURNAME|START" (a blank field as " ").
TCompetitorTable eventOf(const QStringList &competitors) {
    // Each string is split on "|" in the order of the field names below, and a field missing at
    // its end is stored as Blank. "М21|1|Иванов" therefore gets a blank START.
    TCompetitorTable table;
    const QStringList fields = {QStringLiteral("CLASS"), QStringLiteral("NUMBER"),
                                QStringLiteral("SURNAME"), QStringLiteral("START")};
    for (int i = 0; i < competitors.size(); ++i) {
        // Keys count from 1, so key(n) in the tests means the nth string of the list handed in.
        const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i + 1));
        const QStringList parts = competitors[i].split(u'|');
        for (int f = 0; f < fields.size(); ++f)
            table.SetFieldValue(row, fields[f], parts.value(f, TCompetitorTable::Blank));
    }
    return table;
}

// Takes the same number as eventOf gives a record, so expected lines can be built from a position
// in the list.
QString key(int n) {
    return TCompetitorTable::keyForNumber(n);
}

} // namespace

// Each slot builds its own small table, so the slots do not depend on each other's order. The
// shared text comparer is const; its Russian locale decides both the order of the classes and
// which spellings count as one class.
class TestVacancies : public QObject {
    Q_OBJECT
    const CaselessText m_text{QLocale(QLocale::Russian, QLocale::Russia)};

private Q_SLOTS:
    // A surname makes a competitor, whatever else it holds; class and number alone a vacancy.
    // Classes that differ only in case are one class item; a class with blanks is a class.
    void listsOfTheVacanciesWindows() {
        // Records 2, 3, 4, 5 and 7 are vacancies. Record 6 has a surname but no number and still
        // counts as a competitor, so Ж21 must not turn up among the items.
        const TCompetitorTable table = eventOf({
            QStringLiteral("М21|101|Иванов|10:00:00"), // a competitor
            QStringLiteral("М21|105| |10:04:00"),
            QStringLiteral("Open A| | | "),
            QStringLiteral("м21|12| | "),
            QStringLiteral(" |7| | "), // a vacancy without a class
            QStringLiteral("Ж21| |Петрова| "),
            QStringLiteral("М21|3| |10:02:00"),
        });
        // Collected once: the class items, the lines of a class and the deletion lines below are
        // derived from this one list.
        const QList<Vacancies::Vacancy> all = Vacancies::Collect(table);
        QCOMPARE(all.size(), 5);

        QStringList items;
        for (const Vacancies::ClassItem &item : Vacancies::ClassItems(all, m_text))
            items.append(item.text());
        // Cyrillic before Latin in the Russian collation.
        QCOMPARE(items, (QStringList{QStringLiteral(" : 1"), QStringLiteral("М21: 3"),
                                     QStringLiteral("Open A: 1")}));

        // The lines keep the order of the table (105, 12, 3) and each keeps its own spelling of
        // the class, though "М21" was asked for. The key comes last, after class, number and
        // start.
        QCOMPARE(Vacancies::LinesOfClass(all, QStringLiteral("М21"), m_text),
                 (QStringList{QStringLiteral("М21|105|10:04:00|") + key(2),
                              QStringLiteral("м21|12| |") + key(4),
                              QStringLiteral("М21|3|10:02:00|") + key(7)}));
        QCOMPARE(Vacancies::LinesOfClass(all, QStringLiteral("Open A"), m_text),
                 QStringList{QStringLiteral("Open A| | |") + key(3)});

        // Here the number leads and is sorted as text: blank first, then 105, 12, 3, 7. A numeric
        // sort would put 3 and 7 before 12.
        const QStringList deletion = Vacancies::DeletionLines(all, m_text);
        QCOMPARE(deletion, (QStringList{QStringLiteral(" |Open A| |") + key(3),
                                        QStringLiteral("105|М21|10:04:00|") + key(2),
                                        QStringLiteral("12|м21| |") + key(4),
                                        QStringLiteral("3|М21|10:02:00|") + key(7),
                                        QStringLiteral("7| | |") + key(5)}));
        // The third line is the one of number 12, made from record 4; its last field leads back to
        // the record.
        QCOMPARE(Vacancies::KeyOfLine(deletion.at(2)), key(4));
    }

    // The total counts competitors and vacancies together, the reserves just the vacancies. М21
    // has records 1, 2 and 5, which makes 3, with record 2 the one vacancy; Ж21 comes first by
    // collation although the table starts with М21.
    void addTable() {
        const TCompetitorTable table = eventOf({
            QStringLiteral("М21|1|Иванов"),
            QStringLiteral("м21|2| "),
            QStringLiteral("Ж21|3|Петрова"),
            QStringLiteral(" |4|Сидоров"), // no class: not counted
            QStringLiteral("М21|5|Смирнов"),
        });
        const QList<Vacancies::AddRow> rows = Vacancies::AddRows(table, m_text);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].cls, QStringLiteral("Ж21"));
        QCOMPARE(rows[0].total, 1);
        QCOMPARE(rows[0].reserves, 0);
        QCOMPARE(rows[1].cls, QStringLiteral("М21"));
        QCOMPARE(rows[1].total, 3);
        QCOMPARE(rows[1].reserves, 1);
    }

    // The proposal is the percentage of the total less the vacancies already there, without its
    // fraction and not below zero. 25 at 10 % is 2.5, less 1 leaves 1; 19 at 15 % is 2.85 and
    // gives 2; 30 at 10 % is 3, less 5 gives 0.
    void autoAdd_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("reserves");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("25 with 1 at 10 %")
            << 25 << 1 << QStringLiteral("10") << QStringLiteral("1");
        QTest::newRow("9 at 10 %") << 9 << 0 << QStringLiteral("10") << QStringLiteral("0");
        QTest::newRow("more than proposed")
            << 30 << 5 << QStringLiteral("10") << QStringLiteral("0");
        QTest::newRow("truncated") << 19 << 0 << QStringLiteral("15") << QStringLiteral("2");
        // An empty percentage is accepted and proposes "0", not an empty text.
        QTest::newRow("no percentage") << 50 << 0 << QString() << QStringLiteral("0");
        QTest::newRow("whole class") << 40 << 4 << QStringLiteral("100") << QStringLiteral("36");
    }
    void autoAdd() {
        QFETCH(int, total);
        QFETCH(int, reserves);
        QFETCH(QString, percent);
        QFETCH(QString, proposed);
        QCOMPARE(Vacancies::AutoAdd({QStringLiteral("A"), total, reserves}, percent), proposed);
    }

    // Two each for two classes: four competitors with consecutive fresh keys in the order of the
    // rows, holding nothing but their class; cells that are no positive number add nothing.
    void addAndRemove() {
        // The one competitor holds key(1), so the fresh keys are expected from key(2) on.
        TCompetitorTable table = eventOf({QStringLiteral("М21|1|Иванов")});
        const QStringList added =
            Vacancies::Add(table, {{QStringLiteral("Ж21"), QStringLiteral("2")},
                                   {QStringLiteral("Open A"), QStringLiteral("0")},
                                   {QStringLiteral("М21"), QStringLiteral("2")},
                                   {QStringLiteral("М35"), QStringLiteral("x")},
                                   {QStringLiteral("М40"), QStringLiteral("-3")}});
        QCOMPARE(added, (QStringList{key(2), key(3), key(4), key(5)}));
        QCOMPARE(table.Count(), 5);
        const QStringList classes = {QStringLiteral("Ж21"), QStringLiteral("Ж21"),
                                     QStringLiteral("М21"), QStringLiteral("М21")};
        for (int i = 0; i < added.size(); ++i) {
            const int row = table.IndexOfKey(added[i]);
            QCOMPARE(table.FieldValue(row, QStringLiteral("CLASS")), classes[i]);
            // With blank and empty fields taken out, the class must be all that is left; a number
            // or a start given by mistake would show up here.
            QStringList fields = table.Fields(row);
            fields.removeAll(TCompetitorTable::Blank);
            fields.removeAll(QString());
            QCOMPARE(fields, QStringList{classes[i]});
            QVERIFY(Vacancies::IsVacancy(table, row));
        }

        // A key that went meanwhile is skipped.
        QCOMPARE(Vacancies::Remove(table, {key(3), key(99), key(5)}),
                 (QStringList{key(3), key(5)}));
        // Five records less the two found; the unknown key(99) neither counts nor stops the
        // removal of key(5) after it.
        QCOMPARE(table.Count(), 3);
        QCOMPARE(table.IndexOfKey(key(3)), -1);
        // key(4) stood between the two removed records: it must still be found by its key,
        // whatever its row is now.
        QVERIFY(table.IndexOfKey(key(4)) >= 0);
    }
};

// The lists are built without widgets, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestVacancies)
#include "test_vacancies.moc"

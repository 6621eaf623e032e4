// The searched texts made on a worker from a copy of the table, beside those made on the
// caller's thread; run under ThreadSanitizer too (label "threads").
#include "eventjournal.h"
#include "fieldlists.h"
#include "searchtexts.h"
#include "shownlist.h"

#include <QTest>

#include <functional>

namespace {

const QLocale &russian() {
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

const QStringList &fieldKeys() {
    static const QStringList keys = FieldLists().FieldKeys();
    return keys;
}

// A two-day event on its second day (START and ZABEG are per day): Cyrillic with and without
// Ё, Latin, a "ß" (whose upper form is two letters), blanks and empty fields.
void fillEvent(TCompetitorTable &table, int competitors) {
    const QStringList surnames = {QStringLiteral("Семёнов"), QStringLiteral("семенова"),
                                  QStringLiteral("Straße"),  QStringLiteral("Smith"),
                                  QStringLiteral(" "),       QStringLiteral("Ёлкин")};
    const QStringList classes = {QStringLiteral("М21"), QStringLiteral("Ж21"),
                                 QStringLiteral("M21"), QString()};
    table.SetDayCount(2);
    table.SetCurrentDay(2);
    for (int i = 0; i < competitors; ++i) {
        const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i));
        table.SetFieldValue(row, QStringLiteral("NUMBER"), QString::number(i + 1));
        table.SetFieldValue(row, QStringLiteral("CLASS"), classes.at(i % classes.size()));
        table.SetFieldValue(row, QStringLiteral("SURNAME"), surnames.at(i % surnames.size()));
        table.SetFieldValue(row, QStringLiteral("TEAM"), i % 3 ? QStringLiteral("Ока") : "");
        table.SetFieldValue(row, QStringLiteral("START"),
                            QStringLiteral("10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')));
        table.SetFieldValue(row, QStringLiteral("COMMENT"), QStringLiteral("n%1;").arg(i));
    }
}

using TableChange = std::function<CompetitorChanges(TCompetitorTable &)>;

} // namespace

Q_DECLARE_METATYPE(TableChange)

class TestSearchTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every row's text and key as the search makes them on this thread, day and all.
    void workerTextsAreTheCallersTexts() {
        TCompetitorTable table;
        fillEvent(table, 3000);
        SearchTextBuild build(table, fieldKeys(), russian());
        const SearchTextBuild::Texts texts = build.take();

        const SearchedFields anywhere(table, fieldKeys(), QString(), false);
        const CaselessText caseless(russian());
        QCOMPARE(texts.keys.size(), table.Count());
        QCOMPARE(texts.texts.size(), size_t(table.Count()));
        for (int row = 0; row < table.Count(); ++row) {
            QCOMPARE(texts.keys.at(row), table.KeyAt(row));
            QCOMPARE(texts.texts[size_t(row)], anywhere.textOf(table, row, caseless));
        }
        QVERIFY(texts.texts[2].contains(QStringLiteral("STRASSE|")));
        QVERIFY(texts.texts[0].contains(QStringLiteral("СЕМЕНОВ|")));
        QVERIFY(texts.texts[0].contains(QStringLiteral("|10:00:00|"))); // the second day's start
    }

    // The table changes after the worker copied it (while it may still run): the list searches
    // what the table holds now, as a list that made every text itself does.
    // `witness`: a search that shows the change, and the competitors it must find.
    void changesAfterTheCopyAreSearched_data() {
        QTest::addColumn<TableChange>("change");
        QTest::addColumn<QString>("witness");
        QTest::addColumn<QStringList>("found");
        const auto edit = [](const QString &surname) {
            return TableChange([surname](TCompetitorTable &table) {
                table.SetFieldValue(7, QStringLiteral("SURNAME"), surname);
                return CompetitorChanges{false, {}, {table.KeyAt(7)}, {}};
            });
        };
        const auto key = [](int number) {
            return QStringList{TCompetitorTable::keyForNumber(number)};
        };
        QTest::newRow("surname edited") << edit(QStringLiteral("Щукин")) << "щукин" << key(7);
        QTest::newRow("Ё written into a surname")
            << edit(QStringLiteral("Щёкин")) << "щекин" << key(7);
        QTest::newRow("competitor added") << TableChange([](TCompetitorTable &table) {
            const QString key = table.NewCompetitorKey();
            table.SetFieldValue(table.AddBlankRecord(key), QStringLiteral("SURNAME"),
                                QStringLiteral("Щукин"));
            return CompetitorChanges{false, {key}, {}, {}};
        }) << "щукин" << key(3000);
        QTest::newRow("one added, another edited") << TableChange([](TCompetitorTable &table) {
            const QString key = table.NewCompetitorKey();
            table.AddBlankRecord(key);
            table.SetFieldValue(7, QStringLiteral("SURNAME"), QStringLiteral("Щукин"));
            return CompetitorChanges{false, {key}, {table.KeyAt(7)}, {}};
        }) << "щукин" << key(7);
        QTest::newRow("competitor removed") << TableChange([](TCompetitorTable &table) {
            const QString key = table.KeyAt(5);
            table.DeleteRow(5);
            return CompetitorChanges{false, {}, {}, {key}};
        }) << "n5;" << QStringList();
        // The journal tells it as a change of the key, which now holds another competitor.
        QTest::newRow("key removed and added again") << TableChange([](TCompetitorTable &table) {
            const QString key = table.KeyAt(4);
            table.DeleteRow(4);
            const int row = table.AddBlankRecord(key);
            table.SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("Щукин"));
            return CompetitorChanges{false, {}, {key}, {}};
        }) << "щукин" << key(4);
        QTest::newRow("whole table loaded again") << TableChange([](TCompetitorTable &table) {
            table.Clear();
            fillEvent(table, 2500);
            table.SetFieldValue(3, QStringLiteral("SURNAME"), QStringLiteral("Щукин"));
            return CompetitorChanges{true, {}, {}, {}};
        }) << "щукин" << key(3);
        QTest::newRow("other day") << TableChange([](TCompetitorTable &table) {
            table.SetCurrentDay(1);
            table.SetFieldValue(9, QStringLiteral("START"), QStringLiteral("11:59:00"));
            return CompetitorChanges{false, {}, {table.KeyAt(9)}, {}};
        }) << "11:59" << key(9);
    }
    void changesAfterTheCopyAreSearched() {
        QFETCH(TableChange, change);
        QFETCH(QString, witness);
        QFETCH(QStringList, found);
        TCompetitorTable table;
        fillEvent(table, 3000);
        ShownList list(table, fieldKeys(), russian());
        list.setBackgroundTextsFrom(1);
        list.rebuild(); // the worker copies the table here

        const CompetitorChanges told = change(table);
        list.noteChanges(told);
        list.refresh();
        ShownList reference(table, fieldKeys(), russian());
        reference.rebuild();
        const QStringList searches = {witness, QStringLiteral("семенов"),
                                      QStringLiteral("strasse ока"), QStringLiteral("|10:00:00|"),
                                      QStringLiteral("n5;")};
        for (const QString &text : searches) {
            list.setSearchText(text);
            reference.setSearchText(text);
            QVERIFY2(list.keys() == reference.keys(), qPrintable(text));
            if (text == witness)
                QCOMPARE(list.keys(), found);
        }
    }
};

QTEST_GUILESS_MAIN(TestSearchTexts)
#include "test_searchtexts.moc"

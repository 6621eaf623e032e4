/*
 * Checks the competitor table in memory: how records are laid out, how texts are stored and read
 * back, how keys are handed out, and what a sort by column compares. Most cases build a table,
 * change it through its public calls and compare what those calls then return. Rows are positions
 * in key order, not identities, so a row number holds only until a record with a lower key is
 * added or deleted. No state passes between cases, because each builds its own table.
 */
#include "competitortable.h"

#include <QTest>

// Qt Test calls the private slots by itself. A slot whose name ends in _data is not a case: it
// fills the data rows for the slot of the same name without that ending, which then runs once for
// each row. Renaming one of the pair without the other breaks that link.
class TestCompetitorTable : public QObject {
    Q_OBJECT

private:
    // Returns the row the key sorted into at that moment; adding a lower key later shifts it. An
    // empty number is stored as a single space, which still counts as one character wide when sort
    // values are padded.
    static int addWithNumber(TCompetitorTable &table, const QString &key, const QString &number) {
        const int row = table.AddBlankRecord(key);
        table.SetFieldValue(row, QStringLiteral("NUMBER"), number);
        return row;
    }

private Q_SLOTS:
    // A record has 15 fixed fields and 5 for each day: 15 + 5 * 1 = 20 here, and 15 + 5 * 3 = 30
    // once the day count is 3. In a blank one each field is a single space except the last, which
    // is empty.
    void blankRecordLayout() {
        TCompetitorTable table;
        const int row = table.AddBlankRecord(QStringLiteral("c000000"));
        const QStringList fields = table.Fields(row);
        QCOMPARE(fields.size(), 20);
        QCOMPARE(fields.count(QStringLiteral(" ")), 19);
        QCOMPARE(fields.last(), QString());
        QCOMPARE(table.FieldValue(row, QStringLiteral("SURNAME")), QStringLiteral(" "));

        table.SetDayCount(3);
        QCOMPARE(table.Fields(table.AddBlankRecord(QStringLiteral("c000001"))).size(), 30);
    }

    // Whitespace and control characters are cut from both ends only, and a text with nothing left
    // is stored as one space, so a blank field looks the same however it was entered.
    void setFieldValueStrips_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << QString() << QStringLiteral(" ");
        QTest::newRow("spaces only") << QStringLiteral("   ") << QStringLiteral(" ");
        QTest::newRow("padded name") << QStringLiteral("  Anna ") << QStringLiteral("Anna");
        QTest::newRow("control chars")
            << QStringLiteral("\t\r\nIvan\x01") << QStringLiteral("Ivan");
        QTest::newRow("inner space kept") << QStringLiteral(" a b ") << QStringLiteral("a b");
        QTest::newRow("trailing only") << QStringLiteral("Anna\t") << QStringLiteral("Anna");
        QTest::newRow("leading only") << QStringLiteral("\u001FAnna") << QStringLiteral("Anna");
        QTest::newRow("nothing to strip") << QStringLiteral("A b") << QStringLiteral("A b");
    }
    // Reads the text back by column number instead of by name, which also pins NAME to column 3.
    void setFieldValueStrips() {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        TCompetitorTable table;
        const int row = table.AddBlankRecord(QStringLiteral("c000000"));
        table.SetFieldValue(row, QStringLiteral("NAME"), value);
        QCOMPARE(table.FieldAt(row, 3), stored);
    }

    // Reading and writing treat a missing column differently: a read answers with a single space,
    // while a write to a known key whose column the record lacks throws.
    void missingColumnIsIndexErrorAndChangesNothing() {
        TCompetitorTable table;
        // StoreRecord takes a list of any length as it is, here 12 texts. PHONE lies within them,
        // but START of day 1 is column 16 and does not exist in this record.
        const int row =
            table.StoreRecord(QStringLiteral("c000005"), QStringList(12, QStringLiteral("x")));
        QCOMPARE(table.FieldValue(row, QStringLiteral("PHONE")), QStringLiteral("x"));
        QCOMPARE(table.FieldValue(row, QStringLiteral("START")), QStringLiteral(" "));
        QCOMPARE(table.FieldValue(row, QStringLiteral("NOSUCHKEY")), QStringLiteral(" "));
        // The table has one record, so row 7 does not exist; a read there gives the blank text
        // too.
        QCOMPARE(table.FieldValue(7, QStringLiteral("NUMBER")), QStringLiteral(" "));
        // Taken before the failing write, to show that the record was neither changed nor
        // lengthened to reach the missing column.
        const QStringList before = table.Fields(row);
        QVERIFY_THROWS_EXCEPTION(CompetitorIndexError,
                                 table.SetFieldValue(row, QStringLiteral("START"), "10:00:00"));
        QCOMPARE(table.Fields(row), before);
        // Keys outside the layout and RESULT are ignored, not errors.
        table.SetFieldValue(row, QStringLiteral("RESULT"), QStringLiteral("1"));
        table.SetFieldValue(row, QStringLiteral("NOSUCHKEY"), QStringLiteral("1"));
        QCOMPARE(table.Fields(row), before);
    }

    // Keys such as START name a column of the current day. The block of day d begins at 15 + 5 *
    // (d - 1), with ISSTART first, START second and ZABEG third.
    void dayKeysFollowCurrentDay() {
        TCompetitorTable table;
        table.SetDayCount(2);
        QStringList fields;
        // Each field holds its own index, so the text read back tells which column the key led to.
        // For day 2 the block begins at 20, giving ISSTART 20, START 21 and ZABEG 22.
        for (int i = 0; i < 25; ++i)
            fields << QString::number(i);
        const int row = table.StoreRecord(QStringLiteral("c000000"), fields);
        QCOMPARE(table.FieldValue(row, QStringLiteral("START")), QStringLiteral("16"));
        table.SetCurrentDay(2);
        QCOMPARE(table.FieldValue(row, QStringLiteral("START")), QStringLiteral("21"));
        QCOMPARE(table.FieldValue(row, QStringLiteral("ISSTART")), QStringLiteral("20"));
        QCOMPARE(table.FieldValue(row, QStringLiteral("ZABEG")), QStringLiteral("22"));
    }

    // RESULT is worked out when read and has no column of its own. It depends on the current day's
    // ISSTART: a single space there gives "X&9", while a missing or empty one gives a blank.
    void result() {
        TCompetitorTable table;
        const int blank = table.AddBlankRecord(QStringLiteral("c000000"));
        QCOMPARE(table.FieldValue(blank, QStringLiteral("RESULT")), QStringLiteral("X&9"));
        // Twelve fields end before column 15, where ISSTART of day 1 stands.
        const int shortRow = table.StoreRecord(QStringLiteral("c000001"), QStringList(12, " "));
        QCOMPARE(table.FieldValue(shortRow, QStringLiteral("RESULT")), QStringLiteral(" "));
        QStringList emptyStart(20, QStringLiteral(" "));
        // An empty text is not the same as the single space of a blank record. SetFieldValue would
        // turn it into a space, so the list is stored whole with StoreRecord.
        emptyStart[15] = QString();
        const int emptyRow = table.StoreRecord(QStringLiteral("c000002"), emptyStart);
        QCOMPARE(table.FieldValue(emptyRow, QStringLiteral("RESULT")), QStringLiteral(" "));
    }

    // The next key is one above the highest number in use, padded with zeros to at least six
    // digits; gaps are not filled, so 0 and 7 give 8.
    void newCompetitorKey_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty table") << QStringList() << QStringLiteral("c000000");
        QTest::newRow("0 and 7") << QStringList{"c000000", "c000007"} << QStringLiteral("c000008");
        QTest::newRow("carry over digits") << QStringList{"c012349"} << QStringLiteral("c012350");
        QTest::newRow("non-number ignored")
            << QStringList{"c000003", "cabc", "c"} << QStringLiteral("c000004");
        QTest::newRow("grows past six digits")
            << QStringList{"c999999"} << QStringLiteral("c1000000");
        // 9223372036854775807 is the largest signed 64-bit number, and adding one to it would
        // overflow. Such a key may stand in the table but does not count towards the next one.
        QTest::newRow("huge and negative numbers ignored")
            << QStringList{"c000002", "c9223372036854775807", "c-5"} << QStringLiteral("c000003");
        // Only digits after the "c": a sign, spaces or a digit outside ASCII make no number.
        QTest::newRow("sign, spaces and other digits ignored")
            << QStringList{"c000001", "c+7", "c 000010", "c000020 ", "c\u0663\u0663"}
            << QStringLiteral("c000002");
    }
    void newCompetitorKey() {
        QFETCH(QStringList, keys);
        QFETCH(QString, next);
        TCompetitorTable table;
        for (const QString &key : keys)
            table.AddBlankRecord(key);
        QCOMPARE(table.NewCompetitorKey(), next);
    }

    // The next key follows every way keys come and go, also when it was asked for in between.
    // Steps: "+key" AddBlankRecord, "=key" StoreRecord, "-key" delete that row, "clear", and
    // "?key" the next key expected at that point.
    void newCompetitorKeyFollowsChanges_data() {
        QTest::addColumn<QStringList>("steps");
        // Deleting the highest key lowers the next one again: with c000007 gone, c000000 is the
        // highest left and c000001 follows. A counter that only rises would give c000008.
        QTest::newRow("highest deleted")
            << QStringList{"+c000000", "+c000007", "?c000008", "-c000007", "?c000001"};
        QTest::newRow("lower key deleted")
            << QStringList{"+c000000", "+c000007", "-c000000", "?c000008"};
        QTest::newRow("highest deleted, then a lower added")
            << QStringList{"+c000005", "?c000006", "-c000005", "+c000002", "?c000003"};
        QTest::newRow("all deleted") << QStringList{"+c000004", "?c000005", "-c000004", "?c000000"};
        // Storing c000012 a second time replaces its record, and c000003 lies below the highest,
        // so neither moves the next key from c000013.
        QTest::newRow("stored above, replaced, stored below")
            << QStringList{"+c000001", "=c000012", "?c000013", "=c000012", "=c000003", "?c000013"};
        QTest::newRow("cleared") << QStringList{"+c000009", "?c000010", "clear",
                                                "?c000000", "=c000002", "?c000003"};
        QTest::newRow("non-number deleted")
            << QStringList{"+c000003", "+cabc", "-cabc", "?c000004", "-c000003", "?c000000"};
    }
    void newCompetitorKeyFollowsChanges() {
        QFETCH(QStringList, steps);
        TCompetitorTable table;
        for (const QString &step : steps) {
            // Cuts off the step's sign. For "clear" the remainder means nothing and is not used.
            const QString key = step.mid(1);
            // Has to be tested before the final else, which takes whatever is left as a "?" step
            // and would compare the next key with "lear".
            if (step == QLatin1String("clear"))
                table.Clear();
            else if (step.startsWith(u'+'))
                table.AddBlankRecord(key);
            else if (step.startsWith(u'='))
                table.StoreRecord(key, QStringList{QStringLiteral("x")});
            else if (step.startsWith(u'-'))
                table.DeleteRow(table.IndexOfKey(key));
            else
                QVERIFY2(table.NewCompetitorKey() == key, qPrintable(step));
        }
    }

    void keyOrderAndDuplicates() {
        TCompetitorTable table;
        // Added out of order on purpose: the table sorts by key, so c000002 ends up at row 2
        // although it came first.
        table.AddBlankRecord(QStringLiteral("c000002"));
        table.AddBlankRecord(QStringLiteral("c000000"));
        table.AddBlankRecord(QStringLiteral("c000001"));
        QCOMPARE(table.KeyAt(0), QStringLiteral("c000000"));
        QCOMPARE(table.IndexOfKey(QStringLiteral("c000002")), 2);
        QCOMPARE(table.IndexOfKey(QStringLiteral("c000009")), -1);
        QVERIFY_THROWS_EXCEPTION(DuplicateKeyError,
                                 table.AddBlankRecord(QStringLiteral("c000001")));
        // The record has the right length, so the duplicate key is the only reason left to refuse
        // it.
        QVERIFY_THROWS_EXCEPTION(DuplicateKeyError,
                                 table.addRecord(QStringLiteral("c000001"), table.blankRecord()));
        // A record of another length than the table's would break every column lookup.
        QVERIFY_THROWS_EXCEPTION(CompetitorIndexError,
                                 table.addRecord(QStringLiteral("c000004"), QStringList(19)));
        // None of the three refused additions left a record behind.
        QCOMPARE(table.Count(), 3);
        QStringList texts = table.blankRecord();
        texts[2] = QStringLiteral("Orlova");
        QCOMPARE(table.Fields(table.addRecord(QStringLiteral("c000003"), texts)), texts);
        // c000003 sorted after the other three, so it is row 3; removing it brings the table back
        // to three records for the checks below.
        table.DeleteRow(3);
        // StoreRecord replaces an existing key's texts instead of adding a second entry.
        table.StoreRecord(QStringLiteral("c000001"), QStringList{"9"});
        QCOMPARE(table.Count(), 3);
        QCOMPARE(table.Fields(1), QStringList{"9"});
        // The rows above the deleted one move down, so c000001 passes from row 1 to row 0.
        table.DeleteRow(0);
        QCOMPARE(table.KeyAt(0), QStringLiteral("c000001"));
        table.Clear();
        QCOMPARE(table.Count(), 0);
    }

    // Records appended at once go after the table's last key, in rising order, or not at all.
    void appendRecords_data() {
        // firstRow is the row of the first appended record, which equals the count before the
        // call, also when there is nothing to append. -1 means the whole batch was refused.
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("appended");
        QTest::addColumn<int>("firstRow");
        QTest::newRow("empty table") << QStringList{} << QStringList{"c000000", "c000001"} << 0;
        QTest::newRow("after the last")
            << QStringList{"c000003"} << QStringList{"c000004", "c000009"} << 1;
        QTest::newRow("nothing") << QStringList{"c000003"} << QStringList{} << 1;
        QTest::newRow("before the last")
            << QStringList{"c000003"} << QStringList{"c000002", "c000005"} << -1;
        QTest::newRow("the last again") << QStringList{"c000003"} << QStringList{"c000003"} << -1;
        QTest::newRow("falling") << QStringList{} << QStringList{"c000005", "c000004"} << -1;
        QTest::newRow("twice") << QStringList{} << QStringList{"c000005", "c000005"} << -1;
        // Keys are compared as texts, not numbers: "c1000000" sorts before "c999999" because '1'
        // is less than '9', so it cannot go at the end.
        QTest::newRow("seven digits sort first")
            << QStringList{"c999999"} << QStringList{"c1000000"} << -1;
    }
    void appendRecords() {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, appended);
        QFETCH(int, firstRow);
        TCompetitorTable table;
        for (const QString &key : existing)
            table.AddBlankRecord(key);
        std::vector<TCompetitorTable::Entry> records;
        for (const QString &key : appended) {
            records.push_back({key, table.blankRecord()});
            // Marks column 2, the surname, with the record's own key, so that a record stored
            // under another key would show.
            records.back().fields[2] = QStringLiteral("S") + key;
        }
        QCOMPARE(table.appendRecords(records), firstRow);
        // A refused batch must leave just the keys that were there before, even if some of its
        // records would have fitted.
        const QStringList expected = firstRow < 0 ? existing : existing + appended;
        QCOMPARE(table.Count(), expected.size());
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(table.KeyAt(row), expected[row]);
        // The next key must take the appended records into account: after c000009 it is c000010. A
        // refused or empty batch has no last record to count from.
        if (firstRow >= 0 && !appended.isEmpty()) {
            QCOMPARE(table.FieldAt(firstRow, 2), QStringLiteral("S") + appended.front());
            QCOMPARE(
                table.NewCompetitorKey(),
                TCompetitorTable::keyForNumber(TCompetitorTable::keyNumber(appended.back()) + 1));
        }
    }

    // A fault deep inside a long list is still found, and the table is left as it was.
    void appendRecordsFindsFaultsDeepInLongLists() {
        constexpr int Count = 50000;
        // Builds keys c000010 to c050009 in rising order, all above the table's c000001, with
        // records of the table's length. Each list is thus acceptable until the test spoils it in
        // one place.
        const auto longList = [](TCompetitorTable &table) {
            std::vector<TCompetitorTable::Entry> records;
            for (int i = 0; i < Count; ++i)
                records.push_back({TCompetitorTable::keyForNumber(10 + i), table.blankRecord()});
            return records;
        };
        TCompetitorTable table;
        table.AddBlankRecord(QStringLiteral("c000001"));
        std::vector<TCompetitorTable::Entry> falling = longList(table);
        // Only the last two keys are out of order, so a check that stops early would let the list
        // through.
        std::swap(falling[Count - 2].key, falling[Count - 1].key);
        QCOMPARE(table.appendRecords(falling), -1);
        std::vector<TCompetitorTable::Entry> shortOne = longList(table);
        // The faulty record is number 25001, just past the middle, where neither end of the list
        // shows it.
        shortOne[Count / 2 + 1].fields.removeLast();
        QVERIFY_THROWS_EXCEPTION(CompetitorIndexError, table.appendRecords(shortOne));
        QCOMPARE(table.Count(), 1);
        // A record of another length is an error wherever it lies, even after falling keys.
        std::vector<TCompetitorTable::Entry> both = longList(table);
        // The order fault lies at the very start and the length fault at the very end. Returning
        // -1 at the first falling key would hide the wrong length, which has to throw.
        std::swap(both[0].key, both[1].key);
        both[Count - 1].fields.removeLast();
        QVERIFY_THROWS_EXCEPTION(CompetitorIndexError, table.appendRecords(both));
        QCOMPARE(table.Count(), 1);
        std::vector<TCompetitorTable::Entry> good = longList(table);
        QCOMPARE(table.appendRecords(good), 1);
        QCOMPARE(table.Count(), Count + 1);
        QCOMPARE(table.KeyAt(Count), TCompetitorTable::keyForNumber(10 + Count - 1));
        // The existing record holds row 0, so list entry 25000, with key c025010, is found at row
        // 25001.
        QCOMPARE(table.IndexOfKey(TCompetitorTable::keyForNumber(10 + Count / 2)), 1 + Count / 2);
    }

    // Numbers are padded on the left with spaces to the widest NUMBER in the table, so that
    // comparing texts gives numeric order: " 7" sorts before "12", whereas "7" would sort after
    // it.
    void sortValuePadsNumbersAndTracksChanges() {
        TCompetitorTable table;
        addWithNumber(table, QStringLiteral("c000000"), QStringLiteral("7"));
        addWithNumber(table, QStringLiteral("c000001"), QStringLiteral("12"));
        addWithNumber(table, QStringLiteral("c000002"), QString());
        QCOMPARE(table.SortValue(0, QStringLiteral("NUMBER")), QStringLiteral(" 7"));
        QCOMPARE(table.SortValue(1, QStringLiteral("NUMBER")), QStringLiteral("12"));
        QCOMPARE(table.SortValue(2, QStringLiteral("NUMBER")), QStringLiteral("  "));
        // The remembered width must follow every kind of change.
        table.SetFieldValue(2, QStringLiteral("NUMBER"), QStringLiteral("1000"));
        QCOMPARE(table.SortValue(0, QStringLiteral("NUMBER")), QStringLiteral("   7"));
        // Removes the only four-digit number, so the width has to shrink back to 2 and not stay at
        // the largest ever seen.
        table.DeleteRow(2);
        QCOMPARE(table.SortValue(0, QStringLiteral("NUMBER")), QStringLiteral(" 7"));
        table.StoreRecord(QStringLiteral("c000009"), QStringList{"123"});
        QCOMPARE(table.SortValue(0, QStringLiteral("NUMBER")), QStringLiteral("  7"));
        // Replaces the "7" of row 0 by five digits, so the "12" of row 1 gains three spaces.
        table.SetFields(0, QStringList{"12345"});
        QCOMPARE(table.SortValue(1, QStringLiteral("NUMBER")), QStringLiteral("   12"));
        QCOMPARE(table.SortValue(1, QStringLiteral("ZABEG")), QStringLiteral(" "));
    }

    // COUNTRY may hold a qualification instead of a country. The lower-case forms listed here sort
    // by a one-digit code; other texts, the same letters in upper case included, sort as they are.
    void sortValueQualification_data() {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("sortValue");
        QTest::newRow("змс") << QStringLiteral("змс") << QStringLiteral("0");
        QTest::newRow("кмс") << QStringLiteral("кмс") << QStringLiteral("3");
        QTest::newRow("3ю") << QStringLiteral("3ю") << QStringLiteral("9");
        QTest::newRow("upper case unchanged") << QStringLiteral("КМС") << QStringLiteral("КМС");
        QTest::newRow("country") << QStringLiteral("Norway") << QStringLiteral("Norway");
        QTest::newRow("blank") << QString() << QStringLiteral(" ");
    }
    void sortValueQualification() {
        QFETCH(QString, country);
        QFETCH(QString, sortValue);
        TCompetitorTable table;
        const int row = table.AddBlankRecord(QStringLiteral("c000000"));
        table.SetFieldValue(row, QStringLiteral("COUNTRY"), country);
        QCOMPARE(table.SortValue(row, QStringLiteral("COUNTRY")), sortValue);
    }

    // PHONE and ISSTART hold texts here, yet their sort value is blank. SURNAME sorts by its text
    // and RESULT by its computed value, which for "Not started" is the same "X&9" as for a blank
    // record.
    void nonSortKeys() {
        TCompetitorTable table;
        const int row = table.AddBlankRecord(QStringLiteral("c000000"));
        table.SetFieldValue(row, QStringLiteral("PHONE"), QStringLiteral("555"));
        table.SetFieldValue(row, QStringLiteral("ISSTART"), QStringLiteral("Not started"));
        table.SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("Ivanov"));
        QCOMPARE(table.SortValue(row, QStringLiteral("PHONE")), QStringLiteral(" "));
        QCOMPARE(table.SortValue(row, QStringLiteral("ISSTART")), QStringLiteral(" "));
        QCOMPARE(table.SortValue(row, QStringLiteral("SURNAME")), QStringLiteral("Ivanov"));
        QCOMPARE(table.SortValue(row, QStringLiteral("RESULT")), QStringLiteral("X&9"));
    }
};

// Supplies main() with a QCoreApplication, so the test runs without a display. The moc include has
// to follow the class, because Q_OBJECT stands in a source file and the generated code needs the
// full declaration.
QTEST_GUILESS_MAIN(TestCompetitorTable)
#include "test_competitortable.moc"

/*
 * Drives a ShownList over a competitor table and checks which keys it shows, in what order, and
 * what it says about selection, badge colour and signals. Each test fills its own table, gives it
 * to a list and calls setters, most of which rebuild the list at once. Edits made directly in the
 * table reach the list by noteChanges, followed by rebuild or refresh. Expected keys are written
 * as competitor numbers in display order, so a comparison checks order as well as membership. The
 * larger tests use seeded random data and compare with a separately sorted order or with a newly
 * built list.
 */
#include "eventjournal.h"
#include "listfixture.h"
#include "shownlist.h"

#include <QSignalSpy>
#include <QTest>

#include <random>

// The slots share nothing but two constants, so they can run alone or in any order. In each slot
// the table is declared before the list that reads it, and so is destroyed after it.
class TestShownList : public QObject {
    Q_OBJECT

private:
    // A fixed locale keeps the expected orders independent of the machine's settings. Its
    // collation puts Cyrillic before Latin, which the club orders below depend on.
    const QLocale m_ru{QStringLiteral("ru_RU")};
    // The list is a member of its own, so it stays valid after the temporary FieldLists is gone.
    const QStringList m_fields = FieldLists().FieldKeys();

private Q_SLOTS:
    // Each row gives the three search settings and the keys they must leave. An empty field means
    // the search runs over the whole record instead of one column.
    void search_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("whole");
        // Display order matters here: {3, 0} means the competitor with number 2 stands above the
        // one with number 10.
        QTest::addColumn<QStringList>("keys");
        // Number, then Class, then key: 2 < 9 < 10 < 11 because numbers pad on the left; the
        // two 9s in Ж21 in key order.
        QTest::newRow("empty anywhere: all") << ""
                                             << "" << false << keysOf({3, 1, 2, 0, 4});
        // Empty text is not neutral once a field is chosen: it finds nobody, while the rows above
        // and below, without a field, find everybody.
        QTest::newRow("empty with a field: none") << ""
                                                  << "SURNAME" << false << QStringList();
        QTest::newRow("empty whole anywhere: all") << ""
                                                   << "" << true << keysOf({3, 1, 2, 0, 4});
        QTest::newRow("cyrillic without case") << "ИВАН"
                                               << "" << false << keysOf({3, 0});
        QTest::newRow("field only") << "иван"
                                    << "SURNAME" << false << keysOf({3, 0});
        // The surname of c1 is Ёлкина, so this part search succeeds only if е and ё count as one
        // letter.
        QTest::newRow("е finds ё") << "ЕЛК"
                                   << "" << false << keysOf({1});
        QTest::newRow("ё finds е and ё") << "пёт"
                                         << "NAME" << false << keysOf({0});
        // The same surname is missed here: comparing a whole cell still ignores case but no longer
        // equates е with ё, as the next row confirms by finding c1.
        QTest::newRow("whole cell keeps ё apart") << "елкина"
                                                  << "SURNAME" << true << QStringList();
        QTest::newRow("whole cell with ё") << "ЁЛКИНА"
                                           << "SURNAME" << true << keysOf({1});
        // The text is split into words at blanks and each word may match in a different field:
        // here a name and a club, which only c1 has together.
        QTest::newRow("words in several fields") << "анна ока"
                                                 << "" << false << keysOf({1});
        QTest::newRow("words in any order, blanks between") << "  мария   иванова "
                                                            << "" << false << keysOf({3});
        // Мария is c3, who has no club, and Ока is the club of c0 and c1, so no competitor has
        // both words.
        QTest::newRow("each word must occur") << "мария ока"
                                              << "" << false << QStringList();
        // With a field chosen, all words must occur in that one field. Lynx is a club and not a
        // name, so nothing is found.
        QTest::newRow("words in one chosen field") << "ivan lynx"
                                                   << "NAME" << false << QStringList();
        QTest::newRow("latin without case") << "lynx"
                                            << "TEAM" << false << keysOf({2, 4});
        // Ж21, М21 and м21 all contain the text; only c3, who has no class, drops out.
        QTest::newRow("part of a cell, whole off") << "21"
                                                   << "CLASS" << false << keysOf({1, 2, 0, 4});
        // Case is ignored for whole cells too, so М21 of c0 is found along with м21 of c4.
        QTest::newRow("whole cell") << "м21"
                                    << "CLASS" << true << keysOf({0, 4});
        QTest::newRow("whole cell, part") << "21"
                                          << "CLASS" << true << QStringList();
        // A single blank compared with the whole cell stands for an empty field, so it selects c3.
        // This differs from empty text with a field, which finds nobody.
        QTest::newRow("blank with whole cell: empty field") << " "
                                                            << "CLASS" << true << keysOf({3});
        // Without a field the text is matched against the record's fields joined by bars. Number
        // is directly followed by class, so "9|Ж" is a number ending in 9 next to a class starting
        // with Ж: c1 and c2.
        QTest::newRow("bar across fields") << "9|Ж"
                                           << "" << false << keysOf({1, 2});
        // Whole cell without a field compares the complete joined record: fields in their fixed
        // order, an empty one as a single space, and a bar at the end. A change to the set or
        // order of fields changes this text.
        QTest::newRow("whole cell anywhere: joined text")
            << "2| |иванова|мария| | | | | | | | | | |"
            << "" << true << keysOf({3});
    }
    // The text is set last, so the final rebuild sees all three settings. Rows whose settings
    // equal the defaults work too, because a setter rebuilds even when its value stays the same.
    void search() {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(bool, whole);
        QFETCH(QStringList, keys);
        TCompetitorTable table;
        fillSmallEvent(table);
        ShownList shown(table, m_fields, m_ru);
        shown.setWholeCell(whole);
        shown.setSearchField(field);
        shown.setSearchText(text);
        QCOMPARE(shown.keys(), keys);
        // The selection is a row index in the shown list, not a key: 0 after a search that found
        // someone, -1 when the list is empty.
        QCOMPARE(shown.selected(), keys.isEmpty() ? -1 : 0);
        QCOMPARE(shown.showsAll(), keys.size() == table.Count());
        // The badge colour depends on whether all competitors are shown, not on whether a search
        // is set.
        QCOMPARE(shown.badgeColour(), keys.size() == table.Count() ? ShownList::AllShownColour
                                                                   : ShownList::FilteredColour);
    }

    // Searching in found makes each new text filter the rows now shown, so results can only shrink
    // until the mode is switched off.
    void searchInFoundNarrowsAndFieldChangeWaits() {
        TCompetitorTable table;
        fillSmallEvent(table);
        ShownList shown(table, m_fields, m_ru);
        shown.setSearchText(QStringLiteral("ока")); // the team Ока, anywhere
        QCOMPARE(shown.keys(), keysOf({1, 0}));
        shown.setSearchInFound(true);
        shown.setSearchText(QStringLiteral("ива")); // Иванова is not among the found
        QCOMPARE(shown.keys(), keysOf({0}));
        // The field alone does not rebuild while searching in found; the next text does.
        shown.setSearchField(QStringLiteral("NAME"));
        QCOMPARE(shown.keys(), keysOf({0}));
        shown.setSearchText(QStringLiteral("ПЁТР"));
        QCOMPARE(shown.keys(), keysOf({0}));
        // Анна is c1, who was in the first result but not in the last one, {0}. The empty result
        // shows that each search narrows the previous result and does not go back to the first.
        shown.setSearchText(QStringLiteral("анна"));
        QCOMPARE(shown.keys(), QStringList());
        QCOMPARE(shown.selected(), -1);
        QCOMPARE(shown.badgeColour(), ShownList::FilteredColour);
        // Without search in found the field change rebuilds at once.
        shown.setSearchInFound(false);
        // With the mode off, clearing the field searches the entire table again for the text still
        // set, "анна", and c1 comes back.
        shown.setSearchField(QString());
        QCOMPARE(shown.keys(), keysOf({1}));
    }

    // Resetting must fill a list that was never built, and must rebuild just once however many
    // settings it clears.
    void resetFilterRebuildsOnceEvenWhenEmpty() {
        TCompetitorTable table;
        fillSmallEvent(table);
        ShownList shown(table, m_fields, m_ru);
        QSignalSpy rebuilt(&shown, &ShownList::changed);
        // No setting differs from its default here, yet the rebuild has to happen: nothing has
        // filled the list before this call.
        shown.resetFilter();
        QCOMPARE(rebuilt.size(), 1);
        QCOMPARE(shown.count(), 5);

        // Four settings leave their defaults before the second reset. If the reset went through
        // the separate setters, several rebuilds would be counted instead of one.
        shown.setSearchInFound(true);
        shown.setWholeCell(true);
        shown.setSearchField(QStringLiteral("CLASS"));
        shown.setSearchText(QStringLiteral("ж21"));
        QCOMPARE(shown.count(), 2);
        // The setters above rebuilt as well, so the spy is emptied to count the reset alone.
        rebuilt.clear();
        shown.resetFilter();
        QCOMPARE(rebuilt.size(), 1);
        QCOMPARE(shown.keys(), keysOf({3, 1, 2, 0, 4}));
        QVERIFY(!shown.searchInFound());
        QVERIFY(!shown.wholeCell());
        QVERIFY(shown.searchField().isEmpty());
        QVERIFY(shown.searchText().isEmpty());
        QCOMPARE(shown.badgeColour(), ShownList::AllShownColour);
    }

    // The suppress flag swallows one rebuild and is used up by it. The setting that asked for the
    // rebuild is kept.
    void suppressSkipsOneRebuild() {
        TCompetitorTable table;
        fillSmallEvent(table);
        ShownList shown(table, m_fields, m_ru);
        shown.rebuild();
        shown.setSuppressed(true);
        shown.setSearchText(QStringLiteral("smith"));
        // All five are still shown although "smith" is already stored. The explicit rebuild below
        // then applies it and leaves c2.
        QCOMPARE(shown.count(), 5);
        QVERIFY(!shown.suppressed());
        shown.rebuild();
        QCOMPARE(shown.keys(), keysOf({2}));
    }

    // Every setting and the suppress flag tell settingsChanged once when they take another
    // value, from whatever state, and never for the same value; the rebuilds stay as before.
    void settingsChangedOncePerNewValue_data() {
        QTest::addColumn<int>("setting");
        QTest::addColumn<bool>("same");
        // The position of a name is the setting number that the switch in apply uses, so the
        // array, the loop bound 7 and the cases have to change together.
        const char *names[] = {"text", "field", "whole cell", "in found",
                               "sort", "reset", "suppress"};
        for (int i = 0; i < 7; ++i) {
            QTest::addRow("%s", names[i]) << i << false;
            QTest::addRow("%s, same value", names[i]) << i << true;
        }
    }
    void settingsChangedOncePerNewValue() {
        QFETCH(int, setting);
        QFETCH(bool, same);
        TCompetitorTable table;
        fillSmallEvent(table);
        ShownList shown(table, m_fields, m_ru);
        // This runs before the spies are attached, so the signals it causes are not counted.
        if (setting == 5 && !same) // something for the reset to clear
            shown.setWholeCell(true);
        shown.rebuild();
        QSignalSpy told(&shown, &ShownList::settingsChanged);
        QSignalSpy rebuilt(&shown, &ShownList::changed);
        // The "same" values are the defaults of a new list: empty text and field, both switches
        // off, sorting by NUMBER then CLASS, flag clear. If a default changes, the matching value
        // here must change too.
        const auto apply = [&] {
            switch (setting) {
            case 0:
                shown.setSearchText(same ? QString() : QStringLiteral("a"));
                break;
            case 1:
                shown.setSearchField(same ? QString() : QStringLiteral("TEAM"));
                break;
            case 2:
                shown.setWholeCell(!same);
                break;
            case 3:
                shown.setSearchInFound(!same);
                break;
            case 4:
                shown.setSortFields(QStringLiteral("NUMBER"),
                                    same ? QStringLiteral("CLASS") : QStringLiteral("TEAM"));
                break;
            case 5:
                shown.resetFilter();
                break;
            case 6:
                shown.setSuppressed(!same);
                break;
            }
        };
        apply();
        QCOMPARE(told.count(), same ? 0 : 1);
        // Search in found and the flag wait for the next rebuild; the others rebuild now.
        QCOMPARE(rebuilt.count(), setting == 3 || setting == 6 ? 0 : 1);
        told.clear();
        if (setting != 5 && setting != 6) {
            apply(); // the same value again
            QCOMPARE(told.count(), 0);
        }
        if (setting == 6 && !same) {
            // The rebuild the flag skips clears it, and says so.
            shown.rebuild();
            QCOMPARE(told.count(), 1);
            QVERIFY(!shown.suppressed());
        }
    }

    // Two sort fields decide the order, and the key settles what they leave equal.
    void sortFieldsAndEqualValuesInKeyOrder() {
        TCompetitorTable table;
        fillSmallEvent(table);
        ShownList shown(table, m_fields, m_ru);
        // Team, then class: the blank first, Cyrillic before Latin in ru_RU.
        shown.setSortFields(QStringLiteral("TEAM"), QStringLiteral("CLASS"));
        // Within Ока, Ж21 of c1 comes before М21 of c0; within Lynx, Ж21 of c2 comes before м21 of
        // c4.
        QCOMPARE(shown.keys(), keysOf({3, 1, 0, 2, 4}));
        shown.setSortFields(QStringLiteral("CLASS"), QStringLiteral("TEAM"));
        // Ж21 (Ока, Lynx), then м21 and М21 equal without case: TEAM Ока before Lynx.
        QCOMPARE(shown.keys(), keysOf({3, 1, 2, 0, 4}));
        // Nobody in the small event has a phone, so both sort fields are equal throughout and
        // plain key order remains.
        shown.setSortFields(QStringLiteral("PHONE"), QStringLiteral("PHONE"));
        QCOMPARE(shown.keys(), keysOf({0, 1, 2, 3, 4}));
    }

    // The shown order is the order of the sort texts compared by the collation, over mixed-case
    // Cyrillic and Latin texts with many equal values, in each locale.
    void sortMatchesComparingTheTexts_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("ru_RU") << "ru_RU";
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("C") << "C";
    }
    void sortMatchesComparingTheTexts() {
        QFETCH(QString, locale);
        const QStringList words = {
            QStringLiteral("иванов"), QStringLiteral("Иванов"), QStringLiteral("ИВАНОВА"),
            QStringLiteral("Ёлкин"),  QStringLiteral("елкин"),  QStringLiteral("Яковлев"),
            QStringLiteral("ivanov"), QStringLiteral("Ivanov"), QStringLiteral("IVANOVA"),
            QStringLiteral("Zorin"),  QStringLiteral("zorin"),  QStringLiteral("щукин"),
            QStringLiteral("o'Neil"), QStringLiteral("O-Neil"), QStringLiteral(" "),
        };
        // The fixed seed gives the same number sequence on each run, so a failure can be repeated.
        std::mt19937 random(7);
        TCompetitorTable table;
        for (int i = 0; i < 300; ++i) {
            // Fifteen words over 300 competitors give about twenty per surname, and 120 possible
            // numbers must repeat as well. The second field and the key therefore decide many
            // places.
            const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i * 3));
            table.SetFieldValue(row, QStringLiteral("SURNAME"), words[random() % words.size()]);
            table.SetFieldValue(row, QStringLiteral("NAME"), words[random() % words.size()]);
            table.SetFieldValue(row, QStringLiteral("NUMBER"), QString::number(random() % 120));
        }
        const CaselessText text{QLocale(locale)};
        // The reference order is made without ShownList: each competitor becomes
        // "first|second|key", the texts are sorted by the same collation, and the keys are cut off
        // again.
        const auto expected = [&](const QString &first, const QString &second) {
            QStringList texts;
            for (int row = 0; row < table.Count(); ++row)
                texts.append(table.SortValue(row, first) + u'|' + table.SortValue(row, second) +
                             u'|' + table.KeyAt(row));
            // std::sort does not keep the order of equal items. The distinct key at the end of
            // each text leaves no ties, so the result is fully determined.
            std::sort(texts.begin(), texts.end(),
                      [&](const QString &a, const QString &b) { return text.less(a, b); });
            QStringList keys;
            // The key is what follows the last bar, whatever the sort values before it contain.
            for (const QString &t : texts)
                keys.append(t.section(u'|', -1));
            return keys;
        };
        ShownList shown(table, m_fields, QLocale(locale));
        shown.setSortFields(QStringLiteral("SURNAME"), QStringLiteral("NAME"));
        QCOMPARE(shown.keys(), expected(QStringLiteral("SURNAME"), QStringLiteral("NAME")));
        // The same list is sorted again by other fields, so sort data left over from the surname
        // order would show up as a wrong order.
        shown.setSortFields(QStringLiteral("NUMBER"), QStringLiteral("SURNAME"));
        QCOMPARE(shown.keys(), expected(QStringLiteral("NUMBER"), QStringLiteral("SURNAME")));
    }

    // Reported edits, additions and removals, one after another, under a search: each rebuild
    // that places only the reported competitors gives the list a new one would.
    void reportedChangesGiveTheFreshList() {
        const QStringList words = {QStringLiteral("Иванов"), QStringLiteral("ивАнова"),
                                   QStringLiteral("Ёлкин"),  QStringLiteral("Ivanov"),
                                   QStringLiteral("zorin"),  QStringLiteral("Щукин")};
        std::mt19937 random(11);
        const auto word = [&] { return words[random() % words.size()]; };
        TCompetitorTable table;
        // The starting keys are the even numbers from 0 to 398. Additions drawn from 0 to 999 can
        // thus fall between existing rows or after them.
        for (int i = 0; i < 200; ++i) {
            const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i * 2));
            table.SetFieldValue(row, QStringLiteral("SURNAME"), word());
            table.SetFieldValue(row, QStringLiteral("NAME"), word());
        }
        ShownList shown(table, m_fields, m_ru);
        shown.setSortFields(QStringLiteral("SURNAME"), QStringLiteral("NAME"));
        // The search is Cyrillic and ignores case, so it keeps competitors with Иванов or ивАнова
        // as surname or name and skips Ivanov. Edits can therefore move a row into or out of the
        // list, not just within it.
        shown.setSearchText(QStringLiteral("ИВ"));
        for (int step = 0; step < 120; ++step) {
            // Three random steps share one report, so a key may stand in more than one of its
            // lists, for example edited first and then removed.
            CompetitorChanges changes;
            for (int k = 0; k < 3; ++k) {
                const int row = int(random() % table.Count());
                // The key is read before any deletion, because afterwards the same row number
                // belongs to another competitor or to none.
                const QString key = table.KeyAt(row);
                // On average one step in four removes, one in four tries to add, and half edit one
                // of the two sort fields.
                switch (random() % 4) {
                case 0:
                    table.DeleteRow(row);
                    changes.removed.append(key);
                    break;
                case 1: {
                    const QString added = TCompetitorTable::keyForNumber(random() % 1000);
                    // A number already in use adds nothing and must not be reported as an
                    // addition.
                    if (table.IndexOfKey(added) >= 0)
                        break;
                    table.SetFieldValue(table.AddBlankRecord(added), QStringLiteral("SURNAME"),
                                        word());
                    changes.added.append(added);
                    break;
                }
                default:
                    table.SetFieldValue(
                        row, random() % 2 ? QStringLiteral("SURNAME") : QStringLiteral("NAME"),
                        word());
                    changes.changed.append(key);
                }
            }
            // The report has to come before the rebuild, which relies on it to know whom to place
            // anew.
            shown.noteChanges(changes);
            shown.rebuild();
            // A list built from nothing has no kept data that could be out of date, so it serves
            // as the reference after each step.
            ShownList fresh(table, m_fields, m_ru);
            fresh.setSortFields(QStringLiteral("SURNAME"), QStringLiteral("NAME"));
            fresh.setSearchText(QStringLiteral("ИВ"));
            QCOMPARE(shown.keys(), fresh.keys());
        }
    }

    // Kept sort keys follow the changes the journal reports: an edited surname moves its row, a
    // longer number re-pads every row, a removed competitor leaves at once.
    void keptKeysFollowReportedChanges() {
        TCompetitorTable table;
        fillSmallEvent(table);
        ShownList shown(table, m_fields, m_ru);
        // Copies the sort fields but not the search, so it is comparable only while the tested
        // list has no search text.
        const auto fresh = [&] {
            ShownList other(table, m_fields, m_ru);
            other.setSortFields(shown.sortField(), shown.secondSortField());
            return other.keys();
        };
        // Follows the order the list needs: change the table, report the key, rebuild.
        const auto edit = [&](int number, const QString &field, const QString &value) {
            const QString key = TCompetitorTable::keyForNumber(number);
            table.SetFieldValue(table.IndexOfKey(key), field, value);
            CompetitorChanges changes;
            changes.changed = QStringList{key};
            shown.noteChanges(changes);
            shown.rebuild();
        };
        shown.setSortFields(QStringLiteral("SURNAME"), QStringLiteral("NAME"));
        QCOMPARE(shown.keys(), keysOf({1, 0, 3, 2, 4}));
        // The new surname starts with а, so c2 moves from fourth place to first while the others
        // keep their order.
        edit(2, QStringLiteral("SURNAME"), QStringLiteral("аксёнов"));
        QCOMPARE(shown.keys(), keysOf({2, 1, 0, 3, 4}));
        QCOMPARE(shown.keys(), fresh());

        shown.setSortFields(QStringLiteral("NUMBER"), QStringLiteral("CLASS"));
        QCOMPARE(shown.keys(), keysOf({3, 1, 2, 0, 4}));
        // "100" pads every other number to three places: 100 after 11, not between 10 and 11.
        edit(3, QStringLiteral("NUMBER"), QStringLiteral("100"));
        QCOMPARE(shown.keys(), keysOf({1, 2, 0, 4, 3}));
        QCOMPARE(shown.keys(), fresh());

        // A removed competitor leaves the list at once, without a rebuild.
        shown.setSelected(2);
        table.DeleteRow(table.IndexOfKey(TCompetitorTable::keyForNumber(1)));
        CompetitorChanges removal;
        removal.removed = keysOf({1});
        QSignalSpy changed(&shown, &ShownList::changed);
        // No rebuild follows: the report alone drops the row, corrects the selection and emits
        // changed once.
        shown.noteChanges(removal);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(shown.keys(), keysOf({2, 0, 4, 3}));
        QCOMPARE(shown.selected(), 1); // still c000000
        QVERIFY(shown.showsAll());

        // A competitor added among the others (another terminal's key) shifts the rows after
        // it: what is kept of them follows their keys.
        shown.setSearchText(QStringLiteral("lynx"));
        QCOMPARE(shown.keys(), keysOf({2, 4}));
        const QString between = TCompetitorTable::keyForNumber(1);
        // The new record is a copy of c3 and so has number 100. It gets the freed key 1, which
        // lies between c0 and c2 and shifts the table rows after it.
        table.StoreRecord(between, table.Fields(table.IndexOfKey(keysOf({3}).first())));
        // The copied record has no club, so it needs this one to pass the search; the capitals do
        // not matter.
        table.SetFieldValue(table.IndexOfKey(between), QStringLiteral("TEAM"),
                            QStringLiteral("LYNX"));
        CompetitorChanges addition;
        addition.added = QStringList{between};
        shown.noteChanges(addition);
        shown.rebuild();
        QCOMPARE(shown.keys(), keysOf({2, 4, 1})); // its number 100 last
        // The search is cleared first because the reference list has none.
        shown.setSearchText(QString());
        QCOMPARE(shown.keys(), fresh());
    }

    // A refresh applies the searches that made the list, not what the controls show now: a
    // search in found narrows a search before it, and the neutral settings a tool leaves
    // behind widen nothing. The selected competitor stays; a deleted last one gives way to the
    // one before it.
    void refreshKeepsTheFilterInEffectAndTheSelection() {
        TCompetitorTable table;
        fillSmallEvent(table);
        ShownList shown(table, m_fields, m_ru);
        shown.setSearchField(QStringLiteral("TEAM"));
        shown.setWholeCell(true);
        shown.setSearchText(QStringLiteral("ока"));
        QCOMPARE(shown.keys(), keysOf({1, 0}));
        // Whole cell is still on, so the second search keeps those of Ока whose class is exactly
        // Ж21, leaving c1.
        shown.setSearchInFound(true);
        shown.setSearchField(QStringLiteral("CLASS"));
        shown.setSearchText(QStringLiteral("ж21"));
        QCOMPARE(shown.keys(), keysOf({1}));
        shown.setSuppressed(true);
        // The settings go back to neutral but the rebuild is swallowed, so the controls now say
        // "everyone" while the list still shows the narrowed result.
        shown.resetFilter(); // only the settings, under the flag
        QCOMPARE(shown.keys(), keysOf({1}));

        const QStringList added = {TCompetitorTable::keyForNumber(5),
                                   TCompetitorTable::keyForNumber(6)};
        const QString clubs[2] = {QStringLiteral("Ока"), QStringLiteral("Lynx")};
        // Both newcomers are in Ж21 and pass the second search, but only the first is in Ока. A
        // refresh that forgot the earlier search would let in both.
        for (int i = 0; i < 2; ++i) {
            const int row = table.AddBlankRecord(added[i]);
            table.SetFieldValue(row, QStringLiteral("NUMBER"), QString::number(20 + i));
            table.SetFieldValue(row, QStringLiteral("CLASS"), QStringLiteral("Ж21"));
            table.SetFieldValue(row, QStringLiteral("TEAM"), clubs[i]);
        }
        CompetitorChanges changes;
        changes.added = added;
        shown.noteChanges(changes);
        shown.refresh();
        // Number 9 stands before number 20, so c1 keeps row 0 and the selection with it.
        QCOMPARE(shown.keys(), QStringList({TCompetitorTable::keyForNumber(1), added[0]}));
        QCOMPARE(shown.selected(), 0);
        QVERIFY(!shown.suppressed());

        shown.setSelected(1);
        table.DeleteRow(table.IndexOfKey(added[0]));
        CompetitorChanges reset;
        // A reset report names no keys, so the list cannot place single competitors and has to
        // work from the table as it now is.
        reset.reset = true;
        shown.noteChanges(reset);
        QSignalSpy selected(&shown, &ShownList::selectedChanged);
        // The selected competitor in row 1 no longer exists; the selection moves to row 0 and this
        // is signalled once.
        shown.refresh();
        QCOMPARE(shown.keys(), keysOf({1}));
        QCOMPARE(shown.selected(), 0);
        QCOMPARE(selected.count(), 1);

        // A search of the user's own starts the list afresh: the first row is selected.
        shown.setSearchInFound(false);
        shown.setSearchText(QString());
        // Five at the start, two added and one deleted leave six.
        QCOMPARE(shown.count(), 6);
        QCOMPARE(shown.selected(), 0);
    }
};

// These tests need no window system, so a core application is enough. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestShownList)
#include "test_shownlist.moc"

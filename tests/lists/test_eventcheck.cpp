#include "competitortable.h"
#include "eventcheck.h"
#include "testcaptions.h"

#include <QTest>

namespace {

using Kind = EventCheck::Kind;

// Rows of NUMBER, CLASS, SURNAME, NAME, TEAM, BORNYEAR, START; keys c000001, c000002, ...
TCompetitorTable plantedEvent(const QList<QStringList> &rows) {
    const QStringList keys = {"NUMBER", "CLASS", "SURNAME", "NAME", "TEAM", "BORNYEAR", "START"};
    TCompetitorTable table;
    for (const QStringList &fields : rows) {
        const int row = table.AddBlankRecord(table.NewCompetitorKey());
        for (int f = 0; f < fields.size(); ++f)
            table.SetFieldValue(row, keys[f], fields[f]);
    }
    return table;
}

QList<EventCheck::Finding> check(const TCompetitorTable &table) {
    return EventCheck(QLocale(QLocale::Russian, QLocale::Russia), 2027).run(table);
}

QList<EventCheck::Finding> ofKind(const QList<EventCheck::Finding> &all, Kind kind) {
    QList<EventCheck::Finding> found;
    for (const EventCheck::Finding &f : all)
        if (f.kind == kind)
            found.append(f);
    return found;
}

// Each finding as orvanta-cli prints it: kind, keys, detail.
QStringList lines(const QList<EventCheck::Finding> &findings) {
    QStringList out;
    for (const EventCheck::Finding &f : findings)
        out.append(EventCheck::kindName(f.kind) + u'\t' + f.keys.join(u',') + u'\t' + f.detail());
    return out;
}

// The key of the n-th competitor planted (keys count from 0).
QString key(int n) {
    return TCompetitorTable::keyForNumber(n - 1);
}

// An event of sound entries: distinct numbers and people, one spelling per class and club,
// starts one a minute (a mass start in one class), years that fit.
const QList<QStringList> Clean = {
    {"1", "М21", "Иванов", "Пётр", "СКА", "1990", "10:00:00"},
    {"2", "М21", "Петров", "Иван", "СКА", "1985", "10:01:00"},
    {"3", "Ж14", "Семёнова", "Анна", "Азимут", "2014", "10:02:00"},
    {"4", "Ж14", "Семенова", "Алла", "Азимут", "2014", "10:03:00"},
    {"5", "М40", "Орлов", "Олег", "Azimut Team", "1980", "10:00:00"},
    {"6", "М21Е", "Юный", "Ян", "СКА", "2012", "10:10:00"},
    {"7", "Open", "Любой", "Лев", "СКА", "2020", " "},
    {"8", "МЖ", "Вместе", "Вера", " ", "1950", "11:00:00"},
    {"9", "МЖ", "Вместе", "Вадим", " ", "1951", "11:00:00"},
    {"", "М21", "", "", "", "", ""},
    {"", "М21", "", "", "", "", ""},
};

} // namespace

class TestEventCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanEvent() {
        const QList<EventCheck::Finding> found = check(plantedEvent(Clean));
        QVERIFY2(found.isEmpty(), qPrintable(lines(found).join(u'\n')));
        QCOMPARE(EventCheck::summary(found),
                 QStringLiteral("Nothing found that would hurt at the start or the finish."));
    }

    // A number held twice (blank numbers never count), with the counts line.
    void number() {
        QList<QStringList> rows = Clean;
        rows.append({"2", "Ж14", "Новикова", "Ольга", "СКА", "2015", "10:04:00"});
        rows.append({"22", "Ж14", "Белова", "Ольга", "СКА", "2015", "10:05:00"});
        const QList<EventCheck::Finding> found = check(plantedEvent(rows));
        QCOMPARE(lines(found), QStringList{"number\t" + key(2) + u',' + key(12) +
                                           "\tNumber 2 is held by 2 competitors"});
        QCOMPARE(EventCheck::summary(found),
                 QStringLiteral("Numbers: 1   People: 0   Look-alikes: 0   Start: 0   Age: 0"));
    }

    // The same surname, name and year without regard to case and ё; a year apart is another
    // person.
    void person() {
        QList<QStringList> rows = Clean;
        rows.append({"30", "М21", "ИВАНОВ", "петр", "Азимут", "1990", "10:04:00"});
        rows.append({"31", "М21", "Иванов", "Пётр", "СКА", "1991", "10:05:00"});
        const QList<EventCheck::Finding> found = check(plantedEvent(rows));
        QCOMPARE(lines(found), QStringList{"person\t" + key(1) + u',' + key(12) +
                                           "\tИванов Пётр, born 1990, is entered 2 times"});
    }

    // Spellings that only look alike, each mended towards the spelling more competitors use.
    void lookalike() {
        QList<QStringList> rows = Clean;
        rows.append({"40", "M21", "Латинский", "Марк", "CKA", "1990", "10:06:00"});
        rows.append({"41", "ж14", "Малая", "Мила", "Азимут", "2014", "10:07:00"});
        rows.append({"42", "М40", "Старый", "Сергей", "AzimutTeam", "1980", "10:01:00"});
        TCompetitorTable table = plantedEvent(rows);
        const QList<EventCheck::Finding> found = ofKind(check(table), Kind::Lookalike);
        QCOMPARE(lines(found),
                 (QStringList{"lookalike\t" + key(12) +
                                  "\tClass \"M21\" (1) has the Latin letters M where \"М21\" (4) "
                                  "has Cyrillic ones",
                              "lookalike\t" + key(12) +
                                  "\tClub \"CKA\" (1) has the Latin letters CKA where \"СКА\" (4) "
                                  "has Cyrillic ones",
                              "lookalike\t" + key(13) +
                                  "\tClass \"ж14\" (1) differs from \"Ж14\" (2) only by case or "
                                  "blanks",
                              "lookalike\t" + key(14) +
                                  "\tClub \"AzimutTeam\" (1) differs from \"Azimut Team\" (1) only "
                                  "by case or blanks"}));
        // Translated: the text and the field's name.
        TestCaptions captions;
        captions.set(QStringLiteral("CheckLookalikeCase"),
                     QStringLiteral("%1 «%2» (%3) отличается от «%4» (%5) только регистром"));
        QCOMPARE(found.at(2).detail(&captions),
                 QStringLiteral("Class «ж14» (1) отличается от «Ж14» (2) только регистром"));
        // The mend renames exactly the competitors of the spelling.
        const EventCheck::Rename mend = found.at(0).rename;
        QCOMPARE(mend.to, QStringLiteral("М21"));
        QCOMPARE(EventCheck::applyRename(table, mend), QStringList{key(12)});
        QCOMPARE(table.FieldValue(11, QStringLiteral("CLASS")), QStringLiteral("М21"));
        QCOMPARE(ofKind(check(table), Kind::Lookalike).size(), 3);
    }

    // A start time that is not HH:MM:SS, and two of a class at one time where its other starts
    // are one at a time (not a mass start, not starts in pairs).
    void start() {
        QList<QStringList> rows = Clean;
        rows.append({"50", "М21", "Ранний", "Рем", "СКА", "1990", "9:30:00"});
        rows.append({"51", "М21", "Поздний", "Пров", "СКА", "1990", "25:00:00"});
        rows.append({"52", "М21", "Двойной", "Дан", "СКА", "1990", "10:01:00"});
        const QStringList names = {"Ада", "Бэла", "Вера", "Гая"};
        const QStringList pairs = {"12:00:00", "12:00:00", "12:02:00", "12:02:00"};
        for (int i = 0; i < 4; ++i)
            rows.append({"", "Ж60", "Пара", names[i], "СКА", "1960", pairs[i]});
        const QList<EventCheck::Finding> found = check(plantedEvent(rows));
        QCOMPARE(lines(found),
                 (QStringList{"start\t" + key(2) + u',' + key(14) +
                                  "\tClass М21: 2 competitors start at 10:01:00, the class's "
                                  "other starts are one at a time",
                              "start\t" + key(12) +
                                  "\t50 Ранний: the start time \"9:30:00\" is not HH:MM:SS",
                              "start\t" + key(13) +
                                  "\t51 Поздний: the start time \"25:00:00\" is not HH:MM:SS"}));
    }

    // Up to 20 the class's number is the greatest age in the event's year, from 35 up the
    // least; 21 and elite classes take any age.
    void age() {
        QList<QStringList> rows = Clean;
        rows.append({"60", "Ж14", "Старшая", "Софья", "СКА", "2012", "10:04:00"}); // 15
        rows.append({"61", "Ж14", "Ровно", "Рита", "СКА", "2013", "10:05:00"});    // 14
        rows.append({"62", "М40", "Молодой", "Марк", "СКА", "1988", "10:06:00"});  // 39
        rows.append({"63", "M20", "Юрий", "Юн", "СКА", "2006", "10:07:00"});       // 21
        rows.append({"64", "М21", "Дед", "Дан", "СКА", "1930", "10:08:00"});
        rows.append({"65", "Ж14", "Неясно", "Нина", "СКА", "85", "10:09:00"});
        const QList<EventCheck::Finding> found = ofKind(check(plantedEvent(rows)), Kind::Age);
        QCOMPARE(lines(found),
                 (QStringList{"age\t" + key(12) +
                                  "\t60 Старшая: born 2012, too old for Ж14 (up to 14 years in "
                                  "2027)",
                              "age\t" + key(14) +
                                  "\t62 Молодой: born 1988, too young for М40 (from 40 years in "
                                  "2027)",
                              "age\t" + key(15) +
                                  "\t63 Юрий: born 2006, too old for M20 (up to 20 years in "
                                  "2027)"}));
    }
};

QTEST_GUILESS_MAIN(TestEventCheck)
#include "test_eventcheck.moc"

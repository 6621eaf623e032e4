// The start draw's logic on small tables, with the generator's seed fixed.
#include "startdraw.h"

#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Passed to the StartDraw objects of these tests, so that their results do not hang on the locale
// of the machine that runs them.
const QLocale English{QStringLiteral("en_US")};

// A list of texts written as one, separated by ",".
QStringList L(const char *texts) {
    // Empty parts are kept, so "M21,,Open" gives a blank text in the middle and "" gives a list of
    // one empty text. A test that needs an empty list has to write QStringList{}.
    return QString::fromUtf8(texts).split(u',');
}

// Competitors as "class:group:club" (group and club may be empty), numbered 1, 2, ... in
// table order, surnames S1, S2, ...
TCompetitorTable eventOf(const QStringList &competitors) {
    // Keys are made from the row index counted from 0 while NUMBER counts from 1, so the
    // competitor with number 4 has the key keyForNumber(3). Tests that look up a key or a row rely
    // on this offset of one.
    TCompetitorTable table;
    for (int i = 0; i < competitors.size(); ++i) {
        const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i));
        // A fourth part, when there is one, goes to REGION. QStringList::value() gives an empty
        // text for a part that was left out, so "A", "A:1" and "A:1:x:r" are equally valid here.
        const QStringList f = competitors[i].split(u':');
        table.SetFieldValue(row, QStringLiteral("NUMBER"), QString::number(i + 1));
        table.SetFieldValue(row, QStringLiteral("CLASS"), f.value(0));
        table.SetFieldValue(row, QStringLiteral("ZABEG"), f.value(1));
        table.SetFieldValue(row, QStringLiteral("TEAM"), f.value(2));
        table.SetFieldValue(row, QStringLiteral("REGION"), f.value(3));
        table.SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("S%1").arg(i + 1));
        table.SetFieldValue(row, QStringLiteral("NAME"), QStringLiteral("n%1").arg(i + 1));
    }
    return table;
}

StartDraw::SeedSource fixedSeed(quint32 seed) {
    // The seed is captured by value, so the returned function stays valid after this call ends and
    // gives the same number however often it is called.
    return [seed] { return seed; };
}

// One text per entry, made of the given field of each.
QStringList column(const StartDraw &draw, QString DrawEntry::*field) {
    QStringList out;
    for (const DrawEntry &e : draw.entries())
        out.append(e.*field);
    return out;
}

// The clubs of the list as one text, a "|" where the class or group changes.
QString clubPattern(const StartDraw &draw) {
    // With one-letter clubs each entry adds exactly one character. An entry without a club shows
    // as a space, so "  xx" is two such entries followed by two of club x.
    QString out;
    const auto &e = draw.entries();
    for (size_t i = 0; i < e.size(); ++i) {
        // The class has to be compared as well as the group: two neighbouring classes may both be
        // in group 1, or both without groups, and would run together if only the group were looked
        // at.
        if (i > 0 && (e[i].classPosition != e[i - 1].classPosition || e[i].group != e[i - 1].group))
            out += QLatin1Char('|');
        out += e[i].club;
    }
    return out;
}

// A club mix written as "x30 y5 _10": 30 of club x, 5 of y, 10 without a club; "/" starts the
// next class (A, B, ...). Competitors of a class take groups 1 .. `groups` in turn.
QStringList mixOf(const QString &mix, int groups) {
    // For example "x2 y1" with 2 groups gives "A:1:x", "A:2:x", "A:1:y".
    QStringList competitors;
    const QStringList classes = mix.split(u'/');
    for (int c = 0; c < classes.size(); ++c) {
        const QString className = QChar(u'A' + c);
        // Counts through the whole class and not per club, so the clubs go on round the groups
        // where the one before stopped. It starts from 0 again with the next class.
        int k = 0;
        // Skipping empty parts lets the mix have spaces around "/", which would otherwise give an
        // empty part on which at(0) is not allowed.
        for (const QString &part : classes[c].split(u' ', Qt::SkipEmptyParts)) {
            const QString club = part.at(0) == u'_' ? QString() : part.left(1);
            for (int i = 0; i < part.mid(1).toInt(); ++i, ++k)
                competitors.append(className + u':' + QString::number(k % groups + 1) + u':' +
                                   club);
        }
    }
    return competitors;
}

// Runs of one class and group, as [begin, end) positions of the list.
QList<std::pair<int, int>> runsOf(const StartDraw &draw) {
    // Each run starts where the one before ended, so together the runs cover the list without gaps
    // or overlaps. An empty list has no runs. The result can be compared as a whole before and
    // after a change to show that no boundary moved.
    QList<std::pair<int, int>> runs;
    const auto &e = draw.entries();
    for (int begin = 0; begin < int(e.size());) {
        int end = begin + 1;
        while (end < int(e.size()) &&
               e[size_t(end)].classPosition == e[size_t(begin)].classPosition &&
               e[size_t(end)].group == e[size_t(begin)].group)
            ++end;
        runs.append({begin, end});
        begin = end;
    }
    return runs;
}

// Adjacent competitors of one club in entries [begin, end), and the least any order of them
// can have: with m of the largest club among n, max(0, 2m - n - 1). A blank club is none.
std::pair<int, int> matesAndLeast(const StartDraw &draw, int begin, int end) {
    // The n - m others leave n - m + 1 places between and around them, and each member of the
    // largest club beyond that number must stand beside a club-mate. With 20 of club x and 15
    // blanks that is 40 - 35 - 1 = 4; with 3 of x and 2 of y it is 0.
    const auto &e = draw.entries();
    QHash<QString, int> sizes;
    int largest = 0, mates = 0;
    for (int i = begin; i < end; ++i) {
        const QString &club = e[size_t(i)].club;
        // A blank entry adds nothing to the sizes, but it still counts in end - begin, because it
        // separates club-mates as well as a competitor of another club does.
        if (club.trimmed().isEmpty())
            continue;
        largest = std::max(largest, ++sizes[club]);
        // The test for i > begin keeps the last entry of the run before out of the comparison,
        // since neighbours in different classes or groups are not a pair.
        if (i > begin && e[size_t(i - 1)].club == club)
            ++mates;
    }
    return {mates, std::max(0, 2 * largest - (end - begin) - 1)};
}

// Chooses every class of the table in class list order.
void chooseAll(StartDraw &draw) {
    // open() comes first because the indexes passed to addClasses() refer to the class list it
    // fills. They are collected before the one call, as choosing classes takes them out of that
    // list.
    draw.open();
    QList<int> all;
    for (int i = 0; i < draw.classList().size(); ++i)
        all.append(i);
    draw.addClasses(all);
}

} // namespace

// The tests share one pattern: eventOf() makes a table, a StartDraw is built on it with a fixed
// seed, open() and addClasses() produce the drawn list, and after an operation the columns or the
// club pattern are compared. A slot ending in _data supplies the rows for the slot of the same
// name, which runs once for each row. No state is kept between tests, as each builds its own table
// and draw.
class TestStartDraw : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void classList() {
        const TCompetitorTable table = eventOf(L("M21,w21,m21,,W21,Open"));
        StartDraw draw(table, English, fixedSeed(1));
        draw.open();
        // One of each without case (the first in table order), sorted; the blank class too.
        QCOMPARE(draw.classList(), L(" ,M21,Open,w21"));
        QVERIFY(draw.chosenClasses().isEmpty());

        // Index 3 is w21 and 1 is M21. They are chosen in the order of the class list and not in
        // the order of the indexes given, so M21 comes first.
        QVERIFY(draw.addClasses({3, 1}));
        QCOMPARE(draw.chosenClasses(), L("M21,w21"));
        QCOMPARE(draw.classList(), L(" ,Open"));
        // This takes M21 out of the choice. It returns to the end of the class list and not to its
        // sorted place, so indexes into the list have to be read anew after a removal.
        QVERIFY(draw.removeClass(0));
        QCOMPARE(draw.classList(), L(" ,Open,M21"));
        // Only w21 is chosen now, so 5 is out of range and the single class can move neither up
        // nor down. These calls, and adding no classes, report false.
        QVERIFY(!draw.removeClass(5));
        QVERIFY(!draw.classUp(0));
        QVERIFY(!draw.classDown(0));
        QVERIFY(!draw.addClasses({}));
    }

    void orderByClassPositionAndGroup() {
        // Classes B then A; "-" never listed; a blank class listed under the blank class;
        // groups 1 and 10 compare padded, so 1 comes first; m21 belongs to M21.
        const TCompetitorTable table = eventOf(L("A:10,B:2,A:1,B:-,A:,B:1,A:10,::,a:1"));
        StartDraw draw(table, English, fixedSeed(7));
        draw.open();
        QCOMPARE(draw.classList(), L(" ,A,B"));
        // Each call shortens the class list, so the indexes are used from the last to the first: 2
        // is B in " ,A,B", then 1 is A in " ,A", then 0 is the blank class. The order of the calls
        // decides the class positions.
        draw.addClasses({2});
        draw.addClasses({1});
        draw.addClasses({0});
        QCOMPARE(draw.chosenClasses(), L("B,A, "));
        // Two entries of B, five of A and one of the blank class make eight of the nine
        // competitors; the one with group "-" is left out.
        QCOMPARE(column(draw, &DrawEntry::classPosition), L("000,000,001,001,001,001,001,002"));
        // Within a class a blank group sorts before " 1", and " 1" before "10". Without the
        // padding, adding a group 2 to a class with group 10 would put 10 first.
        QCOMPARE(column(draw, &DrawEntry::group), L(" 1, 2,  , 1, 1,10,10,  "));
        QCOMPARE(column(draw, &DrawEntry::className).mid(0, 2), L("B,B"));
        QCOMPARE(draw.entries().back().className, QStringLiteral(" "));
        QVERIFY(!column(draw, &DrawEntry::key).contains(TCompetitorTable::keyForNumber(3)));
        const DrawEntry &first = draw.entries().front();
        // Competitor 6 is the only one in class B, group 1, so it leads the list whatever the
        // seed. That makes it fit for checking the name and number exactly.
        QCOMPARE(first.shortName, QStringLiteral("n.S6"));
        QCOMPARE(first.number, QStringLiteral("6"));

        // Moving A up draws again with A first.
        QVERIFY(draw.classUp(1));
        // The competitor entered as "a" belongs to class A, so the case is levelled before the
        // five class names are compared.
        QCOMPARE(column(draw, &DrawEntry::className).mid(0, 5).join(QString()).toUpper(),
                 QStringLiteral("AAAAA"));
    }

    void randomKeys() {
        // With class and group equal for all 40, nothing but the random key can decide their
        // order.
        QStringList many;
        for (int i = 0; i < 40; ++i)
            many.append(QStringLiteral("A:1"));
        const TCompetitorTable table = eventOf(many);
        StartDraw a(table, English, fixedSeed(42));
        StartDraw b(table, English, fixedSeed(42));
        StartDraw c(table, English, fixedSeed(43));
        chooseAll(a);
        chooseAll(b);
        chooseAll(c);
        const QStringList keysA = column(a, &DrawEntry::key);
        QCOMPARE(column(b, &DrawEntry::key), keysA); // the same seed draws alike
        QVERIFY(column(c, &DrawEntry::key) != keysA);
        QStringList sorted = column(a, &DrawEntry::randomKey);
        for (const QString &k : std::as_const(sorted)) {
            // Since each key has six digits, sorting the keys as texts is the same as sorting them
            // as numbers. The check of the order below depends on that.
            QCOMPARE(k.size(), 6);
            QVERIFY(k.toInt() < StartDraw::RandomKeyRange);
        }
        // Within the group, the order is that of the random keys.
        QStringList byKey = sorted;
        std::sort(byKey.begin(), byKey.end());
        QCOMPARE(sorted, byKey);
        // Keys sort in table order, so a drawn list equal to its own sorted copy would mean that
        // nothing had been shuffled.
        QStringList tableOrder = keysA;
        std::sort(tableOrder.begin(), tableOrder.end());
        QVERIFY(keysA != tableOrder);
    }

    void unPair_data() {
        // A row names the drawn pattern it starts from and not a seed; unPair() looks for a seed
        // that gives it. The pattern must therefore be one that the competitors of the row can
        // form.
        QTest::addColumn<QStringList>("competitors");
        QTest::addColumn<QString>("drawn"); // the club pattern the draw gave
        QTest::addColumn<int>("pairsBefore");
        QTest::addColumn<QString>("separated"); // the pattern after UnPair
        QTest::addColumn<int>("pairsAfter");
        const QStringList aab = L("A:1:x,A:1:x,A:1:y");
        QTest::newRow("pair at the top moves apart") << aab << "xxy" << 1 << "xyx" << 0;
        QTest::newRow("no pair") << aab << "xyx" << 0 << "xyx" << 0;
        QTest::newRow("pair at the end of the group") << aab << "yxx" << 1 << "xyx" << 0;
        const QStringList three = L("A:1:x,A:1:x,A:1:x");
        // Three of one club among three give a least of 2 * 3 - 3 - 1 = 2, so there is nothing to
        // gain and the order stays.
        QTest::newRow("three club-mates in a group of three") << three << "xxx" << 2 << "xxx" << 2;
        const QStringList aabb = L("A:1:x,A:1:x,A:1:y,A:1:y");
        QTest::newRow("two pairs") << aabb << "xxyy" << 2 << "xyxy" << 0;
        // Moving the second of a pair one place down would only swap two club-mates here.
        const QStringList five = L("A:1:x,A:1:x,A:1:x,A:1:y,A:1:y");
        QTest::newRow("needs a move of more than one place")
            << five << "yxxxy" << 2 << "xyxyx" << 0;
        // Groups and classes are walls: no move crosses them.
        const QStringList groups = L("A:1:x,A:1:x,A:2:x,A:2:y");
        QTest::newRow("pair across a group boundary is none")
            << groups << "xx|xy" << 1 << "xx|xy" << 1;
        // The x that ends class A and the x that starts class B are no pair. Only class B is
        // rearranged, from xxy to xyx, and class A keeps yx.
        const QStringList classes = L("A::x,A::y,B::x,B::x,B::y");
        QTest::newRow("classes separately") << classes << "yx|xxy" << 1 << "yx|xyx" << 0;
        // Competitors without a club are nobody's club-mates, each other's neither.
        const QStringList blanks = L("A:1:,A:1:,A:1:x,A:1:x");
        QTest::newRow("blank clubs are no club") << blanks << "  xx" << 1 << " x x" << 0;
        // Region instead of club: the fourth field.
        const QStringList regions = L("A:1:x:r,A:1:y:r,A:1:z:q");
        QTest::newRow("club mates by region") << regions << "rrq" << 1 << "rqr" << 0;
    }
    void unPair() {
        QFETCH(QStringList, competitors);
        QFETCH(QString, drawn);
        QFETCH(int, pairsBefore);
        QFETCH(QString, separated);
        QFETCH(int, pairsAfter);
        const TCompetitorTable table = eventOf(competitors);
        // Three colons mean that a row has the fourth field, which only the region row uses. So
        // the row needs no column of its own to ask for the comparison by region.
        const bool byRegion = competitors.first().count(u':') == 3;
        // Find a seed that draws the wanted order.
        quint32 seed = 0;
        // Held by a pointer so that a fresh draw can be made for each seed, as the seed is given
        // at construction, and so that the matching one is still there after the loop.
        std::unique_ptr<StartDraw> draw;
        for (; seed < 5000; ++seed) {
            draw = std::make_unique<StartDraw>(table, English, fixedSeed(seed));
            chooseAll(*draw);
            // Changing the club field builds the list again, so it has to be done before the
            // pattern is read. Done after the match, it would discard the order that was found.
            if (byRegion)
                draw->setClubField(QStringLiteral("REGION"));
            if (clubPattern(*draw) == drawn)
                break;
        }
        // A search without a match leaves seed at 5000 with the last draw still in place. Stopping
        // here keeps the checks below from judging an order that the row did not ask for.
        QVERIFY2(seed < 5000, "no seed draws that order");
        QCOMPARE(draw->pairCount(), pairsBefore);
        draw->unPair();
        QCOMPARE(clubPattern(*draw), separated);
        QCOMPARE(draw->pairCount(), pairsAfter);
    }

    // For many seeds, every class and group of every mix ends with the fewest club-mate pairs
    // any order of it allows, holding the same competitors as drawn.
    void separationReachesTheLeast_data() {
        // The rows give no expected order. The test works out the least number of pairs for each
        // run from its size and its largest club, so a new mix needs no further figures.
        QTest::addColumn<QString>("mix");
        QTest::addColumn<int>("groups");
        // 30 of 50 in one club: at least 60 - 50 - 1 = 9 pairs must remain.
        QTest::newRow("one dominant club") << "x30 y6 z4 w5 _5" << 1;
        QTest::newRow("dominant club with blanks") << "x20 _15" << 1;
        QTest::newRow("half in one club") << "x25 y10 z10 w5" << 1;
        QTest::newRow("all blank") << "_40" << 1;
        QTest::newRow("two equal clubs") << "x25 y25" << 1;
        // 13 and 12 just fit, as 26 - 25 - 1 = 0, but only by alternating strictly with x at both
        // ends. A single misplaced competitor would show as a pair.
        QTest::newRow("two clubs, one more") << "x13 y12" << 1;
        QTest::newRow("many small clubs") << "a3 b5 c2 d4 e1 f6 g3 h2 i5 j1 k4 _4" << 1;
        QTest::newRow("one competitor") << "x1" << 1;
        QTest::newRow("one club only") << "x7" << 1;
        // Groups are handed out in turn, so class A has six in each group, four of them of club x,
        // with a least of 8 - 6 - 1 = 1. Group 2 of the third class is three of club a, where both
        // pairs must stay.
        QTest::newRow("classes and groups") << "x12 y4 _2 / x3 y3 z3 / a8 b1 c1 / _2 q2" << 3;
    }
    void separationReachesTheLeast() {
        QFETCH(QString, mix);
        QFETCH(int, groups);
        const TCompetitorTable table = eventOf(mixOf(mix, groups));
        for (quint32 seed = 1; seed <= 150; ++seed) {
            StartDraw draw(table, English, fixedSeed(seed));
            chooseAll(draw);
            const auto runs = runsOf(draw);
            // The keys of each run are saved before unPair(), since afterwards the drawn order is
            // gone.
            QList<QStringList> drawnRuns;
            for (const auto &[begin, end] : runs)
                drawnRuns.append(column(draw, &DrawEntry::key).mid(begin, end - begin));
            draw.unPair();
            // The boundaries must be the same after separating. This also allows the old run
            // positions to be used on the new list below.
            QCOMPARE(runsOf(draw), runs);
            int pairs = 0;
            for (int r = 0; r < runs.size(); ++r) {
                const auto [begin, end] = runs[r];
                QStringList keys = column(draw, &DrawEntry::key).mid(begin, end - begin);
                QStringList drawn = drawnRuns[r];
                // Both sides are sorted because only the order inside a run may change. Equal
                // sorted keys mean that nobody was lost, doubled or moved to another class or
                // group.
                std::sort(keys.begin(), keys.end());
                std::sort(drawn.begin(), drawn.end());
                QCOMPARE(keys, drawn);
                const auto [mates, least] = matesAndLeast(draw, begin, end);
                QVERIFY2(mates == least, qPrintable(QStringLiteral("seed %1, run %2: %3 pairs, "
                                                                   "least %4: %5")
                                                        .arg(seed)
                                                        .arg(r)
                                                        .arg(mates)
                                                        .arg(least)
                                                        .arg(clubPattern(draw))));
                pairs += mates;
            }
            // pairCount() has to agree with the pairs counted here run by run, so it may not count
            // neighbours across a boundary.
            QCOMPARE(draw.pairCount(), pairs);
        }
    }

    // The separated order is as random as the draw: the same seed gives the same order, other
    // seeds other orders, and a large club is spread over the whole class rather than put at
    // its front.
    void separatedOrderFollowsTheSeed() {
        // Ten of club x among 100, 84 of them without a club, can be separated in a great many
        // ways. So the result can vary with the seed, and a bias towards one end would show.
        const TCompetitorTable table = eventOf(mixOf(QStringLiteral("x10 y3 z3 _84"), 1));
        // Builds a new draw on each call, so that two calls with the same seed share nothing but
        // the table, and equal results come from the seed alone.
        const auto separated = [&](quint32 seed) {
            StartDraw draw(table, English, fixedSeed(seed));
            chooseAll(draw);
            draw.unPair();
            return column(draw, &DrawEntry::key);
        };
        QCOMPARE(separated(5), separated(5));
        QSet<QString> orders;
        double positionSum = 0;
        int xs = 0;
        for (quint32 seed = 1; seed <= 100; ++seed) {
            const QStringList keys = separated(seed);
            orders.insert(keys.join(u','));
            for (int i = 0; i < keys.size(); ++i) {
                // mid(1) drops the letter in front of the key's number. The numbers start at 0, so
                // 0 to 9 are the first ten rows.
                if (keys[i].mid(1).toInt() < 10) { // the first ten of the table are club x
                    positionSum += i;
                    ++xs;
                }
            }
        }
        QCOMPARE(orders.size(), 100);
        // Places run from 0 to 99, hence the division by 99. An even spread gives about 0.5, while
        // club x on every second place from the front (0, 2, ... 18) would give 9 / 99, about
        // 0.09, and fail the check below.
        const double meanPlace = positionSum / xs / 99.0; // 0 the first place, 1 the last
        QVERIFY2(meanPlace > 0.4 && meanPlace < 0.6, qPrintable(QString::number(meanPlace)));
    }

    void pairsAndMoves() {
        // In the wanted order places 0 to 2 are class A group 1, place 3 is group 2 and places 4
        // to 6 are class B. The three neighbouring entries of club y stand in three different
        // runs, so they must not count as pairs.
        const TCompetitorTable table = eventOf(L("A:1:x,A:1:x,A:1:y,A:2:y,B:1:y,B:1:x,B:1:x"));
        quint32 seed = 0;
        std::unique_ptr<StartDraw> draw;
        for (; seed < 5000; ++seed) {
            draw = std::make_unique<StartDraw>(table, English, fixedSeed(seed));
            chooseAll(*draw);
            if (clubPattern(*draw) == QLatin1String("xxy|y|yxx"))
                break;
        }
        QVERIFY(seed < 5000);
        QCOMPARE(draw->pairCount(), 2);
        // nextPair() gives the place of the second competitor of the next pair after the given
        // place: 1 for the pair at 0 and 1, then 6 for the pair at 5 and 6, then -1 when there are
        // no more.
        QCOMPARE(draw->nextPair(0), 1);
        QCOMPARE(draw->nextPair(1), 6);
        QCOMPARE(draw->nextPair(6), -1);
        // Moves stay inside class and group.
        QVERIFY(!draw->canLineUp(0));
        QVERIFY(draw->canLineDown(1));
        QVERIFY(!draw->canLineDown(2)); // group 2 below
        QVERIFY(!draw->canLineUp(3));
        QVERIFY(!draw->canLineDown(3)); // class B below
        QVERIFY(!draw->canLineDown(6));
        QVERIFY(!draw->lineDown(2));
        // Swaps places 4 and 5, turning yxx into xyx in class B; the pair at 5 and 6 is gone.
        QVERIFY(draw->lineUp(5));
        QCOMPARE(clubPattern(*draw), QStringLiteral("xxy|y|xyx"));
        QCOMPARE(draw->pairCount(), 1);
        // Swaps places 1 and 2, which resolves the remaining pair in class A.
        QVERIFY(draw->lineDown(1));
        QCOMPARE(clubPattern(*draw), QStringLiteral("xyx|y|xyx"));
        QCOMPARE(draw->pairCount(), 0);
    }

    void split_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("expected"); // the groups of the entries in list order
        // The expected sizes follow n / groups rounded to the nearest whole number, with the last
        // group taking what is left. 10 in 3 gives 3, 3 and 4; 11 in 3 gives 4, 4 and 3.
        QTest::newRow("10 in 3") << 10 << "3"
                                 << "1112223333";
        QTest::newRow("11 in 3") << 11 << "3"
                                 << "11112222333";
        QTest::newRow("4 in 3") << 4 << "3"
                                << "1233";
        QTest::newRow("5 in 3") << 5 << "3"
                                << "11223";
        // Groups are not left empty in the middle: with fewer competitors than groups each gets
        // one, counted from 1, and the higher groups are not used.
        QTest::newRow("2 in 3") << 2 << "3"
                                << "12";
        QTest::newRow("6 in 1") << 6 << "1"
                                << "111111";
        QTest::newRow("0 counts as 1") << 4 << "0"
                                       << "1111";
        QTest::newRow("no number: 1") << 3 << ""
                                      << "111";
        QTest::newRow("more groups than competitors") << 3 << "9"
                                                      << "123";
        QTest::newRow("a single competitor keeps its group") << 1 << "3"
                                                             << "7";
    }
    void split() {
        QFETCH(int, n);
        QFETCH(QString, groups);
        QFETCH(QString, expected);
        QStringList competitors;
        // Everyone starts in group 7, which no split in these rows hands out, so a 7 in the result
        // can only be a group that was left alone.
        for (int i = 0; i < n; ++i)
            competitors.append(QStringLiteral("A:7"));
        const TCompetitorTable table = eventOf(competitors);
        StartDraw draw(table, English, fixedSeed(3));
        chooseAll(draw);
        draw.splitToGroups(groups);
        // The groups can be joined without a separator because each is a single digit here.
        QCOMPARE(column(draw, &DrawEntry::group).join(QString()), expected);
    }

    void splitRunsPerClass() {
        // Classes of 10 and 5 (one of them written in two cases), each split by itself; the
        // order is kept and so are numbers given before.
        QStringList competitors;
        for (int i = 0; i < 10; ++i)
            competitors.append(QStringLiteral("A:"));
        for (int i = 0; i < 5; ++i)
            competitors.append(i % 2 ? QStringLiteral("b:") : QStringLiteral("B:"));
        const TCompetitorTable table = eventOf(competitors);
        StartDraw draw(table, English, fixedSeed(5));
        chooseAll(draw);
        const QStringList keys = column(draw, &DrawEntry::key);
        QCOMPARE(draw.setNumbers(QStringLiteral("201"), QStringLiteral("2")), QString());
        draw.splitToGroups(QStringLiteral("3"));
        // Ten competitors become 3, 3 and 4, then the count starts again for the five of class B
        // as 2, 2 and 1. B and b have to be taken as one class for that.
        QCOMPARE(column(draw, &DrawEntry::group).join(QString()),
                 QStringLiteral("111222333311223"));
        QCOMPARE(column(draw, &DrawEntry::key), keys);
        // The 15th entry got 201 + 14 * 2 = 229, and the split after it left the number in place.
        QCOMPARE(draw.entries()[14].number, QStringLiteral("229"));
        // A rebuild discards groups and numbers.
        draw.setClubField(QStringLiteral("TEAM"));
        QCOMPARE(column(draw, &DrawEntry::group).join(QString()), QString(15, u' '));
        QVERIFY(!column(draw, &DrawEntry::number).contains(QStringLiteral("229")));
    }

    void numbers_data() {
        QTest::addColumn<QStringList>("outside"); // numbers held by class B (not drawn)
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("increment");
        QTest::addColumn<QString>("inUse");
        QTest::addColumn<QString>("given"); // the numbers of the list, joined by ","
        QTest::newRow("101 to 110") << QStringList{} << "101"
                                    << "1"
                                    << ""
                                    << "101,102,103,104,105,106,107,108,109,110";
        // Numbers 101 to 110 would include 105, which a competitor outside the list holds.
        // setNumbers() returns that number and leaves the list with the numbers it had, 1 to 10.
        QTest::newRow("105 held outside") << L("105") << "101"
                                          << "1"
                                          << "105"
                                          << "1,2,3,4,5,6,7,8,9,10";
        QTest::newRow("the list's own numbers are free") << QStringList{} << "1"
                                                         << "1"
                                                         << ""
                                                         << "1,2,3,4,5,6,7,8,9,10";
        // A first number that cannot be read counts as 101. The 103 held outside does no harm,
        // because with a step of 10 the series goes from 101 straight to 111.
        QTest::newRow("step and defaults") << L("103") << "x"
                                           << "10"
                                           << ""
                                           << "101,111,121,131,141,151,161,171,181,191";
    }
    void numbers() {
        QFETCH(QStringList, outside);
        QFETCH(QString, first);
        QFETCH(QString, increment);
        QFETCH(QString, inUse);
        QFETCH(QString, given);
        QStringList competitors;
        for (int i = 0; i < 10; ++i)
            competitors.append(QStringLiteral("A:"));
        for (int i = 0; i < outside.size(); ++i)
            competitors.append(QStringLiteral("B:"));
        TCompetitorTable table = eventOf(competitors);
        // Rows 0 to 9 are the ten of class A, so the outsiders begin at row 10. Their numbers from
        // eventOf() are replaced by those of the test row.
        for (int i = 0; i < outside.size(); ++i)
            table.SetFieldValue(10 + i, QStringLiteral("NUMBER"), outside[i]);
        StartDraw draw(table, English, fixedSeed(11));
        draw.open();
        // Index 0 is class A. Class B stays unchosen, which is what makes its numbers count as
        // held outside.
        draw.addClasses({0});
        // The numbers of the table in list order before the numbers are given.
        QStringList before = column(draw, &DrawEntry::number);
        std::sort(before.begin(), before.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(before.join(u','), QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
        QCOMPARE(draw.setNumbers(first, increment), inUse);
        QStringList numbers = column(draw, &DrawEntry::number);
        // After a refusal the entries still hold their old numbers in drawn order, so they are
        // sorted to be comparable. When numbers were given they must already rise down the list,
        // and sorting would hide a mistake.
        if (!inUse.isEmpty())
            std::sort(numbers.begin(), numbers.end(),
                      [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(numbers.join(u','), given);
    }

    void numbersTwiceInOneOpening() {
        // The list's own numbers are the ones the table holds: after 201.., numbers from 1 again
        // do not clash with the 1..10 the list still holds in the table.
        QStringList competitors;
        for (int i = 0; i < 10; ++i)
            competitors.append(QStringLiteral("A:"));
        competitors.append(QStringLiteral("B:"));
        TCompetitorTable table = eventOf(competitors);
        table.SetFieldValue(10, QStringLiteral("NUMBER"), QStringLiteral("205"));
        StartDraw draw(table, English, fixedSeed(6));
        draw.open();
        draw.addClasses({0});
        // 201 to 210 would hit the 205 of the competitor in class B, so this first attempt gives
        // nothing.
        QCOMPARE(draw.setNumbers(QStringLiteral("201"), QStringLiteral("1")),
                 QStringLiteral("205"));
        // This sets 301 to 310 in the list only; the table still holds 1 to 10 for the same ten
        // competitors. The call after it succeeds because those holders are in the list
        // themselves.
        QCOMPARE(draw.setNumbers(QStringLiteral("301"), QStringLiteral("1")), QString());
        QCOMPARE(draw.setNumbers(QStringLiteral("1"), QStringLiteral("1")), QString());
        QCOMPARE(column(draw, &DrawEntry::number).first(), QStringLiteral("1"));
    }

    void times() {
        const TCompetitorTable table = eventOf(L("A:,A:,B:,B:,B:"));
        StartDraw draw(table, English, fixedSeed(2));
        chooseAll(draw);
        // One sequence in list order across the classes.
        QVERIFY(draw.setTimes(QStringLiteral("11:01:00"), QStringLiteral("60")));
        QCOMPARE(column(draw, &DrawEntry::start),
                 L("11:01:00,11:02:00,11:03:00,11:04:00,11:05:00"));
        // Past midnight the times of day go on from 00:00:00.
        QVERIFY(draw.setTimes(QStringLiteral("23:59:30"), QStringLiteral("15")));
        QCOMPARE(column(draw, &DrawEntry::start),
                 L("23:59:30,23:59:45,00:00:00,00:00:15,00:00:30"));
        // A step that is no number counts as 0, so the call succeeds and everyone gets the first
        // time.
        QVERIFY(draw.setTimes(QStringLiteral("10:00:00"), QStringLiteral("x")));
        const QStringList same = column(draw, &DrawEntry::start);
        QCOMPARE(same.count(QStringLiteral("10:00:00")), same.size());
    }

    void timesOverADayRefused_data() {
        QTest::addColumn<int>("competitors");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("given");
        QTest::addColumn<QString>("last");
        // What counts is the distance from the first start to the last, (n - 1) * step. 1439 * 60
        // is 86340 seconds, under the 86400 of a day, and ends at 10:59:00; one more competitor
        // makes it 86400 and is refused.
        QTest::newRow("last a minute short of a day") << 1440 << "60" << true << "10:59:00";
        QTest::newRow("last a day after the first") << 1441 << "60" << false << "";
        QTest::newRow("two a day apart") << 2 << "86400" << false << "";
        // With a single competitor the distance is 0 whatever the step, so even a step longer than
        // a day is accepted.
        QTest::newRow("one with any step") << 1 << "90000" << true << "11:00:00";
    }
    void timesOverADayRefused() {
        QFETCH(int, competitors);
        QFETCH(QString, step);
        QFETCH(bool, given);
        QFETCH(QString, last);
        QStringList all;
        for (int i = 0; i < competitors; ++i)
            all.append(QStringLiteral("A:"));
        const TCompetitorTable table = eventOf(all);
        StartDraw draw(table, English, fixedSeed(3));
        chooseAll(draw);
        QCOMPARE(draw.setTimes(QStringLiteral("11:00:00"), step), given);
        const QStringList starts = column(draw, &DrawEntry::start);
        if (given) {
            QCOMPARE(starts.first(), QStringLiteral("11:00:00"));
            QCOMPARE(starts.last(), last);
        } else {
            // A start that has not been set is one space, so as many spaces as competitors means
            // that a refused call has not filled even part of the list.
            QCOMPARE(starts.count(QStringLiteral(" ")), competitors); // nothing changed
        }
    }

    void writeAndFlush() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        TCompetitorTable table = eventOf(L("A:,A:,A:,B:"));
        // The competitor of class B has a start time already, so the check of 12:01:30 at the end
        // shows that the draw replaces an old value.
        table.SetFieldValue(3, QStringLiteral("START"), QStringLiteral("09:00:00"));
        TEventSettings settings;
        SleepingPump pump;
        TEventJournal journal(table, settings, pump);
        journal.setDatabasePath(db);
        QVERIFY(journal.OptimizationClick().ok);

        StartDraw draw(table, English, fixedSeed(9));
        chooseAll(draw);
        draw.splitToGroups(QStringLiteral("2"));
        QVERIFY(draw.setNumbers(QStringLiteral("31"), QStringLiteral("1")).isEmpty());
        QVERIFY(draw.setTimes(QStringLiteral("12:00:00"), QStringLiteral("30")));
        // The keys are taken before the deletion. The list is in class order, so places 0 to 2 are
        // the drawn order of class A and place 3 is the one competitor of B.
        const QStringList keys = column(draw, &DrawEntry::key);
        // A competitor deleted while the window is open is skipped.
        table.DeleteRow(table.IndexOfKey(keys.at(1)));
        const StartDraw::Written written = draw.write(table, journal);
        QVERIFY(written.error.isEmpty());
        QVERIFY(written.result.ok);
        QCOMPARE(written.keys, (QStringList{keys[0], keys[2], keys[3]}));
        QVERIFY(journal.PendingChanges().isEmpty()); // written by the merged save

        // The results are read back through a second table and journal, so the checks below see
        // what reached the file and not what the first table holds in memory.
        TCompetitorTable loaded;
        TEventSettings loadedSettings;
        TEventJournal reader(loaded, loadedSettings, pump);
        reader.setDatabasePath(db);
        QVERIFY(reader.loadAllWithoutWriting().ok);
        const auto field = [&](const QString &key, const char *name) {
            return loaded.FieldValue(loaded.IndexOfKey(key), QString::fromLatin1(name));
        };
        QCOMPARE(field(keys[0], "NUMBER"), QStringLiteral("31"));
        QCOMPARE(field(keys[0], "ZABEG"), QStringLiteral("1"));
        QCOMPARE(field(keys[0], "START"), QStringLiteral("12:00:00"));
        QCOMPARE(field(keys[2], "ZABEG"), QStringLiteral("2"));
        // The deleted competitor's number 32 and start are left unused. Those after it keep what
        // the list showed, so the fourth entry has 34 and 12:00:00 plus 3 * 30 seconds.
        QCOMPARE(field(keys[3], "NUMBER"), QStringLiteral("34"));
        // The single competitor of B kept its blank group, written without padding.
        QCOMPARE(loaded.FieldAt(loaded.IndexOfKey(keys[3]), 17), QStringLiteral(" "));
        QCOMPARE(field(keys[3], "START"), QStringLiteral("12:01:30"));
    }

    // Another terminal changed a drawn competitor's club, and gave one of the draw's numbers
    // to a competitor outside it, after this terminal read the file: the draw writes only its
    // three fields (the club stays), and a number held elsewhere stops it with the holder named.
    void writeMergesOntoTheFile() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        TCompetitorTable table = eventOf(L("A:,A:,B:"));
        TEventSettings settings;
        SleepingPump pump;
        TEventJournal journal(table, settings, pump);
        journal.setDatabasePath(db);
        QVERIFY(journal.OptimizationClick().ok);
        // A second table and journal on the same file play the other terminal. The two sides have
        // nothing but the file and the pump in common, so changes pass between them only through
        // the journals.
        TCompetitorTable other;
        TEventSettings otherSettings;
        TEventJournal otherJournal(other, otherSettings, pump);
        otherJournal.setDatabasePath(db);
        QVERIFY(otherJournal.loadAllWithoutWriting().ok);
        // A failed QVERIFY here returns from the lambda and not from the test, so the failure is
        // recorded but the test runs on.
        const auto otherSets = [&](int row, const char *field, const char *value) {
            other.SetFieldValue(row, QString::fromLatin1(field), QString::fromLatin1(value));
            otherJournal.QueueChange(row);
            QVERIFY(otherJournal.SaveChangesClick().ok);
        };
        otherSets(0, "TEAM", "Oka");

        StartDraw draw(table, English, fixedSeed(3));
        draw.open();
        // The index is looked up by name and only class A is chosen, which leaves row 2, in class
        // B, outside the draw.
        draw.addClasses({int(draw.classList().indexOf(QStringLiteral("A")))});
        QCOMPARE(draw.count(), 2);
        QVERIFY(draw.setNumbers(QStringLiteral("31"), QStringLiteral("1")).isEmpty());
        draw.setTimes(QStringLiteral("12:00:00"), QStringLiteral("60"));
        // This comes after setNumbers() has accepted 31 and 32. The first table still shows 3 for
        // that competitor, so the clash can be found only when write() compares with the file.
        otherSets(2, "NUMBER", "32");
        StartDraw::Written written = draw.write(table, journal);
        QCOMPARE(written.numberInUse.number, QStringLiteral("32"));
        QCOMPARE(written.numberInUse.key, table.KeyAt(2));
        QVERIFY(written.keys.isEmpty());
        // The clash stops the whole write: the start times, which clash with nothing, are not put
        // into the table either.
        QCOMPARE(table.FieldValue(0, QStringLiteral("START")), QStringLiteral(" "));

        // The same draw can be written after new numbers are given; the list and its start times
        // survive the refused write. 41 and 42 are held by nobody.
        QVERIFY(draw.setNumbers(QStringLiteral("41"), QStringLiteral("1")).isEmpty());
        written = draw.write(table, journal);
        QVERIFY(written.result.ok);
        QCOMPARE(written.keys.size(), 2);
        // Brings the other terminal's table up to date with the file, so that the checks below see
        // what the draw wrote.
        QVERIFY(otherJournal.ClockPanelClick().ok);
        QCOMPARE(other.FieldValue(0, QStringLiteral("TEAM")), QStringLiteral("Oka"));
        // Which of the two in class A starts first depends on the draw, so the test asks only that
        // a time is there and not which one.
        QVERIFY(other.FieldValue(0, QStringLiteral("START")) != QStringLiteral(" "));
        QCOMPARE(other.FieldValue(2, QStringLiteral("NUMBER")), QStringLiteral("32"));
    }

    void writeRefusesShortRecords() {
        TCompetitorTable table = eventOf(L("A:,A:"));
        // Cuts the second record down to two fields, so it has no place for a start time.
        table.SetFields(1, {QStringLiteral("2"), QStringLiteral("A")});
        TEventSettings settings;
        SleepingPump pump;
        TEventJournal journal(table, settings, pump);
        StartDraw draw(table, English, fixedSeed(1));
        chooseAll(draw);
        QVERIFY(draw.setTimes(QStringLiteral("10:00:00"), QStringLiteral("60")));
        // Setting times on the list worked, as the list does not need the missing fields. The
        // short record matters only when the values go back into the table.
        const StartDraw::Written written = draw.write(table, journal);
        QVERIFY(!written.error.isEmpty());
        QVERIFY(written.keys.isEmpty());
        // Row 0 has a full record and could have been written, but it must stay blank too: one
        // short record stops the write for the whole list.
        QCOMPARE(table.FieldValue(0, QStringLiteral("START")), QStringLiteral(" "));
    }

    void entryText() {
        // Nine texts in the order in which text() puts them out. The class name contains a
        // quotation mark, and the expected line shows it doubled and the field enclosed in
        // quotation marks.
        const QStringList f = L("000, 1,000123,7,M\"21,J.Doe,Club|x, ,c000001");
        const DrawEntry e{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
        QCOMPARE(e.text(), QStringLiteral("000| 1|000123|7|\"M\"\"21\"|J.Doe|Club|x| |c000001"));
    }
};

// Runs the tests with a QCoreApplication and no GUI, so no display is needed. The .moc file is
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStartDraw)
#include "test_startdraw.moc"

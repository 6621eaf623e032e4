// What the finish desk prints and exports, without painting: a split ticket's contents, the
// results as a printed list and the IOF XML result list.
#include "iofresults.h"
#include "iofschema.h"
#include "localfolder.h"
#include "resultlist.h"
#include "resultsfixture.h"
#include "splitticket.h"
#include "translationtable.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

using Row = QStringList;

// Turns ticket rows into plain strings so a whole ticket compares with literals in one step. The
// field order here and in the expected rows of ticketContent_data must change together.
QList<Row> ticketRows(const SplitTicket &t) {
    QList<Row> rows;
    for (const SplitTicket::Row &r : t.rows)
        rows.append({r.index, r.control, r.leg, r.total, r.place});
    return rows;
}

QList<Row> lineTexts(const ListGroup &g) {
    QList<Row> rows;
    for (const QList<ListCell> &line : g.lines) {
        Row row;
        for (const ListCell &c : line)
            row.append(c.text);
        rows.append(row);
    }
    return rows;
}

// One PersonResult as the document gives it.
struct Person {
    // Values stay the raw text of the XML. An element the document leaves out keeps its field
    // empty, which is how the tests check that a position or a time is absent.
    QString bib, position, status, time, behind, start, finish;
    QStringList splits; // "code=time" or "code Missing"
};

// Gathers one Person per PersonResult, keyed by bib number, so a repeated bib would keep the last
// one. Class names are appended to classes, which is not cleared first. On malformed XML the loop
// ends early with the persons read so far, so iofResultList validates each document before.
QHash<QString, Person> persons(const QByteArray &xml, QStringList *classes) {
    QHash<QString, Person> out;
    QXmlStreamReader r(xml);
    Person p;
    QString code, splitStatus, splitTime;
    while (!r.atEnd()) {
        r.readNext();
        // A view into the reader's current token, so it must not be compared again once
        // readElementText has moved on; the else-if chain sees to that. StartTime waits for a bib,
        // because readElementText raises an error at nested elements.
        const QStringView name = r.name();
        if (r.isStartElement()) {
            if (name == u"PersonResult")
                p = Person();
            else if (name == u"ClassResult") {
                // The first child of ClassResult is taken for the Class and its first child for
                // the Name, whatever their tags. An Id ahead of the Name would come out as the
                // class name.
                r.readNextStartElement(); // Class
                r.readNextStartElement(); // its Name
                classes->append(r.readElementText());
            } else if (name == u"SplitTime") {
                splitStatus = r.attributes().value(QStringLiteral("status")).toString();
                // A Time goes to the person while code is empty and to the split once it is set.
                // Inside a SplitTime the ControlCode must therefore come before the Time.
                code.clear();
                splitTime.clear();
            } else if (name == u"ControlCode")
                code = r.readElementText();
            else if (name == u"BibNumber")
                p.bib = r.readElementText();
            else if (name == u"Position")
                p.position = r.readElementText();
            else if (name == u"Status")
                p.status = r.readElementText();
            else if (name == u"TimeBehind")
                p.behind = r.readElementText();
            else if (name == u"StartTime" && !p.bib.isEmpty())
                p.start = r.readElementText();
            else if (name == u"FinishTime")
                p.finish = r.readElementText();
            else if (name == u"Time")
                (code.isEmpty() ? p.time : splitTime) = r.readElementText();
        } else if (r.isEndElement()) {
            if (name == u"SplitTime") {
                p.splits.append(splitStatus.isEmpty() ? code + u'=' + splitTime
                                                      : code + u' ' + splitStatus);
                // p starts afresh at the next PersonResult but code does not. Left at 33, it would
                // send the next person's own Time into splitTime and leave p.time empty.
                code.clear();
            } else if (name == u"PersonResult")
                out.insert(p.bib, p);
        }
    }
    return out;
}

} // namespace

class TestFinishPrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The ticket of an OK read and of a mispunch: each control with its leg, its time since the
    // start and the leg's place in the class, then the finish; a leg after a missing control is
    // no leg of the course and has no place.
    void ticketContent_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("facts"); // time, place, status, missing
        QTest::addColumn<QList<Row>>("rows");
        QTest::newRow("OK") << QStringLiteral("101") << QStringList{"0:30:00", "2", "OK", ""}
                            << QList<Row>{{"1", "31", "5:00", "5:00", "4"},
                                          {"2", "32", "5:00", "10:00", "1"},
                                          {"3", "33", "5:00", "15:00", "2"},
                                          {"", "Finish", "15:00", "30:00", "2"}};
        // With 32 missing, the leg to 33 runs from the last control taken: 16:00 − 4:00 = 12:00,
        // without a place. The finish leg, 36:00 − 16:00 = 20:00, starts at a control that was
        // taken and is ranked again, although a mispunch has no overall place.
        QTest::newRow("mispunch") << QStringLiteral("103")
                                  << QStringList{"0:36:00", "", "Mispunch", "32"}
                                  << QList<Row>{{"1", "31", "4:00", "4:00", "2"},
                                                {"2", "32", "–", "–", ""},
                                                {"3", "33", "12:00", "16:00", ""},
                                                {"", "Finish", "20:00", "36:00", "4"}};
        // Without a finish there is no finish row and no time, yet the legs run are still ranked
        // against the class. The 5:00 to control 33 equals that of 101, and both show place 2:
        // equal legs share a place.
        QTest::newRow("no finish")
            << QStringLiteral("104") << QStringList{"", "", "Did not finish", ""}
            << QList<Row>{{"1", "31", "3:00", "3:00", "1"},
                          {"2", "32", "6:00", "9:00", "3"},
                          {"3", "33", "5:00", "14:00", "2"}};
    }
    void ticketContent() {
        QFETCH(QString, number);
        QFETCH(QStringList, facts);
        QFETCH(QList<Row>, rows);
        ResultsFixture f;
        const FinishEntry &e = f.entry(number.toLatin1().constData());
        const SplitTicket t = SplitTicket::of(f.results, e, f.courses, QStringLiteral("Spring cup"),
                                              FinishTexts(), QDateTime());
        QCOMPARE((QStringList{t.time, t.place, t.status, t.missing}), facts);
        QCOMPARE(t.cls, QStringLiteral("M21"));
        QCOMPARE(t.number, number);
        QCOMPARE(ticketRows(t), rows);
    }

    // Places and time behind the winner per class, the others' statuses in place of a time.
    void resultListContent() {
        ResultsFixture f;
        // The members are filled by position: after the data come the splits flag, the class to
        // print (empty for all of them) and the two sets of texts.
        const ResultListRequest request{f.table, f.event, f.results, f.courses, false, {}, {}, {}};
        const ListDocument doc = request.document();
        QCOMPARE(doc.title.constFirst().text, QStringLiteral("Spring cup"));
        QCOMPARE(doc.listName, QStringLiteral("Results"));
        Row headings;
        for (const ListCell &c : doc.columnHeadings)
            headings.append(c.text);
        QCOMPARE(headings, (Row{"Place", "Number", "Competitor", "Club", "Result", "Behind"}));
        QCOMPARE(doc.groups.size(), 2);
        QCOMPARE(doc.groups.at(0).heading, QStringLiteral("M21"));
        // 102 stands before 101, so the result and not the number orders the lines. Time behind is
        // 30:00 − 25:00 = +5:00 and stays blank for the winner; those without an OK have neither a
        // place nor a time behind.
        QCOMPARE(lineTexts(doc.groups.at(0)),
                 (QList<Row>{{"1", "102", "Petrov Ilya", "Spartak", "0:25:00", ""},
                             {"2", "101", "Ivanov Petr", "Dynamo", "0:30:00", "+5:00"},
                             {"", "103", "Sidorov Gleb", "", "Mispunch", ""},
                             {"", "104", "Kuznetsov Oleg", "", "Did not finish", ""},
                             {"", "105", "Smirnov Yuri", "", "Disqualified", ""},
                             {"", "106", "Popov Ivan", "", "Did not start", ""}}));
        QCOMPARE(lineTexts(doc.groups.at(1)),
                 (QList<Row>{{"1", "201", "Orlova Anna", "Dynamo", "0:40:00", ""}}));
    }

    // With splits each competitor has a second line, its splits across the columns after the
    // number; one class alone when asked.
    void resultListSplits() {
        ResultsFixture f;
        const ResultListRequest request{f.table, f.event, f.results, f.courses, true, {}, {}, {}};
        const ListDocument doc = request.document();
        QCOMPARE(doc.listName, QStringLiteral("Results with splits"));
        const ListGroup &m21 = doc.groups.at(0);
        // Six competitors with two lines each. Counted from 0, competitor n has its own line at 2n
        // and its splits at 2n + 1, so index 3 is the second in the list and index 5 the third.
        QCOMPARE(m21.lines.size(), 12);
        const QList<ListCell> &ivanov = m21.lines.at(3);
        QCOMPARE(ivanov.size(), 3);
        QCOMPARE(ivanov.at(2).span, 4);
        // An entry reads control: total (leg, place), so 32 was reached 10:00 after the start by a
        // leg of 5:00 that was the best of the class. The finish goes on a line of its own.
        QCOMPARE(ivanov.at(2).text,
                 QStringLiteral("31: 5:00 (5:00, 4)    32: 10:00 (5:00, 1)    33: 15:00 (5:00, 2)\n"
                                "Finish: 30:00 (15:00, 2)"));
        QVERIFY(m21.lines.at(5).at(2).text.contains(QStringLiteral("32: –    33: 16:00 (12:00)")));
        QVERIFY(listToHtml(doc).contains(QStringLiteral("<td colspan=\"4\"")));

        // The class is asked for as "w21" and found as W21, so the match ignores case.
        const ResultListRequest w21{
            f.table, f.event, f.results, f.courses, true, QStringLiteral("w21"), {}, {}};
        const ListDocument one = w21.document();
        QCOMPARE(one.groups.size(), 1);
        QCOMPARE(one.groups.at(0).lines.at(1).at(2).text,
                 QStringLiteral("Finish: 40:00 (40:00, 1)"));
    }

    // A class on a score course ranks and shows its points: a column of its own in the list
    // (empty for line courses), no time behind, points on the ticket and in the result list.
    void scoreClass() {
        ResultsFixture f;
        Course score;
        score.name = QStringLiteral("S");
        score.classes = {QStringLiteral("W21")};
        score.kind = Course::Kind::Score;
        score.controls = {{CourseControl::Kind::Control, 41, 10},
                          {CourseControl::Kind::Control, 42, 20}};
        f.courses.append(score);
        // The time comes out as 10:50:00 − 10:03:00 = 47 minutes, so the last punch, 240, serves
        // as the finish. Control 41 is punched twice to see its points counted once.
        f.add("202", "W21", "Volkova", "Olga", " ", "10:03:00",
              {{41, "10:05:00"}, {41, "10:10:00"}, {42, "10:20:00"}, {240, "10:50:00"}});
        f.recompute();
        const ResultListRequest request{f.table, f.event, f.results, f.courses, false, {}, {}, {}};
        const ListDocument doc = request.document();
        QCOMPARE(doc.columnHeadings.at(4).text, QStringLiteral("Points"));
        // Points are 10 + 20 = 30, the second punch at 41 adding nothing. Volkova leads with 47
        // minutes against 40, so points rank ahead of time, and Orlova with 0 points still gets a
        // place.
        QCOMPARE(lineTexts(doc.groups.at(1)),
                 (QList<Row>{{"1", "202", "Volkova Olga", "", "30", "0:47:00", ""},
                             {"2", "201", "Orlova Anna", "Dynamo", "0", "0:40:00", ""}}));
        QCOMPARE(lineTexts(doc.groups.at(0)).at(1),
                 (Row{"2", "101", "Ivanov Petr", "Dynamo", "", "0:30:00", "+5:00"}));
        const SplitTicket t =
            SplitTicket::of(f.results, f.entry("202"), f.courses, {}, FinishTexts(), QDateTime());
        QCOMPARE(t.points, QStringLiteral("30"));
        QCOMPARE(t.rows.size(), 3); // the two controls taken and the finish, without places
        QCOMPARE(t.rows.at(0).place, QString());

        // Stands after the list and ticket checks, so that these run even where the macro ends the
        // test for want of a schema.
        IOF_SKIP_WITHOUT_SCHEMA();
        const QByteArray xml = IofResults::WriteResultList(f.table, f.results, f.courses, {},
                                                           QDateTime::currentDateTime());
        QVERIFY(IofSchema::validate(xml).isEmpty());
        QVERIFY(xml.contains("<Score type=\"Points\">30</Score>"));
    }

    // Every text of the ticket and the list that is not the event's own data goes through the
    // translation, and Local/Strings.txt has a Russian line for each.
    void everyTextIsTranslated() {
        ResultsFixture f;
        // Wraps a text in «» so that one which skipped the translation shows up unmarked. The
        // declared QString makes the lambda return a finished string even where + builds a lazy
        // expression over temporaries.
        const auto mark = [](const QString &design) -> QString { return u'«' + design + u'»'; };
        const FinishTexts texts = FinishTexts::translated(mark);
        const SplitTicket t =
            SplitTicket::of(f.results, f.entry("103"), f.courses, QString(), texts, QDateTime());
        QCOMPARE(t.status, QStringLiteral("«Mispunch»"));
        QCOMPARE(t.rows.constLast().control, QStringLiteral("«Finish»"));
        const ResultListRequest request{
            f.table, f.event, f.results, f.courses,
            true,    {},      texts,     ListTexts::translated(mark, FieldLists())};
        const ListDocument doc = request.document();
        QCOMPARE(doc.listName, QStringLiteral("«Results with splits»"));
        for (const ListCell &c : doc.columnHeadings)
            QVERIFY2(c.text.startsWith(u'«'), qPrintable(c.text));
        QCOMPARE(doc.groups.at(0).lines.at(4).at(4).text, QStringLiteral("«Mispunch»"));
        QCOMPARE(doc.texts.pageOf, QStringLiteral("«Page %1 of %2»"));

        const auto lines = LocalFolder({QStringLiteral(ORVANTA_SOURCE_LOCAL)})
                               .readLines(QStringLiteral("Strings.txt"));
        QVERIFY(lines);
        const TranslationTable russian(*lines);
        FinishTexts design;
        // Lacking texts are gathered and reported together, so one run names all the gaps instead
        // of stopping at the first.
        QStringList lacking;
        for (const QString *text : design.all())
            if (russian.lookup(*text).isEmpty())
                lacking.append(*text);
        QVERIFY2(lacking.isEmpty(), qUtf8Printable(lacking.join(u'\n')));
    }

    // The paper and printer of the tickets are this terminal's, kept between runs; a value
    // that is none of the papers gives the 80 mm roll.
    void ticketSettingsAreKept() {
        // Declared before settings so that it is destroyed after it: QSettings writes its file out
        // on destruction, and the folder has to exist until then.
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        QCOMPARE(TicketSettings::load(settings).paper, TicketPaper::Receipt80);
        QVERIFY(!TicketSettings::load(settings).afterEveryRead);
        TicketSettings{TicketPaper::Receipt58, QStringLiteral("Receipt-1"), true}.save(settings);
        const TicketSettings back = TicketSettings::load(settings);
        QCOMPARE(back.paper, TicketPaper::Receipt58);
        QCOMPARE(back.printer, QStringLiteral("Receipt-1"));
        QVERIFY(back.afterEveryRead);
        // The raw key and value are written here, which also pins the stored form: a settings file
        // kept from an earlier run needs both to be understood unchanged.
        settings.setValue(QStringLiteral("Finish/TicketPaper"), QStringLiteral("a4"));
        QCOMPARE(TicketSettings::load(settings).paper, TicketPaper::A4);
        settings.setValue(QStringLiteral("Finish/TicketPaper"), QStringLiteral("57"));
        QCOMPARE(TicketSettings::load(settings).paper, TicketPaper::Receipt80);
    }

    // The result list is valid against the standard's schema: a class result per class (with
    // its course), positions only for OK, statuses mapped, every control of the course a split
    // time and the ones not taken marked missing.
    void iofResultList() {
        IOF_SKIP_WITHOUT_SCHEMA();
        ResultsFixture f;
        const QDateTime now(QDate(2026, 5, 2), QTime(12, 0));
        IofXml::EventInfo event;
        event.name = QStringLiteral("Spring cup");
        const QByteArray xml =
            IofResults::WriteResultList(f.table, f.results, f.courses, event, now);
        const QString invalid = IofSchema::validate(xml);
        QVERIFY2(invalid.isEmpty(), qUtf8Printable(invalid));
        QVERIFY(xml.contains("<Course>\n      <Name>A</Name>\n      <Length>5200</Length>"));

        QStringList classes;
        const QHash<QString, Person> p = persons(xml, &classes);
        QCOMPARE(classes, (QStringList{"M21", "W21"}));
        QCOMPARE(p.size(), 7); // the card nobody has is not a result
        const auto at = [&](int h, int m) {
            return IofXml::DateTimeText(QDateTime(now.date(), QTime(h, m)));
        };
        QCOMPARE(p["102"].position, QStringLiteral("1"));
        // Times are in seconds: 25 minutes are 1500, and the 30 minutes of 101 leave 1800 − 1500 =
        // 300 behind.
        QCOMPARE(p["102"].time, QStringLiteral("1500"));
        QCOMPARE(p["101"].position, QStringLiteral("2"));
        QCOMPARE(p["101"].behind, QStringLiteral("300"));
        QCOMPARE(p["101"].start, at(10, 0));
        QCOMPARE(p["101"].finish, at(10, 30));
        QCOMPARE(p["101"].splits, (QStringList{"31=300", "32=600", "33=900"}));
        QCOMPARE(p["103"].status, QStringLiteral("MissingPunch"));
        QCOMPARE(p["103"].position, QString());
        // Split times count from the start and not from the previous control, so 33 is 16:00 = 960
        // even with 32 missing.
        QCOMPARE(p["103"].splits, (QStringList{"31=240", "32 Missing", "33=960"}));
        QCOMPARE(p["104"].status, QStringLiteral("DidNotFinish"));
        QCOMPARE(p["104"].finish, QString());
        QCOMPARE(p["104"].time, QString());
        QCOMPARE(p["105"].status, QStringLiteral("Disqualified"));
        QCOMPARE(p["105"].position, QString());
        QCOMPARE(p["106"].status, QStringLiteral("DidNotStart"));
        // Splits follow the controls of the course and not the punches, so one who did not start
        // has all three marked missing.
        QCOMPARE(p["106"].splits, (QStringList{"31 Missing", "32 Missing", "33 Missing"}));
        QCOMPARE(p["201"].status, QStringLiteral("OK"));
        QCOMPARE(p["201"].position, QStringLiteral("1"));
        QVERIFY(p["201"].splits.isEmpty());

        const QByteArray one =
            IofResults::WriteResultList(f.table, f.results, f.courses, event, now, "W21");
        QVERIFY(IofSchema::validate(one).isEmpty());
        classes.clear();
        QCOMPARE(persons(one, &classes).keys(), QStringList{"201"});
    }
};

// This main creates a QCoreApplication without a GUI, so the tests above must not create widgets
// or paint.
QTEST_GUILESS_MAIN(TestFinishPrint)
#include "test_finishprint.moc"

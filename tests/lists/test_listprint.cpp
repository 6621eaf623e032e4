// Printed lists painted to PDF and read back with pdftotext.
#include "listpainter.h"
#include "pdftext.h"
#include "printfixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

namespace {

using S = ListOutputSettings;

// M21 of `count` competitors starting a minute apart, then W21 of two.
void fillLongClass(TCompetitorTable &table, int count) {
    // The two extra rounds are the W21 competitors, who start after the whole of M21. Competitor
    // 150 starts at 10 + 150 / 60 = 12 hours and 150 % 60 = 30 minutes, written 12:30:00. Hours
    // are not wrapped, so an index of 840 would give hour 24; `count` has to stay below 839.
    for (int i = 0; i < count + 2; ++i) {
        const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i));
        const bool long_ = i < count;
        table.SetFieldValue(row, QStringLiteral("NUMBER"), QString::number(100 + i));
        table.SetFieldValue(row, QStringLiteral("CLASS"), long_ ? "M21" : "W21");
        table.SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("Runner%1").arg(i));
        table.SetFieldValue(row, QStringLiteral("NAME"), QStringLiteral("Ivan"));
        table.SetFieldValue(row, QStringLiteral("START"),
                            QStringLiteral("%1:%2:00")
                                .arg(10 + i / 60, 2, 10, QLatin1Char('0'))
                                .arg(i % 60, 2, 10, QLatin1Char('0')));
    }
}

} // namespace

// Each test fills its own table and writes a PDF under its own name into the shared directory, so
// none depends on another's output. `QTemporaryDir` removes the directory with its files when the
// test object is destroyed.
class TestListPrint : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // A class too long for one page must go on under its heading, repeated with "(continued)". The
    // test reads the PDF page by page and counts the competitors as it goes, so both the page
    // furniture and the break between lines are covered.
    void longClassContinuesUnderItsHeading() {
        SKIP_WITHOUT_PDFTOTEXT();
        TCompetitorTable table;
        TEventSettings event;
        event.eventTitle = {QStringLiteral("Spring cup")};
        fillLongClass(table, 150);
        const ListDocument doc =
            ListMaker(table, event).make(S::defaults(S::ByClass), {"M21", "W21"}, {});
        const QString path = m_dir.filePath(QStringLiteral("long.pdf"));
        QString error;
        int pages = 0;
        // A fixed moment, because the footer prints it and the text is compared below.
        const QDateTime at(QDate(2026, 5, 2), QTime(9, 41));
        QVERIFY2(ListPainter({}).writePdf(path, doc, at, error, &pages), qPrintable(error));
        // At about 60 lines a page, 152 competitors need three pages or more. That gives at least
        // one page that neither starts nor ends the list.
        QVERIFY(pages >= 3);

        const QString first = pdfText(path, 1);
        QVERIFY(first.contains(QStringLiteral("Spring cup")));
        QVERIFY(first.contains(QStringLiteral("Start list")));
        QVERIFY(first.contains(QStringLiteral("Runner0 Ivan")));
        QVERIFY(!first.contains(QStringLiteral("(continued)")));
        int seen = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString text = pdfText(path, page);
            QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)),
                     qPrintable(text.right(200)));
            QVERIFY(text.contains(QStringLiteral("Printed 2026-05-02 09:41")));
            QVERIFY(text.contains(QStringLiteral("Surname Name")));
            // A later page opens either in the middle of M21 or with W21, if that class happens to
            // start there. In both cases the class heading comes first, so the event's title is
            // not repeated.
            if (page > 1)
                QVERIFY(text.trimmed().startsWith(QStringLiteral("M21 (continued)")) ||
                        text.trimmed().startsWith(QStringLiteral("W21")));
            // The pattern wants the surname and the name side by side, so a competitor whose cell
            // was split or cut would not be counted.
            seen += int(text.count(QRegularExpression(QStringLiteral("Runner\\d+ Ivan"))));
        }
        // Every competitor once, none lost at a page break.
        QCOMPARE(seen, 152);
        const QString all = pdfText(path);
        // The last of M21 comes before the first mention of W21. The space after 149 ends the
        // number, so that no longer one can match.
        QVERIFY(all.indexOf(QStringLiteral("Runner149 ")) < all.indexOf(QStringLiteral("W21")));
        QVERIFY(all.contains(QStringLiteral("Runner151 Ivan")));
    }

    // Surname and name share one column as wide as both fields: a long name that fits the
    // page is printed whole.
    void joinedColumnTakesTheWidthOfItsFields() {
        // Only M21 is printed, which holds the single competitor at row 0, renamed here. The
        // layout is left at its defaults, so the column's width is the one users get before
        // changing anything.
        SKIP_WITHOUT_PDFTOTEXT();
        TCompetitorTable table;
        TEventSettings event;
        fillLongClass(table, 1);
        table.SetFieldValue(0, QStringLiteral("SURNAME"), QStringLiteral("Konstantinopolskaya"));
        table.SetFieldValue(0, QStringLiteral("NAME"), QStringLiteral("Yekaterina"));
        const QString path = m_dir.filePath(QStringLiteral("joined.pdf"));
        QString error;
        QVERIFY(ListPainter({}).writePdf(
            path, ListMaker(table, event).make(S::defaults(S::ByClass), {"M21"}, {}), {}, error));
        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("Konstantinopolskaya Yekaterina")), qPrintable(text));
        // The painter marks cut text with an ellipsis, U+2026, as `cellsCutAtTheirWidth` shows;
        // none may appear anywhere on this page.
        QVERIFY(!text.contains(QChar(0x2026)));
    }

    // The list by start time of 2,000 starts, two a minute: the column headings once at the
    // top of each page, no heading per start minute, every competitor once in start order.
    void byStartTimeHeadsEachPageOnce() {
        // With two starters to a minute, a heading for each group would take up a large part of
        // every page. The page count, the lines on each page and a search for lone times all check
        // that these headings are left out.
        SKIP_WITHOUT_PDFTOTEXT();
        TCompetitorTable table;
        TEventSettings event;
        constexpr int Count = 2000;
        for (int i = 0; i < Count; ++i) {
            const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i));
            table.SetFieldValue(row, QStringLiteral("NUMBER"), QString::number(1000 + i));
            table.SetFieldValue(row, QStringLiteral("CLASS"), i % 2 ? "W21" : "M21");
            table.SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("Runner%1").arg(i));
            table.SetFieldValue(row, QStringLiteral("NAME"), QStringLiteral("Ivan"));
            // The last start is 30 * 1999 = 59,970 seconds after 07:00, that is 23:39:30. `QTime`
            // wraps at midnight, so more than 2,040 starts would put the later ones at the top of
            // the list.
            table.SetFieldValue(row, QStringLiteral("START"),
                                QTime(7, 0).addSecs(30 * i).toString(QStringLiteral("HH:mm:ss")));
        }
        ListMaker maker(table, event);
        QStringList minutes;
        for (const ListGroup &g : maker.groupsOf(S::ByStartTime, {}))
            minutes.append(g.id);
        // Two starts fall in each minute, so 2,000 competitors make 1,000 groups. All their ids
        // are ticked below, or competitors would be missing from the count.
        QCOMPARE(minutes.size(), Count / 2);
        const QString path = m_dir.filePath(QStringLiteral("bytime.pdf"));
        QString error;
        int pages = 0;
        QVERIFY(ListPainter({}).writePdf(path, maker.make(S::defaults(S::ByStartTime), minutes, {}),
                                         {}, error, &pages));
        // About 60 lines on an A4 page at 10 points.
        QVERIFY2(pages <= Count / 55 + 1, qPrintable(QString::number(pages)));
        int seen = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString text = pdfText(path, page);
            QCOMPARE(text.count(QStringLiteral("Surname Name")), 1);
            // With the multiline option, `^` and `$` match at each line, so this looks for a line
            // holding nothing but a time, which is what a minute's heading would be. The start
            // times of competitors share their line with other cells and do not match.
            QVERIFY(!text.contains(QRegularExpression(QStringLiteral("^\\s*\\d\\d:\\d\\d\\s*$"),
                                                      QRegularExpression::MultilineOption)));
            const int onPage =
                int(text.count(QRegularExpression(QStringLiteral("Runner\\d+ Ivan"))));
            // The last page holds whatever is left over and may be short.
            if (page < pages)
                QVERIFY2(onPage >= 55, qPrintable(QString::number(onPage)));
            seen += onPage;
        }
        QCOMPARE(seen, Count);
        const QString all = pdfText(path);
        // As text, Runner1000 sorts before Runner999, so this order can only come from the start
        // times. The two start at 15:19:30 and 15:20:00, on either side of a change of group.
        QVERIFY(all.indexOf(QStringLiteral("Runner999 ")) <
                all.indexOf(QStringLiteral("Runner1000 ")));
    }

    // The counterpart of `joinedColumnTakesTheWidthOfItsFields`: a text wider than its column
    // loses its end and gets an ellipsis, and does not run on past the column.
    void cellsCutAtTheirWidth() {
        SKIP_WITHOUT_PDFTOTEXT();
        TCompetitorTable table;
        TEventSettings event;
        fillLongClass(table, 1);
        table.SetFieldValue(0, QStringLiteral("SURNAME"),
                            QStringLiteral("Averyveryverylongsurnamethatgoesonandon"));
        S settings = S::defaults(S::ByClass);
        settings.fields = {settings.fields[1]}; // surname alone
        // In the default layout the surname is joined to the name after it. Here it is the only
        // field, so it is set to end its cell.
        settings.fields[0].separator = S::NewCell;
        settings.fields[0].widthMm = 20;
        const QString path = m_dir.filePath(QStringLiteral("cut.pdf"));
        QString error;
        QVERIFY(ListPainter({}).writePdf(path, ListMaker(table, event).make(settings, {"M21"}, {}),
                                         {}, error));
        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("Avery")), qPrintable(text));
        QVERIFY(text.contains(QChar(0x2026)));
        // The end of the surname must be gone from the text of the PDF as well, not merely covered
        // or clipped on the page, where pdftotext could still find it.
        QVERIFY(!text.contains(QStringLiteral("goesonandon")));
    }

    // The directories in the path do not exist and are not created by `writePdf`, so it returns
    // false and fills in `error`. No PDF is read back, so this test can do without pdftotext.
    void unwritablePathIsAnError() {
        TCompetitorTable table;
        TEventSettings event;
        QString error;
        QVERIFY(!ListPainter({}).writePdf(m_dir.filePath(QStringLiteral("no/such/dir/x.pdf")),
                                          ListMaker(table, event).make(S(), {}, {}), {}, error));
        QVERIFY(error.contains(QStringLiteral("cannot write")));
    }
};

// Painting text needs fonts and so a GUI application, unlike the tests that only build lists.
QTEST_MAIN(TestListPrint)
#include "test_listprint.moc"

// Split tickets laid out and painted: nothing cut on the narrowest roll in either language, the
// PDF of a ticket as long as its contents, and the printer's answer when there is none.
#include "../lists/pdftext.h"
#include "localfolder.h"
#include "resultsfixture.h"
#include "ticketpainter.h"
#include "ticketprinter.h"
#include "translationtable.h"

#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

FinishTexts russianTexts() {
    const auto lines = LocalFolder({QStringLiteral(ORVANTA_SOURCE_LOCAL)})
                           .readLines(QStringLiteral("Strings.txt"));
    const TranslationTable table(lines.value_or(QStringList()));
    return FinishTexts::translated([&table](const QString &design) {
        const QString shown = table.lookup(design);
        return shown.isEmpty() ? design : shown;
    });
}

// The widest a ticket gets: a long title and name, a long class, three-digit codes, legs over an
// hour, a total past ten hours, three-digit places, a mispunch's list of missing codes.
SplitTicket widestTicket(const FinishTexts &texts) {
    SplitTicket t;
    t.eventTitle = QStringLiteral("Championship of the Northern Region, long distance, day 2");
    t.name = QStringLiteral("Konstantinopolskaya-Rimskaya Aleksandra-Viktoriya");
    t.number = QStringLiteral("12345");
    t.cls = QStringLiteral("Women Elite Long Distance 21");
    t.time = QStringLiteral("10:59:59");
    t.status = texts.overTime;
    for (int i = 1; i <= 30; ++i)
        t.rows.append({QString::number(i), QString::number(200 + i), QStringLiteral("1:58:59"),
                       QStringLiteral("10:58:59"), QStringLiteral("188"), true});
    t.rows.append({{},
                   texts.finish,
                   QStringLiteral("1:00:00"),
                   QStringLiteral("10:59:59"),
                   QStringLiteral("199"),
                   true});
    QStringList codes;
    for (int i = 0; i < 20; ++i)
        codes.append(QString::number(230 + i));
    t.missing = codes.join(QStringLiteral(", "));
    t.printedAt = QDateTime(QDate(2026, 5, 2), QTime(11, 5, 7));
    t.texts = texts;
    return t;
}

QString pdfPageSize(const QString &path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(30000))
        return {};
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    const auto m = size.match(out);
    return m.hasMatch() ? m.captured(1) + u'x' + m.captured(2) : QString();
}

} // namespace

class TestTicketPrint : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void nothingIsCut_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("russian");
        QTest::addColumn<qreal>("dpi");
        QTest::newRow("58 mm, English, 203 dpi") << int(TicketPaper::Receipt58) << false << 203.0;
        QTest::newRow("58 mm, Russian, 203 dpi") << int(TicketPaper::Receipt58) << true << 203.0;
        QTest::newRow("58 mm, Russian, PDF") << int(TicketPaper::Receipt58) << true << 600.0;
        QTest::newRow("80 mm, Russian") << int(TicketPaper::Receipt80) << true << 203.0;
        QTest::newRow("A4, Russian") << int(TicketPaper::A4) << true << 300.0;
    }
    // Every text gets the room it needs within the printed width: long texts wrap, the legs'
    // table shrinks its font until its columns fit, and stays readable.
    void nothingIsCut() {
        QFETCH(int, paper);
        QFETCH(bool, russian);
        QFETCH(qreal, dpi);
        const SplitTicket t = widestTicket(russian ? russianTexts() : FinishTexts());
        const TicketLayout layout(t, TicketPaper(paper), dpi);
        const QStringList cut = layout.cutTexts();
        QVERIFY2(cut.isEmpty(), qUtf8Printable(cut.join(u'\n')));
        QVERIFY(qAbs(layout.width() -
                     TicketPaperSize::of(TicketPaper(paper)).printableMm * dpi / 25.4) < 1);
        QStringList shown;
        for (const TicketLayout::Band &b : layout.bands())
            for (const TicketLayout::Item &i : b.items) {
                shown.append(i.text);
                QVERIFY2(i.rect.left() >= 0 && i.rect.right() <= layout.width() + 0.5,
                         qUtf8Printable(i.text));
                QVERIFY2(i.font.pointSizeF() >= 5, qUtf8Printable(i.text));
                // A long name takes a smaller font and breaks between its words, not inside.
                if (i.text == t.name)
                    QVERIFY(!(i.flags & Qt::TextWrapAnywhere));
            }
        QVERIFY(shown.contains(t.name));
        QVERIFY(shown.contains(QStringLiteral("10:58:59")));
        QVERIFY(shown.contains(t.texts.finish));
        QVERIFY(shown.contains(t.texts.missing + QStringLiteral(": ") + t.missing));
    }

    // A receipt's PDF page is the roll's width and as long as the ticket; its text reads back.
    void receiptPdf() {
        SKIP_WITHOUT_PDFTOTEXT();
        ResultsFixture f;
        const SplitTicket t =
            SplitTicket::of(f.results, f.entry("103"), f.courses, QStringLiteral("Spring cup"),
                            FinishTexts(), QDateTime(QDate(2026, 5, 2), QTime(11, 0)));
        const QString path = m_dir.filePath(QStringLiteral("ticket.pdf"));
        PdfTicketSink sink(path);
        QString error;
        QVERIFY2(sink.output(t, TicketPaper::Receipt58, error), qPrintable(error));
        const QString text = pdfText(path);
        for (const char *expected : {"Spring cup", "Sidorov Gleb", "103", "M21", "0:36:00",
                                     "Mispunch", "Missing controls: 32", "12:00", "Finish"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("31\\s+4:00\\s+4:00\\s+2"))));
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            return;
        const QStringList size = pdfPageSize(path).split(u'x');
        QCOMPARE(size.size(), 2);
        QVERIFY2(qAbs(size.at(0).toDouble() - 58 / 25.4 * 72) < 1, qPrintable(size.at(0)));
        const qreal lengthMm = size.at(1).toDouble() / 72 * 25.4;
        const qreal expected = TicketLayout(t, TicketPaper::Receipt58, 600).height() / 600 * 25.4;
        QVERIFY2(lengthMm > expected && lengthMm < expected + 20, qPrintable(size.at(1)));
    }

    // A4 tickets with more legs than a page holds go on over pages; none is lost.
    void a4Pages() {
        SKIP_WITHOUT_PDFTOTEXT();
        SplitTicket t = widestTicket(FinishTexts());
        t.rows.clear();
        for (int i = 1; i <= 120; ++i)
            t.rows.append({QString::number(i), QString::number(i + 100), QStringLiteral("1:00"),
                           QStringLiteral("2:00"), QStringLiteral("1"), true});
        const QString path = m_dir.filePath(QStringLiteral("a4.pdf"));
        QString error;
        QVERIFY2(writeSplitTicketPdf(path, t, TicketPaper::A4, error), qPrintable(error));
        QVERIFY(!pdfText(path, 2).isEmpty());
        const QString text = pdfText(path);
        for (int code = 101; code <= 220; ++code)
            QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(code))),
                     qPrintable(QString::number(code)));
    }

    // A printer that is not there is said so in the ticket's language; nothing is printed.
    void missingPrinter() {
        const FinishTexts texts = russianTexts();
        SplitTicket t = widestTicket(texts);
        PrinterTicketSink sink(QStringLiteral("no-such-printer-here"));
        QString error;
        QVERIFY(!sink.output(t, TicketPaper::Receipt80, error));
        QVERIFY2(error == texts.noPrinter ||
                     error == texts.printerNotFound.arg(QStringLiteral("no-such-printer-here")),
                 qUtf8Printable(error));
    }

    // An image of the ticket is the roll's width at the printer's resolution, with ink on it.
    void image() {
        const SplitTicket t = widestTicket(FinishTexts());
        const QImage image = renderSplitTicket(t, TicketPaper::Receipt58, 203);
        QCOMPARE(image.width(), qCeil(58 * 203 / 25.4));
        QVERIFY(image.height() > 400);
        int dark = 0;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                dark += qGray(image.pixel(x, y)) < 128;
        QVERIFY(dark > 100);
    }
};

QTEST_MAIN(TestTicketPrint)
#include "test_ticketprint.moc"

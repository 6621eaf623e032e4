// Split tickets as a receipt printer prints them (PNG) and the results as PDF, in Russian, over
// the small event of the finish tests: for looking at.
#include "listpainter.h"
#include "localfolder.h"
#include "resultlist.h"
#include "resultsfixture.h"
#include "ticketprinter.h"
#include "translationtable.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

// Draws sample split tickets and result lists into the folder named by the first argument, or the
// current one, so that the layouts can be judged by eye. One fixture supplies a whole run (101)
// and a mispunched one (103) for the tickets and both result PDFs; a second fixture exists for the
// long name, so that change stays out of the other output. Ticket and list texts pass through one
// translate function built on Strings.txt, and paths of the regular shots go to standard output.
int main(int argc, char **argv) {
    // Must exist before anything is drawn, because Qt's font handling needs a running GUI
    // application.
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dir);
    // When no lines can be had, the table is built from an empty list and the run goes on.
    const auto lines = LocalFolder({QStringLiteral(ORVANTA_SOURCE_LOCAL)})
                           .readLines(QStringLiteral("Strings.txt"));
    const TranslationTable table(lines.value_or(QStringList()));
    // A text with no translation is shown as designed, so a gap appears as a foreign word and not
    // as a blank. The table is captured by reference and has to outlive these calls.
    const auto translate = [&table](const QString &design) {
        const QString shown = table.lookup(design);
        return shown.isEmpty() ? design : shown;
    };
    ResultsFixture f;
    // No recompute() is needed here: the results are not computed from the event settings.
    f.event.eventTitle = {QStringLiteral("Первенство области, средняя дистанция")};
    const FinishTexts texts = FinishTexts::translated(translate);
    const QDateTime at(QDate(2026, 5, 2), QTime(11, 5));
    const std::pair<const char *, TicketPaper> papers[] = {{"58", TicketPaper::Receipt58},
                                                           {"80", TicketPaper::Receipt80}};
    for (const char *number : {"101", "103"})
        for (const auto &[name, paper] : papers) {
            const SplitTicket t = SplitTicket::of(f.results, f.entry(number), f.courses,
                                                  f.event.eventTitle.join(u' '), texts, at);
            const QString path = dir + QStringLiteral("/ticket_%1_%2mm.png")
                                           .arg(QLatin1String(number), QLatin1String(name));
            renderSplitTicket(t, paper, 203).save(path);
            QTextStream(stdout) << path << '\n';
        }
    // A long name on the narrow roll wraps.
    ResultsFixture wide;
    wide.table.SetFieldValue(0, QStringLiteral("SURNAME"),
                             QStringLiteral("Константинопольская-Римская"));
    wide.table.SetFieldValue(0, QStringLiteral("NAME"), QStringLiteral("Александра-Виктория"));
    // Row 0 is competitor 101, the first one added. The entries were filled in the constructor, so
    // without this the ticket would still carry the short name.
    wide.recompute();
    renderSplitTicket(SplitTicket::of(wide.results, wide.entry("101"), wide.courses,
                                      f.event.eventTitle.join(u' '), texts, at),
                      TicketPaper::Receipt58, 203)
        .save(dir + QStringLiteral("/ticket_long_name_58mm.png"));
    QString error;
    writeSplitTicketPdf(dir + QStringLiteral("/ticket_103_58mm.pdf"),
                        SplitTicket::of(f.results, f.entry("103"), f.courses,
                                        f.event.eventTitle.join(u' '), texts, at),
                        TicketPaper::Receipt58, error);
    for (bool splits : {false, true}) {
        const ResultListRequest request{
            f.table,
            f.event,
            f.results,
            f.courses,
            splits,
            {},
            texts,
            ListTexts::translated(
                translate, FieldLists(FieldLists::DesignKeys, translate(FieldLists::DesignNames)))};
        const QString path =
            dir + (splits ? QStringLiteral("/results_splits.pdf") : QStringLiteral("/results.pdf"));
        if (!ListPainter({}).writePdf(path, request.document(), at, error))
            QTextStream(stderr) << error << '\n';
        QTextStream(stdout) << path << '\n';
    }
    return 0;
}

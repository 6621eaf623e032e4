// orvanta-cli's competitor list commands: the shown list of the competitors page for given
// search and sort settings, and the summary table as its copy button writes it.
#include "clievent.h"
#include "clioutput.h"
#include "commands.h"

#include "competitortable.h"
#include "eventcheck.h"
#include "fieldlists.h"
#include "listoptions.h"
#include "summarytable.h"
#include "texttable.h"

#include <QDate>
#include <QLocale>

#include <optional>

namespace {

// An argument error ends the command before the database is read; otherwise DB (the second
// word) is loaded.
std::optional<int> loadUnlessBad(ReadOnlyEvent &event, const CliArgs &args, const QString &error) {
    // Callers collect their argument errors in `error` and pass it here in one go, so a wrong
    // option is reported without touching the database.
    if (!error.isEmpty()) {
        printError(error);
        return CliBadArguments;
    }
    // The second word exists because every caller sets an error unless there are exactly two
    // words.
    return event.load(args.words.at(1));
}

// Built on the first call and kept, since list() asks for the keys again for every competitor it
// prints.
const QStringList &fieldKeys() {
    static const QStringList keys = FieldLists().FieldKeys();
    return keys;
}

// The options decide which keys are shown and in what order; the fields are then fetched from the
// table key by key.
int list(const QStringList &args) {
    const CliArgs a = parseCliArgs(args, ListOptions::ValueOptions, ListOptions::FlagOptions);
    QString error = a.error;
    // Each check runs only while `error` is empty, so the first problem is the one reported.
    if (error.isEmpty() && a.words.size() != 2)
        error = QStringLiteral("usage: orvanta-cli list DB [--find TEXT] [--field FIELD] "
                               "[--whole-cell] [--sort FIELD[,FIELD]] [--locale NAME]");
    std::optional<ListOptions> options;
    // Stays empty only together with an error, and then loadUnlessBad ends the command; that is
    // why `options` can be used below without a test.
    if (error.isEmpty())
        options = ListOptions::from(a, error);
    ReadOnlyEvent event;
    if (const auto code = loadUnlessBad(event, a, error))
        return *code;

    QString out;
    for (const QString &key : options->shownKeys(event.table)) {
        // shownKeys gives keys, not rows, so the row has to be looked up before a field can be
        // read.
        const int row = event.table.IndexOfKey(key);
        out += key;
        // The tab goes before each field because the key already stands first: fourteen fields
        // make fifteen columns.
        for (const QString &fieldKey : fieldKeys())
            out += QLatin1Char('\t') + event.table.FieldValue(row, fieldKey);
        out += QLatin1Char('\n');
    }
    // Printed in one piece at the end, so an exception on the way leaves no half list on the
    // output.
    printOut(out);
    return CliOk;
}

// Options that are not given leave the defaults of SummaryTable::Settings in place; only the
// totals are always set from the command line.
int summary(const QStringList &args) {
    const CliArgs a = parseCliArgs(args,
                                   {QStringLiteral("--rows"), QStringLiteral("--columns"),
                                    QStringLiteral("--cells"), QStringLiteral("--locale")},
                                   {QStringLiteral("--no-total")});
    QString error = a.error;
    if (error.isEmpty() && a.words.size() != 2)
        error = QStringLiteral("usage: orvanta-cli summary DB [--rows FIELD] [--columns FIELD] "
                               "[--cells FIELD] [--no-total] [--locale NAME]");
    SummaryTable::Settings settings;
    settings.showTotals = !a.flags.contains(QStringLiteral("--no-total"));
    // Pairs each option with the setting it fills, so one loop checks all three and a further
    // field option needs just one more row.
    const std::pair<const char *, QString *> fields[] = {{"--rows", &settings.rowField},
                                                         {"--columns", &settings.columnField},
                                                         {"--cells", &settings.cellField}};
    for (const auto &[option, into] : fields) {
        const QString name = QLatin1String(option);
        // The order matters: an earlier error stops further checks from replacing it, and a
        // setting is changed only after checkFieldKey has accepted the key.
        if (error.isEmpty() && a.values.contains(name) &&
            checkFieldKey(name, a.values.value(name), error))
            *into = a.values.value(name);
    }
    const std::optional<QLocale> locale = cliLocale(a, error);
    ReadOnlyEvent event;
    if (const auto code = loadUnlessBad(event, a, error))
        return *code;

    // cliLocale returns nothing only with `error` set, and in that case the command has already
    // ended.
    SummaryTable table(*locale);
    table.rebuild(event.table, settings);
    printOut(TextTable::Write(table.rows(), TextTable::ClipboardSeparator));
    return CliOk;
}

// What the event check finds, one line per finding; finding something is no failure.
int check(const QStringList &args) {
    const CliArgs a =
        parseCliArgs(args, {QStringLiteral("--year"), QStringLiteral("--locale")}, {});
    QString error = a.error;
    if (error.isEmpty() && a.words.size() != 2)
        error = QStringLiteral("usage: orvanta-cli check DB [--year YYYY] [--locale NAME]");
    // The current year unless --year replaces it; the ages in the check are counted in this year.
    int year = QDate::currentDate().year();
    if (error.isEmpty() && a.values.contains(QStringLiteral("--year"))) {
        bool ok = false;
        year = a.values.value(QStringLiteral("--year")).toInt(&ok);
        // toInt refuses text such as "20x5" through `ok`, and the range refuses short years: "85"
        // is a number but lies below 1900. Both 1900 and 9999 are accepted.
        if (!ok || year < 1900 || year > 9999)
            error = QStringLiteral("--year needs a year, not '%1'")
                        .arg(a.values.value(QStringLiteral("--year")));
    }
    const std::optional<QLocale> locale = cliLocale(a, error);
    ReadOnlyEvent event;
    if (const auto code = loadUnlessBad(event, a, error))
        return *code;

    QString out;
    // One finding may concern several competitors. Their keys share the middle column, joined by
    // commas, so the line keeps three columns however many there are.
    for (const EventCheck::Finding &f : EventCheck(*locale, year).run(event.table))
        out += EventCheck::kindName(f.kind) + QLatin1Char('\t') + f.keys.join(QLatin1Char(',')) +
               QLatin1Char('\t') + f.detail() + QLatin1Char('\n');
    printOut(out);
    return CliOk;
}

} // namespace

// Looks at the first argument only, so the command has to come before its options. An empty return
// passes the arguments on to the next group.
std::optional<int> runListCommand(const QStringList &args) {
    if (args.isEmpty())
        return std::nullopt;
    const QString &command = args.first();
    if (command != QLatin1String("list") && command != QLatin1String("summary") &&
        command != QLatin1String("check"))
        return std::nullopt;
    // An exception from loading or computing becomes an error message and CliFailed here;
    // uncaught, it would end the program without a proper exit code.
    try {
        if (command == QLatin1String("check"))
            return check(args);
        return command == QLatin1String("list") ? list(args) : summary(args);
    } catch (const std::exception &e) {
        printError(QString::fromUtf8(e.what()));
        return CliFailed;
    }
}

QString listCommandsUsage() {
    return QStringLiteral(
        "  list DB [--find TEXT] [--field FIELD] [--whole-cell] [--sort FIELD[,FIELD]]\n"
        "       [--locale NAME]           the competitors page's list for these settings (the\n"
        "                                  search \"Anywhere\" without --field; sort NUMBER,CLASS\n"
        "                                  unless given, a single field keeps CLASS second):\n"
        "                                  one line per competitor, its key and the fourteen\n"
        "                                  fields in field-list order, TAB-separated\n"
        "  summary DB [--rows FIELD] [--columns FIELD] [--cells FIELD] [--no-total]\n"
        "       [--locale NAME]           the summary table as its copy button writes it (rows\n"
        "                                  TEAM, columns CLASS, counts unless --cells, totals\n"
        "                                  unless --no-total): TAB-separated, CR LF row ends\n"
        "  check DB [--year YYYY] [--locale NAME]\n"
        "                                  what will hurt at the start or the finish, one line\n"
        "                                  per finding: KIND<TAB>KEYS<TAB>DETAIL (KIND number,\n"
        "                                  person, lookalike, start or age; KEYS the\n"
        "                                  competitors' keys by commas); ages count in YYYY\n"
        "                                  (default: this year); exit 0 also with findings\n"
        "  FIELD is a field key: NUMBER CLASS SURNAME NAME TEAM REGION BORNYEAR COUNTRY COMMENT\n"
        "  MONEY PAYMENT PHONE START ZABEG; --locale sets upper-casing and collation (default:\n"
        "  the environment's)\n");
}

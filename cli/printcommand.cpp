// orvanta-cli print: a competitor list written as the list output window's OK writes it, with
// the settings saved for its list type and every group ticked.
#include "clievent.h"
#include "clioutput.h"
#include "commands.h"

#include "listoptions.h"
#include "listoutput.h"
#include "listwriter.h"
#include "localfolder.h"
#include "translationtable.h"
#include "usersettings.h"

#include <optional>

namespace {

// Printed when no parse error came first and DB, --list or --out is missing or there are too many
// words. The options from --find to --locale are not looked at here one by one: ListOptions names
// them for the parser and reads them.
const QString Usage = QStringLiteral(
    "usage: orvanta-cli print DB --list class|time|club|shown --out FILE.pdf|FILE.html|FILE.xml "
    "[--find TEXT] [--field FIELD] [--whole-cell] [--sort FIELD[,FIELD]] [--locale NAME] "
    "[--language=en|ru]");

// The list's own texts as the terminal shows them: translated by the Local folder's Strings.txt
// unless English is asked for (or there is no such file).
ListTexts listTexts(const QString &language) {
    // A default ListTexts stands for the English texts, so no table is read for them.
    if (language == QLatin1String("en"))
        return {};
    const auto lines = LocalFolder::forProgram().readLines(QStringLiteral("Strings.txt"));
    if (!lines)
        return {};
    const TranslationTable table(*lines);
    // Where the lookup gives an empty string the design text is used, so a text without a
    // translation prints in English instead of blank.
    const auto translate = [&table](const QString &design) {
        const QString shown = table.lookup(design);
        return shown.isEmpty() ? design : shown;
    };
    // The field names are translated as one text and paired with DesignKeys, which stay
    // untranslated.
    return ListTexts::translated(
        translate, FieldLists(FieldLists::DesignKeys, translate(FieldLists::DesignNames)));
}

// The position of the word in names is cast to the enum, so names must keep the order of
// ListOutputSettings::Type: "time" is at 1 and gives Type(1). The match is case-sensitive; "Time"
// gives nullopt.
std::optional<ListOutputSettings::Type> typeOf(const QString &name) {
    static const QStringList names = {QStringLiteral("class"), QStringLiteral("time"),
                                      QStringLiteral("club"), QStringLiteral("shown")};
    const qsizetype i = names.indexOf(name);
    if (i < 0)
        return std::nullopt;
    return ListOutputSettings::Type(i);
}

// Each check runs while error is still empty, so the first fault is the one reported and a later
// check can rely on the earlier ones. Bad arguments end the command before the event is loaded.
int print(const QStringList &args) {
    // A copy of the shared list, extended with this command's own options so that the parser knows
    // they take a value.
    QStringList values = ListOptions::ValueOptions;
    values << QStringLiteral("--list") << QStringLiteral("--out") << QStringLiteral("--language");
    const CliArgs a = parseCliArgs(args, values, ListOptions::FlagOptions);
    QString error = a.error;
    // The two words are the command itself and DB.
    if (error.isEmpty() && (a.words.size() != 2 || !a.values.contains(QStringLiteral("--list")) ||
                            !a.values.contains(QStringLiteral("--out"))))
        error = Usage;
    std::optional<ListOutputSettings::Type> type;
    std::optional<ListFormat> format;
    if (error.isEmpty()) {
        type = typeOf(a.values.value(QStringLiteral("--list")));
        if (!type)
            error = QStringLiteral("--list: '%1' is not one of class, time, club, shown")
                        .arg(a.values.value(QStringLiteral("--list")));
    }
    const QString out = a.values.value(QStringLiteral("--out"));
    if (error.isEmpty()) {
        format = formatForPath(out);
        // The format is tested before it is dereferenced, and its value is the index into
        // listFormats(), whose order must follow ListFormat. A format can be known and still not
        // serve the list type: --list shown with a .xml file is refused, and the message then
        // leaves .xml out.
        if (!format || !listFormats().at(qsizetype(*format)).serves(*type))
            error = QStringLiteral("--out: '%1' does not end in .pdf or .html%2")
                        .arg(out, *type == ListOutputSettings::Shown ? QString()
                                                                     : QStringLiteral(" or .xml"));
    }
    const QString language = a.values.value(QStringLiteral("--language"), QStringLiteral("ru"));
    if (error.isEmpty() && language != QLatin1String("en") && language != QLatin1String("ru"))
        error = QStringLiteral("--language: '%1' is not en or ru").arg(language);
    std::optional<ListOptions> options;
    // The later uses of options-> rely on from() giving a value whenever it leaves error empty.
    if (error.isEmpty())
        options = ListOptions::from(a, error);
    if (!error.isEmpty()) {
        printError(error);
        return CliBadArguments;
    }
    ReadOnlyEvent event;
    if (const auto code = event.load(a.words.at(1)))
        return *code;

    // The members are given by position, so this order must follow ListOutputRequest. The ticked
    // ids and the texts are filled in below.
    ListOutputRequest request{event.table,
                              event.settings,
                              ListOutputSettings::load(*openUserSettings(), *type),
                              {},
                              options->shownKeys(event.table),
                              options->locale};
    request.texts = listTexts(language);
    // Built from the same table, settings, locale and texts as the request, so the groups ticked
    // below belong to the list that is written.
    const ListMaker maker(event.table, event.settings, options->locale, request.texts);
    for (const ListGroup &g : maker.groupsOf(*type, request.shownKeys))
        request.tickedIds.append(g.id);
    // By now the arguments are known to be good, so a failure here is CliFailed and not
    // CliBadArguments.
    if (!writeList(*format, out, request, error)) {
        printError(error);
        return CliFailed;
    }
    return CliOk;
}

} // namespace

// An empty result means the arguments are not for this command and nothing was done; a value is
// the exit code of a command that was handled.
std::optional<int> runPrintCommand(const QStringList &args) {
    if (args.isEmpty() || args.first() != QLatin1String("print"))
        return std::nullopt;
    try {
        return print(args);
    } catch (const std::exception &e) {
        printError(QString::fromUtf8(e.what()));
        return CliFailed;
    }
}

// This text is separate from Usage, so a changed option has to be edited in both.
QString printCommandsUsage() {
    return QStringLiteral(
        "  print DB --list class|time|club|shown --out FILE.pdf|FILE.html [--find TEXT]\n"
        "       [--field FIELD] [--whole-cell] [--sort FIELD[,FIELD]] [--locale NAME]\n"
        "       [--language=en|ru]\n"
        "                                  a start list by class or by start time, the entry\n"
        "                                  list by club or the shown list (chosen by the list\n"
        "                                  options), every group, with the list output\n"
        "                                  window's saved settings for that list type; the\n"
        "                                  file's extension chooses PDF or HTML, or IOF XML\n"
        "                                  3.0 (.xml) for all but the shown list; its texts\n"
        "                                  in the Local folder's language, or in English\n"
        "                                  with --language=en\n");
}

// orvanta-cli's exchange commands: the copy of the competitor list as clipboard text or a CSV
// file, and the import of such text or files as the import window applies it.
#include "clioutput.h"
#include "commands.h"

#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "fieldlists.h"
#include "importgrid.h"
#include "importreport.h"
#include "iofxml.h"
#include "listcopy.h"
#include "listoptions.h"
#include "localfolder.h"
#include "texttable.h"
#include "translationtable.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

namespace {

// The one caption for the index column in both directions: export writes it, useDesignedCaptions
// turns its translation back into it, and the import grid is built with it. If these differed, an
// exported list could not be matched by index on import.
const QString IndexCaption = QStringLiteral("Index");

// For faults in the arguments, which get their own exit code; a file or content that is refused
// goes through refused or Event::failed and ends with CliFailed.
int badArguments(const QString &error) {
    printError(error);
    return CliBadArguments;
}

// The event of a database file for the length of a command.
class Event {
public:
    // The order of these members matters: journal is initialised from the other three, and members
    // are built in the order they are declared, so it has to stay last.
    TCompetitorTable table;
    TEventSettings settings;
    SleepingPump pump;
    TEventJournal journal{table, settings, pump};

    // Reads the file as the terminal does, writing nothing; a command that writes converts a
    // file in a legacy code page first, as the terminal's load does (backup beside it).
    std::optional<int> load(const QString &path, bool willWrite) {
        if (!QFileInfo(path).isFile())
            return badArguments(QStringLiteral("no database file '%1'").arg(path));
        journal.setDatabasePath(path);
        JournalResult r = journal.loadAllWithoutWriting();
        if (r.ok && r.notUtf8 && willWrite)
            r = journal.LoadAllClick();
        if (!r.ok)
            return failed(r);
        // No value means the event is loaded; a value is the exit code, with its message already
        // printed.
        return std::nullopt;
    }

    // Static, so that importRows can report a failed save in the same way without going through
    // load.
    static int failed(const JournalResult &r) {
        printError(r.error.isEmpty() ? QStringLiteral("the database could not be written")
                                     : r.error);
        return CliFailed;
    }
};

// Built at the first call and shared by the whole run, so the references handed to the grid and
// the list copy stay valid.
const FieldLists &fieldLists() {
    static const FieldLists fields;
    return fields;
}

// All arguments are checked before the database is opened. Then the options choose the
// competitors, and the result goes to an IOF XML file, a CSV file or standard output.
int exportList(const QStringList &args) {
    const QString usage = QStringLiteral(
        "usage: orvanta-cli export DB [--fields F,F,...] [--csv FILE | --iof-startlist FILE | "
        "--iof-entrylist FILE] [--find TEXT] [--field FIELD] [--whole-cell] [--sort "
        "FIELD[,FIELD]] [--locale NAME]");
    const QString startList = QStringLiteral("--iof-startlist");
    const QString entryList = QStringLiteral("--iof-entrylist");
    // The command word counts as a word, so a correct call has two: "export" and the database at
    // index 1.
    const CliArgs a = parseCliArgs(
        args,
        ListOptions::ValueOptions +
            QStringList{QStringLiteral("--fields"), QStringLiteral("--csv"), startList, entryList},
        ListOptions::FlagOptions);
    // Each check below runs only while this is empty, so the first fault found is the one
    // reported.
    QString error = a.error;
    if (error.isEmpty() && a.words.size() != 2)
        error = usage;
    // Counts the file outputs asked for. Zero is valid and means clipboard text on standard
    // output; two or more are refused, since one run writes one result.
    const int outputs = int(a.values.contains(QStringLiteral("--csv"))) +
                        int(a.values.contains(startList)) + int(a.values.contains(entryList));
    if (error.isEmpty() && outputs > 1)
        error = QStringLiteral("export writes one of --csv, --iof-startlist, --iof-entrylist");
    // Without an output option --fields is valid too, because it also shapes the clipboard text;
    // only the two XML outputs refuse it.
    if (error.isEmpty() && outputs == 1 && a.values.contains(QStringLiteral("--fields")) &&
        !a.values.contains(QStringLiteral("--csv")))
        error = QStringLiteral("--fields does not apply to IOF XML");
    ExportFieldChoice choice;
    if (error.isEmpty() && a.values.contains(QStringLiteral("--fields"))) {
        // An unknown name leaves chosen empty and puts the reason in error. Without --fields,
        // choice keeps its default, the columns the usage text names.
        const auto chosen = ExportFieldChoice::fromNames(
            a.values.value(QStringLiteral("--fields")).split(u','), fieldLists(), &error);
        if (chosen)
            choice = *chosen;
    }
    std::optional<ListOptions> options;
    if (error.isEmpty())
        options = ListOptions::from(a, error);
    if (!error.isEmpty())
        return badArguments(error);

    Event event;
    // Loaded without the right to write: even a file in a legacy code page is exported without
    // being converted.
    if (const auto code = event.load(a.words[1], false))
        return *code;
    if (a.values.contains(startList) || a.values.contains(entryList)) {
        const bool starts = a.values.contains(startList);
        const QStringList keys = options->shownKeys(event.table);
        // Taken once and used for both the event's date and the document's time, so the two can't
        // fall on different days around midnight.
        const QDateTime now = QDateTime::currentDateTime();
        const IofXml::EventInfo info = IofXml::EventInfo::of(event.settings, now.date());
        const QByteArray doc = starts ? IofXml::WriteStartList(event.table, keys, info, now)
                                      : IofXml::WriteEntryList(event.table, keys, info, now);
        const QString written =
            IofXml::WriteFile(a.values.value(starts ? startList : entryList), doc);
        // WriteFile returns an error text, and an empty one means success; files.write for CSV
        // below follows the same rule.
        if (!written.isEmpty()) {
            printError(written);
            return CliFailed;
        }
        return CliOk;
    }
    const bool csv = a.values.contains(QStringLiteral("--csv"));
    // Both text forms come from the same call with the same competitors and columns; only the
    // separator differs.
    const QString text =
        ListCopy::Text(event.table, options->shownKeys(event.table), fieldLists(), choice,
                       IndexCaption, csv ? TextTable::CsvSeparator : TextTable::ClipboardSeparator);
    if (!csv) {
        printOut(text);
        return CliOk;
    }
    TextTable::CsvFiles files;
    const QString written = files.write(a.values.value(QStringLiteral("--csv")), text);
    if (!written.isEmpty()) {
        printError(written);
        return CliFailed;
    }
    return CliOk;
}

// The header row's cells that name a field by its key or by its caption in the Local folder's
// translation (as the terminal writes its lists in Russian), and the translated index caption,
// made the designed captions the import grid knows.
void useDesignedCaptions(QStringList &header) {
    const FieldLists &fields = fieldLists();
    // If Strings.txt can't be read, the table is built from no lines and the import goes on.
    const TranslationTable translation(
        LocalFolder::forProgram().readLines(QStringLiteral("Strings.txt")).value_or(QStringList()));
    // The captions are translated as one string joined with ';', not one by one. The position of a
    // caption in the split result is then taken as the position of its field.
    const QStringList translated =
        translation.lookup(fields.FieldNames().join(u';')).split(u';', Qt::SkipEmptyParts);
    const QString translatedIndex = translation.lookup(IndexCaption);
    for (QString &cell : header) {
        const QString text = cell.trimmed();
        // A cell that already has a designed caption, in whatever case, is left alone, so this
        // meaning comes before a field key or a translation.
        if (fields.FieldNames().contains(text, Qt::CaseInsensitive))
            continue;
        // Field keys are matched in capitals, so "team" is looked up as TEAM. The translated
        // captions are searched only when this gives -1.
        qsizetype field = fields.FieldKeys().indexOf(text.toUpper());
        for (qsizetype i = 0; field < 0 && i < translated.size(); ++i) {
            if (sameTextIgnoringCase(translated[i].trimmed(), text))
                field = i;
        }
        // The upper bound keeps a position beyond the list of captions from being read; such a
        // cell is then only compared with the translated index caption.
        if (field >= 0 && field < fields.FieldNames().size())
            cell = fields.FieldNames()[field];
        else if (!translatedIndex.isEmpty() && sameTextIgnoringCase(translatedIndex, text))
            cell = IndexCaption;
    }
}

int refused(const ImportNotice &notice) {
    printError(notice.text());
    return CliFailed;
}

// Rows of clipboard text in a file, under the limits of a CSV file.
std::optional<TextTable::Rows> clipboardFileRows(const QString &path, int &code) {
    // Set before the first check, so that each return without rows already has its exit code. The
    // caller reads it only when there are no rows.
    code = CliFailed;
    // The size is checked before readAll, so a file over the limit is never brought into memory.
    if (QFileInfo(path).size() > TextTable::MaxBytes) {
        refused(TextTable::TooLarge());
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    TextTable::Rows rows = TextTable::ReadBytes(file.readAll(), TextTable::ClipboardSeparator,
                                                TextTable::Source::Clipboard)
                               .rows;
    // An empty notice means the rows are accepted; otherwise its text gives the reason and no rows
    // are returned.
    if (const ImportNotice notice = TextTable::Refusal(rows); !notice.isEmpty()) {
        refused(notice);
        return std::nullopt;
    }
    return rows;
}

// Notes beside the counts go to standard error, so that the one line on standard output stays
// what scripts read.
void printNotes(const QList<ImportNotice> &notes) {
    for (const ImportNotice &note : notes) {
        // A notice can be empty when there was nothing to report; without this test it would print
        // a blank line.
        if (!note.isEmpty())
            printError(note.text());
    }
}

// Reads the file into rows, lets the import grid match the columns, and only then opens the
// database for writing. Each refusal of the arguments or the file comes before that point, so it
// leaves the database unchanged.
int importRows(const QStringList &args) {
    const QString usage = QStringLiteral(
        "usage: orvanta-cli import DB FILE [--csv | --iof] [--mode add|number|index|person] "
        "[--no-header] [--combined-names]");
    const CliArgs a =
        parseCliArgs(args, {QStringLiteral("--mode")},
                     {QStringLiteral("--csv"), QStringLiteral("--iof"),
                      QStringLiteral("--no-header"), QStringLiteral("--combined-names")});
    QString error = a.error;
    // Three words: "import", the database and the file to read.
    if (error.isEmpty() && a.words.size() != 3)
        error = usage;
    const QHash<QString, ImportGrid::Mode> modes = {
        {QStringLiteral("add"), ImportGrid::Mode::Add},
        {QStringLiteral("number"), ImportGrid::Mode::ByNumber},
        {QStringLiteral("index"), ImportGrid::Mode::ByIndex},
        {QStringLiteral("person"), ImportGrid::Mode::ByPerson}};
    const QString modeName = a.values.value(QStringLiteral("--mode"));
    // Tests whether --mode was given, not whether modeName is empty: without the option the name
    // is empty as well, and the grid keeps the mode it chose itself.
    if (error.isEmpty() && a.values.contains(QStringLiteral("--mode")) && !modes.contains(modeName))
        error = QStringLiteral("--mode takes add, number, index or person, not '%1'").arg(modeName);
    const bool iof = a.flags.contains(QStringLiteral("--iof"));
    if (error.isEmpty() && iof &&
        (a.flags.contains(QStringLiteral("--csv")) ||
         a.flags.contains(QStringLiteral("--no-header"))))
        error = QStringLiteral("--iof reads IOF XML, which takes neither --csv nor --no-header");
    if (!error.isEmpty())
        return badArguments(error);

    const bool csv = a.flags.contains(QStringLiteral("--csv"));
    const bool header = !a.flags.contains(QStringLiteral("--no-header"));
    const QString path = a.words[2];
    if (!QFileInfo(path).isFile())
        return badArguments(QStringLiteral("no file '%1'").arg(path));
    TextTable::Rows rows;
    QList<ImportNotice> notes;
    if (iof) {
        // The document's starts go to the current day, which the database names; it is read
        // first without writing, so that a document refused leaves the file as it was.
        Event current;
        // A missing database is reported here before the document is read. This event lives only
        // in this block; the one that is written to is loaded again further down.
        if (const auto code = current.load(a.words[1], false))
            return *code;
        IofXml::ReadResult read =
            IofXml::ReadFile(path, fieldLists(), current.settings.currentDay());
        if (!read.ok) {
            printError(read.error);
            return CliFailed;
        }
        rows = std::move(read.rows);
        // Kept until the import has succeeded and printed then, after the grid's own details.
        notes = {read.zone, ImportReport::teamsLeftOut(read.teams)};
    } else if (csv) {
        TextTable::CsvFiles files;
        TextTable::CsvFiles::RowsResult read = files.readRows(path, TextTable::CsvSeparator);
        if (!read.ok) {
            printError(read.error);
            return CliFailed;
        }
        rows = std::move(read.rows);
    } else {
        int code = CliOk;
        std::optional<TextTable::Rows> read = clipboardFileRows(path, code);
        if (!read)
            return code;
        rows = std::move(*read);
    }
    // With --no-header the first row is a competitor and must not be changed. The rows of an IOF
    // document pass here too, since --iof refuses --no-header. The empty test is needed because
    // front() requires at least one row.
    if (header && !rows.isEmpty())
        useDesignedCaptions(rows.front());

    ImportGrid grid(fieldLists(), IndexCaption);
    // The grid has to know the rows before it can say whether the first one may be treated as
    // data, so the --no-header question comes after this call and before show.
    grid.prepare(rows);
    if (!header) {
        if (!grid.headerIncludedEnabled())
            return badArguments(QStringLiteral(
                "--no-header: the first line begins with the Index column, which is a header"));
        grid.setHeaderIncluded(false);
    }
    grid.show();
    grid.setCombinedNames(a.flags.contains(QStringLiteral("--combined-names")));
    if (a.values.contains(QStringLiteral("--mode"))) {
        const ImportGrid::Mode wanted = modes.value(modeName);
        grid.setMode(wanted);
        // The grid may not take the mode asked for, so it is read back. Going on in another mode
        // could add or update the wrong competitors.
        if (grid.mode() != wanted)
            return badArguments(
                QStringLiteral("--mode %1 does not fit the header of %2").arg(modeName, path));
    }
    if (!grid.anyColumnMapped())
        return refused(ImportReport::nothingMapped());

    Event event;
    // The first step that may write: a file in a legacy code page is converted here. It must stay
    // after all checks of the import file, or a refused import could still change the database.
    if (const auto code = event.load(a.words[1], true))
        return *code;
    // Applied under the lock after catching up, onto the records as the file holds them then.
    ImportGrid::Result result;
    // The grid changes the table inside the callback and reports each run of changed rows through
    // queueChanges, which hands them to the journal for this save. The counts come out through
    // result, which therefore has to outlive the call.
    const JournalResult flushed = event.journal.saveChangesWith([&] {
        result = grid.apply(
            event.table, [&](int first, int count) { event.journal.queueChanges(first, count); });
    });
    // Checked before the counts are printed, because result may be filled even when the save
    // failed.
    if (!flushed.ok)
        return Event::failed(flushed);
    printOut(QStringLiteral("added %1, updated %2, skipped %3\n")
                 .arg(result.added)
                 .arg(result.updated)
                 .arg(result.skipped));
    // Rows that were skipped or refused don't change the exit code; a script learns of them from
    // the skipped count and these notes.
    printNotes(ImportReport::details(result) + notes);
    return CliOk;
}

} // namespace

// No value tells the caller that the command is neither export nor import; otherwise the value is
// the exit code of the one that ran.
std::optional<int> runExchangeCommand(const QStringList &args) {
    if (args.isEmpty())
        return std::nullopt;
    const QString &command = args.first();
    if (command != QLatin1String("export") && command != QLatin1String("import"))
        return std::nullopt;
    // Anything thrown while reading, matching or saving ends as one error line and exit code 1.
    try {
        return command == QLatin1String("export") ? exportList(args) : importRows(args);
    } catch (const std::exception &e) {
        printError(QString::fromUtf8(e.what()));
        return CliFailed;
    }
}

// The limits in this text are enforced elsewhere, the file size for clipboard text through
// TextTable::MaxBytes, so a change there has to be repeated here.
QString exchangeCommandsUsage() {
    return QStringLiteral(
        "  export DB [--fields F,F,...] [--csv FILE | --iof-startlist FILE |\n"
        "         --iof-entrylist FILE] [--find TEXT] [--field FIELD]\n"
        "         [--whole-cell] [--sort FIELD[,FIELD]] [--locale NAME]\n"
        "                                  the copy of the list those options show, with the\n"
        "                                  fields Index and field keys (in field-list order;\n"
        "                                  default Index and NUMBER to PHONE), as clipboard\n"
        "                                  text, or with --csv as the CSV file FILE; or those\n"
        "                                  competitors as an IOF XML 3.0 start list of the\n"
        "                                  current day or entry list\n"
        "  import DB FILE [--csv | --iof] [--mode add|number|index|person]\n"
        "         [--no-header] [--combined-names]\n"
        "                                  apply FILE, clipboard text (TAB), with --csv a\n"
        "                                  CSV file or with --iof an IOF XML 3.0 entry list\n"
        "                                  or start list, as the import window does with the\n"
        "                                  columns its header names (designed or translated\n"
        "                                  captions, or field keys); prints 'added N,\n"
        "                                  updated M, skipped K', and on standard error the\n"
        "                                  rows refused and what else the import noted; a\n"
        "                                  file no column of which maps, over 64 MB, with a\n"
        "                                  field over 1000 characters or a NUL, or an IOF\n"
        "                                  relay list, is refused (exit 1, nothing written)\n");
}

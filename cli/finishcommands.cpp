// orvanta-cli's finish desk: the card on the station read out, stored and checked; the results
// and the competitors still out, recomputed from the read-out log.
#include "cliarguments.h"
#include "clievent.h"
#include "clioutput.h"
#include "commands.h"

#include "cardoperations.h"
#include "cardreadout.h"
#include "clock.h"
#include "coursestore.h"
#include "eventpump.h"
#include "finishresults.h"
#include "finishtexts.h"
#include "hidapitransport.h"
#include "iofresults.h"
#include "iofxml.h"
#include "listoutput.h"
#if defined(ORVANTA_CLI_PRINT)
#include "listpainter.h"
#endif
#include "localfolder.h"
#include "readoutlog.h"
#include "resultlist.h"
#include "simulatedstation.h"
#include "startlog.h"
#include "stationlink.h"
#include "translationtable.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The command line is split once for all five commands. Each command then refuses the options it
// does not take, so the struct has to record that an option was present as well as its value.
struct FinishArgs {
    QStringList words;
    QString cls;
    // Tells a --class with an empty value from no --class at all: with `--class=` the terminal
    // list keeps only entries whose class is empty, without the option it keeps every class.
    bool classGiven = false;
    QString out;
    bool splits = false;
    QString language = QStringLiteral("ru");
    // Set apart from `language`, which has a default: the commands that take no --language could
    // not otherwise see that it was typed.
    bool languageGiven = false;
    bool virtualStation = false;
    QString cardFile;
    int latencyMs = 0;
    // The first error ends the parsing. It is kept here rather than printed, because only
    // runFinishCommand knows whether the command is one of its own.
    QString error;
};

// Options may stand before, between or after the words, since only the words are collected in
// order: `--virtual-station finish DB` gives the words finish and DB, and the command is still the
// first of them.
FinishArgs parseArgs(const QStringList &args) {
    FinishArgs a;
    for (qsizetype i = 0; i < args.size() && a.error.isEmpty(); ++i) {
        const QString &arg = args.at(i);
        // Everything before the first '=', or the whole argument when it has none. The values
        // below are cut at the same first '=', so `--out=a=b.html` names the file a=b.html.
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        // A latency makes sense only for the simulated station, so giving one selects that station
        // too.
        if (takeLatencyOption(args, i, a.latencyMs, a.error)) {
            a.virtualStation = true;
        } else if (arg == QLatin1String("--virtual-station")) {
            a.virtualStation = true;
        } else if (name == QLatin1String("--virtual-station")) {
            // The bare option was matched above, so an '=' follows the name here. For
            // `--virtual-station=card.txt` the name has 17 characters and the file name starts at
            // index 18.
            a.virtualStation = true;
            a.cardFile = arg.mid(name.size() + 1);
            if (a.cardFile.isEmpty())
                a.error = QStringLiteral("--virtual-station= needs a file name");
        } else if (arg == QLatin1String("--splits")) {
            a.splits = true;
        } else if (name == QLatin1String("--language") && arg.contains(QLatin1Char('='))) {
            // Only the form with '=' is accepted; `--language en` falls through to the unknown
            // option error.
            a.language = arg.section(QLatin1Char('='), 1);
            a.languageGiven = true;
        } else if (name == QLatin1String("--class") || name == QLatin1String("--out")) {
            // Both options take their value after '=' or as the next argument. In the second form
            // `i` moves on, so the value is not collected as a word as well.
            QString value;
            if (arg.contains(QLatin1Char('=')))
                value = arg.section(QLatin1Char('='), 1);
            else if (i + 1 < args.size())
                value = args.at(++i);
            else
                a.error = QStringLiteral("%1 needs a value").arg(arg);
            if (name == QLatin1String("--class")) {
                a.cls = value;
                a.classGiven = true;
            } else {
                // An empty file name becomes "-", which results() refuses. Left empty, it would
                // look like no --out at all and the list would go to the terminal.
                a.out = value.isEmpty() ? QStringLiteral("-") : value;
            }
        } else if (arg.startsWith(QLatin1String("--"))) {
            // Reached by misspelt options and by flags with a value, such as `--splits=1`, because
            // flags are compared as whole arguments.
            a.error = QStringLiteral("unknown option '%1'").arg(arg);
        } else {
            a.words.append(arg);
        }
    }
    return a;
}

// Prints the error and gives the exit code in one step, so that a command can refuse its arguments
// with a single return.
int badArguments(const QString &error) {
    printError(error);
    return CliBadArguments;
}

// A current day below 1 counts as day 1, so 0 gives "1" and 3 gives "3". It is text because the
// reads and the decisions carry their day as text.
QString dayOf(const ReadOnlyEvent &event) {
    return QString::number(std::max(1, event.settings.currentDay()));
}

// Everything the results of the day are computed from.
struct FinishInputs {
    ReadOnlyEvent event;
    QString day;
    QList<Course> courses;
    DayStarts starts;

    // Returns an exit code when the event does not load and nothing when all is ready; results()
    // needs a successful load first. The event comes first because its settings give the day, and
    // the day selects the starts.
    std::optional<int> load(const QString &db) {
        if (const auto code = event.load(db))
            return code;
        day = dayOf(event);
        // The table is put on the same day as the starts, since results() computes from both
        // together.
        event.table.SetCurrentDay(day.toInt());
        CourseStore store(event.pump);
        store.setPath(CourseStore::PathFor(db));
        courses = store.courses();
        for (const StartLogEntry &e : StartLog::Read(StartLog::PathFor(db), day))
            starts.addStart(e.number, e.time);
        return std::nullopt;
    }

    // The log is a parameter and not loaded with the rest: finish() has to compute from a log that
    // already holds the read it has just appended.
    FinishResults results(const ReadoutContents &log) const {
        return FinishResults::compute(event.table, courses, starts, log, day);
    }
};

// Without a running time the text is empty, so the column stays in the line but has nothing in it.
QString timeText(const FinishEntry &e) {
    return e.result.runningTime ? durationText(*e.result.runningTime) : QString();
}

// A place of 0 or less means no place and is shown as an empty column.
QString placeText(const FinishEntry &e) {
    return e.place > 0 ? QString::number(e.place) : QString();
}

// The codes in the order of the check's list, joined by commas: 31 and 45 give "31,45".
QString missingText(const FinishEntry &e) {
    QStringList codes;
    for (int code : e.result.missing)
        codes.append(QString::number(code));
    return codes.join(QLatin1Char(','));
}

// The station the read is made on: the simulated one (its card from a file when one is named)
// or the real one on USB.
struct FinishStation {
    // Owns the station. The two pointers below only look at the same object, and just the one for
    // the chosen kind is set.
    std::unique_ptr<StationTransport> transport;
    SimulatedStation *simulated = nullptr;
    // Kept for lastError(), which finish() adds to its message when no station is found.
    HidapiTransport *hidapi = nullptr;
};

// The read is stored first and its result is then computed from the log as read back, so the line
// printed here rests on the same data as a later `results` or `reads`.
int finish(const FinishArgs &a) {
    // The two words are the command and DB. The options that belong to `results` are refused, not
    // ignored.
    if (a.words.size() != 2 || a.classGiven || !a.out.isEmpty() || a.splits || a.languageGiven)
        return badArguments(QStringLiteral("usage: orvanta-cli [--virtual-station[=FILE]] "
                                           "[--virtual-station-latency=MS] finish DB"));
    const QString db = a.words.at(1);
    FinishInputs inputs;
    // Loading comes before the station is set up, so a database that cannot be loaded ends the
    // command before any card is read.
    if (const auto code = inputs.load(db))
        return *code;

    FinishStation station;
    SleepingPump pump;
    if (a.virtualStation) {
        auto simulated = std::make_unique<SimulatedStation>();
        QString error;
        if (!a.cardFile.isEmpty() && !simulated->loadCardFile(a.cardFile, &error)) {
            printError(error);
            return CliFailed;
        }
        // No card file: nobody laid a card on the station.
        if (!a.cardFile.isEmpty() && !QFileInfo::exists(a.cardFile))
            simulated->takeCardAway();
        simulated->setLatency(a.latencyMs, pump);
        // The plain pointer is taken before the move, which leaves the local unique_ptr empty. The
        // branch for the real station does the same.
        station.simulated = simulated.get();
        station.transport = std::move(simulated);
    } else {
        auto hidapi = std::make_unique<HidapiTransport>();
        station.hidapi = hidapi.get();
        station.transport = std::move(hidapi);
    }
    // Declared after `station`, so the link and the card operations are gone before the transport
    // they were built on is freed.
    TStationLink link(*station.transport);
    SystemClock clock;
    CardOperations cards(link, clock, pump);

    CardRead read;
    // Made before the read and stored with it. It finds the entry again below, is shown by
    // `reads`, and is the ID that `decide` takes, hence the plain form without braces.
    read.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The read belongs to the event's current day, not to a calendar date; `reads` lists only
    // reads with the same day.
    read.day = inputs.day;
    // Every outcome except Read returns from inside the switch, before the log is opened, so
    // nothing is stored for a missing station, a missing card or a card lifted too early.
    switch (CardReadout::readCard(cards, read)) {
    case CardReadout::Outcome::Read:
        break;
    case CardReadout::Outcome::NoStation: {
        QString text = QStringLiteral("no master station found (USB HID device 2047:0301); "
                                      "nothing was read");
        // The pointer is null for the simulated station, so only the real one can add its own
        // error text.
        if (station.hidapi && !station.hidapi->lastError().isEmpty())
            text += QStringLiteral(" (%1)").arg(station.hidapi->lastError());
        printError(text);
        return CliFailed;
    }
    case CardReadout::Outcome::NoCard:
        printError(QStringLiteral("no card on the master station; nothing was read"));
        return CliFailed;
    case CardReadout::Outcome::TakenOff:
        printError(QStringLiteral("the card left the station during the read; lay it again"));
        return CliFailed;
    }

    ReadoutLog log(pump);
    log.setPath(ReadoutLog::PathFor(db));
    // From here on the read is kept. A failure further down returns an error code but does not
    // take the read out of the log.
    if (!log.appendRead(read)) {
        printError(
            QStringLiteral("the read of card %1 is NOT stored: %2").arg(read.number, log.error()));
        return CliFailed;
    }
    const ReadoutContents contents = log.contents();
    const FinishResults results = inputs.results(contents);
    // Looked up by the read's ID and not by card number, because the same card may have been read
    // several times.
    const FinishEntry *e = results.entryOfRead(read.id, contents);
    if (!e) {
        printError(QStringLiteral("the read of card %1 was stored but not found again in %2")
                       .arg(read.number, log.path()));
        return CliFailed;
    }
    // Four columns, with the tabs kept when time or place is empty. Competitor 101 in third place
    // gives 101, OK, the time and 3; without a place the line ends in a tab.
    QString out = e->number + QLatin1Char('\t') + e->status + QLatin1Char('\t') + timeText(*e) +
                  QLatin1Char('\t') + placeText(*e) + QLatin1Char('\n');
    // Tests the status found by the course check, not the status text printed above. A read that
    // matched no competitor gets no such line.
    if (e->matched() && e->result.status == CourseCheck::Status::Mispunch)
        out += QStringLiteral("missing\t") + missingText(*e) + QLatin1Char('\n');
    printOut(out);
    // The entry rests on an earlier read, so the line above does not show this card's latest
    // punches. The message says so, but the exit code stays CliOk because the read was stored.
    if (e->choicePending && e->readId != read.id)
        printError(QStringLiteral("card %1 was read before with other punches: the first read "
                                  "counts until an official chooses one")
                       .arg(e->number));
    // The exit code tells whether the card was read and stored, not how the competitor did: a
    // mispunch also ends here.
    return CliOk;
}

// The results' own texts as the terminal shows them: translated by the Local folder's
// Strings.txt unless English is asked for (or there is no such file).
std::function<QString(const QString &)> translation(const QString &language) {
    // The design texts are handed back unchanged, so Strings.txt is not even opened for English.
    if (language == QLatin1String("en"))
        return [](const QString &design) { return design; };
    const auto lines = LocalFolder::forProgram().readLines(QStringLiteral("Strings.txt"));
    // Shared, because std::function copies what it holds: every copy of the returned function uses
    // this one table and keeps it alive after this function has returned. A file that cannot be
    // read gives a table without lines.
    const auto table = std::make_shared<TranslationTable>(lines.value_or(QStringList()));
    return [table](const QString &design) {
        const QString shown = table->lookup(design);
        // A text without a translation is shown in its design form, never as an empty string.
        return shown.isEmpty() ? design : shown;
    };
}

// QSaveFile writes to a temporary file and puts it in place only on commit, so a failed write
// leaves an earlier file of that name as it was. A short write counts as a failure and is never
// committed.
bool writeBytes(const QString &path, const QByteArray &bytes, QString &error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// The results written to `a.out` as its extension names: the printed list (PDF, HTML) or the
// IOF XML result list.
int writeResults(const FinishArgs &a, const FinishInputs &inputs, const FinishResults &results) {
    // Never empty here: results() has already refused a name whose extension gives no format.
    const auto format = resultsFormatForPath(a.out);
#if !defined(ORVANTA_CLI_PRINT)
    // Needed because the last branch below writes HTML for whatever is not XML; without this check
    // a .pdf name would receive HTML in a build without the painter.
    if (format == ResultsFormat::Pdf)
        return badArguments(QStringLiteral("--out: this orvanta-cli is built without printed "
                                           "lists; PDF is not available"));
#endif
    // Taken once, so the event information and the written list carry the same moment even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QString onlyClass = a.classGiven ? a.cls : QString();
    QString error;
    bool written = false;
    if (format == ResultsFormat::IofXml) {
        const IofXml::EventInfo event = IofXml::EventInfo::of(inputs.event.settings, now.date());
        // WriteFile reports through the text it returns: an empty one means the file was written.
        error = IofXml::WriteFile(a.out, IofResults::WriteResultList(inputs.event.table, results,
                                                                     inputs.courses, event, now,
                                                                     onlyClass));
        written = error.isEmpty();
    } else {
        const auto translate = translation(a.language);
        // The values are matched by position, so their order has to follow ResultListRequest.
        // --splits reaches the list here and has no part in the XML branch.
        const ResultListRequest request{
            inputs.event.table,
            inputs.event.settings,
            results,
            inputs.courses,
            a.splits,
            onlyClass,
            FinishTexts::translated(translate),
            ListTexts::translated(
                translate, FieldLists(FieldLists::DesignKeys, translate(FieldLists::DesignNames)))};
        // PDF and HTML are made from this one document, so a change in the request shows in both.
        const ListDocument document = request.document();
#if defined(ORVANTA_CLI_PRINT)
        if (format == ResultsFormat::Pdf)
            written = ListPainter({}).writePdf(a.out, document, now, error);
        else
#endif
            written = writeBytes(a.out, listToHtml(document).toUtf8(), error);
    }
    if (!written) {
        printError(error);
        return CliFailed;
    }
    return CliOk;
}

// All options are checked before the database is loaded, so a wrong combination costs no work.
// With --out the results go to a file, without it to the terminal as plain lines.
int results(const FinishArgs &a) {
    const QString usage = QStringLiteral("usage: orvanta-cli results DB [--class C] "
                                         "[--out FILE.pdf|FILE.html|FILE.xml] [--splits] "
                                         "[--language=en|ru]");
    if (a.words.size() != 2 || a.virtualStation)
        return badArguments(usage);
    const bool toFile = !a.out.isEmpty() && a.out != QLatin1String("-");
    // "-" also stands for an --out with an empty value, as parseArgs sets it.
    if (a.out == QLatin1String("-"))
        return badArguments(QStringLiteral("--out needs a file name"));
    if (toFile && !resultsFormatForPath(a.out))
        return badArguments(
            QStringLiteral("--out: '%1' does not end in .pdf, .html or .xml").arg(a.out));
    // True for .pdf and .html only. `--out r.xml --splits` and `--splits` without --out are
    // therefore both refused just below.
    const bool printed = toFile && resultsFormatForPath(a.out) != ResultsFormat::IofXml;
    if ((a.splits || a.languageGiven) && !printed)
        return badArguments(QStringLiteral("--splits and --language are for --out FILE.pdf or "
                                           "FILE.html"));
    // With no --language the default "ru" passes, so this can fail only for a language that was
    // typed.
    if (a.language != QLatin1String("en") && a.language != QLatin1String("ru"))
        return badArguments(QStringLiteral("--language: '%1' is not en or ru").arg(a.language));
    const QString db = a.words.at(1);
    FinishInputs inputs;
    if (const auto code = inputs.load(db))
        return *code;
    // The log is only read, so no ReadoutLog object and no event pump are needed, unlike in
    // finish() and decide().
    const FinishResults results = inputs.results(ReadoutLog::Read(ReadoutLog::PathFor(db)));
    if (toFile)
        return writeResults(a, inputs, results);
    QString out;
    for (const FinishEntry &e : results.competitors) {
        // The whole class name is compared without regard to case: `--class m21` finds M21 but not
        // M21E.
        if (a.classGiven && e.cls.compare(a.cls, Qt::CaseInsensitive) != 0)
            continue;
        // Seven columns in every line; a missing place or time leaves its column empty, so a
        // script can count on the positions.
        out += QStringList{e.cls, placeText(e), e.number, e.surname, e.name, timeText(e), e.status}
                   .join(QLatin1Char('\t')) +
               QLatin1Char('\n');
    }
    printOut(out);
    return CliOk;
}

// Takes the day's starts that the computed results do not account for. It needs the full results
// and not just the log, because a read may count for another number than the card's own.
int stillOutList(const FinishArgs &a) {
    if (a.words.size() != 2 || a.virtualStation || a.classGiven || !a.out.isEmpty() || a.splits ||
        a.languageGiven)
        return badArguments(QStringLiteral("usage: orvanta-cli still-out DB"));
    const QString db = a.words.at(1);
    FinishInputs inputs;
    if (const auto code = inputs.load(db))
        return *code;
    const FinishResults results = inputs.results(ReadoutLog::Read(ReadoutLog::PathFor(db)));
    QString out;
    // The start time is printed as the start log holds it, without conversion.
    for (const StartLogEntry &s : stillOut(inputs.starts, results))
        out += s.number + QLatin1Char('\t') + s.time + QLatin1Char('\n');
    printOut(out);
    return CliOk;
}

// The reads of today in log order: ID, the card's number, the number it counts for, the status.
int listReads(const FinishArgs &a) {
    if (a.words.size() != 2 || a.virtualStation || a.classGiven || !a.out.isEmpty() || a.splits ||
        a.languageGiven)
        return badArguments(QStringLiteral("usage: orvanta-cli reads DB"));
    const QString db = a.words.at(1);
    FinishInputs inputs;
    if (const auto code = inputs.load(db))
        return *code;
    const ReadoutContents log = ReadoutLog::Read(ReadoutLog::PathFor(db));
    // Computed from the same contents that the loop walks through, since entryOfRead is given both
    // the ID and that log.
    const FinishResults results = inputs.results(log);
    QString out;
    for (const CardRead &r : log.reads) {
        // The log may hold reads of several days, while the results cover only the event's current
        // one.
        if (r.day != inputs.day)
            continue;
        const FinishEntry *e = results.entryOfRead(r.id, log);
        QString state = e ? e->status : QString();
        // The entry names the one read it is based on. If a card was read twice and the first read
        // counts, the first line shows the status and the second "same", or "not chosen" while an
        // official still has to decide. A read that matched nobody keeps its entry's status.
        if (e && e->matched() && e->readId != r.id)
            state = e->choicePending ? QStringLiteral("not chosen") : QStringLiteral("same");
        out +=
            QStringList{r.id, r.number, e ? e->number : QString(), state}.join(QLatin1Char('\t')) +
            QLatin1Char('\n');
    }
    printOut(out);
    return CliOk;
}

// One decision line: assign ID NUMBER, choose ID, status NUMBER STATUS|clear.
int decide(const FinishArgs &a) {
    const QString usage =
        QStringLiteral("usage: orvanta-cli decide DB assign ID NUMBER | choose ID | status NUMBER "
                       "OK|MP|DNF|DNS|OT|DSQ|clear");
    // Four words are the shortest valid form, `decide DB choose ID`. The exact number is tested
    // with each kind below, so one word too many is refused as well.
    if (a.words.size() < 4 || a.virtualStation || a.classGiven || !a.out.isEmpty() || a.splits ||
        a.languageGiven)
        return badArguments(usage);
    const QString db = a.words.at(1);
    const QString &kind = a.words.at(2);
    FinishInputs inputs;
    if (const auto code = inputs.load(db))
        return *code;
    ReadoutDecision d;
    if (kind == QLatin1String("assign") && a.words.size() == 5) {
        // The members are filled by position: kind, read ID, number, day, status. Assign and
        // Choose name a read and leave the day empty.
        d = {ReadoutDecision::Kind::Assign, a.words.at(3), a.words.at(4), {}, {}};
    } else if (kind == QLatin1String("choose") && a.words.size() == 4) {
        d = {ReadoutDecision::Kind::Choose, a.words.at(3), {}, {}, {}};
    } else if (kind == QLatin1String("status") && a.words.size() == 5) {
        // An empty status is how "clear" is stored, so `status 101 clear` appends a decision for
        // 101 with no status. The word is matched exactly, in lower case.
        const QString status = a.words.at(4) == QLatin1String("clear") ? QString() : a.words.at(4);
        if (!status.isEmpty() && !statusOfText(status))
            return badArguments(usage);
        // A status belongs to a number and not to a read, so it has to carry the day itself.
        d = {ReadoutDecision::Kind::Status, {}, a.words.at(3), inputs.day, status};
    } else {
        return badArguments(usage);
    }
    SleepingPump pump;
    ReadoutLog log(pump);
    log.setPath(ReadoutLog::PathFor(db));
    // Assign and Choose refer to a read by ID, and a mistyped ID would leave a decision in the log
    // that applies to nothing. A status decision has no read to look for.
    if (d.kind != ReadoutDecision::Kind::Status) {
        const ReadoutContents contents = log.contents();
        const bool known = std::any_of(contents.reads.begin(), contents.reads.end(),
                                       [&](const CardRead &r) { return r.id == d.readId; });
        if (!known) {
            printError(QStringLiteral("no read '%1' in %2; nothing was written")
                           .arg(d.readId, log.path()));
            return CliFailed;
        }
    }
    // The decision is only appended. No result is changed here; the next command that computes the
    // results takes it from the log.
    if (!log.appendDecision(d)) {
        printError(QStringLiteral("the decision is NOT written: %1").arg(log.error()));
        return CliFailed;
    }
    return CliOk;
}

} // namespace

// An empty return means the command is not one of these and the caller should try the next group;
// any value is the exit code of a finished command.
std::optional<int> runFinishCommand(const QStringList &args) {
    const FinishArgs a = parseArgs(args);
    if (a.words.isEmpty())
        return std::nullopt;
    const QString &command = a.words.first();
    // This test comes before the parse error is reported: options of other groups are unknown to
    // parseArgs, and their commands must still reach their own parser.
    if (command != QLatin1String("finish") && command != QLatin1String("results") &&
        command != QLatin1String("still-out") && command != QLatin1String("reads") &&
        command != QLatin1String("decide"))
        return std::nullopt;
    if (!a.error.isEmpty())
        return badArguments(a.error);
    // Checked once for all five commands. With fewer than two words the command itself is still
    // called, so that it prints its usage line.
    if (a.words.size() >= 2 && !QFileInfo(a.words.at(1)).isFile())
        return badArguments(QStringLiteral("no database file '%1'").arg(a.words.at(1)));
    if (command == QLatin1String("finish"))
        return finish(a);
    if (command == QLatin1String("results"))
        return results(a);
    if (command == QLatin1String("reads"))
        return listReads(a);
    if (command == QLatin1String("decide"))
        return decide(a);
    // Only still-out is left at this point. A new command needs both its name in the list above
    // and its own branch before this line.
    return stillOutList(a);
}

QString finishCommandsUsage() {
    return QStringLiteral(
        "  [--virtual-station[=FILE]] finish DB\n"
        "                                  read the card on the station, store the read beside\n"
        "                                  DB and check it: NUMBER, TAB, STATUS (OK, MP, DNF,\n"
        "                                  DNS, OT, DSQ; unknown for a card nobody has), TAB,\n"
        "                                  running time H:MM:SS, TAB, place (OK only); then for\n"
        "                                  a mispunch 'missing', TAB, the codes missing\n"
        "  results DB [--class C] [--out FILE.pdf|FILE.html|FILE.xml] [--splits]\n"
        "       [--language=en|ru]\n"
        "                                  one line per competitor read out today: CLASS, PLACE,\n"
        "                                  NUMBER, SURNAME, NAME, TIME, STATUS (TAB between),\n"
        "                                  classes in name order, OK by time first; with --out\n"
        "                                  the results by class with places and time behind as\n"
        "                                  a printed list (.pdf, .html; --splits adds every\n"
        "                                  control's times and leg places; its texts in the\n"
        "                                  Local folder's language, or in English with\n"
        "                                  --language=en) or an IOF XML 3.0 result list (.xml)\n"
        "  still-out DB                    NUMBER, TAB, START of each competitor started today\n"
        "                                  and not read out, by start time\n"
        "  reads DB                        today's reads: ID, TAB, the card's number, TAB, the\n"
        "                                  number it counts for, TAB, its status (or 'same',\n"
        "                                  'not chosen' for a further read of one card)\n"
        "  decide DB assign ID NUMBER      the read ID counts for NUMBER\n"
        "  decide DB choose ID             the read ID counts among differing reads of a card\n"
        "  decide DB status NUMBER S       status S by hand (OK, MP, DNF, DNS, OT, DSQ), or\n"
        "                                  'clear' to take it back\n");
}

// orvanta-cli's start desk commands: the grid the start page shows at a given time, a start, and
// the voiding of a start made by mistake.
#include "cliarguments.h"
#include "clievent.h"
#include "clioutput.h"
#include "commands.h"

#include "cardoperations.h"
#include "clock.h"
#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "hidapitransport.h"
#include "simulatedstation.h"
#include "startdesk.h"
#include "startlog.h"
#include "startnumber.h"
#include "starttimegroups.h"
#include "stationlink.h"
#include "timeofday.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// A positive decimal number within int, or 0.
int positive(const QString &text) {
    // The fallback 0 lies below the ranges the callers accept, so their one test for less than 1
    // catches both a typed 0 and a number that could not be parsed. They call isDigits as well, to
    // insist on plain digits.
    return int(CardText::parseDecimal(text, 0));
}

// One set of arguments for all three commands. The defaults double as "not given": runStartCommand
// refuses an option that does not suit the command by comparing with them, so a new default for
// line must be changed there too.
struct StartArgs {
    QStringList words;
    // Kept as typed; empty means not given, which start-grid refuses.
    QString at;
    QString line = QStringLiteral("1");
    QString day; // empty: the event's
    bool noClearing = false;
    bool virtualStation = false;
    // Empty when the simulated card is not kept in a file.
    QString cardFile;
    int latencyMs = 0;
    QString error;
};

// Words that are not options are collected in order wherever they stand, so words holds the
// command, then DB, then NUMBER, and options may come before or after them.
StartArgs parseArgs(const QStringList &args) {
    StartArgs a;
    // Takes both forms of a value. With "--at=10:00:00" the '=' is at 4 and the value starts at 5;
    // with "--at 10:00:00" the next argument is taken and i moves on, so the loop does not see it
    // again as a word. i is a reference for that reason.
    const auto value = [&](qsizetype &i, QString &into) {
        const QString &arg = args.at(i);
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            into = arg.mid(eq + 1);
        } else if (i + 1 < args.size()) {
            into = args.at(++i);
        } else {
            a.error = QStringLiteral("%1 needs a value").arg(arg);
        }
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // The part before '=', or the whole argument when there is none, so one comparison serves
        // both forms of an option.
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        // Asking for a latency implies the simulated station, so --virtual-station need not be
        // given as well.
        if (takeLatencyOption(args, i, a.latencyMs, a.error)) {
            a.virtualStation = true;
        } else if (name == QLatin1String("--at")) {
            value(i, a.at);
        } else if (name == QLatin1String("--line")) {
            value(i, a.line);
        } else if (name == QLatin1String("--day")) {
            value(i, a.day);
        } else if (arg == QLatin1String("--no-clearing")) {
            // Compared with the whole argument, not with name: "--no-clearing=x" falls through to
            // the unknown options.
            a.noClearing = true;
        } else if (arg == QLatin1String("--virtual-station")) {
            a.virtualStation = true;
        } else if (name == QLatin1String("--virtual-station")) {
            // The form without '=' was taken by the branch above, so a '=' surely follows the name
            // here. The name has 17 characters and the file name starts at 18. The file cannot be
            // given as a separate argument: in "--virtual-station start" the second word is the
            // command.
            a.virtualStation = true;
            a.cardFile = arg.mid(name.size() + 1);
            if (a.cardFile.isEmpty())
                a.error = QStringLiteral("--virtual-station= needs a file name");
        } else if (arg.startsWith(QLatin1String("--"))) {
            a.error = QStringLiteral("unknown option '%1'").arg(arg);
        } else {
            a.words.append(arg);
        }
        // Stopping at once keeps the first message from being replaced by a later one. words then
        // holds just what stood before the fault.
        if (!a.error.isEmpty())
            break;
    }
    return a;
}

// Changes neither the event nor the log: it sets the day on the loaded table, gathers the numbers
// already started on that day, lets StartTimeGroups find the start time to show, and prints one
// state for each number in it.
int startGrid(const StartArgs &a) {
    if (a.words.size() != 2 || a.at.isEmpty()) {
        printError(QStringLiteral("usage: orvanta-cli start-grid DB --at HH:MM:SS [--line L] "
                                  "[--day D]"));
        return CliBadArguments;
    }
    if (!isTimeOfDay(a.at)) {
        printError(QStringLiteral("--at needs a time of day HH:MM:SS, not '%1'").arg(a.at));
        return CliBadArguments;
    }
    // The converted value alone would do for the range; isDigits is there to refuse text that is
    // not purely digits.
    const int line = positive(a.line);
    if (!isDigits(a.line) || line < 1) {
        printError(QStringLiteral("--line needs a number from 1, not '%1'").arg(a.line));
        return CliBadArguments;
    }
    ReadOnlyEvent event;
    if (const auto code = event.load(a.words.at(1)))
        return *code;
    int day = event.settings.currentDay();
    // Checked after the load, unlike the other options, because the upper limit is the event's own
    // number of days.
    if (!a.day.isEmpty()) {
        day = positive(a.day);
        if (!isDigits(a.day) || day < 1 || day > event.table.DayCount()) {
            printError(QStringLiteral("--day needs a day of the event from 1 to %1, not '%2'")
                           .arg(event.table.DayCount())
                           .arg(a.day));
            return CliBadArguments;
        }
    }
    // Set before the groups are built from the table, so that the grid and the log entries read
    // below are for the same day.
    event.table.SetCurrentDay(day);

    // A set, so a number logged twice counts once. The lookup below goes through startNumberKey,
    // so it finds a number only if the log entry holds it in that form.
    std::set<QString> started;
    for (const StartLogEntry &e :
         StartLog::Read(StartLog::PathFor(a.words.at(1)), QString::number(day)))
        started.insert(e.number);
    StartTimeGroups groups;
    groups.build(event.table);
    const CurrentStart current = groups.currentStart(TextToTime(a.at), line, started, event.table);
    // No start time to show is a valid answer, not a failure: it prints "none" and exits with
    // CliOk.
    if (!current.found) {
        printOut(QStringLiteral("none\n"));
        return CliOk;
    }
    QString out = QStringLiteral("next\t%1\tshown\t%2\n").arg(current.next, current.shown);
    // The grid ends at current.count, so the loop goes by that and not by the size of cells.
    for (qsizetype p = 0; p < current.count; ++p) {
        const QString &number = current.cells.at(p);
        QLatin1String state("due");
        // The order decides for a number that is in both sets: one that has started is printed as
        // started even if it is marked as not started. "due" is what remains when neither holds.
        if (started.count(startNumberKey(number)))
            state = QLatin1String("started");
        else if (current.notStarted.contains(number))
            state = QLatin1String("not-started");
        out += number + QLatin1Char('\t') + state + QLatin1Char('\n');
    }
    printOut(out);
    return CliOk;
}

// Takes back the latest start of NUMBER today: the void line in the log.
int voidStart(const StartArgs &a) {
    if (a.words.size() != 3) {
        printError(QStringLiteral("usage: orvanta-cli void DB NUMBER"));
        return CliBadArguments;
    }
    ReadOnlyEvent event;
    if (const auto code = event.load(a.words.at(1)))
        return *code;
    const QString number = a.words.at(2);
    // A current day below 1 counts as day 1. The same text is used to read the log and to write
    // the void line, so both concern one day.
    const QString day = QString::number(std::max(1, event.settings.currentDay()));
    const QString logPath = StartLog::PathFor(a.words.at(1));
    DayStarts starts;
    // The entries are added in the order they were read, and lastStartOf then picks the start to
    // take back. If NUMBER was started twice, one run of the command voids one start.
    for (const StartLogEntry &e : StartLog::Read(logPath, day))
        starts.addStart(e.number, e.time);
    const StartLogEntry *last = starts.lastStartOf(number);
    if (!last) {
        printError(
            QStringLiteral("%1 has no start on day %2; nothing was written").arg(number, day));
        return CliFailed;
    }
    // A copy, so that the lines below do not depend on a pointer handed out by starts.
    const StartLogEntry voided = *last;
    SleepingPump pump;
    StartLog log(pump);
    log.setPath(logPath);
    // The void line carries the number and time of the entry found, not the text typed or the
    // present time, so it names the start it takes back.
    if (!log.appendVoid(voided.number, voided.time, day)) {
        printError(QStringLiteral("the start of %1 at %2 is NOT voided: %3")
                       .arg(voided.number, voided.time, log.error()));
        return CliFailed;
    }
    printOut(voided.number + QLatin1Char('\t') + voided.time + QLatin1String("\tvoided\n"));
    return CliOk;
}

// Runs one start through StartDesk without a window. The number and the station are checked first,
// so that the result of startNumber() is left to tell about the card and the log; the simulated
// card is then saved and the result turned into an exit code.
int start(const StartArgs &a) {
    if (a.words.size() != 3) {
        printError(QStringLiteral("usage: orvanta-cli [--virtual-station[=FILE]] "
                                  "[--virtual-station-latency=MS] start DB NUMBER "
                                  "[--no-clearing]"));
        return CliBadArguments;
    }
    // The number as the card holds it ("0101" is 101): so it is printed and logged.
    const QString number = CardText::canonicalStartNumber(a.words.at(2));
    if (!CardText::isStartNumber(number)) {
        printError(QStringLiteral("the number must be 0 to %1, optionally with a suffix of 0 to "
                                  "255 after a dot (57.2), not '%2'")
                       .arg(CardText::MaxCardNumber)
                       .arg(number));
        return CliBadArguments;
    }
    ReadOnlyEvent event;
    if (const auto code = event.load(a.words.at(1)))
        return *code;

    // transport owns the station. The two plain pointers look into it for calls that
    // StationTransport is not used for here; one of them stays null, and each is taken before the
    // move empties the local unique_ptr.
    std::unique_ptr<StationTransport> transport;
    SimulatedStation *simulated = nullptr;
    HidapiTransport *hidapi = nullptr;
    if (a.virtualStation) {
        auto station = std::make_unique<SimulatedStation>();
        simulated = station.get();
        QString error;
        // A card file that cannot be loaded ends the command here, before any card is written or
        // start logged.
        if (!a.cardFile.isEmpty() && !station->loadCardFile(a.cardFile, &error)) {
            printError(error);
            return CliFailed;
        }
        transport = std::move(station);
    } else {
        auto station = std::make_unique<HidapiTransport>();
        hidapi = station.get();
        transport = std::move(station);
    }
    // link works on *transport, and cards on link, clock and pump, so each is declared after what
    // it uses: they are destroyed in the reverse order.
    TStationLink link(*transport);
    SystemClock clock;
    SleepingPump pump;
    CardOperations cards(link, clock, pump);
    // Waits for the pump, which did not exist when the station was made, and comes before the link
    // is first opened.
    if (simulated)
        simulated->setLatency(a.latencyMs, pump);
    // Opened just to learn whether a station answers. Without this test a missing station would be
    // reported below as a missing card.
    if (!link.OpenStation()) {
        QString text = QStringLiteral("no master station found (USB HID device 2047:0301); "
                                      "nothing was logged");
        if (hidapi && !hidapi->lastError().isEmpty())
            text += QStringLiteral(" (%1)").arg(hidapi->lastError());
        printError(text);
        return CliFailed;
    }
    // The test is over; the desk gets the link closed.
    link.CloseStation();

    StartDesk desk(event.table, link, cards, clock, pump);
    desk.enter(a.words.at(1), event.settings.currentDay());
    desk.checkCard();
    // The option says what to leave out, the desk what to do, hence the negation. Clearing and
    // number are set before startNumber(), which takes no arguments and works from what the desk
    // was given.
    desk.setClearing(!a.noClearing);
    desk.setNumberText(number);
    const StartDesk::StartResult result = desk.startNumber();
    // Read while the desk is still entered. The history is empty when no start came about, and
    // last() must not be called on an empty list.
    const QString time = desk.history().isEmpty() ? QString() : desk.history().last().time;
    desk.leave();
    // The card changed (a failed write too, as far as it went): keep it in its file.
    QString saveError;
    // The save stands last in the condition, so it runs just for a simulated card with a file and
    // a result that may have changed the card. After the other results, such as NoCard, the file
    // is left as it was.
    if (simulated && !a.cardFile.isEmpty() &&
        (result == StartDesk::StartResult::Started ||
         result == StartDesk::StartResult::StartedNotLogged ||
         result == StartDesk::StartResult::CardFailed) &&
        !simulated->saveCardFile(a.cardFile, &saveError)) {
        printError(saveError);
        return CliFailed;
    }
    // Exit code 0 is given for Started alone, so a script can take it to mean that the card is
    // written and the start is logged.
    switch (result) {
    case StartDesk::StartResult::Started:
        printOut(number + QLatin1Char('\t') + time + QLatin1Char('\n'));
        return CliOk;
    case StartDesk::StartResult::Nothing:
    case StartDesk::StartResult::Queued: // nothing else runs here
    case StartDesk::StartResult::Declined:
    case StartDesk::StartResult::NoCard:
        printError(QStringLiteral("no card on the master station; nothing was logged"));
        return CliFailed;
    case StartDesk::StartResult::NotACardNumber: // checked with the arguments
        return CliBadArguments;
    case StartDesk::StartResult::CardFailed:
        printError(QStringLiteral("the card did not read back as written (taken away?); it may "
                                  "be half written: lay it again; nothing was logged"));
        return CliFailed;
    case StartDesk::StartResult::StartedNotLogged:
        // This process ends now: the line it could not write is not kept anywhere.
        printError(QStringLiteral("the card was written (%1 at %2) and the station beeped, but "
                                  "the start is NOT logged: the start log %3 cannot be written. "
                                  "Add the line '%1<TAB>%2<TAB>%4' to it by hand.")
                       .arg(number, time, StartLog::PathFor(a.words.at(1)),
                            QString::number(event.settings.currentDay())));
        return CliFailed;
    }
    // Reached only by a value that is none of the cases above.
    return CliFailed;
}

} // namespace

// The command word is looked at before the parse error, because the arguments may be meant for
// another command whose options are unknown here: "reader --out FILE" sets an error in parseArgs,
// but its first word is reader, so the result is nullopt and no message is printed.
std::optional<int> runStartCommand(const QStringList &args) {
    const StartArgs a = parseArgs(args);
    if (a.words.isEmpty() ||
        (a.words.first() != QLatin1String("start-grid") &&
         a.words.first() != QLatin1String("start") && a.words.first() != QLatin1String("void")))
        return std::nullopt;
    if (!a.error.isEmpty()) {
        printError(a.error);
        return CliBadArguments;
    }
    // Handled on its own because it accepts none of the options, while the other two commands each
    // refuse a different part of them.
    if (a.words.first() == QLatin1String("void")) {
        if (a.virtualStation || a.noClearing || !a.at.isEmpty() || !a.day.isEmpty() ||
            a.line != QLatin1String("1")) {
            printError(QStringLiteral("void takes no options"));
            return CliBadArguments;
        }
        try {
            return voidStart(a);
        } catch (const std::exception &e) {
            printError(QString::fromUtf8(e.what()));
            return CliFailed;
        }
    }
    const bool grid = a.words.first() == QLatin1String("start-grid");
    if (grid && (a.virtualStation || a.noClearing)) {
        printError(QStringLiteral("start-grid takes no station options"));
        return CliBadArguments;
    }
    // A start happens at the clock's time and on the event's current day, so options that would
    // name another time, day or line are refused instead of being ignored.
    if (!grid && (!a.at.isEmpty() || a.day.size() || a.line != QLatin1String("1"))) {
        printError(QStringLiteral("start takes the time of day and the event's day"));
        return CliBadArguments;
    }
    // An exception from reading the event or the log ends as a message and CliFailed, like the
    // other failures, and does not leave this function.
    try {
        return grid ? startGrid(a) : start(a);
    } catch (const std::exception &e) {
        printError(QString::fromUtf8(e.what()));
        return CliFailed;
    }
}

// The output formats and exit codes described here are what scripts go by, so a change in
// startGrid, start or voidStart has to be followed in this text.
QString startCommandsUsage() {
    return QStringLiteral(
        "  start-grid DB --at HH:MM:SS [--line L] [--day D]\n"
        "                                  what the start page shows after a refresh at that\n"
        "                                  time: 'next TAB time TAB shown TAB time', then one\n"
        "                                  line per number of the shown start time in grid\n"
        "                                  order, TAB, started, due or not-started (marked\n"
        "                                  not started for the day); 'none' when no later\n"
        "                                  start time exists; start times run past midnight\n"
        "  start DB NUMBER [--no-clearing]  start NUMBER now: the card written (punches cleared\n"
        "                                  unless --no-clearing), the station beeped, the line\n"
        "                                  in StartLog.txt beside DB; prints NUMBER TAB time;\n"
        "                                  exit 1 when no station or card answered or the card\n"
        "                                  did not read back (nothing logged); takes\n"
        "                                  --virtual-station[=FILE] and\n"
        "                                  --virtual-station-latency=MS as the station\n"
        "                                  commands do; NUMBER is taken as the card holds it\n"
        "                                  (0101 is 101)\n"
        "  void DB NUMBER                  take back the latest start of NUMBER today: a void\n"
        "                                  line in StartLog.txt, after which NUMBER is due\n"
        "                                  again; prints NUMBER TAB time TAB voided; exit 1\n"
        "                                  when NUMBER has no start today or the log cannot\n"
        "                                  be written\n");
}

// orvanta-cli's start draw: the draw window's steps in its order, then its OK.
#include "cliarguments.h"
#include "clioutput.h"
#include "commands.h"

#include "caselesstext.h"
#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "fieldlists.h"
#include "numbersinuse.h"
#include "startdraw.h"

#include <QFileInfo>

namespace {

// What the command line asked for. The option texts stay null until their option is given, and
// draw tests isNull() to tell an option left out from one that was given, so none of them may be
// given a default here. A non-empty error means the rest must not be used.
struct DrawArgs {
    QStringList words;
    QStringList classes;
    bool classesGiven = false;
    QString clubField = QStringLiteral("TEAM");
    bool separate = false;
    // Kept as text, since StartDraw takes the groups, numbers and interval as strings; parseArgs
    // only checks their form.
    QString groups, firstNumber, increment, firstStart, interval, seed;
    QString error;
};

// Goes over the arguments once and stops at the first one it can't read. Then it checks how the
// options combine, and last the form of the numbers. The command word is still in args, so words
// becomes "draw" and the database.
DrawArgs parseArgs(const QStringList &args) {
    DrawArgs a;
    bool club = false, region = false;
    // Takes both spellings of an option. With "--groups=3" the argument is longer than the name,
    // so the text after the '=' is the value; with "--groups 3" the next argument is taken and i
    // moves past it, so the loop doesn't see it again as a word.
    const auto value = [&](qsizetype &i, const QString &name, QString &into) {
        const QString &arg = args.at(i);
        if (arg.size() > name.size())
            into = arg.mid(name.size() + 1);
        else if (i + 1 < args.size())
            into = args.at(++i);
        else
            a.error = QStringLiteral("%1 needs a value").arg(name);
    };
    for (qsizetype i = 0; i < args.size() && a.error.isEmpty(); ++i) {
        const QString &arg = args.at(i);
        // The part before the first '=', or the whole argument if it has none. The flags are
        // compared with arg instead, so "--separate=1" matches no flag and ends as an unknown
        // option.
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        QString classes;
        if (name == QLatin1String("--classes")) {
            value(i, name, classes);
            // Empty parts are kept: "A,,B" gives three entries, and draw reads the empty one as
            // the blank class. A second --classes replaces the first.
            a.classes = classes.split(QLatin1Char(','));
            a.classesGiven = true;
        } else if (arg == QLatin1String("--club")) {
            club = true;
        } else if (arg == QLatin1String("--region")) {
            region = true;
            a.clubField = QStringLiteral("REGION");
        } else if (arg == QLatin1String("--separate")) {
            a.separate = true;
        } else if (name == QLatin1String("--groups")) {
            value(i, name, a.groups);
        } else if (name == QLatin1String("--first-number")) {
            value(i, name, a.firstNumber);
        } else if (name == QLatin1String("--increment")) {
            value(i, name, a.increment);
        } else if (name == QLatin1String("--first-start")) {
            value(i, name, a.firstStart);
        } else if (name == QLatin1String("--interval")) {
            value(i, name, a.interval);
        } else if (name == QLatin1String("--seed")) {
            value(i, name, a.seed);
        } else if (arg.startsWith(QLatin1String("--"))) {
            a.error = QStringLiteral("unknown option '%1'").arg(arg);
        } else {
            a.words.append(arg);
        }
    }
    if (!a.error.isEmpty())
        return a;
    // A null text was not given and passes. Nine digits at most keep the value within 999999999,
    // which fits a 32-bit integer.
    const auto digitsOrEmpty = [&](const QString &text, const char *option) {
        if (!text.isNull() && (!isDigits(text) || text.size() > 9))
            a.error = QStringLiteral("%1 needs a number of digits, not '%2'")
                          .arg(QLatin1String(option), text);
    };
    // Only the first rule broken is reported. An increment or interval without its start value
    // would have no effect, so it is refused rather than ignored.
    if (club && region)
        a.error = QStringLiteral("--club and --region exclude each other");
    else if (a.words.size() != 2 || !a.classesGiven)
        a.error = QStringLiteral("usage: orvanta-cli draw DB --classes C[,C...] [options]");
    else if (!a.increment.isNull() && a.firstNumber.isNull())
        a.error = QStringLiteral("--increment goes with --first-number");
    else if (!a.interval.isNull() && a.firstStart.isNull())
        a.error = QStringLiteral("--interval goes with --first-start");
    else if (!a.firstStart.isNull() && !isTimeOfDay(a.firstStart))
        a.error = QStringLiteral("--first-start needs a time HH:MM:SS, not '%1'").arg(a.firstStart);
    if (!a.error.isEmpty())
        return a;
    digitsOrEmpty(a.groups, "--groups");
    digitsOrEmpty(a.firstNumber, "--first-number");
    digitsOrEmpty(a.increment, "--increment");
    digitsOrEmpty(a.interval, "--interval");
    digitsOrEmpty(a.seed, "--seed");
    return a;
}

// Everything up to draw.write happens in memory on the loaded table, so each earlier return leaves
// the drawn numbers, groups and times unwritten. The steps build on each other: classes, club
// field, separation, groups, numbers, times.
int draw(const DrawArgs &a) {
    const QString db = a.words.at(1);
    if (!QFileInfo(db).isFile()) {
        printError(QStringLiteral("no database file '%1'").arg(db));
        return CliBadArguments;
    }
    TCompetitorTable table;
    TEventSettings settings;
    SleepingPump pump;
    // Built on the three objects above it, so it is declared after them and destroyed before them.
    TEventJournal journal(table, settings, pump);
    journal.setDatabasePath(db);
    JournalResult loaded = journal.loadAllWithoutWriting();
    // A file in a legacy code page is converted first, as the terminal does when it opens it,
    // so that the drawn lines do not join lines of another encoding.
    if (loaded.ok && loaded.notUtf8)
        loaded = journal.LoadAllClick();
    if (!loaded.ok) {
        printError(loaded.error.isEmpty() ? QStringLiteral("the database could not be read")
                                          : loaded.error);
        return CliFailed;
    }

    // Without --seed this stays empty and StartDraw gets no fixed seed. With it, each call returns
    // the same number, which makes the draw repeatable; nine digits always fit in quint32.
    StartDraw::SeedSource seed;
    if (!a.seed.isNull())
        seed = [s = quint32(a.seed.toULongLong())] { return s; };
    StartDraw draw(table, QLocale(), seed);
    draw.open();
    // The classes by name, compared as the window's class list compares them, in the order
    // given: the first becomes the first to start.
    const CaselessText caseless;
    // The position is searched again for each name, because a class already added is no longer
    // found in classList. That is also why a name missing there but present in chosenClasses is
    // reported as given twice.
    for (const QString &given : a.classes) {
        const QString name = given.trimmed().isEmpty() ? TCompetitorTable::Blank : given.trimmed();
        int found = -1;
        for (qsizetype i = 0; i < draw.classList().size() && found < 0; ++i) {
            if (caseless.compare(draw.classList().at(i), name) == 0)
                found = int(i);
        }
        if (found < 0) {
            printError(draw.chosenClasses().contains(name, Qt::CaseInsensitive)
                           ? QStringLiteral("class '%1' is given twice").arg(name)
                           : QStringLiteral("no class '%1' in the event").arg(name));
            return CliBadArguments;
        }
        draw.addClasses({found});
    }
    // Set before unPair, which separates by this field: club-mates for TEAM, region-mates for
    // REGION.
    if (a.clubField != draw.clubField())
        draw.setClubField(a.clubField);
    if (a.separate)
        draw.unPair();
    if (!a.groups.isNull())
        draw.splitToGroups(a.groups);
    if (!a.firstNumber.isNull()) {
        // A non-empty return is the number already in use. The draw ends here, before write, so
        // the file keeps its old numbers.
        const QString inUse = draw.setNumbers(
            a.firstNumber, a.increment.isNull() ? QStringLiteral("1") : a.increment);
        if (!inUse.isEmpty()) {
            printError(NumberInUseText(FieldLists().FieldNames(), QString(), inUse) +
                       QStringLiteral("; nothing was written"));
            return CliFailed;
        }
    }
    if (!a.firstStart.isNull()) {
        const QString step = a.interval.isNull() ? QStringLiteral("60") : a.interval;
        // False when the starts don't fit in one day: 1500 starts 60 seconds apart need about
        // 90000 seconds, and a day has 86400.
        if (!draw.setTimes(a.firstStart, step)) {
            printError(StartDraw::overADayText().arg(draw.count()).arg(step) +
                       QStringLiteral(" Nothing was written."));
            return CliFailed;
        }
    }
    if (draw.count() == 0)
        return CliOk; // the window's OK does nothing on an empty list

    // The outcome is read from the particular to the general: an error text, then a number held by
    // another competitor, then the journal's own result. A held number is checked here too,
    // although setNumbers has looked for one, and this time its holder can be named.
    const StartDraw::Written written = draw.write(table, journal);
    if (!written.error.isEmpty()) {
        printError(written.error);
        return CliFailed;
    }
    if (written.numberInUse.found()) {
        printError(QStringLiteral("number %1 is held by %2 (%3); nothing was written")
                       .arg(written.numberInUse.number, written.numberInUse.key,
                            TCompetitorTable::stripBlanks(written.numberInUse.surname)));
        return CliFailed;
    }
    if (!written.result.ok) {
        printError(written.result.error.isEmpty()
                       ? QStringLiteral("the database could not be written")
                       : written.result.error);
        return CliFailed;
    }
    // The group as the table stores it: without its padding, a blank one as " ".
    const auto stored = [](const QString &group) {
        const QString text = group.trimmed();
        return text.isEmpty() ? TCompetitorTable::Blank : text;
    };
    QString out;
    // Printed only after the write succeeded, so a script that sees lines can take them as stored.
    // A blank group prints as a space between two tabs, which keeps five columns in each line.
    for (const DrawEntry &e : draw.entries()) {
        out += e.number + QLatin1Char('\t') + e.className + QLatin1Char('\t') + stored(e.group) +
               QLatin1Char('\t') + e.start + QLatin1Char('\t') + e.key + QLatin1Char('\n');
    }
    printOut(out);
    return CliOk;
}

} // namespace

// No value means the arguments are for another command and nothing was done or printed; otherwise
// the value is the exit code.
std::optional<int> runDrawCommand(const QStringList &args) {
    if (args.isEmpty() || args.first() != QLatin1String("draw"))
        return std::nullopt;
    const DrawArgs a = parseArgs(args);
    if (!a.error.isEmpty()) {
        printError(a.error);
        return CliBadArguments;
    }
    // An exception from the table, the draw or the journal becomes one error line and exit code 1
    // instead of ending the program.
    try {
        return draw(a);
    } catch (const std::exception &e) {
        printError(QString::fromUtf8(e.what()));
        return CliFailed;
    }
}

// The defaults named in this text, 1 for the increment and 60 seconds for the interval, are set in
// draw; change both places together.
QString drawCommandsUsage() {
    return QStringLiteral(
        "  draw DB --classes C[,C...] [--club|--region] [--separate] [--groups G]\n"
        "       [--first-number N [--increment I]] [--first-start HH:MM:SS [--interval S]]\n"
        "       [--seed S]\n"
        "                                  draw the start of the classes, the first given\n"
        "                                  starting first: a random order within each class\n"
        "                                  and group (the same for the same --seed), club-\n"
        "                                  mates (or, with --region, region-mates) separated\n"
        "                                  with --separate (the fewest that start one after\n"
        "                                  another any order allows; blank clubs are no\n"
        "                                  club), split into G groups, numbers from\n"
        "                                  N by I (default 1), start times from HH:MM:SS every\n"
        "                                  S seconds (default 60); writes number, group and\n"
        "                                  start time of every drawn competitor and prints\n"
        "                                  one line each in start order: number TAB class TAB\n"
        "                                  group TAB start TAB key; start times go on past\n"
        "                                  midnight as times of day; exit 1 with nothing\n"
        "                                  written when a number is held by another competitor\n"
        "                                  or the starts do not fit in one day\n");
}

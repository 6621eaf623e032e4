// orvanta-cli's courses: the courses kept beside the database, listed, and their import from an
// IOF XML 3.0 CourseData file.
#include "clioutput.h"
#include "commands.h"

#include "coursestore.h"
#include "eventpump.h"
#include "iofcourses.h"

#include <QFileInfo>

namespace {

int badArguments(const QString &error) {
    printError(error);
    return CliBadArguments;
}

// Keeps the order of course.codes(), as in "31,32,33". A course without codes gives an empty
// string, so its line still has both tabs.
QString codesText(const Course &course) {
    QStringList codes;
    for (int code : course.codes())
        codes.append(QString::number(code));
    return codes.join(u',');
}

// A store without courses prints an empty text and still counts as success.
int listCourses(CourseStore &store) {
    QString out;
    for (const Course &c : store.courses())
        out += c.name + u'\t' + c.classes.join(u',') + u'\t' + codesText(c) + u'\n';
    printOut(out);
    return CliOk;
}

// The result of the read is checked before anything is saved, so a failed read leaves the stored
// courses alone. A path that is not a file exits with 2, a failed read or save with 1.
int importCourses(CourseStore &store, const QString &file) {
    if (!QFileInfo(file).isFile())
        return badArguments(QStringLiteral("no file '%1'").arg(file));
    const IofCourses::Result read = IofCourses::readFile(file);
    if (!read.ok()) {
        printError(read.error + QStringLiteral(" Nothing was imported."));
        return CliFailed;
    }
    if (!store.saveAll(read.courses)) {
        printError(store.error());
        return CliFailed;
    }
    QString counts = QStringLiteral("courses %1, class assignments %2")
                         .arg(read.courses.size())
                         .arg(read.assignments);
    // With nothing skipped, the output stays at the two counts.
    if (read.skippedControls)
        counts +=
            QStringLiteral(", controls without a number skipped %1").arg(read.skippedControls);
    printOut(counts + u'\n');
    return CliOk;
}

} // namespace

std::optional<int> runCourseCommand(const QStringList &args) {
    if (args.isEmpty() || args.first() != QLatin1String("courses"))
        return std::nullopt;
    // Options may stand before or after DB: one pass sorts the arguments, and DB is the single
    // word left over.
    QStringList words;
    QString importFile;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Both forms of the option must be tested before the general "--" case, which would refuse
        // them as unknown. The ++i consumes the file name so that it is not taken for a second
        // word. "--import=" is nine characters, so "--import=a.xml" leaves "a.xml".
        if (arg == QLatin1String("--import") && i + 1 < args.size())
            importFile = args.at(++i);
        else if (arg.startsWith(QLatin1String("--import=")))
            importFile = arg.mid(9);
        else if (arg.startsWith(QLatin1String("--")))
            return badArguments(QStringLiteral("unknown option '%1'").arg(arg));
        else
            words.append(arg);
    }
    // An empty argument after "--import" ends here as a usage error instead of falling through to
    // the listing.
    if (words.size() != 1 || (args.contains(QLatin1String("--import")) && importFile.isEmpty()))
        return badArguments(QStringLiteral("usage: orvanta-cli courses DB [--import FILE.xml]"));
    const QString db = words.first();
    if (!QFileInfo(db).isFile())
        return badArguments(QStringLiteral("no database file '%1'").arg(db));
    SleepingPump pump;
    CourseStore store(pump);
    // The store's path is derived from that of DB and has to be set before either command uses the
    // store.
    store.setPath(CourseStore::PathFor(db));
    return importFile.isEmpty() ? listCourses(store) : importCourses(store, importFile);
}

QString courseCommandsUsage() {
    return QStringLiteral(
        "  courses DB                      the courses kept beside DB, one a line:\n"
        "                                  NAME, TAB, its classes, TAB, its control codes\n"
        "                                  (classes and codes joined by commas)\n"
        "  courses DB --import FILE.xml    import the courses and their classes of an IOF XML\n"
        "                                  3.0 CourseData file; prints their counts\n");
}

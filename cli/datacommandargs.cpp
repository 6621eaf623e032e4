/*
 * Turns the words of a data command into a checked DataCommand without opening the database. One
 * table of command shapes drives both the parser, which takes argument counts and positions from
 * it, and the usage text, so the two stay in step. Field assignments are checked in order, and the
 * first bad one ends the parse with its error.
 */
#include "datacommandargs.h"

#include "timeofday.h"

namespace {

// The table below fills these members by position, so swapping the two flags would still compile
// but change which arguments a command accepts.
struct Shape {
    const char *name;
    DataCommand::Kind kind;
    bool hasKey;
    bool hasFields;
    const char *help;
};

const Shape kShapes[] = {
    {"dump", DataCommand::Dump, false, false,
     "print the compacted lines of DB (DB is not changed)"},
    {"add", DataCommand::Add, false, true, "add a competitor with these fields; prints its key"},
    {"set", DataCommand::Set, true, true, "set fields of the competitor KEY"},
    {"delete", DataCommand::Delete, true, false, "delete the competitor KEY and compact DB"},
    {"compact", DataCommand::Compact, false, false, "load DB whole (with backup) and compact it"},
};

QString usageOf(const Shape &shape) {
    QString text = QLatin1String(shape.name) + QLatin1String(" DB");
    if (shape.hasKey)
        text += QLatin1String(" KEY");
    if (shape.hasFields)
        text += QLatin1String(" FIELD=VALUE...");
    return text;
}

std::optional<FieldAssignment> parseAssignment(const QString &arg, QString &error) {
    // Splits at the first "=" only: "COMMENT=a=b" gives COMMENT the value "a=b". An empty field
    // name fails the key test below.
    const qsizetype eq = arg.indexOf(QLatin1Char('='));
    if (eq < 0) {
        error = QLatin1String("expected FIELD=VALUE, got '") + arg + QLatin1Char('\'');
        return std::nullopt;
    }
    FieldAssignment a{arg.left(eq), arg.mid(eq + 1)};
    if (!settableFieldKeys().contains(a.field)) {
        error = QLatin1String("unknown field '") + a.field + QLatin1String("' (one of ") +
                settableFieldKeys().join(QLatin1Char(' ')) + QLatin1Char(')');
        return std::nullopt;
    }
    // A start time is stored as the start desk and the lists read it, HH:MM:SS.
    if (a.field == QLatin1String("START")) {
        const std::optional<QString> start = StartTimeText(a.value);
        if (!start) {
            error = QLatin1String("START takes a time of day (h:mm or h:mm:ss), not '") + a.value +
                    QLatin1Char('\'');
            return std::nullopt;
        }
        a.value = *start;
    }
    return a;
}

} // namespace

// The same list decides which fields are accepted and is printed in the error for an unknown one.
// The match is case-sensitive.
const QStringList &settableFieldKeys() {
    static const QStringList keys = {
        QStringLiteral("NUMBER"),   QStringLiteral("CLASS"),   QStringLiteral("SURNAME"),
        QStringLiteral("NAME"),     QStringLiteral("TEAM"),    QStringLiteral("REGION"),
        QStringLiteral("BORNYEAR"), QStringLiteral("COUNTRY"), QStringLiteral("COMMENT"),
        QStringLiteral("MONEY"),    QStringLiteral("PAYMENT"), QStringLiteral("PHONE"),
        QStringLiteral("START"),    QStringLiteral("ZABEG"),   QStringLiteral("ISSTART")};
    return keys;
}

DataCommandParse parseDataCommand(const QStringList &args) {
    DataCommandParse result;
    if (args.isEmpty())
        return result;
    const Shape *shape = nullptr;
    for (const Shape &s : kShapes)
        if (args.first() == QLatin1String(s.name))
            shape = &s;
    if (!shape)
        return result;
    result.isDataCommand = true;

    // Counts the words before the first FIELD=VALUE: the command, DB and perhaps KEY. For "set"
    // that is 3, so it needs at least 4 arguments; "delete" takes exactly 3 and "dump" exactly 2.
    const qsizetype fixed = 2 + (shape->hasKey ? 1 : 0);
    const bool countOk = shape->hasFields ? args.size() > fixed : args.size() == fixed;
    if (!countOk) {
        result.error = QLatin1String("usage: orvanta-cli ") + usageOf(*shape);
        return result;
    }
    DataCommand command;
    command.kind = shape->kind;
    command.database = args.at(1);
    if (shape->hasKey)
        command.key = args.at(2);
    for (qsizetype i = fixed; i < args.size(); ++i) {
        const auto a = parseAssignment(args.at(i), result.error);
        if (!a)
            return result;
        command.fields.push_back(*a);
    }
    // Assigned only after each field has passed, so an error never comes with a half-filled
    // command.
    result.command = command;
    return result;
}

QString dataCommandUsageLines() {
    QString text;
    // Padding to 32 columns aligns the help texts: "set DB KEY FIELD=VALUE..." has 25 characters
    // and gets 7 spaces.
    for (const Shape &s : kShapes)
        text += QLatin1String("  ") + usageOf(s).leftJustified(32) + QLatin1String(s.help) +
                QLatin1Char('\n');
    return text;
}

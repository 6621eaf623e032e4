/*
 * Turns a command line into words, option values and flags, checks field keys and the locale, and
 * works out which competitors a list shows. parseCliArgs fills a CliArgs, ListOptions::from turns
 * that into settings, and shownKeys applies them to a loaded table through a ShownList. A failing
 * step hands back its message as text and leaves the printing to the caller. ListOptions::from
 * does not look at the parser's own error, so callers test that first.
 */
#include "listoptions.h"

#include "fieldlists.h"
#include "shownlist.h"

namespace {

// The same list serves the key check and the ShownList, so a key accepted on the command line is
// one the list was given.
const QStringList &fieldKeys() {
    static const QStringList keys = FieldLists().FieldKeys();
    return keys;
}

} // namespace

// Stops at the first error, but keeps what was gathered up to then.
CliArgs parseCliArgs(const QStringList &args, const QStringList &valueOptions,
                     const QStringList &flagOptions) {
    CliArgs a;
    for (qsizetype i = 0; i < args.size() && a.error.isEmpty(); ++i) {
        const QString &arg = args.at(i);
        // Only the first equals sign separates, so "--find=a=b" has the name "--find" and the
        // value "a=b".
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        if (valueOptions.contains(name)) {
            // Being longer than the name means that an equals sign follows, so "--find=" gives an
            // empty value and does not take the next argument. Without the sign the next argument
            // is taken whatever it looks like, even one starting with "--". When an option is
            // repeated, the last value stays.
            if (arg.size() > name.size())
                a.values.insert(name, arg.mid(name.size() + 1));
            else if (i + 1 < args.size())
                a.values.insert(name, args.at(++i));
            else
                a.error = QStringLiteral("%1 needs a value").arg(arg);
        } else if (flagOptions.contains(arg)) {
            // Flags are compared whole, so "--whole-cell=1" does not match and ends as an unknown
            // option.
            a.flags.insert(arg);
        } else if (arg.startsWith(QLatin1String("--"))) {
            a.error = QStringLiteral("unknown option '%1'").arg(arg);
        } else {
            a.words.append(arg);
        }
    }
    return a;
}

bool checkFieldKey(const QString &option, const QString &key, QString &error) {
    if (fieldKeys().contains(key))
        return true;
    // All three places are filled in one call, so a percent sign in the user's key is not taken
    // for a placeholder.
    error = QStringLiteral("%1 needs a field key (%2), not '%3'")
                .arg(option, fieldKeys().join(QLatin1Char(' ')), key);
    return false;
}

std::optional<QLocale> cliLocale(const CliArgs &a, QString &error) {
    const auto it = a.values.constFind(QStringLiteral("--locale"));
    if (it == a.values.constEnd())
        return QLocale();
    // QLocale falls back to the C locale for a name it does not know. A C result therefore counts
    // as an error unless C or POSIX was asked for.
    const QLocale locale(*it);
    const bool isC = *it == QLatin1String("C") || *it == QLatin1String("POSIX");
    if (locale.language() == QLocale::C && !isC) {
        error = QStringLiteral("unknown locale '%1'").arg(*it);
        return std::nullopt;
    }
    return locale;
}

const QStringList ListOptions::ValueOptions = {QStringLiteral("--find"), QStringLiteral("--field"),
                                               QStringLiteral("--sort"),
                                               QStringLiteral("--locale")};
const QStringList ListOptions::FlagOptions = {QStringLiteral("--whole-cell")};

std::optional<ListOptions> ListOptions::from(const CliArgs &a, QString &error) {
    ListOptions o;
    o.find = a.values.value(QStringLiteral("--find"));
    o.wholeCell = a.flags.contains(QStringLiteral("--whole-cell"));
    // Tests for presence, not for text, so "--field=" goes through the key check instead of
    // quietly meaning a search in all fields.
    if (a.values.contains(QStringLiteral("--field"))) {
        o.field = a.values.value(QStringLiteral("--field"));
        if (!checkFieldKey(QStringLiteral("--field"), o.field, error))
            return std::nullopt;
    }
    if (a.values.contains(QStringLiteral("--sort"))) {
        // The split keeps empty parts, so there is at least one entry for at(0), and the empty
        // second part of "NUMBER," is checked like a key.
        const QStringList given = a.values.value(QStringLiteral("--sort")).split(u',');
        if (given.size() > 2) {
            error = QStringLiteral("--sort takes one or two field keys");
            return std::nullopt;
        }
        for (const QString &key : given) {
            if (!checkFieldKey(QStringLiteral("--sort"), key, error))
                return std::nullopt;
        }
        // A single key replaces only the first sort field: "--sort TEAM" sorts by TEAM, then
        // CLASS.
        o.sort1 = given.at(0);
        if (given.size() > 1)
            o.sort2 = given.at(1);
    }
    const std::optional<QLocale> locale = cliLocale(a, error);
    if (!locale)
        return std::nullopt;
    o.locale = *locale;
    return o;
}

QStringList ListOptions::shownKeys(const TCompetitorTable &table) const {
    ShownList shown(table, fieldKeys(), locale);
    // The settings go in first; one rebuild at the end.
    shown.setSuppressed(true);
    // Suppression is set again before each of the first three settings and lifted only ahead of
    // the search text. A further setting belongs before that last pair, with its own call to
    // suppress.
    shown.setSortFields(sort1, sort2);
    shown.setSuppressed(true);
    shown.setWholeCell(wholeCell);
    shown.setSuppressed(true);
    shown.setSearchField(field);
    shown.setSuppressed(false);
    shown.setSearchText(find);
    return shown.keys();
}

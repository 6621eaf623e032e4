#pragma once

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class TCompetitorTable;

// The words and options of one command line: values as --name VALUE or --name=VALUE, flags as
// --name; anything else starting with "--" is an error.
struct CliArgs {
    QStringList words;
    QHash<QString, QString> values;
    QSet<QString> flags;
    QString error; // the first problem met, one line
};
CliArgs parseCliArgs(const QStringList &args, const QStringList &valueOptions,
                     const QStringList &flagOptions);

// True for a key of the field list; otherwise `error` names the option and the keys.
bool checkFieldKey(const QString &option, const QString &key, QString &error);
// The locale named by --locale, or the environment's; empty, with `error` set, for a name that
// is no locale.
std::optional<QLocale> cliLocale(const CliArgs &args, QString &error);

// The settings of the competitors page's shown list on the command line: --find, --field,
// --whole-cell, --sort and --locale, as `list` and `export` take them.
struct ListOptions {
    static const QStringList ValueOptions; // --find --field --sort --locale
    static const QStringList FlagOptions;  // --whole-cell

    QString find;
    QString field; // empty: "Anywhere"
    bool wholeCell = false;
    QString sort1 = QStringLiteral("NUMBER");
    QString sort2 = QStringLiteral("CLASS");
    QLocale locale;

    // Empty, with `error` set, when an option is wrong.
    static std::optional<ListOptions> from(const CliArgs &args, QString &error);
    // The keys the list shows under these settings, in its order.
    QStringList shownKeys(const TCompetitorTable &table) const;
};

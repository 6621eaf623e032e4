#include "clioutput.h"
#include "commands.h"
#include "datacommandargs.h"

#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

// One open database for the length of a command.
class Session {
public:
    explicit Session(const QString &path)
        : m_journal(m_table, m_settings, m_pump) {
        m_journal.setDatabasePath(path);
        m_journal.notify.keyMoved = [this](const QString &oldKey, const QString &newKey) {
            if (oldKey == m_watchedKey)
                m_watchedKey = newKey;
        };
    }

    TCompetitorTable &table() { return m_table; }
    TEventJournal &journal() { return m_journal; }
    // A key that follows the competitor when the journal moves it to a fresh key.
    void watch(const QString &key) { m_watchedKey = key; }
    QString watchedKey() const { return m_watchedKey; }

private:
    TCompetitorTable m_table;
    TEventSettings m_settings;
    SleepingPump m_pump;
    TEventJournal m_journal;
    QString m_watchedKey;
};

int failed(const JournalResult &r) {
    printError(r.error.isEmpty() ? QStringLiteral("the database could not be written") : r.error);
    return CliFailed;
}

// Stores the fields; a column the record lacks stops the command before anything is queued.
void setFields(TCompetitorTable &table, int row, const std::vector<FieldAssignment> &fields) {
    for (const FieldAssignment &f : fields)
        table.SetFieldValue(row, f.field, f.value);
}

bool hasField(const std::vector<FieldAssignment> &fields, const QString &key) {
    return std::any_of(fields.begin(), fields.end(),
                       [&](const FieldAssignment &f) { return f.field == key; });
}

int dump(Session &s) {
    QString out;
    for (const QString &line : s.journal().compactedLines())
        out += line + QLatin1Char('\n');
    printOut(out);
    return CliOk;
}

int add(Session &s, const DataCommand &c) {
    TCompetitorTable &table = s.table();
    const QString key = table.NewCompetitorKey();
    const int row = table.AddBlankRecord(key);
    setFields(table, row, c.fields);
    if (!hasField(c.fields, QStringLiteral("ISSTART")))
        table.SetFieldValue(row, QStringLiteral("ISSTART"), TCompetitorTable::Blank);
    s.watch(key);
    s.journal().QueueChange(row);
    const JournalResult r = s.journal().SaveChangesClick();
    if (!r.ok)
        return failed(r);
    printOut(s.watchedKey() + QLatin1Char('\n'));
    return CliOk;
}

int rowOfKey(Session &s, const QString &key) {
    const int row = s.table().IndexOfKey(key);
    if (row < 0)
        printError(QLatin1String("no competitor with key '") + key + QLatin1Char('\''));
    return row;
}

int set(Session &s, const DataCommand &c) {
    const int row = rowOfKey(s, c.key);
    if (row < 0)
        return CliBadArguments;
    setFields(s.table(), row, c.fields);
    s.journal().QueueChange(row);
    const JournalResult r = s.journal().SaveChangesClick();
    return r.ok ? CliOk : failed(r);
}

int remove(Session &s, const DataCommand &c) {
    const int row = rowOfKey(s, c.key);
    if (row < 0)
        return CliBadArguments;
    s.table().DeleteRow(row);
    const JournalResult r = s.journal().OptimizationClick();
    return r.ok ? CliOk : failed(r);
}

int run(const DataCommand &c) {
    if (!QFileInfo(c.database).isFile()) {
        printError(QLatin1String("no database file '") + c.database + QLatin1Char('\''));
        return CliBadArguments;
    }
    Session s(c.database);
    // Read as the terminal's load reads the file, writing nothing yet. A file that is not UTF-8
    // throughout (a legacy code page) would take UTF-8 lines among its own, and a compaction
    // would change its bytes: a command that writes first converts it as the terminal does
    // when it opens a file, with the backup beside it.
    JournalResult loaded = c.kind == DataCommand::Compact ? s.journal().LoadAllClick()
                                                          : s.journal().loadAllWithoutWriting();
    if (loaded.ok && loaded.notUtf8 && c.kind != DataCommand::Dump &&
        c.kind != DataCommand::Compact)
        loaded = s.journal().LoadAllClick();
    if (!loaded.ok)
        return failed(loaded);
    switch (c.kind) {
    case DataCommand::Dump:
        return dump(s);
    case DataCommand::Add:
        return add(s, c);
    case DataCommand::Set:
        return set(s, c);
    case DataCommand::Delete:
        return remove(s, c);
    case DataCommand::Compact: {
        QString report = QStringLiteral("skipped lines: %1\n").arg(loaded.skippedLines);
        if (loaded.unfinishedLastLine)
            report += QLatin1String("unfinished last line kept in the backup only\n");
        printOut(report);
        return CliOk;
    }
    }
    return CliFailed;
}

} // namespace

std::optional<int> runDataCommand(const QStringList &args) {
    const DataCommandParse parsed = parseDataCommand(args);
    if (!parsed.isDataCommand)
        return std::nullopt;
    if (!parsed.command) {
        printError(parsed.error);
        return CliBadArguments;
    }
    try {
        return run(*parsed.command);
    } catch (const std::exception &e) {
        printError(QString::fromUtf8(e.what()));
        return CliFailed;
    }
}

QString dataCommandsUsage() {
    return dataCommandUsageLines();
}

#include "clioutput.h"
#include "commands.h"
#include "datacommandargs.h"

#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "mergedsave.h"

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
    }

    TCompetitorTable &table() { return m_table; }
    TEventJournal &journal() { return m_journal; }

private:
    TCompetitorTable m_table;
    TEventSettings m_settings;
    SleepingPump m_pump;
    TEventJournal m_journal;
};

int failed(const JournalResult &r) {
    printError(r.error.isEmpty() ? QStringLiteral("the database could not be written") : r.error);
    return CliFailed;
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

// A number another competitor holds: the one line a script reads, nothing written.
int numberHeld(const NumberHolder &holder) {
    printError(QStringLiteral("number %1 is held by %2 (%3)")
                   .arg(holder.number, holder.key, TCompetitorTable::stripBlanks(holder.surname)));
    return CliFailed;
}

// Saves under the lock after catching up, so that the number check and the fields written meet
// the file as it is at that moment, not as it was when it was read.
MergedSave::Outcome saveMerged(Session &s, MergeRequest request) {
    return MergedSave(s.table(), s.journal(), nullptr).save(std::move(request));
}

// A field the record has no column for (a current day beyond the number of days) stops the
// command before anything is written.
void requireColumns(const TCompetitorTable &table, const FieldValues &fields, qsizetype length) {
    for (const auto &[field, value] : fields)
        if (table.columnOf(field) >= length)
            throw CompetitorIndexError("the record has no field " + field.toStdString() +
                                       " for the current day");
}

int add(Session &s, const DataCommand &c) {
    FieldValues fields;
    for (const FieldAssignment &f : c.fields)
        fields.emplace_back(f.field, f.value);
    if (!hasField(c.fields, QStringLiteral("ISSTART")))
        fields.emplace_back(QStringLiteral("ISSTART"), TCompetitorTable::Blank);
    requireColumns(s.table(), fields, s.table().blankRecord().size());
    MergeRequest request;
    request.added = {fields};
    const MergedSave::Outcome outcome = saveMerged(s, std::move(request));
    if (outcome.numberInUse.found())
        return numberHeld(outcome.numberInUse);
    if (!outcome.result.ok)
        return failed(outcome.result);
    printOut(outcome.addedKeys.value(0) + QLatin1Char('\n'));
    return CliOk;
}

int rowOfKey(Session &s, const QString &key) {
    const int row = s.table().IndexOfKey(key);
    if (row < 0)
        printError(QLatin1String("no competitor with key '") + key + QLatin1Char('\''));
    return row;
}

// Only the named fields change, on the record as the file holds it when the lock is ours.
int set(Session &s, const DataCommand &c) {
    const int row = rowOfKey(s, c.key);
    if (row < 0)
        return CliBadArguments;
    MergeRequest request;
    FieldValues fields;
    for (const FieldAssignment &f : c.fields) {
        fields.emplace_back(f.field, f.value);
        request.edits.push_back({c.key, f.field, std::nullopt, f.value});
    }
    requireColumns(s.table(), fields, s.table().uncheckedFieldsRef(row).size());
    const MergedSave::Outcome outcome = saveMerged(s, std::move(request));
    if (outcome.numberInUse.found())
        return numberHeld(outcome.numberInUse);
    if (!outcome.result.ok)
        return failed(outcome.result);
    if (!outcome.letGo.isEmpty()) {
        printError(QLatin1String("competitor '") + c.key +
                   QLatin1String("' was deleted meanwhile; nothing written"));
        return CliFailed;
    }
    return CliOk;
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

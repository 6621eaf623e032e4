#pragma once

#include "eventjournal.h"

#include <QString>

#include <functional>

// How pages run journal commands through the window that shows them: the window shows that it
// waits for the database file while the command runs, reports a failure in a message box and
// brings its caption and page buttons up to date afterwards.
class JournalCommands {
public:
    virtual ~JournalCommands() = default;
    virtual JournalResult runJournal(const std::function<JournalResult()> &command) = 0;
    // The save dialog of a new database's first compaction; empty when the user cancels.
    virtual QString askNewDatabasePath() = 0;

    // The compaction, asking for a path when no database is open.
    JournalResult compact(TEventJournal &journal) {
        return runJournal(
            [&] { return journal.OptimizationClick([this] { return askNewDatabasePath(); }); });
    }
};

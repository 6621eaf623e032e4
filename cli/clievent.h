#pragma once

#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"

#include <QString>

#include <optional>

// The event of a database file for a command that only reads it: loaded as the terminal loads
// it, nothing written.
struct ReadOnlyEvent {
    TCompetitorTable table;
    TEventSettings settings;
    SleepingPump pump;
    TEventJournal journal{table, settings, pump};

    // Loads `path`; on failure the exit code, after its one-line message.
    std::optional<int> load(const QString &path);
};

#pragma once

#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"

#include <QString>

// A database file read afresh by a journal of its own, as another terminal or a later run sees it.
struct EventFile {
    SleepingPump pump;
    TCompetitorTable table;
    TEventSettings settings;
    TEventJournal journal{table, settings, pump};
    bool loaded = false;

    explicit EventFile(const QString &path) {
        journal.setDatabasePath(path);
        loaded = journal.loadAllWithoutWriting().ok;
    }
    QString field(const QString &key, const QString &fieldKey) const {
        const int row = table.IndexOfKey(key);
        return !loaded   ? QStringLiteral("<unreadable>")
               : row < 0 ? QStringLiteral("<none>")
                         : table.FieldValue(row, fieldKey);
    }
};

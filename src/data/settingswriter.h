#pragma once

#include "journalresult.h"

#include <QtGlobal>

#include <functional>

class TEventJournal;

// Puts edits of the event settings into the database file soon after they are made: when the
// user leaves the edited box, or after a pause in the typing. Settings reach the file only by a
// compaction, which makes one attempt; while another terminal holds the file it is tried again
// a little later (a failure of another kind is not: the edits stay shown as not written). Times are
// the caller's clock in milliseconds (the main clock's ticks).
class SettingsWriter {
public:
    static constexpr qint64 PauseMs = 2000;
    static constexpr qint64 RetryMs = 1000;

    using Compact = std::function<JournalResult()>;
    // `compact` runs the journal's compaction (OptimizationClick, one attempt) without asking
    // for a path.
    SettingsWriter(TEventJournal &journal, Compact compact);

    // The user changed a setting: the pause starts again.
    void noteEdited(qint64 nowMs);
    // The user left the edited box (or made a change that is whole at once, a choice).
    void noteLeft(qint64 nowMs);
    // A tick of the clock: writes once the pause or the wait after a busy file has passed.
    void tick(qint64 nowMs);

    // The settings hold edits the file does not (shown on the page).
    bool unwritten() const;

private:
    void write(qint64 nowMs);

    TEventJournal &m_journal;
    Compact m_compact;
    bool m_due = false;
    qint64 m_dueMs = 0;
};

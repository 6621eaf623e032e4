#include "settingswriter.h"

#include "eventjournal.h"

SettingsWriter::SettingsWriter(TEventJournal &journal, Compact compact)
    : m_journal(journal)
    , m_compact(std::move(compact)) {}

bool SettingsWriter::unwritten() const {
    return m_journal.settingsUnwritten();
}

void SettingsWriter::noteEdited(qint64 nowMs) {
    m_due = true;
    m_dueMs = nowMs + PauseMs;
}

void SettingsWriter::noteLeft(qint64 nowMs) {
    m_due = true;
    write(nowMs);
}

void SettingsWriter::tick(qint64 nowMs) {
    if (m_due && nowMs >= m_dueMs)
        write(nowMs);
}

void SettingsWriter::write(qint64 nowMs) {
    // A new database has no file yet: its first compaction asks for one, which only the user
    // starts (the compaction button).
    if (!unwritten() || !m_journal.isOpen()) {
        m_due = false;
        return;
    }
    const JournalResult result = m_compact();
    // Only a file held elsewhere is worth another attempt; any other failure would fail at
    // every tick (the edits stay shown as not written, and the compaction button says why).
    m_due = !result.ok && result.busy;
    m_dueMs = nowMs + RetryMs;
}

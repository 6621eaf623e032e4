/*
 * Folds what one operation notes into a net change for each key, until tell hands it out and
 * starts afresh. A reset outranks rows: it empties the map, and later row notes are dropped until
 * tell has run.
 */
#include "journalchanges.h"

#include <algorithm>

void JournalChanges::noteRow(const QString &key, Row change) {
    m_competitors = true;
    if (m_reset)
        return;
    const auto it = m_rows.find(key);
    if (it == m_rows.end()) {
        m_rows.insert(key, change);
        return;
    }
    if (change == Row::Removed) {
        // A row added and removed again leaves no entry, yet m_competitors stays set, so
        // competitorsChanged is still told.
        if (*it == Row::Added)
            m_rows.erase(it);
        else
            *it = Row::Removed;
    } else if (*it == Row::Removed) {
        *it = Row::Changed; // removed and made again
    }
}

void JournalChanges::noteReset() {
    m_competitors = true;
    m_reset = true;
    m_rows.clear();
}

void JournalChanges::tell(const JournalNotifications &notify) {
    if (m_settings && notify.settingsChanged)
        notify.settingsChanged();
    m_settings = false;
    if (!m_competitors)
        return;
    CompetitorChanges rows;
    rows.reset = m_reset;
    QStringList keys = m_rows.keys();
    std::sort(keys.begin(), keys.end());
    for (const QString &key : std::as_const(keys)) {
        switch (m_rows.value(key)) {
        case Row::Added:
            rows.added << key;
            break;
        case Row::Changed:
            rows.changed << key;
            break;
        case Row::Removed:
            rows.removed << key;
            break;
        }
    }
    // Cleared before the competitor callbacks run, so a change that one of them notes is kept for
    // the next tell.
    m_rows.clear();
    m_reset = false;
    m_competitors = false;
    if (notify.competitorRowsChanged)
        notify.competitorRowsChanged(rows);
    if (notify.competitorsChanged)
        notify.competitorsChanged();
}

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// Which competitors of the table an operation of the journal changed, by key, each key in one
// list at most, in key order. With `reset` the table may have changed anywhere (a whole-file
// load, a rebuild after another terminal's compaction, a compaction, a new database): the
// lists are empty then, and a view rebuilds instead of updating rows.
struct CompetitorChanges {
    bool reset = false;
    QStringList added;
    QStringList changed;
    QStringList removed;
};

// What the windows want to hear about. Every member may be left empty.
struct JournalNotifications {
    std::function<void(int day)> currentDayChanged; // a header moved the current day
    // Which rows changed; told just before competitorsChanged, every time that is told.
    std::function<void(const CompetitorChanges &)> competitorRowsChanged;
    std::function<void()> competitorsChanged; // rebuild the competitor views
    std::function<void()> settingsChanged;    // settings were read from the file
    std::function<void(const QString &oldKey, const QString &newKey)> keyMoved; // key clash
    std::function<void(const QString &path)> databasePathChanged;
};

// What an operation of the journal changed, gathered while it runs and told to the windows
// once at its end (tell).
class JournalChanges {
public:
    enum class Row { Added, Changed, Removed };
    // A competitor's row; what a row went through adds up to one change seen from before.
    void noteRow(const QString &key, Row change);
    // The table may have changed anywhere.
    void noteReset();
    // Something about competitors changed that no row tells (the views rebuild).
    void noteCompetitors() { m_competitors = true; }
    void noteSettings() { m_settings = true; }
    void tell(const JournalNotifications &notify);

private:
    QHash<QString, Row> m_rows;
    bool m_reset = false;
    bool m_competitors = false;
    bool m_settings = false;
};

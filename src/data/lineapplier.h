#pragma once

#include "journalchanges.h"
#include "journalformat.h"
#include "journalresult.h"
#include "knownrecords.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>
#include <vector>

class PendingLines;
class TCompetitorTable;
struct TEventSettings;
struct TScheduleRow;

// The rules by which lines of the database file change a terminal's state: what each kind of
// line sets, how a competitor line read from the file meets this terminal's own unwritten
// change or deletion, how a key made here that the file holds already moves aside, and how this
// terminal's own changes survive a rebuild of its state from the file.
class LineApplier {
public:
    // Load: the lines build a state from nothing. CatchUp: the lines are the other terminals',
    // applied on top of this terminal's state.
    enum class Mode { Load, CatchUp };
    // Where applied lines go: this terminal's state, or a new one being loaded.
    struct Target {
        TCompetitorTable &table;
        TEventSettings &settings;
        KnownRecords &synced;
        // When set, competitors are gathered here and stored in key order afterwards
        // (storeGathered): inserting them one by one in file order costs a move of the rows
        // behind each.
        std::vector<std::pair<QString, QStringList>> *gathered = nullptr;
        JournalFormat::TextPool *pool = nullptr; // shares repeated texts of a load
        // When set, schedule lines wait here for the end of the lines (placeSchedule), so that a
        // header after them sets the number of days first.
        std::vector<std::pair<int, TScheduleRow>> *schedule = nullptr;
    };

    LineApplier(TCompetitorTable &table, TEventSettings &settings, KnownRecords &synced,
                PendingLines &pending, JournalChanges &changes, const JournalNotifications &notify);

    Target live() { return Target{m_table, m_settings, m_synced}; }

    void applyLine(QStringView line, Mode mode, const Target &target, JournalResult &result);
    // Applies decoded lines of the other terminals (or of a first read) to this terminal.
    void applyLines(const QStringList &lines, Mode mode, JournalResult &result);
    void placeSchedule(const std::vector<std::pair<int, TScheduleRow>> &rows,
                       TEventSettings &target, JournalResult &result);
    // Stores the gathered competitors in key order; of two with one key the later stays.
    static void storeGathered(TCompetitorTable &table,
                              std::vector<std::pair<QString, QStringList>> &gathered);
    // Gives the table the settings' days; tells of a new current day.
    void takeDaysFromSettings();

    // This terminal's changes that the file does not hold yet, kept across a rebuild.
    struct OwnChanges {
        struct Record {
            QString key;
            QStringList fields;
            bool isNew; // made here: its key may clash with one the file holds
        };
        std::vector<Record> records;
        QStringList deleted;
    };
    // What the table holds that differs from what is known of the file (nothing when the file
    // is not known yet).
    OwnChanges ownChangesOfTable(bool fileKnown) const;
    // The competitors of the queued lines, each in its latest state.
    OwnChanges ownChangesOfPending(bool fileKnown) const;
    // Puts own changes back onto a state rebuilt from the file; a new record whose key the file
    // now holds gets a fresh key.
    void restoreOwnChanges(const OwnChanges &own);

private:
    void applyCompetitor(const QString &key, const QStringList &fields, Mode mode,
                         const Target &target);
    void catchUpCompetitor(const QString &key, const QStringList &fields);
    void applyHeader(const QStringList &fields, TEventSettings &target);
    bool isLive(const TEventSettings &settings) const { return &settings == &m_settings; }
    QString freshKey(const QString &key) const;
    qint64 highestKnownKeyNumber() const;
    void moveOwnCompetitor(const QString &key);
    void tellKeyMoved(const QString &oldKey, const QString &newKey);

    TCompetitorTable &m_table;
    TEventSettings &m_settings;
    KnownRecords &m_synced;
    PendingLines &m_pending;
    JournalChanges &m_changes;
    const JournalNotifications &m_notify;
    qint64 m_batchHighest = -1; // highest key number among the lines being applied
};

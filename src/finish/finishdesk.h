#pragma once

#include "cardread.h"
#include "course.h"
#include "databasewatcher.h"
#include "dayresults.h"
#include "journalchanges.h"
#include "readoutlog.h"
#include "startlog.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class CardOperations;
class Clock;
class EventPump;
class TCompetitorTable;
class TStationLink;
class Tone;

// What the panel shows of the read just made, or of a read that failed.
struct FinishOutcome {
    enum class Kind {
        Result,    // a competitor's read: see `status`
        Unknown,   // a read of a number no competitor has (or of a card holding no number)
        NoStation, // the card check found no master station
        NoAccess,  // a station is there, but this user may not open it
        TakenOff,  // the card left the station during the read: lay it again
    };
    // How the read meets the earlier reads of the same number.
    enum class Repeat {
        First, // no read before
        Same,  // read before with the same punches: nothing changes
        Other, // read before with other punches: an official chooses which counts
    };
    Kind kind = Kind::Result;
    Repeat repeat = Repeat::First;
    QString readId;
    QString number; // the card's number; empty for a card holding none
    QString surname;
    QString name;
    QString cls;
    QString status; // "OK", "MP", "DNF", "DNS", "OT", "DSQ" (Result)
    std::optional<int> runningTime;
    int place = 0; // so far, OK only
    QList<int> missing;
    CourseCheck::StartSource startSource = CourseCheck::StartSource::None;
    // False when the read waits to be written to the read-out log (the log's error says why).
    bool stored = true;
    // A read just made; false when the panel shows a read again after an official's decision.
    bool fresh = true;

    bool ok() const { return kind == Kind::Result && status == QLatin1String("OK"); }
    bool isRead() const { return kind == Kind::Result || kind == Kind::Unknown; }
};

// The finish desk's working data and operations, for the finish page to show: the card check,
// the read of a card laid on the station, stored in the read-out log before anything else, the
// day's results and who is still out, following the other terminals' reads and starts. The page
// runs FinishTSEnter -> enter() and FinishTSExit -> leave(); while entered the desk's own timer
// checks the card and follows the logs every CardCheckIntervalMs.
//
// A card is read once each time it is laid: while the same card lies on the station (cell 4
// reads as it did at its read) it is not read again. Every exchange runs through the station's
// one guard, so the check never runs inside another card operation; a check the guard refuses
// waits for the next tick.
class FinishDesk : public QObject {
    Q_OBJECT
public:
    static constexpr int CardCheckIntervalMs = 300;
    // The computer's sounds: a short high tone for OK, a long low one for a mispunch (and any
    // other status but OK), two short low ones for a card of nobody, and the error sound of a
    // read that failed.
    static constexpr int OkToneHz = 1200, OkToneMs = 150;
    static constexpr int MispunchToneHz = 520, MispunchToneMs = 700;
    static constexpr int UnknownToneHz = 300, UnknownToneMs = 220;
    static constexpr int FailedToneHz = 330, FailedToneMs = 600;

    // Everything handed in must outlive the desk.
    FinishDesk(const TCompetitorTable &table, TStationLink &link, CardOperations &cards,
               const Clock &clock, EventPump &pump, QObject *parent = nullptr);

    // The page is shown: the day's reads, starts and courses beside `databasePath`, the results
    // computed and the card check timer started.
    void enter(const QString &databasePath, int currentDay);
    // The page is hidden: the timer stops. Reads not yet written stay queued.
    void leave();
    bool entered() const { return m_entered; }

    // Where the event's current day comes from; a day changed meanwhile reloads the desk.
    void setCurrentDaySource(std::function<int()> day) { m_daySource = std::move(day); }
    // While this says so (a journal command runs beside the window) the table is not read: a read
    // is still made and stored, its result shown at the first check after.
    void setTableBusy(std::function<bool()> busy) { m_tableBusy = std::move(busy); }
    // The courses of the event (none given: the courses file beside the database, taken again
    // whenever it changes).
    void setCoursesSource(std::function<QList<Course>()> courses) {
        m_coursesSource = std::move(courses);
    }
    // The computer's sounds (null: none). It must outlive the desk.
    void setTone(Tone *tone) { m_tone = tone; }
    // Competitors changed (an edit here, another terminal's lines, a load): those with reads are
    // checked again at the next check; a removal or a whole table read anew computes everything
    // again.
    void noteCompetitorRowsChanged(const CompetitorChanges &changes);

    // One check: cell 4 read once and, for a card laid since the last read, the card read, stored
    // and shown; then the logs followed.
    void checkCard();
    const QTimer &cardCheckTimer() const { return m_cardTimer; }

    // Reads what the other terminals added to the read-out log and the start log; true when
    // the results or the still-out list changed.
    bool follow();

    const DayResults &results() const { return m_results; }
    const QList<Course> &courses() const { return m_courses; }
    // The day's results computed whole from the reads and decisions held (what the officials'
    // decisions are worked out from).
    FinishResults computeResults() const;
    // An official's decision was appended to the log (written, or kept pending): the results
    // take it now.
    void takeDecisions();
    const FinishOutcome &lastOutcome() const { return m_outcome; }
    bool stationFound() const { return m_stationFound; }
    QString dayText() const { return m_dayText; }
    // The clock's seconds of the day (what the still-out list's time in the forest counts to).
    int clockSeconds() const;

    ReadoutLog &readoutLog() { return m_log; }
    QString logError() const { return m_log.error(); }
    // Writes the reads the log could not take yet; true when none is left.
    bool writePendingLog();

Q_SIGNALS:
    // A read was made (or failed): the panel shows it.
    void outcome(const FinishOutcome &outcome);
    // The station was found or lost by the card check.
    void stationChanged(bool found);
    // Reads were added at the end of the day's reads (`count` of them), or the decisions or
    // the competitors changed what existing reads show.
    void readsAdded(int count);
    void readsChanged();
    // Everything was computed again (entering, another day, the log read whole).
    void resultsReset();
    void stillOutChanged();
    void logErrorChanged(const QString &error);

private:
    void loadDay();
    // Everything computed again from `log` (the day's reads and the decisions).
    void rebuild(const ReadoutContents &log);
    void takeChangedCompetitors();
    bool tableBusy() const { return m_tableBusy && m_tableBusy(); }
    bool followDay();
    bool followReads();
    bool followStarts();
    // Cell 4 once; true when a card not read yet lies on the station.
    bool newCardLaid(QString &cell4);
    void readLaidCard(const QString &cell4);
    void storeAndShow(const CardRead &read);
    void showRead(const QString &readId, bool stored, bool fresh = true);
    void showFailure(FinishOutcome::Kind kind);
    void sound(const FinishOutcome &outcome);
    void setStationFound(bool found);
    QList<Course> loadCourses();
    bool coursesFileChanged() const;

    const TCompetitorTable &m_table;
    TStationLink &m_link;
    CardOperations &m_cards;
    const Clock &m_clock;
    ReadoutLog m_log;
    ReadoutLogFollower m_readFollower;
    StartLogFollower m_startFollower;
    QTimer m_cardTimer;
    std::function<int()> m_daySource;
    std::function<bool()> m_tableBusy;
    std::function<QList<Course>()> m_coursesSource;
    Tone *m_tone = nullptr;

    QString m_databasePath;
    QString m_dayText = QStringLiteral("1");
    QList<Course> m_courses;
    FileStamp m_coursesStamp; // of the courses file when its courses were taken
    DayResults m_results;
    FinishOutcome m_outcome;
    QString m_cardStillOn; // cell 4 of the card read last, while it has not left
    QString m_outcomeDue;  // a read stored while the table was busy, shown at the next check
    bool m_outcomeDueStored = true;
    bool m_entered = false;
    bool m_checking = false;
    bool m_rebuildDue = false;
    QStringList m_changedKeys; // competitors changed since the last check
    bool m_stationFound = true;
};

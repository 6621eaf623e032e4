#pragma once

#include "startchecks.h"
#include "startlog.h"
#include "starttimegroups.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <set>

class CardOperations;
class Clock;
class EventPump;
class TCompetitorTable;
class TStationLink;
class Tone;

// The start desk's working data and operations, for the start page to show and forward its
// events to: the numbers started today (`StartedNumbers`) and their history, the numbers due
// at each start time (`StartTimeGroups`), the card check, the refresh of the current start
// (grid and big clock), the keypad, the grid touch and the start itself. The page runs:
//   StartTSEnter -> enter(), StartTSExit -> leave(), StartCheckCardTimer -> checkCard() (the
//   desk's own 300 ms timer calls it while entered), WriteNumberClick -> startNumber(),
//   StartLineEdtChange -> setLineText(), a keypad cell -> pressKey(), a grid cell -> touchCell().
// The next start time (startLineTime()) is what the main clock's start signal counts down to.
//
// Card and station exchanges go through the station's one guard, so a card check or a start
// never runs inside another card operation; the clock is the one the clock panel shows. A start
// asked for while a card operation runs (the card check's read lets events run, a start being
// written, another operation of the station) is never dropped: it waits in a queue and runs, once,
// when that operation has ended, in the order the starts were asked for.
class StartDesk : public QObject {
    Q_OBJECT
public:
    static constexpr int CardCheckIntervalMs = 300;
    static constexpr int KeyRows = 5, KeyColumns = 3;
    static constexpr int CardKeyRow = 4, CardKeyColumn = 2;

    enum class StartResult {
        Nothing,          // no number in the box
        Queued,           // waits for the card operation that runs; its outcome comes later
        NoCard,           // the last card check found no card (or no station): nothing written
        CardFailed,       // the card did not read back as written (or left during the write)
        NotACardNumber,   // a number a card cannot hold as it reads: nothing written
        Declined,         // the question before the start was answered no: nothing written
        Started,          // card written, station beeped, start logged
        StartedNotLogged, // card written and beeped; the log line is pending (logError())
    };
    // The error sound of a failed start, from the computer.
    static constexpr int ErrorToneHz = 330;
    static constexpr int ErrorToneMs = 600;

    // Everything handed in must outlive the desk.
    StartDesk(TCompetitorTable &table, TStationLink &link, CardOperations &cards,
              const Clock &clock, EventPump &pump, QObject *parent = nullptr);

    // The page is shown: the history and the started numbers of `currentDay` from the start log
    // beside `databasePath` (a log that cannot be read counts as empty), the start time groups
    // from the table, the shown and next start time "00:00:00" so that the first card check
    // refreshes, and the card check timer started.
    void enter(const QString &databasePath, int currentDay);
    // The page is hidden: the timer stops and the working data goes. Lines not yet logged stay.
    void leave();
    bool entered() const { return m_entered; }
    // Where the event's current day comes from (the event settings); without one the day stays
    // the one enter() was given. The day is asked at every card check and at every start: a day
    // changed here or by another terminal reloads the desk at once (its start times, started
    // numbers and history), and a start is logged for the day current at that moment.
    void setCurrentDaySource(std::function<int()> day) { m_daySource = std::move(day); }
    QString dayText() const { return m_dayText; }

    // While this says so (a journal command runs beside the window) the table is not read: the
    // card check still looks for the card but leaves the refresh to a later check.
    void setTableBusy(std::function<bool()> busy) { m_tableBusy = std::move(busy); }

    // One card check: cell 4 read once; then the day and the log followed (other terminals'
    // starts and voids show within a check), and the refresh of the current start when the next
    // start time has passed (across midnight too, or because the clock was set forward), the
    // clock was set back, or `forced` (the big clock being switched on).
    void checkCard(bool forced = false);
    const QTimer &cardCheckTimer() const { return m_cardTimer; }

    // Asked before a start that may be a mistake (StartQuestion); true: write the card. Without
    // one nothing is asked.
    void setConfirm(std::function<bool(const StartQuestion &)> confirm) {
        m_confirm = std::move(confirm);
    }
    // The computer's sound for a failed start (null: none). It must outlive the desk.
    void setErrorTone(Tone *tone) { m_errorTone = tone; }
    // Starts asked for and not yet run.
    int queuedStarts() const { return int(m_requests.size()); }

    // The keypad (`StartKeyGrid`): captions by row and column; the card key shows
    // cardKeyCaption().
    static QString KeyCaption(int row, int column);
    QString cardKeyCaption() const { return m_cardCaption; }
    bool cardPresent() const { return m_cardCaption == QLatin1String("OK"); }
    // "Cls", "Bs", "+1" (the last started number + 1, or 1, then started), the card key (start),
    // or a character key (appended). Returns what a start it made gave.
    StartResult pressKey(int row, int column);
    // A touch of a grid cell: with a card found, its number is started (the box keeps what is
    // typed there).
    StartResult touchCell(int column, int row);

    // The number box (`NumToWrite`) and the "Clearing" tick (`ClearingCB`).
    QString numberText() const { return m_number; }
    void setNumberText(const QString &text);
    bool clearing() const { return m_clearing; }
    void setClearing(bool on) { m_clearing = on; }

    // Starts the number in the box, in the form the card holds it (0101 is 101), with the
    // clock's time when it runs: the number leaves the box (what is typed meanwhile stays
    // there), the question asked when one is needed, the card written (`WriteStartCard`,
    // clearing the punches when ticked), the station beeped, the start logged, the number marked
    // started in the history, the grid and the big clock. Needs a card found by the last check.
    // A start that does not happen puts its number back into an empty box and says why
    // (outcome(), with the error sound). While a card operation runs it is queued (Queued).
    StartResult startNumber();
    // The same for a number chosen elsewhere (a grid cell, the latecomers list): the box keeps
    // what is typed there.
    StartResult startGiven(const QString &number);

    // The line number (`StartLineEdt`): which upcoming start time the grid shows (1: the next).
    // A change makes the next card check refresh.
    void setLineText(const QString &text);
    QString lineText() const { return m_lineText; }
    int line() const;

    const QList<StartLogEntry> &history() const { return m_history; }
    // The numbers started today, as startNumberKey gives them.
    const std::set<QString> &startedNumbers() const { return m_started; }
    int startedCount() const { return int(m_started.size()); }

    enum class VoidResult {
        NoStart,         // the number has no start today (at that time): nothing written
        Voided,          // the void line is in the log; the number is due again
        VoidedNotLogged, // taken back here; the void line is pending (logError())
    };
    // Takes back a start made by mistake: the start of `number` at `time` (the latest one of
    // the number when no start has that time) leaves the history, the number shows as due
    // again where no other start of it is left, and the log gets the void line.
    VoidResult voidStart(const QString &number, const QString &time = QString());
    const StartTimeGroups &startTimeGroups() const { return m_groups; }

    // `StartLineTime` (the start signal's target) and `LineTime` (the grid's start time).
    QString startLineTime() const { return m_next; }
    QString shownStartTime() const { return m_shown; }

    // The grid (`CurrentStartGrid`): columns x rows cells, row by row.
    int gridColumns() const { return m_columns; }
    int gridRows() const { return m_rows; }
    const QStringList &gridCells() const { return m_cells; }
    QString cellText(int column, int row) const;
    bool isStarted(const QString &number) const;
    // Whether a number of the shown start time belongs to a competitor marked not started for
    // the day (drawn apart from the due numbers, left out of the big clock).
    bool isMarkedNotStarted(const QString &number) const { return m_notStarted.count(number) != 0; }

    // The big start clock's call-up caption and lists.
    QString callUp() const { return m_callUp; }
    const QStringList &bigClockNumbers() const { return m_bigNumbers; }
    const QStringList &bigClockClasses() const { return m_bigClasses; }

    // The latecomers list (StartTimeGroups::lateEntries): one entry per competitor whose start
    // time of the day comes before the shown start time (across midnight too) and whose number
    // is not started, as "time;NUMBER;CLASS;SURNAME NAME;TEAM" with the not-started mark as a
    // sixth part where there is one; empty until a start time was shown. The dialog's choice is
    // started with setNumberText() and startNumber().
    QStringList lateEntries() const;
    // The same against another shown start time.
    QStringList lateEntriesBefore(const QString &shownTime) const;
    // The number of a latecomers entry: the text between its first and second ";".
    static QString LateEntryNumber(const QString &entry);

    // The start log and its last failure (empty when every start is logged).
    StartLog &startLog() { return m_log; }
    QString logError() const { return m_log.error(); }
    // Writes the starts the log could not take yet (the next start does so too); true when none
    // is left.
    bool writePendingLog();

Q_SIGNALS:
    void numberTextChanged(const QString &text);
    void cardKeyChanged(const QString &caption);
    void historyChanged();
    void gridChanged();
    void bigClockChanged();
    void startLineTimeChanged(const QString &text);
    void shownStartTimeChanged(const QString &text);
    // A start was made: its number and time, and whether its line is in the log.
    void started(const QString &number, const QString &time, bool logged);
    void logErrorChanged(const QString &error);
    // A start of a number that no card can hold as it reads was refused (StartResult).
    void numberRefused(const QString &number);
    // Every start asked for ends in one outcome, made or not.
    void outcome(const StartOutcome &outcome);

private:
    struct Request {
        QString number; // in card form; empty for "+1"
        quint64 id = 0;
    };
    StartResult request(const QString &number);
    void runRequests();
    StartResult runStart(const Request &r);
    StartResult startOne(const QString &number);
    StartResult notStarted(StartOutcome::Kind kind, const QString &number);
    StartOutcome outcomeFor(StartOutcome::Kind kind, const QString &number,
                            const QString &time) const;
    QString nextAfterLast() const;
    void readCard();
    void checkOnce(bool forced);
    void refresh(int clock);
    // The day's start times, the log's starts and the forced refresh, for the day m_dayText.
    void loadDay();
    // The history and the started numbers from what the log holds and the lines still pending.
    void takeStarts();
    int currentDay() const;
    bool tableBusy() const { return m_tableBusy && m_tableBusy(); }
    // Reloads the desk when the event's current day changed; true when it did.
    bool followDay();
    // Reads what other terminals logged and shows it.
    void followLog();
    void noteClock(int clock);
    void setCardCaption(const QString &caption);
    void setNext(const QString &text);
    void removeFromBigClock(const QString &number);

    TCompetitorTable &m_table;
    TStationLink &m_link;
    CardOperations &m_cards;
    const Clock &m_clock;
    StartLog m_log;
    StartLogFollower m_follower;
    QTimer m_cardTimer;
    std::function<bool()> m_tableBusy;
    std::function<int()> m_daySource;
    std::function<bool(const StartQuestion &)> m_confirm;
    Tone *m_errorTone = nullptr;
    QList<Request> m_requests;
    quint64 m_requestIds = 0;
    QHash<quint64, StartResult *> m_resultSlots; // where request() waits for its result
    bool m_waitingForStation = false;
    bool m_stationFound = true;
    QString m_cardStillOn; // this desk's last started number while its card has not left

    bool m_entered = false;
    bool m_checking = false;
    bool m_starting = false;
    QString m_dayText = QStringLiteral("1");
    QList<StartLogEntry> m_history;
    std::set<QString> m_started;
    std::set<QString> m_notStarted;
    StartTimeGroups m_groups;
    bool m_refreshDue = true;
    bool m_shownFound = false; // a refresh found a start time to show
    int m_refreshClock = 0;    // the clock of the last refresh
    bool m_clockKnown = false;
    int m_lastClock = 0; // the clock of the last check

    QString m_number;
    bool m_clearing = true;
    QString m_cardCaption = QStringLiteral("Ok"); // the design caption until the first check
    QString m_lineText = QStringLiteral("1");
    QString m_next = QStringLiteral("--:--:--");
    QString m_shown = QStringLiteral("No data");
    int m_columns = 2;
    int m_rows = 2;
    QStringList m_cells = QStringList(4);
    QString m_callUp;
    QStringList m_bigNumbers;
    QStringList m_bigClasses;
};

#pragma once

#include "startlog.h"

#include <QList>
#include <QString>

class TCompetitorTable;

// What the desk asks before it writes a start card, and what it tells after a start: the rules,
// without the window that shows them.

// A question before a start: why the start may be a mistake. Several reasons can hold at once;
// the desk asks once, and writes the card only when the answer is yes.
struct StartQuestion {
    enum Reason {
        AlreadyStarted = 1,   // the number has a start today (startedAt)
        NoCompetitor = 2,     // no competitor has the number
        MarkedNotStarted = 4, // its competitor is marked not started for the day
        SameCard = 8,         // the card has not left the station since this desk's last start
    };
    QString number;
    int reasons = 0;
    QString startedAt;  // AlreadyStarted: the time of the number's latest start today
    QString lastNumber; // SameCard: the number that last start wrote into the card
    QString competitor; // the competitor's surname and name, when one has the number

    bool has(Reason r) const { return (reasons & r) != 0; }
    bool needed() const { return reasons != 0; }
};

// The first competitor row whose number is `number` in its card form (0101 is 101); -1: none.
int competitorRowOfNumber(const TCompetitorTable &table, const QString &number);

// The question a start of `number` needs: `history` is the day's starts, `cardStillOn` the
// number of this desk's last start while the card check has not seen the card leave since
// (empty otherwise). No reason set: start without asking.
StartQuestion startQuestion(const QString &number, const QList<StartLogEntry> &history,
                            const TCompetitorTable &table, const QString &cardStillOn);

// How a start ended, for the page to show large and plain.
struct StartOutcome {
    enum class Kind {
        Started,          // card written, station beeped, start logged
        StartedNotLogged, // card written and beeped; the log line waits (the log's error)
        NoCard,           // nothing written: no card on the station
        NoStation,        // nothing written: no station found
        NoAccess,         // nothing written: a station is there, but this user may not open it
        WriteFailed,      // the card did not read back as written
        CardTakenOff,     // the card left during the write: it may be half written
        Declined,         // the question was answered no: nothing written
    };
    Kind kind = Kind::Started;
    QString number;
    QString time;    // the start time written (empty when nothing was written)
    QString surname; // of the competitor with the number, when there is one
    QString name;
    QString cls;

    bool started() const { return kind == Kind::Started || kind == Kind::StartedNotLogged; }
};

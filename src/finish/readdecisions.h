#pragma once

#include "course.h"
#include "finishresults.h"
#include "readoutlog.h"
#include "startlog.h"

#include <QList>
#include <QString>

#include <optional>

class TCompetitorTable;

// What an official can decide about one read at the finish, worked out from the day's results as
// last computed: a read nobody has is assigned to a competitor's number, one of a card's differing
// reads is chosen to count, a competitor's status is set by hand or taken back. A decision is one
// line appended to the read-out log; nothing already written changes, and the results are
// computed again from the whole log afterwards.
class ReadDecisions {
public:
    // What the results are computed from besides the table and the log.
    struct Basis {
        QList<Course> courses;
        DayStarts starts;
        QString day;
    };

    // One of a card's reads of different punches, as the check gives it were it the one counting.
    struct ReadOption {
        QString readId;
        CourseCheck::Result result;
        QString status; // the check's status text, whatever was set by hand
        bool counts = false;
    };

    // What applies to one read.
    struct Situation {
        bool found = false; // a read of the day's results
        QString readId;
        FinishEntry entry;       // the competitor's entry the read belongs to, or the read's own
        bool assignable = false; // nobody has the read, or it was assigned by hand
        QList<ReadOption> reads; // the differing reads of the competitor's card, in log order
        bool choiceApplies() const { return reads.size() > 1; }
        bool statusApplies() const { return entry.matched(); }
    };

    // What a number typed for an assignment meets.
    struct NumberCheck {
        enum class Outcome {
            NoNumber,     // nothing typed
            NoCompetitor, // no competitor holds it: refused
            Already,      // the read counts for that number already: nothing to write
            Free,         // its competitor has no read yet
            HasRead,      // its competitor has a read that counts: the reads will be compared
        };
        Outcome outcome = Outcome::NoNumber;
        QString number; // in its card form
        QString surname, name, cls;
        bool allowed() const { return outcome == Outcome::Free || outcome == Outcome::HasRead; }
    };

    // One competitor's result before and after a decision; no entry: no read counts for them.
    struct Change {
        QString number;
        std::optional<FinishEntry> before, after;
    };

    enum class Written {
        Written, // in the log
        Pending, // kept here (and counted here) until the log can be written: error() says why
        Refused, // not a decision that applies: nothing was kept
    };

    ReadDecisions(ReadoutLog &log, const TCompetitorTable &table)
        : m_log(log)
        , m_table(table) {}
    ReadDecisions(const ReadDecisions &) = delete;
    ReadDecisions &operator=(const ReadDecisions &) = delete;

    // The results just computed and what they were computed from: set again after every
    // computation (a decision applied here included), since everything else answers from them.
    void update(const ReadoutContents &contents, const FinishResults &results, Basis basis);
    const FinishResults &results() const { return m_results; }

    Situation situation(const QString &readId) const;
    NumberCheck checkNumber(const QString &readId, const QString &number) const;

    ReadoutDecision assignment(const QString &readId, const QString &number) const;
    ReadoutDecision choice(const QString &readId) const;
    // An empty status takes back the one set by hand.
    ReadoutDecision statusByHand(const QString &number, const QString &status) const;

    // The results a decision would change (status, running time, the read that counts); none:
    // it changes no result.
    QList<Change> changesOf(const ReadoutDecision &decision) const;

    // Appends the decision's line (refused when it does not apply to the results as they are).
    Written apply(const ReadoutDecision &decision);
    QString error() const { return m_log.error(); }

private:
    const FinishEntry *competitorOf(const QString &number) const;
    bool applies(const ReadoutDecision &decision) const;
    QList<ReadOption> optionsOf(const FinishEntry &entry) const;
    ReadoutContents readsOf(const QStringList &numbers, const ReadoutContents &decided) const;
    FinishResults computeOn(const ReadoutContents &contents) const;

    ReadoutLog &m_log;
    const TCompetitorTable &m_table;
    ReadoutContents m_contents;
    FinishResults m_results;
    Basis m_basis;
    // On m_table and m_basis, made once per update for the computations of a few competitors.
    std::optional<FinishLookup> m_lookup;
};

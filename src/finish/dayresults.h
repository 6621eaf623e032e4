#pragma once

#include "finishresults.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <set>

// The results of one day kept up to date line by line, for a desk that follows the read-out log
// and the start log while it is shown: the lines added since the last look touch only the
// competitors they name, and only those competitors' classes are ranked again. What it holds is
// always what FinishResults::compute would give for the same log, starts and table.
class DayResults {
public:
    // Everything again from `log` and `starts` for day `day`; `table` (set to that day) and
    // `courses` must outlive the results or the next reset.
    void reset(const TCompetitorTable &table, const QList<Course> &courses, const DayStarts &starts,
               const ReadoutContents &log, const QString &day);
    void clear();

    // Lines added to the read-out log. A read whose id is held already is left out (this
    // terminal's own read shown before the log took it). Returns the numbers whose entries were
    // computed again.
    QSet<QString> addLines(const ReadoutContents &added);
    // The day's starts as they stand now; the competitors whose start appeared or went are
    // checked again. Returns those numbers.
    QSet<QString> setStarts(const DayStarts &starts);
    // Competitors of these table keys were added or changed (their number, name, class or start
    // time): those with reads are checked again. Rows must not have moved since the reset (a
    // removal asks for a reset). Returns the numbers checked again.
    QSet<QString> competitorsChanged(const QStringList &keys);

    const QString &day() const { return m_day; }
    // The reads of the day in log order, and the decisions of the log.
    const ReadoutContents &log() const { return m_log; }
    // The entry a read is shown with: its own for a read nobody has, else its number's.
    const FinishEntry *entryOfRead(const QString &readId) const;
    const FinishEntry *entryOfNumber(const QString &number) const;
    // The number a read counts for (startNumberKey form).
    QString numberOfRead(const QString &readId) const;
    // The earlier reads of the same number as read `readId`, in log order.
    QList<const CardRead *> readsBefore(const QString &readId) const;
    int competitorCount() const { return int(m_entries.size()); }
    // The entries of class `cls` (compared without regard to case) in their order, as results
    // of their own: what a split ticket places its legs among.
    FinishResults classResults(const QString &cls) const;
    // Every entry as results of their own, without computing anything again: classes in name
    // order (caseless), each in its kept order; the reads nobody has in log order. What an
    // official's decision is worked out on.
    FinishResults allResults() const;
    const DayStarts &starts() const { return m_starts; }
    // The competitor's row of a number (startNumberKey form); -1 for none.
    int rowOf(const QString &number) const { return m_index ? m_index->rowOf(number) : -1; }

    // The starts of the day whose numbers have no entry of a competitor, by start time.
    const QList<StartLogEntry> &stillOut() const { return m_stillOut; }

private:
    void recompute(const QString &number, QSet<QString> &classes);
    void placeClasses(const QSet<QString> &classes);
    // The latest start of each number, by start time, once per change of the starts.
    void takeLatestStarts();
    void takeStillOut();
    void moveRead(const QString &readId, const QString &to, QSet<QString> &touched);

    const TCompetitorTable *m_table = nullptr;
    std::unique_ptr<FinishLookup> m_index;
    QString m_day;
    ReadoutContents m_log;                    // the day's reads, every decision
    QHash<QString, qsizetype> m_readIndex;    // read id -> index in m_log.reads
    QHash<QString, QString> m_assigned;       // read id -> number, by assignment
    QHash<QString, QString> m_byHand;         // number -> status set by hand
    QHash<QString, QList<qsizetype>> m_reads; // number -> its reads, log order
    QHash<QString, QString> m_numberOfRead;   // read id -> number
    QHash<QString, FinishEntry> m_entries;    // number -> a competitor's entry
    QHash<QString, FinishEntry> m_unknown;    // read id -> the entry of a read nobody has
    QHash<QString, QStringList> m_classes;    // caseless class -> its numbers
    DayStarts m_starts;
    std::set<QString> m_started;
    QList<std::pair<StartLogEntry, QString>> m_latestStarts; // with the number's key
    QList<StartLogEntry> m_stillOut;
};

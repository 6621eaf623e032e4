#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <set>

class EventPump;

// One start as the log holds it: the number as entered (with any suffix) and the start time.
struct StartLogEntry {
    QString number;
    QString time;
    bool operator==(const StartLogEntry &) const = default;
};

// The starts of one day as the log's lines give them, in file order: a start line adds one, a
// void line takes back the latest start before it of the same number (startNumberKey) and the same
// time, or, when none has that time, the latest start of that number.
class DayStarts {
public:
    void clear();
    // Applies one parsed line of the log (StartLog::Line) of this day.
    void addStart(const QString &number, const QString &time);
    // False when the number has no start to take back.
    bool voidStart(const QString &number, const QString &time);

    const QList<StartLogEntry> &entries() const { return m_entries; }
    // The started numbers, as startNumberKey gives them.
    std::set<QString> startedKeys() const;
    // The latest start of `number`, or null.
    const StartLogEntry *lastStartOf(const QString &number) const;

private:
    QList<StartLogEntry> m_entries;
};

// The start log beside the database ("StartLog.txt"): one line per start, "N<TAB>HH:MM:SS<TAB>day"
// and CR LF, only ever appended, shared by every terminal using the folder. A start made by
// mistake is taken back by a void line, "N<TAB>HH:MM:SS<TAB>day<TAB>void" with the time of the
// start it takes back: readers that know no void line skip it, since its day is not a day number.
//
// Appends are serialised between processes and machines by an exclusive lock on the companion
// file "StartLog.lock" (the database's kind of lock). A start counts as logged once its line was
// written whole and synced. A lock held by another terminal is waited for with the event pump
// running, up to a limit; a failure (the lock held past the limit, a folder gone or read-only, a
// full disk) keeps the line here as pending and reports the error. The pending lines go out, in
// order, with the next append or writePending() that succeeds: none is lost, none written twice.
//
// A last line without its line end (a terminal died while appending) is ended by the next writer
// before its own lines; readers skip lines that do not parse and an unfinished last line.
class StartLog {
public:
    static constexpr int LockRetryMs = 300;
    // How long a lock held elsewhere is waited for before the append counts as failed. The
    // holders write one short line: a lock held this long is held by a terminal that hangs.
    static constexpr int DefaultLockWaitMs = 10000;

    explicit StartLog(EventPump &pump)
        : m_pump(pump) {}

    // "StartLog.txt" in the folder of the database file.
    static QString PathFor(const QString &databasePath);
    // The lock beside a log: "StartLog.lock" in its folder.
    static QString LockPathFor(const QString &logPath);

    // The log that append() writes; pending lines keep the log they were meant for.
    void setPath(const QString &logPath) { m_path = logPath; }
    QString path() const { return m_path; }
    void setLockWaitMs(int ms) { m_lockWaitMs = ms; }

    // One line of the log, or nothing when it does not parse: a number (any text without a TAB,
    // not empty), a TAB, a clock text HH:MM:SS, and optionally a TAB and a day of digits, or a
    // TAB, a day of digits, a TAB and "void" (`voids`). A line without a day counts for
    // `currentDay`.
    struct Line {
        QString number;
        QString time;
        QString day;
        bool voids = false;
    };
    static bool ParseLine(const QString &line, const QString &currentDay, Line *out);
    // Applies the lines of `bytes` that are whole (ended by LF) and of day `day` to `into`;
    // returns how many bytes those whole lines take.
    static qsizetype ApplyLines(const QByteArray &bytes, const QString &day, DayStarts &into);
    // The starts of day `day` in file order, those taken back left out. A log that cannot be
    // read counts as empty (`readable` tells which).
    static QList<StartLogEntry> Read(const QString &logPath, const QString &day,
                                     bool *readable = nullptr);
    // The line that takes back the start of `number` at `time` on `day`.
    static QString VoidLine(const QString &number, const QString &time, const QString &day);

    // Queues the line of this start and writes every pending line. True when all are logged;
    // otherwise error() says why and the lines stay pending. While a write waits for the lock
    // (the events it lets run may start again), the line only joins the queue that write empties.
    bool append(const QString &number, const QString &time, const QString &day);
    // Queues the void line of the start of `number` at `time` and writes every pending line, as
    // append() does.
    bool appendVoid(const QString &number, const QString &time, const QString &day);
    // Writes the pending lines; true when none is left.
    bool writePending();
    // The lines not yet logged, oldest first, without their line ends.
    QStringList pendingLines() const;
    // The starts of day `day` not yet logged to the log at `logPath`, oldest first.
    QList<StartLogEntry> pendingStarts(const QString &logPath, const QString &day) const;
    // Applies the lines of day `day` not yet logged to the log at `logPath`, oldest first.
    void applyPending(const QString &logPath, const QString &day, DayStarts &into) const;
    // The last failure; empty after an append that logged everything.
    QString error() const { return m_error; }

private:
    struct Pending {
        QString path;
        QByteArray line; // with its CR LF
    };
    bool queue(const QString &line);
    // Writes `lines` at the end of the log at `path` under its lock; false with m_error set.
    bool writeLines(const QString &path, const QByteArray &lines);

    EventPump &m_pump;
    QString m_path;
    int m_lockWaitMs = DefaultLockWaitMs;
    QList<Pending> m_pending;
    QString m_error;
    bool m_writing = false;
};

// Follows a start log that other terminals append to: the first update() reads it whole, each
// later one only the whole lines added since, and a log that shrank (replaced) is read again
// from its start. A log that cannot be read keeps what was read before.
class StartLogFollower {
public:
    // Follows the log at `logPath` for day `day`, from nothing read.
    void follow(const QString &logPath, const QString &day);
    // Reads what was added; true when the day's starts changed.
    bool update();
    const QString &path() const { return m_path; }
    const QString &day() const { return m_day; }
    // The starts read, those taken back left out; `readable` is false until the log was read.
    const DayStarts &starts() const { return m_starts; }
    bool readable() const { return m_readable; }

private:
    QString m_path;
    QString m_day;
    qint64 m_read = 0; // the bytes of whole lines read
    DayStarts m_starts;
    bool m_readable = false;
};

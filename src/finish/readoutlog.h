#pragma once

#include "cardread.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class EventPump;

// A decision an official took about the reads: a read assigned to a competitor's number, the
// read that counts among differing reads of one card, or a status set by hand.
struct ReadoutDecision {
    enum class Kind { Assign, Choose, Status };
    Kind kind = Kind::Assign;
    QString readId; // Assign, Choose
    QString number; // Assign, Status
    QString day;    // Status
    QString status; // Status: "OK", "MP", "DNF", "DNS", "OT", "DSQ"; empty takes it back
    bool operator==(const ReadoutDecision &) const = default;
};

// What the log holds: the reads and the decisions, each in the order written.
struct ReadoutContents {
    QList<CardRead> reads;
    QList<ReadoutDecision> decisions;
};

// The read-out log beside the database ("<event>.readout", UTF-8, CR LF), shared by every
// terminal using the folder and only ever appended to. A read is written whole before anything
// is done with it; decisions are lines of their own, so results are always recomputed from the
// reads and the decisions. The lines, each closed by "end" so that a whole line is told from one
// its writer left unfinished:
//   read TAB id TAB day TAB number TAB start TAB punches TAB cells TAB end
//   assign TAB id TAB number TAB end
//   choose TAB id TAB end
//   status TAB day TAB number TAB status TAB end
// start is HH:MM:SS or empty, punches are "code@HH:MM:SS" and cells "II=XXXXXXXX", each
// separated by spaces.
//
// Appends take an exclusive lock on "<event>.readout.lock" (the database's kind of lock; one held
// elsewhere is waited for with the event pump running, up to a limit), end a last line left
// unfinished by a terminal that died while appending, write whole lines and sync. A failed
// append (lock held past the limit, folder not writable, disk full) is cut back and keeps its
// lines here as pending; they go out, in order, with the next append or writePending() that
// succeeds. Readers skip lines that do not parse and an unfinished last line.
class ReadoutLog {
public:
    static constexpr int LockRetryMs = 300;
    static constexpr int DefaultLockWaitMs = 10000;

    explicit ReadoutLog(EventPump &pump)
        : m_pump(pump) {}

    // "<database's base name>.readout" in the database's folder.
    static QString PathFor(const QString &databasePath);

    void setPath(const QString &path) { m_path = path; }
    QString path() const { return m_path; }
    void setLockWaitMs(int ms) { m_lockWaitMs = ms; }

    static QString FormatRead(const CardRead &read);
    static QString FormatDecision(const ReadoutDecision &decision);
    // Parses one line without its line end into `into`; false when it does not parse.
    static bool ParseLine(const QString &line, ReadoutContents &into);
    // The whole lines of `bytes`.
    static ReadoutContents ParseBytes(const QByteArray &bytes);
    // The log at `path`; one that cannot be read counts as empty.
    static ReadoutContents Read(const QString &path);

    // The file's contents followed by this terminal's pending lines.
    ReadoutContents contents() const;

    bool appendRead(const CardRead &read);
    bool appendDecision(const ReadoutDecision &decision);
    bool writePending();
    QStringList pendingLines() const;
    QString error() const { return m_error; }

private:
    bool queue(const QString &line);
    bool writeLines(const QByteArray &lines);

    EventPump &m_pump;
    QString m_path;
    int m_lockWaitMs = DefaultLockWaitMs;
    QList<QByteArray> m_pending; // with their CR LF
    QString m_error;
    bool m_writing = false;
};

// Follows a read-out log other terminals append to: each update() reads only the bytes added
// since the last one and leaves an unfinished last line for a later look; a log that got shorter
// or stands there as another file now is read whole again.
class ReadoutLogFollower {
public:
    enum class Update {
        Nothing, // no whole line was added (or the log cannot be read)
        Added,   // the lines in `added` came after those read before
        Reread,  // the log was read from its start: `added` holds all of it
    };
    // Follows the log at `path`, from nothing read.
    void follow(const QString &path);
    Update update(ReadoutContents &added);
    const QString &path() const { return m_path; }

private:
    QString m_path;
    qint64 m_read = 0; // the bytes of whole lines read
    quint64 m_device = 0;
    quint64 m_fileId = 0;
};

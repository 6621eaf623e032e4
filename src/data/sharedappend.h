#pragma once

#include <QByteArray>
#include <QString>

class EventPump;

// How an append to a file that several terminals share ended.
struct SharedAppend {
    enum class Outcome { Written, LockHeld, Failed };
    Outcome outcome = Outcome::Written;
    QString why; // the reason when not written
    bool ok() const { return outcome == Outcome::Written; }
};

// Appends whole lines to a file the terminals of a folder share (the start log, the read-out
// log, the courses file): holds the lock of `lockTarget`, waiting for it up to `lockWaitMs` in
// steps of `retryMs` with the pump running; ends a line a terminal left unfinished when it died
// while appending, so it never runs into the first of these lines; writes and syncs. A failed
// write is cut back, so a retry never writes the lines twice. A device in the file's place (a
// test's /dev/full) is written as it stands.
SharedAppend appendToSharedFile(const QString &path, const QString &lockTarget,
                                const QByteArray &lines, EventPump &pump, int lockWaitMs,
                                int retryMs);

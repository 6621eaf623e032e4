#pragma once

#include <QString>

class QFile;

// Exclusive access to a database, between processes and machines sharing its folder as well as
// between operations of one process. The lock is an exclusive byte-range lock on the first byte
// of a companion file beside the database (`<database>.lock`), which is created when missing
// and never replaced, so that a compaction may replace the database file itself while the lock
// is held. Linux: an open file description lock (F_OFD_SETLK); Windows: LockFileEx.
class DatabaseLock {
public:
    enum class Outcome {
        Acquired,
        HeldElsewhere, // another terminal or operation holds it: try again later
        Failed,        // the companion file cannot be opened or locked: error() says why
    };

    DatabaseLock() = default;
    ~DatabaseLock() { release(); }
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    static QString LockPathFor(const QString &databasePath);

    // One attempt, never blocking.
    Outcome tryAcquire(const QString &databasePath);
    void release();
    bool held() const { return m_handle != InvalidHandle; }
    QString error() const { return m_error; }

private:
#ifdef Q_OS_WIN
    using Handle = void *;
    static inline Handle const InvalidHandle = reinterpret_cast<void *>(-1);
#else
    using Handle = int;
    static constexpr Handle InvalidHandle = -1;
#endif
    Handle m_handle = InvalidHandle;
    QString m_error;
};

// Pushes what was written to an open file down to the disk (or the file server) before it is
// closed or renamed. False with the system's message on failure.
bool SyncFileToDisk(QFile &file, QString *error);

#pragma once

#include <QString>

class QFile;
class QFileDevice;

// Access to a database, between processes and machines sharing its folder as well as between
// operations of one process. The lock is a byte-range lock on the first byte of a companion file
// beside the database (`<database>.lock`), which is created when missing and never replaced, so
// that a compaction may replace the database file itself while the lock is held. Writers take it
// exclusively; readers may share it. Linux: an open file description lock (F_OFD_SETLK);
// Windows: LockFileEx.
class DatabaseLock {
public:
    enum class Outcome {
        Acquired,
        HeldElsewhere, // another terminal or operation holds it: try again later
        Failed,        // the companion file cannot be opened or locked: error() says why
    };
    enum class Access {
        Exclusive, // the database is written: nobody else may read or write meanwhile
        // The database is only read: other readers may too. When the lock file cannot be
        // opened for writing (a folder or lock file without write access for this user), it is
        // opened to read only; when it does not exist and cannot be made, no writer can hold
        // it either, and the reader goes on without it.
        Shared,
    };

    DatabaseLock() = default;
    ~DatabaseLock() { release(); }
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    // The companion file of the database's canonical path: every path that reaches one file
    // (through a symbolic link, "..", another spelling of the folder) gives one lock file. For a
    // database that does not exist yet, its folder's canonical path and its name.
    static QString LockPathFor(const QString &databasePath);

    // One attempt, never blocking. A lock file made here gets the permission bits (and, where
    // the system lets this user, the group) of the database file, so that every user who may
    // write the database may lock it.
    Outcome tryAcquire(const QString &databasePath, Access access = Access::Exclusive);
    void release();
    bool held() const { return m_handle != InvalidHandle || m_withoutLockFile; }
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
    bool m_withoutLockFile = false; // a shared lock where no lock file can exist
    QString m_error;
};

// Pushes what was written to an open file down to the disk (or the file server) before it is
// closed or renamed. False with the system's message on failure.
bool SyncFileToDisk(QFile &file, QString *error);

// Gives a file that this user has just written beside the database (a compaction's new file, a
// backup) the database's permission bits and group, as far as the system lets this user, so
// that the other users sharing the database keep their access after this user replaced it.
// Nothing happens where the database does not exist or the system has no such bits.
void ShareLikeDatabase(QFileDevice &file, const QString &databasePath);

// Linux: an open file description lock on the companion file. Unlike classic POSIX locks it
// belongs to the open file, not to the process, so two operations of one process exclude each
// other as two terminals do, and closing some other descriptor of the file never drops it.
#include "filelock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The database's permission bits and group, when it exists.
bool databaseMode(const QString &databasePath, struct stat &st) {
    return ::stat(QFile::encodeName(databasePath).constData(), &st) == 0;
}

// What a file made here needs for the others: the database's group (allowed when this user is
// in it) and its read and write bits, set after the group since a change of group may clear
// bits. Failures are left alone: the file then has what the system gave it.
void shareLike(int fd, const struct stat &database) {
    struct stat own = {};
    if (::fstat(fd, &own) != 0)
        return;
    if (own.st_gid != database.st_gid && ::fchown(fd, uid_t(-1), database.st_gid) != 0) {
        // Not a member of the database's group: keep this user's group.
    }
    const mode_t bits = database.st_mode & 0666;
    if ((own.st_mode & 07777) != bits && ::fchmod(fd, bits) != 0) {
        // The file stays as the umask made it.
    }
}

} // namespace

DatabaseLock::Outcome DatabaseLock::tryAcquire(const QString &databasePath, Access access) {
    release();
    m_error.clear();
    const QString lockPath = LockPathFor(databasePath);
    const QByteArray native = QFile::encodeName(lockPath);
    struct stat database = {};
    const bool databaseExists = databaseMode(databasePath, database);
    const mode_t createMode = databaseExists ? (database.st_mode & 0666) : 0666;

    int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
    if (fd < 0 && errno == EEXIST)
        fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    // Also a lock file made before (by an older version, under another umask) is brought in
    // line, where this user owns it.
    if (fd >= 0 && databaseExists)
        shareLike(fd, database);
    if (fd < 0 && access == Access::Shared &&
        (errno == EACCES || errno == EPERM || errno == EROFS)) {
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC); // enough for a read lock
        if (fd < 0 && errno == ENOENT) {
            // No lock file and no right to make one: nobody has locked this database.
            m_withoutLockFile = true;
            return Outcome::Acquired;
        }
    }
    if (fd < 0) {
        m_error = QStringLiteral("Cannot open the lock file \"%1\": %2")
                      .arg(lockPath, qt_error_string(errno));
        return Outcome::Failed;
    }
    struct flock range = {};
    range.l_type = access == Access::Shared ? F_RDLCK : F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &range) == 0) {
        m_handle = fd;
        return Outcome::Acquired;
    }
    const int err = errno;
    ::close(fd);
    if (err == EAGAIN || err == EACCES)
        return Outcome::HeldElsewhere;
    m_error = QStringLiteral("Cannot lock the database through \"%1\": %2")
                  .arg(lockPath, qt_error_string(err));
    return Outcome::Failed;
}

void DatabaseLock::release() {
    m_withoutLockFile = false;
    if (m_handle == InvalidHandle)
        return;
    // Closing the only descriptor of the open file description releases its lock.
    ::close(m_handle);
    m_handle = InvalidHandle;
}

bool SyncFileToDisk(QFile &file, QString *error) {
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        if (error)
            *error = qt_error_string(errno);
        return false;
    }
    return true;
}

void ShareLikeDatabase(QFileDevice &file, const QString &databasePath) {
    struct stat database = {};
    if (file.handle() >= 0 && databaseMode(databasePath, database))
        shareLike(file.handle(), database);
}

// Linux: an open file description lock on the companion file. Unlike classic POSIX locks it
// belongs to the open file, not to the process, so two operations of one process exclude each
// other as two terminals do, and closing some other descriptor of the file never drops it.
#include "filelock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

QString DatabaseLock::LockPathFor(const QString &databasePath) {
    return databasePath + QLatin1String(".lock");
}

DatabaseLock::Outcome DatabaseLock::tryAcquire(const QString &databasePath) {
    release();
    m_error.clear();
    const QString lockPath = LockPathFor(databasePath);
    const QByteArray native = QFile::encodeName(lockPath);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        m_error = QStringLiteral("Cannot open the lock file \"%1\": %2")
                      .arg(lockPath, qt_error_string(errno));
        return Outcome::Failed;
    }
    struct flock range = {};
    range.l_type = F_WRLCK;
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

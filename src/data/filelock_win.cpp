// Windows: LockFileEx on the first byte of the companion file. Locks belong to the handle, so
// two operations of one process exclude each other as two terminals do; on a shared folder the
// server enforces them for every client.
#include "filelock.h"

#include <QFile>

#include <io.h>
#include <windows.h>

QString DatabaseLock::LockPathFor(const QString &databasePath) {
    return databasePath + QLatin1String(".lock");
}

DatabaseLock::Outcome DatabaseLock::tryAcquire(const QString &databasePath) {
    release();
    m_error.clear();
    const QString lockPath = LockPathFor(databasePath);
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(lockPath.utf16()),
                                 GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        m_error = QStringLiteral("Cannot open the lock file \"%1\": %2")
                      .arg(lockPath, qt_error_string(int(GetLastError())));
        return Outcome::Failed;
    }
    OVERLAPPED at = {};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        m_handle = h;
        return Outcome::Acquired;
    }
    const DWORD err = GetLastError();
    CloseHandle(h);
    if (err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING || err == ERROR_SHARING_VIOLATION)
        return Outcome::HeldElsewhere;
    m_error = QStringLiteral("Cannot lock the database through \"%1\": %2")
                  .arg(lockPath, qt_error_string(int(err)));
    return Outcome::Failed;
}

void DatabaseLock::release() {
    if (m_handle == InvalidHandle)
        return;
    OVERLAPPED at = {};
    UnlockFileEx(m_handle, 0, 1, 0, &at);
    CloseHandle(m_handle);
    m_handle = InvalidHandle;
}

bool SyncFileToDisk(QFile &file, QString *error) {
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (!file.flush() || h == INVALID_HANDLE_VALUE || !FlushFileBuffers(h)) {
        if (error)
            *error = qt_error_string(int(GetLastError()));
        return false;
    }
    return true;
}

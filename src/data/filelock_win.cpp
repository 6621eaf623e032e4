// Windows: LockFileEx on the first byte of the companion file. Locks belong to the handle, so
// two operations of one process exclude each other as two terminals do; on a shared folder the
// server enforces them for every client. Access to files follows the folder's inherited access
// rules here, so files made beside the database need no bits of their own.
#include "filelock.h"

#include <QFile>

#include <io.h>
#include <windows.h>

DatabaseLock::Outcome DatabaseLock::tryAcquire(const QString &databasePath, Access access) {
    release();
    m_error.clear();
    const QString lockPath = LockPathFor(databasePath);
    const auto name = reinterpret_cast<const wchar_t *>(lockPath.utf16());
    const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE h = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, sharing, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD err = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (h == INVALID_HANDLE_VALUE && access == Access::Shared &&
        (err == ERROR_ACCESS_DENIED || err == ERROR_WRITE_PROTECT)) {
        h = CreateFileW(name, GENERIC_READ, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
        err = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        if (h == INVALID_HANDLE_VALUE &&
            (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND)) {
            // No lock file and no right to make one: nobody has locked this database.
            m_withoutLockFile = true;
            return Outcome::Acquired;
        }
    }
    if (h == INVALID_HANDLE_VALUE) {
        m_error = QStringLiteral("Cannot open the lock file \"%1\": %2")
                      .arg(lockPath, qt_error_string(int(err)));
        return Outcome::Failed;
    }
    OVERLAPPED at = {};
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY |
                        (access == Access::Exclusive ? DWORD(LOCKFILE_EXCLUSIVE_LOCK) : DWORD(0));
    if (LockFileEx(h, flags, 0, 1, 0, &at)) {
        m_handle = h;
        return Outcome::Acquired;
    }
    err = GetLastError();
    CloseHandle(h);
    if (err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING || err == ERROR_SHARING_VIOLATION)
        return Outcome::HeldElsewhere;
    m_error = QStringLiteral("Cannot lock the database through \"%1\": %2")
                  .arg(lockPath, qt_error_string(int(err)));
    return Outcome::Failed;
}

void DatabaseLock::release() {
    m_withoutLockFile = false;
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

void ShareLikeDatabase(QFileDevice &, const QString &) {}

/*
 * Takes the lock before it opens the file, so the size measured under it still marks the end when
 * writing begins, as long as every appender uses the same lock target. Completing a torn last line
 * and adding the new lines go out in one write. That measured size is also what a failed write or
 * sync is cut back to.
 */
#include "sharedappend.h"

#include "eventpump.h"
#include "filelock.h"

#include <QFile>

namespace {
SharedAppend failed(const QString &why,
                    SharedAppend::Outcome outcome = SharedAppend::Outcome::Failed) {
    return {outcome, why};
}

// What ends the last line of a file whose last byte is `last` ("" when it ends whole).
QByteArray endOfTornLine(const QByteArray &last) {
    // The tear fell between CR and LF, so only the LF is missing.
    if (last == "\r")
        return QByteArrayLiteral("\n");
    if (last != "\n")
        return QByteArrayLiteral("\r\n");
    return {};
}
} // namespace

SharedAppend appendToSharedFile(const QString &path, const QString &lockTarget,
                                const QByteArray &lines, EventPump &pump, int lockWaitMs,
                                int retryMs) {
    DatabaseLock lock;
    for (int waited = 0;; waited += retryMs) {
        const DatabaseLock::Outcome outcome = lock.tryAcquire(lockTarget);
        if (outcome == DatabaseLock::Outcome::Acquired)
            break;
        if (outcome == DatabaseLock::Outcome::Failed)
            return failed(lock.error());
        // Counts the pauses asked for: with 1000 and 300 it tries at 0, 300, 600, 900 and 1200,
        // then gives up.
        if (waited >= lockWaitMs)
            return failed(QStringLiteral("another terminal holds it"),
                          SharedAppend::Outcome::LockHeld);
        pump.wait(retryMs);
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return failed(file.errorString());
    const bool regular = !file.isSequential();
    const qint64 size = regular ? file.size() : 0;
    QByteArray bytes;
    if (size > 0 && file.seek(size - 1))
        bytes = endOfTornLine(file.read(1));
    bytes += lines;
    QString error;
    if ((regular && !file.seek(size)) || file.write(bytes) != bytes.size() ||
        !SyncFileToDisk(file, &error)) {
        if (error.isEmpty())
            error = file.errorString();
        // Takes back the added line end too.
        if (regular)
            file.resize(size);
        return failed(error);
    }
    return {};
}

/*
 * Runs work on the database file under its lock and turns failures into JournalResult values with
 * a message. runPasses is the outer frame: it acquires the lock, calls the pass and, after a
 * failure, releases the lock and waits before the next try. The other methods do single steps on a
 * QFile that the caller has opened, and expect the caller to hold the lock. Waiting goes through
 * the event pump, which can run other operations, so m_path may differ after a wait. BackupCopy
 * and forEachLine serve a whole-file load, one copying the blocks that the other reads.
 */
#include "journalfile.h"

#include "eventpump.h"
#include "filelock.h"
#include "journalformat.h"

#include <QFileInfo>

#include <cstring>

JournalResult journalFailure(const QString &text) {
    JournalResult r;
    r.ok = false;
    r.error = text;
    return r;
}

QString fileMessage(const char *what, const QString &path, const QString &why) {
    return QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(what), path, why);
}

JournalResult JournalFile::readFailure(const QFile &file) const {
    return journalFailure(fileMessage("Cannot read the database file", m_path, file.errorString()));
}

JournalResult JournalFile::writeFailure(const QString &why) const {
    return journalFailure(fileMessage("Cannot write the database file", m_path, why));
}

bool JournalFile::acquire(DatabaseLock &lock, LockWait wait, JournalResult &result, bool shared) {
    // A copy, because an operation run during a wait may change m_path; comparing the two
    // afterwards reveals that.
    const QString path = m_path;
    const DatabaseLock::Access access =
        shared ? DatabaseLock::Access::Shared : DatabaseLock::Access::Exclusive;
    int failures = 0;
    for (;;) {
        const DatabaseLock::Outcome outcome = lock.tryAcquire(path, access);
        if (outcome == DatabaseLock::Outcome::Acquired && m_path == path)
            return true;
        if (outcome == DatabaseLock::Outcome::Acquired || m_path != path) {
            // Another operation, run by the event pump meanwhile, closed or changed the
            // database.
            lock.release();
            result = journalFailure(
                QStringLiteral("The database \"%1\" was closed meanwhile.").arg(path));
            return false;
        }
        const bool failed = outcome == DatabaseLock::Outcome::Failed;
        // Only real failures count towards the limit; a lock held elsewhere is waited for without
        // end under UntilFree. With a limit of 4 and pauses of 300 ms, a persistent failure is
        // reported at the fourth try, after about 900 ms of waiting.
        if (wait != LockWait::UntilFree || (failed && ++failures >= PersistentFailurePasses)) {
            if (wait == LockWait::OneAttemptThenPause)
                m_pump.wait(RetryMs);
            result = journalFailure(
                failed ? lock.error()
                       : QStringLiteral("The database \"%1\" is in use by another terminal.")
                             .arg(path));
            // Lets the caller tell a lock held elsewhere from an error.
            result.busy = !failed;
            return false;
        }
        m_pump.wait(RetryMs);
    }
}

JournalResult JournalFile::runPasses(const Pass &pass, bool shared) {
    for (int failures = 0;;) {
        JournalResult result;
        DatabaseLock lock;
        if (!acquire(lock, LockWait::UntilFree, result, shared))
            return result;
        bool hopeless = false;
        if (pass(result, hopeless))
            return result;
        // Released before the pause, so that other terminals, and operations the pump runs in this
        // process, can take the lock meanwhile. The next pass therefore has to read the file's
        // state anew.
        lock.release();
        if (hopeless || ++failures >= PersistentFailurePasses)
            return result;
        m_pump.wait(RetryMs);
        if (!isOpen())
            return journalFailure(QStringLiteral("The database was closed meanwhile."));
    }
}

bool JournalFile::open(QFile &file, bool write, JournalResult &result, QIODevice::OpenMode extra) {
    file.setFileName(m_path);
    // ExistingOnly keeps ReadWrite from creating an empty database where the file is missing.
    const QIODevice::OpenMode mode =
        (write ? QIODevice::ReadWrite : QIODevice::ReadOnly) | QIODevice::ExistingOnly | extra;
    if (file.open(mode))
        return true;
    result = journalFailure(
        QFileInfo::exists(m_path)
            ? fileMessage("Cannot open the database file", m_path, file.errorString())
            : QStringLiteral("The database file \"%1\" does not exist.").arg(m_path));
    return false;
}

bool JournalFile::readFrom(QFile &file, qint64 position, QByteArray &bytes, JournalResult &result) {
    bytes.clear();
    const qint64 size = file.size();
    // A file that ends at or before the position gives no bytes and counts as success, so a
    // shortened file has to be detected in another way.
    if (size <= position)
        return true;
    // A short read is a failure: with 120 bytes and position 100, exactly 20 must arrive.
    if (!file.seek(position) || (bytes = file.read(size - position)).size() != size - position) {
        result = readFailure(file);
        return false;
    }
    return true;
}

// The position must be at least 1, as there is no byte before 0 to look at.
bool JournalFile::endsLineBefore(QFile &file, qint64 position, bool &ends, JournalResult &result) {
    char last = 0;
    if (!file.seek(position - 1) || !file.getChar(&last)) {
        result = readFailure(file);
        return false;
    }
    ends = last == '\n' || last == '\r';
    return true;
}

bool JournalFile::readIdentity(QFile &file, QByteArray &identity, JournalResult &result) {
    if (!file.seek(0)) {
        result = readFailure(file);
        return false;
    }
    identity = identityOf(file.read(IdentityPrefix));
    return true;
}

bool JournalFile::appendAt(QFile &file, qint64 position, const QByteArray &bytes,
                           JournalResult &result) {
    QString why;
    const bool written = file.seek(position) && file.write(bytes) == bytes.size();
    if (written && SyncFileToDisk(file, &why))
        return true;
    // SyncFileToDisk fills the text only when the sync fails; a failed seek or write leaves its
    // reason in the file. It is taken before the resize, which may replace it.
    if (why.isEmpty())
        why = file.errorString();
    file.resize(position); // leave no half-written lines behind
    result = writeFailure(why);
    return false;
}

bool JournalFile::truncateAt(QFile &file, qint64 position, JournalResult &result) {
    if (file.resize(position))
        return true;
    result = writeFailure(file.errorString());
    return false;
}

bool JournalFile::replaceWith(const QByteArray &head, const QByteArray &body,
                              JournalResult &result) {
    QSaveFile file(m_path);
    const bool opened = file.open(QIODevice::WriteOnly);
    // Done while the old database is still in place to copy the access from, and before commit, so
    // the new file does not appear under the name with narrower access.
    if (opened)
        ShareLikeDatabase(file, m_path); // the other users keep their access to the new file
    const bool written =
        opened && file.write(head) == head.size() && file.write(body) == body.size();
    if (!written || !file.commit()) {
        result = writeFailure(file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

// The cut at IdentityPrefix gives the same identity for a file's whole contents as for its first
// 512 bytes alone, which is what readIdentity passes.
QByteArray JournalFile::identityOf(QByteArrayView bytes) {
    const QByteArrayView prefix = bytes.first(qMin<qsizetype>(bytes.size(), IdentityPrefix));
    const qsizetype lf = prefix.indexOf('\n');
    return (lf >= 0 ? prefix.first(lf + 1) : prefix).toByteArray();
}

QString JournalFile::generationOf(QByteArrayView identity) {
    if (JournalFormat::startsWithBom(identity))
        identity = identity.sliced(3);
    if (!identity.startsWith(GenerationPrefix))
        return QString();
    // sizeof counts the closing zero, hence the minus one: 8 bytes are skipped. "g000000", TAB,
    // "x7", CR, LF thus becomes "x7" once the loop below has dropped the line end.
    identity = identity.sliced(sizeof(GenerationPrefix) - 1);
    while (!identity.isEmpty() && (identity.back() == '\n' || identity.back() == '\r'))
        identity.chop(1);
    return QString::fromLatin1(identity);
}

BackupCopy::BackupCopy(const QString &databasePath, bool enabled)
    : m_databasePath(databasePath)
    , m_enabled(enabled) {}

// A failure is remembered in m_ok: later writes then do nothing and commit reports it, even if the
// caller ignored the value returned here.
bool BackupCopy::start(bool withBom) {
    if (!m_enabled)
        return true;
    m_file.setFileName(backupPathFor(m_databasePath));
    m_ok = m_file.open(QIODevice::WriteOnly);
    if (m_ok)
        ShareLikeDatabase(m_file, m_databasePath); // the other users may replace it in turn
    m_ok = m_ok && (!withBom || m_file.write(JournalFormat::Utf8Bom, 3) == 3);
    return m_ok;
}

void BackupCopy::write(QByteArrayView block) {
    // The first failed block stops the copying for good, so a copy with a gap in it is not
    // committed.
    if (m_enabled && m_ok)
        m_ok = m_file.write(block.data(), block.size()) == block.size();
}

bool BackupCopy::commit(JournalResult &result) {
    // The file's commit is not reached after an earlier failure; the copy is then cancelled, and a
    // backup from before stays as it was.
    if (!m_enabled || (m_ok && m_file.commit()))
        return true;
    result = journalFailure(fileMessage("Cannot write the backup file",
                                        backupPathFor(m_databasePath), m_file.errorString()));
    m_file.cancelWriting();
    return false;
}

QString BackupCopy::backupPathFor(const QString &databasePath) {
    // The extension of the file name only: a dot in a folder name is not an extension.
    const qsizetype slash = std::max(databasePath.lastIndexOf(QLatin1Char('/')),
                                     databasePath.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = databasePath.lastIndexOf(QLatin1Char('.'));
    // Both are -1 for a bare name without a dot, so equality also means no extension. In
    // "data.v2/event" the dot is at 4 and the slash at 7, which gives "data.v2/event.bak".
    if (dot <= slash)
        return databasePath + QLatin1String(".bak");
    return databasePath.left(dot + 1) + QLatin1String("bak");
}

static bool holdsLineEnd(QByteArrayView bytes) {
    const size_t n = size_t(bytes.size());
    return n > 0 && (std::memchr(bytes.data(), '\n', n) || std::memchr(bytes.data(), '\r', n));
}

qint64 forEachLine(QFile &file, qint64 start, const std::function<void(QByteArrayView)> &onLine,
                   const std::function<void(QByteArrayView)> &onBytes) {
    constexpr qint64 Chunk = qint64(1) << 20;
    if (!file.seek(start))
        return -1;
    QByteArray buffer; // from the start of the first line not handed out yet
    qint64 bufferStart = start;
    for (;;) {
        const qsizetype kept = buffer.size();
        // Room for a full block behind the kept bytes; the resize after the read cuts it to what
        // came.
        buffer.resize(kept + Chunk);
        const qint64 got = file.read(buffer.data() + kept, Chunk);
        if (got < 0)
            return -1;
        buffer.resize(kept + got);
        const bool atEnd = got == 0;
        const QByteArrayView fresh = QByteArrayView(buffer).sliced(kept);
        onBytes(fresh);
        // The kept bytes end no line but perhaps with a CR held back for its LF: a line
        // running on is split once, when its end has come.
        if (!atEnd && !holdsLineEnd(fresh))
            continue;
        const JournalFormat::SplitBytes split = JournalFormat::splitLines(buffer);
        size_t count = split.lines.size();
        qsizetype used = split.completeLength;
        // If a block ends in "a" CR and the next starts with LF, handing the line out now would
        // leave that LF to pass for an empty line. The line stays in the buffer instead; at the
        // end of the file no LF can follow, so it is handed out.
        if (!atEnd && count > 0 && buffer[used - 1] == '\r') {
            // Its LF may be the first byte of the next chunk.
            --count;
            used = split.lines[count].data() - buffer.constData();
        }
        // The views point into the buffer and are valid only during the call, since the remove
        // below moves the bytes.
        for (size_t i = 0; i < count; ++i)
            onLine(split.lines[i]);
        buffer.remove(0, used);
        // Stays the file offset of the buffer's first byte: from 100, with 42 of 50 bytes used, it
        // becomes 142 and 8 bytes are kept.
        bufferStart += used;
        if (atEnd)
            return bufferStart;
    }
}

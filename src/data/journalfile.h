#pragma once

#include "journalresult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <functional>

class DatabaseLock;
class EventPump;

// The database file itself: exclusive or shared access with waits and retries, reading its
// lines, appending to it, and putting a new whole file in its place. Knows nothing of what the
// lines mean.
class JournalFile {
public:
    static constexpr int RetryMs = 300;
    // Passes of a failure that is not a lock held elsewhere before an operation gives up.
    static constexpr int PersistentFailurePasses = 4;
    // The generation line of a compacted file is short; reading this much finds it.
    static constexpr qint64 IdentityPrefix = 512;

    explicit JournalFile(EventPump &pump)
        : m_pump(pump) {}

    const QString &path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    bool isOpen() const { return !m_path.isEmpty(); }
    EventPump &pump() { return m_pump; }

    enum class LockWait { UntilFree, OneAttempt, OneAttemptThenPause };
    // Takes the database lock. Fails when the wait does not allow for another terminal holding
    // it (busy), when locking itself keeps failing, or when the database was closed or changed
    // by something the pump ran meanwhile.
    bool acquire(DatabaseLock &lock, LockWait wait, JournalResult &result, bool shared = false);
    // A pass under the lock, tried again after a pause while it fails, up to
    // PersistentFailurePasses times; a pass that sets `hopeless` is not tried again.
    using Pass = std::function<bool(JournalResult &result, bool &hopeless)>;
    JournalResult runPasses(const Pass &pass, bool shared = false);

    bool open(QFile &file, bool write, JournalResult &result, QIODevice::OpenMode extra = {});
    // The bytes from `position` to the end.
    bool readFrom(QFile &file, qint64 position, QByteArray &bytes, JournalResult &result);
    // Whether the byte before `position` ends a line (as it does unless the file was replaced).
    bool endsLineBefore(QFile &file, qint64 position, bool &ends, JournalResult &result);
    // The first line, which tells a compacted file's generation.
    bool readIdentity(QFile &file, QByteArray &identity, JournalResult &result);
    // Writes `bytes` at `position` and pushes them to disk; on any failure the file is cut back
    // to `position`, so that no part of them stays.
    bool appendAt(QFile &file, qint64 position, const QByteArray &bytes, JournalResult &result);
    // Cuts an unfinished last line (left by a terminal that died appending) off at `position`.
    bool truncateAt(QFile &file, qint64 position, JournalResult &result);
    // Writes the new file beside the old one, pushes it to disk and puts it in place in one
    // step: the database is always either the old or the new complete file.
    bool replaceWith(const QByteArray &head, const QByteArray &body, JournalResult &result);

    // The first line of a file (its line end included), which a compaction makes unique;
    // without a line end in the prefix, the prefix itself.
    static QByteArray identityOf(QByteArrayView bytes);
    // The text after "g000000" TAB in an identity, "" for a file not compacted.
    static QString generationOf(QByteArrayView identity);
    static constexpr char GenerationPrefix[] = "g000000\t";

    // Messages of the file operations.
    JournalResult readFailure(const QFile &file) const;
    JournalResult writeFailure(const QString &why) const;

private:
    EventPump &m_pump;
    QString m_path;
};

// The copy of the database's bytes a whole-file load writes beside it as it reads.
class BackupCopy {
public:
    // Does nothing at all unless `enabled`.
    BackupCopy(const QString &databasePath, bool enabled);
    bool start(bool withBom);
    void write(QByteArrayView block);
    bool commit(JournalResult &result);
    void cancel() { m_file.cancelWriting(); }
    // The file name's extension replaced by "bak" ("event.bak" for "event.riridur"; ".bak"
    // added to a name without extension).
    static QString backupPathFor(const QString &databasePath);

private:
    QString m_databasePath;
    QSaveFile m_file;
    bool m_enabled;
    bool m_ok = true;
};

// Calls `onBytes` with every block of the open file from `start` as it is read (every byte, the
// unfinished last line included) and `onLine` for every complete line; returns the offset after
// the last complete line, or -1 when reading fails. A line longer than a block is gathered
// without splitting it again at every block, so reading stays linear in the file size.
qint64 forEachLine(QFile &file, qint64 start, const std::function<void(QByteArrayView)> &onLine,
                   const std::function<void(QByteArrayView)> &onBytes);

#pragma once

#include "journalresult.h"

#include <QString>

#include <functional>

class TEventJournal;

// What a look at a file's directory entry tells without opening it: enough to see that the file
// grew, was written or was put in place by another (a compaction's rename gives a new file id).
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 fileId = 0;
    bool operator==(const FileStamp &) const = default;
    bool sameFile(const FileStamp &other) const {
        return exists && other.exists && device == other.device && fileId == other.fileId;
    }
    // One stat of the path; no lock, no read.
    static FileStamp of(const QString &path);
};

// Keeps this terminal up to date with the other terminals' lines without anyone asking: at every
// tick (the main clock's second) it looks at the database's stamp and, only when it changed,
// makes one attempt to read and apply the new lines. A file held by another terminal is tried
// again at the next tick; the caller is never kept waiting for the lock.
class DatabaseWatcher {
public:
    using Stamper = std::function<FileStamp(const QString &path)>;
    using Reader = std::function<JournalResult()>;

    enum class Outcome {
        Off,       // watching is switched off
        Closed,    // no database open
        Unchanged, // the stamp is the one last read: nothing done
        Read,      // the new lines were read and applied
        Busy,      // another terminal held the file: tried again at the next tick
        Failed,    // the read failed otherwise: tried again at the next tick
    };

    // `read` reads and applies the new lines once, never waiting (default: the journal's
    // readOthersNow()); `stamp` looks at the file (default: FileStamp::of).
    explicit DatabaseWatcher(TEventJournal &journal, Reader read = {}, Stamper stamp = {});
    DatabaseWatcher(const DatabaseWatcher &) = delete;
    DatabaseWatcher &operator=(const DatabaseWatcher &) = delete;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);

    Outcome tick();

private:
    TEventJournal &m_journal;
    Reader m_read;
    Stamper m_stamp;
    bool m_enabled = true;
    QString m_path;
    // The stamp taken before the last read that succeeded; lines appended after it make
    // another.
    FileStamp m_seen;
    bool m_seenValid = false;
};

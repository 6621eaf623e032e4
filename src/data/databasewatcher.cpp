#include "databasewatcher.h"

#include "eventjournal.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

FileStamp FileStamp::of(const QString &path) {
    FileStamp stamp;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    stamp.device = quint64(st.st_dev);
    stamp.fileId = quint64(st.st_ino);
#else
    // Without a file id the birth time tells a file put in place from the one written before.
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    stamp.fileId = quint64(info.birthTime().toMSecsSinceEpoch());
#endif
    return stamp;
}

DatabaseWatcher::DatabaseWatcher(TEventJournal &journal, Reader read, Stamper stamp)
    : m_journal(journal)
    , m_read(read ? std::move(read) : Reader([this] { return m_journal.readOthersNow(); }))
    , m_stamp(stamp ? std::move(stamp) : Stamper(&FileStamp::of)) {}

void DatabaseWatcher::setEnabled(bool on) {
    m_enabled = on;
    // What was seen while off says nothing about what this terminal has read meanwhile.
    m_seenValid = false;
}

DatabaseWatcher::Outcome DatabaseWatcher::tick() {
    if (!m_enabled)
        return Outcome::Off;
    if (!m_journal.isOpen()) {
        m_seenValid = false;
        return Outcome::Closed;
    }
    if (m_journal.databasePath() != m_path) {
        m_path = m_journal.databasePath();
        m_seenValid = false;
    }
    const FileStamp now = m_stamp(m_path);
    if (m_seenValid && now == m_seen)
        return Outcome::Unchanged;
    // The same file, grown by exactly what this terminal has read (its own flush or clock
    // click did it): nothing new to read.
    if (m_seenValid && now.sameFile(m_seen) && now.size == m_journal.ReadPosition()) {
        m_seen = now;
        return Outcome::Unchanged;
    }
    const JournalResult result = m_read();
    if (!result.ok)
        return result.busy ? Outcome::Busy : Outcome::Failed;
    m_seen = now;
    m_seenValid = true;
    return Outcome::Read;
}

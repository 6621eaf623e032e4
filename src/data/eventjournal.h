#pragma once

#include "competitortable.h"
#include "eventsettings.h"
#include "journalchanges.h"
#include "journalfile.h"
#include "journalformat.h"
#include "journalresult.h"
#include "knownrecords.h"
#include "lineapplier.h"
#include "pendinglines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class EventPump;
class QFile;

// The database file of the event: a journal of text lines, each carrying the whole state of one
// competitor or of one piece of the settings; later lines supersede earlier ones. Terminals
// append their changes and from time to time rewrite the file from memory (compaction).
//
// Every operation that touches the file holds the database exclusively (DatabaseLock), waiting
// for it in 300 ms steps with the event pump running. Each compaction writes a generation mark
// as the first line ("g000000", TAB, a random text; readers skip the line), by which the other
// terminals recognise the rewrite and rebuild their state from the new file, keeping what they
// have not written yet.
class TEventJournal {
public:
    static constexpr int RetryMs = JournalFile::RetryMs;
    static constexpr int PersistentFailurePasses = JournalFile::PersistentFailurePasses;

    TEventJournal(TCompetitorTable &table, TEventSettings &settings, EventPump &pump);
    ~TEventJournal();
    TEventJournal(const TEventJournal &) = delete;
    TEventJournal &operator=(const TEventJournal &) = delete;

    JournalNotifications notify;

    // Empty when no database is open. Setting another path puts aside the read position, what
    // was known of the old file and the lines queued for it; the caller then loads it
    // (LoadAllClick). When that load fails, the database open before is open again, all of it
    // as it was, so that nothing of its state is written into the other file.
    QString databasePath() const { return m_file.path(); }
    void setDatabasePath(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    // The backup beside the database: the file name's extension replaced by "bak" ("event.bak"
    // for "event.riridur"; ".bak" added to a name without extension).
    static QString backupPathFor(const QString &databasePath) {
        return BackupCopy::backupPathFor(databasePath);
    }

    // Legacy code page of lines that are not valid UTF-8 ("windows-1251" by default; other
    // names go to Qt's decoders).
    void setLegacyCodePage(const QByteArray &name) { m_legacyCodePage = name; }

    // Records that the competitor in `row` changed (its line joins PendingChanges): its key and
    // the record's texts as they are now (a later change of the record leaves them as they
    // were). Nothing happens with no database open.
    void QueueChange(int row);
    // The same for `count` rows from `firstRow` (rows past the table's end are left out).
    void queueChanges(int firstRow, int count);
    // Flush: reads and applies the other terminals' new lines, then appends PendingChanges.
    JournalResult SaveChangesClick();
    // The same flush with `underLock` run once between the catch-up and the append, while the
    // database is held: it sees the table as the file holds it now and may change rows and
    // queue them (QueueChange), which this flush then writes. A flush that fails before it
    // runs leaves it not run.
    JournalResult saveChangesWith(const std::function<void()> &underLock);
    // Applies and empties ReadBuffer.
    JournalResult LoadChangesClick();
    // Loads the whole database anew (backup beside it), then compacts it. A missing file
    // clears the competitor table and reports it. The load waits for the file; the compaction
    // that ends it makes its one attempt (busy when it failed for that).
    JournalResult LoadAllClick();
    // The same load, reading and decoding alike, writing nothing: no backup and no compaction;
    // it shares the database with other readers. For tools that look at a database, or change
    // it afterwards through a flush or a compaction.
    JournalResult loadAllWithoutWriting();
    // Compaction: rewrites the file from memory after reading the others' new lines. With no
    // database open it asks `askPath` for one first ("" cancels). One attempt at the file: held
    // by another terminal, it fails at once (busy) and changes nothing.
    JournalResult OptimizationClick(const std::function<QString()> &askPath = {});
    // One attempt to read and apply the other terminals' new lines.
    JournalResult ClockPanelClick();
    // The same without pausing when another terminal holds the file (busy at once): for a
    // caller that comes back by itself, the watcher at its next tick.
    JournalResult readOthersNow();
    // Applies the lines of bytes read from a database file, decoded as a whole-file load
    // decodes them, on top of memory as a read of the others' lines is applied. Touches no file
    // and no read position (tools, tests, the fuzzer).
    JournalResult applyBytes(QByteArrayView bytes);
    // The data steps of the new-database command: empty table and settings of a new event, no
    // database open, nothing pending.
    void FileNew();

    // How a flush encodes its lines (the UTF-8 writer unless a test makes it fail part way).
    void setLineEncoder(PendingLines::Encoder encoder) { m_encoder = std::move(encoder); }

    // The lines a compaction writes after its generation line, from memory: header, title,
    // organizers, schedule, competitors in key order (no BOM, no line ends).
    QStringList compactedLines() const;
    // The generation mark of the file as this terminal last read or wrote it ("" for a file
    // without one); a compacted file begins with "g000000", TAB and this text.
    QString generation() const { return m_generation; }

    // What this terminal holds that the file does not: lines a flush could not write,
    // competitors added, changed or deleted here and not yet written (a deletion reaches the
    // file only by a compaction), and edits of the settings (written only by a compaction).
    struct Unwritten {
        int pendingLines = 0;
        int competitors = 0; // distinct keys among the lines, the changes and the deletions
        int deleted = 0;
        bool settings = false;
        bool any() const { return pendingLines > 0 || competitors > 0 || settings; }
    };
    Unwritten unwrittenChanges() const;
    // Edits of the settings not yet in the file (cheaper than unwrittenChanges()).
    bool settingsUnwritten() const { return !m_settings.SameStoredData(m_syncedSettings); }
    // The user lets the queued lines go (a load of the same file would otherwise keep them).
    void discardPendingChanges() { m_pending.clear(); }

    // The queued lines as texts, in the order they are written (made when asked for).
    QStringList PendingChanges() const { return m_pending.texts(); }
    const QStringList &ReadBuffer() const { return m_readBuffer; }
    // Byte offset up to which this terminal has read the file (always at a line end).
    qint32 ReadPosition() const { return clamp32(m_readPosition); }
    // The offsets of the last flush: where its read started and where its write ended.
    qint32 offsetBeforeFlush() const { return clamp32(m_offsetBefore); }
    qint32 offsetAfterFlush() const { return clamp32(m_offsetAfter); }

private:
    static qint32 clamp32(qint64 v) { return qint32(qMin<qint64>(v, 0x7FFFFFFF)); }
    using Mode = LineApplier::Mode;
    Mode applyMode() const { return m_known ? Mode::CatchUp : Mode::Load; }

    JournalResult loadAll(bool writing);
    JournalResult readOthers(JournalFile::LockWait wait);
    bool loadPass(QFile &file, JournalResult &result, bool writeBackup);
    struct LoadedState;
    LoadedState newLoadedState(qsizetype competitors) const;
    qint64 readIntoLoadedState(QFile &file, qint64 start, const LastLines &last,
                               LoadedState &loaded, BackupCopy &backup, qint64 &readEnd);
    void takeLoadedState(LoadedState &loaded, JournalResult &result);
    bool flushPass(JournalResult &result, bool &hopeless,
                   std::function<void()> *underLock = nullptr);
    void rememberWritten(const std::vector<PendingLines::Line> &lines,
                         const std::vector<bool> &readsBack);
    bool catchUp(QFile &file, JournalResult &result, bool truncateTail);
    bool isRewritten(QFile &file, const QByteArray &identity, bool &rewritten,
                     JournalResult &result);
    bool rebuildFromFile(QFile &file, JournalResult &result, bool truncateTail);
    // Returns the offset after the last complete line.
    qint64 applyWholeFile(QByteArrayView bytes, const LineApplier::Target &target,
                          JournalResult &result, Mode mode);
    bool writeCompacted(JournalResult &result);
    QByteArray compactedHead(const QString &generation, qsizetype &identityEnd) const;
    QByteArray compactedCompetitors() const;
    void rememberTableAsWritten();
    void rememberIdentity(QByteArrayView identity);
    QStringList settingsLines() const;
    void setPath(const QString &path);
    bool returnToPrevious();
    void tell() { m_changes.tell(notify); }

    TCompetitorTable &m_table;
    TEventSettings &m_settings;
    JournalFile m_file;
    QByteArray m_legacyCodePage = QByteArrayLiteral("windows-1251");
    PendingLines m_pending;
    PendingLines::Encoder m_encoder = PendingLines::utf8Encoder();
    QStringList m_readBuffer;
    qint64 m_readPosition = 0;
    qint64 m_offsetBefore = 0;
    qint64 m_offsetAfter = 0;

    // What this terminal knows of the file (m_known once it has read or written it): its first
    // line (the generation mark of a compacted file) and, per competitor key, the record's
    // texts as last read or written (sharing the table's list until the table changes it, so
    // it costs no copy). A table record whose key is missing here was made here and not yet
    // written; a key here that the table lacks was deleted here; differing texts are a change
    // not yet written.
    bool m_known = false;
    QByteArray m_identity;
    QString m_generation;
    KnownRecords m_synced;
    TEventSettings m_syncedSettings;

    JournalChanges m_changes;
    LineApplier m_applier;

    // The database open before a path not yet loaded, all of it as it was.
    struct Previous {
        QString path;
        qint64 readPosition;
        qint64 offsetBefore;
        qint64 offsetAfter;
        bool known;
        QByteArray identity;
        QString generation;
        KnownRecords synced;
        std::vector<PendingLines::Line> pending;
        QStringList readBuffer;
    };
    std::optional<Previous> m_previous;
};

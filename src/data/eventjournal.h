#pragma once

#include "competitortable.h"
#include "eventsettings.h"
#include "journalformat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class EventPump;
class QFile;
class DatabaseLock;

// What an operation of the journal came to. `error` is a text to show the user when `ok` is
// false; nothing of this terminal's state is lost in that case.
struct JournalResult {
    bool ok = true;
    bool cancelled = false; // the user declined to give a path
    bool busy = false;      // another terminal or operation held the database: nothing was done
    QString error;
    int appliedLines = 0;  // lines read and applied
    int skippedLines = 0;  // malformed or unknown lines passed over
    bool reloaded = false; // another terminal had rewritten the file: state rebuilt from it
    // A whole-file load met lines that are not UTF-8 (a legacy code page, or damage; lines that a
    // later line of the same competitor supersedes are not looked at): writing the
    // file from memory would change them, so a tool converts it the way the terminal's load does
    // (backup first) rather than appending UTF-8 lines to it.
    bool notUtf8 = false;
    // A whole-file load found a last line without line end: it was not applied (it may be an
    // append cut short) and is kept in the backup only, to be mended by hand from there.
    bool unfinishedLastLine = false;
};

// Which competitors of the table an operation of the journal changed, by key, each key in one
// list at most, in key order. With `reset` the table may have changed anywhere (a whole-file
// load, a rebuild after another terminal's compaction, a compaction, a new database): the
// lists are empty then, and a view rebuilds instead of updating rows.
struct CompetitorChanges {
    bool reset = false;
    QStringList added;
    QStringList changed;
    QStringList removed;
};

// Per competitor key, the record's texts as the journal last read or wrote them. Keys in the
// form the table hands out ("c" and six or more digits without needless zeros) are found by
// their number in a plain array, which a batch of new keys fills one after the other; other
// keys by a hash. Entries are kept in the order they came, and never removed one by one.
class KnownRecords {
public:
    struct Entry {
        QString key;
        QStringList texts;
    };
    QStringList *find(const QString &key);
    const QStringList *find(const QString &key) const;
    bool contains(const QString &key) const { return find(key) != nullptr; }
    // Replaces the texts of a key already there.
    void insert(QString key, QStringList texts) {
        const qint64 number = denseNumber(key);
        insert(std::move(key), std::move(texts), number);
    }
    // The same with the key's denseNumber worked out before.
    void insert(QString key, QStringList texts, qint64 number);
    // The number of a key in the usual form below DenseLimit, else -1.
    static qint64 denseNumber(const QString &key);
    qsizetype size() const { return qsizetype(m_entries.size()); }
    // Room for `count` entries in all; grows by half at least, so that many small flushes do
    // not move every entry each time.
    void reserve(qsizetype count);
    void clear();
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    qsizetype indexOf(const QString &key) const;
    // Key numbers of an event are dense and small: at most 4 MB of index.
    static constexpr qint64 DenseLimit = qint64(1) << 20;
    std::vector<Entry> m_entries;
    std::vector<qint32> m_byNumber; // entry index + 1, 0 for none
    QHash<QString, qint32> m_byText;
};

// What the windows want to hear about. Every member may be left empty.
struct JournalNotifications {
    std::function<void(int day)> currentDayChanged; // a header moved the current day
    // Which rows changed; told just before competitorsChanged, every time that is told.
    std::function<void(const CompetitorChanges &)> competitorRowsChanged;
    std::function<void()> competitorsChanged; // rebuild the competitor views
    std::function<void()> settingsChanged;    // settings were read from the file
    std::function<void(const QString &oldKey, const QString &newKey)> keyMoved; // key clash
    std::function<void(const QString &path)> databasePathChanged;
};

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
    static constexpr int RetryMs = 300;
    // Passes of a failure that is not a lock held elsewhere before an operation gives up.
    static constexpr int PersistentFailurePasses = 4;

    TEventJournal(TCompetitorTable &table, TEventSettings &settings, EventPump &pump);
    ~TEventJournal();
    TEventJournal(const TEventJournal &) = delete;
    TEventJournal &operator=(const TEventJournal &) = delete;

    JournalNotifications notify;

    // Empty when no database is open. Setting another path puts aside the read position, what
    // was known of the old file and the lines queued for it; the caller then loads it
    // (LoadAllClick). When that load fails, the database open before is open again, all of it
    // as it was, so that nothing of its state is written into the other file.
    QString DatabasePath() const { return m_path; }
    void SetDatabasePath(const QString &path);
    bool IsOpen() const { return !m_path.isEmpty(); }
    // The backup beside the database: the file name's extension replaced by "bak" ("event.bak"
    // for "event.riridur"; ".bak" added to a name without extension).
    static QString BackupPathFor(const QString &databasePath);

    // Legacy code page of lines that are not valid UTF-8 ("windows-1251" by default; other
    // names go to Qt's decoders).
    void SetLegacyCodePage(const QByteArray &name) { m_legacyCodePage = name; }

    // Records that the competitor in `row` changed (its line joins PendingChanges): its key and
    // the record's texts as they are now (a later change of the record leaves them as they
    // were). Nothing happens with no database open.
    void QueueChange(int row);
    // The same for `count` rows from `firstRow` (rows past the table's end are left out).
    void QueueChanges(int firstRow, int count);
    // Flush: reads and applies the other terminals' new lines, then appends PendingChanges.
    JournalResult SaveChangesClick();
    // Applies and empties ReadBuffer.
    JournalResult LoadChangesClick();
    // Loads the whole database anew (backup beside it), then compacts it. A missing file
    // clears the competitor table and reports it. The load waits for the file; the compaction
    // that ends it makes its one attempt (busy when it failed for that).
    JournalResult LoadAllClick();
    // The same load, reading and decoding alike, writing nothing: no backup and no compaction;
    // it shares the database with other readers. For tools that look at a database, or change
    // it afterwards through a flush or a compaction.
    JournalResult LoadAllWithoutWriting();
    // Compaction: rewrites the file from memory after reading the others' new lines. With no
    // database open it asks `askPath` for one first ("" cancels). One attempt at the file: held
    // by another terminal, it fails at once (busy) and changes nothing.
    JournalResult OptimizationClick(const std::function<QString()> &askPath = {});
    // One attempt to read and apply the other terminals' new lines.
    JournalResult ClockPanelClick();
    // Applies the lines of bytes read from a database file, decoded as a whole-file load
    // decodes them, on top of memory as a read of the others' lines is applied. Touches no file
    // and no read position (tools, tests, the fuzzer).
    JournalResult ApplyBytes(QByteArrayView bytes);
    // The data steps of the new-database command: empty table and settings of a new event, no
    // database open, nothing pending.
    void FileNew();

    // The lines a compaction writes after its generation line, from memory: header, title,
    // organizers, schedule, competitors in key order (no BOM, no line ends).
    QStringList CompactedLines() const;
    // The generation mark of the file as this terminal last read or wrote it ("" for a file
    // without one); a compacted file begins with "g000000", TAB and this text.
    QString Generation() const { return m_generation; }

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
    Unwritten UnwrittenChanges() const;
    // The user lets the queued lines go (a load of the same file would otherwise keep them).
    void DiscardPendingChanges() { clearPending(); }

    // The queued lines as texts, in the order they are written (made when asked for).
    QStringList PendingChanges() const;
    const QStringList &ReadBuffer() const { return m_readBuffer; }
    // Byte offset up to which this terminal has read the file (always at a line end).
    qint32 ReadPosition() const { return clamp32(m_readPosition); }
    // The offsets of the last flush: where its read started and where its write ended.
    qint32 OffsetBeforeFlush() const { return clamp32(m_offsetBefore); }
    qint32 OffsetAfterFlush() const { return clamp32(m_offsetAfter); }

private:
    static qint32 clamp32(qint64 v) { return qint32(qMin<qint64>(v, 0x7FFFFFFF)); }
    enum class ApplyMode { Load, CatchUp };
    // Where applied lines go: this terminal's state, or a new one being loaded.
    struct Sink {
        TCompetitorTable &table;
        TEventSettings &settings;
        KnownRecords &synced;
        // When set, competitors are gathered here and stored in key order afterwards
        // (storeGathered): inserting them one by one in file order costs a move of the rows
        // behind each.
        std::vector<std::pair<QString, QStringList>> *gathered = nullptr;
        JournalFormat::TextPool *pool = nullptr; // shares repeated texts of a load
        // When set, schedule lines wait here for the end of the lines (placeSchedule), so that a
        // header after them sets the number of days first.
        std::vector<std::pair<int, TScheduleRow>> *schedule = nullptr;
    };
    void placeSchedule(const std::vector<std::pair<int, TScheduleRow>> &rows,
                       TEventSettings &target, JournalResult &result);
    // Returns the order in which the gathered entries were stored (indices into `gathered`).
    static std::vector<qsizetype>
    storeGathered(TCompetitorTable &table, std::vector<std::pair<QString, QStringList>> &gathered);
    Sink liveSink() { return Sink{m_table, m_settings, m_synced}; }
    struct WholeFile;
    struct OwnChanges;

    enum class LockWait { UntilFree, OneAttempt, OneAttemptThenPause };
    bool acquire(DatabaseLock &lock, LockWait wait, JournalResult &result, bool shared = false);
    JournalResult runPasses(const std::function<bool(JournalResult &)> &pass, bool shared = false);
    JournalResult loadAll(bool writing);
    bool openDatabase(QFile &file, bool write, JournalResult &result,
                      QIODevice::OpenMode extra = {});
    bool flushPass(JournalResult &result);
    // The UTF-8 lines of m_queued[from, to), each with its line end; touches nothing but those
    // entries' `readsBack`, so that parts of a batch are encoded at the same time.
    QByteArray encodeQueued(size_t from, size_t to);
    bool catchUp(QFile &file, JournalResult &result, bool truncateTail);
    bool rebuildFromFile(QFile &file, JournalResult &result, bool truncateTail);
    bool loadPass(QFile &file, JournalResult &result, bool writeBackup);
    bool writeCompacted(JournalResult &result);
    // The lines of the table's rows [from, to) as a compaction writes them; reads only, so that
    // parts of the table are written at the same time.
    QByteArray compactedRows(int from, int to) const;

    // A line that is valid UTF-8 is UTF-8; any other is in the legacy code page.
    QString decodeLine(QByteArrayView line) const;
    void applyWholeFile(const WholeFile &file, const Sink &sink, JournalResult &result,
                        ApplyMode mode = ApplyMode::Load);
    void applyReadBuffer(JournalResult &result);
    void applyLine(QStringView line, ApplyMode mode, const Sink &sink, JournalResult &result);
    void applyCompetitor(const QString &key, const QStringList &fields, ApplyMode mode,
                         const Sink &sink);
    void applyHeader(const QStringList &fields, TEventSettings &target);

    OwnChanges ownChangesOfTable() const;
    OwnChanges ownChangesOfPending() const;
    void restoreOwnChanges(const OwnChanges &own);
    QString freshKey(const QString &key) const;
    QString moveOwnCompetitor(const QString &key);
    void renamePending(const QString &oldKey, const QString &newKey);
    bool pendingHasKey(const QString &key) const;
    qint64 highestKnownKeyNumber() const;
    void rememberWritten();
    void rememberTableAsWritten();
    void rememberIdentity(QByteArrayView identity);
    static QString competitorLine(const QString &key, const QStringList &fields);
    void clearPending() {
        m_queued = {};
        m_pendingLines.clear();
    }
    QStringList settingsLines() const;
    void setPath(const QString &path);
    void emitChanges();

    TCompetitorTable &m_table;
    TEventSettings &m_settings;
    EventPump &m_pump;
    QString m_path;
    QByteArray m_legacyCodePage = QByteArrayLiteral("windows-1251");

    // The lines waiting for a flush, as QueueChange took them: the key and the record's texts
    // (sharing the table's strings and list, so a queued change costs no formatting and no copy)
    // and the row the record was at. The flush encodes them straight into its buffer.
    struct Queued {
        QString key;
        QStringList fields;
        int row = -1;
        // Set by the flush as it encodes the line, for remembering it once written: false when
        // line breaks were mended; whether the key is a competitor's without a TAB, and its
        // KnownRecords::denseNumber.
        bool readsBack = true;
        bool plainKey = false;
        qint64 denseNumber = -1;
    };
    std::vector<Queued> m_queued;
    // The first lines of m_queued as texts, made by PendingChanges (a key moved empties it).
    mutable QStringList m_pendingLines;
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
    qint64 m_batchHighest = -1; // highest key number among the lines being applied

    // Right after a whole-file load, each competitor's last line in the file, in key order, for
    // the compaction that follows: a record still holding the very list read from its line is
    // written by copying the line's bytes. Only lines that the writing rule gives back byte for
    // byte are kept (UTF-8 that decoded cleanly, no quotes). Emptied when the load is over.
    struct LoadedLine {
        QString key;
        QStringList fields;
        qsizetype offset;
        qsizetype size;
    };
    // The state a load replaced, until the load frees it.
    TCompetitorTable m_retiredTable;
    KnownRecords m_retiredSynced;
    std::vector<LoadedLine> m_loadedLines;
    QByteArray m_loadedBytes;
    void forgetLoadedLines();
    static bool sameLoadedRecord(const LoadedLine &line, const QString &key,
                                 const QStringList &fields);

    struct Previous {
        QString path;
        qint64 readPosition;
        qint64 offsetBefore;
        qint64 offsetAfter;
        bool known;
        QByteArray identity;
        QString generation;
        KnownRecords synced;
        std::vector<Queued> pending;
        QStringList readBuffer;
    };
    std::optional<Previous> m_previous; // the database open before a path not yet loaded
    bool returnToPrevious();
    bool m_passHopeless = false; // the pass failed in a way another pass would repeat
    // The rows changed since the last notification (emitChanges).
    enum class RowChange { Added, Changed, Removed };
    QHash<QString, RowChange> m_rowChanges;
    bool m_rowsReset = false;
    void noteRow(const QString &key, RowChange change);
    void competitorsReset();
    bool m_competitorsChanged = false;
    bool m_settingsChanged = false;
};

#include "eventjournal.h"

#include "competitortable.h"
#include "eventpump.h"
#include "filelock.h"
#include "journalformat.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

#include <new>

using namespace JournalFormat;

namespace {

const QString HeaderKey = QStringLiteral("h000000");
const QString Version = QStringLiteral("v5.01");

void appendSettingsLine(QByteArray &out, const QString &line) {
    appendUtf8(out, line);
    out.append(LineEnd, 2);
}

// A key as the table makes them: a competitor key without TAB, so that the line of a queued
// record splits back into the same key and payload.
bool isPlainCompetitorKey(const QString &key) {
    return kindOfKey(key) == LineKind::Competitor && !key.contains(QLatin1Char('\t'));
}

JournalResult outOfMemory(const char *doing, const QString &path) {
    return journalFailure(QStringLiteral("Not enough memory to %1 the database file \"%2\".")
                              .arg(QLatin1String(doing), path));
}

} // namespace

TEventJournal::TEventJournal(TCompetitorTable &table, TEventSettings &settings, EventPump &pump)
    : m_table(table)
    , m_settings(settings)
    , m_file(pump)
    , m_applier(table, settings, m_synced, m_pending, m_changes, notify) {}

TEventJournal::~TEventJournal() = default;

void TEventJournal::setDatabasePath(const QString &path) {
    setPath(path);
}

void TEventJournal::setPath(const QString &path) {
    if (path == m_file.path())
        return;
    // Kept until the new file has loaded: a load that fails goes back to the database that was
    // open, so that its table and settings are never written into the new file.
    if (!m_previous)
        m_previous = Previous{
            m_file.path(),    m_readPosition,         m_offsetBefore,          m_offsetAfter,
            m_known,          std::move(m_identity),  std::move(m_generation), std::move(m_synced),
            m_pending.take(), std::move(m_readBuffer)};
    m_file.setPath(path);
    m_readPosition = m_offsetBefore = m_offsetAfter = 0;
    m_known = false;
    m_identity.clear();
    m_generation.clear();
    m_synced.clear();
    // Lines queued for another file must not reach this one.
    m_pending.clear();
    m_readBuffer.clear();
    if (notify.databasePathChanged)
        notify.databasePathChanged(m_file.path());
}

bool TEventJournal::returnToPrevious() {
    if (!m_previous)
        return false;
    Previous p = std::move(*m_previous);
    m_previous.reset();
    m_file.setPath(p.path);
    m_readPosition = p.readPosition;
    m_offsetBefore = p.offsetBefore;
    m_offsetAfter = p.offsetAfter;
    m_known = p.known;
    m_identity = std::move(p.identity);
    m_generation = std::move(p.generation);
    m_synced = std::move(p.synced);
    m_pending.restore(std::move(p.pending));
    m_readBuffer = std::move(p.readBuffer);
    if (notify.databasePathChanged)
        notify.databasePathChanged(m_file.path());
    return true;
}

void TEventJournal::FileNew() {
    m_table.Clear();
    setPath(QString());
    m_previous.reset();
    m_pending.clear();
    m_settings.ResetForNewDatabase();
    m_syncedSettings = m_settings;
    m_table.SetDayCount(1);
    const int before = m_table.CurrentDay();
    m_table.SetCurrentDay(1);
    if (before != 1 && notify.currentDayChanged)
        notify.currentDayChanged(1);
    m_changes.noteReset();
    m_changes.noteSettings();
    tell();
}

void TEventJournal::rememberIdentity(QByteArrayView identity) {
    m_identity = identity.toByteArray();
    m_generation = JournalFile::generationOf(identity);
    m_known = true;
}

QStringList TEventJournal::settingsLines() const {
    const TEventSettings &s = m_settings;
    QStringList lines;
    // Header and schedule texts go through the quoting rule, so that a TAB or a leading quote
    // in them reads back as written.
    lines << buildLine(HeaderKey,
                       joinFields({Version, s.numberOfDaysText, s.currentDayText,
                                   QString::number(s.eventType), s.director, s.secretary}));
    for (qsizetype i = 0; i < s.eventTitle.size(); ++i)
        lines << buildLine(numberedKey(QLatin1Char('t'), i), oneLine(s.eventTitle[i]));
    for (qsizetype i = 0; i < s.organizers.size(); ++i)
        lines << buildLine(numberedKey(QLatin1Char('o'), i), oneLine(s.organizers[i]));
    for (size_t k = 0; k < s.schedule.size(); ++k) {
        const TScheduleRow &day = s.schedule[k];
        lines << buildLine(numberedKey(QLatin1Char('u'), qint64(k) + 1),
                           joinFields({day.title, day.date, day.place, day.url}));
    }
    return lines;
}

QStringList TEventJournal::compactedLines() const {
    QStringList lines = settingsLines();
    lines.reserve(lines.size() + m_table.Count());
    for (int row = 0; row < m_table.Count(); ++row)
        lines << buildLine(m_table.KeyAt(row), joinFields(m_table.Fields(row)));
    return lines;
}

void TEventJournal::QueueChange(int row) {
    if (isOpen() && row >= 0 && row < m_table.Count())
        m_pending.add(m_table, row);
}

void TEventJournal::queueChanges(int firstRow, int count) {
    const int end = int(std::min<qint64>(qint64(firstRow) + count, m_table.Count()));
    firstRow = std::max(firstRow, 0);
    if (isOpen() && end > firstRow)
        m_pending.addRows(m_table, firstRow, end - firstRow);
}

TEventJournal::Unwritten TEventJournal::unwrittenChanges() const {
    Unwritten unwritten;
    unwritten.pendingLines = m_pending.size();
    QSet<QString> keys;
    for (const PendingLines::Line &line : m_pending.lines())
        if (kindOfKey(line.key) == LineKind::Competitor)
            keys.insert(line.key);
    const LineApplier::OwnChanges own = m_applier.ownChangesOfTable(m_known);
    for (const LineApplier::OwnChanges::Record &record : own.records)
        keys.insert(record.key);
    for (const QString &key : own.deleted)
        keys.insert(key);
    unwritten.competitors = int(keys.size());
    unwritten.deleted = int(own.deleted.size());
    unwritten.settings = !m_settings.SameStoredData(m_syncedSettings);
    return unwritten;
}

JournalResult TEventJournal::LoadChangesClick() {
    JournalResult result;
    m_applier.applyLines(m_readBuffer, applyMode(), result);
    m_readBuffer.clear();
    tell();
    return result;
}

qint64 TEventJournal::applyWholeFile(QByteArrayView bytes, const LineApplier::Target &target,
                                     JournalResult &result, Mode mode) {
    const qsizetype bom = startsWithBom(bytes) ? 3 : 0;
    std::vector<std::pair<int, TScheduleRow>> schedule;
    LineApplier::Target collecting = target;
    collecting.schedule = &schedule;
    const SplitBytes split = splitLines(bytes.sliced(bom));
    for (const QByteArrayView line : split.lines)
        m_applier.applyLine(decodeLine(line, m_legacyCodePage), mode, collecting, result);
    m_applier.placeSchedule(schedule, target.settings, result);
    return bom + split.completeLength;
}

JournalResult TEventJournal::applyBytes(QByteArrayView bytes) {
    JournalResult result;
    applyWholeFile(bytes, m_applier.live(), result, applyMode());
    tell();
    return result;
}

bool TEventJournal::isRewritten(QFile &file, const QByteArray &identity, bool &rewritten,
                                JournalResult &result) {
    rewritten = m_known && (file.size() < m_readPosition || identity != m_identity);
    if (!m_known || rewritten || m_readPosition == 0)
        return true;
    bool endsLine = true;
    if (!m_file.endsLineBefore(file, m_readPosition, endsLine, result))
        return false;
    rewritten = !endsLine;
    return true;
}

bool TEventJournal::catchUp(QFile &file, JournalResult &result, bool truncateTail) {
    QByteArray identity;
    bool rewritten = false;
    if (!m_file.readIdentity(file, identity, result) ||
        !isRewritten(file, identity, rewritten, result))
        return false;
    if (rewritten)
        return rebuildFromFile(file, result, truncateTail);

    m_offsetBefore = m_readPosition;
    QByteArray bytes;
    if (!m_file.readFrom(file, m_readPosition, bytes, result))
        return false;
    const QByteArrayView view(bytes);
    const qsizetype skip = (m_readPosition == 0 && startsWithBom(view)) ? 3 : 0;
    const SplitBytes split = splitLines(view.sliced(skip));
    m_readBuffer.clear();
    m_readBuffer.reserve(qsizetype(split.lines.size()));
    for (const QByteArrayView line : split.lines)
        m_readBuffer << decodeLine(line, m_legacyCodePage);
    m_readPosition += skip + split.completeLength;
    m_applier.applyLines(m_readBuffer, applyMode(), result);
    m_readBuffer.clear();
    rememberIdentity(identity);
    // A line without its line end was left by a terminal that died while appending; nobody is
    // writing it now (the lock is ours), so a writer cuts it off before appending.
    return !truncateTail || split.tail.isEmpty() || m_file.truncateAt(file, m_readPosition, result);
}

bool TEventJournal::rebuildFromFile(QFile &file, JournalResult &result, bool truncateTail) {
    if (!file.seek(0)) {
        result = m_file.readFailure(file);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result = m_file.readFailure(file);
        return false;
    }
    const LineApplier::OwnChanges own = m_applier.ownChangesOfTable(m_known);
    // The settings are read from the file afresh; of this terminal's, only the fields edited
    // here and not yet compacted stay.
    TEventSettings fileSettings = m_syncedSettings;
    fileSettings.eventTitle.clear();
    fileSettings.organizers.clear();
    m_table.Clear();
    m_synced.clear();
    m_readBuffer.clear();
    std::vector<std::pair<QString, QStringList>> gathered;
    TextPool pool;
    const qint64 completeEnd = applyWholeFile(
        bytes, {m_table, fileSettings, m_synced, &gathered, &pool}, result, Mode::Load);
    LineApplier::storeGathered(m_table, gathered);
    m_settings = TEventSettings::KeepEdits(fileSettings, m_settings, m_syncedSettings);
    m_syncedSettings = std::move(fileSettings);
    m_changes.noteSettings();
    m_applier.takeDaysFromSettings();
    m_applier.restoreOwnChanges(own);
    m_offsetBefore = 0;
    m_readPosition = completeEnd;
    rememberIdentity(JournalFile::identityOf(bytes));
    m_changes.noteReset();
    result.reloaded = true;
    return !truncateTail || completeEnd == bytes.size() ||
           m_file.truncateAt(file, m_readPosition, result);
}

JournalResult TEventJournal::ClockPanelClick() {
    return readOthers(JournalFile::LockWait::OneAttemptThenPause);
}

JournalResult TEventJournal::readOthersNow() {
    return readOthers(JournalFile::LockWait::OneAttempt);
}

JournalResult TEventJournal::readOthers(JournalFile::LockWait wait) {
    if (!isOpen())
        return {};
    JournalResult result;
    DatabaseLock lock;
    if (!m_file.acquire(lock, wait, result))
        return result;
    QFile file;
    const bool ok = m_file.open(file, true, result) && catchUp(file, result, false);
    file.close();
    lock.release();
    if (!ok && wait == JournalFile::LockWait::OneAttemptThenPause)
        m_file.pump().wait(RetryMs);
    tell();
    return result;
}

// All or nothing: the lines are encoded before any is written, and a write that fails is cut
// off again, so that the file never keeps part of a batch that the queue still holds.
bool TEventJournal::flushPass(JournalResult &result, bool &hopeless,
                              std::function<void()> *underLock) {
    QFile file;
    if (!m_file.open(file, true, result) || !catchUp(file, result, true))
        return false;
    if (underLock && *underLock) {
        (*underLock)();
        *underLock = nullptr; // a pass tried again writes what it queued, without running it twice
    }
    if (m_pending.isEmpty()) {
        m_offsetAfter = m_readPosition;
        return true;
    }
    QByteArray bytes;
    std::vector<bool> readsBack;
    try {
        bytes = m_pending.encode(m_encoder, readsBack);
    } catch (const std::bad_alloc &) {
        result = outOfMemory("write", m_file.path());
        hopeless = true; // another pass would meet the same batch
        return false;
    }
    if (!m_file.appendAt(file, m_readPosition, bytes, result))
        return false;
    file.close();
    m_readPosition += bytes.size();
    m_offsetAfter = m_readPosition;
    rememberWritten(m_pending.take(), readsBack);
    return true;
}

void TEventJournal::rememberWritten(const std::vector<PendingLines::Line> &lines,
                                    const std::vector<bool> &readsBack) {
    m_synced.reserve(m_synced.size() + qsizetype(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const PendingLines::Line &line = lines[i];
        QString key = line.key;
        QStringList written;
        if (isPlainCompetitorKey(key)) {
            written = readsBack[i] ? line.fields : readFields(joinFields(line.fields));
        } else {
            // Any other key is remembered as its line splits when it is read.
            const QString text = buildLine(key, joinFields(line.fields));
            QStringView k;
            QStringView payload;
            if (!splitLine(text, k, payload) || kindOfKey(k) != LineKind::Competitor)
                continue;
            key = k.toString();
            written = readFields(payload);
        }
        // Keep the table's own list when it is the same, so that later checks compare one
        // pointer instead of every text.
        const bool sameRow =
            line.row >= 0 && line.row < m_table.Count() && m_table.uncheckedKeyRef(line.row) == key;
        const int row = sameRow ? line.row : m_table.IndexOfKey(key);
        if (row >= 0) {
            const QStringList &own = m_table.uncheckedFieldsRef(row);
            if (own.constData() != written.constData() && own == written)
                written = own;
        }
        m_synced.insert(std::move(key), std::move(written));
    }
}

JournalResult TEventJournal::SaveChangesClick() {
    return saveChangesWith({});
}

JournalResult TEventJournal::saveChangesWith(const std::function<void()> &underLock) {
    if (!isOpen())
        return {};
    std::function<void()> step = underLock;
    JournalResult result = m_file.runPasses(
        [this, &step](JournalResult &r, bool &hopeless) { return flushPass(r, hopeless, &step); });
    tell();
    return result;
}

// A state being loaded, which takes the place of this terminal's only when all went well.
struct TEventJournal::LoadedState {
    TCompetitorTable table;
    TEventSettings settings;
    KnownRecords synced;
    std::vector<std::pair<QString, QStringList>> gathered;
    std::vector<std::pair<int, TScheduleRow>> schedule;
    TextPool pool;
    JournalResult counts;
    bool utf8 = true; // every line decoded was UTF-8
    LineApplier::Target target() { return {table, settings, synced, &gathered, &pool, &schedule}; }
};

// Which line holds the last state of each competitor; returns the offset after the last
// complete line, -1 when reading failed.
static qint64 findLastLines(QFile &file, qint64 start, LastLines &last) {
    qint64 index = 0;
    return forEachLine(
        file, start,
        [&](QByteArrayView line) {
            const qsizetype tab = line.indexOf('\t');
            if (tab > 0 && line[0] == 'c')
                last.note(line.first(tab), index);
            ++index;
        },
        [](QByteArrayView) {});
}

TEventJournal::LoadedState TEventJournal::newLoadedState(qsizetype competitors) const {
    LoadedState loaded;
    loaded.table.SetDayCount(m_table.DayCount());
    loaded.table.SetCurrentDay(m_table.CurrentDay());
    loaded.settings = m_settings;
    loaded.settings.eventTitle.clear();
    loaded.settings.organizers.clear();
    loaded.synced.reserve(competitors);
    loaded.gathered.reserve(size_t(competitors));
    return loaded;
}

qint64 TEventJournal::readIntoLoadedState(QFile &file, qint64 start, const LastLines &last,
                                          LoadedState &loaded, BackupCopy &backup,
                                          qint64 &readEnd) {
    const LineApplier::Target target = loaded.target();
    qint64 index = 0;
    const auto applyLineBytes = [&](QByteArrayView line) {
        const qsizetype tab = line.indexOf('\t');
        const bool superseded = tab > 0 && line[0] == 'c' && !last.isLast(line.first(tab), index);
        ++index;
        if (superseded) {
            ++loaded.counts.appliedLines; // a later line of the same competitor replaces it
            return;
        }
        const bool utf8 = isValidUtf8(line);
        loaded.utf8 = loaded.utf8 && utf8;
        const QString text = utf8 ? decodeUtf8(line) : decodeLegacy(line, m_legacyCodePage);
        m_applier.applyLine(text, Mode::Load, target, loaded.counts);
    };
    readEnd = start;
    const auto copyBlock = [&](QByteArrayView block) {
        readEnd += block.size();
        backup.write(block);
    };
    const qint64 end = forEachLine(file, start, applyLineBytes, copyBlock);
    m_applier.placeSchedule(loaded.schedule, loaded.settings, loaded.counts);
    LineApplier::storeGathered(loaded.table, loaded.gathered);
    return end;
}

// Reads the file twice: first to find each competitor's last line, then to apply those lines
// to a new state while copying every byte into the backup. The new state takes the place of
// this terminal's only when both readings and the backup succeeded.
bool TEventJournal::loadPass(QFile &file, JournalResult &result, bool writeBackup) {
    const bool bom = startsWithBom(file.read(3));
    const qint64 start = bom ? 3 : 0;
    LastLines last;
    const qint64 end = findLastLines(file, start, last);
    BackupCopy backup(m_file.path(), writeBackup);
    if (end >= 0)
        backup.start(bom);
    LoadedState loaded = newLoadedState(last.size());
    qint64 readEnd = start;
    const qint64 secondEnd =
        end < 0 ? -1 : readIntoLoadedState(file, start, last, loaded, backup, readEnd);
    if (end < 0 || secondEnd != end) {
        backup.cancel();
        result = m_file.readFailure(file);
        return false;
    }
    QByteArray identity;
    if (!backup.commit(result) || !m_file.readIdentity(file, identity, result))
        return false;
    rememberIdentity(identity);
    m_readPosition = end;
    takeLoadedState(loaded, result);
    result.unfinishedLastLine = readEnd > end;
    return true;
}

void TEventJournal::takeLoadedState(LoadedState &loaded, JournalResult &result) {
    m_table = std::move(loaded.table);
    m_settings = std::move(loaded.settings);
    m_synced = std::move(loaded.synced);
    m_applier.takeDaysFromSettings();
    result.appliedLines = loaded.counts.appliedLines;
    result.skippedLines = loaded.counts.skippedLines;
    result.notUtf8 = !loaded.utf8;
}

JournalResult TEventJournal::LoadAllClick() {
    return loadAll(true);
}

JournalResult TEventJournal::loadAllWithoutWriting() {
    return loadAll(false);
}

JournalResult TEventJournal::loadAll(bool writing) {
    if (!isOpen())
        return {};
    if (!QFileInfo::exists(m_file.path())) {
        const JournalResult missing = journalFailure(
            QStringLiteral("The database file \"%1\" does not exist.").arg(m_file.path()));
        if (returnToPrevious())
            return missing;
        m_table.Clear();
        m_synced.clear();
        m_changes.noteReset();
        tell();
        return missing;
    }
    // This terminal's lines that could not be written yet survive the reload.
    const LineApplier::OwnChanges own = m_applier.ownChangesOfPending(m_known);
    const auto pass = [&](JournalResult &r, bool &hopeless) {
        QFile file;
        try {
            return m_file.open(file, false, r, QIODevice::Unbuffered) && loadPass(file, r, writing);
        } catch (const std::bad_alloc &) {
            // Nothing was swapped in yet: memory, the database and the backup (never
            // committed) stay as they were. Another pass would meet the same file.
            r = outOfMemory("read", m_file.path());
            hopeless = true;
            return false;
        }
    };
    JournalResult result = m_file.runPasses(pass, !writing);
    if (!result.ok) {
        returnToPrevious();
        tell();
        return result;
    }
    m_previous.reset();
    m_readBuffer.clear();
    m_syncedSettings = m_settings;
    m_applier.restoreOwnChanges(own);
    m_changes.noteReset();
    m_changes.noteSettings();
    tell();
    if (!writing)
        return result;

    const JournalResult compaction = OptimizationClick();
    if (!compaction.ok) {
        result.ok = false;
        result.busy = compaction.busy;
        result.error = compaction.error;
    }
    result.appliedLines += compaction.appliedLines;
    result.skippedLines += compaction.skippedLines;
    return result;
}

QByteArray TEventJournal::compactedHead(const QString &generation, qsizetype &identityEnd) const {
    QByteArray head;
    head.append(Utf8Bom, 3);
    head.append(JournalFile::GenerationPrefix);
    head.append(generation.toLatin1());
    head.append(LineEnd, 2);
    identityEnd = head.size();
    for (const QString &line : settingsLines())
        appendSettingsLine(head, line);
    return head;
}

QByteArray TEventJournal::compactedCompetitors() const {
    Utf8Lines body; // the table does not change while its lines are written
    for (int row = 0; row < m_table.Count(); ++row)
        body.append(m_table.uncheckedKeyRef(row), m_table.uncheckedFieldsRef(row));
    return body.take();
}

bool TEventJournal::writeCompacted(JournalResult &result) {
    qsizetype identityEnd = 0;
    const QByteArray head = compactedHead(QUuid::createUuid().toString(QUuid::Id128), identityEnd);
    const QByteArray body = compactedCompetitors();
    if (!m_file.replaceWith(head, body, result))
        return false;
    m_readPosition = head.size() + body.size();
    rememberIdentity(QByteArrayView(head).first(identityEnd));
    rememberTableAsWritten();
    // The file has a header now, whatever it held before.
    m_settings.numberOfDaysLocked = true;
    m_syncedSettings = m_settings;
    // Every competitor's current texts are in the file now; queued lines appended later would
    // put older texts after them or bring back competitors deleted here.
    m_pending.clear();
    m_changes.noteReset();
    return true;
}

void TEventJournal::rememberTableAsWritten() {
    // Mostly the table holds the keys known already (always after a load): update the texts in
    // place rather than building every entry anew.
    if (m_synced.size() == m_table.Count()) {
        bool sameKeys = true;
        for (int row = 0; row < m_table.Count() && sameKeys; ++row) {
            QStringList *const known = m_synced.find(m_table.uncheckedKeyRef(row));
            sameKeys = known != nullptr;
            if (sameKeys && known->constData() != m_table.uncheckedFieldsRef(row).constData())
                *known = m_table.uncheckedFieldsRef(row);
        }
        if (sameKeys)
            return;
    }
    KnownRecords synced;
    synced.reserve(m_table.Count());
    for (int row = 0; row < m_table.Count(); ++row)
        synced.insert(m_table.KeyAt(row), m_table.Fields(row));
    m_synced = std::move(synced);
}

JournalResult TEventJournal::OptimizationClick(const std::function<QString()> &askPath) {
    bool newFile = false;
    if (!isOpen()) {
        const QString path = askPath ? askPath() : QString();
        if (path.isEmpty()) {
            JournalResult cancelled;
            cancelled.cancelled = true;
            return cancelled;
        }
        setPath(path);
        m_settings.numberOfDaysLocked = true;
        m_changes.noteSettings();
        newFile = true; // the user chose this file to be written from memory
        m_previous.reset();
    }
    JournalResult result;
    DatabaseLock lock;
    // One attempt: while another terminal holds the file the user hears so at once (and may
    // try again); memory keeps what it holds, deletions included, for the next compaction.
    if (m_file.acquire(lock, JournalFile::LockWait::OneAttempt, result)) {
        // The others' lines since the last read go into the new file too.
        bool ready = true;
        if (!newFile && QFileInfo::exists(m_file.path())) {
            QFile file;
            ready = m_file.open(file, false, result) && catchUp(file, result, false);
        }
        try {
            if (ready)
                writeCompacted(result);
        } catch (const std::bad_alloc &) {
            // The new file was never put in place; memory holds what it held.
            result = outOfMemory("write", m_file.path());
        }
    }
    tell();
    return result;
}

#include "eventjournal.h"

#include "codepage1251.h"
#include "competitortable.h"
#include "eventpump.h"
#include "filelock.h"
#include "journalformat.h"
#include "parallelparts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSet>
#include <QStringDecoder>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>

using namespace JournalFormat;

namespace {

const QString HeaderKey = QStringLiteral("h000000");
const QString Version = QStringLiteral("v5.01");
constexpr char GenerationPrefix[] = "g000000\t";
// The generation line of a compacted file is short; reading this much finds it.
constexpr qint64 IdentityPrefix = 512;

JournalResult failure(const QString &text) {
    JournalResult r;
    r.ok = false;
    r.error = text;
    return r;
}

QString fileMessage(const char *what, const QString &path, const QString &why) {
    return QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(what), path, why);
}

// The first line of a file (its line end included), which a compaction makes unique; without a
// line end in the prefix, the prefix itself.
QByteArray identityOf(QByteArrayView bytes) {
    const QByteArrayView prefix = bytes.first(qMin<qsizetype>(bytes.size(), IdentityPrefix));
    const qsizetype lf = prefix.indexOf('\n');
    return (lf >= 0 ? prefix.first(lf + 1) : prefix).toByteArray();
}

QString generationOf(QByteArrayView identity) {
    if (StartsWithBom(identity))
        identity = identity.sliced(3);
    if (!identity.startsWith(GenerationPrefix))
        return QString();
    identity = identity.sliced(sizeof(GenerationPrefix) - 1);
    while (!identity.isEmpty() && (identity.back() == '\n' || identity.back() == '\r'))
        identity.chop(1);
    return QString::fromLatin1(identity);
}

void appendUtf8Line(QByteArray &out, QStringView line) {
    AppendUtf8(out, line);
    out.append(LineEnd, 2);
}

// Equal texts, found without reading them when they are one shared text.
bool sameText(const QString &a, const QString &b) {
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// A key as the table makes them: a competitor key without TAB, so that the line of a queued
// record splits back into the same key and payload.
bool isPlainCompetitorKey(const QString &key) {
    return KindOfKey(key) == LineKind::Competitor && !key.contains(QLatin1Char('\t'));
}

// The texts a payload written from `texts` reads back as: the same unless line breaks had to
// become spaces.
QStringList textsAsWritten(const QStringList &texts) {
    for (const QString &text : texts)
        if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
            return ReadFields(JoinFields(texts));
    return texts;
}

bool holdsLineEnd(QByteArrayView bytes) {
    const size_t n = size_t(bytes.size());
    return n > 0 && (std::memchr(bytes.data(), '\n', n) || std::memchr(bytes.data(), '\r', n));
}

// Calls `onBytes` with every block of the open file from `start` as it is read (every byte, the
// unfinished last line included) and `onLine` for every complete line; returns the offset after
// the last complete line, or -1 when reading fails. A line longer than a block is gathered
// without splitting it again at every block, so reading stays linear in the file size.
template <class OnLine, class OnBytes>
qint64 forEachLine(QFile &file, qint64 start, OnLine &&onLine, OnBytes &&onBytes) {
    constexpr qint64 Chunk = qint64(1) << 20;
    if (!file.seek(start))
        return -1;
    QByteArray buffer; // from the start of the first line not handed out yet
    qint64 bufferStart = start;
    for (;;) {
        const qsizetype kept = buffer.size();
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
        const SplitBytes split = SplitLines(buffer);
        size_t count = split.lines.size();
        qsizetype used = split.completeLength;
        if (!atEnd && count > 0 && buffer[used - 1] == '\r') {
            // Its LF may be the first byte of the next chunk.
            --count;
            used = split.lines[count].data() - buffer.constData();
        }
        for (size_t i = 0; i < count; ++i)
            onLine(split.lines[i]);
        buffer.remove(0, used);
        bufferStart += used;
        if (atEnd)
            return bufferStart;
    }
}

// Where the last line of each competitor is, by key. Keys in their usual form ("c" and six or
// more digits without needless zeros) are found by number, which is much faster than by text.
class LastLines {
public:
    void note(QByteArrayView key, qint64 index) {
        if (!isAscii(key))
            return;
        const qint64 n = number(key);
        if (n >= 0 && n < DenseLimit) {
            if (size_t(n) >= m_dense.size())
                m_dense.resize(std::max(size_t(n) + 1, 2 * m_dense.size()), -1);
            m_denseCount += m_dense[size_t(n)] < 0;
            m_dense[size_t(n)] = index;
        } else if (n >= 0) {
            m_byNumber.insert(n, index);
        } else {
            m_byText.insert(key.toByteArray(), index);
        }
    }
    // A key with bytes outside ASCII may read as another text in another line (each line is
    // decoded by itself): such lines are never taken as superseded.
    bool isLast(QByteArrayView key, qint64 index) const {
        if (!isAscii(key))
            return true;
        const qint64 n = number(key);
        if (n >= 0 && n < DenseLimit)
            return size_t(n) < m_dense.size() && m_dense[size_t(n)] == index;
        return (n >= 0
                    ? m_byNumber.value(n, -1)
                    : m_byText.value(QByteArray::fromRawData(key.data(), key.size()), -1)) == index;
    }
    qsizetype size() const { return m_denseCount + m_byNumber.size() + m_byText.size(); }
    template <class F> void forEachIndex(F &&f) const {
        for (const qint64 i : m_dense)
            if (i >= 0)
                f(i);
        for (const qint64 i : m_byNumber)
            f(i);
        for (const qint64 i : m_byText)
            f(i);
    }

private:
    static bool isAscii(QByteArrayView key) {
        for (const char c : key)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        return true;
    }
    static qint64 number(QByteArrayView key) {
        const qsizetype digits = key.size() - 1;
        if (digits < 6 || digits > 15 || (digits > 6 && key[1] == '0'))
            return -1;
        qint64 n = 0;
        for (qsizetype i = 1; i < key.size(); ++i) {
            const char c = key[i];
            if (c < '0' || c > '9')
                return -1;
            n = n * 10 + (c - '0');
        }
        return n;
    }
    // Keys are handed out one after another from c000000, so the numbers of an event are dense
    // and small: a plain array holds them (at most 8 MB); larger numbers go to the hash.
    static constexpr qint64 DenseLimit = qint64(1) << 20;
    std::vector<qint64> m_dense;
    qsizetype m_denseCount = 0;
    QHash<qint64, qint64> m_byNumber;
    QHash<QByteArray, qint64> m_byText;
};

} // namespace

// A whole file read into memory, split into complete lines.
struct TEventJournal::WholeFile {
    explicit WholeFile(QByteArrayView data)
        : bytes(data) {
        const bool bom = StartsWithBom(bytes);
        bodyOffset = bom ? 3 : 0;
        split = SplitLines(bytes.sliced(bodyOffset));
    }
    qint64 completeEnd() const { return bodyOffset + split.completeLength; }

    QByteArrayView bytes;
    qsizetype bodyOffset = 0;
    SplitBytes split;
};

// This terminal's changes that the file does not hold yet, kept across a rebuild of the state.
struct TEventJournal::OwnChanges {
    struct Record {
        QString key;
        QStringList fields;
        bool isNew; // made here: its key may clash with one the file holds
    };
    std::vector<Record> records;
    QStringList deleted;
};

TEventJournal::TEventJournal(TCompetitorTable &table, TEventSettings &settings, EventPump &pump)
    : m_table(table)
    , m_settings(settings)
    , m_pump(pump) {}

TEventJournal::~TEventJournal() = default;

// ---- paths and state ----

QString TEventJournal::BackupPathFor(const QString &databasePath) {
    // The extension of the file name only: a dot in a folder name is not an extension.
    const qsizetype slash = std::max(databasePath.lastIndexOf(QLatin1Char('/')),
                                     databasePath.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = databasePath.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return databasePath + QLatin1String(".bak");
    return databasePath.left(dot + 1) + QLatin1String("bak");
}

void TEventJournal::SetDatabasePath(const QString &path) {
    setPath(path);
}

void TEventJournal::setPath(const QString &path) {
    if (path == m_path)
        return;
    // Kept until the new file has loaded: a load that fails goes back to the database that was
    // open, so that its table and settings are never written into the new file.
    if (!m_previous)
        m_previous = Previous{m_path,
                              m_readPosition,
                              m_offsetBefore,
                              m_offsetAfter,
                              m_known,
                              std::move(m_identity),
                              std::move(m_generation),
                              std::move(m_synced),
                              std::move(m_queued),
                              std::move(m_readBuffer)};
    m_path = path;
    m_readPosition = m_offsetBefore = m_offsetAfter = 0;
    m_known = false;
    m_identity.clear();
    m_generation.clear();
    m_synced.clear();
    forgetLoadedLines();
    // Lines queued for another file must not reach this one.
    clearPending();
    m_readBuffer.clear();
    if (notify.databasePathChanged)
        notify.databasePathChanged(m_path);
}

bool TEventJournal::returnToPrevious() {
    if (!m_previous)
        return false;
    Previous p = std::move(*m_previous);
    m_previous.reset();
    m_path = std::move(p.path);
    m_readPosition = p.readPosition;
    m_offsetBefore = p.offsetBefore;
    m_offsetAfter = p.offsetAfter;
    m_known = p.known;
    m_identity = std::move(p.identity);
    m_generation = std::move(p.generation);
    m_synced = std::move(p.synced);
    m_queued = std::move(p.pending);
    m_pendingLines.clear();
    m_readBuffer = std::move(p.readBuffer);
    forgetLoadedLines();
    if (notify.databasePathChanged)
        notify.databasePathChanged(m_path);
    return true;
}

void TEventJournal::FileNew() {
    m_table.Clear();
    setPath(QString());
    m_previous.reset();
    clearPending();
    m_settings.ResetForNewDatabase();
    m_syncedSettings = m_settings;
    m_table.SetDayCount(1);
    const int before = m_table.CurrentDay();
    m_table.SetCurrentDay(1);
    if (before != 1 && notify.currentDayChanged)
        notify.currentDayChanged(1);
    competitorsReset();
    m_settingsChanged = true;
    emitChanges();
}

void TEventJournal::emitChanges() {
    if (m_settingsChanged && notify.settingsChanged)
        notify.settingsChanged();
    if (m_competitorsChanged) {
        CompetitorChanges rows;
        rows.reset = m_rowsReset;
        QStringList keys = m_rowChanges.keys();
        std::sort(keys.begin(), keys.end());
        for (const QString &key : std::as_const(keys)) {
            switch (m_rowChanges.value(key)) {
            case RowChange::Added:
                rows.added << key;
                break;
            case RowChange::Changed:
                rows.changed << key;
                break;
            case RowChange::Removed:
                rows.removed << key;
                break;
            }
        }
        m_rowChanges.clear();
        m_rowsReset = false;
        m_competitorsChanged = false;
        if (notify.competitorRowsChanged)
            notify.competitorRowsChanged(rows);
        if (notify.competitorsChanged)
            notify.competitorsChanged();
    }
    m_settingsChanged = m_competitorsChanged = false;
}

void TEventJournal::rememberIdentity(QByteArrayView identity) {
    m_identity = identity.toByteArray();
    m_generation = generationOf(identity);
    m_known = true;
}

void TEventJournal::forgetLoadedLines() {
    m_loadedLines = {};
    m_loadedBytes = {};
}

// The record still holds the list made from its line: nothing changed it since (any change
// detaches the table's copy from the one kept here).
bool TEventJournal::sameLoadedRecord(const LoadedLine &line, const QString &key,
                                     const QStringList &fields) {
    return line.fields.constData() == fields.constData() && line.fields.size() == fields.size() &&
           line.key == key;
}

// ---- lines ----

QString TEventJournal::competitorLine(const QString &key, const QStringList &fields) {
    QString line;
    qsizetype length = key.size() + fields.size();
    for (const QString &field : fields)
        length += field.size();
    line.reserve(length);
    line += key;
    line += QLatin1Char('\t');
    AppendFields(line, fields);
    return line;
}

QStringList TEventJournal::settingsLines() const {
    const TEventSettings &s = m_settings;
    QStringList lines;
    // Header and schedule texts go through the quoting rule, so that a TAB or a leading quote
    // in them reads back as written.
    lines << BuildLine(HeaderKey,
                       JoinFields({Version, s.numberOfDaysText, s.currentDayText,
                                   QString::number(s.eventType), s.director, s.secretary}));
    for (qsizetype i = 0; i < s.eventTitle.size(); ++i)
        lines << BuildLine(NumberedKey(QLatin1Char('t'), i), OneLine(s.eventTitle[i]));
    for (qsizetype i = 0; i < s.organizers.size(); ++i)
        lines << BuildLine(NumberedKey(QLatin1Char('o'), i), OneLine(s.organizers[i]));
    for (size_t k = 0; k < s.schedule.size(); ++k) {
        const TScheduleRow &day = s.schedule[k];
        lines << BuildLine(NumberedKey(QLatin1Char('u'), qint64(k) + 1),
                           JoinFields({day.title, day.date, day.place, day.url}));
    }
    return lines;
}

QStringList TEventJournal::CompactedLines() const {
    QStringList lines = settingsLines();
    lines.reserve(lines.size() + m_table.Count());
    for (int row = 0; row < m_table.Count(); ++row)
        lines << competitorLine(m_table.KeyAt(row), m_table.Fields(row));
    return lines;
}

void TEventJournal::QueueChange(int row) {
    if (!IsOpen() || row < 0 || row >= m_table.Count())
        return;
    m_queued.push_back({m_table.KeyAt(row), m_table.Fields(row), row});
}

void TEventJournal::QueueChanges(int firstRow, int count) {
    const int end = int(std::min<qint64>(qint64(firstRow) + count, m_table.Count()));
    firstRow = std::max(firstRow, 0);
    count = end - firstRow;
    if (!IsOpen() || count <= 0)
        return;
    // A long run of rows (an import) is taken in parts at the same time: each copy of a record
    // counts one more user of texts another thread may have just made.
    constexpr int RowsPerPart = 16384;
    constexpr int MostParts = 8;
    const size_t before = m_queued.size();
    m_queued.resize(before + size_t(count));
    const int parts = std::clamp(count / RowsPerPart, 1, MostParts);
    try {
        ParallelParts::Run(parts, [&](int part) {
            for (int i = count * part / parts; i < count * (part + 1) / parts; ++i) {
                const int row = firstRow + i;
                m_queued[before + size_t(i)] = {m_table.KeyRef(row), m_table.FieldsRef(row), row};
            }
        });
    } catch (...) {
        m_queued.resize(before); // no entry without its key
        throw;
    }
}

QStringList TEventJournal::PendingChanges() const {
    // Entries are only ever appended, or all dropped, or renamed (which empties the texts).
    if (size_t(m_pendingLines.size()) < m_queued.size()) {
        m_pendingLines.reserve(qsizetype(m_queued.size()));
        for (size_t i = size_t(m_pendingLines.size()); i < m_queued.size(); ++i)
            m_pendingLines << competitorLine(m_queued[i].key, m_queued[i].fields);
    }
    return m_pendingLines;
}

// ---- applying lines ----

QString TEventJournal::decodeLine(QByteArrayView line) const {
    if (IsValidUtf8(line))
        return DecodeUtf8(line);
    if (m_legacyCodePage.compare("windows-1251", Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(m_legacyCodePage.constData());
        if (decoder.isValid())
            return decoder.decode(line);
    }
    return CodePage1251::Decode(line);
}

void TEventJournal::applyHeader(const QStringList &fields, TEventSettings &target) {
    // Fields past the end of a short header leave their settings as they are.
    target.SetNumberOfDaysText(fields[1]);
    target.numberOfDaysLocked = true;
    target.upDownLimit = TEventSettings::TextValue(fields[1]);
    if (fields.size() > 2)
        target.currentDayText = fields[2];
    if (fields.size() > 3) {
        bool ok = false;
        const int type = fields[3].toInt(&ok);
        target.eventType = ok ? type : 1;
    }
    if (fields.size() > 4)
        target.director = fields[4];
    if (fields.size() > 5)
        target.secretary = fields[5];
    if (&target != &m_settings)
        return;
    m_settingsChanged = true;
    m_table.SetDayCount(target.dayCount());
    const int before = m_table.CurrentDay();
    m_table.SetCurrentDay(target.currentDay());
    if (m_table.CurrentDay() != before && notify.currentDayChanged)
        notify.currentDayChanged(m_table.CurrentDay());
}

void TEventJournal::applyLine(QStringView line, ApplyMode mode, const Sink &sink,
                              JournalResult &result) {
    TEventSettings &target = sink.settings;
    QStringView key;
    QStringView payload;
    if (!SplitLine(line, key, payload)) {
        ++result.skippedLines;
        return;
    }
    switch (KindOfKey(key)) {
    case LineKind::Title:
        target.eventTitle << payload.toString();
        break;
    case LineKind::Organizers:
        target.organizers << payload.toString();
        break;
    case LineKind::Header: {
        // A header cut short still carries the fields it has.
        const QStringList fields = ReadFields(payload);
        if (fields.size() < 2) {
            ++result.skippedLines;
            return;
        }
        applyHeader(fields, target);
        break;
    }
    case LineKind::Schedule: {
        const qint64 day = TCompetitorTable::KeyNumber(key.toString());
        if (day < 1 || day > TEventSettings::MaxDays) {
            ++result.skippedLines;
            return;
        }
        const QStringList texts = ReadFields(payload);
        const TScheduleRow row{texts.value(0), texts.value(1), texts.value(2), texts.value(3)};
        if (sink.schedule) {
            // The header that tells the number of days may come later.
            sink.schedule->emplace_back(int(day), row);
            return;
        }
        if (size_t(day) > target.schedule.size()) {
            ++result.skippedLines;
            return;
        }
        target.schedule[size_t(day) - 1] = row;
        break;
    }
    case LineKind::Competitor:
        applyCompetitor(key.toString(), ReadFields(payload, sink.pool), mode, sink);
        break;
    case LineKind::Skipped:
        // Generation marks are ours and expected; anything else is foreign or damaged.
        if (key[0] != QLatin1Char('g'))
            ++result.skippedLines;
        return;
    }
    if (&target == &m_settings && KindOfKey(key) != LineKind::Competitor)
        m_settingsChanged = true;
    ++result.appliedLines;
}

void TEventJournal::applyCompetitor(const QString &key, const QStringList &fields, ApplyMode mode,
                                    const Sink &sink) {
    m_competitorsChanged = true;
    if (mode == ApplyMode::Load) {
        if (sink.gathered) {
            sink.gathered->emplace_back(key, fields);
        } else {
            const bool had = sink.table.IndexOfKey(key) >= 0;
            sink.table.StoreRecord(key, fields);
            if (&sink.table == &m_table)
                noteRow(key, had ? RowChange::Changed : RowChange::Added);
        }
        sink.synced.insert(key, fields);
        return;
    }
    // Catching up works on this terminal's own state only.
    Q_ASSERT(&sink.table == &m_table && &sink.synced == &m_synced);
    QStringList *const known = m_synced.find(key);
    if (!known) {
        // A key the file did not have: if this terminal made the same key, its competitor moves
        // aside rather than being overwritten.
        if (m_table.IndexOfKey(key) >= 0 || pendingHasKey(key))
            moveOwnCompetitor(key);
        m_table.StoreRecord(key, fields);
        noteRow(key, RowChange::Added);
        m_synced.insert(key, fields);
        return;
    }
    const int row = m_table.IndexOfKey(key);
    const bool deletedHere = row < 0;
    const bool changedHere = !deletedHere && m_table.Fields(row) != *known;
    *known = fields;
    // This terminal's deletion or unwritten change is newer than the line read; it is written
    // after it (by the pending lines or the next compaction), so memory keeps it.
    if (!deletedHere && !changedHere) {
        const bool differs = m_table.Fields(row) != fields;
        m_table.StoreRecord(key, fields); // shares the list kept in m_synced
        if (differs)
            noteRow(key, RowChange::Changed);
    }
}

void TEventJournal::noteRow(const QString &key, RowChange change) {
    if (m_rowsReset)
        return;
    const auto it = m_rowChanges.find(key);
    if (it == m_rowChanges.end()) {
        m_rowChanges.insert(key, change);
        return;
    }
    // What the row went through adds up to one change seen from before the operation.
    if (change == RowChange::Removed) {
        if (*it == RowChange::Added)
            m_rowChanges.erase(it);
        else
            *it = RowChange::Removed;
    } else if (*it == RowChange::Removed) {
        *it = RowChange::Changed; // removed and made again
    }
}

void TEventJournal::competitorsReset() {
    m_competitorsChanged = true;
    m_rowsReset = true;
    m_rowChanges.clear();
}

std::vector<qsizetype>
TEventJournal::storeGathered(TCompetitorTable &table,
                             std::vector<std::pair<QString, QStringList>> &gathered) {
    // The table's order (UTF-16 code units). The first eight units of each key, packed into
    // two integers in that order, decide almost every comparison without touching the strings;
    // equal prefixes fall back to the whole keys. Stable: of two lines with one key, the later
    // one is stored last and stays.
    struct SortKey {
        quint64 high = 0;
        quint64 low = 0;
        qsizetype index = 0;
    };
    const auto keyOf = [&](qsizetype i) {
        const QString &key = gathered[size_t(i)].first;
        return std::u16string_view(QStringView(key).utf16(), size_t(key.size()));
    };
    std::vector<SortKey> keys(gathered.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::u16string_view key = keyOf(qsizetype(i));
        SortKey &k = keys[i];
        for (size_t u = 0; u < 8; ++u) {
            const quint64 unit = u < key.size() ? key[u] : 0;
            (u < 4 ? k.high : k.low) |= unit << (16 * (3 - u % 4));
        }
        k.index = qsizetype(i);
    }
    const auto byKey = [&](const SortKey &a, const SortKey &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return keyOf(a.index) < keyOf(b.index);
    };
    if (!std::is_sorted(keys.begin(), keys.end(), byKey))
        std::stable_sort(keys.begin(), keys.end(), byKey);
    std::vector<qsizetype> order;
    order.reserve(keys.size());
    for (const SortKey &k : keys) {
        const auto &[key, fields] = gathered[size_t(k.index)];
        table.StoreRecord(key, fields);
        order.push_back(k.index);
    }
    gathered.clear();
    return order;
}

void TEventJournal::applyReadBuffer(JournalResult &result) {
    const ApplyMode mode = m_known ? ApplyMode::CatchUp : ApplyMode::Load;
    m_batchHighest = -1;
    for (const QString &line : std::as_const(m_readBuffer))
        if (line.startsWith(QLatin1Char('c'))) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            if (tab > 0)
                m_batchHighest =
                    std::max(m_batchHighest, TCompetitorTable::KeyNumber(line.left(tab)));
        }
    const Sink sink = liveSink();
    for (const QString &line : std::as_const(m_readBuffer))
        applyLine(line, mode, sink, result);
    m_readBuffer.clear();
    m_batchHighest = -1;
}

JournalResult TEventJournal::LoadChangesClick() {
    JournalResult result;
    applyReadBuffer(result);
    emitChanges();
    return result;
}

void TEventJournal::applyWholeFile(const WholeFile &file, const Sink &sink, JournalResult &result,
                                   ApplyMode mode) {
    std::vector<std::pair<int, TScheduleRow>> schedule;
    Sink collecting = sink;
    collecting.schedule = &schedule;
    QString text;
    for (const QByteArrayView line : file.split.lines) {
        text = decodeLine(line);
        applyLine(text, mode, collecting, result);
    }
    placeSchedule(schedule, sink.settings, result);
}

void TEventJournal::placeSchedule(const std::vector<std::pair<int, TScheduleRow>> &rows,
                                  TEventSettings &target, JournalResult &result) {
    for (const auto &[day, row] : rows) {
        if (size_t(day) > target.schedule.size()) {
            ++result.skippedLines; // beyond the last day
            continue;
        }
        target.schedule[size_t(day) - 1] = row;
        ++result.appliedLines;
        if (&target == &m_settings)
            m_settingsChanged = true;
    }
}

JournalResult TEventJournal::ApplyBytes(QByteArrayView bytes) {
    JournalResult result;
    applyWholeFile(WholeFile(bytes), liveSink(), result,
                   m_known ? ApplyMode::CatchUp : ApplyMode::Load);
    emitChanges();
    return result;
}

// ---- own changes across a rebuild ----

bool TEventJournal::pendingHasKey(const QString &key) const {
    return std::any_of(m_queued.begin(), m_queued.end(),
                       [&](const Queued &queued) { return queued.key == key; });
}

void TEventJournal::renamePending(const QString &oldKey, const QString &newKey) {
    for (Queued &queued : m_queued)
        if (queued.key == oldKey)
            queued.key = newKey;
    m_pendingLines.clear();
}

qint64 TEventJournal::highestKnownKeyNumber() const {
    qint64 highest = m_batchHighest;
    for (int row = 0; row < m_table.Count(); ++row)
        highest = std::max(highest, TCompetitorTable::KeyNumber(m_table.KeyAt(row)));
    for (const KnownRecords::Entry &known : m_synced)
        highest = std::max(highest, TCompetitorTable::KeyNumber(known.key));
    for (const Queued &queued : m_queued)
        highest = std::max(highest, TCompetitorTable::KeyNumber(queued.key));
    return highest;
}

QString TEventJournal::freshKey(const QString &key) const {
    const qint64 highest = highestKnownKeyNumber();
    if (highest < std::numeric_limits<qint64>::max())
        return TCompetitorTable::KeyForNumber(highest + 1);
    // No number is left above the highest key: lengthen the clashing key until it is free.
    QString fresh = key + QLatin1Char('0');
    while (m_table.IndexOfKey(fresh) >= 0 || m_synced.contains(fresh) || pendingHasKey(fresh))
        fresh += QLatin1Char('0');
    return fresh;
}

QString TEventJournal::moveOwnCompetitor(const QString &key) {
    const QString fresh = freshKey(key);
    const int row = m_table.IndexOfKey(key);
    if (row >= 0) {
        const QStringList fields = m_table.Fields(row);
        m_table.DeleteRow(row);
        noteRow(key, RowChange::Removed);
        m_table.StoreRecord(fresh, fields);
        noteRow(fresh, RowChange::Added);
    }
    renamePending(key, fresh);
    m_competitorsChanged = true;
    if (notify.keyMoved)
        notify.keyMoved(key, fresh);
    return fresh;
}

TEventJournal::OwnChanges TEventJournal::ownChangesOfTable() const {
    OwnChanges own;
    if (!m_known)
        return own;
    for (int row = 0; row < m_table.Count(); ++row) {
        const QString key = m_table.KeyAt(row);
        const QStringList fields = m_table.Fields(row);
        const QStringList *const known = std::as_const(m_synced).find(key);
        if (!known)
            own.records.push_back({key, fields, true});
        else if (*known != fields)
            own.records.push_back({key, fields, false});
    }
    for (const KnownRecords::Entry &known : m_synced)
        if (m_table.IndexOfKey(known.key) < 0)
            own.deleted << known.key;
    return own;
}

TEventJournal::Unwritten TEventJournal::UnwrittenChanges() const {
    Unwritten unwritten;
    unwritten.pendingLines = int(m_queued.size());
    QSet<QString> keys;
    for (const Queued &queued : m_queued)
        if (KindOfKey(queued.key) == LineKind::Competitor)
            keys.insert(queued.key);
    const OwnChanges own = ownChangesOfTable();
    for (const OwnChanges::Record &record : own.records)
        keys.insert(record.key);
    for (const QString &key : own.deleted)
        keys.insert(key);
    unwritten.competitors = int(keys.size());
    unwritten.deleted = int(own.deleted.size());
    unwritten.settings = !m_settings.SameStoredData(m_syncedSettings);
    return unwritten;
}

TEventJournal::OwnChanges TEventJournal::ownChangesOfPending() const {
    OwnChanges own;
    QHash<QString, size_t> at;
    for (const Queued &queued : m_queued) {
        if (queued.key.isEmpty())
            continue;
        const QString &k = queued.key;
        OwnChanges::Record record{k, textsAsWritten(queued.fields),
                                  m_known && !m_synced.contains(k)};
        const auto seen = at.constFind(k);
        if (seen != at.cend()) {
            own.records[*seen] = std::move(record); // the later line is the newer state
        } else {
            at.insert(k, own.records.size());
            own.records.push_back(std::move(record));
        }
    }
    return own;
}

void TEventJournal::restoreOwnChanges(const OwnChanges &own) {
    for (const QString &key : own.deleted) {
        const int row = m_table.IndexOfKey(key);
        if (row >= 0)
            m_table.DeleteRow(row);
    }
    for (const OwnChanges::Record &record : own.records) {
        QString key = record.key;
        if (record.isNew && m_table.IndexOfKey(key) >= 0) {
            key = freshKey(record.key);
            renamePending(record.key, key);
            if (notify.keyMoved)
                notify.keyMoved(record.key, key);
        }
        m_table.StoreRecord(key, record.fields);
    }
    if (!own.deleted.isEmpty() || !own.records.empty())
        competitorsReset(); // only after a load or a rebuild
}

void TEventJournal::rememberTableAsWritten() {
    // Mostly the table holds the keys known already (always after a load): update the texts in
    // place rather than building every entry anew.
    if (m_synced.size() == m_table.Count()) {
        bool sameKeys = true;
        for (int row = 0; row < m_table.Count() && sameKeys; ++row) {
            QStringList *const known = m_synced.find(m_table.KeyAt(row));
            sameKeys = known != nullptr;
            if (!sameKeys)
                break;
            const QStringList fields = m_table.Fields(row);
            if (known->constData() != fields.constData())
                *known = fields;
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

void TEventJournal::rememberWritten() {
    // Room for a big batch of new keys at once; a full table keeps its buckets.
    const qsizetype count = qsizetype(m_queued.size());
    m_synced.reserve(m_synced.size() + count);
    // The queue is emptied right after: its keys and lists move into m_synced.
    for (Queued &queued : m_queued) {
        QString key = std::move(queued.key);
        QStringList written;
        qint64 number = queued.denseNumber;
        if (queued.plainKey) {
            written =
                queued.readsBack ? std::move(queued.fields) : ReadFields(JoinFields(queued.fields));
        } else {
            // Any other key is remembered as its line splits when it is read.
            const QString line = competitorLine(key, queued.fields);
            QStringView k;
            QStringView payload;
            if (!SplitLine(line, k, payload) || KindOfKey(k) != LineKind::Competitor)
                continue;
            key = k.toString();
            written = ReadFields(payload);
            number = KnownRecords::denseNumber(key);
        }
        // Keep the table's own list when it is the same, so that later checks compare one
        // pointer instead of every text. (Read in place: a copy would count one more user of
        // each list and key, in memory another thread may have just written.)
        const bool sameRow = queued.row >= 0 && queued.row < m_table.Count() &&
                             sameText(m_table.KeyRef(queued.row), key);
        const int row = sameRow ? queued.row : m_table.IndexOfKey(key);
        if (row >= 0) {
            const QStringList &own = m_table.FieldsRef(row);
            if (own.constData() != written.constData() && own == written)
                written = own;
        }
        m_synced.insert(std::move(key), std::move(written), number);
    }
}

// ---- what the journal knows of the file ----

qint64 KnownRecords::denseNumber(const QString &key) {
    const qsizetype digits = key.size() - 1;
    if (digits < 6 || digits > 7 || key[0] != QLatin1Char('c') ||
        (digits > 6 && key[1] == QLatin1Char('0')))
        return -1;
    const qint64 n = TCompetitorTable::KeyNumber(key); // -1 unless digits follow the letter
    return n < DenseLimit ? n : -1;
}

qsizetype KnownRecords::indexOf(const QString &key) const {
    const qint64 n = denseNumber(key);
    if (n >= 0)
        return size_t(n) < m_byNumber.size() ? qsizetype(m_byNumber[size_t(n)]) - 1 : -1;
    return qsizetype(m_byText.value(key, 0)) - 1;
}

QStringList *KnownRecords::find(const QString &key) {
    const qsizetype i = indexOf(key);
    return i >= 0 ? &m_entries[size_t(i)].texts : nullptr;
}

const QStringList *KnownRecords::find(const QString &key) const {
    const qsizetype i = indexOf(key);
    return i >= 0 ? &m_entries[size_t(i)].texts : nullptr;
}

void KnownRecords::insert(QString key, QStringList texts, qint64 n) {
    qint32 *slot = nullptr;
    if (n >= 0) {
        if (size_t(n) >= m_byNumber.size())
            m_byNumber.resize(std::max(size_t(n) + 1, 2 * m_byNumber.size()), 0);
        slot = &m_byNumber[size_t(n)];
    } else {
        slot = &m_byText[key];
    }
    if (*slot > 0) {
        m_entries[size_t(*slot - 1)].texts = std::move(texts);
        return;
    }
    if (m_entries.size() == m_entries.capacity())
        reserve(size() + 1);
    m_entries.push_back({std::move(key), std::move(texts)});
    *slot = qint32(m_entries.size());
}

void KnownRecords::reserve(qsizetype count) {
    if (size_t(count) > m_entries.capacity())
        m_entries.reserve(std::max(size_t(count), m_entries.capacity() * 3 / 2));
}

void KnownRecords::clear() {
    m_entries.clear();
    m_byNumber.clear();
    m_byText.clear();
}

// ---- exclusive access ----

bool TEventJournal::acquire(DatabaseLock &lock, LockWait wait, JournalResult &result, bool shared) {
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
            result = failure(QStringLiteral("The database \"%1\" was closed meanwhile.").arg(path));
            return false;
        }
        const bool failed = outcome == DatabaseLock::Outcome::Failed;
        if (wait != LockWait::UntilFree || (failed && ++failures >= PersistentFailurePasses)) {
            if (wait == LockWait::OneAttemptThenPause)
                m_pump.wait(RetryMs);
            result = failure(failed ? lock.error()
                                    : QStringLiteral("The database \"%1\" is in use by another "
                                                     "terminal.")
                                          .arg(path));
            result.busy = !failed;
            return false;
        }
        m_pump.wait(RetryMs);
    }
}

JournalResult TEventJournal::runPasses(const std::function<bool(JournalResult &)> &pass,
                                       bool shared) {
    for (int failures = 0;;) {
        JournalResult result;
        DatabaseLock lock;
        if (!acquire(lock, LockWait::UntilFree, result, shared))
            return result;
        m_passHopeless = false;
        if (pass(result))
            return result;
        lock.release();
        if (m_passHopeless || ++failures >= PersistentFailurePasses)
            return result;
        m_pump.wait(RetryMs);
        if (!IsOpen())
            return failure(QStringLiteral("The database was closed meanwhile."));
    }
}

bool TEventJournal::openDatabase(QFile &file, bool write, JournalResult &result,
                                 QIODevice::OpenMode extra) {
    file.setFileName(m_path);
    const QIODevice::OpenMode mode =
        (write ? QIODevice::ReadWrite : QIODevice::ReadOnly) | QIODevice::ExistingOnly | extra;
    if (file.open(mode))
        return true;
    result = failure(QFileInfo::exists(m_path)
                         ? fileMessage("Cannot open the database file", m_path, file.errorString())
                         : QStringLiteral("The database file \"%1\" does not exist.").arg(m_path));
    return false;
}

// ---- reading the others' lines ----

bool TEventJournal::catchUp(QFile &file, JournalResult &result, bool truncateTail) {
    const qint64 size = file.size();
    if (!file.seek(0)) {
        result = failure(fileMessage("Cannot read the database file", m_path, file.errorString()));
        return false;
    }
    const QByteArray identity = identityOf(file.read(IdentityPrefix));
    bool rewritten = m_known && (size < m_readPosition || identity != m_identity);
    if (m_known && !rewritten && m_readPosition > 0) {
        // The byte before the read position ends a line unless the file is another one now.
        char last = 0;
        if (!file.seek(m_readPosition - 1) || !file.getChar(&last)) {
            result =
                failure(fileMessage("Cannot read the database file", m_path, file.errorString()));
            return false;
        }
        rewritten = last != '\n' && last != '\r';
    }
    if (rewritten)
        return rebuildFromFile(file, result, truncateTail);

    m_offsetBefore = m_readPosition;
    QByteArray bytes;
    if (size > m_readPosition) {
        if (!file.seek(m_readPosition) ||
            (bytes = file.read(size - m_readPosition)).size() != size - m_readPosition) {
            result =
                failure(fileMessage("Cannot read the database file", m_path, file.errorString()));
            return false;
        }
    }
    QByteArrayView view(bytes);
    const qsizetype skip = (m_readPosition == 0 && StartsWithBom(view)) ? 3 : 0;
    const SplitBytes split = SplitLines(view.sliced(skip));
    m_readBuffer.clear();
    m_readBuffer.reserve(qsizetype(split.lines.size()));
    for (const QByteArrayView line : split.lines)
        m_readBuffer << decodeLine(line);
    m_readPosition += skip + split.completeLength;
    applyReadBuffer(result);
    rememberIdentity(identity);
    // A line without its line end was left by a terminal that died while appending; nobody is
    // writing it now (the lock is ours), so a writer cuts it off before appending.
    if (truncateTail && !split.tail.isEmpty() && !file.resize(m_readPosition)) {
        result = failure(fileMessage("Cannot write the database file", m_path, file.errorString()));
        return false;
    }
    return true;
}

bool TEventJournal::rebuildFromFile(QFile &file, JournalResult &result, bool truncateTail) {
    if (!file.seek(0)) {
        result = failure(fileMessage("Cannot read the database file", m_path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result = failure(fileMessage("Cannot read the database file", m_path, file.errorString()));
        return false;
    }
    const WholeFile whole(bytes);
    const OwnChanges own = ownChangesOfTable();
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
    applyWholeFile(whole, Sink{m_table, fileSettings, m_synced, &gathered, &pool}, result);
    storeGathered(m_table, gathered);
    m_settings = TEventSettings::KeepEdits(fileSettings, m_settings, m_syncedSettings);
    m_syncedSettings = std::move(fileSettings);
    m_settingsChanged = true;
    m_table.SetDayCount(m_settings.dayCount());
    const int dayBefore = m_table.CurrentDay();
    m_table.SetCurrentDay(m_settings.currentDay());
    if (m_table.CurrentDay() != dayBefore && notify.currentDayChanged)
        notify.currentDayChanged(m_table.CurrentDay());
    restoreOwnChanges(own);
    m_offsetBefore = 0;
    m_readPosition = whole.completeEnd();
    rememberIdentity(identityOf(bytes));
    competitorsReset();
    result.reloaded = true;
    if (truncateTail && whole.completeEnd() < bytes.size() && !file.resize(m_readPosition)) {
        result = failure(fileMessage("Cannot write the database file", m_path, file.errorString()));
        return false;
    }
    return true;
}

JournalResult TEventJournal::ClockPanelClick() {
    if (!IsOpen())
        return {};
    JournalResult result;
    DatabaseLock lock;
    if (!acquire(lock, LockWait::OneAttemptThenPause, result))
        return result;
    QFile file;
    if (!openDatabase(file, true, result) || !catchUp(file, result, false)) {
        file.close();
        lock.release();
        m_pump.wait(RetryMs);
        emitChanges();
        return result;
    }
    file.close();
    lock.release();
    emitChanges();
    return result;
}

// ---- flush ----

bool TEventJournal::flushPass(JournalResult &result) {
    QFile file;
    // Unbuffered: the parts of a big batch go to the file as they are, not through a copy.
    if (!openDatabase(file, true, result, QIODevice::Unbuffered) || !catchUp(file, result, true))
        return false;
    if (m_queued.empty()) {
        m_offsetAfter = m_readPosition;
        return true;
    }
    // A big batch is encoded in parts at the same time (the encoding waits mostly for memory),
    // each into a buffer of its own, which the thread that encoded it writes in its turn: the
    // bytes are still in that processor's caches, where another would fetch them line by line.
    constexpr size_t PartLines = 8192;
    const size_t count = m_queued.size();
    std::vector<QByteArray> parts((count + PartLines - 1) / PartLines);
    bool ok = file.seek(m_readPosition);
    qint64 written = 0;
    ParallelParts::RunInOrder(
        int(parts.size()),
        [&](int part) {
            const size_t from = size_t(part) * PartLines;
            parts[size_t(part)] = encodeQueued(from, std::min(count, from + PartLines));
        },
        [&](int part) {
            QByteArray &bytes = parts[size_t(part)];
            ok = ok && file.write(bytes) == bytes.size();
            written += bytes.size();
            bytes = QByteArray();
        });
    QString why;
    if (!ok || !SyncFileToDisk(file, &why)) {
        if (why.isEmpty())
            why = file.errorString();
        file.resize(m_readPosition); // leave no half-written lines behind
        result = failure(fileMessage("Cannot write the database file", m_path, why));
        return false;
    }
    file.close();
    rememberWritten();
    m_readPosition += written;
    m_offsetAfter = m_readPosition;
    clearPending();
    return true;
}

QByteArray TEventJournal::encodeQueued(size_t from, size_t to) {
    QByteArray out;
    qsizetype used = 0;
    constexpr size_t ListsAhead = 16;
    constexpr size_t TextsAhead = 8;
    for (size_t i = from; i < to; ++i) {
        if (i + ListsAhead < to)
            PrefetchList(m_queued[i + ListsAhead].fields);
        if (i + TextsAhead < to)
            PrefetchTexts(m_queued[i + TextsAhead].key, m_queued[i + TextsAhead].fields);
        Queued &queued = m_queued[i];
        queued.plainKey = isPlainCompetitorKey(queued.key);
        queued.denseNumber = KnownRecords::denseNumber(queued.key);
        const qsizetype bound = Utf8LineBound(queued.key, queued.fields);
        if (used + bound > out.size())
            out.resize(std::max(used + bound, 2 * out.size()));
        used = WriteUtf8Line(out.data() + used, queued.key, queued.fields, queued.readsBack) -
               out.constData();
    }
    out.resize(used);
    return out;
}

JournalResult TEventJournal::SaveChangesClick() {
    if (!IsOpen())
        return {};
    JournalResult result = runPasses([this](JournalResult &r) { return flushPass(r); });
    emitChanges();
    return result;
}

// ---- whole-file load ----

bool TEventJournal::loadPass(QFile &file, JournalResult &result, bool writeBackup) {
    const bool bom = StartsWithBom(file.read(3));
    const qint64 start = bom ? 3 : 0;

    // First reading: the line that holds the last state of each competitor (only that one is
    // decoded and parsed later).
    LastLines last;
    std::vector<qsizetype> lineSizes;
    qint64 index = 0;
    const qint64 end = forEachLine(
        file, start,
        [&](QByteArrayView line) {
            const qsizetype tab = line.indexOf('\t');
            if (tab > 0 && line[0] == 'c')
                last.note(line.first(tab), index);
            lineSizes.push_back(line.size());
            ++index;
        },
        [](QByteArrayView) {});

    // Second reading: the backup (the file's bytes as they are), and the lines applied to a new
    // state that takes the place of memory only when everything went well.
    const QString backupPath = BackupPathFor(m_path);
    QSaveFile backup(backupPath);
    bool written = end >= 0;
    if (written && writeBackup) {
        written = backup.open(QIODevice::WriteOnly);
        if (written)
            ShareLikeDatabase(backup, m_path); // the other users may replace it in turn
        written = written && (!bom || backup.write(Utf8Bom, 3) == 3);
    }
    qint64 readEnd = start;
    bool valid = true; // every line decoded was UTF-8
    TCompetitorTable table;
    table.SetDayCount(m_table.DayCount());
    table.SetCurrentDay(m_table.CurrentDay());
    TEventSettings settings = m_settings;
    settings.eventTitle.clear();
    settings.organizers.clear();
    KnownRecords synced;
    synced.reserve(last.size());
    std::vector<std::pair<QString, QStringList>> gathered;
    gathered.reserve(size_t(last.size()));
    TextPool pool;
    std::vector<std::pair<int, TScheduleRow>> schedule;
    const Sink sink{table, settings, synced, &gathered, &pool, &schedule};
    JournalResult counts;
    QString text;
    // Where each gathered competitor's line went in m_loadedBytes (-1: not reusable).
    std::vector<std::pair<qsizetype, qsizetype>> lineAt;
    lineAt.reserve(size_t(last.size()));
    m_loadedLines.clear();
    m_loadedBytes.clear();
    qsizetype lastLinesSize = 0;
    last.forEachIndex([&](qint64 i) { lastLinesSize += lineSizes[size_t(i)]; });
    lineSizes = {};
    m_loadedBytes.reserve(lastLinesSize);
    index = 0;
    const auto applyLineBytes = [&](QByteArrayView line) {
        const qsizetype tab = line.indexOf('\t');
        const bool superseded = tab > 0 && line[0] == 'c' && !last.isLast(line.first(tab), index);
        ++index;
        if (superseded) {
            ++counts.appliedLines; // a later line of the same competitor replaces it
            return;
        }
        const bool utf8 = IsValidUtf8(line);
        valid = valid && utf8;
        text = utf8 ? DecodeUtf8(line) : decodeLine(line);
        const size_t before = gathered.size();
        applyLine(text, ApplyMode::Load, sink, counts);
        if (gathered.size() == before)
            return;
        // Legacy bytes and quoted texts are written differently from how they were read.
        if (!utf8 || line.contains('"')) {
            lineAt.emplace_back(-1, 0);
            return;
        }
        lineAt.emplace_back(m_loadedBytes.size(), line.size());
        m_loadedBytes.append(line.data(), line.size());
    };
    const auto copyBlock = [&](QByteArrayView block) {
        readEnd += block.size();
        if (written && writeBackup)
            written = backup.write(block.data(), block.size()) == block.size();
    };
    const qint64 end2 = end < 0 ? -1 : forEachLine(file, start, applyLineBytes, copyBlock);
    placeSchedule(schedule, settings, counts);
    std::vector<LoadedLine> inFileOrder;
    inFileOrder.reserve(gathered.size());
    for (size_t i = 0; i < gathered.size(); ++i)
        inFileOrder.push_back(
            {gathered[i].first, gathered[i].second, lineAt[i].first, lineAt[i].second});
    for (const qsizetype i : storeGathered(table, gathered))
        if (inFileOrder[size_t(i)].offset >= 0)
            m_loadedLines.push_back(std::move(inFileOrder[size_t(i)]));
    inFileOrder.clear();
    if (end < 0 || end2 != end) {
        forgetLoadedLines();
        backup.cancelWriting();
        result = failure(fileMessage("Cannot read the database file", m_path, file.errorString()));
        return false;
    }
    if (!written || (writeBackup && !backup.commit())) {
        forgetLoadedLines();
        result =
            failure(fileMessage("Cannot write the backup file", backupPath, backup.errorString()));
        backup.cancelWriting();
        return false;
    }
    if (!file.seek(0)) {
        forgetLoadedLines();
        result = failure(fileMessage("Cannot read the database file", m_path, file.errorString()));
        return false;
    }
    rememberIdentity(identityOf(file.read(IdentityPrefix)));
    m_readPosition = end;

    const int dayBefore = m_table.CurrentDay();
    // The state replaced is freed by LoadAllClick beside the compaction.
    m_retiredTable = std::exchange(m_table, std::move(table));
    m_settings = std::move(settings);
    m_retiredSynced = std::exchange(m_synced, std::move(synced));
    m_table.SetDayCount(m_settings.dayCount());
    m_table.SetCurrentDay(m_settings.currentDay());
    if (m_table.CurrentDay() != dayBefore && notify.currentDayChanged)
        notify.currentDayChanged(m_table.CurrentDay());
    result.appliedLines = counts.appliedLines;
    result.skippedLines = counts.skippedLines;
    result.notUtf8 = !valid;
    result.unfinishedLastLine = readEnd > end;
    return true;
}

JournalResult TEventJournal::LoadAllClick() {
    return loadAll(true);
}

JournalResult TEventJournal::LoadAllWithoutWriting() {
    return loadAll(false);
}

JournalResult TEventJournal::loadAll(bool writing) {
    if (!IsOpen())
        return {};
    if (!QFileInfo::exists(m_path)) {
        const JournalResult missing =
            failure(QStringLiteral("The database file \"%1\" does not exist.").arg(m_path));
        if (returnToPrevious())
            return missing;
        m_table.Clear();
        m_synced.clear();
        competitorsReset();
        emitChanges();
        return missing;
    }
    // Freeing a hundred thousand records takes a while: another thread does it while the
    // compaction writes, and the load waits for it before it returns.
    std::thread freeing;
    const auto joinFreeing = qScopeGuard([&] {
        if (freeing.joinable())
            freeing.join();
    });
    // This terminal's lines that could not be written yet survive the reload.
    const OwnChanges own = ownChangesOfPending();
    JournalResult result = runPasses(
        [&](JournalResult &r) {
            QFile file;
            try {
                return openDatabase(file, false, r, QIODevice::Unbuffered) &&
                       loadPass(file, r, writing);
            } catch (const std::bad_alloc &) {
                // Nothing was swapped in yet: memory, the database and the backup (never
                // committed) stay as they were. Another pass would meet the same file.
                forgetLoadedLines();
                r = failure(QStringLiteral("Not enough memory to read the database file \"%1\".")
                                .arg(m_path));
                m_passHopeless = true;
                return false;
            }
        },
        !writing);
    if (!result.ok) {
        forgetLoadedLines();
        returnToPrevious();
        emitChanges();
        return result;
    }
    m_previous.reset();
    try {
        freeing = std::thread([table = std::exchange(m_retiredTable, TCompetitorTable()),
                               synced = std::exchange(m_retiredSynced, {})]() mutable {
            table = TCompetitorTable();
            synced = {};
        });
    } catch (const std::system_error &) {
        // No thread to be had: the old state was freed here, when the attempt unwound.
    }
    m_readBuffer.clear();
    m_syncedSettings = m_settings;
    restoreOwnChanges(own);
    competitorsReset();
    m_settingsChanged = true;
    emitChanges();
    if (!writing) {
        forgetLoadedLines();
        return result;
    }

    const JournalResult compaction = OptimizationClick();
    forgetLoadedLines();
    if (!compaction.ok) {
        result.ok = false;
        result.busy = compaction.busy;
        result.error = compaction.error;
    }
    result.appliedLines += compaction.appliedLines;
    result.skippedLines += compaction.skippedLines;
    return result;
}

// ---- compaction ----

QByteArray TEventJournal::compactedRows(int from, int to) const {
    QByteArray out;
    qsizetype used = 0;
    const auto room = [&](qsizetype bytes) {
        if (used + bytes > out.size())
            out.resize(std::max(used + bytes, 2 * out.size()));
        return out.data() + used;
    };
    // The first loaded line not behind the row's key.
    const QString first = m_table.KeyAt(from);
    auto next =
        std::lower_bound(m_loadedLines.begin(), m_loadedLines.end(), first,
                         [](const LoadedLine &line, const QString &key) { return line.key < key; });
    for (int row = from; row < to; ++row) {
        const QString key = m_table.KeyAt(row);
        const QStringList fields = m_table.Fields(row);
        while (next != m_loadedLines.end() && next->key < key)
            ++next;
        if (next != m_loadedLines.end() && sameLoadedRecord(*next, key, fields)) {
            char *const p = room(next->size + 2);
            std::memcpy(p, m_loadedBytes.constData() + next->offset, size_t(next->size));
            std::memcpy(p + next->size, LineEnd, 2);
            used += next->size + 2;
        } else {
            bool readsBack = true;
            used = WriteUtf8Line(room(Utf8LineBound(key, fields)), key, fields, readsBack) -
                   out.constData();
        }
    }
    out.resize(used);
    return out;
}

bool TEventJournal::writeCompacted(JournalResult &result) {
    const QString generation = QUuid::createUuid().toString(QUuid::Id128);
    QByteArray head;
    head.append(Utf8Bom, 3);
    head.append(GenerationPrefix);
    head.append(generation.toLatin1());
    head.append(LineEnd, 2);
    const qsizetype identityEnd = head.size();
    for (const QString &line : settingsLines())
        appendUtf8Line(head, line);
    // The competitors' lines in parts at the same time, each into a buffer of its own.
    constexpr int PartRows = 8192;
    const int rows = m_table.Count();
    std::vector<QByteArray> parts(size_t((rows + PartRows - 1) / PartRows));
    ParallelParts::Run(int(parts.size()), [&](int part) {
        const int from = part * PartRows;
        parts[size_t(part)] = compactedRows(from, std::min(rows, from + PartRows));
    });

    // The new file is written beside the old one, pushed to disk and then put in its place in
    // one step, so the database is always either the old or the new complete file.
    QSaveFile file(m_path);
    const bool opened = file.open(QIODevice::WriteOnly);
    if (opened)
        ShareLikeDatabase(file, m_path); // the other users keep their access to the new file
    bool written = opened && file.write(head) == head.size();
    qint64 size = head.size();
    for (const QByteArray &bytes : parts) {
        written = written && file.write(bytes) == bytes.size();
        size += bytes.size();
    }
    if (!written || !file.commit()) {
        result = failure(fileMessage("Cannot write the database file", m_path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    m_readPosition = size;
    rememberIdentity(QByteArrayView(head).first(identityEnd));
    rememberTableAsWritten();
    // The file has a header now, whatever it held before.
    m_settings.numberOfDaysLocked = true;
    m_syncedSettings = m_settings;
    // Every competitor's current texts are in the file now; queued lines appended later would
    // put older texts after them or bring back competitors deleted here.
    clearPending();
    competitorsReset();
    return true;
}

JournalResult TEventJournal::OptimizationClick(const std::function<QString()> &askPath) {
    bool newFile = false;
    if (!IsOpen()) {
        const QString path = askPath ? askPath() : QString();
        if (path.isEmpty()) {
            JournalResult cancelled;
            cancelled.cancelled = true;
            return cancelled;
        }
        setPath(path);
        m_settings.numberOfDaysLocked = true;
        m_settingsChanged = true;
        newFile = true; // the user chose this file to be written from memory
        m_previous.reset();
    }
    JournalResult result;
    DatabaseLock lock;
    // One attempt: while another terminal holds the file the user hears so at once (and may
    // try again); memory keeps what it holds, deletions included, for the next compaction.
    if (acquire(lock, LockWait::OneAttempt, result)) {
        // The others' lines since the last read go into the new file too.
        bool ready = true;
        if (!newFile && QFileInfo::exists(m_path)) {
            QFile file;
            ready = openDatabase(file, false, result) && catchUp(file, result, false);
        }
        try {
            if (ready)
                writeCompacted(result);
        } catch (const std::bad_alloc &) {
            // The new file was never put in place; memory holds what it held.
            result = failure(
                QStringLiteral("Not enough memory to write the database file \"%1\".").arg(m_path));
        }
    }
    emitChanges();
    return result;
}

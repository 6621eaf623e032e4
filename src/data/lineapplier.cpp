/*
 * Applies decoded lines of the file to the settings, the competitor table and m_synced, the texts
 * last known from the file, while keeping this terminal's own unwritten edits. applyLine sorts a
 * line by its kind; a competitor line either goes straight to the target or, when catching up, is
 * first weighed against m_synced and the table. Where the table and m_synced differ, this terminal
 * has made a change. Around a rebuild, own changes are gathered first, from the table or from the
 * pending lines, and restoreOwnChanges puts them back afterwards.
 */
#include "lineapplier.h"

#include "competitortable.h"
#include "eventsettings.h"
#include "pendinglines.h"

#include <QHash>

#include <algorithm>
#include <limits>

using namespace JournalFormat;

namespace {

// The texts a payload written from `texts` reads back as: the same unless line breaks had to
// become spaces.
QStringList textsAsWritten(const QStringList &texts) {
    // Only a line break makes the written form differ, so other lists skip the round trip through
    // the codec.
    for (const QString &text : texts)
        if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
            return readFields(joinFields(texts));
    return texts;
}

} // namespace

LineApplier::LineApplier(TCompetitorTable &table, TEventSettings &settings, KnownRecords &synced,
                         PendingLines &pending, JournalChanges &changes,
                         const JournalNotifications &notify)
    : m_table(table)
    , m_settings(settings)
    , m_synced(synced)
    , m_pending(pending)
    , m_changes(changes)
    , m_notify(notify) {}

void LineApplier::takeDaysFromSettings() {
    m_table.SetDayCount(m_settings.dayCount());
    const int before = m_table.CurrentDay();
    m_table.SetCurrentDay(m_settings.currentDay());
    // The day is read back from the table instead of the settings, so listeners hear of it only
    // when the table's own current day has moved.
    if (m_table.CurrentDay() != before && m_notify.currentDayChanged)
        m_notify.currentDayChanged(m_table.CurrentDay());
}

// Needs at least two fields, which applyLine checks before the call. The first field is not read.
void LineApplier::applyHeader(const QStringList &fields, TEventSettings &target) {
    // Fields past the end of a short header leave their settings as they are.
    target.SetNumberOfDaysText(fields[1]);
    target.numberOfDaysLocked = true;
    target.upDownLimit = TEventSettings::TextValue(fields[1]);
    if (fields.size() > 2)
        target.currentDayText = fields[2];
    if (fields.size() > 3) {
        bool ok = false;
        const int type = fields[3].toInt(&ok);
        // A type that is not a number becomes 1, whereas a missing field leaves the type alone.
        target.eventType = ok ? type : 1;
    }
    if (fields.size() > 4)
        target.director = fields[4];
    if (fields.size() > 5)
        target.secretary = fields[5];
    // Settings being filled for another target must not move the days of the live table.
    if (isLive(target))
        takeDaysFromSettings();
}

// A line ends up counted as applied or as skipped, with two exceptions: a gathered schedule row is
// counted later by placeSchedule, and a generation mark is not counted at all.
void LineApplier::applyLine(QStringView line, Mode mode, const Target &target,
                            JournalResult &result) {
    TEventSettings &settings = target.settings;
    QStringView key;
    QStringView payload;
    if (!splitLine(line, key, payload)) {
        ++result.skippedLines;
        return;
    }
    switch (kindOfKey(key)) {
    case LineKind::Title:
        // Titles are appended whatever number the key carries, so the order of the lines is the
        // order of the titles.
        settings.eventTitle << payload.toString();
        break;
    case LineKind::Organizers:
        settings.organizers << payload.toString();
        break;
    case LineKind::Header: {
        // A header cut short still carries the fields it has.
        const QStringList fields = readFields(payload);
        if (fields.size() < 2) {
            ++result.skippedLines;
            return;
        }
        applyHeader(fields, settings);
        break;
    }
    case LineKind::Schedule: {
        const qint64 day = TCompetitorTable::keyNumber(key);
        if (day < 1 || day > TEventSettings::MaxDays) {
            ++result.skippedLines;
            return;
        }
        const QStringList texts = readFields(payload);
        // value() gives an empty text for each field a short payload lacks.
        const TScheduleRow row{texts.value(0), texts.value(1), texts.value(2), texts.value(3)};
        if (target.schedule) {
            // The header that tells the number of days may come later.
            target.schedule->emplace_back(int(day), row);
            return;
        }
        if (size_t(day) > settings.schedule.size()) {
            ++result.skippedLines;
            return;
        }
        // Days count from 1 and rows from 0: day 3 goes to index 2. The checks above keep the
        // index within the schedule.
        settings.schedule[size_t(day) - 1] = row;
        break;
    }
    case LineKind::Competitor:
        applyCompetitor(key.toString(), readFields(payload, target.pool), mode, target);
        ++result.appliedLines;
        return;
    case LineKind::Skipped:
        // Generation marks are ours and expected; anything else is foreign or damaged.
        if (key[0] != QLatin1Char('g'))
            ++result.skippedLines;
        return;
    }
    if (isLive(settings))
        m_changes.noteSettings();
    ++result.appliedLines;
}

void LineApplier::applyLines(const QStringList &lines, Mode mode, JournalResult &result) {
    // The highest number of the whole batch is taken before any line is applied. If an own c000005
    // has to give way to a line of that key while c000006 comes later in the same batch, the fresh
    // number must be 7, not 6.
    m_batchHighest = -1;
    for (const QString &line : lines) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab > 0 && line.startsWith(QLatin1Char('c')))
            m_batchHighest =
                std::max(m_batchHighest, TCompetitorTable::keyNumber(QStringView(line).first(tab)));
    }
    const Target target = live();
    for (const QString &line : lines)
        applyLine(line, mode, target, result);
    m_batchHighest = -1;
}

void LineApplier::placeSchedule(const std::vector<std::pair<int, TScheduleRow>> &rows,
                                TEventSettings &target, JournalResult &result) {
    for (const auto &[day, row] : rows) {
        // Runs once the number of days is settled. applyLine has already refused days below 1, so
        // only the upper end is checked; of two rows for one day the later one stays.
        if (size_t(day) > target.schedule.size()) {
            ++result.skippedLines; // beyond the last day
            continue;
        }
        target.schedule[size_t(day) - 1] = row;
        ++result.appliedLines;
        if (isLive(target))
            m_changes.noteSettings();
    }
}

void LineApplier::applyCompetitor(const QString &key, const QStringList &fields, Mode mode,
                                  const Target &target) {
    m_changes.noteCompetitors();
    if (mode == Mode::CatchUp) {
        // Catching up works on this terminal's own state only.
        Q_ASSERT(&target.table == &m_table && &target.synced == &m_synced);
        catchUpCompetitor(key, fields);
        return;
    }
    if (target.gathered) {
        // The table is filled later by storeGathered, but the synced records below are updated at
        // once in either case.
        target.gathered->emplace_back(key, fields);
    } else {
        // Has to be asked before StoreRecord, after which the key exists in any case.
        const bool had = target.table.IndexOfKey(key) >= 0;
        target.table.StoreRecord(key, fields);
        if (&target.table == &m_table)
            m_changes.noteRow(key, had ? JournalChanges::Row::Changed : JournalChanges::Row::Added);
    }
    target.synced.insert(key, fields);
}

void LineApplier::catchUpCompetitor(const QString &key, const QStringList &fields) {
    QStringList *const known = m_synced.find(key);
    if (!known) {
        // A key the file did not have: if this terminal made the same key, its competitor moves
        // aside rather than being overwritten.
        if (m_table.IndexOfKey(key) >= 0 || m_pending.hasKey(key))
            moveOwnCompetitor(key);
        // By now the key is free: an own competitor under it has been moved, and its pending lines
        // renamed with it.
        m_table.StoreRecord(key, fields);
        m_changes.noteRow(key, JournalChanges::Row::Added);
        m_synced.insert(key, fields);
        return;
    }
    const int row = m_table.IndexOfKey(key);
    const bool deletedHere = row < 0;
    // Must compare with the old synced texts, before they are replaced. With A synced, B in the
    // table and C read, C becomes the synced state and B stays in the table, still recognisable as
    // an own change. With A in the table, nothing was changed here and C is taken over.
    const bool changedHere = !deletedHere && m_table.Fields(row) != *known;
    *known = fields;
    // This terminal's deletion or unwritten change is newer than the line read; it is written
    // after it (by the pending lines or the next compaction), so memory keeps it.
    if (deletedHere || changedHere)
        return;
    // Compared before storing, so a line that repeats what the table holds reports no changed row.
    const bool differs = m_table.Fields(row) != fields;
    m_table.StoreRecord(key, fields); // shares the list kept in m_synced
    if (differs)
        m_changes.noteRow(key, JournalChanges::Row::Changed);
}

void LineApplier::storeGathered(TCompetitorTable &table,
                                std::vector<std::pair<QString, QStringList>> &gathered) {
    // Stable: of two lines with one key, the later one is stored last and stays.
    const auto byKey = [](const auto &a, const auto &b) { return a.first < b.first; };
    // Lines already in key order skip the sort. Equal neighbours count as sorted and keep their
    // order, so the later one wins here too.
    if (!std::is_sorted(gathered.begin(), gathered.end(), byKey))
        std::stable_sort(gathered.begin(), gathered.end(), byKey);
    for (const auto &[key, fields] : gathered)
        table.StoreRecord(key, fields);
    gathered.clear();
}

// The synced records are included because they still hold competitors deleted here, whose numbers
// must not be given to someone else while the file has them.
qint64 LineApplier::highestKnownKeyNumber() const {
    qint64 highest = m_batchHighest;
    for (int row = 0; row < m_table.Count(); ++row)
        highest = std::max(highest, TCompetitorTable::keyNumber(m_table.uncheckedKeyRef(row)));
    for (const KnownRecords::Entry &known : m_synced)
        highest = std::max(highest, TCompetitorTable::keyNumber(known.key));
    for (const PendingLines::Line &line : m_pending.lines())
        highest = std::max(highest, TCompetitorTable::keyNumber(line.key));
    return highest;
}

QString LineApplier::freshKey(const QString &key) const {
    const qint64 highest = highestKnownKeyNumber();
    // At the largest qint64 adding one would overflow, so that case goes on to the text form
    // below.
    if (highest < std::numeric_limits<qint64>::max())
        return TCompetitorTable::keyForNumber(highest + 1);
    // No number is left above the highest key: lengthen the clashing key until it is free.
    QString fresh = key + QLatin1Char('0');
    while (m_table.IndexOfKey(fresh) >= 0 || m_synced.contains(fresh) || m_pending.hasKey(fresh))
        fresh += QLatin1Char('0');
    return fresh;
}

void LineApplier::tellKeyMoved(const QString &oldKey, const QString &newKey) {
    // The pending lines are renamed before the notification, so a listener already finds them
    // under the new key.
    m_pending.renameKey(oldKey, newKey);
    if (m_notify.keyMoved)
        m_notify.keyMoved(oldKey, newKey);
}

void LineApplier::moveOwnCompetitor(const QString &key) {
    // Chosen while the old row still counts, so that a fresh number lies above the clashing one.
    const QString fresh = freshKey(key);
    const int row = m_table.IndexOfKey(key);
    if (row >= 0) {
        const QStringList fields = m_table.Fields(row);
        m_table.DeleteRow(row);
        m_changes.noteRow(key, JournalChanges::Row::Removed);
        // The fresh key gets no entry in m_synced, so ownChangesOfTable will report this
        // competitor as new.
        m_table.StoreRecord(fresh, fields);
        m_changes.noteRow(fresh, JournalChanges::Row::Added);
    }
    m_changes.noteCompetitors();
    tellKeyMoved(key, fresh);
}

// Has to run before the table and m_synced are rebuilt, as their difference is the only trace of
// an own change. With no known file to compare against, every row would look new, so nothing is
// reported.
LineApplier::OwnChanges LineApplier::ownChangesOfTable(bool fileKnown) const {
    OwnChanges own;
    if (!fileKnown)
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
    // A key the file has but the table lacks was deleted here.
    for (const KnownRecords::Entry &known : m_synced)
        if (m_table.IndexOfKey(known.key) < 0)
            own.deleted << known.key;
    return own;
}

LineApplier::OwnChanges LineApplier::ownChangesOfPending(bool fileKnown) const {
    OwnChanges own;
    // Maps a key to its place in own.records, so several pending lines of one competitor give one
    // record, at the place of the first and with the texts of the last.
    QHash<QString, size_t> at;
    for (const PendingLines::Line &line : m_pending.lines()) {
        if (line.key.isEmpty())
            continue;
        // The texts are taken as they will read back from the file. Without a known file no record
        // counts as new, so restoring it replaces a row of the same key instead of moving aside.
        OwnChanges::Record record{line.key, textsAsWritten(line.fields),
                                  fileKnown && !m_synced.contains(line.key)};
        const auto seen = at.constFind(line.key);
        if (seen != at.cend()) {
            own.records[*seen] = std::move(record); // the later line is the newer state
        } else {
            at.insert(line.key, own.records.size());
            own.records.push_back(std::move(record));
        }
    }
    return own;
}

void LineApplier::restoreOwnChanges(const OwnChanges &own) {
    for (const QString &key : own.deleted) {
        const int row = m_table.IndexOfKey(key);
        if (row >= 0)
            m_table.DeleteRow(row);
    }
    for (const OwnChanges::Record &record : own.records) {
        QString key = record.key;
        // A changed record replaces the row of its key, being the same competitor. A new one whose
        // key is taken met somebody else's record: with 9 as the highest known number, it is
        // stored under number 10.
        if (record.isNew && m_table.IndexOfKey(key) >= 0) {
            // Asked anew for each clash, after the earlier records are stored, so two moved
            // competitors do not get the same key.
            key = freshKey(record.key);
            tellKeyMoved(record.key, key);
        }
        m_table.StoreRecord(key, record.fields);
    }
    if (!own.deleted.isEmpty() || !own.records.empty())
        m_changes.noteReset(); // only after a load or a rebuild
}

/*
 * Two table models show what the finish desk holds: the day's reads, newest on top, and the
 * starters still out with their time in the forest. Neither computes results. Cells are looked up
 * in the desk's results when a view asks, while the row count is kept apart and moves only inside
 * the insert or reset calls that Qt requires. The desk's signals drive those calls, so the desk
 * must change its results first and signal straight after. The competitor table and the desk are
 * held by reference and must outlive the models.
 */
#include "finishmodels.h"

#include "captions.h"
#include "competitortable.h"
#include "finishdesk.h"
#include "startnumber.h"

namespace {

// Indexed by column number, so the order must match the column constants that data() switches on.
// Too few strings would leave null pointers at the end.
const char *const kReadColumns[FinishReadsModel::ColumnCount] = {"Number", "Competitor", "Class",
                                                                 "Time",   "Place",      "Status"};
const char *const kStillOutColumns[StillOutModel::ColumnCount] = {"Number", "Competitor", "Class",
                                                                  "Start", "In the forest"};

constexpr int SecondsPerDay = 24 * 3600;

QString fullName(const QString &surname, const QString &name) {
    return QString(surname + QLatin1Char(' ') + name).trimmed();
}

} // namespace

FinishReadsModel::FinishReadsModel(const FinishDesk &desk, QObject *parent)
    : QAbstractTableModel(parent)
    , m_desk(desk)
    , m_rows(int(desk.results().log().reads.size())) {
    // The desk has added its reads when it says so: the rows follow at once, none asked between.
    connect(&desk, &FinishDesk::readsAdded, this, [this](int count) {
        // New reads go to the end of the log but show at the top, so they are inserted as rows 0
        // to count - 1. The desk signals only counts above 0; a count of 0 would give an invalid
        // range.
        beginInsertRows({}, 0, count - 1);
        m_rows += count;
        endInsertRows();
    });
    connect(&desk, &FinishDesk::readsChanged, this, [this] {
        if (m_rows > 0)
            Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, ColumnCount - 1));
    });
    connect(&desk, &FinishDesk::resultsReset, this, [this] {
        beginResetModel();
        m_rows = int(m_desk.results().log().reads.size());
        endResetModel();
    });
}

void FinishReadsModel::setCaptions(const Captions *captions) {
    m_texts = FinishPageTexts(captions);
    // Status words in the cells are translated as well as the headers, so both are announced
    // again.
    if (captions)
        connect(captions, &Captions::captionsChanged, this, [this] {
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
            if (m_rows > 0)
                Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, ColumnCount - 1));
        });
}

int FinishReadsModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int FinishReadsModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// With 5 reads held, row 0 gives index 4 and row 4 gives index 0; row 5 gives -1 and so null. The
// pointer leads into the desk's log, so use it at once and don't keep it.
const CardRead *FinishReadsModel::readAt(int row) const {
    const QList<CardRead> &reads = m_desk.results().log().reads;
    const qsizetype at = reads.size() - 1 - row; // newest first
    return row >= 0 && at >= 0 && at < reads.size() ? &reads.at(at) : nullptr;
}

QString FinishReadsModel::readIdAt(int row) const {
    const CardRead *read = readAt(row);
    return read ? read->id : QString();
}

// The entry belongs to the number, not to this read. If a different read counts, the row says how
// this one relates to it: "Read again" needs the counted read to be earlier in the log with the
// same content.
QString FinishReadsModel::statusOf(const CardRead &read, const FinishEntry &entry) const {
    if (!entry.matched() || entry.readId == read.id)
        return m_texts.statusWords(entry.status);
    // Another read of the same number counts.
    for (const CardRead *r : m_desk.results().readsBefore(read.id))
        if (r->id == entry.readId && r->sameContent(read))
            return m_texts.text("Read again");
    return entry.choicePending ? m_texts.text("Choice due") : m_texts.text("Not counted");
}

QVariant FinishReadsModel::data(const QModelIndex &index, int role) const {
    const CardRead *read = readAt(index.row());
    if (!read)
        return {};
    const FinishEntry *entry = m_desk.results().entryOfRead(read->id);
    if (role == Qt::UserRole)
        return read->id;
    if (role == OkRole)
        return entry && entry->status == QLatin1String("OK");
    if (role != Qt::DisplayRole || !entry)
        return {};
    // Reads sharing a number share one entry, so they show the same time and place; only the
    // status column tells them apart.
    switch (index.column()) {
    case NumberColumn:
        return entry->matched() ? entry->number : read->number;
    case NameColumn:
        return fullName(entry->surname, entry->name); // none for a card of nobody
    case ClassColumn:
        return entry->cls;
    case TimeColumn:
        return entry->result.runningTime ? durationText(*entry->result.runningTime) : QString();
    case PlaceColumn:
        return entry->place > 0 ? QString::number(entry->place) : QString();
    case StatusColumn:
        return statusOf(*read, *entry);
    }
    return {};
}

QVariant FinishReadsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_texts.text(kReadColumns[section]);
}

StillOutModel::StillOutModel(const FinishDesk &desk, const TCompetitorTable &table, QObject *parent)
    : QAbstractTableModel(parent)
    , m_desk(desk)
    , m_table(table)
    , m_rows(desk.results().stillOut()) {
    // The rows are a copy of the desk's list, replaced inside the reset so that the count never
    // differs from what views were told.
    const auto reset = [this] {
        beginResetModel();
        m_rows = m_desk.results().stillOut();
        endResetModel();
    };
    connect(&desk, &FinishDesk::stillOutChanged, this, reset);
    connect(&desk, &FinishDesk::resultsReset, this, reset);
}

void StillOutModel::setCaptions(const Captions *captions) {
    m_texts = FinishPageTexts(captions);
    if (captions)
        connect(captions, &Captions::captionsChanged, this,
                [this] { Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1); });
}

int StillOutModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StillOutModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

void StillOutModel::setNow(int secondsOfDay) {
    if (secondsOfDay == m_now)
        return;
    // Only the forest column depends on the clock, so the other cells are not repainted.
    m_now = secondsOfDay;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, ForestColumn), index(int(m_rows.size()) - 1, ForestColumn));
}

QVariant StillOutModel::data(const QModelIndex &index, int role) const {
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const StartLogEntry &start = m_rows.at(index.row());
    // A start whose number has no competitor gives row -1: name and class stay empty, number and
    // start time still show.
    const int row = m_desk.results().rowOf(startNumberKey(start.number));
    const auto field = [&](const char *key) {
        return row >= 0 ? m_table.FieldValue(row, QLatin1String(key)).trimmed() : QString();
    };
    switch (index.column()) {
    case NumberColumn:
        return start.number;
    case NameColumn:
        return fullName(field("SURNAME"), field("NAME"));
    case ClassColumn:
        return field("CLASS");
    case StartColumn:
        return start.time;
    case ForestColumn:
        if (const std::optional<int> t = clockSeconds(start.time))
            return durationText(((m_now - *t) % SecondsPerDay + SecondsPerDay) % SecondsPerDay);
        return QString();
    }
    return {};
}

QVariant StillOutModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_texts.text(kStillOutColumns[section]);
}

#include "startdesk.h"

#include "cardoperations.h"
#include "clock.h"
#include "competitortable.h"
#include "stationlink.h"
#include "timeofday.h"

#include <algorithm>

namespace {

const QString kForcedRefresh = QStringLiteral("00:00:00");
const QString kCardFound = QStringLiteral("OK");

// The keypad, row by row; the card key's caption is the card check's.
const char *const kKeys[StartDesk::KeyRows][StartDesk::KeyColumns] = {
    {"+1", "Cls", "Bs"}, {"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {".", "0", ""}};

// Clears a flag when the scope ends, however it ends.
struct FlagScope {
    explicit FlagScope(bool &flag)
        : m_flag(flag) {
        m_flag = true;
    }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;
    bool &m_flag;
};

} // namespace

StartDesk::StartDesk(TCompetitorTable &table, TStationLink &link, CardOperations &cards,
                     const Clock &clock, EventPump &pump, QObject *parent)
    : QObject(parent)
    , m_table(table)
    , m_link(link)
    , m_cards(cards)
    , m_clock(clock)
    , m_log(pump) {
    m_cardTimer.setInterval(CardCheckIntervalMs);
    connect(&m_cardTimer, &QTimer::timeout, this, [this] { checkCard(); });
}

void StartDesk::enter(const QString &databasePath, int currentDay) {
    m_started.clear();
    m_groups.clear();
    m_history.clear();
    ++m_entries;
    m_dayText = QString::number(currentDay);
    const QString logPath = StartLog::PathFor(databasePath);
    m_log.setPath(logPath);
    // The log's starts of the day, then those made here that it could not take yet.
    m_history = StartLog::Read(logPath, m_dayText);
    m_history += m_log.pendingStarts(logPath, m_dayText);
    for (const StartLogEntry &e : m_history)
        m_started.insert(e.number);
    Q_EMIT historyChanged();

    m_groups.build(m_table);
    m_shown = kForcedRefresh;
    Q_EMIT shownStartTimeChanged(m_shown);
    setNext(kForcedRefresh);
    m_entered = true;
    m_cardTimer.start();
}

void StartDesk::leave() {
    m_cardTimer.stop();
    m_entered = false;
    m_history.clear();
    m_started.clear();
    m_groups.clear();
    Q_EMIT historyChanged();
}

void StartDesk::setCardCaption(const QString &caption) {
    if (caption == m_cardCaption)
        return;
    m_cardCaption = caption;
    Q_EMIT cardKeyChanged(caption);
}

void StartDesk::setNext(const QString &text) {
    m_next = text;
    Q_EMIT startLineTimeChanged(text);
}

void StartDesk::checkCard(bool forced) {
    // A check whose card read lets events run must not start another one meanwhile.
    if (m_checking)
        return;
    const FlagScope checking(m_checking);
    QString cell;
    // Refused while another card operation holds the station: the card key stays as it was.
    if (m_link.guard().run([&] { cell = m_cards.ReadCell(QStringLiteral("04")); }))
        setCardCaption(cell.isEmpty() ? QString() : kCardFound);

    if (m_tableBusy && m_tableBusy())
        return;
    const int clock = m_clock.msecsOfDay();
    const int next = TextToTime(m_next);
    if ((next < clock || forced) && !m_groups.isEmpty())
        refresh(clock);
}

void StartDesk::refresh(int clock) {
    m_bigNumbers.clear();
    m_bigClasses.clear();
    m_callUp.clear();
    const CurrentStart current = m_groups.currentStart(clock, line(), m_started, m_table);
    if (current.found) {
        setNext(current.next);
        m_shown = current.shown;
        Q_EMIT shownStartTimeChanged(m_shown);
        m_callUp = current.callUp;
        m_columns = current.columns;
        m_rows = current.rows;
        m_cells = current.cells;
        m_bigNumbers = current.bigClockNumbers;
        m_bigClasses = current.bigClockClasses;
        Q_EMIT gridChanged();
    }
    // With no later start time for the line the grid keeps its content; the big clock empties.
    Q_EMIT bigClockChanged();
}

int StartDesk::line() const {
    bool ok = false;
    const int l = m_lineText.toInt(&ok);
    return ok && l >= 1 ? l : 1;
}

void StartDesk::setLineText(const QString &text) {
    m_lineText = text;
    setNext(kForcedRefresh);
}

QString StartDesk::cellText(int column, int row) const {
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return QString();
    return m_cells.value(qsizetype(row) * m_columns + column);
}

QString StartDesk::KeyCaption(int row, int column) {
    if (row < 0 || row >= KeyRows || column < 0 || column >= KeyColumns)
        return QString();
    return QLatin1String(kKeys[row][column]);
}

void StartDesk::setNumberText(const QString &text) {
    // A TAB or a line end would break the log line; blanks around a number are not part of it.
    QString clean = text;
    clean.remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    clean = clean.trimmed();
    if (clean == m_number)
        return;
    m_number = clean;
    Q_EMIT numberTextChanged(m_number);
    Q_EMIT gridChanged(); // the cell of the number being typed is drawn apart
}

StartDesk::StartResult StartDesk::pressKey(int row, int column) {
    if (row == CardKeyRow && column == CardKeyColumn)
        return startNumber();
    const QString caption = KeyCaption(row, column);
    if (caption.isEmpty())
        return StartResult::Nothing;
    if (caption == QLatin1String("Cls")) {
        setNumberText(QString());
    } else if (caption == QLatin1String("Bs")) {
        setNumberText(m_number.chopped(m_number.isEmpty() ? 0 : 1));
    } else if (caption == QLatin1String("+1")) {
        int next = 1;
        if (!m_history.isEmpty()) {
            bool ok = false;
            const int last = m_history.last().number.toInt(&ok);
            next = (ok ? last : 0) + 1;
        }
        setNumberText(QString::number(next));
        return startNumber();
    } else {
        setNumberText(m_number + caption);
    }
    return StartResult::Nothing;
}

StartDesk::StartResult StartDesk::touchCell(int column, int row) {
    if (!cardPresent())
        return StartResult::Nothing;
    setNumberText(cellText(column, row));
    return startNumber();
}

void StartDesk::removeFromBigClock(const QString &number) {
    const QString prefix = number + QLatin1Char(' ');
    for (qsizetype i = 0; i < m_bigNumbers.size(); ++i) {
        const QString &l = m_bigNumbers.at(i);
        if (l == number || l.startsWith(prefix)) {
            m_bigNumbers.removeAt(i);
            return;
        }
    }
}

StartDesk::StartResult StartDesk::startNumber() {
    // A start lets events run (card exchanges, a wait for the log): an Enter pressed meanwhile
    // must not write the card a second time.
    if (m_starting || m_number.isEmpty() || !cardPresent())
        return StartResult::Nothing;
    // Written anyway, the card would carry another number than the log and the history.
    if (!CardText::isStartNumber(m_number)) {
        Q_EMIT numberRefused(m_number);
        return StartResult::NotACardNumber;
    }
    const FlagScope starting(m_starting);
    m_cardTimer.stop();
    const QString number = m_number;
    const QString time = TimeToText(m_clock.msecsOfDay());

    bool written = false;
    const bool ran = m_link.guard().run([&] {
        written = m_cards.WriteStartCard(number, time, m_clearing);
        if (written)
            m_link.StationBeep();
    });
    if (!ran || !written) {
        if (m_entered)
            m_cardTimer.start();
        return ran ? StartResult::CardFailed : StartResult::Nothing;
    }

    const QString errorBefore = m_log.error();
    const int entries = m_entries;
    const bool logged = m_log.append(number, time, m_dayText);
    setNumberText(QString());
    // The page entered again while the line waited for the log has read it from there or from
    // the pending lines: it is in the history already.
    if (entries == m_entries) {
        m_started.insert(number);
        m_history.append({number, time});
    }
    Q_EMIT gridChanged();
    removeFromBigClock(number);
    Q_EMIT bigClockChanged();
    Q_EMIT historyChanged();
    if (m_log.error() != errorBefore)
        Q_EMIT logErrorChanged(m_log.error());
    Q_EMIT started(number, time, logged);
    if (m_entered)
        m_cardTimer.start();
    return logged ? StartResult::Started : StartResult::StartedNotLogged;
}

bool StartDesk::writePendingLog() {
    const QString before = m_log.error();
    const bool done = m_log.writePending();
    if (m_log.error() != before)
        Q_EMIT logErrorChanged(m_log.error());
    return done;
}

QStringList StartDesk::lateEntriesBefore(const QString &shownTime) const {
    const int shown = TextToTime(shownTime);
    const QString sep = QStringLiteral(";");
    QStringList entries;
    for (int row = 0; row < m_table.Count(); ++row) {
        const QString time = m_table.FieldValue(row, QStringLiteral("START"));
        const int t = TextToTime(time);
        const QString number = m_table.FieldValue(row, QStringLiteral("NUMBER"));
        if (t <= 0 || t >= shown || isStarted(number))
            continue;
        entries.append(time + sep + number + sep +
                       m_table.FieldValue(row, QStringLiteral("CLASS")) + sep +
                       m_table.FieldValue(row, QStringLiteral("SURNAME")) + QLatin1Char(' ') +
                       m_table.FieldValue(row, QStringLiteral("NAME")) + sep +
                       m_table.FieldValue(row, QStringLiteral("TEAM")));
    }
    const CaselessOrder &order = m_groups.order();
    std::stable_sort(entries.begin(), entries.end(), order);
    return entries;
}

QString StartDesk::LateEntryNumber(const QString &entry) {
    return entry.section(QLatin1Char(';'), 1, 1);
}

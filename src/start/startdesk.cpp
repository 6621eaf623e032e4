#include "startdesk.h"

#include "cardoperations.h"
#include "clock.h"
#include "competitortable.h"
#include "startnumber.h"
#include "stationlink.h"
#include "timeofday.h"
#include "tone.h"

#include <QHash>
#include <QPointer>

#include <algorithm>

namespace {

// The next and shown start time before the first refresh: no time of day, so that neither the
// start signal nor the latecomers take it for midnight.
const QString kNoStartTime = QStringLiteral("--:--:--");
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
    m_dayText = QString::number(currentDay);
    m_log.setPath(StartLog::PathFor(databasePath));
    m_clockKnown = false;
    loadDay();
    m_entered = true;
    m_cardTimer.start();
}

void StartDesk::loadDay() {
    m_notStarted.clear();
    // The log's starts of the day, then those made here that it could not take yet.
    m_follower.follow(m_log.path(), m_dayText);
    m_follower.update();
    takeStarts();
    m_groups.build(m_table);
    m_shownFound = false;
    m_shown = kNoStartTime;
    Q_EMIT shownStartTimeChanged(m_shown);
    setNext(kNoStartTime);
    m_refreshDue = true;
}

void StartDesk::takeStarts() {
    DayStarts starts = m_follower.starts();
    m_log.applyPending(m_follower.path(), m_dayText, starts);
    m_history = starts.entries();
    m_started = starts.startedKeys();
    Q_EMIT historyChanged();
}

int StartDesk::currentDay() const {
    if (!m_daySource)
        return m_dayText.toInt();
    return std::max(1, m_daySource());
}

bool StartDesk::followDay() {
    if (!m_entered || tableBusy())
        return false;
    const QString day = QString::number(currentDay());
    if (day == m_dayText)
        return false;
    m_dayText = day;
    loadDay();
    Q_EMIT gridChanged();
    Q_EMIT bigClockChanged();
    return true;
}

void StartDesk::followLog() {
    if (!m_follower.update())
        return;
    const std::set<QString> before = m_started;
    takeStarts();
    bool voided = false;
    for (const QString &n : before)
        voided = voided || m_started.count(n) == 0;
    if (voided && m_shownFound) {
        // A number due again comes back to the big clock as a refresh lists it, for the start
        // time shown now.
        refresh(m_refreshClock);
        return;
    }
    for (const QString &n : m_started) {
        if (before.count(n) == 0)
            removeFromBigClock(n);
    }
    Q_EMIT gridChanged();
    Q_EMIT bigClockChanged();
}

void StartDesk::noteClock(int clock) {
    // The panel clock only moves on: a step back is the clock being set, and a start time
    // before the one shown may be the next now. (A step forward shows as a passed start time.)
    if (m_clockKnown && TimeOfDayDistance(m_lastClock, clock) < 0)
        m_refreshDue = true;
    m_clockKnown = true;
    m_lastClock = clock;
}

void StartDesk::leave() {
    m_cardTimer.stop();
    m_entered = false;
    m_history.clear();
    m_started.clear();
    m_notStarted.clear();
    m_groups.clear();
    m_follower.follow(QString(), m_dayText);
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
    {
        const FlagScope checking(m_checking);
        checkOnce(forced);
    }
    // Starts asked for while the check read the card run now.
    runRequests();
}

void StartDesk::readCard() {
    QString cell;
    bool found = false;
    // Refused while another card operation holds the station: the card key stays as it was.
    if (!m_link.guard().run([&] {
            found = m_link.OpenStation();
            if (found)
                cell = m_cards.ReadCell(QStringLiteral("04"), CellForm::Held);
            m_link.CloseStation();
        }))
        return;
    m_stationFound = found;
    if (cell.isEmpty())
        m_cardStillOn.clear(); // the card left: the next start is on another card
    setCardCaption(cell.isEmpty() ? QString() : kCardFound);
}

void StartDesk::checkOnce(bool forced) {
    readCard();
    if (tableBusy())
        return;
    followDay();
    followLog();
    const int clock = m_clock.msecsOfDay();
    noteClock(clock);
    if ((m_refreshDue || forced || m_groups.hasPassed(m_next, clock)) && !m_groups.isEmpty())
        refresh(clock);
}

void StartDesk::refresh(int clock) {
    m_refreshDue = false;
    m_refreshClock = clock;
    m_bigNumbers.clear();
    m_bigClasses.clear();
    m_callUp.clear();
    const CurrentStart current = m_groups.currentStart(clock, line(), m_started, m_table);
    if (current.found) {
        m_shownFound = true;
        m_notStarted = std::set<QString>(current.notStarted.cbegin(), current.notStarted.cend());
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
    m_refreshDue = true;
}

bool StartDesk::isStarted(const QString &number) const {
    return m_started.count(startNumberKey(number)) != 0;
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
        // The number after the last start when this one runs: a "+1" behind another start
        // follows it.
        setNumberText(QString());
        return request(QString());
    } else {
        setNumberText(m_number + caption);
    }
    return StartResult::Nothing;
}

StartDesk::StartResult StartDesk::touchCell(int column, int row) {
    if (!cardPresent())
        return StartResult::Nothing;
    return startGiven(cellText(column, row));
}

StartDesk::StartResult StartDesk::startGiven(const QString &number) {
    const QString text = number.trimmed();
    if (text.isEmpty())
        return StartResult::Nothing;
    if (!CardText::isStartNumber(text)) {
        if (m_number.isEmpty())
            setNumberText(text);
        Q_EMIT numberRefused(text);
        return StartResult::NotACardNumber;
    }
    // The box keeps what is being typed there.
    return request(CardText::canonicalStartNumber(text));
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

QString StartDesk::nextAfterLast() const {
    if (m_history.isEmpty())
        return QStringLiteral("1");
    bool ok = false;
    const int last = m_history.last().number.toInt(&ok);
    return QString::number((ok ? last : 0) + 1);
}

StartDesk::StartResult StartDesk::startNumber() {
    if (m_number.isEmpty())
        return StartResult::Nothing;
    // Written anyway, the card would carry another number than the log and the history.
    if (!CardText::isStartNumber(m_number)) {
        Q_EMIT numberRefused(m_number);
        return StartResult::NotACardNumber;
    }
    const QString number = CardText::canonicalStartNumber(m_number);
    // The number leaves the box at once: what the operator types next is the next start.
    setNumberText(QString());
    return request(number);
}

StartDesk::StartResult StartDesk::request(const QString &number) {
    const quint64 id = ++m_requestIds;
    m_requests.append({number, id});
    // Run now when nothing else runs: then its result is known here.
    StartResult result = StartResult::Queued;
    m_resultSlots.insert(id, &result);
    runRequests();
    m_resultSlots.remove(id);
    return result;
}

void StartDesk::runRequests() {
    // A start, a card check or another operation of the station running: they end first. The
    // desk's own ones call again when they end, the station's guard calls when it is free.
    if (m_starting || m_checking || m_requests.isEmpty())
        return;
    if (m_link.guard().isBusy()) {
        if (!m_waitingForStation) {
            m_waitingForStation = true;
            QPointer<StartDesk> self(this);
            m_link.guard().whenFree([self] {
                if (!self)
                    return;
                self->m_waitingForStation = false;
                self->runRequests();
            });
        }
        return;
    }
    while (!m_requests.isEmpty() && !m_starting && !m_checking && !m_link.guard().isBusy()) {
        const Request r = m_requests.takeFirst();
        const StartResult result = runStart(r);
        if (StartResult *slot = m_resultSlots.value(r.id))
            *slot = result;
    }
    if (!m_requests.isEmpty())
        runRequests(); // something took the station meanwhile: wait for it
}

StartDesk::StartResult StartDesk::runStart(const Request &r) {
    const FlagScope starting(m_starting);
    m_cardTimer.stop();
    const StartResult result = startOne(r.number.isEmpty() ? nextAfterLast() : r.number);
    if (m_entered)
        m_cardTimer.start();
    return result;
}

StartOutcome StartDesk::outcomeFor(StartOutcome::Kind kind, const QString &number,
                                   const QString &time) const {
    StartOutcome o;
    o.kind = kind;
    o.number = number;
    o.time = time;
    const int row = competitorRowOfNumber(m_table, number);
    if (row >= 0) {
        o.surname = m_table.FieldValue(row, QStringLiteral("SURNAME")).trimmed();
        o.name = m_table.FieldValue(row, QStringLiteral("NAME")).trimmed();
        o.cls = m_table.FieldValue(row, QStringLiteral("CLASS")).trimmed();
    }
    return o;
}

StartDesk::StartResult StartDesk::notStarted(StartOutcome::Kind kind, const QString &number) {
    // A station that is there but may not be opened needs another remedy than a missing one.
    if (kind == StartOutcome::Kind::NoStation &&
        m_link.lastOpenFailure() == StationTransport::OpenFailure::AccessDenied)
        kind = StartOutcome::Kind::NoAccess;
    // The number comes back for the operator to start again, unless the next one is being typed.
    if (m_number.isEmpty())
        setNumberText(number);
    if (m_errorTone && kind != StartOutcome::Kind::Declined)
        m_errorTone->play(ErrorToneHz, ErrorToneMs);
    Q_EMIT outcome(outcomeFor(kind, number, QString()));
    switch (kind) {
    case StartOutcome::Kind::NoCard:
    case StartOutcome::Kind::NoStation:
    case StartOutcome::Kind::NoAccess:
        return StartResult::NoCard;
    case StartOutcome::Kind::Declined:
        return StartResult::Declined;
    default:
        return StartResult::CardFailed;
    }
}

StartDesk::StartResult StartDesk::startOne(const QString &number) {
    if (!cardPresent())
        return notStarted(
            m_stationFound ? StartOutcome::Kind::NoCard : StartOutcome::Kind::NoStation, number);
    if (m_confirm) {
        const StartQuestion question = startQuestion(number, m_history, m_table, m_cardStillOn);
        if (question.needed() && !m_confirm(question))
            return notStarted(StartOutcome::Kind::Declined, number);
    }
    followDay(); // the start is logged for the day current now
    const QString time = TimeToText(m_clock.msecsOfDay());

    CardOperations::StartWrite written = CardOperations::StartWrite::NoStation;
    m_link.guard().run([&] {
        written = m_cards.writeStartCard(number, time, m_clearing);
        if (written == CardOperations::StartWrite::Written)
            m_link.StationBeep();
    });
    switch (written) {
    case CardOperations::StartWrite::Written:
        break;
    case CardOperations::StartWrite::NoStation:
        return notStarted(StartOutcome::Kind::NoStation, number);
    case CardOperations::StartWrite::NoCard:
        return notStarted(StartOutcome::Kind::NoCard, number);
    case CardOperations::StartWrite::TakenOff:
        return notStarted(StartOutcome::Kind::CardTakenOff, number);
    case CardOperations::StartWrite::Failed:
        return notStarted(StartOutcome::Kind::WriteFailed, number);
    }
    m_cardStillOn = number;

    const QString errorBefore = m_log.error();
    const bool logged = m_log.append(number, time, m_dayText);
    // The history is what the log holds and what waits for it, the line just written included
    // (read back with any other terminal's lines before it). A page left meanwhile keeps none.
    if (m_entered) {
        m_follower.update();
        takeStarts();
    }
    Q_EMIT gridChanged();
    removeFromBigClock(number);
    Q_EMIT bigClockChanged();
    if (m_log.error() != errorBefore)
        Q_EMIT logErrorChanged(m_log.error());
    Q_EMIT started(number, time, logged);
    Q_EMIT outcome(outcomeFor(
        logged ? StartOutcome::Kind::Started : StartOutcome::Kind::StartedNotLogged, number, time));
    return logged ? StartResult::Started : StartResult::StartedNotLogged;
}

bool StartDesk::writePendingLog() {
    const QString before = m_log.error();
    const bool done = m_log.writePending();
    if (m_entered) {
        m_follower.update();
        takeStarts();
    }
    if (m_log.error() != before)
        Q_EMIT logErrorChanged(m_log.error());
    return done;
}

StartDesk::VoidResult StartDesk::voidStart(const QString &number, const QString &time) {
    const StartLogEntry *start = nullptr;
    for (qsizetype i = m_history.size() - 1; i >= 0 && !start; --i) {
        const StartLogEntry &e = m_history.at(i);
        if (sameStartNumber(e.number, number) && (time.isEmpty() || e.time == time))
            start = &e;
    }
    if (!start)
        return VoidResult::NoStart;
    const StartLogEntry voided = *start;
    const QString errorBefore = m_log.error();
    const bool logged = m_log.appendVoid(voided.number, voided.time, m_dayText);
    if (m_entered) {
        m_follower.update();
        takeStarts();
    }
    // The number comes back to the big clock and the latecomers as a refresh lists it.
    if (m_shownFound && !tableBusy())
        refresh(m_refreshClock);
    Q_EMIT gridChanged();
    if (m_log.error() != errorBefore)
        Q_EMIT logErrorChanged(m_log.error());
    return logged ? VoidResult::Voided : VoidResult::VoidedNotLogged;
}

QStringList StartDesk::lateEntries() const {
    return m_shownFound ? lateEntriesBefore(m_shown) : QStringList();
}

QStringList StartDesk::lateEntriesBefore(const QString &shownTime) const {
    return m_groups.lateEntries(shownTime, m_started, m_table);
}

QString StartDesk::LateEntryNumber(const QString &entry) {
    return entry.section(QLatin1Char(';'), 1, 1);
}

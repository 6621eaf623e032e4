#include "finishdesk.h"

#include "cardoperations.h"
#include "cardreadout.h"
#include "clock.h"
#include "competitortable.h"
#include "coursestore.h"
#include "eventpump.h"
#include "stationlink.h"
#include "tone.h"

#include <QScopedValueRollback>
#include <QUuid>

#include <algorithm>

FinishDesk::FinishDesk(const TCompetitorTable &table, TStationLink &link, CardOperations &cards,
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

void FinishDesk::enter(const QString &databasePath, int currentDay) {
    const QString day = QString::number(std::max(1, currentDay));
    // Back on the page of the same event and day: what was computed stands, the logs are
    // followed from where they were read.
    const bool same =
        databasePath == m_databasePath && day == m_dayText && !m_results.day().isEmpty();
    m_databasePath = databasePath;
    m_dayText = day;
    m_log.setPath(ReadoutLog::PathFor(databasePath));
    m_cardStillOn.clear();
    m_entered = true;
    if (same)
        follow();
    else
        loadDay();
    m_cardTimer.start();
}

void FinishDesk::noteCompetitorRowsChanged(const CompetitorChanges &changes) {
    // Keys added at the end of the table leave every other row where it was.
    bool appended = true;
    for (const QString &key : changes.added)
        appended = appended && m_table.IndexOfKey(key) >= m_table.Count() - changes.added.size();
    if (changes.reset || !changes.removed.isEmpty() || !appended) {
        m_rebuildDue = true;
        return;
    }
    m_changedKeys += changes.added;
    m_changedKeys += changes.changed;
}

void FinishDesk::takeChangedCompetitors() {
    if (m_changedKeys.isEmpty())
        return;
    const QStringList keys = std::exchange(m_changedKeys, {});
    if (!m_results.competitorsChanged(keys).isEmpty())
        Q_EMIT readsChanged();
    Q_EMIT stillOutChanged(); // names and classes shown
}

void FinishDesk::leave() {
    m_cardTimer.stop();
    m_entered = false;
}

QList<Course> FinishDesk::loadCourses() {
    if (m_coursesSource)
        return m_coursesSource();
    const QString path = CourseStore::PathFor(m_databasePath);
    m_coursesStamp = FileStamp::of(path);
    SleepingPump pump;
    CourseStore store(pump);
    store.setPath(path);
    return store.courses();
}

bool FinishDesk::coursesFileChanged() const {
    return !m_coursesSource &&
           !(FileStamp::of(CourseStore::PathFor(m_databasePath)) == m_coursesStamp);
}

void FinishDesk::loadDay() {
    m_readFollower.follow(m_log.path());
    m_startFollower.follow(StartLog::PathFor(m_databasePath), m_dayText);
    m_startFollower.update();
    ReadoutContents all;
    m_readFollower.update(all);
    rebuild(all);
}

void FinishDesk::rebuild(const ReadoutContents &log) {
    m_rebuildDue = false;
    m_changedKeys.clear();
    m_courses = loadCourses();
    m_results.reset(m_table, m_courses, m_startFollower.starts(), log, m_dayText);
    // Reads this terminal could not write yet count as well.
    ReadoutContents pending;
    for (const QString &line : m_log.pendingLines())
        ReadoutLog::ParseLine(line, pending);
    m_results.addLines(pending);
    Q_EMIT resultsReset();
    Q_EMIT stillOutChanged();
}

FinishResults FinishDesk::computeResults() const {
    return FinishResults::compute(m_table, m_courses, m_results.starts(), m_results.log(),
                                  m_dayText);
}

void FinishDesk::takeDecisions() {
    // A line the log could not take is not in the file to be followed: the day is computed
    // again from the lines held and the pending ones.
    if (!m_log.pendingLines().isEmpty())
        m_rebuildDue = true;
    if (!follow())
        Q_EMIT readsChanged();
    // The read on the panel may be the one decided about, or share its number.
    if (m_outcome.isRead())
        showRead(m_outcome.readId, m_outcome.stored, false);
}

int FinishDesk::clockSeconds() const {
    return m_clock.msecsOfDay() / 1000;
}

bool FinishDesk::followDay() {
    if (!m_daySource)
        return false;
    const QString day = QString::number(std::max(1, m_daySource()));
    if (day == m_dayText)
        return false;
    m_dayText = day;
    loadDay();
    return true;
}

bool FinishDesk::follow() {
    if (!m_entered || tableBusy())
        return false;
    if (followDay())
        return true;
    if (m_rebuildDue || coursesFileChanged()) {
        // From the reads held: the log is read again only when it was replaced.
        const ReadoutContents held = m_results.log();
        rebuild(held);
    } else {
        takeChangedCompetitors();
    }
    const bool starts = followStarts();
    const bool reads = followReads();
    return starts || reads;
}

bool FinishDesk::followStarts() {
    if (!m_startFollower.update())
        return false;
    if (!m_results.setStarts(m_startFollower.starts()).isEmpty())
        Q_EMIT readsChanged();
    Q_EMIT stillOutChanged();
    return true;
}

bool FinishDesk::followReads() {
    ReadoutContents added;
    switch (m_readFollower.update(added)) {
    case ReadoutLogFollower::Update::Nothing:
        return false;
    case ReadoutLogFollower::Update::Reread:
        rebuild(added);
        return true;
    case ReadoutLogFollower::Update::Added:
        break;
    }
    const qsizetype before = m_results.log().reads.size();
    if (m_results.addLines(added).isEmpty())
        return false;
    const int count = int(m_results.log().reads.size() - before);
    if (count > 0)
        Q_EMIT readsAdded(count);
    // A new read may change the places shown on earlier rows, a decision any row of its number.
    Q_EMIT readsChanged();
    Q_EMIT stillOutChanged();
    return true;
}

void FinishDesk::setStationFound(bool found) {
    if (found == m_stationFound)
        return;
    m_stationFound = found;
    Q_EMIT stationChanged(found);
}

bool FinishDesk::newCardLaid(QString &cell4) {
    bool found = false;
    const bool ran = m_link.guard().run([&] {
        found = m_link.OpenStation();
        if (found)
            cell4 = m_cards.ReadCell(CardText::indexText(CardLayout::CounterCell), CellForm::Held);
        m_link.CloseStation();
    });
    if (!ran)
        return false;
    if (!found && m_stationFound) {
        showFailure(m_link.lastOpenFailure() == StationTransport::OpenFailure::AccessDenied
                        ? FinishOutcome::Kind::NoAccess
                        : FinishOutcome::Kind::NoStation);
    }
    setStationFound(found);
    if (cell4.isEmpty()) {
        m_cardStillOn.clear(); // the card left: the next one laid is read
        return false;
    }
    return cell4 != m_cardStillOn;
}

void FinishDesk::checkCard() {
    // A read lets events run between its exchanges: a tick meanwhile must not start another.
    if (m_checking || !m_entered)
        return;
    const QScopedValueRollback<bool> checking(m_checking, true);
    QString cell4;
    if (newCardLaid(cell4))
        readLaidCard(cell4);
    if (!m_outcomeDue.isEmpty() && !tableBusy()) {
        follow();
        const QString id = std::exchange(m_outcomeDue, QString());
        showRead(id, m_outcomeDueStored);
        return;
    }
    follow();
}

void FinishDesk::readLaidCard(const QString &cell4) {
    CardRead read;
    read.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    read.day = m_dayText;
    CardReadout::Outcome got = CardReadout::Outcome::NoStation;
    if (!m_link.guard().run([&] { got = CardReadout::readCard(m_cards, read); }))
        return;
    switch (got) {
    case CardReadout::Outcome::Read:
        m_cardStillOn = cell4;
        storeAndShow(read);
        return;
    case CardReadout::Outcome::NoCard:
        return; // gone before the read began: nothing to show
    case CardReadout::Outcome::TakenOff:
        showFailure(FinishOutcome::Kind::TakenOff);
        return;
    case CardReadout::Outcome::NoStation:
        showFailure(FinishOutcome::Kind::NoStation);
        setStationFound(false);
        return;
    }
}

void FinishDesk::storeAndShow(const CardRead &read) {
    // The read is in the log (or queued for it) before anything else is done with it.
    const QString errorBefore = m_log.error();
    const bool stored = m_log.appendRead(read);
    if (m_log.error() != errorBefore)
        Q_EMIT logErrorChanged(m_log.error());
    if (tableBusy()) {
        m_outcomeDue = read.id;
        m_outcomeDueStored = stored;
        return;
    }
    follow();
    if (!stored) {
        // Shown at once all the same; once the log takes it the follower skips it by its id.
        ReadoutContents own;
        own.reads.append(read);
        if (!m_results.addLines(own).isEmpty()) {
            Q_EMIT readsAdded(1);
            Q_EMIT readsChanged();
            Q_EMIT stillOutChanged();
        }
    }
    showRead(read.id, stored);
}

void FinishDesk::showRead(const QString &readId, bool stored, bool fresh) {
    FinishOutcome o;
    o.readId = readId;
    o.stored = stored;
    o.fresh = fresh;
    const FinishEntry *e = m_results.entryOfRead(readId);
    const QList<const CardRead *> before = m_results.readsBefore(readId);
    const CardRead *read = nullptr;
    for (const CardRead &r : m_results.log().reads)
        if (r.id == readId)
            read = &r;
    if (!e || !read)
        return; // a read of another day
    o.number = e->matched() ? e->number : read->number;
    o.kind = e->matched() ? FinishOutcome::Kind::Result : FinishOutcome::Kind::Unknown;
    o.surname = e->surname;
    o.name = e->name;
    o.cls = e->cls;
    o.status = e->status;
    o.runningTime = e->result.runningTime;
    o.place = e->place;
    o.missing = e->result.missing;
    o.startSource = e->result.startSource;
    if (!before.isEmpty() && e->matched()) {
        const bool same = std::all_of(before.begin(), before.end(),
                                      [&](const CardRead *r) { return r->sameContent(*read); });
        o.repeat = same ? FinishOutcome::Repeat::Same : FinishOutcome::Repeat::Other;
    }
    m_outcome = o;
    if (fresh)
        sound(o);
    Q_EMIT outcome(o);
}

void FinishDesk::showFailure(FinishOutcome::Kind kind) {
    FinishOutcome o;
    o.kind = kind;
    m_outcome = o;
    sound(o);
    Q_EMIT outcome(o);
}

void FinishDesk::sound(const FinishOutcome &o) {
    if (!m_tone)
        return;
    if (o.ok()) {
        m_tone->play(OkToneHz, OkToneMs);
    } else if (o.kind == FinishOutcome::Kind::Result) {
        m_tone->play(MispunchToneHz, MispunchToneMs);
    } else if (o.kind == FinishOutcome::Kind::Unknown) {
        m_tone->play(UnknownToneHz, UnknownToneMs);
        m_tone->play(UnknownToneHz, UnknownToneMs);
    } else {
        m_tone->play(FailedToneHz, FailedToneMs);
    }
}

bool FinishDesk::writePendingLog() {
    const QString before = m_log.error();
    const bool done = m_log.writePending();
    if (m_log.error() != before)
        Q_EMIT logErrorChanged(m_log.error());
    follow();
    return done;
}

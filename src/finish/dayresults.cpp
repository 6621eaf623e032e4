/*
 * Keeps the results of one day up to date as reads, decisions, starts and competitors change,
 * without working everything out again. Reads stay in log order in m_log, and the other tables
 * refer to them by position or id. Each update collects the numbers it touched, recomputes their
 * entries, places the classes involved and then renews the list of those still out. reset must
 * come before any update, because updates do nothing without the lookup it creates.
 */
#include "dayresults.h"

#include "startnumber.h"

#include <algorithm>

void DayResults::clear() {
    m_table = nullptr;
    m_index.reset();
    m_day.clear();
    m_log = {};
    m_readIndex.clear();
    m_assigned.clear();
    m_byHand.clear();
    m_reads.clear();
    m_numberOfRead.clear();
    m_entries.clear();
    m_unknown.clear();
    m_classes.clear();
    m_starts.clear();
    m_started.clear();
    m_latestStarts.clear();
    m_stillOut.clear();
}

void DayResults::reset(const TCompetitorTable &table, const QList<Course> &courses,
                       const DayStarts &starts, const ReadoutContents &log, const QString &day) {
    clear();
    // Only the address is kept, so the table must outlive this object or the next clear.
    m_table = &table;
    m_day = day;
    m_starts = starts;
    m_started = starts.startedKeys();
    m_index = std::make_unique<FinishLookup>(table, courses, starts);
    // Must precede addLines, which may already filter these starts in takeStillOut.
    takeLatestStarts();
    addLines(log);
    // addLines skips this step when it touched nothing, so an empty log still needs it.
    takeStillOut();
}

QSet<QString> DayResults::addLines(const ReadoutContents &added) {
    QSet<QString> touched;
    if (!m_index)
        return touched;
    for (const CardRead &r : added.reads) {
        // A known id is passed over, so handing in the same read twice adds it once.
        if (r.day != m_day || m_readIndex.contains(r.id))
            continue;
        // An assignment may have arrived before its read; m_assigned lets the read go straight to
        // the right number.
        const QString number = readNumberKey(r, m_assigned);
        // The size before the append is the position the read is about to take.
        m_readIndex.insert(r.id, m_log.reads.size());
        m_reads[number].append(m_log.reads.size());
        m_numberOfRead.insert(r.id, number);
        m_log.reads.append(r);
        touched.insert(number);
    }
    for (const ReadoutDecision &d : added.decisions) {
        m_log.decisions.append(d);
        switch (d.kind) {
        case ReadoutDecision::Kind::Assign:
            // Remembered even when the read is not here yet, as moveRead then does nothing.
            m_assigned.insert(d.readId, startNumberKey(d.number));
            moveRead(d.readId, startNumberKey(d.number), touched);
            break;
        case ReadoutDecision::Kind::Choose:
            // The choice itself lies in m_log.decisions, which recompute hands to the lookup; here
            // the number is only marked.
            if (m_numberOfRead.contains(d.readId))
                touched.insert(m_numberOfRead.value(d.readId));
            break;
        case ReadoutDecision::Kind::Status:
            if (d.day == m_day) {
                // A later status for the same number replaces the earlier one.
                m_byHand.insert(startNumberKey(d.number), d.status);
                touched.insert(startNumberKey(d.number));
            }
            break;
        }
    }
    QSet<QString> classes;
    for (const QString &number : std::as_const(touched))
        recompute(number, classes);
    placeClasses(classes);
    if (!touched.isEmpty())
        takeStillOut();
    return touched;
}

void DayResults::moveRead(const QString &readId, const QString &to, QSet<QString> &touched) {
    const auto at = m_readIndex.constFind(readId);
    if (at == m_readIndex.cend())
        return; // a read of another day
    const QString from = m_numberOfRead.value(readId);
    if (from == to)
        return;
    m_reads[from].removeOne(*at);
    // No empty list stays behind, because setStarts and competitorsChanged take a number in
    // m_reads to have a read.
    if (m_reads.value(from).isEmpty())
        m_reads.remove(from);
    QList<qsizetype> &list = m_reads[to];
    // With reads 2 and 7 already there, read 5 goes between them, giving 2, 5, 7.
    list.insert(std::lower_bound(list.begin(), list.end(), *at), *at); // log order
    m_numberOfRead.insert(readId, to);
    touched.insert(from);
    touched.insert(to);
}

QSet<QString> DayResults::setStarts(const DayStarts &starts) {
    QSet<QString> touched;
    if (!m_index)
        return touched;
    std::set<QString> started = starts.startedKeys();
    // Only numbers with reads whose started state flips are recomputed; the loop after this one
    // finds those no longer started.
    for (const QString &n : started)
        if (m_started.count(n) == 0 && m_reads.contains(n))
            touched.insert(n);
    for (const QString &n : m_started)
        if (started.count(n) == 0 && m_reads.contains(n))
            touched.insert(n);
    m_starts = starts;
    // Copied before the set is moved into the lookup, which needs the new state before recompute
    // runs.
    m_started = started;
    m_index->started = std::move(started);
    takeLatestStarts();
    QSet<QString> classes;
    for (const QString &number : std::as_const(touched))
        recompute(number, classes);
    placeClasses(classes);
    // Done even when no number was touched, since a new start without a read changes this list
    // too.
    takeStillOut();
    return touched;
}

QSet<QString> DayResults::competitorsChanged(const QStringList &keys) {
    QSet<QString> touched;
    if (!m_index)
        return touched;
    // One key may affect several numbers, and the lookup has to be updated before they are
    // recomputed.
    for (const QString &key : keys)
        for (const QString &number : m_index->updateKey(key))
            if (m_reads.contains(number))
                touched.insert(number);
    QSet<QString> classes;
    for (const QString &number : std::as_const(touched))
        recompute(number, classes);
    placeClasses(classes);
    takeStillOut();
    return touched;
}

FinishResults DayResults::classResults(const QString &cls) const {
    FinishResults results;
    // The numbers stand in the order placeClasses left them.
    for (const QString &number : m_classes.value(cls.toCaseFolded()))
        results.competitors.append(m_entries.value(number));
    return results;
}

FinishResults DayResults::allResults() const {
    FinishResults results;
    QStringList classes = m_classes.keys();
    std::sort(classes.begin(), classes.end());
    for (const QString &cls : std::as_const(classes))
        for (const QString &number : m_classes.value(cls))
            results.competitors.append(m_entries.value(number));
    // Walking the log gives the unknown reads in log order.
    for (const CardRead &r : m_log.reads)
        if (const auto it = m_unknown.constFind(r.id); it != m_unknown.cend())
            results.unknown.append(*it);
    return results;
}

// Leaves places and class order unfinished: the caller passes the collected `classes` to
// placeClasses after the last number.
void DayResults::recompute(const QString &number, QSet<QString> &classes) {
    // What the number showed before goes first: its class may change or its reads may have
    // become somebody else's.
    const auto old = m_entries.constFind(number);
    if (old != m_entries.cend()) {
        const QString cls = old->cls.toCaseFolded();
        m_classes[cls].removeOne(number);
        // The old class is placed again too, so a competitor moving from one class to another
        // closes the gap left behind.
        classes.insert(cls);
        m_entries.erase(old);
    }
    QList<const CardRead *> reads;
    for (qsizetype i : m_reads.value(number)) {
        // The pointers stay good because nothing is appended to the log while numbers are
        // recomputed.
        const CardRead &r = m_log.reads.at(i);
        m_unknown.remove(r.id);
        reads.append(&r);
    }
    const QList<FinishEntry> entries = m_index->entriesOf(number, reads, m_log, m_byHand);
    if (entries.isEmpty())
        return;
    // The first entry decides for all: unmatched ones are kept one per read, while a matched
    // number keeps a single entry.
    if (!entries.first().matched()) {
        for (const FinishEntry &e : entries)
            m_unknown.insert(e.readId, e);
        return;
    }
    const QString cls = entries.first().cls.toCaseFolded();
    m_entries.insert(number, entries.first());
    m_classes[cls].append(number);
    classes.insert(cls);
}

void DayResults::placeClasses(const QSet<QString> &classes) {
    for (const QString &cls : classes) {
        QList<FinishEntry> entries;
        for (const QString &number : m_classes.value(cls))
            entries.append(m_entries.value(number));
        placeClass(entries);
        QStringList order;
        for (const FinishEntry &e : std::as_const(entries)) {
            // An entry's number has to equal the key it is stored under, as the lookup by [] would
            // otherwise create a blank entry.
            m_entries[e.number].place = e.place;
            order.append(e.number);
        }
        m_classes.insert(cls, order);
    }
}

void DayResults::takeLatestStarts() {
    m_latestStarts.clear();
    // The test answers false for everyone, so nobody is left out as finished here. takeStillOut
    // does that against m_entries and can repeat it without going through the starts again.
    for (const StartLogEntry &e : ::stillOut(m_starts, [](const QString &) { return false; }))
        m_latestStarts.append({e, startNumberKey(e.number)});
}

void DayResults::takeStillOut() {
    m_stillOut.clear();
    for (const auto &[start, key] : std::as_const(m_latestStarts))
        if (!m_entries.contains(key))
            m_stillOut.append(start);
}

const FinishEntry *DayResults::entryOfRead(const QString &readId) const {
    const auto unknown = m_unknown.constFind(readId);
    // Unknown reads are looked up by id first, because their number has no entry of its own.
    if (unknown != m_unknown.cend())
        return &*unknown;
    return entryOfNumber(m_numberOfRead.value(readId));
}

const FinishEntry *DayResults::entryOfNumber(const QString &number) const {
    const auto it = m_entries.constFind(number);
    // The pointer leads into m_entries, so it should not be kept across an update.
    return it != m_entries.cend() ? &*it : nullptr;
}

QString DayResults::numberOfRead(const QString &readId) const {
    return m_numberOfRead.value(readId);
}

QList<const CardRead *> DayResults::readsBefore(const QString &readId) const {
    QList<const CardRead *> before;
    // An unknown id gives -1, and no position is below that, so the list stays empty. With reads
    // 2, 5 and 7 under one number, asking for read 5 returns only read 2.
    const qsizetype at = m_readIndex.value(readId, -1);
    for (qsizetype i : m_reads.value(m_numberOfRead.value(readId)))
        if (i < at)
            before.append(&m_log.reads.at(i));
    return before;
}

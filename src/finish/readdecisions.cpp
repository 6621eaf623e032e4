/*
 * Works out what a decision about one read would do to the day's results, and queues it for the
 * log when it applies. update() stores a snapshot of the log contents, the results and their
 * basis, and the other methods answer from that snapshot, so it must be renewed after each
 * computation. Previews compute a few competitors' results from a reduced set of reads with
 * candidate decisions appended, instead of touching the log. apply() checks a decision against the
 * same snapshot and leaves the snapshot as it was.
 */
#include "readdecisions.h"

#include "competitortable.h"
#include "startnumber.h"

#include <algorithm>

namespace {

// The day must match as well as the id, so a read of another day counts as not found. The pointer
// goes into `contents` and lasts only while its list of reads is unchanged.
const CardRead *readOfId(const ReadoutContents &contents, const QString &id, const QString &day) {
    for (const CardRead &r : contents.reads)
        if (r.id == id && r.day == day)
            return &r;
    return nullptr;
}

QString numberOfRead(const CardRead &read, const QHash<QString, QString> &assigned) {
    // A number assigned by hand wins over the one on the card, which is used only when the read
    // has no assignment.
    return assigned.value(read.id, startNumberKey(read.number));
}

const FinishEntry *entryOfNumber(const FinishResults &results, const QString &number) {
    for (const FinishEntry &e : results.competitors)
        if (e.number == number)
            return &e;
    return nullptr;
}

// Whether the result a competitor is shown differs: a read counting or none, another read, its
// status, time or points, or a choice between reads falling due.
bool resultDiffers(const FinishEntry *a, const FinishEntry *b) {
    // Gaining or losing the entry is a difference; two missing entries are not.
    if (!a || !b)
        return a != b;
    // The last test looks one way only: a choice becoming pending is a change, while one that is
    // settled shows up through the other fields or not at all.
    return a->readId != b->readId || a->status != b->status ||
           a->result.runningTime != b->result.runningTime || a->result.points != b->result.points ||
           (b->choicePending && !a->choicePending);
}

ReadoutContents withDecision(ReadoutContents contents, const ReadoutDecision &decision) {
    contents.decisions.append(decision);
    return contents;
}

} // namespace

void ReadDecisions::update(const ReadoutContents &contents, const FinishResults &results,
                           Basis basis) {
    m_contents = contents;
    m_results = results;
    m_basis = std::move(basis);
    // The lookup is built from m_basis, so the new basis has to be stored before this point.
    m_lookup.reset();
    m_lookup.emplace(m_table, m_basis.courses, m_basis.starts);
}

const FinishEntry *ReadDecisions::competitorOf(const QString &number) const {
    return entryOfNumber(m_results, number);
}

// An unknown id or a read of another day leaves `found` and `assignable` false and `reads` empty,
// which makes applies() refuse an assignment or a choice for it.
ReadDecisions::Situation ReadDecisions::situation(const QString &readId) const {
    Situation s;
    s.readId = readId;
    const FinishEntry *entry = readOfId(m_contents, readId, m_basis.day)
                                   ? m_results.entryOfRead(readId, m_contents)
                                   : nullptr;
    if (!entry)
        return s;
    s.found = true;
    s.entry = *entry;
    // A read matched through the card's own number is closed to assignment; one matched by an
    // earlier assignment stays open, so it can be assigned again.
    s.assignable = !entry->matched() || assignedNumbers(m_contents).contains(readId);
    if (entry->matched())
        s.reads = optionsOf(*entry);
    return s;
}

QList<ReadDecisions::ReadOption> ReadDecisions::optionsOf(const FinishEntry &entry) const {
    const QHash<QString, QString> assigned = assignedNumbers(m_contents);
    const CardRead *counting = readOfId(m_contents, entry.readId, m_basis.day);
    QList<const CardRead *> distinct;
    for (const CardRead &r : m_contents.reads) {
        if (r.day != m_basis.day || numberOfRead(r, assigned) != entry.number)
            continue;
        // Reads of the same content collapse into the first one in log order: reads A, B and a
        // repeat of A leave A and B. A card read twice with the same punches therefore offers no
        // choice.
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](const CardRead *d) { return d->sameContent(r); }))
            distinct.append(&r);
    }
    // Each read as the check alone gives it: without the status set by hand.
    ReadoutContents unjudged = readsOf({entry.number}, m_contents);
    // Assignments stay in, because a read that belongs to this number only by assignment would
    // otherwise drop out of the computation.
    unjudged.decisions.removeIf(
        [](const ReadoutDecision &d) { return d.kind == ReadoutDecision::Kind::Status; });
    QList<ReadOption> options;
    for (const CardRead *r : std::as_const(distinct)) {
        const FinishResults chosen = computeOn(withDecision(unjudged, choice(r->id)));
        const FinishEntry *e = entryOfNumber(chosen, entry.number);
        if (!e)
            continue;
        // The counting read is compared by content, not by id, since it may be a repeat whose id
        // was left out of `distinct`.
        options.append({r->id, e->result, e->status, counting && counting->sameContent(*r)});
    }
    return options;
}

ReadDecisions::NumberCheck ReadDecisions::checkNumber(const QString &readId,
                                                      const QString &number) const {
    NumberCheck check;
    const QString typed = number.trimmed();
    if (typed.isEmpty())
        return check;
    check.number = startNumberKey(typed);
    // Before the first update() there is no lookup, and the number is then reported as having no
    // competitor.
    const int row = m_lookup ? m_lookup->rowOfNumber.value(check.number, -1) : -1;
    if (row < 0) {
        check.outcome = NumberCheck::Outcome::NoCompetitor;
        return check;
    }
    check.surname = m_table.FieldValue(row, QStringLiteral("SURNAME")).trimmed();
    check.name = m_table.FieldValue(row, QStringLiteral("NAME")).trimmed();
    check.cls = m_table.FieldValue(row, QStringLiteral("CLASS")).trimmed();
    // Already is tested before HasRead, because a read that counts for this number also makes
    // competitorOf() find an entry.
    const FinishEntry *current = m_results.entryOfRead(readId, m_contents);
    if (current && current->matched() && current->number == check.number)
        check.outcome = NumberCheck::Outcome::Already;
    else if (competitorOf(check.number))
        check.outcome = NumberCheck::Outcome::HasRead;
    else
        check.outcome = NumberCheck::Outcome::Free;
    return check;
}

ReadoutDecision ReadDecisions::assignment(const QString &readId, const QString &number) const {
    return {ReadoutDecision::Kind::Assign, readId, startNumberKey(number.trimmed()), {}, {}};
}

ReadoutDecision ReadDecisions::choice(const QString &readId) const {
    return {ReadoutDecision::Kind::Choose, readId, {}, {}, {}};
}

ReadoutDecision ReadDecisions::statusByHand(const QString &number, const QString &status) const {
    // The day is fixed when the decision is made; applies() compares it with the current basis, so
    // a decision made before a change of day is refused.
    return {ReadoutDecision::Kind::Status, {}, startNumberKey(number), m_basis.day, status};
}

// The day's reads that count for `numbers` now or with the decisions of `decided`, under those
// decisions: enough to compute those competitors' results without the rest of the field.
ReadoutContents ReadDecisions::readsOf(const QStringList &numbers,
                                       const ReadoutContents &decided) const {
    // A read moved from 12 to 15 has 12 in the first map and 15 in the second, so it is kept
    // whichever of the two numbers is asked for.
    const QHash<QString, QString> now = assignedNumbers(m_contents);
    const QHash<QString, QString> then = assignedNumbers(decided);
    ReadoutContents some;
    some.decisions = decided.decisions;
    for (const CardRead &r : decided.reads)
        if (r.day == m_basis.day &&
            (numbers.contains(numberOfRead(r, now)) || numbers.contains(numberOfRead(r, then))))
            some.reads.append(r);
    return some;
}

FinishResults ReadDecisions::computeOn(const ReadoutContents &contents) const {
    return m_lookup ? FinishResults::compute(*m_lookup, contents, m_basis.day) : FinishResults{};
}

QList<ReadDecisions::Change> ReadDecisions::changesOf(const ReadoutDecision &decision) const {
    QStringList numbers;
    if (decision.kind == ReadoutDecision::Kind::Status) {
        numbers.append(startNumberKey(decision.number));
    } else {
        // The competitor holding the read now may lose it, so their number is compared too. An
        // entry without a competitor has no number to follow.
        if (const FinishEntry *e = m_results.entryOfRead(decision.readId, m_contents);
            e && e->matched())
            numbers.append(e->number);
        if (decision.kind == ReadoutDecision::Kind::Assign)
            numbers.append(startNumberKey(decision.number));
    }
    // Assigning a read to the number it already has lists that number twice, which would report
    // the change twice.
    numbers.removeDuplicates();
    const ReadoutContents after = readsOf(numbers, withDecision(m_contents, decision));
    // Both sides use the same reads and differ only in their decisions, so a difference found
    // below comes from the new decision alone.
    ReadoutContents before = after;
    before.decisions = m_contents.decisions;
    const FinishResults was = computeOn(before), becomes = computeOn(after);
    QList<Change> changes;
    for (const QString &number : std::as_const(numbers)) {
        const FinishEntry *a = entryOfNumber(was, number);
        const FinishEntry *b = entryOfNumber(becomes, number);
        if (!resultDiffers(a, b))
            continue;
        Change change{number, std::nullopt, std::nullopt};
        if (a)
            change.before = *a;
        if (b)
            change.after = *b;
        changes.append(change);
    }
    return changes;
}

bool ReadDecisions::applies(const ReadoutDecision &decision) const {
    switch (decision.kind) {
    case ReadoutDecision::Kind::Assign:
        // The read must be open to assignment and the number allowed; a number the read already
        // counts for is refused, so no needless line is written.
        return situation(decision.readId).assignable &&
               checkNumber(decision.readId, decision.number).allowed();
    case ReadoutDecision::Kind::Choose: {
        const Situation s = situation(decision.readId);
        // The id must be one of the offered options, so the id of a later repeat with the same
        // content is refused.
        return s.choiceApplies() &&
               std::any_of(s.reads.begin(), s.reads.end(),
                           [&](const ReadOption &o) { return o.readId == decision.readId; });
    }
    case ReadoutDecision::Kind::Status:
        // An empty status passes without a lookup, since it takes back the one set by hand.
        return decision.day == m_basis.day && competitorOf(startNumberKey(decision.number)) &&
               (decision.status.isEmpty() || statusOfText(decision.status));
    }
    return false;
}

ReadDecisions::Written ReadDecisions::apply(const ReadoutDecision &decision) {
    if (!applies(decision))
        return Written::Refused;
    // After Pending the line is already in the log's queue; applying the decision again would
    // queue a second line.
    return m_log.appendDecision(decision) ? Written::Written : Written::Pending;
}

/*
 * Saves edits in rounds: merge, ask about what stood in the way, merge again. The request carries
 * the answers from one round to the next, while each round gets a fresh MergePass, so findings of
 * an earlier attempt do not linger. The loop ends when a pass is not blocked, a number is in use,
 * the merge was not reached, or the answers cancel the save.
 */
#include "mergedsave.h"

#include "eventjournal.h"

#include <algorithm>

MergedSave::MergedSave(TCompetitorTable &table, TEventJournal &journal, MergeQuestions *questions,
                       RunJournal run)
    : m_table(table)
    , m_journal(journal)
    , m_questions(questions)
    , m_run(std::move(run)) {}

JournalResult MergedSave::attempt(const MergeRequest &request, MergePass &pass, bool &merged) {
    if (!m_journal.isOpen()) {
        pass = FieldMerge::run(m_table, request, [](int) {});
        merged = true;
        return {};
    }
    // The merge runs inside the journal's callback and queues changed rows there; m_run, when
    // given, decides where the whole command runs.
    const auto command = [&] {
        return m_journal.saveChangesWith([&] {
            pass =
                FieldMerge::run(m_table, request, [this](int row) { m_journal.QueueChange(row); });
            // Stays false when the journal returns without calling the callback, which lets save()
            // tell a file never reached from a failure after the merge.
            merged = true;
        });
    };
    return m_run ? m_run(command) : command();
}

// Turns the answers into the next request: a value kept from the other terminal drops the edit;
// one kept from here is written over the value seen now, and asked about again only if that
// value changes once more before the next attempt.
bool MergedSave::ask(const MergePass &pass, MergeRequest &request, Outcome &outcome) {
    std::vector<MergeChoice> choices;
    if (!pass.conflicts.empty()) {
        if (m_questions)
            choices = m_questions->chooseValues(pass.conflicts);
        else
            choices.assign(pass.conflicts.size(), MergeChoice::Theirs);
        // The loop below reads choices by conflict index, so the counts must match; returning here
        // leaves the request untouched.
        if (choices.size() != pass.conflicts.size())
            return false;
    }
    for (size_t i = 0; i < pass.conflicts.size(); ++i) {
        const FieldConflict &conflict = pass.conflicts[i];
        const auto edit =
            std::find_if(request.edits.begin(), request.edits.end(), [&](const FieldEdit &e) {
                return e.key == conflict.key && e.field == conflict.field;
            });
        if (edit == request.edits.end())
            continue;
        if (choices[i] == MergeChoice::Theirs)
            request.edits.erase(edit);
        else
            edit->base = conflict.theirs;
    }
    for (const QString &key : pass.deleted) {
        if (m_questions && m_questions->keepAsNew(key, request.opened.value(key))) {
            request.keepAsNew.insert(key);
        } else {
            // Also taken when there is nobody to ask.
            request.letGo.insert(key);
            outcome.letGo << key;
        }
    }
    return true;
}

MergedSave::Outcome MergedSave::save(MergeRequest request) {
    Outcome outcome;
    for (;;) {
        MergePass pass;
        bool merged = false;
        outcome.result = attempt(request, pass, merged);
        if (!merged)
            return outcome; // the file was never reached: nothing of the save is queued
        outcome.reachedFile = true;
        // Gathered over all rounds, each key once, because a later pass need not report it again.
        for (const QString &key : std::as_const(pass.changedElsewhere))
            if (!outcome.changedElsewhere.contains(key))
                outcome.changedElsewhere << key;
        if (pass.numberInUse.found()) {
            outcome.numberInUse = pass.numberInUse;
            return outcome;
        }
        if (!pass.blocked()) {
            // Taken from the final pass alone: blocked passes add nothing here.
            outcome.written = pass.written;
            outcome.addedKeys = pass.addedKeys;
            outcome.keptAs = pass.keptAs;
            return outcome;
        }
        if (!ask(pass, request, outcome)) {
            outcome.cancelled = true;
            return outcome;
        }
    }
}

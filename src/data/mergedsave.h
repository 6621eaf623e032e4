#pragma once

#include "fieldmerge.h"
#include "journalresult.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TCompetitorTable;
class TEventJournal;

// What a merged save asks the user. It is asked with the database free, never while the lock is
// held, so other terminals go on writing while the user thinks.
class MergeQuestions {
public:
    virtual ~MergeQuestions() = default;
    // One choice per conflict, in the order given; anything else (an empty answer) cancels the
    // save and nothing of it is written.
    virtual std::vector<MergeChoice> chooseValues(const std::vector<FieldConflict> &conflicts) = 0;
    // The competitor was deleted on another terminal while it was edited here: true keeps the
    // record as it was opened, with the edits on top, as a new competitor.
    virtual bool keepAsNew(const QString &key, const QStringList &opened) = 0;
};

// A save of field edits and new competitors that writes only what this terminal changed: each
// attempt catches up with the other terminals and merges under the database lock (FieldMerge);
// conflicts and deletions found there are asked about after the lock is let go, and the merge
// runs again with the answers, asking again only about fields that changed once more meanwhile.
class MergedSave {
public:
    // Runs a journal command (on the journal's thread); default: at once, here.
    using RunJournal = std::function<JournalResult(const std::function<JournalResult()> &)>;

    struct Outcome {
        JournalResult result;     // of the last attempt at the file
        bool reachedFile = false; // the merge ran (false: the file was never held, nothing done)
        bool cancelled = false;   // the user let the save go at a question: nothing written
        NumberHolder numberInUse; // a number another competitor holds: nothing written
        CompetitorChanges written;
        QStringList addedKeys;
        QHash<QString, QString> keptAs; // deleted elsewhere -> made again under this key
        QStringList letGo;              // deleted elsewhere, their edits dropped
        QStringList changedElsewhere;   // edited competitors that another terminal changed too
        bool saved() const { return result.ok && !cancelled && !numberInUse.found(); }
    };

    // With no database open the merge runs on the table alone. Without questions conflicts keep the
    // other terminal's value and deletions let the edits go (a script decides nothing it was not
    // told).
    MergedSave(TCompetitorTable &table, TEventJournal &journal, MergeQuestions *questions,
               RunJournal run = {});

    Outcome save(MergeRequest request);

private:
    bool ask(const MergePass &pass, MergeRequest &request, Outcome &outcome);
    JournalResult attempt(const MergeRequest &request, MergePass &pass, bool &merged);

    TCompetitorTable &m_table;
    TEventJournal &m_journal;
    MergeQuestions *m_questions;
    RunJournal m_run;
};

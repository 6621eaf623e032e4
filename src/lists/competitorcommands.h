#pragma once

#include "competitoreditor.h"
#include "eventjournal.h"
#include "mergedsave.h"

#include <QString>
#include <QStringList>

#include <functional>

class Captions;
class ShownList;
class TCompetitorTable;

// The two commands of the competitors page that open the competitor editor and write what it
// gives into the table and the database file: editing the selected competitor (or every shown
// one at once) and adding a new one. A number another competitor has already sends the user
// back into the window with the typed texts kept. A save writes only the fields the user
// changed since the window opened, merged onto the record as the file holds it then
// (MergedSave): fields another terminal changed too are asked about through the window.
class CompetitorCommands {
public:
    struct Hooks {
        // Runs a journal command (a flush, a compaction); default: at once, here.
        std::function<JournalResult(const std::function<JournalResult()> &)> runJournal;
        // The summary table's rebuild.
        std::function<void()> rebuildSummary;
        // Focus to the search box of the list.
        std::function<void()> focusSearch;
    };

    // Everything handed in must outlive the commands.
    CompetitorCommands(TCompetitorTable &table, TEventJournal &journal, ShownList &shown,
                       CompetitorEditor &editor, EditorDialog &dialog, const Captions &captions);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Edits the competitor selected in the shown list; with `allShown` (the count button) every
    // competitor of the list at once. Nothing happens when no competitor is selected.
    void CompetListDblClick(bool allShown);
    // Adds a competitor from the editor's boxes when the window closes with "OK".
    void AddCompetitorClick();

    // Competitors changed or deleted by another terminal (a read of its lines): while the
    // editor is open on one of them, it says so at once. Also told by the save's own read.
    void noteChangedElsewhere(const CompetitorChanges &changes);

private:
    // The edits of the boxes against the records as they were opened: only fields whose value
    // differs from the opened one; with `keepDiffering` not those marked as differing.
    MergeRequest editsOf(const QStringList &targets, bool withNotStarted) const;
    // The boxes as a new competitor's fields.
    FieldValues newCompetitorFields() const;
    // Shows the editor and saves what it gives until the save needs nothing more of the user:
    // a number held elsewhere (found under the lock) or a question answered with nothing sends
    // the user back into the window with the typed texts kept. Returns the editor's result
    // ("CANCEL" and the like: nothing saved).
    QString showAndSave(const std::function<MergeRequest()> &request,
                        const QStringList &savedResults, MergedSave::Outcome &outcome);
    JournalResult runJournal(const std::function<JournalResult()> &command);
    void tellList(const MergedSave::Outcome &outcome);
    void finishEdit();

    TCompetitorTable &m_table;
    TEventJournal &m_journal;
    ShownList &m_shown;
    CompetitorEditor &m_editor;
    EditorDialog &m_dialog;
    const Captions &m_captions;
    Hooks m_hooks;
    // While the editor is open: the records it was opened on, by key.
    QHash<QString, QStringList> m_opened;
};

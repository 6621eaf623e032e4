#pragma once

#include "competitoreditor.h"
#include "eventjournal.h"

#include <QString>
#include <QStringList>

#include <functional>

class Captions;
class ShownList;
class TCompetitorTable;

// The two commands of the competitors page that open the competitor editor and write what it
// gives into the table and the database file: editing the selected competitor (or every shown
// one at once) and adding a new one. A number another competitor has already sends the user
// back into the window with the typed texts kept.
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

private:
    // Shows the editor until its result needs no number check or the number is free. `own`:
    // the competitors whose own number does not count; `check`: the results checked.
    QString showUntilNumberFree(const QStringList &own, const QStringList &check);
    bool numberTaken(const QString &number, const QStringList &own) const;
    // Writes the boxes into the competitor of `row`; with `keepDiffering` not those marked as
    // differing.
    void store(int row, bool withNotStarted, bool keepDiffering);
    JournalResult runJournal(const std::function<JournalResult()> &command);
    void finishEdit();

    TCompetitorTable &m_table;
    TEventJournal &m_journal;
    ShownList &m_shown;
    CompetitorEditor &m_editor;
    EditorDialog &m_dialog;
    const Captions &m_captions;
    Hooks m_hooks;
};

/*
 * Opens the competitor editor on existing records or on empty boxes and turns what was typed into
 * a merge request for the table and the journal. For an edit, m_opened keeps a copy of the records
 * while the window is in use: editsOf() finds the changed fields against it, and
 * noteChangedElsewhere() learns from it which records concern the user. showAndSave() repeats
 * window and save until the save goes through or the user leaves with a result that saves nothing.
 * After a save the shown list is told first, then the summary and the search focus follow.
 */
#include "competitorcommands.h"

#include "captions.h"
#include "competitortable.h"
#include "numbersinuse.h"
#include "shownlist.h"

namespace {
using B = CompetitorEditor::Box;
// The order in which the boxes are written into a competitor.
constexpr int StoreOrder[] = {B::Number,  B::Class,    B::Surname, B::Name,  B::Team,
                              B::Region,  B::BornYear, B::Country, B::Phone, B::Zabeg,
                              B::Comment, B::Money,    B::Payment, B::Start};
// The not-started mark is a tick and not a box, so it is absent from StoreOrder and has to be
// added beside each loop over it.
const QString IsStartKey = QStringLiteral("ISSTART");

// Keeps the first of equal keys and the order of the rest: 7, 3, 7 gives 7, 3. The count put to
// the user is then of competitors, not of list lines.
QStringList distinct(const QStringList &keys) {
    QStringList result;
    for (const QString &k : keys)
        if (!result.contains(k))
            result.append(k);
    return result;
}
} // namespace

CompetitorCommands::CompetitorCommands(TCompetitorTable &table, TEventJournal &journal,
                                       ShownList &shown, CompetitorEditor &editor,
                                       EditorDialog &dialog, const Captions &captions)
    : m_table(table)
    , m_journal(journal)
    , m_shown(shown)
    , m_editor(editor)
    , m_dialog(dialog)
    , m_captions(captions) {}

// Each edit carries the opened value beside the new one, so the save can tell a field that has
// moved on in the file from one that has not. With "100" in the opened record and a box whose
// stored form is "120", the edit holds both; a box still at "100" gives no edit.
MergeRequest CompetitorCommands::editsOf(const QStringList &targets, bool withNotStarted) const {
    MergeRequest request;
    request.opened = m_opened;
    for (const QString &key : targets) {
        const auto opened = m_opened.constFind(key);
        // A competitor that had already left the table when the window opened has no copy to
        // compare with, so it gives no edits.
        if (opened == m_opened.cend())
            continue;
        const auto edit = [&](const QString &field, const QString &value) {
            const int column = m_table.columnOf(field);
            if (column < 0 || column >= opened->size())
                return; // a record without the current day's columns keeps what it has
            // The box text is brought to its stored form before the comparison, and that same form
            // goes into the edit.
            const QString mine = TCompetitorTable::storedText(value);
            if (mine != opened->at(column))
                request.edits.push_back({key, field, opened->at(column), mine});
        };
        // A box that still shows the differs mark gives no value, so in an edit of several each
        // competitor keeps its own.
        for (int box : StoreOrder)
            if (const auto value = m_editor.valueToStore(box))
                edit(CompetitorEditor::keyOf(box), *value);
        if (withNotStarted)
            edit(IsStartKey, m_editor.notStartedValue());
    }
    return request;
}

// There is no earlier value to keep here, so every box is written. Where valueToStore() gives
// nothing, the text in the box is taken as it stands.
FieldValues CompetitorCommands::newCompetitorFields() const {
    FieldValues fields;
    for (int box : StoreOrder)
        fields.emplace_back(CompetitorEditor::keyOf(box),
                            m_editor.valueToStore(box).value_or(m_editor.text(box)));
    fields.emplace_back(IsStartKey, m_editor.notStartedValue());
    return fields;
}

QString CompetitorCommands::showAndSave(const std::function<MergeRequest()> &request,
                                        const QStringList &savedResults,
                                        MergedSave::Outcome &outcome) {
    for (;;) {
        const QString result = m_editor.run(m_dialog);
        // On this way out the outcome is not filled in, and after an earlier round it still holds
        // that round's save. Callers must therefore look at the returned result before they read
        // the outcome.
        if (!savedResults.contains(result))
            return result;
        MergedSave save(m_table, m_journal, &m_dialog,
                        [this](const std::function<JournalResult()> &c) { return runJournal(c); });
        // The request is built only now, after run() has tidied the box texts, and anew in each
        // round, so corrections made in a reopened window are included.
        outcome = save.save(request());
        // Noted before the checks below, so that a window opened again already says that the
        // record has changed or gone.
        if (!outcome.changedElsewhere.isEmpty()) {
            CompetitorChanges changed;
            changed.changed = outcome.changedElsewhere;
            noteChangedElsewhere(changed);
        }
        if (outcome.numberInUse.found()) {
            m_dialog.showError(ImpossibleOperationTitle(m_captions),
                               NumberHeldText(m_captions, outcome.numberInUse));
            continue;
        }
        // A question answered with nothing, or a file never reached (its error was shown):
        // nothing was written, and the typed texts wait in the window.
        if (!outcome.cancelled && outcome.reachedFile)
            return result;
    }
}

// When no record is open the loop finds nothing and the editor is left alone. A reset names no
// single keys to rely on, so the table is compared with the opened copies: a missing row counts as
// deleted, other contents as changed. Deleted outranks changed, and a later change does not take
// it back.
void CompetitorCommands::noteChangedElsewhere(const CompetitorChanges &changes) {
    bool changed = false;
    bool deleted = false;
    for (auto it = m_opened.cbegin(); it != m_opened.cend(); ++it) {
        const int row = m_table.IndexOfKey(it.key());
        deleted = deleted || changes.removed.contains(it.key()) || (changes.reset && row < 0);
        changed = changed || changes.changed.contains(it.key()) ||
                  (changes.reset && row >= 0 && m_table.uncheckedFieldsRef(row) != it.value());
    }
    if (deleted)
        m_editor.setElsewhere(CompetitorEditor::Elsewhere::Deleted);
    else if (changed && m_editor.elsewhere() == CompetitorEditor::Elsewhere::None)
        m_editor.setElsewhere(CompetitorEditor::Elsewhere::Changed);
}

// In keptAs the key is the old one and the value the new one. The old key leaves the list as
// removed, and the new one joins at the end, so the record stays in view.
void CompetitorCommands::tellList(const MergedSave::Outcome &outcome) {
    CompetitorChanges written = outcome.written;
    for (auto it = outcome.keptAs.cbegin(); it != outcome.keptAs.cend(); ++it)
        written.removed << it.key();
    m_shown.noteChanges(written);
    for (const QString &key : outcome.keptAs)
        m_shown.appendKey(key);
}

JournalResult CompetitorCommands::runJournal(const std::function<JournalResult()> &command) {
    return m_hooks.runJournal ? m_hooks.runJournal(command) : command();
}

void CompetitorCommands::finishEdit() {
    if (m_hooks.rebuildSummary)
        m_hooks.rebuildSummary();
    if (m_hooks.focusSearch)
        m_hooks.focusSearch();
}

void CompetitorCommands::CompetListDblClick(bool allShown) {
    const QStringList shownKeys = m_shown.keys();
    int selected = m_shown.selected();
    // The boxes need one record to start from, so an edit of all shown competitors without a
    // selection begins with the first.
    if (allShown && selected < 0 && !shownKeys.isEmpty())
        selected = 0;
    if (selected < 0 || selected >= shownKeys.size())
        return;
    const QString editedKey = shownKeys.at(selected);
    const int editedRow = m_table.IndexOfKey(editedKey);
    if (editedRow < 0)
        return;

    const QStringList targets = allShown ? distinct(shownKeys) : QStringList{editedKey};
    // With one competitor in the list the count button works as a plain edit, without the question
    // and with number and removal available; only the caption differs.
    const bool several = allShown && targets.size() > 1;
    // One touch on the count must not open a change of every shown competitor unasked.
    if (several && !m_dialog.confirm(m_captions
                                         .captionOr(QStringLiteral("EditCountQuestion"),
                                                    QStringLiteral("Change %1 competitors?"))
                                         .arg(targets.size())))
        return;

    m_editor.buildLists();
    m_editor.setRemovalAllowed(true);
    m_editor.setNumberTickEnabled(true);
    m_editor.setNotStartedEnabled(true);
    m_editor.setEditCount(int(targets.size()));
    // The boxes have to be filled before the differences are marked, because markDifferences()
    // compares the other rows with the texts in them.
    m_editor.fillFrom(editedRow);
    if (several) {
        // The tick goes first and is locked afterwards, since setTicked() ignores a box whose tick
        // is not enabled.
        m_editor.setTicked(B::Number, false);
        m_editor.setNumberTickEnabled(false);
        m_editor.setRemovalAllowed(false);
        m_editor.setNotStartedEnabled(false);
        for (const QString &key : targets) {
            const int row = m_table.IndexOfKey(key);
            if (row >= 0 && row != editedRow)
                m_editor.markDifferences(row);
        }
    }
    m_editor.setCaption(allShown ? CompetitorEditor::MultiLineCaption
                                 : CompetitorEditor::EditorCaption);

    // Taken just before the window opens. Rows are found by key, as the row numbers say nothing
    // about the order of the list.
    m_opened.clear();
    for (const QString &key : targets) {
        const int row = m_table.IndexOfKey(key);
        if (row >= 0)
            m_opened.insert(key, m_table.Fields(row));
    }
    MergedSave::Outcome outcome;
    const QString result =
        showAndSave([this, targets] { return editsOf(targets, m_editor.notStartedEnabled()); },
                    {CompetitorEditor::Ok, CompetitorEditor::MoveToVacant}, outcome);
    // From here on the editor is open on nothing, so changes from other terminals no longer set
    // its note.
    m_opened.clear();

    if (result == CompetitorEditor::DeleteCompetitor) {
        // The row is looked up again, because the table may have changed while the window was
        // open. If the competitor has already gone, nothing is left to do.
        const int row = m_table.IndexOfKey(editedKey);
        if (row < 0)
            return;
        // A deletion is no change of fields, so it does not pass through MergedSave: the row
        // leaves the table, the list is told, then the journal command runs.
        m_table.DeleteRow(row);
        CompetitorChanges gone;
        gone.removed = {editedKey};
        m_shown.noteChanges(gone);
        runJournal([this] { return m_journal.OptimizationClick(); });
        return;
    }
    if (result != CompetitorEditor::Ok && result != CompetitorEditor::MoveToVacant)
        return;
    tellList(outcome);
    finishEdit();
}

void CompetitorCommands::AddCompetitorClick() {
    m_editor.buildLists();
    m_editor.clearBoxes();
    m_editor.setNotStartedTicked(false);
    m_editor.setCaption(CompetitorEditor::EditorCaption);
    m_editor.setNumberTickEnabled(true);
    m_editor.setNotStartedEnabled(true);
    m_editor.setRemovalAllowed(false);
    m_editor.setEditCount(1);

    // Nothing is open while adding, so noteChangedElsewhere() has no record to report on.
    m_opened.clear();
    MergedSave::Outcome outcome;
    const auto request = [this] {
        MergeRequest added;
        added.added = {newCompetitorFields()};
        return added;
    };
    // Removal is switched off for a new competitor, so OK is the one result that saves. A save
    // that added no key leaves list and selection untouched.
    if (showAndSave(request, {CompetitorEditor::Ok}, outcome) != CompetitorEditor::Ok ||
        outcome.addedKeys.isEmpty())
        return;
    tellList(outcome);
    m_shown.appendKey(outcome.addedKeys.first());
    // The new key was appended just before, so the last line is the new competitor's.
    m_shown.setSelected(m_shown.count() - 1);
    finishEdit();
}

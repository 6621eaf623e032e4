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
const QString NumberKey = QStringLiteral("NUMBER");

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

bool CompetitorCommands::numberTaken(const QString &number, const QStringList &own) const {
    const int column = m_table.columnOf(NumberKey);
    for (int row = 0; row < m_table.Count(); ++row)
        if (m_table.fieldRef(row, column) == number && !own.contains(m_table.KeyAt(row)))
            return true;
    return false;
}

QString CompetitorCommands::showUntilNumberFree(const QStringList &own, const QStringList &check) {
    for (;;) {
        const QString result = m_editor.run(m_dialog);
        if (!check.contains(result))
            return result;
        const QString number = m_editor.text(B::Number);
        if (number == TCompetitorTable::Blank || number == CompetitorEditor::Differs ||
            !numberTaken(number, own))
            return result;
        m_dialog.showError(ImpossibleOperationTitle(m_captions),
                           NumberInUseText(m_captions, number));
    }
}

void CompetitorCommands::store(int row, bool withNotStarted, bool keepDiffering) {
    try {
        for (int box : StoreOrder) {
            const auto value = m_editor.valueToStore(box);
            if (value || !keepDiffering)
                m_table.SetFieldValue(row, CompetitorEditor::keyOf(box),
                                      value.value_or(m_editor.text(box)));
        }
        if (withNotStarted)
            m_table.SetFieldValue(row, QStringLiteral("ISSTART"), m_editor.notStartedValue());
    } catch (const CompetitorIndexError &) {
        // A record without the current day's columns keeps what it could take.
    }
}

JournalResult CompetitorCommands::runJournal(const std::function<JournalResult()> &command) {
    return m_hooks.runJournal ? m_hooks.runJournal(command) : command();
}

void CompetitorCommands::finishEdit() {
    runJournal([this] { return m_journal.SaveChangesClick(); });
    if (m_hooks.rebuildSummary)
        m_hooks.rebuildSummary();
    if (m_hooks.focusSearch)
        m_hooks.focusSearch();
}

void CompetitorCommands::CompetListDblClick(bool allShown) {
    const QStringList shownKeys = m_shown.keys();
    int selected = m_shown.selected();
    if (allShown && selected < 0 && !shownKeys.isEmpty())
        selected = 0;
    if (selected < 0 || selected >= shownKeys.size())
        return;
    const QString editedKey = shownKeys.at(selected);
    const int editedRow = m_table.IndexOfKey(editedKey);
    if (editedRow < 0)
        return;

    m_editor.buildLists();
    m_editor.setMoveToVacantEnabled(true);
    m_editor.setNumberTickEnabled(true);
    m_editor.setNotStartedEnabled(true);
    m_editor.fillFrom(editedRow);
    const QStringList targets = allShown ? distinct(shownKeys) : QStringList{editedKey};
    const bool several = allShown && targets.size() > 1;
    if (several) {
        m_editor.setTicked(B::Number, false);
        m_editor.setNumberTickEnabled(false);
        m_editor.setMoveToVacantEnabled(false);
        m_editor.setNotStartedEnabled(false);
        for (const QString &key : targets) {
            const int row = m_table.IndexOfKey(key);
            if (row >= 0 && row != editedRow)
                m_editor.markDifferences(row);
        }
    }
    m_editor.setCaption(allShown ? CompetitorEditor::MultiLineCaption
                                 : CompetitorEditor::EditorCaption);

    // The number box cannot be typed in while several are edited: their number is written back
    // unchanged, so it is not checked against the others.
    const QStringList checked =
        several ? QStringList{} : QStringList{CompetitorEditor::Ok, CompetitorEditor::MoveToVacant};
    const QString result = showUntilNumberFree({editedKey}, checked);

    if (result == CompetitorEditor::DeleteCompetitor) {
        const int row = m_table.IndexOfKey(editedKey);
        if (row < 0)
            return;
        m_table.DeleteRow(row);
        CompetitorChanges gone;
        gone.removed = {editedKey};
        m_shown.noteChanges(gone);
        runJournal([this] { return m_journal.OptimizationClick(); });
        return;
    }
    if (result != CompetitorEditor::Ok && result != CompetitorEditor::MoveToVacant)
        return;

    CompetitorChanges edited;
    for (const QString &key : targets) {
        const int row = m_table.IndexOfKey(key);
        if (row < 0)
            continue;
        store(row, m_editor.notStartedEnabled(), true);
        m_journal.QueueChange(row);
        edited.changed.append(key);
    }
    m_shown.noteChanges(edited);
    finishEdit();
}

void CompetitorCommands::AddCompetitorClick() {
    m_editor.buildLists();
    m_editor.clearBoxes();
    m_editor.setNotStartedTicked(false);
    m_editor.setCaption(CompetitorEditor::EditorCaption);
    m_editor.setNumberTickEnabled(true);
    m_editor.setNotStartedEnabled(true);
    m_editor.setMoveToVacantEnabled(false);

    if (showUntilNumberFree({}, {CompetitorEditor::Ok}) != CompetitorEditor::Ok)
        return;

    const QString key = m_table.NewCompetitorKey();
    const int row = m_table.AddBlankRecord(key);
    store(row, true, false);
    m_journal.QueueChange(row);
    CompetitorChanges added;
    added.added = {key};
    m_shown.noteChanges(added);
    m_shown.appendKey(key);
    m_shown.setSelected(m_shown.count() - 1);
    finishEdit();
}

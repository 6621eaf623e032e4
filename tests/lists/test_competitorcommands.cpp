/*
 * Runs the add, edit, multi-line, move-to-vacant and delete commands against a real table, journal
 * and event file, with a script in place of the user. A test queues steps in ScriptedDialog and
 * then calls a click method of the commands; each showing of the editor runs one step before the
 * call returns. Rig owns the objects of one terminal, and OtherTerminal works on the same file
 * with its own table to produce changes from elsewhere. Results are checked in memory, in the
 * shown list and in a fresh load of the file.
 */
#include "competitorcommands.h"
#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "shownlist.h"
#include "testcaptions.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>
#include <optional>

namespace {
using B = CompetitorEditor::Box;
using Step = std::function<void(CompetitorEditor &)>;

// The user at the editor's window: each showing runs the next step of the script; a showing
// without one is the window's close box (nothing pressed).
class ScriptedDialog final : public EditorDialog {
public:
    // Returns as soon as the step has run, so whatever the step left in the editor is the outcome.
    // Both lists of seen texts grow by one per showing, which lets a test look at the second
    // opening with at(1).
    void showModal(CompetitorEditor &editor) override {
        ++shown;
        // What the user sees at each opening.
        seenNumbers.append(editor.text(B::Number));
        seenCaptions.append(editor.caption());
        if (script.empty())
            return;
        // Copied and removed before it runs, so a showing started from inside the step would take
        // the next one.
        const Step step = script.front();
        script.pop_front();
        step(editor);
    }
    // Title and text are kept as one string, so one comparison checks both: "Impossible
    // operation|Number 15 is taken: ...".
    void showError(const QString &title, const QString &text) override {
        errors.append(title + u'|' + text);
    }
    // The conflict question: answered from `choices`, one answer per question (none: Back).
    std::vector<MergeChoice> chooseValues(const std::vector<FieldConflict> &conflicts) override {
        // Recorded before the answer is looked up, so questions answered with Back are counted
        // too.
        asked.push_back(conflicts);
        if (choices.empty())
            return {};
        const std::optional<MergeChoice> choice = choices.front();
        choices.pop_front();
        if (!choice)
            return {};
        // The caller gets one choice per conflict, in the order of the conflicts; the script gives
        // the same choice to all of them.
        return std::vector<MergeChoice>(conflicts.size(), *choice);
    }
    // Only the key is recorded. The answer is the same for each question, and without a word from
    // the test it is "no".
    bool keepAsNew(const QString &key, const QStringList &) override {
        deletionsAsked << key;
        return keep;
    }
    // Questions are answered from `answers`, yes once they run out.
    bool confirm(const QString &question) override {
        questions.append(question);
        if (answers.empty())
            return true;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    std::deque<Step> script;
    std::deque<bool> answers;
    int shown = 0;
    std::vector<std::vector<FieldConflict>> asked;
    // An entry of std::nullopt is a Back that uses up its place, so {nullopt, Mine} goes back once
    // and then keeps the typed value.
    std::deque<std::optional<MergeChoice>> choices;
    QStringList deletionsAsked;
    bool keep = false;
    QStringList seenNumbers, seenCaptions, errors, questions;
};

// The step runs long after this call has returned, so box and text are captured by value.
Step type(int box, const QString &text) {
    return [=](CompetitorEditor &e) { e.setText(box, text); };
}
Step press(CompetitorEditor::Button button) {
    return [=](CompetitorEditor &e) { e.SaveBtnClick(button); };
}
// The steps are copied into a vector because the array behind an initializer list lives only as
// long as the call. They all run within one showing of the editor.
Step steps(std::initializer_list<Step> list) {
    const std::vector<Step> all(list);
    return [all](CompetitorEditor &e) {
        for (const Step &s : all)
            s(e);
    };
}

// Five competitors of an event of one day: NUMBER, CLASS, SURNAME, NAME, TEAM, MONEY.
const QList<QStringList> Event = {{"15", "M21", "Ivanov", "Ivan", "Lynx", "500"},
                                  {"16", "M21", "Petrov", "Petr", "Oka", "700"},
                                  {"17", "M21", "Sidorov", "Sid", "Tver", "600"},
                                  {"18", "W21", "Smith", "Jane", "Lynx", "400"},
                                  {"", "", "Nobody", "", "", ""}};

// The order of the members matters: each is built from ones declared above it, with the path taken
// from dir, the journal from table, settings and pump, and the commands from nearly all the rest.
// Destruction runs the other way, so the commands go before what they refer to.
struct Rig {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("event.riridur"));
    SleepingPump pump;
    TCompetitorTable table;
    TEventSettings settings;
    TEventJournal journal{table, settings, pump};
    TestCaptions captions;
    ShownList shown{table, captions.fieldLists().FieldKeys(), QLocale(QLocale::English)};
    CompetitorEditor editor{table, captions, {}, QLocale(QLocale::English)};
    ScriptedDialog dialog;
    CompetitorCommands commands{table, journal, shown, editor, dialog, captions};
    int summaryRebuilds = 0, searchFocused = 0;

    Rig() {
        const QStringList keys = {"NUMBER", "CLASS", "SURNAME", "NAME", "TEAM", "MONEY"};
        for (const QStringList &fields : Event) {
            // The record is added before the next key is asked for, so that each competitor gets a
            // key of its own.
            const int row = table.AddBlankRecord(table.NewCompetitorKey());
            for (int f = 0; f < fields.size(); ++f)
                table.SetFieldValue(row, keys[f], fields[f]);
        }
        // Writes the five competitors to the file and gives the journal its path. Tests that open
        // the file from another terminal or reload it depend on this.
        QVERIFY(journal.OptimizationClick([this] { return path; }).ok);
        // Needs the rows in the table; before this the shown list does not know them.
        shown.rebuild();
        CompetitorCommands::Hooks hooks;
        // The hooks only count, so a test can tell that a command finished its work once and that
        // a cancelled one did nothing.
        hooks.rebuildSummary = [this] { ++summaryRebuilds; };
        hooks.focusSearch = [this] { ++searchFocused; };
        commands.setHooks(hooks);
    }
    // Looks only among the competitors shown. A number that is not there leaves the selection as
    // it was.
    void select(const QString &number) {
        for (int i = 0; i < shown.count(); ++i)
            if (field(shown.keys().at(i), "NUMBER") == number)
                shown.setSelected(i);
    }
    QString field(const QString &key, const char *field) const {
        return table.FieldValue(table.IndexOfKey(key), QString::fromLatin1(field));
    }
    // Searches the whole table, shown or not, and returns the first match. The text for no match
    // differs from a blank field, which reads as one space, so a lost competitor cannot pass for a
    // blank value.
    QString fieldOf(const QString &number, const char *name) const {
        for (int row = 0; row < table.Count(); ++row)
            if (table.FieldValue(row, QStringLiteral("NUMBER")) == number)
                return table.FieldValue(row, QString::fromLatin1(name));
        return QStringLiteral("<missing>");
    }
    // The competitors of the file as a fresh terminal loads them, by key.
    QHash<QString, QStringList> reloaded() const {
        SleepingPump p;
        TCompetitorTable t;
        TEventSettings s;
        TEventJournal j(t, s, p);
        j.setDatabasePath(path);
        // A failed load gives an empty result, which cannot equal the contents of a table with
        // competitors, so the comparison fails.
        if (!j.loadAllWithoutWriting().ok)
            return {};
        QHash<QString, QStringList> byKey;
        for (int row = 0; row < t.Count(); ++row)
            byKey.insert(t.KeyAt(row), t.Fields(row));
        return byKey;
    }
    // Has the same form as reloaded(), so that the two compare directly. Going by key keeps the
    // order of the rows out of the comparison.
    QHash<QString, QStringList> inMemory() const {
        QHash<QString, QStringList> byKey;
        for (int row = 0; row < table.Count(); ++row)
            byKey.insert(table.KeyAt(row), table.Fields(row));
        return byKey;
    }
};
// Another terminal on the rig's file.
struct OtherTerminal {
    SleepingPump pump;
    TCompetitorTable table;
    TEventSettings settings;
    TEventJournal journal{table, settings, pump};
    explicit OtherTerminal(const QString &path) {
        journal.setDatabasePath(path);
        // QVERIFY leaves the function it stands in with a plain return. Wrapped in a lambda, it
        // can be used in any function here, also in field(), which returns a value.
        [&] { QVERIFY(journal.LoadAllClick().ok); }();
    }
    // Saves before it returns, so a test can call it in the middle of an editor step and know that
    // the file has changed under the open editor.
    void set(const QString &key, const QString &field, const QString &value) {
        const int row = table.IndexOfKey(key);
        table.SetFieldValue(row, field, value);
        journal.QueueChange(row);
        [&] { QVERIFY(journal.SaveChangesClick().ok); }();
    }
    QString field(const QString &key, const QString &field) {
        // Brings in what other terminals have written since the last look; without it the value
        // would be the one this terminal loaded earlier.
        [&] { QVERIFY(journal.ClockPanelClick().ok); }();
        return table.FieldValue(table.IndexOfKey(key), field);
    }
};

} // namespace

class TestCompetitorCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Keeping one's own number is accepted; another's is refused with the message and the
    // window opens again with the typed texts; blank numbers are never compared.
    void numberInUse_data() {
        // The edit rows work on the competitor with number 15, so 15 is its own number there but a
        // taken one when adding. The third column is how often the window must refuse and open
        // again.
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("refusals");
        QTest::newRow("edit, own number") << false << "15" << 0;
        QTest::newRow("edit, another's") << false << "16" << 1;
        QTest::newRow("edit, blank") << false << "" << 0;
        QTest::newRow("edit, free") << false << "99" << 0;
        QTest::newRow("add, taken") << true << "15" << 1;
        QTest::newRow("add, blank") << true << "" << 0;
        QTest::newRow("add, free") << true << "99" << 0;
    }
    void numberInUse() {
        QFETCH(bool, add);
        QFETCH(QString, typed);
        QFETCH(int, refusals);
        Rig rig;
        rig.select(QStringLiteral("15"));
        rig.editor.setTicked(B::Number, true);
        rig.dialog.script.push_back(
            steps({type(B::Number, typed), type(B::Surname, QStringLiteral("Kuznetsov")),
                   press(CompetitorEditor::Button::Save)}));
        // After a refusal the user takes a free number.
        rig.dialog.script.push_back(
            steps({type(B::Number, QStringLiteral("42")), press(CompetitorEditor::Button::Save)}));
        const int before = rig.table.Count();
        if (add)
            rig.commands.AddCompetitorClick();
        else
            rig.commands.CompetListDblClick(false);
        QCOMPARE(rig.dialog.shown, 1 + refusals);
        QCOMPARE(rig.dialog.errors.size(), refusals);
        if (refusals) {
            // The holder is named: the number 15 is Ivanov's, 16 Petrov's.
            const QString holder = typed == QLatin1String("15")
                                       ? QStringLiteral("Ivanov Ivan, M21")
                                       : QStringLiteral("Petrov Petr, M21");
            QCOMPARE(rig.dialog.errors.first(),
                     "Impossible operation|Number " + typed + " is taken: " + holder);
            // The second showing had the typed texts.
            QCOMPARE(rig.dialog.seenNumbers.at(1), typed);
        }
        // The number expected in the end: 42 after a refusal, one space for an empty box,
        // otherwise the typed text. For "edit, another's" 16 is refused and 42 is stored.
        const QString number = refusals ? QStringLiteral("42") : typed.isEmpty() ? " " : typed;
        QCOMPARE(rig.table.Count(), before + (add ? 1 : 0));
        // A new competitor stands last in the shown list, while an edited one is still the
        // selected row.
        const QString key =
            add ? rig.shown.keys().last() : rig.shown.keys().at(rig.shown.selected());
        QCOMPARE(rig.field(key, "NUMBER"), number);
        QCOMPARE(rig.field(key, "SURNAME"), QStringLiteral("Kuznetsov"));
        QCOMPARE(rig.reloaded(), rig.inMemory());
        // Once in total, also when the window was shown twice: the refused attempt does not count.
        QCOMPARE(rig.summaryRebuilds, 1);
        QCOMPARE(rig.searchFocused, 1);
    }

    // Closing the window with its own close box is cancel, also after an earlier "OK" and in
    // the window that reopened for a number in use.
    void closeBoxCancels() {
        Rig rig;
        rig.select(QStringLiteral("15"));
        rig.editor.setTicked(B::Number, true);
        // The first edit ends with Save, so the editor's result is Ok when the next one opens. If
        // that result were carried over, the close box would save "Changed".
        rig.dialog.script.push_back(press(CompetitorEditor::Button::Save));
        rig.commands.CompetListDblClick(false);
        QCOMPARE(rig.editor.result(), CompetitorEditor::Ok);
        const auto before = rig.inMemory();

        rig.dialog.script.push_back(type(B::Surname, QStringLiteral("Changed"))); // close box
        rig.commands.CompetListDblClick(false);
        // 16 belongs to Petrov, so this save is refused. The step after it types into the reopened
        // window and presses nothing.
        rig.dialog.script.push_back(
            steps({type(B::Number, QStringLiteral("16")), press(CompetitorEditor::Button::Save)}));
        rig.dialog.script.push_back(type(B::Surname, QStringLiteral("Changed"))); // close box
        rig.commands.CompetListDblClick(false);
        QCOMPARE(rig.dialog.errors.size(), 1);
        rig.commands.AddCompetitorClick(); // closed at once
        QCOMPARE(rig.inMemory(), before);
        QCOMPARE(rig.journal.PendingChanges(), QStringList());
        // The one rebuild is from the first save; the three closed windows add none.
        QCOMPARE(rig.summaryRebuilds, 1);
    }

    // Three of one class with different clubs: class shows, club and the rest differ; saving
    // writes the typed boxes into all three and leaves each club as it was.
    void multiLine() {
        // Whole-cell search for M21 in the class column leaves 15, 16 and 17; the W21 competitor
        // and the one without a class are outside the edit.
        Rig rig;
        rig.shown.setSearchField(QStringLiteral("CLASS"));
        rig.shown.setWholeCell(true);
        rig.shown.setSearchText(QStringLiteral("M21"));
        QCOMPARE(rig.shown.count(), 3);
        // The number tick is set beforehand to show that the editor for several clears and
        // disables it, since one number cannot go to three competitors.
        rig.editor.setTicked(B::Number, true);
        rig.editor.setNotStartedTicked(false);
        rig.dialog.script.push_back([](CompetitorEditor &e) {
            QCOMPARE(e.caption(), CompetitorEditor::MultiLineCaption);
            QCOMPARE(e.text(B::Class), QStringLiteral("M21"));
            QCOMPARE(e.text(B::Team), CompetitorEditor::Differs);
            QCOMPARE(e.text(B::Number), CompetitorEditor::Differs);
            QVERIFY(e.numberRed());
            QCOMPARE(e.text(B::Money), CompetitorEditor::Differs);
            // A field that is blank in all three shows as an empty box; the Differs text is only
            // for values that are not the same.
            QCOMPARE(e.text(B::Region), QString()); // all blank
            QCOMPARE(e.text(B::Start), QString());
            QVERIFY(!e.ticked(B::Number));
            QVERIFY(!e.tickEnabled(B::Number));
            QVERIFY(!e.moveToVacantEnabled());
            QVERIFY(!e.deleteEnabled());
            QVERIFY(!e.notStartedEnabled());
            e.setText(B::Region, QStringLiteral("North"));
            e.setText(B::Zabeg, QStringLiteral("2"));
            // Set although the box is disabled; the checks after the save show that this has no
            // effect.
            e.setNotStartedTicked(true);
            e.SaveBtnClick(CompetitorEditor::Button::Save);
        });
        rig.commands.CompetListDblClick(true);
        QCOMPARE(rig.dialog.shown, 1);
        const QStringList teams = {"Lynx", "Oka", "Tver"};
        const QStringList fees = {"500", "700", "600"};
        for (int i = 0; i < 3; ++i) {
            const QString number = QString::number(15 + i);
            // Team and fee showed the Differs text and were not typed in, so each competitor must
            // keep its own value, and the text itself must never be stored.
            QCOMPARE(rig.fieldOf(number, "TEAM"), teams[i]);
            QCOMPARE(rig.fieldOf(number, "MONEY"), fees[i]);
            QCOMPARE(rig.fieldOf(number, "REGION"), QStringLiteral("North"));
            QCOMPARE(rig.fieldOf(number, "ZABEG"), QStringLiteral("2"));
            QCOMPARE(rig.fieldOf(number, "CLASS"), QStringLiteral("M21"));
            // The not-started box was disabled: the mark stays as it was.
            QCOMPARE(rig.fieldOf(number, "ISSTART"), QStringLiteral(" "));
        }
        // Number 18 was not in the shown list, so the new region must not reach it.
        QCOMPARE(rig.fieldOf(QStringLiteral("18"), "REGION"), QStringLiteral(" "));
        QCOMPARE(rig.reloaded(), rig.inMemory());
    }

    // The count button with one competitor shown edits it as one, numbers checked.
    void multiLineOfOne() {
        Rig rig;
        rig.shown.setSearchText(QStringLiteral("Smith"));
        QCOMPARE(rig.shown.count(), 1);
        rig.editor.setTicked(B::Number, true);
        // 15 is Ivanov's, so the save is refused. The script is then empty and the second showing
        // is closed without a change, which is why Smith still has 18.
        rig.dialog.script.push_back(
            steps({type(B::Number, QStringLiteral("15")), press(CompetitorEditor::Button::Save)}));
        rig.commands.CompetListDblClick(true);
        QCOMPARE(rig.dialog.seenCaptions.first(), CompetitorEditor::MultiLineCaption);
        QCOMPARE(rig.dialog.errors.size(), 1);
        QCOMPARE(rig.fieldOf(QStringLiteral("18"), "SURNAME"), QStringLiteral("Smith"));
    }

    void moveToVacant() {
        Rig rig;
        rig.select(QStringLiteral("16"));
        // The first F8 is answered "no": nothing changes and the window stays.
        rig.dialog.answers = {false, true};
        rig.dialog.script.push_back([](CompetitorEditor &e) {
            // The key counts as handled even when the question is answered "no"; only the second
            // F8, answered "yes", finishes the editor.
            QVERIFY(e.functionKey(Qt::Key_F8));
            QVERIFY(!e.isFinished());
            QCOMPARE(e.text(B::Surname), QStringLiteral("Petrov"));
            QVERIFY(e.functionKey(Qt::Key_F8));
        });
        rig.commands.CompetListDblClick(false);
        QCOMPARE(rig.dialog.questions.size(), 2);
        // The person's data go, but the place stays: surname and team are blank, while number 16,
        // the class and the fee of 700 remain.
        QCOMPARE(rig.fieldOf(QStringLiteral("16"), "SURNAME"), QStringLiteral(" "));
        QCOMPARE(rig.fieldOf(QStringLiteral("16"), "TEAM"), QStringLiteral(" "));
        QCOMPARE(rig.fieldOf(QStringLiteral("16"), "CLASS"), QStringLiteral("M21"));
        QCOMPARE(rig.fieldOf(QStringLiteral("16"), "MONEY"), QStringLiteral("700"));
        QCOMPARE(rig.reloaded(), rig.inMemory());
    }

    // Only a competitor without a class can be deleted: F8 then deletes, and the file is
    // compacted without it.
    void deleteCompetitor() {
        Rig rig;
        // Row 4 is Nobody, the one without a class. The position in the shown list is looked up by
        // key, because that list has an order of its own.
        const int nobody = rig.shown.keys().indexOf(rig.table.KeyAt(4));
        rig.shown.setSelected(nobody);
        // Kept before the deletion, as row 4 no longer exists afterwards.
        const QString key = rig.table.KeyAt(4);
        rig.dialog.script.push_back([](CompetitorEditor &e) {
            QVERIFY(e.deleteEnabled());
            QVERIFY(!e.moveToVacantEnabled());
            QVERIFY(e.functionKey(Qt::Key_F8));
        });
        rig.commands.CompetListDblClick(false);
        QCOMPARE(rig.table.Count(), 4);
        QVERIFY(rig.table.IndexOfKey(key) < 0);
        QVERIFY(!rig.shown.keys().contains(key));
        const auto file = rig.reloaded();
        // Read from the file itself: the record must be gone there too, or the next load would
        // bring the competitor back.
        QCOMPARE(file.size(), 4);
        QCOMPARE(file, rig.inMemory());
    }

    // Adding with an empty number box gives a blank number and the next key; the new
    // competitor is selected at the end of the list; results other than "OK" add nothing.
    void add_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("adds");
        // Only Save may add. The other three buttons are pressed with the same boxes filled in, so
        // typed data alone must not create a competitor.
        QTest::newRow("save") << int(CompetitorEditor::Button::Save) << true;
        QTest::newRow("cancel") << int(CompetitorEditor::Button::Exit) << false;
        QTest::newRow("delete") << int(CompetitorEditor::Button::Delete) << false;
        QTest::newRow("vacant") << int(CompetitorEditor::Button::MoveToVacant) << false;
    }
    void add() {
        QFETCH(int, button);
        QFETCH(bool, adds);
        Rig rig;
        // Asking for the key does not reserve it: the add below is expected to get this same key,
        // and after the other buttons it must still be absent.
        const QString next = rig.table.NewCompetitorKey();
        // A tick left from an earlier use; the step checks that opening the window for a new
        // competitor clears it.
        rig.editor.setNotStartedTicked(true);
        rig.dialog.script.push_back([button](CompetitorEditor &e) {
            for (int b = 0; b < B::BoxCount; ++b)
                QCOMPARE(e.text(b), QString());
            QVERIFY(!e.notStartedTicked());
            e.setText(B::Class, QStringLiteral("w21"));
            // Leaving the class box turns w21 into W21. The year is typed without leaving its box,
            // and 07 must still be stored as 2007.
            e.leaveBox(B::Class);
            e.setText(B::Surname, QStringLiteral("Новикова"));
            e.setText(B::BornYear, QStringLiteral("07"));
            e.setNotStartedTicked(true);
            e.SaveBtnClick(CompetitorEditor::Button(button));
        });
        rig.commands.AddCompetitorClick();
        QCOMPARE(rig.table.Count(), adds ? 6 : 5);
        QCOMPARE(rig.table.IndexOfKey(next) >= 0, adds);
        // The checks below concern the new competitor, which exists only after Save.
        if (!adds)
            return;
        QCOMPARE(rig.field(next, "NUMBER"), QStringLiteral(" "));
        QCOMPARE(rig.field(next, "CLASS"), QStringLiteral("W21"));
        QCOMPARE(rig.field(next, "BORNYEAR"), QStringLiteral("2007"));
        QCOMPARE(rig.field(next, "ISSTART"), QStringLiteral("Not started"));
        QCOMPARE(rig.shown.keys().last(), next);
        QCOMPARE(rig.shown.selected(), rig.shown.count() - 1);
        QCOMPARE(rig.reloaded(), rig.inMemory());
    }

    // Editing writes only the edited competitor; the list redraws it.
    void editOne() {
        Rig rig;
        rig.select(QStringLiteral("17"));
        const QString key = rig.shown.keys().at(rig.shown.selected());
        rig.editor.setTicked(B::Start, true);
        rig.dialog.script.push_back([](CompetitorEditor &e) {
            QCOMPARE(e.caption(), CompetitorEditor::EditorCaption);
            QCOMPARE(e.text(B::Surname), QStringLiteral("Sidorov"));
            QVERIFY(e.moveToVacantEnabled());
            e.setText(B::Start, QStringLiteral("10:30:00"));
            e.setText(B::Team, QStringLiteral("oka"));
            // Leaving the box changes the typed oka to Oka, the spelling another competitor's team
            // already has.
            e.leaveBox(B::Team);
            e.setNotStartedTicked(true);
            // No button is pressed in this step: Enter in this box is what saves and closes the
            // editor.
            e.enterPressed(B::Zabeg);
        });
        // The spy has to exist before the command runs, since it records only signals sent after
        // it was made.
        QSignalSpy edited(&rig.shown, &ShownList::rowsEdited);
        const auto before = rig.inMemory();
        rig.commands.CompetListDblClick(false);
        QCOMPARE(rig.field(key, "START"), QStringLiteral("10:30:00"));
        QCOMPARE(rig.field(key, "TEAM"), QStringLiteral("Oka"));
        QCOMPARE(rig.field(key, "ISSTART"), QStringLiteral("Not started"));
        QCOMPARE(edited.size(), 1);
        QCOMPARE(edited.first().first().toStringList(), QStringList{key});
        // With the edited key taken out of both snapshots, the rest must be equal, so a write into
        // any other row fails the test.
        auto after = rig.inMemory();
        after.remove(key);
        auto others = before;
        others.remove(key);
        QCOMPARE(after, others);
        QCOMPARE(rig.reloaded(), rig.inMemory());
    }

    // A's editor was opened before B changed the class; A changes the year and saves: B's
    // class stays, in A's table and in the file. The open editor hears of B's change.
    void staleEditorKeepsTheOtherTerminalsChange() {
        Rig rig;
        rig.select(QStringLiteral("15"));
        const QString key = rig.shown.keys().at(rig.shown.selected());
        // Loads the file before the editor opens, so both terminals start from class M21.
        OtherTerminal b(rig.path);
        rig.dialog.script.push_back([&](CompetitorEditor &e) {
            // Written to the file while the editor is open and still holds the old class.
            b.set(key, QStringLiteral("CLASS"), QStringLiteral("M35"));
            // Row 3 is Smith, not the competitor being edited, so the open editor must show no
            // notice.
            rig.commands.noteChangedElsewhere({false, {}, {rig.table.KeyAt(3)}, {}});
            QCOMPARE(e.elsewhere(), CompetitorEditor::Elsewhere::None); // another competitor
            rig.commands.noteChangedElsewhere({false, {}, {key}, {}});
            QCOMPARE(e.elsewhere(), CompetitorEditor::Elsewhere::Changed);
            QCOMPARE(e.elsewhereText(), QStringLiteral("Changed on another terminal"));
            e.setText(B::BornYear, QStringLiteral("1988"));
            e.SaveBtnClick(CompetitorEditor::Button::Save);
        });
        rig.commands.CompetListDblClick(false);
        // The two terminals changed different fields, class and year, so there is nothing to
        // choose between and no question may come.
        QVERIFY(rig.dialog.asked.empty());
        QCOMPARE(rig.field(key, "CLASS"), QStringLiteral("M35"));
        QCOMPARE(rig.field(key, "BORNYEAR"), QStringLiteral("1988"));
        QCOMPARE(b.field(key, QStringLiteral("CLASS")), QStringLiteral("M35"));
        QCOMPARE(b.field(key, QStringLiteral("BORNYEAR")), QStringLiteral("1988"));
        QCOMPARE(rig.reloaded(), rig.inMemory());
    }

    // The multi-line editor over three of one class writes only the region it was given: the
    // club another terminal gave one of them meanwhile stays.
    void multiLineKeepsTheOtherTerminalsChange() {
        Rig rig;
        rig.shown.setSearchField(QStringLiteral("CLASS"));
        rig.shown.setWholeCell(true);
        rig.shown.setSearchText(QStringLiteral("M21"));
        // A copy taken before the edit, so the same three competitors are checked whatever the
        // list does later.
        const QStringList keys = rig.shown.keys();
        QCOMPARE(keys.size(), 3);
        OtherTerminal b(rig.path);
        rig.dialog.script.push_back([&](CompetitorEditor &e) {
            // Changes the second of the three while the editor is open. The team box is left
            // alone, so the save must not put the old club back.
            b.set(keys.at(1), QStringLiteral("TEAM"), QStringLiteral("Volga"));
            e.setText(B::Region, QStringLiteral("North"));
            e.SaveBtnClick(CompetitorEditor::Button::Save);
        });
        rig.commands.CompetListDblClick(true);
        QVERIFY(rig.dialog.asked.empty());
        for (const QString &key : keys)
            QCOMPARE(b.field(key, QStringLiteral("REGION")), QStringLiteral("North"));
        QCOMPARE(b.field(keys.at(1), QStringLiteral("TEAM")), QStringLiteral("Volga"));
        QCOMPARE(rig.reloaded(), rig.inMemory());
    }

    // Both changed the class: the window asks with both values; an answer of nothing goes back
    // to the editor with the typed texts, and the next answer is written.
    void classChangedOnBothTerminalsIsAsked_data() {
        QTest::addColumn<MergeChoice>("choice");
        QTest::addColumn<QString>("written");
        // Theirs keeps M35, which the other terminal stored first; Mine replaces it with the typed
        // M40.
        QTest::newRow("theirs") << MergeChoice::Theirs << QStringLiteral("M35");
        QTest::newRow("mine") << MergeChoice::Mine << QStringLiteral("M40");
    }
    void classChangedOnBothTerminalsIsAsked() {
        QFETCH(MergeChoice, choice);
        QFETCH(QString, written);
        Rig rig;
        rig.select(QStringLiteral("15"));
        const QString key = rig.shown.keys().at(rig.shown.selected());
        OtherTerminal b(rig.path);
        rig.dialog.script.push_back([&](CompetitorEditor &e) {
            // Both start from M21 and now differ, M35 in the file and M40 in the box, which is
            // what makes a conflict.
            b.set(key, QStringLiteral("CLASS"), QStringLiteral("M35"));
            e.setText(B::Class, QStringLiteral("M40"));
            e.SaveBtnClick(CompetitorEditor::Button::Save);
        });
        // Runs because the first question was answered with Back. The typed class must still be in
        // the box, and saving again brings the same question.
        rig.dialog.script.push_back([&](CompetitorEditor &e) {
            QCOMPARE(e.text(B::Class), QStringLiteral("M40"));
            e.SaveBtnClick(CompetitorEditor::Button::Save);
        });
        // One entry for each of the two questions: Back first, then the choice under test.
        rig.dialog.choices = {std::nullopt, choice};
        rig.commands.CompetListDblClick(false);
        QCOMPARE(rig.dialog.shown, 2);
        QCOMPARE(rig.dialog.asked.size(), size_t(2));
        // Key, field, the other terminal's value, the typed value and the competitor's name. Both
        // questions must offer the same, so Back has written nothing and lost nothing.
        const std::vector<FieldConflict> offered{{key, QStringLiteral("CLASS"),
                                                  QStringLiteral("M35"), QStringLiteral("M40"),
                                                  QStringLiteral("Ivanov Ivan")}};
        QCOMPARE(rig.dialog.asked.front(), offered);
        QCOMPARE(rig.dialog.asked.back(), offered);
        QCOMPARE(rig.field(key, "CLASS"), written);
        QCOMPARE(b.field(key, QStringLiteral("CLASS")), written);
        QCOMPARE(rig.reloaded(), rig.inMemory());
    }

    // Deleted on B while A edits it: A is asked, and keeping makes a new competitor from what
    // A opened and typed, listed and selectable on A, read by B.
    void deletedElsewhereKeptAsNew() {
        Rig rig;
        rig.select(QStringLiteral("16"));
        const QString key = rig.shown.keys().at(rig.shown.selected());
        OtherTerminal b(rig.path);
        // The answer to the question about the deleted competitor has to be set before the editor
        // runs, as the question comes within the click.
        rig.dialog.keep = true;
        rig.dialog.script.push_back([&](CompetitorEditor &e) {
            b.table.DeleteRow(b.table.IndexOfKey(key));
            // Writes the file anew without the deleted row. No path is given, because this journal
            // has had one since it loaded.
            QVERIFY(b.journal.OptimizationClick().ok);
            e.setText(B::Phone, QStringLiteral("555"));
            e.SaveBtnClick(CompetitorEditor::Button::Save);
        });
        rig.commands.CompetListDblClick(false);
        QCOMPARE(rig.dialog.deletionsAsked, QStringList{key});
        // The old key stays deleted; the kept competitor gets a new one and stands last in the
        // list.
        QCOMPARE(rig.table.IndexOfKey(key), -1);
        QVERIFY(!rig.shown.keys().contains(key));
        const QString kept = rig.shown.keys().last();
        // The surname comes from what the editor had opened and the phone from what was typed, so
        // both parts must reach the new record.
        QCOMPARE(rig.field(kept, "SURNAME"), QStringLiteral("Petrov"));
        QCOMPARE(rig.field(kept, "PHONE"), QStringLiteral("555"));
        QCOMPARE(b.field(kept, QStringLiteral("PHONE")), QStringLiteral("555"));
        QCOMPARE(rig.reloaded(), rig.inMemory());
    }

    // Opening the editor for several competitors asks with their count; a "no" opens nothing.
    // Saving more than a few at once asks again, and a "no" there keeps the window open.
    void multiLineAsksTheCount_data() {
        QTest::addColumn<int>("extra"); // competitors added to the five
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("saved");
        const QString open = QStringLiteral("Change %1 competitors?");
        const QString save = QStringLiteral("Save the changes in all %1 competitors?");
        // Opening always asks here. A second question comes only from 21 competitors on: 15 extra
        // make 20 and are saved at once, 16 make 21 and are asked about.
        QTest::newRow("5, no") << 0 << QList<bool>{false} << QStringList{open.arg(5)} << false;
        QTest::newRow("5, yes: saved unasked")
            << 0 << QList<bool>{true} << QStringList{open.arg(5)} << true;
        QTest::newRow("21, no to the save, then yes")
            << 16 << QList<bool>{true, false, true}
            << QStringList{open.arg(21), save.arg(21), save.arg(21)} << true;
        QTest::newRow("20: saved unasked")
            << 15 << QList<bool>{true} << QStringList{open.arg(20)} << true;
    }
    void multiLineAsksTheCount() {
        QFETCH(int, extra);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, saved);
        Rig rig;
        CompetitorChanges added;
        for (int i = 0; i < extra; ++i) {
            // The key goes into the list of changes and into the table before the next one is
            // asked for, so no two extra competitors share a key.
            added.added.append(rig.table.NewCompetitorKey());
            const int row = rig.table.AddBlankRecord(added.added.last());
            rig.table.SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("Extra"));
        }
        // The shown list is told of the new keys and then rebuilt. No search is set, so the editor
        // opens for all 5 + extra competitors.
        rig.shown.noteChanges(added);
        rig.shown.rebuild();
        rig.dialog.answers.assign(answers.cbegin(), answers.cend());
        // Set inside the step and read after the click. It stays false when the opening question
        // is answered "no", as the step then never runs.
        bool closedByFirstSave = false;
        rig.dialog.script.push_back([&](CompetitorEditor &e) {
            e.setText(B::Comment, QStringLiteral("paid"));
            e.SaveBtnClick(CompetitorEditor::Button::Save);
            closedByFirstSave = e.isFinished();
            // The first save was answered "no", so the window is still open and the same button is
            // pressed again. For 21 this makes three questions: open yes, save no, save yes.
            if (!closedByFirstSave)
                e.SaveBtnClick(CompetitorEditor::Button::Save);
        });
        rig.editor.setTicked(B::Comment, true);
        rig.commands.CompetListDblClick(true);
        QCOMPARE(rig.dialog.questions, questions);
        // Three questions mean that the first save was turned down; with fewer, it must have
        // closed the window.
        if (rig.dialog.shown)
            QCOMPARE(closedByFirstSave, questions.size() < 3);
        QCOMPARE(rig.dialog.shown, answers.first() ? 1 : 0);
        int paid = 0;
        // Counts over the whole table, so the result is all or nothing: 21 paid with 16 extra, or
        // 0 when the editor never opened.
        for (int row = 0; row < rig.table.Count(); ++row)
            paid += rig.table.FieldValue(row, QStringLiteral("COMMENT")) == QStringLiteral("paid");
        QCOMPARE(paid, saved ? 5 + extra : 0);
    }

    // With an empty list neither the double click nor the count button may open the editor, since
    // there is no competitor to load into it.
    void nothingSelected() {
        Rig rig;
        rig.shown.setSearchText(QStringLiteral("no such competitor"));
        QCOMPARE(rig.shown.count(), 0);
        rig.commands.CompetListDblClick(false);
        rig.commands.CompetListDblClick(true);
        QCOMPARE(rig.dialog.shown, 0);
    }
};

// The dialog is scripted and no widget is made, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestCompetitorCommands)
#include "test_competitorcommands.moc"

/*
 * Runs two terminals against one event file and checks what each save leaves in the file and in
 * both tables. A terminal pairs a competitor table with a journal: loading fills the table, an
 * edit captures the value that table holds, and a save merges the edit with whatever the other
 * terminal has written since. The usual order is to build A's edit, let B save, save A's request,
 * then read the result through B or a newly loaded terminal. Scripted answers stand in for the
 * user and record each question, so a test can also prove that nothing was asked.
 */
#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "mergedsave.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString ClassKey = QStringLiteral("CLASS");
const QString YearKey = QStringLiteral("BORNYEAR");
const QString NumberKey = QStringLiteral("NUMBER");

// Both calls return at once, so the journal neither pauses the test nor runs events through this
// pump.
class NoWaitPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int) override {}
};

// The user's answers, scripted; each question may let another terminal act first.
class ScriptedQuestions final : public MergeQuestions {
public:
    // One element per call of chooseValues, so its size counts the rounds of questions and not the
    // conflicts in them.
    std::vector<std::vector<FieldConflict>> asked;
    QStringList deletionsAsked;
    // When left unset, chooseValues returns an empty list, which a save with conflicts takes as a
    // cancelled question.
    std::function<std::vector<MergeChoice>(const std::vector<FieldConflict> &)> choose;
    bool keep = false;

    std::vector<MergeChoice> chooseValues(const std::vector<FieldConflict> &conflicts) override {
        // Recorded before choose runs, so a script can read asked.size() to learn which round it
        // is in: it is already 1 during the first question.
        asked.push_back(conflicts);
        return choose ? choose(conflicts) : std::vector<MergeChoice>{};
    }
    bool keepAsNew(const QString &key, const QStringList &) override {
        deletionsAsked << key;
        return keep;
    }
};

// One terminal on the shared file.
struct Terminal {
    // The journal is built with the table, settings and pump, so these three must stay declared
    // above it: members are constructed in declaration order.
    TCompetitorTable table;
    TEventSettings settings;
    NoWaitPump pump;
    TEventJournal journal{table, settings, pump};

    explicit Terminal(const QString &path) {
        journal.setDatabasePath(path);
        const JournalResult r = journal.LoadAllClick();
        // A constructor has no result to hand back, so a failed load just leaves a warning, and
        // the checks that follow fail on the missing values.
        if (!r.ok)
            qWarning("load failed: %s", qPrintable(r.error));
    }
    // An absent key gives a null string instead of a lookup at row -1, so a comparison with an
    // expected value fails cleanly.
    QString value(const QString &key, const QString &field) const {
        const int row = table.IndexOfKey(key);
        return row < 0 ? QString() : table.FieldValue(row, field);
    }
    // Unlike value, this passes the row on unchecked, so the key must still be in this terminal's
    // table.
    QStringList record(const QString &key) const { return table.Fields(table.IndexOfKey(key)); }
    // An edit of one field, begun from what this terminal holds now.
    FieldEdit edit(const QString &key, const QString &field, const QString &mine) const {
        // The third member is the value the edit started from. It comes from this terminal's own
        // table, so it stays the old one even if another terminal has saved since, and that is
        // what lets the merge notice a change.
        return {key, field, value(key, field), mine};
    }
    // The request is taken by value, so a test that passes a named request keeps its own copy.
    // Questions may be null where the test expects no conflict and no deletion.
    MergedSave::Outcome save(MergeRequest request, MergeQuestions *questions = nullptr) {
        return MergedSave(table, journal, questions).save(std::move(request));
    }
    // The opened record is read here, at save time, not when the edit was built. Tests that need
    // the earlier record fill the request themselves.
    MergedSave::Outcome saveOne(const FieldEdit &edit, MergeQuestions *questions = nullptr) {
        MergeRequest request;
        request.edits = {edit};
        request.opened.insert(edit.key, record(edit.key));
        return save(request, questions);
    }
    // A failing QVERIFY returns from this helper alone; the calling test is marked as failed but
    // runs on.
    void sync() { QVERIFY(journal.ClockPanelClick().ok); }
};

} // namespace

class TestMergedSave : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QString m_key;   // one competitor: "Yudina", W21, 1990, number 9999
    QString m_other; // "Orlov", M21, number 17

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so every case starts with a
    // new directory and a file of exactly two competitors, whatever the previous case wrote.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(QStringLiteral("event.riridur"));
        TCompetitorTable table;
        TEventSettings settings;
        NoWaitPump pump;
        TEventJournal maker(table, settings, pump);
        // Returns the generated key, since tests address competitors by key and rows can shift
        // when one is deleted.
        const auto add = [&](const QString &surname, const QString &name, const QString &cls,
                             const QString &year, const QString &number) {
            const QString key = table.NewCompetitorKey();
            const int row = table.AddBlankRecord(key);
            table.SetFieldValue(row, QStringLiteral("SURNAME"), surname);
            table.SetFieldValue(row, QStringLiteral("NAME"), name);
            table.SetFieldValue(row, ClassKey, cls);
            table.SetFieldValue(row, YearKey, year);
            table.SetFieldValue(row, NumberKey, number);
            return key;
        };
        m_key = add(QStringLiteral("Yudina"), QStringLiteral("Anna"), QStringLiteral("W21"),
                    QStringLiteral("1990"), QStringLiteral("9999"));
        m_other = add(QStringLiteral("Orlov"), QStringLiteral("Ivan"), QStringLiteral("M21"),
                      QStringLiteral("1985"), QStringLiteral("17"));
        // No path was set on this journal, so the callback supplies it. Terminals set theirs in
        // the constructor and call the same method without an argument.
        QVERIFY(maker.OptimizationClick([this] { return m_path; }).ok);
    }

    // A opens the editor, B changes the class and saves, then A saves the year it changed:
    // both changes are in the file, and each terminal reads the other's.
    void fieldsChangedOnBothSidesBothSurvive() {
        Terminal a(m_path), b(m_path);
        const FieldEdit year = a.edit(m_key, YearKey, QStringLiteral("1991"));
        // Filled before B saves, so the request carries the record as A opened it, still with
        // class W21.
        MergeRequest aRequest;
        aRequest.edits = {year};
        aRequest.opened.insert(m_key, a.record(m_key));

        QVERIFY(b.saveOne(b.edit(m_key, ClassKey, QStringLiteral("W35"))).saved());
        ScriptedQuestions none;
        const MergedSave::Outcome outcome = a.save(aRequest, &none);
        QVERIFY(outcome.saved());
        // B changed the class and A the year, so no field has two competing values and the user is
        // not troubled.
        QVERIFY(none.asked.empty());
        QCOMPARE(outcome.written.changed, QStringList{m_key});
        // The same key is in both lists: written because of A's year, changed elsewhere because of
        // B's class.
        QCOMPARE(outcome.changedElsewhere, QStringList{m_key});

        b.sync();
        Terminal fresh(m_path);
        // A and B show what the running tables hold, while the fresh terminal shows what the file
        // itself gives on loading.
        for (const Terminal *t : {&a, &b, &fresh}) {
            QCOMPARE(t->value(m_key, ClassKey), QStringLiteral("W35"));
            QCOMPARE(t->value(m_key, YearKey), QStringLiteral("1991"));
        }
    }

    void conflictOffersBothValuesAndWritesTheChoice_data() {
        QTest::addColumn<MergeChoice>("choice");
        QTest::addColumn<QString>("written");
        QTest::newRow("theirs") << MergeChoice::Theirs << QStringLiteral("W35");
        QTest::newRow("mine") << MergeChoice::Mine << QStringLiteral("W40");
    }
    void conflictOffersBothValuesAndWritesTheChoice() {
        QFETCH(MergeChoice, choice);
        QFETCH(QString, written);
        Terminal a(m_path), b(m_path);
        // A starts from W21 and types W40 while B stores W35: three different values make a
        // conflict. The year goes from 1990 to 1991 on A alone and must pass without a question.
        const FieldEdit mine = a.edit(m_key, ClassKey, QStringLiteral("W40"));
        const FieldEdit yearToo = a.edit(m_key, YearKey, QStringLiteral("1991"));
        QVERIFY(b.saveOne(b.edit(m_key, ClassKey, QStringLiteral("W35"))).saved());

        ScriptedQuestions user;
        user.choose = [&](const std::vector<FieldConflict> &conflicts) {
            // One answer for each conflict, in a list of the same length; a shorter list would
            // leave conflicts unanswered.
            return std::vector<MergeChoice>(conflicts.size(), choice);
        };
        MergeRequest request;
        request.edits = {mine, yearToo};
        const MergedSave::Outcome outcome = a.save(request, &user);
        QVERIFY(outcome.saved());
        QCOMPARE(user.asked.size(), size_t(1));
        // Members in order: key, field, the value now in the file, the value typed here, and the
        // competitor's surname and name for display. The year's absence shows that undisputed
        // fields are not offered.
        const std::vector<FieldConflict> offered{{m_key, ClassKey, QStringLiteral("W35"),
                                                  QStringLiteral("W40"),
                                                  QStringLiteral("Yudina Anna")}};
        QCOMPARE(user.asked.front(), offered);

        // B still holds its own W35 until it reads the file, so without this step the "mine" row
        // would fail.
        b.sync();
        QCOMPARE(b.value(m_key, ClassKey), written);
        QCOMPARE(b.value(m_key, YearKey), QStringLiteral("1991"));
        QCOMPARE(Terminal(m_path).value(m_key, ClassKey), written);
    }

    // No answer: nothing of the save is written, the field without conflict included.
    void cancelledQuestionWritesNothing() {
        Terminal a(m_path), b(m_path);
        MergeRequest request;
        request.edits = {a.edit(m_key, ClassKey, QStringLiteral("W40")),
                         a.edit(m_key, YearKey, QStringLiteral("1991"))};
        QVERIFY(b.saveOne(b.edit(m_key, ClassKey, QStringLiteral("W35"))).saved());
        ScriptedQuestions user; // answers nothing
        const MergedSave::Outcome outcome = a.save(request, &user);
        QVERIFY(outcome.cancelled);
        QVERIFY(!outcome.saved());
        const Terminal fresh(m_path);
        // W35 is B's saved class. The year still being 1990 shows that A's undisputed edit was
        // held back along with the disputed one.
        QCOMPARE(fresh.value(m_key, ClassKey), QStringLiteral("W35"));
        QCOMPARE(fresh.value(m_key, YearKey), QStringLiteral("1990"));
    }

    // While the user chooses, the other terminal changes the same field again: the choice made
    // against the older value is asked again; a field it did not touch again is not.
    void fieldChangedAgainDuringTheQuestionIsAskedAgain() {
        Terminal a(m_path), b(m_path);
        MergeRequest request;
        request.edits = {a.edit(m_key, ClassKey, QStringLiteral("W40")),
                         a.edit(m_key, YearKey, QStringLiteral("1991"))};
        MergeRequest bFirst;
        // B changes both fields that A is editing, so the first question must hold two conflicts:
        // W35 against W40 and 1992 against 1991.
        bFirst.edits = {b.edit(m_key, ClassKey, QStringLiteral("W35")),
                        b.edit(m_key, YearKey, QStringLiteral("1992"))};
        QVERIFY(b.save(bFirst).saved());

        ScriptedQuestions user;
        user.choose = [&](const std::vector<FieldConflict> &conflicts) {
            // Limits B's extra save to the first round. The inner lambda is there because QVERIFY
            // expands to a plain return, which a lambda returning a vector can't contain.
            if (user.asked.size() == 1) // B changes the class once more meanwhile
                [&] {
                    QVERIFY(b.saveOne(b.edit(m_key, ClassKey, QStringLiteral("W45"))).saved());
                }();
            return std::vector<MergeChoice>(conflicts.size(), MergeChoice::Mine);
        };
        QVERIFY(a.save(request, &user).saved());
        // Round one asks about class and year. B's W45 makes the class answer stale, so round two
        // asks about the class alone.
        QCOMPARE(user.asked.size(), size_t(2));
        QCOMPARE(user.asked[0].size(), size_t(2));
        const std::vector<FieldConflict> again{{m_key, ClassKey, QStringLiteral("W45"),
                                                QStringLiteral("W40"),
                                                QStringLiteral("Yudina Anna")}};
        QCOMPARE(user.asked[1], again);
        const Terminal fresh(m_path);
        QCOMPARE(fresh.value(m_key, ClassKey), QStringLiteral("W40"));
        // The year was answered once, in round one, and that answer still holds after the second
        // round.
        QCOMPARE(fresh.value(m_key, YearKey), QStringLiteral("1991"));
    }

    // Deleted on another terminal while edited here: asked, and either kept as a new competitor
    // (what was opened, with the edits on top) or let go, with nothing written.
    void deletedElsewhere_data() {
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept as new") << true;
        QTest::newRow("let go") << false;
    }
    void deletedElsewhere() {
        QFETCH(bool, keep);
        Terminal a(m_path), b(m_path);
        MergeRequest request;
        request.edits = {a.edit(m_key, YearKey, QStringLiteral("1991"))};
        // A new competitor can't be rebuilt from the edit alone: surname, class and number come
        // from this record, and the year 1991 from the edit laid over it.
        request.opened.insert(m_key, a.record(m_key));
        // The deletion is in B's memory until the next line writes it to the file.
        b.table.DeleteRow(b.table.IndexOfKey(m_key));
        QVERIFY(b.journal.OptimizationClick().ok);

        ScriptedQuestions user;
        user.keep = keep;
        const MergedSave::Outcome outcome = a.save(request, &user);
        // Letting the competitor go counts as a completed save, not as a cancelled or failed one.
        QVERIFY(outcome.saved());
        QCOMPARE(user.deletionsAsked, QStringList{m_key});
        // Holds for both answers: a kept competitor returns under a new key, so the old one is
        // gone from A's table either way.
        QCOMPARE(a.table.IndexOfKey(m_key), -1);
        b.sync();
        // Two competitors minus the deleted one leaves 1; keeping adds one back, which makes 2.
        QCOMPARE(b.table.Count(), keep ? 2 : 1);
        if (!keep) {
            QCOMPARE(outcome.letGo, QStringList{m_key});
            QVERIFY(outcome.written.added.isEmpty());
            return;
        }
        // Maps the deleted key to the key of its replacement, so a caller holding the old key can
        // follow the competitor.
        const QString kept = outcome.keptAs.value(m_key);
        QVERIFY(!kept.isEmpty() && kept != m_key);
        QCOMPARE(outcome.written.added, QStringList{kept});
        QCOMPARE(b.value(kept, QStringLiteral("SURNAME")), QStringLiteral("Yudina"));
        QCOMPARE(b.value(kept, ClassKey), QStringLiteral("W21"));
        QCOMPARE(b.value(kept, YearKey), QStringLiteral("1991"));
        QCOMPARE(b.value(kept, NumberKey), QStringLiteral("9999"));
    }

    // The settings another terminal wrote stay as they are: a merged save writes competitors
    // only, and takes the other terminal's settings as any read does.
    void settingsOfTheOtherTerminalStay() {
        Terminal a(m_path), b(m_path);
        const FieldEdit year = a.edit(m_key, YearKey, QStringLiteral("1991"));
        // These go into B's settings and reach the file through a full write by B, after A has
        // loaded, so A's copy is out of date when it saves.
        b.settings.eventTitle = QStringList{QStringLiteral("Spring cup")};
        b.settings.director = QStringLiteral("Petrov");
        QVERIFY(b.journal.OptimizationClick().ok);
        QVERIFY(a.saveOne(year).saved());
        // A never reloads explicitly; the title arrives as part of its save.
        QCOMPARE(a.settings.eventTitle, QStringList{QStringLiteral("Spring cup")});
        const Terminal fresh(m_path);
        QCOMPARE(fresh.settings.eventTitle, QStringList{QStringLiteral("Spring cup")});
        QCOMPARE(fresh.settings.director, QStringLiteral("Petrov"));
        QCOMPARE(fresh.value(m_key, YearKey), QStringLiteral("1991"));
    }

    // The number check runs after catching up: a number B gave a moment ago is refused on A,
    // whose table has not seen it, and the holder is named; nothing of A's save is written.
    void numberGivenElsewhereIsRefusedWithItsHolder() {
        Terminal a(m_path), b(m_path);
        QVERIFY(b.saveOne(b.edit(m_other, NumberKey, QStringLiteral("500"))).saved());
        MergeRequest request;
        // Built after B's save, yet A's table still shows Orlov with 17, so a check against that
        // table alone would find 500 free.
        request.edits = {a.edit(m_key, NumberKey, QStringLiteral("500")),
                         a.edit(m_key, YearKey, QStringLiteral("1991"))};
        const MergedSave::Outcome outcome = a.save(request);
        QVERIFY(!outcome.saved());
        QCOMPARE(outcome.numberInUse.number, QStringLiteral("500"));
        QCOMPARE(outcome.numberInUse.key, m_other);
        QCOMPARE(outcome.numberInUse.surname, QStringLiteral("Orlov"));
        QCOMPARE(outcome.numberInUse.name, QStringLiteral("Ivan"));
        QCOMPARE(outcome.numberInUse.className, QStringLiteral("M21"));
        const Terminal fresh(m_path);
        QCOMPARE(fresh.value(m_key, NumberKey), QStringLiteral("9999"));
        // The year edit breaks no rule by itself, but a refused number stops the whole request.
        QCOMPARE(fresh.value(m_key, YearKey), QStringLiteral("1990"));
    }

    void numberCheckCases_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("addNew"); // a new competitor instead of an edit of the first
        QTest::addColumn<bool>("refused");
        // The holder found is the competitor being edited, which is no clash.
        QTest::newRow("own number again") << QStringLiteral("9999") << false << false;
        QTest::newRow("free number") << QStringLiteral("18") << false << false;
        QTest::newRow("blank") << QStringLiteral(" ") << false << false;
        QTest::newRow("held by another") << QStringLiteral("17") << false << true;
        // The same 9999 is refused here, because a new competitor is a different person from
        // Yudina, who holds it.
        QTest::newRow("new competitor, held") << QStringLiteral("9999") << true << true;
        QTest::newRow("new competitor, free") << QStringLiteral("18") << true << false;
    }
    void numberCheckCases() {
        QFETCH(QString, number);
        QFETCH(bool, addNew);
        QFETCH(bool, refused);
        Terminal a(m_path);
        MergeRequest request;
        if (addNew)
            request.added = {
                {{QStringLiteral("SURNAME"), QStringLiteral("New")}, {NumberKey, number}}};
        else
            request.edits = {a.edit(m_key, NumberKey, number)};
        const MergedSave::Outcome outcome = a.save(request);
        QCOMPARE(outcome.numberInUse.found(), refused);
        // The file starts with two competitors. Just an accepted addition makes three; an edit or
        // a refusal leaves two.
        QCOMPARE(Terminal(m_path).table.Count(), addNew && !refused ? 3 : 2);
        if (addNew && !refused) {
            QCOMPARE(outcome.addedKeys.size(), 1);
            QCOMPARE(Terminal(m_path).value(outcome.addedKeys.first(), NumberKey), number);
        }
    }

    // A save that leaves each edited field as the file holds it writes no line.
    void fieldAlreadyHoldingTheTypedValueWritesNothing() {
        Terminal a(m_path), b(m_path);
        // A goes from W21 to W35 and B stores W35 first. Both sides changed the field, but to the
        // same value, so there is nothing to ask or write.
        const FieldEdit same = a.edit(m_key, ClassKey, QStringLiteral("W35"));
        QVERIFY(b.saveOne(b.edit(m_key, ClassKey, QStringLiteral("W35"))).saved());
        // Measured after B's save, so any growth found below could come from A's save alone.
        const qint64 size = QFileInfo(m_path).size();
        ScriptedQuestions none;
        const MergedSave::Outcome outcome = a.saveOne(same, &none);
        QVERIFY(outcome.saved());
        QVERIFY(none.asked.empty());
        QVERIFY(outcome.written.changed.isEmpty());
        QCOMPARE(QFileInfo(m_path).size(), size);
    }
};

// The class is declared in this source file, so its generated moc code has to be included after
// it.
QTEST_GUILESS_MAIN(TestMergedSave)
#include "test_mergedsave.moc"

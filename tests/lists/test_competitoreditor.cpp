/*
 * Drives a CompetitorEditor with no window: a test builds a fresh Rig, puts texts into numbered
 * boxes, calls the handlers that user actions lead to, and compares box texts, enabled states and
 * the result. Table rows reach the editor by two ways, as choices through buildLists and as box
 * texts through fillFrom. FormShow starts a use and resets its result; saving, Escape or a
 * function key may end it, and FormHide then puts the boxes back into stored form, where a blank
 * is one space. Texts the opening must act on are therefore set before FormShow.
 */
#include "competitoreditor.h"
#include "competitortable.h"
#include "testcaptions.h"

#include <QSignalSpy>
#include <QTest>

namespace {
using B = CompetitorEditor::Box;

// Rows of NUMBER, CLASS, SURNAME, NAME, TEAM, MONEY.
void fill(TCompetitorTable &table, const QList<QStringList> &rows) {
    // The order here is the column order of the rows. Fields are matched by position, so {"1",
    // "M21"} writes NUMBER and CLASS and leaves the rest as AddBlankRecord made them; a row may
    // hold six texts at most.
    const QStringList keys = {QStringLiteral("NUMBER"),  QStringLiteral("CLASS"),
                              QStringLiteral("SURNAME"), QStringLiteral("NAME"),
                              QStringLiteral("TEAM"),    QStringLiteral("MONEY")};
    for (const QStringList &fields : rows) {
        const int row = table.AddBlankRecord(table.NewCompetitorKey());
        for (int f = 0; f < fields.size(); ++f)
            table.SetFieldValue(row, keys[f], fields[f]);
    }
}

// Member order matters: the editor is built last, from the table, the captions and a lambda that
// reads the other members through this, and it is destroyed first.
struct Rig {
    TCompetitorTable table;
    TestCaptions captions;
    QStringList asked; // Local files the editor asked for
    QHash<QString, QStringList> files;
    // The Russian locale is fixed here because the order expected in choiceLists depends on its
    // collation, not on the locale of the machine.
    CompetitorEditor editor{table, captions,
                            [this](const QString &name) -> std::optional<QStringList> {
                                // The name is noted before the lookup, so a request for a file
                                // that does not exist is recorded too; firstNames relies on this.
                                asked.append(name);
                                if (!files.contains(name))
                                    return std::nullopt;
                                return files.value(name);
                            },
                            QLocale(QLocale::Russian, QLocale::Russia)};
};
} // namespace

// Qt Test runs the private slots as tests and calls a slot named with _data first, to make the
// rows for its partner. The Rig is local to the test function, so nothing carries over from one
// row or test to the next.
class TestCompetitorEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void year_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("year");
        QTest::newRow("7") << "7"
                           << "2007";
        QTest::newRow("07") << "07"
                            << "2007";
        QTest::newRow("0") << "0"
                           << "2000";
        // The century changes between 19 and 20: 19 becomes 2019, while 20 becomes 1920.
        QTest::newRow("19") << "19"
                            << "2019";
        QTest::newRow("20") << "20"
                            << "1920";
        QTest::newRow("85") << "85"
                            << "1985";
        QTest::newRow("99") << "99"
                            << "1999";
        QTest::newRow("1985 stays") << "1985"
                                    << "1985";
        QTest::newRow("100 stays") << "100"
                                   << "100";
        // "-5" is two characters long and converts to an integer, so neither the length nor a
        // successful conversion is enough to pick the texts that get a century.
        QTest::newRow("negative stays") << "-5"
                                        << "-5";
        QTest::newRow("letters stay") << "abc"
                                      << "abc";
        QTest::newRow("empty stays") << ""
                                     << "";
        QTest::newRow("differs stays") << "<>"
                                       << "<>";
    }
    void year() {
        QFETCH(QString, typed);
        QFETCH(QString, year);
        // The rule is checked on its own first, then through the two handlers that must apply it.
        QCOMPARE(CompetitorEditor::normaliseYear(typed), year);
        // Leaving the box and every button normalise it.
        Rig rig;
        rig.editor.FormShow();
        rig.editor.setText(B::BornYear, typed);
        rig.editor.leaveBox(B::BornYear);
        QCOMPARE(rig.editor.text(B::BornYear), year);
        // The year is typed again because leaveBox has already replaced it; otherwise the button
        // would be given a finished year and the check would prove nothing.
        rig.editor.setText(B::BornYear, typed);
        rig.editor.SaveBtnClick(CompetitorEditor::Button::Exit);
        QCOMPARE(rig.editor.text(B::BornYear), year);
    }

    // Keys typed into the start box, one at a time: digits, or '<' for Backspace.
    void startTyping_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // Traced: "1", then "10" becomes "10:", then "10:3", then "10:30" becomes "10:30:", and
        // the last two digits complete it.
        QTest::newRow("a whole time") << "103000"
                                      << "10:30:00";
        QTest::newRow("colon after the hours") << "10"
                                               << "10:";
        QTest::newRow("colon after the minutes") << "1030"
                                                 << "10:30:";
        // Backspace turns "10:" into "10". Adding the colon again would trap the user there, so
        // the digit before it goes as well and "1" remains.
        QTest::newRow("backspace over the first colon") << "10<"
                                                        << "1";
        QTest::newRow("backspace over the second colon") << "1030<"
                                                         << "10:3";
        // Here Backspace takes the 3 from "10:3". The colon was not the character removed, so
        // "10:" stays as it is.
        QTest::newRow("backspace inside the minutes") << "103<"
                                                      << "10:";
        // Traced: "12:" shrinks to "1", and the 3 makes "13", which gets its colon like any fresh
        // pair of hours.
        QTest::newRow("corrected hours") << "12<3"
                                         << "13:";
        QTest::newRow("no ninth character rule") << "1030001"
                                                 << "10:30:001";
    }
    void startTyping() {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        Rig rig;
        rig.editor.FormShow();
        QString text;
        for (QChar key : keys) {
            const bool backspace = key == u'<';
            // Imitates the input field, which has already changed its text by the time the key is
            // released.
            text = backspace ? text.left(text.size() - 1) : text + key;
            // No value means the text stands as typed. A returned edit must be copied back into
            // text, since the next key builds on it.
            if (const auto edit = rig.editor.keyReleased(B::Start, text, backspace)) {
                // The caret belongs at the end, so that the next digit lands after an inserted
                // colon.
                QCOMPARE(edit->caret, edit->text.size());
                text = edit->text;
            }
            // The editor's own copy has to follow every key, whether or not it returned an edit.
            QCOMPARE(rig.editor.text(B::Start), text);
        }
        QCOMPARE(text, shown);
        // Other boxes keep what they were given.
        QVERIFY(!rig.editor.keyReleased(B::Phone, QStringLiteral("12"), false));
    }

    // The start box stores HH:MM:SS: "h:mm" and "h:mm:ss" are made so on leaving the box; a text
    // that is no time of day is marked and keeps the window open on Save.
    void startStoredAsTimeOfDay() {
        Rig rig;
        rig.editor.FormShow();
        rig.editor.setText(B::Start, QStringLiteral("9:05"));
        rig.editor.leaveBox(B::Start);
        QCOMPARE(rig.editor.text(B::Start), QStringLiteral("09:05:00"));
        QVERIFY(!rig.editor.markShown(B::Start));

        // Both spies are made after FormShow, because opening requests focus itself and would
        // otherwise be counted below.
        QSignalSpy done(&rig.editor, &CompetitorEditor::finished);
        QSignalSpy focused(&rig.editor, &CompetitorEditor::focusRequested);
        rig.editor.setText(B::Start, QStringLiteral("9.05"));
        rig.editor.SaveBtnClick(CompetitorEditor::Button::Save);
        // A refused save shows in three ways: finished is not emitted, the box is marked, and
        // focus is requested once for that box.
        QCOMPARE(done.size(), 0);
        QVERIFY(rig.editor.markShown(B::Start));
        QCOMPARE(focused.size(), 1);
        QCOMPARE(focused.at(0).at(0).toInt(), int(B::Start));
        // The window is still open, so the corrected text is saved in the same use. No leaveBox
        // comes between: Save itself pads "9:05:30" to "09:05:30" and takes the mark away.
        rig.editor.setText(B::Start, QStringLiteral("9:05:30"));
        rig.editor.SaveBtnClick(CompetitorEditor::Button::Save);
        QCOMPARE(done.size(), 1);
        QCOMPARE(rig.editor.text(B::Start), QStringLiteral("09:05:30"));
        QCOMPARE(rig.editor.result(), CompetitorEditor::Ok);
        QVERIFY(!rig.editor.markShown(B::Start));
    }

    // A caret of 1 stands for a first letter just typed. The columns shown and selected count only
    // where changes is true.
    void firstLetters_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("selected");
        QTest::newRow("surname, one letter") << int(B::Surname) << "и" << 1 << true << "И" << 0;
        QTest::newRow("surname, two letters") << int(B::Surname) << "iv" << 2 << false << "" << 0;
        // In the surname box the letter is raised only when it is the whole text; with more text
        // behind the caret nothing is changed.
        QTest::newRow("surname, first of a longer text")
            << int(B::Surname) << "ivanov" << 1 << false << "" << 0;
        // The name box does accept text behind the caret. The first letter is raised and the
        // remaining 3 of the 4 letters are reported as selected, so typing on can replace them.
        QTest::newRow("name with a completion")
            << int(B::Name) << "ёлка" << 1 << true << "Ёлка" << 3;
        QTest::newRow("name, caret further on") << int(B::Name) << "anna" << 2 << false << "" << 0;
        QTest::newRow("club, one letter") << int(B::Team) << "l" << 1 << true << "L" << 0;
        QTest::newRow("region") << int(B::Region) << "msk" << 1 << true << "Msk" << 2;
        QTest::newRow("comment is left alone") << int(B::Comment) << "x" << 1 << false << "" << 0;
    }
    void firstLetters() {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(bool, changes);
        QFETCH(QString, shown);
        QFETCH(int, selected);
        Rig rig;
        rig.editor.FormShow();
        const auto edit = rig.editor.typed(box, text, caret);
        QCOMPARE(bool(edit), changes);
        if (edit) {
            QCOMPARE(edit->text, shown);
            // The caret stays behind the first letter, which makes the selection the text size
            // less one: "Msk" gives 2.
            QCOMPARE(edit->caret, 1);
            QCOMPARE(edit->selectionLength, selected);
        }
        // The box stores the text it was given even when no edit comes back.
        QCOMPARE(rig.editor.text(box), changes ? shown : text);
    }

    // Choices come from the table without regard to case; leaving a box takes the spelling of
    // the first equal choice, and the mark tells a text no one has.
    void matching_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("mark");
        QTest::newRow("class in lower case") << int(B::Class) << "м21"
                                             << "М21" << false;
        QTest::newRow("class as written") << int(B::Class) << "Ж21"
                                          << "Ж21" << false;
        QTest::newRow("class no one has") << int(B::Class) << "М99"
                                          << "М99" << true;
        // "<>" equals no choice either, yet it must not be marked as an unknown class.
        QTest::newRow("class differs") << int(B::Class) << "<>"
                                       << "<>" << false;
        // An empty box has nothing to warn of.
        QTest::newRow("empty class") << int(B::Class) << ""
                                     << "" << false;
        QTest::newRow("club") << int(B::Team) << "LYNX"
                              << "Lynx" << false;
        QTest::newRow("unknown club") << int(B::Team) << "Lynx2"
                                      << "Lynx2" << true;
        QTest::newRow("region") << int(B::Region) << "мос"
                                << "Мос" << false;
        QTest::newRow("unknown region") << int(B::Region) << "Тверь"
                                        << "Тверь" << true;
        QTest::newRow("region differs") << int(B::Region) << "<>"
                                        << "<>" << false;
    }
    void matching() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, mark);
        Rig rig;
        fill(rig.table, {{"1", "М21", "A", "a", "Lynx"}, {"2", "Ж21", "B", "b", "Ока"}});
        // Regions come from the captions, not from the table, and like the table rows they are in
        // place before buildLists gathers the choices.
        rig.captions.setRegions({QStringLiteral("Мос"), QStringLiteral("Спб")});
        rig.editor.buildLists();
        rig.editor.FormShow();
        rig.editor.setText(box, typed);
        rig.editor.leaveBox(box);
        QCOMPARE(rig.editor.text(box), shown);
        QCOMPARE(rig.editor.markShown(box), mark);
    }

    void choiceLists() {
        Rig rig;
        // Row 1 comes before row 2, so "м21" and "Ока" are the spellings kept, and "М21" and "ока"
        // add nothing. The blank class of row 4 and the blank team of row 3 each give the " " that
        // sorts first.
        fill(rig.table, {{"1", "м21", "", "", "Ока"},
                         {"2", "М21", "", "", "ока"},
                         {"3", "Ж21", "", "", " "},
                         {"4", " ", "", "", "Lynx"}});
        rig.editor.buildLists();
        // A blank field gives " "; of texts equal without regard to case the first is kept;
        // Russian collation puts Cyrillic before Latin.
        QCOMPARE(rig.editor.choices(B::Class),
                 (QStringList{QStringLiteral(" "), QStringLiteral("Ж21"), QStringLiteral("м21")}));
        QCOMPARE(rig.editor.choices(B::Team),
                 (QStringList{QStringLiteral(" "), QStringLiteral("Ока"), QStringLiteral("Lynx")}));
    }

    void firstNames() {
        Rig rig;
        fill(rig.table, {{"1", "M21"}});
        rig.files.insert(QStringLiteral("M_names.txt"),
                         {QStringLiteral("Ivan"), QStringLiteral("Igor")});
        rig.editor.buildLists();
        // Set before the opening and in the wrong case on purpose: the file name must be built
        // from the corrected spelling, since "m21" itself would lead to "m_names.txt".
        rig.editor.setText(B::Class, QStringLiteral("m21"));
        // The opening runs the class check: the class as in use, then its first letter's file.
        rig.editor.FormShow();
        QCOMPARE(rig.editor.text(B::Class), QStringLiteral("M21"));
        // Comparing the whole list also proves that opening asks for the file just once.
        QCOMPARE(rig.asked, QStringList{QStringLiteral("M_names.txt")});
        // The names keep the order of the file; sorted, Igor would come before Ivan.
        QCOMPARE(rig.editor.choices(B::Name), (QStringList{"Ivan", "Igor"}));
        // A class without a file, and an empty class, leave the list empty.
        rig.editor.setText(B::Class, QStringLiteral("w21"));
        rig.editor.leaveBox(B::Class);
        // No competitor has "w21", so its lower case stays and shows in the name of the file asked
        // for.
        QCOMPARE(rig.asked.last(), QStringLiteral("w_names.txt"));
        QVERIFY(rig.editor.choices(B::Name).isEmpty());
        // Cleared so that the last check can show that an empty class asks for no file at all.
        rig.asked.clear();
        rig.editor.setText(B::Class, QString());
        rig.editor.leaveBox(B::Class);
        QVERIFY(rig.editor.choices(B::Name).isEmpty());
        QVERIFY(rig.asked.isEmpty());
    }

    // The class decides which of move-to-vacant and delete F8 runs; several competitors at
    // once allow neither.
    void vacantOrDelete_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<bool>("vacant");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("f8");
        // The caption alone tells the editor whether it is open for one competitor or for several.
        const QString e = CompetitorEditor::EditorCaption, m = CompetitorEditor::MultiLineCaption;
        QTest::newRow("with a class") << e << "M21" << true << false << "MOVE_TO_VACANT";
        QTest::newRow("without a class") << e << "" << false << true << "DELETE_COMPETITOR";
        // "CANCEL" is the result set by the opening, not an answer to F8: the key does nothing and
        // the window stays open.
        QTest::newRow("several, class") << m << "M21" << false << false << "CANCEL";
        QTest::newRow("several, no class") << m << "" << false << false << "CANCEL";
    }
    void vacantOrDelete() {
        QFETCH(QString, caption);
        QFETCH(QString, cls);
        QFETCH(bool, vacant);
        QFETCH(bool, remove);
        QFETCH(QString, f8);
        Rig rig;
        rig.editor.setCaption(caption);
        rig.editor.setText(B::Class, cls);
        rig.editor.FormShow();
        QCOMPARE(rig.editor.moveToVacantEnabled(), vacant);
        QCOMPARE(rig.editor.deleteEnabled(), remove);
        // functionKey returns whether the key was acted on, which for F8 means that one of the two
        // actions was enabled.
        QCOMPARE(rig.editor.functionKey(Qt::Key_F8), vacant || remove);
        QCOMPARE(rig.editor.result(), f8);
        QCOMPARE(rig.editor.isFinished(), vacant || remove);
    }

    void moveToVacant() {
        Rig rig;
        // For M21 the fees that count are 500 and 700. "9000.5" and "free" are not whole numbers,
        // and the 900 belongs to W21, so 700 is expected.
        fill(rig.table, {{"1", "M21", "A", "a", "Lynx", "500"},
                         {"2", "m21", "B", "b", "Lynx", "700"},
                         {"3", "M21", "C", "c", "Lynx", "9000.5"},
                         {"4", "M21", "D", "d", "Lynx", "free"},
                         {"5", "W21", "E", "e", "Lynx", "900"},
                         {"6", "W35", "F", "f", "Lynx", "free"}});
        rig.editor.fillFrom(0);
        // These boxes are filled by hand because the row has no values for them. The year and the
        // phone must be wiped, the start and Zabeg kept.
        rig.editor.setText(B::BornYear, QStringLiteral("85"));
        rig.editor.setText(B::Start, QStringLiteral("10:30:00"));
        rig.editor.setText(B::Zabeg, QStringLiteral("3"));
        rig.editor.setText(B::Phone, QStringLiteral("555"));
        rig.editor.FormShow();
        rig.editor.SaveBtnClick(CompetitorEditor::Button::MoveToVacant);
        QCOMPARE(rig.editor.result(), CompetitorEditor::MoveToVacant);
        // What describes the person becomes " ", the stored form of a blank, while number, class,
        // start and Zabeg stay with the vacant place.
        for (int b : {B::Surname, B::Name, B::Team, B::Region, B::BornYear, B::Country, B::Phone,
                      B::Comment, B::Payment})
            QCOMPARE(rig.editor.text(b), QStringLiteral(" "));
        QCOMPARE(rig.editor.text(B::Number), QStringLiteral("1"));
        QCOMPARE(rig.editor.text(B::Class), QStringLiteral("M21"));
        QCOMPARE(rig.editor.text(B::Start), QStringLiteral("10:30:00"));
        QCOMPARE(rig.editor.text(B::Zabeg), QStringLiteral("3"));
        // The highest whole-number fee of the class, whatever its case.
        QCOMPARE(rig.editor.text(B::Money), QStringLiteral("700"));
        // W35 has only "free" and M99 has no rows; both give a blank, not "0".
        QCOMPARE(rig.editor.highestFeeOf(QStringLiteral("W35")), QStringLiteral(" "));
        QCOMPARE(rig.editor.highestFeeOf(QStringLiteral("M99")), QStringLiteral(" "));
    }

    void nextFreeNumber_data() {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty table") << QStringList{} << "1";
        // The result is the highest number plus one, not the first gap. Compared as text, "9"
        // would be highest and give 10, which is already taken.
        QTest::newRow("by value, not by text") << QStringList{"9", "10", "2"} << "11";
        QTest::newRow("blanks and words count as 0") << QStringList{" ", "abc", "3"} << "4";
        QTest::newRow("only words") << QStringList{"x"} << "1";
    }
    void nextFreeNumber() {
        QFETCH(QStringList, numbers);
        QFETCH(QString, next);
        Rig rig;
        for (const QString &n : numbers)
            fill(rig.table, {{n}});
        rig.editor.FormShow();
        QVERIFY(rig.editor.nextNumberEnabled());
        // Unlike F8, F2 acts without ending the use: it fills the box, and the window stays open.
        QVERIFY(rig.editor.functionKey(Qt::Key_F2));
        QCOMPARE(rig.editor.text(B::Number), next);
        // The button and F2 are for an empty number box only.
        QVERIFY(!rig.editor.nextNumberEnabled());
        QVERIFY(!rig.editor.functionKey(Qt::Key_F2));
        QVERIFY(!rig.editor.isFinished());
    }

    // Enter walks the enabled boxes in tab order and saves when the walk comes round.
    void enterWalk_data() {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QList<int>>("focus"); // the first focus, then after each Enter
        QTest::newRow("three boxes") << QList<int>{B::Class, B::Surname, B::BornYear}
                                     << QList<int>{B::Class, B::Surname, B::BornYear};
        QTest::newRow("number and start")
            << QList<int>{B::Number, B::Start} << QList<int>{B::Number, B::Start};
        // With one box the walk comes round at once, so the first Enter already saves.
        QTest::newRow("one box") << QList<int>{B::Zabeg} << QList<int>{B::Zabeg};
        // Opening with nothing ticked would leave no box to focus, so the surname gets ticked and
        // Enter then saves from there.
        QTest::newRow("none: the surname is ticked") << QList<int>{} << QList<int>{B::Surname};
    }
    void enterWalk() {
        QFETCH(QList<int>, ticked);
        QFETCH(QList<int>, focus);
        Rig rig;
        // Every box is set explicitly, because some are ticked by default, as boxStates shows.
        for (int b = 0; b < B::BoxCount; ++b)
            rig.editor.setTicked(b, ticked.contains(b));
        QSignalSpy focused(&rig.editor, &CompetitorEditor::focusRequested);
        QSignalSpy done(&rig.editor, &CompetitorEditor::finished);
        rig.editor.FormShow();
        // Opening makes the first focus request and each Enter but the last makes one more, hence
        // i + 1. The finished signal must still be absent before each press, so only the last
        // Enter can save.
        for (int i = 0; i < focus.size(); ++i) {
            QCOMPARE(focused.size(), i + 1);
            QCOMPARE(focused.at(i).at(0).toInt(), focus[i]);
            QVERIFY(rig.editor.boxEnabled(focus[i]));
            QVERIFY(done.isEmpty());
            rig.editor.enterPressed(focus[i]);
        }
        QCOMPARE(done.size(), 1);
        QCOMPARE(rig.editor.result(), CompetitorEditor::Ok);
    }

    // Opening and closing: blanks show as empty boxes and come back as blanks; Esc cancels; a
    // result of the last use does not survive the next opening.
    void openAndClose() {
        Rig rig;
        fill(rig.table, {{"15", " ", "Ivanov"}});
        rig.editor.fillFrom(0);
        QCOMPARE(rig.editor.text(B::Class), QStringLiteral(" "));
        rig.editor.FormShow();
        QCOMPARE(rig.editor.text(B::Class), QString());
        QCOMPARE(rig.editor.text(B::Surname), QStringLiteral("Ivanov"));
        // Tabs and carriage returns around the text are dropped like spaces, while a comment of
        // spaces alone comes back as the single " " of a blank.
        rig.editor.setText(B::Surname, QStringLiteral(" \tPetrov \r"));
        rig.editor.setText(B::Comment, QStringLiteral("  "));
        rig.editor.SaveBtnClick(CompetitorEditor::Button::Save);
        QCOMPARE(rig.editor.result(), CompetitorEditor::Ok);
        rig.editor.FormHide();
        QCOMPARE(rig.editor.text(B::Surname), QStringLiteral("Petrov"));
        QCOMPARE(rig.editor.text(B::Comment), QStringLiteral(" "));
        QCOMPARE(rig.editor.text(B::Class), QStringLiteral(" "));

        // The previous use ended with Ok. Opening again sets Cancel and clears the finished state,
        // so a use that ends without a decision does not count as saved.
        rig.editor.FormShow();
        QCOMPARE(rig.editor.result(), CompetitorEditor::Cancel);
        QVERIFY(!rig.editor.isFinished());
        rig.editor.escapePressed();
        QCOMPARE(rig.editor.result(), CompetitorEditor::Cancel);
        QVERIFY(rig.editor.isFinished());
        // Nothing more happens once finished.
        rig.editor.SaveBtnClick(CompetitorEditor::Button::Save);
        QCOMPARE(rig.editor.result(), CompetitorEditor::Cancel);
    }

    // Check boxes enable their boxes; the number box's own rules.
    void boxStates() {
        Rig rig;
        // The default ticks are a range of the Box values, Class to Country, so this check depends
        // on the order of that enum.
        for (int b = 0; b < B::BoxCount; ++b)
            QCOMPARE(rig.editor.ticked(b), b >= B::Class && b <= B::Country);
        rig.editor.setTicked(B::Phone, true);
        QVERIFY(rig.editor.boxEnabled(B::Phone));
        // Once ticking the number is disallowed, setTicked must not enable its box, unlike the
        // phone above.
        rig.editor.setNumberTickEnabled(false);
        rig.editor.setTicked(B::Number, true);
        QVERIFY(!rig.editor.boxEnabled(B::Number));
        // A number that differs between competitors turns red and also blocks the next free
        // number, for the box is not empty. A plain number removes the red again.
        rig.editor.setText(B::Number, CompetitorEditor::Differs);
        QVERIFY(rig.editor.numberRed());
        QVERIFY(!rig.editor.nextNumberEnabled());
        rig.editor.setText(B::Number, QStringLiteral("7"));
        QVERIFY(!rig.editor.numberRed());
    }

    void notStarted() {
        Rig rig;
        // The tick is found by comparing the ISSTART field with this caption, so the caption is
        // set before fillFrom reads the row.
        rig.captions.set(QStringLiteral("NotStarted"), QStringLiteral("Не стартовал"));
        fill(rig.table, {{"1"}, {"2"}});
        rig.table.SetFieldValue(0, QStringLiteral("ISSTART"), QStringLiteral("Не стартовал"));
        // The same meaning in other words does not match: the box stays unticked and its value is
        // a blank, not the text of the row.
        rig.table.SetFieldValue(1, QStringLiteral("ISSTART"), QStringLiteral("Not started"));
        rig.editor.fillFrom(0);
        QVERIFY(rig.editor.notStartedTicked());
        QCOMPARE(rig.editor.notStartedValue(), QStringLiteral("Не стартовал"));
        rig.editor.fillFrom(1); // not the box's caption now
        QVERIFY(!rig.editor.notStartedTicked());
        QCOMPARE(rig.editor.notStartedValue(), QStringLiteral(" "));
    }
};

// The guiless main makes a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCompetitorEditor)
#include "test_competitoreditor.moc"

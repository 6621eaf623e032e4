#include "competitoreditor.h"
#include "competitortable.h"
#include "conflictdialog.h"
#include "editcmp.h"
#include "modalanswer.h"
#include "testcaptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {
using B = CompetitorEditor::Box;

// Answers the next question box with `key` once it is up (Enter: the default, Esc: no) and
// keeps its text in `asked`.
void answerQuestion(Qt::Key key, QString *asked = nullptr, int triesLeft = 2000) {
    QMetaObject::invokeMethod(
        qApp,
        [=] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                if (triesLeft > 0)
                    answerQuestion(key, asked, triesLeft - 1);
                return;
            }
            if (asked)
                *asked = box->text();
            QTest::keyClick(box, key);
        },
        Qt::QueuedConnection);
}

// The window over an editor of a small event; `user` runs while the window is shown and
// must close it (or leave it to the test's close).
struct Rig {
    TCompetitorTable table;
    TestCaptions captions;
    CompetitorEditor editor{
        table, captions,
        [](const QString &name) -> std::optional<QStringList> {
            if (name == QStringLiteral("M_names.txt"))
                return QStringList{QStringLiteral("Ivan"), QStringLiteral("Igor")};
            return std::nullopt;
        },
        QLocale(QLocale::English)};
    TEditCmp window{captions};

    Rig() {
        const QList<QStringList> rows = {{"15", "M21", "Ivanov", "Ivan", "Lynx", "500"},
                                         {"16", "W21", "Smith", "Jane", "Oka", "700"}};
        const QStringList keys = {"NUMBER", "CLASS", "SURNAME", "NAME", "TEAM", "MONEY"};
        for (const QStringList &fields : rows) {
            const int row = table.AddBlankRecord(table.NewCompetitorKey());
            for (int f = 0; f < fields.size(); ++f)
                table.SetFieldValue(row, keys[f], fields[f]);
        }
        editor.buildLists();
    }
    // Opens the window as the commands do; `user` acts in it from the event loop.
    QString run(std::function<void()> user) {
        QMetaObject::invokeMethod(
            &window,
            [this, user] {
                QVERIFY(window.isVisible());
                QVERIFY(QTest::qWaitForWindowActive(&window));
                user();
                // Whatever the user left open is closed by the window's close box (which asks
                // before it throws typed texts away).
                if (window.isVisible()) {
                    if (editor.hasTypedChanges())
                        answerQuestion(Qt::Key_Return, &closeQuestion);
                    window.close();
                }
            },
            Qt::QueuedConnection);
        return editor.run(window);
    }
    QWidget *focus() const { return QApplication::focusWidget(); }
    void type(const QString &text) { QTest::keyClicks(focus(), text); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(focus(), k, modifiers);
    }
    // `k` raises a question, answered with `answer`; gives its text.
    QString keyAndAnswer(Qt::Key k, Qt::Key answer) {
        QString asked;
        answerQuestion(answer, &asked);
        key(k);
        return asked;
    }
    QString closeQuestion;
};
} // namespace

class TestEditCmp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false); }

    void designNames() {
        Rig rig;
        for (int b = 0; b < B::BoxCount; ++b) {
            const QString key = CompetitorEditor::keyOf(b);
            QVERIFY(rig.window.findChild<QCheckBox *>(key + QStringLiteral("CB")));
            QCOMPARE(rig.window.findChild<QWidget *>(key), rig.window.boxWidget(b));
            // Check boxes show the field names.
            QCOMPARE(rig.window.checkBox(b)->text(), rig.captions.fieldLists().nameOf(key));
        }
        for (const char *name :
             {"DNSCB", "NextNumBtn", "SaveBtn", "ExitBtn", "MoveToVacantBtn", "DeleteComp",
              "ExitStatus", "SaveOptions", "PrintNumber", "ClassMark", "TeamMark", "RegionMark"})
            QVERIFY2(rig.window.findChild<QWidget *>(QString::fromLatin1(name)), name);
        QVERIFY(!rig.window.findChild<QToolButton *>(QStringLiteral("SplitBtn"))->isEnabled());
        QVERIFY(rig.window.exitStatus()->isHidden());
        // Captions follow translation.
        rig.captions.translate(QStringLiteral("NotStarted"), QStringLiteral("Не стартовал"));
        QCOMPARE(rig.window.notStartedBox()->text(), QStringLiteral("Не стартовал"));
    }

    // Real keys: colons in the start box, first letters, the class as in use, the walk of
    // Enter through the enabled boxes and the save when it comes round.
    void typingAndEnter() {
        Rig rig;
        for (int b = 0; b < B::BoxCount; ++b)
            rig.editor.setTicked(b, b == B::Class || b == B::Surname || b == B::Name ||
                                        b == B::Team || b == B::BornYear || b == B::Start);
        rig.editor.clearBoxes();
        QString nameShown, classShown;
        bool markAfterClass = true;
        const QString result = rig.run([&] {
            QCOMPARE(rig.focus(), rig.window.boxWidget(B::Class));
            rig.type(QStringLiteral("m21"));
            rig.key(Qt::Key_Return);
            classShown = rig.window.comboBox(B::Class)->currentText();
            markAfterClass = rig.window.mark(B::Class)->isVisible();
            QCOMPARE(rig.focus(), rig.window.boxWidget(B::Surname));
            rig.type(QStringLiteral("petrov"));
            rig.key(Qt::Key_Return);
            // The class's first-name list completes; the first letter is upper-cased.
            QCOMPARE(rig.window.comboBox(B::Name)->count(), 2);
            rig.type(QStringLiteral("ig"));
            nameShown = rig.window.comboBox(B::Name)->currentText();
            rig.key(Qt::Key_Return);
            rig.type(QStringLiteral("lynx2"));
            rig.key(Qt::Key_Return);
            QVERIFY(rig.window.mark(B::Team)->isVisible());
            rig.type(QStringLiteral("85"));
            rig.key(Qt::Key_Return);
            QCOMPARE(rig.window.lineEdit(B::BornYear)->text(), QStringLiteral("1985"));
            rig.type(QStringLiteral("1030"));
            rig.key(Qt::Key_Backspace);
            rig.type(QStringLiteral("4x5"));
            QCOMPARE(rig.window.lineEdit(B::Start)->text(), QStringLiteral("10:34:5"));
            rig.type(QStringLiteral("9"));
            rig.key(Qt::Key_Return); // the last enabled box: saves
        });
        QCOMPARE(result, CompetitorEditor::Ok);
        QVERIFY(!rig.window.isVisible());
        QCOMPARE(classShown, QStringLiteral("M21"));
        QVERIFY(!markAfterClass);
        QCOMPARE(nameShown, QStringLiteral("Igor"));
        QCOMPARE(rig.editor.text(B::Surname), QStringLiteral("Petrov"));
        QCOMPARE(rig.editor.text(B::Name), QStringLiteral("Igor"));
        QCOMPARE(rig.editor.text(B::Team), QStringLiteral("Lynx2"));
        QCOMPARE(rig.editor.text(B::BornYear), QStringLiteral("1985"));
        QCOMPARE(rig.editor.text(B::Start), QStringLiteral("10:34:59"));
        QCOMPARE(rig.editor.text(B::Comment), QStringLiteral(" "));
        QCOMPARE(rig.window.exitStatus()->text(), CompetitorEditor::Ok);
    }

    // Check boxes enable their boxes and keep their state from one use to the next; the
    // buttons follow the class; F8 makes the place vacant.
    void checkBoxesAndButtons() {
        Rig rig;
        rig.editor.fillFrom(0);
        const QString first = rig.run([&] {
            QVERIFY(!rig.window.boxWidget(B::Phone)->isEnabled());
            QTest::mouseClick(rig.window.checkBox(B::Phone), Qt::LeftButton, {},
                              QPoint(8, rig.window.checkBox(B::Phone)->height() / 2));
            QVERIFY(rig.window.boxWidget(B::Phone)->isEnabled());
            QVERIFY(rig.window.button(CompetitorEditor::Button::MoveToVacant)->isEnabled());
            QVERIFY(!rig.window.button(CompetitorEditor::Button::Delete)->isEnabled());
            QVERIFY(!rig.window.nextNumberButton()->isEnabled());
            QTest::mouseClick(rig.window.button(CompetitorEditor::Button::Exit), Qt::LeftButton);
        });
        QCOMPARE(first, CompetitorEditor::Cancel);
        QVERIFY(rig.editor.ticked(B::Phone));
        rig.editor.fillFrom(0);
        const QString second = rig.run([&] {
            QVERIFY(rig.window.checkBox(B::Phone)->isChecked());
            QVERIFY(rig.window.boxWidget(B::Phone)->isEnabled());
            rig.keyAndAnswer(Qt::Key_F8, Qt::Key_Return);
        });
        QCOMPARE(second, CompetitorEditor::MoveToVacant);
        QCOMPARE(rig.editor.text(B::Surname), QStringLiteral(" "));
        QCOMPARE(rig.editor.text(B::Money), QStringLiteral("500"));
    }

    // The number box: the next-number button and F2 while it is empty, red for "<>".
    void numberBox() {
        Rig rig;
        rig.editor.setTicked(B::Number, true);
        rig.editor.clearBoxes();
        rig.run([&] {
            QCOMPARE(rig.focus(), rig.window.boxWidget(B::Number));
            QVERIFY(rig.window.nextNumberButton()->isEnabled());
            rig.key(Qt::Key_F2);
            QCOMPARE(rig.window.lineEdit(B::Number)->text(), QStringLiteral("17"));
            QVERIFY(!rig.window.nextNumberButton()->isEnabled());
            rig.window.lineEdit(B::Number)->selectAll();
            rig.type(QStringLiteral("<>"));
            QVERIFY(rig.window.lineEdit(B::Number)->styleSheet().contains(u"FF0000"));
            rig.keyAndAnswer(Qt::Key_Escape, Qt::Key_Return);
        });
        QCOMPARE(rig.editor.result(), CompetitorEditor::Cancel);
    }

    // The window's own close box is cancel: a result left from the last use is not taken, and
    // typed texts go only after a question.
    void closeBoxAfterSave() {
        Rig rig;
        rig.editor.fillFrom(0);
        QCOMPARE(rig.run([&] { rig.keyAndAnswer(Qt::Key_F8, Qt::Key_Return); }),
                 CompetitorEditor::MoveToVacant);
        rig.editor.fillFrom(1);
        QCOMPARE(rig.run([&] {
            rig.type(QStringLiteral("x"));
            QCOMPARE(rig.window.exitStatus()->text(), CompetitorEditor::Cancel);
        }),
                 CompetitorEditor::Cancel);
        QCOMPARE(rig.window.exitStatus()->text(), CompetitorEditor::Cancel);
        QCOMPARE(rig.closeQuestion,
                 QStringLiteral("Close the editor without saving what was typed?"));
        // The close box without typing asks nothing.
        rig.closeQuestion.clear();
        rig.editor.fillFrom(1);
        QCOMPARE(rig.run([] {}), CompetitorEditor::Cancel);
        QVERIFY(rig.closeQuestion.isEmpty());
    }

    // Adding: a typed class does not enable making vacant or deleting, so F8 keeps the entry;
    // Esc asks before it throws the typed entry away, and "no" keeps the window.
    void addKeepsTheTypedEntry() {
        Rig rig;
        rig.editor.setRemovalAllowed(false);
        rig.editor.clearBoxes();
        QString escQuestion;
        bool openAfterF8 = false, openAfterNo = false;
        const QString result = rig.run([&] {
            QCOMPARE(rig.focus(), rig.window.boxWidget(B::Class));
            rig.type(QStringLiteral("m21"));
            QVERIFY(!rig.window.button(CompetitorEditor::Button::MoveToVacant)->isEnabled());
            rig.key(Qt::Key_Return);
            rig.type(QStringLiteral("petrov"));
            rig.key(Qt::Key_F8);
            openAfterF8 = rig.window.isVisible();
            QVERIFY(!rig.window.button(CompetitorEditor::Button::MoveToVacant)->isEnabled());
            QVERIFY(!rig.window.button(CompetitorEditor::Button::Delete)->isEnabled());
            escQuestion = rig.keyAndAnswer(Qt::Key_Escape, Qt::Key_Escape);
            openAfterNo = rig.window.isVisible();
            rig.key(Qt::Key_S, Qt::ControlModifier);
        });
        QVERIFY(openAfterF8);
        QVERIFY(openAfterNo);
        QCOMPARE(escQuestion, QStringLiteral("Close the editor without saving what was typed?"));
        QCOMPARE(result, CompetitorEditor::Ok);
        QCOMPARE(rig.editor.text(B::Class), QStringLiteral("M21"));
        QCOMPARE(rig.editor.text(B::Surname), QStringLiteral("Petrov"));
    }

    // The buttons follow the class box as it is typed: F8 right after emptying it, the focus
    // still there, deletes (after its question).
    void f8RightAfterEmptyingTheClass() {
        Rig rig;
        rig.editor.fillFrom(0);
        QString question;
        const QString result = rig.run([&] {
            rig.window.boxWidget(B::Class)->setFocus();
            rig.window.lineEdit(B::Class)->selectAll();
            rig.key(Qt::Key_Backspace);
            QCOMPARE(rig.focus(), rig.window.boxWidget(B::Class));
            QVERIFY(rig.window.button(CompetitorEditor::Button::Delete)->isEnabled());
            QVERIFY(!rig.window.button(CompetitorEditor::Button::MoveToVacant)->isEnabled());
            question = rig.keyAndAnswer(Qt::Key_F8, Qt::Key_Return);
        });
        QCOMPARE(question, QStringLiteral("Delete the competitor?"));
        QCOMPARE(result, CompetitorEditor::DeleteCompetitor);
    }

    // Making vacant asks first: Esc keeps everything, Enter makes the place vacant.
    void makeVacantAsks() {
        Rig rig;
        rig.editor.fillFrom(0);
        QString question;
        QString surnameAfterNo;
        const QString result = rig.run([&] {
            rig.keyAndAnswer(Qt::Key_F8, Qt::Key_Escape);
            surnameAfterNo = rig.window.lineEdit(B::Surname)->text();
            QVERIFY(rig.window.isVisible());
            question = rig.keyAndAnswer(Qt::Key_F8, Qt::Key_Return);
        });
        QCOMPARE(surnameAfterNo, QStringLiteral("Ivanov"));
        QCOMPARE(question, QStringLiteral("Make the place vacant? The surname, name, club, year "
                                          "and phone are cleared."));
        QCOMPARE(result, CompetitorEditor::MoveToVacant);
        QCOMPARE(rig.editor.text(B::Surname), QStringLiteral(" "));
    }

    // Every mark is worked out again at the opening: none is left from the competitor before,
    // none beside "<>".
    void marksAtOpening() {
        Rig rig;
        rig.captions.setRegions({QStringLiteral("North")});
        const int stranger = rig.table.AddBlankRecord(rig.table.NewCompetitorKey());
        for (const auto &[key, value] : {std::pair{"CLASS", "X99"},
                                         {"TEAM", "Nowhere"},
                                         {"REGION", "South"},
                                         {"SURNAME", "Stranger"}})
            rig.table.SetFieldValue(stranger, QString::fromLatin1(key), QString::fromLatin1(value));
        const auto marks = [&] {
            return QList<bool>{rig.window.mark(B::Class)->isVisibleTo(&rig.window),
                               rig.window.mark(B::Team)->isVisibleTo(&rig.window),
                               rig.window.mark(B::Region)->isVisibleTo(&rig.window)};
        };
        QList<bool> first, second, multi;
        rig.editor.fillFrom(stranger);
        rig.run([&] { first = marks(); });
        rig.editor.fillFrom(0);
        rig.editor.setText(B::Region, QStringLiteral("North"));
        rig.run([&] { second = marks(); });
        rig.editor.fillFrom(stranger);
        rig.editor.setCaption(CompetitorEditor::MultiLineCaption);
        rig.editor.markDifferences(0);
        rig.run([&] { multi = marks(); });
        QCOMPARE(first, (QList<bool>{true, true, true}));
        QCOMPARE(second, (QList<bool>{false, false, false}));
        QCOMPARE(rig.editor.text(B::Team), CompetitorEditor::Differs);
        QCOMPARE(multi, (QList<bool>{false, false, false}));
    }

    // Ctrl+S and F10 save from any box, the rules of the box left applying first.
    void saveKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+S, Russian layout") << 0x042B << int(Qt::ControlModifier);
    }
    void saveKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Rig rig;
        rig.editor.fillFrom(0);
        const QString result = rig.run([&] {
            rig.window.boxWidget(B::Class)->setFocus();
            rig.window.lineEdit(B::Class)->selectAll();
            rig.type(QStringLiteral("w21"));
            // QTest knows no Cyrillic keys: the event as a Russian layout gives it.
            QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
            QApplication::sendEvent(rig.focus(), &press);
        });
        QCOMPARE(result, CompetitorEditor::Ok);
        QCOMPARE(rig.editor.text(B::Class), QStringLiteral("W21"));
    }

    // The conflict question: one row per field with both values as large buttons, Save only
    // once every row is chosen, the choices returned in order; Back answers nothing. It fits
    // a 1024x600 screen however many fields there are.
    void conflictQuestion_data() {
        QTest::addColumn<bool>("back");
        QTest::newRow("chosen") << false;
        QTest::newRow("back") << true;
    }
    void conflictQuestion() {
        QFETCH(bool, back);
        Rig rig;
        QWidget main;
        main.resize(1024, 600);
        main.show();
        TEditCmp window(rig.captions, &main);
        std::vector<FieldConflict> conflicts;
        for (const char *field : {"CLASS", "TEAM", "BORNYEAR", "PHONE", "COMMENT", "REGION",
                                  "MONEY", "COUNTRY", "PAYMENT", "ZABEG"})
            conflicts.push_back({QStringLiteral("c000000"), QString::fromLatin1(field),
                                 QStringLiteral("theirs"), QStringLiteral("mine"),
                                 QStringLiteral("Ivanov Ivan")});
        conflicts.push_back({QStringLiteral("c000001"), QStringLiteral("CLASS"),
                             QStringLiteral("W21"), QStringLiteral("W35"),
                             QStringLiteral("Smith Jane")});
        answerModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<ConflictDialog *>(modal);
            QVERIFY(dialog);
            QVERIFY(dialog->height() <= 600 && dialog->width() <= 1024);
            QVERIFY(!dialog->saveButton()->isEnabled());
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                QVERIFY(button->minimumHeight() >= 34);
            QCOMPARE(dialog->valueButton(0, 0)->text(), QStringLiteral("theirs"));
            QCOMPARE(dialog->valueButton(10, 1)->text(), QStringLiteral("W35"));
            // The field captions and the two competitors are shown.
            QStringList labels;
            for (const QLabel *label : dialog->findChildren<QLabel *>())
                labels << label->text();
            QVERIFY(labels.contains(QStringLiteral("Club")));
            QVERIFY(labels.contains(QStringLiteral("Ivanov Ivan")));
            QVERIFY(labels.contains(QStringLiteral("Smith Jane")));
            if (back) {
                QTest::mouseClick(dialog->backButton(), Qt::LeftButton);
                return;
            }
            for (int row = 0; row < 11; ++row) {
                QVERIFY(!dialog->saveButton()->isEnabled());
                QTest::mouseClick(dialog->valueButton(row, row % 2), Qt::LeftButton);
            }
            QTest::mouseClick(dialog->valueButton(0, 1), Qt::LeftButton); // changed its mind
            QVERIFY(dialog->saveButton()->isEnabled());
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        });
        const std::vector<MergeChoice> choices = window.chooseValues(conflicts);
        if (back) {
            QVERIFY(choices.empty());
            return;
        }
        QCOMPARE(choices.size(), size_t(11));
        QCOMPARE(choices[0], MergeChoice::Mine);
        for (size_t row = 1; row < 11; ++row)
            QCOMPARE(choices[row], row % 2 ? MergeChoice::Mine : MergeChoice::Theirs);
    }

    // The line about another terminal's change shows the editor's text and hides without one.
    void changedElsewhereLine() {
        Rig rig;
        rig.editor.fillFrom(0);
        rig.run([&] {
            QVERIFY(!rig.window.elsewhereLine()->isVisible());
            rig.editor.setElsewhere(CompetitorEditor::Elsewhere::Deleted);
            QVERIFY(rig.window.elsewhereLine()->isVisible());
            QCOMPARE(rig.window.elsewhereLine()->text(),
                     QStringLiteral("Deleted on another terminal"));
        });
        rig.editor.fillFrom(0);
        QCOMPARE(rig.editor.elsewhere(), CompetitorEditor::Elsewhere::None);
    }
};

QTEST_MAIN(TestEditCmp)
#include "test_editcmp.moc"

#pragma once

#include "caselesstext.h"
#include "mergedsave.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class Captions;
class CompetitorEditor;
class TCompetitorTable;

// The competitor editor's window, as the commands see it: it shows the editor's boxes
// modally, forwards what the user does to the editor, and returns once the editor finished
// (a button or a key) or the user closed the window another way. It also asks the questions
// of a save that met another terminal's changes. Tests script the user here.
class EditorDialog : public MergeQuestions {
public:
    virtual ~EditorDialog() = default;
    virtual void showModal(CompetitorEditor &editor) = 0;
    // A message box with the error icon.
    virtual void showError(const QString &title, const QString &text) = 0;
    // A yes-or-no question; Enter answers yes. True for yes.
    virtual bool confirm(const QString &question) = 0;
};

// What a typing rule does to a box: its new text, the caret, and the length of the text
// selected after the caret.
struct BoxEdit {
    QString text;
    int caret = 0;
    int selectionLength = 0;
    bool operator==(const BoxEdit &) const = default;
};

// The boxes of the competitor editor and the rules between them, without a window: one box
// per field key with the check box that enables it, the choice lists, the warning marks, the
// not-started box, the buttons' states and the result. It is made once and kept, so the check
// boxes keep their state from one use to the next. The window shows this state and calls the
// handlers below for what the user does; boxesChanged, focusRequested and finished tell it what
// to show.
class CompetitorEditor : public QObject {
    Q_OBJECT
public:
    // The boxes in tab order.
    enum Box {
        Number,
        Class,
        Surname,
        Name,
        Team,
        Region,
        BornYear,
        Country,
        Phone,
        Comment,
        Money,
        Payment,
        Start,
        Zabeg,
        BoxCount
    };
    enum class Button { Save, Exit, MoveToVacant, Delete };
    // Whether another terminal changed or deleted an edited competitor while the window is open.
    enum class Elsewhere { None, Changed, Deleted };

    // Box texts for fields in which the edited competitors differ.
    static const QString Differs;      // "<>"
    static const QString StartDiffers; // "<>:<>:<>"
    // Results.
    static const QString Ok, Cancel, MoveToVacant, DeleteCompetitor;
    // Window captions.
    static const QString EditorCaption, MultiLineCaption;
    // Saving in the multi-line editor asks first when it changes more competitors than this.
    static constexpr int SaveWithoutAskingUpTo = 20;

    // The lines of a file of the Local folder, or nothing when it cannot be read.
    using LocalReader = std::function<std::optional<QStringList>(const QString &fileName)>;

    CompetitorEditor(const TCompetitorTable &table, const Captions &captions, LocalReader local,
                     const QLocale &locale = QLocale(), QObject *parent = nullptr);

    static QString keyOf(int box);
    // The box's text when the competitors differ in it.
    static const QString &differsText(int box) { return box == Start ? StartDiffers : Differs; }

    // The state the window shows.
    QString text(int box) const { return m_boxes[size_t(box)].text; }
    bool ticked(int box) const { return m_boxes[size_t(box)].ticked; }
    // A box takes input exactly while its check box is ticked.
    bool boxEnabled(int box) const { return ticked(box); }
    // Only the number's check box is ever disabled (editing several competitors).
    bool tickEnabled(int box) const { return box != Number || m_numberTickEnabled; }
    // The choices of the class, first-name, club, region and country boxes.
    QStringList choices(int box) const;
    // The warning mark beside the class, club or region box.
    bool markShown(int box) const;
    bool nextNumberEnabled() const { return text(Number).isEmpty(); }
    bool numberRed() const { return text(Number) == Differs; }
    bool moveToVacantEnabled() const { return m_moveToVacantEnabled; }
    bool deleteEnabled() const { return m_deleteEnabled; }
    // Whether a box text or the not-started box differs from what the opening showed.
    bool hasTypedChanges() const;
    bool notStartedTicked() const { return m_notStartedTicked; }
    bool notStartedEnabled() const { return m_notStartedEnabled; }
    // The not-started box's caption; the current day's ISSTART holds it when the box is ticked.
    QString notStartedCaption() const;
    QString caption() const { return m_caption; }
    bool multiLine() const { return m_caption == MultiLineCaption; }
    // The result (ExitStatus): "CANCEL" from the opening until a button or a key sets another.
    QString result() const { return m_result; }
    bool isFinished() const { return m_finished; }
    int focusBox() const { return m_focus; }
    Elsewhere elsewhere() const { return m_elsewhere; }
    // The line the window shows for it ("Changed on another terminal"), empty for none.
    QString elsewhereText() const;

    // What the commands do before and after the window.
    // The class and club choices: the distinct texts of the table, sorted and de-duplicated
    // without regard to case.
    void buildLists();
    // Every box from the competitor in `row`; the not-started box ticked when its ISSTART is
    // the box's caption.
    void fillFrom(int row);
    // Boxes whose text differs from the competitor in `row` get the differs text.
    void markDifferences(int row);
    void clearBoxes();
    void setCaption(const QString &caption);
    void setNumberTickEnabled(bool on);
    // Whether making the place vacant or deleting may be offered at all (editing one
    // competitor); the class box then decides which of the two. Never while adding.
    void setRemovalAllowed(bool on);
    // How many competitors a save changes (the multi-line editor asks above a few).
    void setEditCount(int count);
    void setNotStartedEnabled(bool on);
    void setNotStartedTicked(bool on);
    // Filling the boxes starts from None.
    void setElsewhere(Elsewhere elsewhere);
    // The field value a box gives on applying, or nothing for a box marked as differing.
    std::optional<QString> valueToStore(int box) const;
    // The ISSTART value the not-started box gives.
    QString notStartedValue() const;

    // Opening (FormShow), then the window, then closing (FormHide); returns the result. The
    // questions of the handlers below go to `dialog` while it runs; without a window there is
    // nobody to ask and they act at once.
    QString run(EditorDialog &dialog);

    // What the user does, while the window is shown.
    void setText(int box, const QString &text);
    void setTicked(int box, bool on);
    // Typing that changed the text of a box (the caret after the change; with a selection, its
    // start): the surname's single letter and the first letter of the first name, club and
    // region are upper-cased. Gives what the box shows then, or nothing to change.
    std::optional<BoxEdit> typed(int box, const QString &text, int caret);
    // Any key released in the start box: the colons of the clock text.
    std::optional<BoxEdit> keyReleased(int box, const QString &text, bool backspace);
    // Focus left a box.
    void leaveBox(int box);
    // Enter in a box (or on its check box): the next enabled box, or saving when the walk
    // comes round.
    void enterPressed(int box);
    // Esc, the cancel button and the window's close box: typed changes are thrown away only
    // after a question. False when the user chose to stay.
    bool escapePressed();
    bool closeRequested();
    // F2 runs the next-number button, F8 the move-to-vacant or the delete button, each only
    // while enabled. False for other keys and for a disabled button.
    bool functionKey(int qtKey);
    void NextNumBtnClick();
    // Every button: the year first, then the button's result (move to vacant also clears the
    // personal boxes and gives the class's highest fee); then the window closes. Making vacant,
    // deleting, cancelling typed changes and saving many competitors at once ask first; a "no"
    // leaves the window open as it was.
    void SaveBtnClick(Button button);

    void FormShow();
    void FormHide();

    // The rules by themselves.
    // 0 to 19 become 20xx, 20 to 99 19xx; other numbers stay as numbers; the rest stays.
    static QString normaliseYear(const QString &text);
    // The start box as a start field stores it (HH:MM:SS), or marked when it is no time of day.
    void normaliseStart();
    static std::optional<BoxEdit> startTyping(const QString &text, bool backspace);
    // 1 + the greatest NUMBER read as an integer (other texts count as 0).
    static QString nextFreeNumber(const TCompetitorTable &table);
    // The greatest whole-number MONEY of the class, or " " when none is a number.
    QString highestFeeOf(const QString &className) const;

Q_SIGNALS:
    // Any state above may have changed.
    void boxesChanged();
    void focusRequested(int box);
    void finished(const QString &result);

private:
    struct BoxState {
        QString text;
        bool ticked = false;
    };
    void CLASSExit();
    // Move to vacant or delete, as the class box reads now.
    void followClass();
    // Whether a mark belongs beside a box holding `text`: not the differs text, not empty, and
    // none of the choices equal to it without regard to case.
    bool unlisted(const QString &text, const QStringList &choices) const;
    // The first choice equal to the box's text without regard to case replaces it; the mark
    // shows when none is equal.
    void matchChoice(int box, const QStringList &choices, bool &mark);
    // Every mark for the texts as they stand, none replaced (the opening).
    void recomputeMarks();
    bool ask(const char *labelName, const char *design, const QString &argument = QString());
    bool askToDiscard();
    void loadNames();
    QStringList distinctSorted(const QString &key) const;
    void finish(const QString &result);
    void setFocusBox(int box);

    const TCompetitorTable &m_table;
    const Captions &m_captions;
    LocalReader m_local;
    CaselessText m_caseless;

    std::array<BoxState, BoxCount> m_boxes;
    QStringList m_classes, m_teams, m_names;
    bool m_classMark = false, m_teamMark = false, m_regionMark = false;
    bool m_startMark = false; // the start box holds no time of day
    bool m_numberTickEnabled = true;
    bool m_removalAllowed = true;
    bool m_moveToVacantEnabled = false;
    bool m_deleteEnabled = false;
    int m_editCount = 1;
    // What the opening showed, to tell typed changes.
    std::array<QString, BoxCount> m_opened;
    bool m_openedNotStarted = false;
    EditorDialog *m_dialog = nullptr; // while run() shows the window
    bool m_notStartedTicked = false;
    bool m_notStartedEnabled = true;
    QString m_caption;
    QString m_result;
    bool m_shown = false;
    bool m_finished = false;
    int m_focus = -1;
    Elsewhere m_elsewhere = Elsewhere::None;
};

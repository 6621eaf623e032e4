#pragma once

#include "competitoreditor.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>

#include <array>
#include <functional>

class Captions;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// A line edit of the competitor editor: it tells its window of each key it took (after the
// key changed the text and any completion was proposed) and of each key released; the start
// box takes digits only; plain boxes select their whole text when they get the focus.
class EditorLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit EditorLineEdit(QWidget *parent = nullptr);

    void setDigitsOnly(bool on) { m_digitsOnly = on; }
    void setSelectAllOnFocus(bool on) { m_selectAllOnFocus = on; }
    // The caret as the typing rules see it: the start of the selection, if any.
    int caret() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
    // Shows `text` with the caret at `caret` and `selected` characters after it selected.
    void showEdit(const BoxEdit &edit);

    std::function<void(const QString &textBefore)> keyTaken;
    std::function<void(int key)> keyReleased;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    bool m_digitsOnly = false;
    bool m_selectAllOnFocus = false;
};

// The competitor editor's window (`TEditCmp`): a check box and a box per field, the warning
// marks beside class, club and region, the not-started box, the buttons, the "Save options"
// group and the on-screen keyboard in its lower part. It is made once and shows the
// CompetitorEditor it is given, forwarding what the user does to it. Closing it with the
// window's own close box sets no result, which the editor reads as cancel.
class TEditCmp : public QDialog, public EditorDialog {
    Q_OBJECT
public:
    explicit TEditCmp(const Captions &captions, QWidget *parent = nullptr);
    ~TEditCmp() override;

    // EditorDialog
    void showModal(CompetitorEditor &editor) override;
    void showError(const QString &title, const QString &text) override;
    // MergeQuestions: the conflict question (ConflictDialog) and the question about a
    // competitor deleted elsewhere, over this window.
    std::vector<MergeChoice> chooseValues(const std::vector<FieldConflict> &conflicts) override;
    bool keepAsNew(const QString &key, const QStringList &opened) override;
    // The conflict question as it is shown, for the screenshots and the tests.
    QDialog *makeConflictDialog(const std::vector<FieldConflict> &conflicts);
    // A question box over the window: Yes (the default, Enter) and No (Esc).
    bool confirm(const QString &question) override;

    // The on-screen keyboard for the lower part; the window takes it over.
    void setKeyboard(QWidget *keyboard);
    QWidget *keyboard() const { return m_keyboard; }

    QCheckBox *checkBox(int box) const { return m_checks[size_t(box)]; }
    // The box's widget: a line edit, or a combo box for the boxes with choices.
    QWidget *boxWidget(int box) const { return m_widgets[size_t(box)]; }
    EditorLineEdit *lineEdit(int box) const { return m_edits[size_t(box)]; }
    QComboBox *comboBox(int box) const { return m_combos[size_t(box)]; }
    QLabel *mark(int box) const;
    QCheckBox *notStartedBox() const { return m_dns; }
    QCheckBox *printNumberBox() const { return m_printNumber; }
    QPushButton *button(CompetitorEditor::Button button) const;
    QPushButton *nextNumberButton() const { return m_nextNum; }
    QLabel *exitStatus() const { return m_exitStatus; }
    // The line saying another terminal changed or deleted the competitor meanwhile.
    QLabel *elsewhereLine() const { return m_elsewhere; }
    // The editor shown now, or null.
    CompetitorEditor *editor() const { return m_editor; }

public Q_SLOTS:
    void NextNumBtnClick();
    void SaveBtnClick();
    void ExitBtnClick();
    void MoveToVacantBtnClick();
    void DeleteCompClick();

    // The window's close box (and any other rejection): typed changes go only after a question.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    // The fields in two columns beside the buttons, or in one above them.
    void arrange(bool oneColumn);
    void fillCaptions();
    // The editor's state into the controls.
    void showState();
    void showChoices(int box);
    void focusBox(int box);
    int boxOfWidget(QObject *widget) const;
    void focusChanged(QWidget *old, QWidget *now);
    QString fieldCaption(const QString &field) const;
    QString text(const char *label, const char *design) const;
    bool handleKey(QWidget *focus, const QKeyEvent &key);
    // Enter, Ctrl+S and F10 in a box: the box is left first, so that its rules apply.
    void leaveFocusedBox(QWidget *focus);

    const Captions &m_captions;
    QPointer<CompetitorEditor> m_editor;
    bool m_showing = false; // showState is setting the controls

    std::array<QCheckBox *, CompetitorEditor::BoxCount> m_checks{};
    std::array<QWidget *, CompetitorEditor::BoxCount> m_widgets{};
    std::array<EditorLineEdit *, CompetitorEditor::BoxCount> m_edits{};
    std::array<QComboBox *, CompetitorEditor::BoxCount> m_combos{};
    std::array<QStringList, CompetitorEditor::BoxCount> m_shownChoices;
    QLabel *m_classMark = nullptr;
    QLabel *m_teamMark = nullptr;
    QLabel *m_regionMark = nullptr;
    QLabel *m_startMark = nullptr;
    QCheckBox *m_dns = nullptr;
    QPushButton *m_nextNum = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_exit = nullptr;
    QPushButton *m_vacant = nullptr;
    QPushButton *m_delete = nullptr;
    QGroupBox *m_options = nullptr;
    QCheckBox *m_printNumber = nullptr;
    QToolButton *m_split = nullptr;
    QLabel *m_exitStatus = nullptr;
    QLabel *m_elsewhere = nullptr;
    QVBoxLayout *m_keyboardArea = nullptr;
    QBoxLayout *m_top = nullptr;
    QGridLayout *m_side = nullptr;
    QGridLayout *m_fields = nullptr;
    QHBoxLayout *m_numberRow = nullptr;
    bool m_arranged = false;
    bool m_oneColumn = false;
    QWidget *m_keyboard = nullptr;
};

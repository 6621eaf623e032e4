#pragma once

// Target: orvanta_finish_ui (src/finish/ui.cmake).

#include "readdecisions.h"

#include <QDialog>
#include <QList>
#include <QMap>

#include <utility>

class NumberKeypad;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TouchWindows;

// The official's decision about one read, by touch: the read as it stands (number, competitor,
// time, status, missing controls) and only the decisions that apply to it: a number typed on a
// keypad for a read nobody has, one button per differing read of a card, a button per status
// and the taking back of a status set by hand. A decision that changes a result is confirmed
// first, showing each result before and after. The window closes once a decision is written;
// one kept unwritten (the log cannot be written) says so in red and closes at Close.
class ReadDecisionDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int ButtonHeight = 44;

    // `touch` translates the texts and fits the window to the screen (none: English, as made).
    ReadDecisionDialog(TouchWindows *touch, ReadDecisions &decisions, const QString &readId,
                       QWidget *parent = nullptr);

    // Opens the window modal for `readId`; true when a decision line was appended to the log
    // (written, or kept to be written): the results are then to be computed again.
    static bool decide(QWidget *parent, TouchWindows *touch, ReadDecisions &decisions,
                       const QString &readId);

    bool decisionAppended() const { return m_appended; }

    // The controls, for tests.
    QLineEdit *numberBox() const { return m_number; }
    NumberKeypad *keypad() const { return m_keypad; }
    QLabel *numberCheckLabel() const { return m_numberCheck; }
    QPushButton *assignButton() const { return m_assign; }
    QList<QPushButton *> readButtons() const { return m_readButtons; }
    QPushButton *statusButton(const QString &status) const { return m_statusButtons.value(status); }
    QPushButton *takeBackButton() const { return m_takeBack; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *closeButton() const { return m_close; }
    QLabel *messageLabel() const { return m_message; }
    // The form shown: "assign", "choose", "status", "confirm" or "none".
    QString shownForm() const;

private:
    QString text(const char *design) const;
    QString statusCaption(const QString &status) const;
    QString resultText(const FinishEntry &entry) const;
    QString resultText(const QString &status, const CourseCheck::Result &result) const;
    QString missingText(const QList<int> &codes) const;

    QWidget *makeHeader();
    QWidget *makeFormChooser();
    QWidget *makeAssignForm();
    QWidget *makeChooseForm();
    QWidget *makeStatusForm();
    QWidget *makeConfirmForm();
    QPushButton *touchButton(const QString &caption, const QString &name, QWidget *parent);

    void showForm(QWidget *form);
    void numberTyped();
    void offer(const ReadoutDecision &decision);
    void write();
    void showChanges(const QList<ReadDecisions::Change> &changes);

    TouchWindows *m_touch;
    ReadDecisions &m_decisions;
    const ReadDecisions::Situation m_situation;
    ReadoutDecision m_offered;
    bool m_appended = false;

    QStackedWidget *m_forms = nullptr;
    QWidget *m_chooser = nullptr;
    QWidget *m_assignForm = nullptr;
    QWidget *m_chooseForm = nullptr;
    QWidget *m_statusForm = nullptr;
    QWidget *m_confirmForm = nullptr;
    QList<std::pair<QPushButton *, QWidget *>> m_formButtons; // with the form each shows
    QLineEdit *m_number = nullptr;
    NumberKeypad *m_keypad = nullptr;
    QLabel *m_numberCheck = nullptr;
    QPushButton *m_assign = nullptr;
    QList<QPushButton *> m_readButtons;
    QMap<QString, QPushButton *> m_statusButtons;
    QPushButton *m_takeBack = nullptr;
    QLabel *m_changes = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_back = nullptr;
    QWidget *m_backTo = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_close = nullptr;
};

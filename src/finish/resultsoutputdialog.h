#pragma once

// Target: orvanta_finish_ui (src/finish/ui.cmake).

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QPushButton;
class TouchWindows;

// The question before the results go out: which class (or every class), with splits or not,
// and whether to the printer or to a file.
class ResultsOutputDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int ButtonHeight = 44;

    enum class Action { None, Print, Save };
    struct Choice {
        Action action = Action::None;
        QString onlyClass; // empty: every class
        bool splits = false;
    };

    // `classes` in the order offered; `touch` translates and fits the window (none: English).
    ResultsOutputDialog(TouchWindows *touch, const QStringList &classes, QWidget *parent = nullptr);

    // Opens the window modal; Action::None when it was closed.
    static Choice ask(QWidget *parent, TouchWindows *touch, const QStringList &classes);

    Choice choice() const;

    QComboBox *classBox() const { return m_class; }
    QCheckBox *splitsBox() const { return m_splits; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *saveButton() const { return m_save; }

private:
    QPushButton *button(const char *caption, const char *name);

    TouchWindows *m_touch;
    Action m_action = Action::None;
    QComboBox *m_class = nullptr;
    QCheckBox *m_splits = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_save = nullptr;
};

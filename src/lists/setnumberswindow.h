#pragma once

// Target: orvanta_lists_ui (src/lists/ui.cmake).

#include <QDialog>

class NumberEdit;
class QPushButton;

// The number window (`TCSetNumb`): the first number and the step of a bulk numbering. It reports
// through its title: the caller sets "Set numbers", OK sets "OK" and closes, any other close
// leaves the title as it was.
class TCSetNumb : public QDialog {
    Q_OBJECT
public:
    static const QString AskTitle; // "Set numbers"
    static const QString OkTitle;  // "OK"

    explicit TCSetNumb(QWidget *parent = nullptr);

    // Shows the window modally titled "Set numbers"; true when it closed by OK.
    bool ask();

    QString firstNumber() const;
    QString step() const;
    NumberEdit *firstNumberBox() const { return m_firstNum; }
    NumberEdit *stepBox() const { return m_numInc; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void OKClick();

private:
    QString m_askTitleShown;
    NumberEdit *m_firstNum;
    NumberEdit *m_numInc;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

#pragma once

// Target: orvanta_start_ui (src/start/ui.cmake).

#include "startchecks.h"

#include <QDialog>

class Captions;
class QLabel;
class QPushButton;

// The texts of the start desk's questions and outcomes, from the message captions (designed
// English where a caption answers empty or no captions are given).
class StartTexts {
public:
    explicit StartTexts(const Captions *captions = nullptr)
        : m_captions(captions) {}
    // The question's title and one line per reason.
    QString questionTitle(const StartQuestion &q) const;
    QStringList questionLines(const StartQuestion &q) const;
    QString yes() const;
    QString no() const;
    // The outcome line: number, surname, name, class and time on success; what to do when not.
    QString outcome(const StartOutcome &o) const;

private:
    QString text(const char *label, const char *design) const;
    const Captions *m_captions;
};

// The question before a start that may be a mistake: what is odd about it, in large letters, and
// two buttons a finger can hit. Enter (the default button) starts, Escape does not.
class StartQuestionDialog : public QDialog {
    Q_OBJECT
public:
    StartQuestionDialog(const StartQuestion &question, const StartTexts &texts,
                        QWidget *parent = nullptr);
    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }
    QString questionText() const;

    // Shows the question modally; true when the answer is to start.
    static bool ask(const StartQuestion &question, const StartTexts &texts, QWidget *parent);

private:
    QLabel *m_text = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
};

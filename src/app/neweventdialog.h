#pragma once

#include "newevent.h"
#include "pathdialog.h"

#include <QDialog>

#include <optional>

class Captions;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TouchKeyb;
class TouchWindows;

// The new-event question: the event's name (typed with the keyboard below where there is no
// other), the number of days and the folder (chosen through the path dialog). Create stays
// refused, with the reason in red, while the answer cannot be created.
class NewEventDialog : public QDialog {
    Q_OBJECT
public:
    // With `touch` the keyboard is one of its keyboards: the layout the user chose last.
    NewEventDialog(const Captions &captions, PathDialog folderDialog, NewEventAnswer proposal,
                   QWidget *parent = nullptr, TouchWindows *touch = nullptr);

    NewEventAnswer answer() const;
    QLineEdit *nameBox() const { return m_name; }
    QComboBox *daysBox() const { return m_days; }
    QToolButton *folderButton() const { return m_chooseFolder; }
    QPushButton *createButton() const { return m_create; }
    QLabel *problemLabel() const { return m_problem; }
    TouchKeyb *keyboard() const { return m_keyboard; }

    // The product's question: the dialog, modal; no answer when cancelled.
    static std::optional<NewEventAnswer> ask(const Captions &captions, PathDialog folderDialog,
                                             NewEventAnswer proposal, QWidget *parent,
                                             TouchWindows *touch = nullptr);

public Q_SLOTS:
    void accept() override;

private:
    QString caption(const char *name, const char *design) const;
    void chooseFolder();
    void showFile();
    // The reason the answer cannot be created, empty when it can.
    QString problem() const;

    const Captions &m_captions;
    PathDialog m_folderDialog;
    QString m_folder;
    QLineEdit *m_name = nullptr;
    QComboBox *m_days = nullptr;
    QLabel *m_folderText = nullptr;
    QToolButton *m_chooseFolder = nullptr;
    QLabel *m_file = nullptr;
    QLabel *m_problem = nullptr;
    QPushButton *m_create = nullptr;
    TouchKeyb *m_keyboard = nullptr;
};

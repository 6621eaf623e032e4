#pragma once

// Target: orvanta_data_ui (Qt Widgets).

#include "clickablelabel.h"

#include <QLabel>
#include <QWidget>

class JournalCommands;
class QListWidget;
class QPushButton;
class TEventJournal;

// The journal's debug page (`DebugTS`): the lines read but not applied (`LoadLB`), the lines
// not yet written (`SaveLB`), the database path (`BaseFilename`, a click brings the window
// caption up to date), the read offsets before and after the last flush (`TimeE1`, `TimeE2`)
// and the buttons of the three journal commands.
class JournalDebugPage : public QWidget {
    Q_OBJECT
public:
    JournalDebugPage(TEventJournal &journal, JournalCommands &commands, QWidget *parent = nullptr);

    QListWidget *loadList() const { return m_loadLB; }
    QListWidget *saveList() const { return m_saveLB; }
    ClickableLabel *baseFilename() const { return m_baseFilename; }
    QLabel *timeE1() const { return m_timeE1; }
    QLabel *timeE2() const { return m_timeE2; }
    QPushButton *loadAllButton() const { return m_loadAll; }
    QPushButton *loadChangesButton() const { return m_loadChanges; }
    QPushButton *saveChangesButton() const { return m_saveChanges; }

public Q_SLOTS:
    // Shows the journal's state as it is now.
    void refresh();

Q_SIGNALS:
    // A click on the path label (`BaseFilenameClick`).
    void baseFilenameClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TEventJournal &m_journal;
    JournalCommands &m_commands;
    QListWidget *m_loadLB;
    QListWidget *m_saveLB;
    ClickableLabel *m_baseFilename;
    QLabel *m_timeE1;
    QLabel *m_timeE2;
    QPushButton *m_loadAll;
    QPushButton *m_loadChanges;
    QPushButton *m_saveChanges;
};

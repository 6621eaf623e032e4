#pragma once

// Target: orvanta_data_ui (Qt Widgets).

#include "captions.h"
#include "journalcommands.h"

#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
class TCompetitorTable;

// The up-down control beside the current-day box (`DayUpDown`): two large buttons that step
// the box between 1 and the number of days of the last header loaded. Typing in the box is not
// limited by it.
class DayUpDown : public QWidget {
    Q_OBJECT
public:
    explicit DayUpDown(QLineEdit &buddy, QWidget *parent = nullptr);
    int minimum() const { return 1; }
    int maximum() const { return m_maximum; }
    void setMaximum(int maximum) { m_maximum = maximum; }
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

Q_SIGNALS:
    // The user stepped the day; the box already shows the new text.
    void stepped();

private:
    void step(int delta);

    QLineEdit &m_buddy;
    QToolButton *m_up;
    QToolButton *m_down;
    int m_maximum = 3;
};

// The event settings page (`BaseSettingsTS`): title, organizers, number of days, current day,
// event type, the schedule of the days, director and secretary, and the compaction button.
// Every edit goes straight into the settings; the page says when the user edited a setting
// (settingsEdited) and left the edited box (editLeft), and whoever writes them tells it whether
// the file lacks them (showUnwritten). A change of the current day by the user compacts at
// once. The schedule's header row comes from the captions. The page also carries this
// terminal's own switch for following the other terminals' changes (`WatchDatabaseCB`).
class EventSettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int ScheduleColumnWidths[5] = {20, 160, 70, 140, 160};

    // Settings, table, journal, commands and captions must outlive the page.
    EventSettingsPage(TEventSettings &settings, TCompetitorTable &table, TEventJournal &journal,
                      JournalCommands &commands, const Captions &captions,
                      QWidget *parent = nullptr);

    // Shows the settings as they are now: after a load, a header read, the new-database
    // command. Nothing is compacted.
    void showSettings();
    // Shows only the lock of the number of days and the up-down limit (after a command of the
    // journal, without touching what the user may be typing).
    void showLocks();

    // The window is wider than high: title and organizers beside the other settings.
    void setSideBySide(bool on);

    QPlainTextEdit *eventTitle() const { return m_title; }
    QPlainTextEdit *organizers() const { return m_organizers; }
    QLineEdit *numOfDays() const { return m_numOfDays; }
    QLineEdit *curDayEdit() const { return m_curDay; }
    DayUpDown *dayUpDown() const { return m_upDown; }
    QComboBox *eventTypeBox() const { return m_type; }
    QTableWidget *schedule() const { return m_schedule; }
    QLineEdit *director() const { return m_director; }
    QLineEdit *secretary() const { return m_secretary; }
    QPushButton *optimizationButton() const { return m_optimization; }
    QCheckBox *watchBox() const { return m_watch; }
    QLabel *unwrittenLabel() const { return m_unwritten; }

    // Shows or hides that the settings hold edits the database file does not.
    void showUnwritten(bool unwritten);

Q_SIGNALS:
    void settingsEdited();
    void editLeft();

public Q_SLOTS:
    void NumOfDaysChange();
    // `byUser`: typed or stepped by the user, which compacts the journal; a change from a
    // header line or the new-database command only moves the current-day columns.
    void CurDayEditChange(bool byUser);
    void OptimizationClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSchedule();
    void connectEdits();
    // Header row of the schedule grid: the SheduleCaption caption split at ";".
    void showScheduleHeader();
    void scheduleEdited(QTableWidgetItem *item);
    void showScheduleRows();
    static QStringList memoLines(const QPlainTextEdit *memo);

    TEventSettings &m_settings;
    TCompetitorTable &m_table;
    TEventJournal &m_journal;
    JournalCommands &m_commands;
    const Captions &m_captions;
    bool m_showing = false; // controls are being filled from the settings

    QPlainTextEdit *m_title;
    QPlainTextEdit *m_organizers;
    QLineEdit *m_numOfDays;
    QLineEdit *m_curDay;
    DayUpDown *m_upDown;
    QComboBox *m_type;
    QTableWidget *m_schedule;
    QLineEdit *m_director;
    QLineEdit *m_secretary;
    QPushButton *m_optimization;
    QLabel *m_unwritten;
    QCheckBox *m_watch;
    QBoxLayout *m_top = nullptr;
    QScrollArea *m_scroll = nullptr;
};

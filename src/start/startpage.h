#pragma once

// Target: orvanta_start_ui (src/start/ui.cmake).

#include "cardoperations.h"
#include "pendinglinesbox.h"
#include "splitpage.h"
#include "startdesk.h"

#include <QPointer>

#include <functional>

class Captions;
class Clock;
class CurrentStartGrid;
class EventPump;
class FittingLabel;
class LogErrorBanner;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;
class StartKeyGrid;
class TLateCompetitors;
class TStartClock;
class TCompetitorTable;
class TStationLink;

// What to do with starts the start log has not taken yet when the terminal closes.
using PendingStartsAnswer = PendingLinesAnswer;
// Asks the user, given the lines not yet logged and why.
using PendingStartsQuestion =
    std::function<PendingStartsAnswer(const QStringList &lines, const QString &error)>;
// Asks whether the start of `number` at `time` is to be voided; true: void it.
using VoidStartQuestion = std::function<bool(const QString &number, const QString &time)>;

// The start page (`StartTS`): the keypad panel (`StartKeyPanel`) with the started counter, the
// history, the number box, the keypad, the latecomers button, the "Clock" and "Signal" boxes
// and the line number; the grid of the numbers due (`CurrentStartGrid`) fills the rest. It
// shows what its `StartDesk` holds and forwards every event to it. The main window tells it
// when it is shown and left and whether it lays out side by side.
class StartPage : public SplitPage {
    Q_OBJECT
public:
    static constexpr int HistoryWidth = 160;
    static constexpr int LineMax = 5;
    // How often starts the log could not take are offered to it again.
    static constexpr int PendingLogRetryMs = 5000;

    // Everything handed in must outlive the page.
    StartPage(TCompetitorTable &table, TStationLink &link, const Clock &clock, EventPump &pump,
              QWidget *parent = nullptr);
    ~StartPage() override;

    // The database file (its folder holds the start log) and the current day, read at entry.
    void setEventSource(std::function<QString()> databasePath, std::function<int()> currentDay);
    void setTableBusy(std::function<bool()> busy) { m_desk.setTableBusy(std::move(busy)); }
    // The message captions the outcome line and the questions take their texts from (null: the
    // designed English); they outlive the page.
    void setCaptions(const Captions *captions);
    // Asks the question before a start that may be a mistake; the default shows
    // StartQuestionDialog.
    void setStartQuestion(std::function<bool(const StartQuestion &)> ask) {
        m_askStart = std::move(ask);
    }
    // The line that tells how the last start ended (`StartOutcome`).
    FittingLabel *outcomeLine() const { return m_outcome; }

    // The latecomers dialog that `FindLate` opens and the big start clock that `StartClockCB`
    // switches (null: none); both outlive the page.
    void setStartWindows(TLateCompetitors *late, TStartClock *bigClock);

    // Before the terminal closes: true when every start is in the log, or when the user lets the
    // rest go (they are then printed to the error output, to be added by hand); false when the
    // terminal is to stay open. The question defaults to a message box.
    bool settlePendingStarts();
    void setPendingStartsQuestion(PendingStartsQuestion question) {
        m_askPending = std::move(question);
    }
    // Closing without asking: one more attempt, and what is still left printed.
    void writeOrReportPendingStarts();
    // The question before a start is voided; defaults to a message box.
    void setVoidStartQuestion(VoidStartQuestion question) { m_askVoid = std::move(question); }

    StartDesk &desk() { return m_desk; }
    TLateCompetitors *lateWindow() const;
    TStartClock *bigClock() const;
    QCheckBox *signalBox() const { return m_signal; }
    // "Voice": the big clock's computer says each call-up (off at start).
    QCheckBox *voiceBox() const { return m_voice; }
    QCheckBox *clockBox() const { return m_clockBox; }
    QPushButton *lateButton() const { return m_findLate; }
    QLineEdit *numberBox() const { return m_number; }
    StartKeyGrid *keyGrid() const { return m_keys; }
    CurrentStartGrid *grid() const { return m_grid; }
    QListWidget *history() const { return m_history; }
    QToolButton *voidButton() const { return m_void; }

public Q_SLOTS:
    void StartTSEnter();
    void StartTSExit();
    void WriteNumberClick();
    void StartLineEdtChange();
    void FindLateClick();
    void StartClockCBClick();
    // Voids the start selected in the history, once the user confirmed it.
    void VoidStartClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    void layOutPanel();
    void showHistory();
    void showGrid();
    void stepLine(int by);
    void showLogError(const QString &error);
    void showOutcome(const StartOutcome &outcome);
    void showBigClock();
    void reportPendingStarts();
    bool askVoidWithMessageBox(const QString &number, const QString &time);

    CardOperations m_cards;
    StartDesk m_desk;
    std::function<QString()> m_databasePath;
    std::function<int()> m_currentDay;

    QWidget *m_rightColumn = nullptr;
    QWidget *m_keyArea = nullptr;
    QLabel *m_counter = nullptr;
    QListWidget *m_history = nullptr;
    QToolButton *m_void = nullptr;
    QLabel *m_voidQuestion = nullptr; // hidden: the translated texts of the question
    QLabel *m_voidYes = nullptr;
    QLabel *m_voidNo = nullptr;
    LogErrorBanner *m_logError = nullptr;
    FittingLabel *m_outcome = nullptr;
    const Captions *m_captions = nullptr;
    std::function<bool(const StartQuestion &)> m_askStart;
    QLineEdit *m_number = nullptr;
    QPushButton *m_write = nullptr;
    QCheckBox *m_clearing = nullptr;
    StartKeyGrid *m_keys = nullptr;
    QPushButton *m_findLate = nullptr;
    QCheckBox *m_clockBox = nullptr;
    QCheckBox *m_signal = nullptr;
    QCheckBox *m_voice = nullptr;
    QLineEdit *m_line = nullptr;
    QToolButton *m_lineDown = nullptr;
    QToolButton *m_lineUp = nullptr;
    QLabel *m_lineTime = nullptr;
    QLabel *m_startLineTime = nullptr;
    CurrentStartGrid *m_grid = nullptr;
    QTimer *m_pendingRetry = nullptr;
    PendingStartsQuestion m_askPending;
    VoidStartQuestion m_askVoid;
    QPointer<TLateCompetitors> m_late;
    QPointer<TStartClock> m_bigClock;
};

#pragma once

// Target: orvanta_finish_ui (src/finish/ui.cmake).

#include "cardoperations.h"
#include "finishdesk.h"
#include "finishmodels.h"
#include "finishoutput.h"
#include "pathdialog.h"
#include "splitpage.h"
#include "splitticket.h"

#include <functional>
#include <memory>

class Captions;
struct FinishTexts;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSettings;
class QTableView;
class QTimer;
class QVBoxLayout;
class TouchWindows;
struct TEventSettings;

// The finish page (`FinishTS`): in its left panel (`FinLeftPanel`) the large panel of the read
// just made (green for OK, red otherwise) and the reads of the day, newest first; in the right one
// (`FinRightPanel`) who is still out, their count large. It shows what its `FinishDesk` holds;
// the main window tells it when it is shown and left and whether it lays out side by side. A
// touch on a row of the reads says which read (readTouched) and opens the officials' decision
// window for it. Under the panel: a split ticket of the read shown (or the read touched) printed
// on the paper chosen, on request or after every read, and the results by class printed or
// written to a file; what goes out is sent off the window thread and its end said under the
// buttons, a failure in red with what to do.
class FinishPage : public SplitPage {
    Q_OBJECT
public:
    // Rows and buttons a fingertip hits.
    static constexpr int TouchHeight = 44;
    // How often reads the log could not take are offered to it again.
    static constexpr int PendingLogRetryMs = 5000;
    // A reads list narrower than this many average characters leaves the class out.
    static constexpr int NarrowReadsChars = 80;

    // Everything handed in must outlive the page.
    FinishPage(const TCompetitorTable &table, TStationLink &link, const Clock &clock,
               EventPump &pump, QWidget *parent = nullptr);

    // The database file (its folder holds the logs) and the current day, read at entry.
    void setEventSource(std::function<QString()> databasePath, std::function<int()> currentDay);
    void setTableBusy(std::function<bool()> busy) { m_desk.setTableBusy(std::move(busy)); }
    // The captions the page's texts are translated by (null: as designed); they outlive it.
    void setCaptions(const Captions *captions);
    // The windows' touch helpers (translation, fitting, keyboards; null: none). They outlive it.
    void setTouchWindows(TouchWindows *touch) { m_touch = touch; }
    // The event's title block and date, for tickets and results (null: none). It outlives it.
    void setEventSettings(const TEventSettings *event) { m_event = event; }
    // Where this terminal keeps its ticket settings: read now, written at each change.
    void setSettings(std::function<std::unique_ptr<QSettings>()> settings);
    // The question for the results' file (default: the touch path dialog).
    void setPathDialog(PathDialog dialog) { m_askPath = std::move(dialog); }
    FinishOutput &output() { return m_output; }
    const TicketSettings &ticketSettings() const { return m_tickets; }

    FinishDesk &desk() { return m_desk; }
    QFrame *resultPanel() const { return m_result; }
    QLabel *headline() const { return m_headline; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *missingLabel() const { return m_missing; }
    QLabel *stillOutCount() const { return m_stillOutCount; }
    QTableView *readsView() const { return m_reads; }
    QTableView *stillOutView() const { return m_stillOut; }
    QPushButton *writeAgainButton() const { return m_writeAgain; }
    QPushButton *printTicketButton() const { return m_printTicket; }
    QCheckBox *ticketAfterReadBox() const { return m_afterRead; }
    QButtonGroup *paperButtons() const { return m_paper; }
    QPushButton *resultsButton() const { return m_resultsButton; }
    // What went out or did not (tickets, results).
    QLabel *outputMessage() const { return m_outputMessage; }
    // Whether the panel shows OK (green) now.
    bool showsOk() const { return m_showsOk; }

public Q_SLOTS:
    void FinishTSEnter();
    void FinishTSExit();
    // Writes the reads the log has not taken yet.
    void WritePendingClick();
    // The decision window for a read; the results taken again after a decision.
    void decideAbout(const QString &readId);
    void PrintTicketClick();
    void ResultsClick();

Q_SIGNALS:
    // A row of the reads of the day was touched.
    void readTouched(const QString &readId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildResultPanel(QWidget *panel);
    void buildReads(QWidget *panel);
    void buildStillOut(QWidget *panel);
    void showOutcome(const FinishOutcome &outcome);
    void showWaiting();
    void showLogError();
    void showStillOutCount();
    void sizeColumns();
    void showClassWhereThereIsRoom();
    void retranslate();
    void buildOutputRows(QVBoxLayout *left);
    void printTicketOf(const QString &readId);
    void saveTicketSettings();
    void outputResults();
    void ticketDone(bool ok, const QString &error);
    void resultsDone(bool ok, const QString &path, const QString &error);
    // `design` translated; `wrong` in red.
    void showOutputMessage(const QString &shown, bool wrong);
    QString text(const QString &design) const;
    FinishTexts finishTexts() const;
    QString eventTitle() const;

    const TCompetitorTable &m_table;
    CardOperations m_cards;
    FinishDesk m_desk;
    FinishReadsModel *m_readsModel = nullptr;
    StillOutModel *m_stillOutModel = nullptr;
    const Captions *m_captions = nullptr;
    std::function<QString()> m_databasePath;
    std::function<int()> m_currentDay;
    bool m_shown = false; // a read's outcome is on the panel
    bool m_showsOk = false;
    TouchWindows *m_touch = nullptr;
    const TEventSettings *m_event = nullptr;
    std::function<std::unique_ptr<QSettings>()> m_settings;
    PathDialog m_askPath;
    TicketSettings m_tickets;
    FinishOutput m_output;
    QString m_ticketRead; // the read shown last or touched last

    QFrame *m_result = nullptr;
    QLabel *m_headline = nullptr;
    QLabel *m_details = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_missing = nullptr;
    QLabel *m_notes = nullptr;
    QLabel *m_logError = nullptr;
    QPushButton *m_writeAgain = nullptr;
    QPushButton *m_printTicket = nullptr;
    QCheckBox *m_afterRead = nullptr;
    QButtonGroup *m_paper = nullptr;
    QPushButton *m_resultsButton = nullptr;
    QLabel *m_outputMessage = nullptr;
    QTableView *m_reads = nullptr;
    QLabel *m_stillOutCount = nullptr;
    QTableView *m_stillOut = nullptr;
    QTimer *m_pendingRetry = nullptr;
};

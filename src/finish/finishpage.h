#pragma once

// Target: orvanta_finish_ui (src/finish/ui.cmake).

#include "cardoperations.h"
#include "finishdesk.h"
#include "finishmodels.h"
#include "splitpage.h"

#include <functional>

class Captions;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

// The finish page (`FinishTS`): in its left panel (`FinLeftPanel`) the large panel of the read
// just made (green for OK, red otherwise) and the reads of the day, newest first; in the right one
// (`FinRightPanel`) who is still out, their count large. It shows what its `FinishDesk` holds;
// the main window tells it when it is shown and left and whether it lays out side by side. A
// touch on a row of the reads says which read (readTouched), for the officials' decisions.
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

    FinishDesk &desk() { return m_desk; }
    QFrame *resultPanel() const { return m_result; }
    QLabel *headline() const { return m_headline; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *missingLabel() const { return m_missing; }
    QLabel *stillOutCount() const { return m_stillOutCount; }
    QTableView *readsView() const { return m_reads; }
    QTableView *stillOutView() const { return m_stillOut; }
    QPushButton *writeAgainButton() const { return m_writeAgain; }
    // Whether the panel shows OK (green) now.
    bool showsOk() const { return m_showsOk; }

public Q_SLOTS:
    void FinishTSEnter();
    void FinishTSExit();
    // Writes the reads the log has not taken yet.
    void WritePendingClick();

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

    CardOperations m_cards;
    FinishDesk m_desk;
    FinishReadsModel *m_readsModel = nullptr;
    StillOutModel *m_stillOutModel = nullptr;
    const Captions *m_captions = nullptr;
    std::function<QString()> m_databasePath;
    std::function<int()> m_currentDay;
    bool m_shown = false; // a read's outcome is on the panel
    bool m_showsOk = false;

    QFrame *m_result = nullptr;
    QLabel *m_headline = nullptr;
    QLabel *m_details = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_missing = nullptr;
    QLabel *m_notes = nullptr;
    QLabel *m_logError = nullptr;
    QPushButton *m_writeAgain = nullptr;
    QTableView *m_reads = nullptr;
    QLabel *m_stillOutCount = nullptr;
    QTableView *m_stillOut = nullptr;
    QTimer *m_pendingRetry = nullptr;
};

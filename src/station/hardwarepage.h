#pragma once

// Target: orvanta_station_ui (src/station/ui.cmake).

#include "captions.h"
#include "cardoperations.h"
#include "cardreport.h"
#include "hardwarerunner.h"
#include "memoryreadout.h"
#include "pathdialog.h"
#include "permanentreader.h"
#include "stationsetup.h"

#include <QLabel>
#include <QList>
#include <QWidget>

#include <functional>

class Clock;
class EventPump;
class NumberEdit;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QRadioButton;
class QStackedLayout;
class QTableWidget;
class QTimer;
class QToolButton;
class TSetUnitMonitor;

// The strip that says how the last operation ended: as large as its room allows. Its texts are
// translated already, so it is a class of its own, which the translation pass leaves alone.
class ResultStrip : public QLabel {
    Q_OBJECT
public:
    static constexpr int Padding = 12;
    static constexpr int LargestPoints = 16;
    static constexpr int SmallestPoints = 9;
    explicit ResultStrip(QWidget *parent = nullptr);
    void showText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();
};

// The hardware page (`HardwareTS`): card tools, station set-up with its count-down, extended
// station service cards, the punch list, the exchange card read-out and the permanent reader.
// The left panel (`HardLeftPanel`) holds the set-up and card groups; the right panel the
// check, memory and extended-station groups. The main window tells the page whether it lays
// out side by side and when it is shown and left; the speed choices come from the captions.
class HardwarePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int ReaderInterval = 500;
    static constexpr int Gap = 6;
    static constexpr QRgb CardHandled = 0xFFFF00;
    static constexpr int PageFontSize = 12;
    // The strip at the top of the page that says how the last operation ended.
    static constexpr int ResultHeight = 40;

    // The link, clock, pump and captions must outlive the page.
    HardwarePage(TStationLink &link, const Clock &clock, EventPump &pump, const Captions &captions,
                 QWidget *parent = nullptr);
    ~HardwarePage() override;

    // The count-down window a verified set-up shows (null: none).
    void setCountdownWindow(TSetUnitMonitor *monitor) { m_monitor = monitor; }
    // Asks for the reader's output file (a save dialog for CSV files that replaces nothing);
    // an empty answer keeps the file as it was. Default: a file dialog in the working folder.
    void setReaderPathDialog(PathDialog dialog) { m_pathDialog = std::move(dialog); }
    // Side by side (the window wider than high) or stacked; the panels follow at once.
    void setSideBySide(bool on);
    bool sideBySide() const { return m_sideBySide; }

    CardOperations &cards() { return m_cards; }
    PermanentReader &reader() { return m_reader; }
    bool readerRunning() const;
    bool busy() const { return m_runner.isBusy(); }
    QTimer *readerTimer() const { return m_readerTimer; }
    // How the last operation ended, as the strip at the top shows it (`CardResult`).
    const CardReport &lastReport() const { return m_report; }
    ResultStrip *resultLabel() const { return m_result; }

public Q_SLOTS:
    // The main window showed the page: the focus goes to the control number, text selected.
    void pageShown();
    // The main window left the page: a running reader stops.
    void pageLeft();

    void ActiveOnClick();
    void ActiveOffClick();
    void BatCheckClick();
    void FormatCardClick();
    void SimpleReadClick();
    void SimpleWriteClick();
    void BeepBtnClick();
    // One handler for Control, Clearing, Start and Finish, told apart by the sending button;
    // from any other sender (Enter in the number box) it sets up a control.
    void SetAsControlClick();
    void CheckControlsClick();
    void BeaconOnClick();
    void BeaconOffClick();
    void RepeatDelayBtnClick();
    // Set PIN and Clear PIN, told apart by the sending button.
    void SetPinClick();
    void MakeExchangeCardClick();
    void CheckExchangeCardClick();
    void CopyUnitMemoryClick();
    void PermanentReaderClick();
    void OpenReaderOutClick();
    void PermReaderTimer();
    void ReadCardClick();
    void WriteCardClick();
    void InsertInCardClick();
    void DeleteInCardClick();
    void CopyCardClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    QGroupBox *buildSpecCard();
    QGroupBox *buildSetUnit();
    QGroupBox *buildExtended();
    QGroupBox *buildCheckUnits();
    QGroupBox *buildCheckMem();
    QGroupBox *buildCardDirect();
    QToolButton *button(const QString &name, const QString &caption, void (HardwarePage::*slot)());
    void layoutPanels();
    // A row of pieces that lies in one line where its group is wide enough and stacks its
    // pieces otherwise (fitGroups decides).
    QBoxLayout *foldingRow(QGroupBox *group);
    // Folds the rows that do not fit their group's width.
    void fitGroups();
    // Whole-card operations show the cell they are at, taken from the box of their writes or
    // of their reads.
    enum class Progress { None, Writes, Reads };
    // Runs a card operation unless one is running; false when it was refused.
    bool runCardOperation(const std::function<void()> &operation,
                          Progress progress = Progress::None);
    void showProgress();
    void runServiceCard(const std::function<bool()> &write, CardReports::ServiceCard card);
    void operationEnded();
    void showReport(const CardReport &report);
    void showBoxes();
    // Fills `ActiveSpeed` from the ActiveSpeeds caption (fastest first) and chooses the first.
    void showActiveSpeeds();
    void setAs(QToolButton *sender);
    void setReaderRunning(bool on);
    void showReaderLists();
    CardGrid gridFromTable() const;
    void showGrid(const CardGrid &grid);

    const Captions &m_captions;
    CardReports m_reports;
    CardReport m_report;
    OperationTrace m_trace; // what the last operation met on the link
    HardwareRunner m_runner;
    CardOperations m_cards;
    StationSetup m_setup;
    MemoryReadout m_memory;
    PermanentReader m_reader;
    TSetUnitMonitor *m_monitor = nullptr;
    PathDialog m_pathDialog;
    QTimer *m_readerTimer = nullptr;
    bool m_sideBySide = true;
    Progress m_progressFrom = Progress::None;

    struct FoldingRow {
        QGroupBox *group;
        QBoxLayout *row;
    };
    QList<FoldingRow> m_foldingRows;

    QWidget *m_leftPanel = nullptr;
    QWidget *m_rightPanel = nullptr;
    QGroupBox *m_specCard = nullptr;
    QGroupBox *m_setUnit = nullptr;
    QGroupBox *m_extended = nullptr;
    QGroupBox *m_checkUnits = nullptr;
    QGroupBox *m_checkMem = nullptr;
    QGroupBox *m_cardDirect = nullptr;

    QComboBox *m_activeSpeed = nullptr;
    NumberEdit *m_fcNum = nullptr;
    QCheckBox *m_fcInc = nullptr;
    QLineEdit *m_cellToRead = nullptr;
    QLineEdit *m_valueRead = nullptr;
    QLineEdit *m_cellToWrite = nullptr;
    QLineEdit *m_valueToWrite = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_progressIdle = nullptr;
    ResultStrip *m_result = nullptr;
    QStackedLayout *m_progressSlot = nullptr;

    NumberEdit *m_cNumber = nullptr;
    QCheckBox *m_incrementCB = nullptr;
    QToolButton *m_setAsControl = nullptr;
    QToolButton *m_setAsClearing = nullptr;
    QToolButton *m_setAsStart = nullptr;
    QToolButton *m_setAsFinish = nullptr;

    QLineEdit *m_pin = nullptr;
    QLineEdit *m_repeatDelay = nullptr;
    QToolButton *m_clearPin = nullptr;

    QToolButton *m_checkControls = nullptr;
    QListWidget *m_checkControlsLB = nullptr;
    QToolButton *m_permanentReader = nullptr;
    QLabel *m_stRead = nullptr;
    QLineEdit *m_readerFileName = nullptr;
    QListWidget *m_reader01 = nullptr;
    QListWidget *m_reader02 = nullptr;

    QLineEdit *m_exchangeStart = nullptr;
    QRadioButton *m_fullNumber = nullptr;
    QListWidget *m_unitMemory = nullptr;

    QTableWidget *m_cardGrid = nullptr;
};

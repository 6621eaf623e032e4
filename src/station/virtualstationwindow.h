#pragma once

// Target: orvanta_station_ui (src/station/ui.cmake).

#include "cardlayout.h"

#include <QWidget>

class Clock;
class SimulatedStation;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class Captions;
class QTableWidget;
class QTableWidgetItem;
class QTimeEdit;
class QTimer;

// The small window of --virtual-station: the card on the simulated master station. The user
// lays the card on the station or takes it away, sees and edits its 128 cells, adds punches as
// a control station would, clears the card and sees how often the terminal beeped the station.
// The window follows the terminal's changes by polling the station every 200 ms.
class VirtualStationWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int PollInterval = 200;
    static constexpr int FirstPunchCell = CardLayout::FirstPunchCell;
    static constexpr int MaxLatencyMs = 1000;

    // The station and the clock must outlive the window; without a clock the system's time.
    // The punch time follows the clock while "Now" is ticked; a time set in the box unticks it.
    explicit VirtualStationWindow(SimulatedStation &station, const Clock *clock = nullptr,
                                  QWidget *parent = nullptr);
    ~VirtualStationWindow() override;

    // The texts it sets itself in the interface's language (none: as designed).
    void setCaptions(const Captions *captions);

    // Adds a punch of `stationCode` at `time` behind the last punch on the card, as a station
    // does: the punch cell after the one cell 4 names, and cell 4 then names it. False when
    // the card has no free punch cell.
    bool addPunch(int stationCode, const QTime &time);

public Q_SLOTS:
    // Shows the station's card, presence and beep count as they are now.
    void refresh();

private:
    void pollStation();
    void cellEdited(QTableWidgetItem *item);
    void toggleCard();
    void addPunchClicked();
    void clearCardClicked();
    void updateCardButton();
    void showRow(int index);
    QTime now() const;
    void showNow();

    SimulatedStation &m_station;
    QTimer *m_poll = nullptr;
    QPushButton *m_cardButton = nullptr;
    QString text(const QString &design) const;

    QTableWidget *m_cells = nullptr;
    const Captions *m_captions = nullptr;
    QSpinBox *m_punchCode = nullptr;
    QTimeEdit *m_punchTime = nullptr;
    QCheckBox *m_punchNow = nullptr;
    QSpinBox *m_latency = nullptr;
    const Clock *m_clock = nullptr;
    bool m_showingNow = false;
    QLabel *m_beeps = nullptr;
    QLabel *m_status = nullptr;
    int m_seenExchanges = -1;
    int m_seenBeeps = -1;
    bool m_filling = false;
};

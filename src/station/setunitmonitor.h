#pragma once

// Target: orvanta_station_ui (src/station/ui.cmake).

#include "setunitcountdown.h"

#include <QWidget>

class QLabel;

// The station set-up count-down: a borderless window over the main window that shows what the
// station is being set as, the seconds left until the set time and the set time itself. The
// main clock counts it down through SetUnitCountdown; a set-up shows it with "3".
class TSetUnitMonitor : public QWidget, public SetUnitCountdown {
    Q_OBJECT
public:
    static constexpr QRgb Background = 0x000037;
    static constexpr QRgb Counting = 0xFFFF00;
    static constexpr QRgb Reached = 0x00FF00;

    explicit TSetUnitMonitor(QWidget *parent = nullptr);

    // A verified set-up: covers `mainWindow` (its size, at 0, 0) and starts counting from 3.
    // Called again while counting, it restarts with the new name and set time.
    void showSetUp(const QString &unitName, const QString &setTime, QSize mainWindow);

    QLabel *unitName() const { return m_unitName; }
    QLabel *countDown() const { return m_countDown; }
    QLabel *unitTime() const { return m_unitTime; }

    // SetUnitCountdown
    bool isVisible() const override { return QWidget::isVisible(); }
    QString targetText() const override;
    void showSeconds(int seconds) override;
    void showZeroReached() override;
    void hideCountdown() override { hide(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePanels();
    // The fonts the window's height gives, each made smaller where its text would be cut.
    void fitTexts();
    void setCountColour(QRgb colour);

    QLabel *m_unitName = nullptr;
    QLabel *m_countDown = nullptr;
    QLabel *m_unitTime = nullptr;
};

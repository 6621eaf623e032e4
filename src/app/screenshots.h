#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class TRiridur;
class QWidget;

// The screen sizes the window is laid out for while screenshots are taken.
class ScreenshotSizes {
public:
    ScreenshotSizes()
        : m_current(std::make_shared<QSize>()) {}
    // The main window's screen size: the size being shot, or the real screen before that.
    std::function<QSize()> provider() const;
    void set(QSize size) { *m_current = size; }

private:
    std::shared_ptr<QSize> m_current;
};

// Saves every page of the window as a PNG (landscape 1366x768 and portrait 1080x1920), the
// hardware page also with the on-screen keyboard, and the virtual station window if there is
// one. False when a file could not be written.
bool saveScreenshots(TRiridur &window, QWidget *stationWindow, ScreenshotSizes &sizes,
                     const QString &dir);

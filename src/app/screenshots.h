#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QDir;
class TRiridur;
class TSetUnitMonitor;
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

// The window at `size`: the top bar's captions, laid out for the size before, would keep it
// wider; the layout rules run for the new size, then the size is asked for again.
void resizeWindow(TRiridur &window, QSize size);

// Saves every page of the window as a PNG (maximised on a 1366x768, a 1024x600, an 800x1280 and
// a 1080x1920 screen, and at the least window sizes 1000x600 and 600x1000), every dialog of the
// competitors page and the path dialog on each of those screens, the hardware and settings pages
// also with the on-screen keyboard, the set-up count-down and the virtual station window if there
// are such, the latecomers dialog over the start page and the big start clock on a landscape and a
// portrait second screen. False when a file could not be written.
bool saveScreenshots(TRiridur &window, QWidget *stationWindow, TSetUnitMonitor *monitor,
                     ScreenshotSizes &sizes, const QString &dir);

// The start screen, the new-event question and card operations' outcomes on a 1366x768 and a
// 1024x600 screen (first-WxH-*.png).
bool saveFirstMinutesShots(TRiridur &window, ScreenshotSizes &sizes, const QDir &out);

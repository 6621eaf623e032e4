// The main window's start screen (new, open, the recent events, the look of the terminal) and
// the virtual station's window beside it.
#include "riridur.h"

#include "appearance.h"
#include "startscreen.h"
#include "storedsettings.h"
#include "stringspage.h"
#include "topbar.h"
#include "windowplacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

// Connects the start screen's signals to the main window's own actions and manages an optional
// second window, the station's. Setting that window installs this object as its event filter and
// shows it; from then on its Show and Hide events alone switch the button that brings it back.
void TRiridur::installStartScreen() {
    StartScreen *screen = m_startScreen;
    connect(screen, &StartScreen::newEventRequested, this, &TRiridur::FileNewClick);
    connect(screen, &StartScreen::openEventRequested, this, &TRiridur::FileOpenClick);
    connect(screen, &StartScreen::recentEventChosen, this, [this](const QString &path) {
        // The busy test comes first, so settleUnwritten() is not called while the journal is busy;
        // if either test fails the choice is dropped.
        if (!m_journalBusy && settleUnwritten())
            openDatabase(path);
    });
    connect(screen, &StartScreen::scaleChosen, this, [this](int percent) {
        StoredSettings stored;
        stored.setScalePercent(percent);
        m_startScreen->setScaleNote(m_strings->caption(QStringLiteral("ScaleNextStart")));
    });
    connect(screen, &StartScreen::daylightChosen, this, [](bool on) {
        const auto palette =
            on ? StoredSettings::Palette::Daylight : StoredSettings::Palette::Light;
        StoredSettings().setPalette(palette);
        if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
            applyAppearance(*app, palette);
    });
    connect(this, &TRiridur::layoutChanged, screen, &StartScreen::setSideBySide);
}

// The list is read back from the settings after the add, so the screen shows what is stored.
void TRiridur::rememberRecent(const QString &path) {
    StoredSettings stored;
    stored.addRecentFile(path);
    m_startScreen->setRecentEvents(stored.recentFiles());
}

// Null detaches the current window and hides the button.
void TRiridur::setVirtualStationWindow(QWidget *window) {
    if (m_stationWindow)
        m_stationWindow->removeEventFilter(this);
    m_stationWindow = window;
    m_stationButton->setVisible(window && window->isHidden());
    if (!window)
        return;
    window->installEventFilter(this);
    showStationWindow();
}

void TRiridur::showStationWindow() {
    QWidget *w = m_stationWindow;
    if (!w)
        return;
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = s ? s->availableGeometry() : QRect(QPoint(), screenSize());
    // The frame is known once shown; before that its size hint and a title bar's room.
    constexpr int TitleRoom = 32;
    // A hidden window with a 300x400 hint counts as 300x432.
    const QSize other =
        w->isVisible() ? w->frameGeometry().size() : w->sizeHint() + QSize(0, TitleRoom);
    // Placement works in frame sizes, so the side borders are added to the minimum width: frame
    // 1016, client 1000 and minimum 600 give 616.
    const WindowPlacement p = placeBeside(available, frameGeometry(), other,
                                          minimumWidth() + frameGeometry().width() - width(),
                                          TitleRoom + TopBarButton::BarHeight);
    if (p.main != frameGeometry() && !isMaximized() && !isFullScreen()) {
        move(p.main.topLeft());
        // resize() takes the size without the frame, so the borders come off again: with 16 of
        // them, a 900 wide place gives 884. The height stays.
        resize(p.main.width() - (frameGeometry().width() - width()), height());
    }
    w->move(p.other.topLeft());
    w->show();
    w->raise();
    w->activateWindow();
}

bool TRiridur::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_stationWindow &&
        (event->type() == QEvent::Hide || event->type() == QEvent::Show)) {
        // Goes by the event type, so the button shows exactly when the window has gone.
        m_stationButton->setVisible(event->type() == QEvent::Hide);
        showCaptionsWhereTheyFit();
    }
    // The event is passed on, not consumed.
    return QWidget::eventFilter(watched, event);
}

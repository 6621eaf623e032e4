// Screenshots of what a first-time user meets: the start screen, the new-event question and a
// card operation's outcome on the hardware page, on a 1366x768 and a 1024x600 screen.
#include "screenshots.h"

#include "hardwarepage.h"
#include "neweventdialog.h"
#include "openevent.h"
#include "riridur.h"
#include "simulatedstation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

// Runs the pending events first, so that layout and repaint work still queued by the caller shows
// in the picture.
bool shootWindow(QWidget &w, const QString &path) {
    QCoreApplication::processEvents();
    return w.grab().save(path, "PNG");
}

// A dialog drawn over the window, dimmed, as it opens.
bool shootOver(TRiridur &window, QWidget &dialog, const QString &path) {
    // Shown with show() and not exec(), so the call returns at once; the events run next let both
    // widgets lay out and paint before they are grabbed.
    dialog.show();
    QCoreApplication::processEvents();
    QPixmap shot = window.grab();
    QPainter painter(&shot);
    // Black at alpha 60 of 255 takes a little under a quarter of the brightness away.
    painter.fillRect(shot.rect(), QColor(0, 0, 0, 60));
    const QPixmap over = dialog.grab();
    // Centres the dialog: over a shot 1366 wide, one 500 wide starts at x = 433. A dialog larger
    // than the window starts at 0, so its top left corner stays in the picture.
    const QPoint at(std::max(0, (shot.width() - over.width()) / 2),
                    std::max(0, (shot.height() - over.height()) / 2));
    painter.drawPixmap(at, over);
    painter.end();
    dialog.hide();
    return shot.save(path, "PNG");
}

// Formats card 25 on the simulated station, then tries again without a card.
bool shootCardOutcomes(TRiridur &window, const QString &prefix) {
    SimulatedStation *station = window.openEvent().simulatedStation();
    auto *page = qobject_cast<HardwarePage *>(window.page(TRiridur::HardwareTS));
    // Without a simulated station or a hardware page there is nothing to picture, which counts as
    // success and not as a failed write.
    if (!station || !page)
        return true;
    window.showPage(TRiridur::HardwareTS);
    auto *number = page->findChild<QLineEdit *>(QStringLiteral("FCnum"));
    if (number)
        number->setText(QStringLiteral("25"));
    station->layCard();
    page->FormatCardClick();
    bool ok = shootWindow(window, prefix + QStringLiteral("card-formatted.png"));
    station->takeCardAway();
    page->BatCheckClick();
    // The shot comes before "&& ok", so an earlier failure never skips a later picture.
    ok = shootWindow(window, prefix + QStringLiteral("card-no-card.png")) && ok;
    station->setConnected(false);
    page->BatCheckClick();
    ok = shootWindow(window, prefix + QStringLiteral("card-no-station.png")) && ok;
    // Leaves the station connected with a card on it, undoing the two failures staged above before
    // the next screen size.
    station->setConnected(true);
    station->layCard();
    return ok;
}

} // namespace

bool saveFirstMinutesShots(TRiridur &window, ScreenshotSizes &sizes, const QDir &out) {
    const int page = window.currentPage();
    bool ok = true;
    for (const QSize screen : {QSize(1366, 768), QSize(1024, 600)}) {
        sizes.set(screen);
        // Drops the minimum size, which could otherwise stop the window from shrinking to the
        // smaller screen.
        window.setMinimumSize(0, 0);
        // The height is capped at 720: the 768 screen gives a window 720 high, the 600 one stays
        // at 600.
        window.resize(screen.width(), std::min(screen.height(), 720));
        window.FormResize();
        const QString prefix =
            QStringLiteral("first-%1x%2-").arg(screen.width()).arg(screen.height());
        window.showPage(TRiridur::StartScreenTS);
        ok = shootWindow(window, out.filePath(prefix + QStringLiteral("start-screen.png"))) && ok;
        // The folder dialog is left empty, since the question is only shown here and its folder
        // button is not pressed.
        NewEventDialog dialog(
            window.captions(), {},
            {QStringLiteral("Весенний кубок"),
             QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/events")), 2},
            &window, &window.touchWindows());
        dialog.setWindowFlag(Qt::Window);
        ok =
            shootOver(window, dialog, out.filePath(prefix + QStringLiteral("new-event.png"))) && ok;
        ok = shootCardOutcomes(window, out.filePath(prefix)) && ok;
    }
    window.showPage(page);
    return ok;
}

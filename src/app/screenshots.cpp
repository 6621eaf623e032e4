#include "app/screenshots.h"

#include "app/icons.h"
#include "app/riridur.h"
#include "app/touchkeyboard.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

std::function<QSize()> ScreenshotSizes::provider() const {
    return [current = m_current] {
        if (current->isValid())
            return *current;
        const QScreen *s = QGuiApplication::primaryScreen();
        return s ? s->size() : QSize(1366, 768);
    };
}

namespace {
bool shoot(QWidget &w, const QString &path) {
    QCoreApplication::processEvents();
    return w.grab().save(path, "PNG");
}
} // namespace

bool saveScreenshots(TRiridur &window, QWidget *stationWindow, ScreenshotSizes &sizes,
                     const QString &dir) {
    if (!QDir().mkpath(dir))
        return false;
    const QDir out(dir);
    bool ok = true;
    const int page = window.currentPage();
    const struct {
        const char *name;
        QSize screen;
    } layouts[] = {{"landscape", QSize(1366, 768)}, {"portrait", QSize(1080, 1920)}};
    for (const auto &layout : layouts) {
        sizes.set(layout.screen);
        window.setMinimumSize(0, 0);
        // A maximised window: the screen less a task bar.
        window.resize(layout.screen.width(), layout.screen.height() - 48);
        for (int i = 0; i < TRiridur::PageCount; ++i) {
            window.showPage(i);
            const QString name = QStringLiteral("%1-%2-%3.png")
                                     .arg(QLatin1String(layout.name))
                                     .arg(i)
                                     .arg(window.page(i)->objectName());
            ok = shoot(window, out.filePath(name)) && ok;
        }
        window.showPage(TRiridur::HardwareTS);
        window.touchKeyboard()->show();
        window.FormResize();
        ok = shoot(
                 window,
                 out.filePath(QStringLiteral("%1-keyboard.png").arg(QLatin1String(layout.name)))) &&
             ok;
        window.touchKeyboard()->hide();
    }
    ok = appIcon().pixmap(128, 128).save(out.filePath(QStringLiteral("icon.png")), "PNG") && ok;
    if (stationWindow)
        ok = shoot(*stationWindow, out.filePath(QStringLiteral("virtual-station.png"))) && ok;
    window.showPage(page);
    return ok;
}

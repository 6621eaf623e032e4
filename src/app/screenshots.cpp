#include "screenshots.h"

#include "courseeditor.h"
#include "coursespage.h"
#include "cpointeditor.h"
#include "icons.h"
#include "riridur.h"
#include "setunitmonitor.h"
#include "startpage.h"
#include "touchkeyboard.h"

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

bool saveScreenshots(TRiridur &window, QWidget *stationWindow, TSetUnitMonitor *monitor,
                     ScreenshotSizes &sizes, const QString &dir) {
    if (!QDir().mkpath(dir))
        return false;
    const QDir out(dir);
    bool ok = true;
    const int page = window.currentPage();
    // The usual screens (the window maximised: the screen less a task bar), and the least
    // window each kind of screen allows.
    const struct {
        const char *name;
        QSize screen;
        QSize window;
    } layouts[] = {{"landscape", QSize(1366, 768), QSize(1366, 720)},
                   {"portrait", QSize(1080, 1920), QSize(1080, 1872)},
                   {"landscape-least", QSize(1366, 768), QSize(1000, 600)},
                   {"portrait-least", QSize(1080, 1920), QSize(600, 1000)}};
    for (const auto &layout : layouts) {
        sizes.set(layout.screen);
        window.setMinimumSize(0, 0);
        window.resize(layout.window);
        for (int i = 0; i < TRiridur::PageCount; ++i) {
            window.showPage(i);
            // The start page's grid fills at its first card check.
            if (i == TRiridur::StartTS && window.startPage())
                window.startPage()->desk().checkCard(true);
            const QString name = QStringLiteral("%1-%2-%3.png")
                                     .arg(QLatin1String(layout.name))
                                     .arg(i)
                                     .arg(window.page(i)->objectName());
            ok = shoot(window, out.filePath(name)) && ok;
        }
        // The pages that keep the keyboard button, with the keyboard shown.
        for (int i : {int(TRiridur::HardwareTS), int(TRiridur::BaseSettingsTS)}) {
            window.showPage(i);
            window.touchKeyboard()->show();
            window.FormResize();
            const QString name = QStringLiteral("%1-keyboard-%2-%3.png")
                                     .arg(QLatin1String(layout.name))
                                     .arg(i)
                                     .arg(window.page(i)->objectName());
            ok = shoot(window, out.filePath(name)) && ok;
            window.touchKeyboard()->hide();
            window.FormResize();
        }
        if (TCourseEditor *course = window.coursesPage()->courseEditor()) {
            // A new course, then its start in the point editor, each over the courses page.
            window.showPage(TRiridur::CoursesTS);
            course->prepareNewCourse();
            course->show();
            const QString prefix = QLatin1String(layout.name) + QLatin1Char('-');
            ok = shoot(*course, out.filePath(prefix + QStringLiteral("course-editor.png"))) && ok;
            if (TCPointEditor *point = course->pointEditor()) {
                point->preparePoint(0, int(course->points().size()));
                point->show();
                ok = shoot(*point, out.filePath(prefix + QStringLiteral("point-editor.png"))) && ok;
                point->hide();
            }
            course->hide();
        }
        if (monitor) {
            monitor->showSetUp(QStringLiteral("Control 239"), QStringLiteral("23:59:59"),
                               window.size());
            ok = shoot(*monitor,
                       out.filePath(
                           QStringLiteral("%1-countdown.png").arg(QLatin1String(layout.name)))) &&
                 ok;
            monitor->hide();
        }
    }
    // The other translated windows (number assignment, draw), as they open and at their least
    // size; the course editors are shot above with a course in them.
    for (QWidget *w : window.translatedWindows()) {
        if (w == &window || qobject_cast<TCourseEditor *>(w) || qobject_cast<TCPointEditor *>(w))
            continue;
        const QSize designed = w->size();
        for (const auto &[suffix, size] : {std::pair{"", designed.expandedTo(w->sizeHint())},
                                           std::pair{"-least", w->minimumSizeHint()}}) {
            w->resize(size);
            w->show();
            ok = shoot(*w, out.filePath(QStringLiteral("window-%1%2.png")
                                            .arg(w->objectName(), QLatin1String(suffix)))) &&
                 ok;
            w->hide();
        }
        w->resize(designed);
    }
    ok = appIcon().pixmap(128, 128).save(out.filePath(QStringLiteral("icon.png")), "PNG") && ok;
    if (stationWindow)
        ok = shoot(*stationWindow, out.filePath(QStringLiteral("virtual-station.png"))) && ok;
    window.showPage(page);
    return ok;
}

#include "screenshots.h"

#include "caselesstext.h"
#include "competitorcommands.h"
#include "competitorlistmodel.h"
#include "competitorspage.h"
#include "competitortable.h"
#include "competlist.h"
#include "courseeditor.h"
#include "coursespage.h"
#include "cpointeditor.h"
#include "deskshots.h"
#include "editcmp.h"
#include "eventpump.h"
#include "eventsettingspage.h"
#include "exportfields.h"
#include "finishpageshots.h"
#include "finishshots.h"
#include "icons.h"
#include "importbox.h"
#include "latecompetitors.h"
#include "openevent.h"
#include "outlistwindow.h"
#include "riridur.h"
#include "setunitmonitor.h"
#include "shownlist.h"
#include "simulatedstation.h"
#include "startchecks.h"
#include "startclock.h"
#include "startpage.h"
#include "startquestiondialog.h"
#include "starttimegroups.h"
#include "texttable.h"
#include "timeofday.h"
#include "touchkeyboard.h"
#include "touchpathdialog.h"
#include "touchwindows.h"
#include "vacancies.h"
#include "vacancywindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <climits>
#include <tuple>

std::function<QSize()> ScreenshotSizes::provider() const {
    return [current = m_current] {
        if (current->isValid())
            return *current;
        const QScreen *s = QGuiApplication::primaryScreen();
        return s ? s->size() : QSize(1366, 768);
    };
}

void resizeWindow(TRiridur &window, QSize size) {
    window.setMinimumSize(0, 0);
    window.resize(size);
    window.FormResize();
    window.resize(size);
    QCoreApplication::processEvents();
}

namespace {

bool shoot(QWidget &w, const QString &path) {
    QCoreApplication::processEvents();
    if (w.grab().save(path, "PNG"))
        return true;
    qWarning("could not write %s", qPrintable(path));
    return false;
}

// The competitor editor over the competitors page, opened on the selected competitor as Enter
// opens it, then closed with its close box (nothing changes).
bool shootEditor(TRiridur &window, const QString &path) {
    TEditCmp *editor = window.competitorEditor();
    CompetitorCommands *commands = window.competitorCommands();
    // Without a competitor to open the editor never runs the queued shot, which would then
    // run later on this function's locals.
    if (!editor || !commands || window.competitorsPage()->shownList().selected() < 0)
        return true;
    window.showPage(TRiridur::CompetitorsTS);
    bool ok = false;
    QMetaObject::invokeMethod(
        editor,
        [&] {
            QCoreApplication::processEvents();
            QPixmap shot = window.grab();
            QPainter painter(&shot);
            painter.fillRect(shot.rect(), QColor(0, 0, 0, 60));
            painter.drawPixmap(editor->geometry().topLeft() - window.geometry().topLeft(),
                               editor->grab());
            painter.end();
            ok = shot.save(path, "PNG");
            editor->close();
        },
        Qt::QueuedConnection);
    commands->CompetListDblClick(false);
    return ok;
}

// A modal window's picture over the dimmed main window, as the user sees it.
QPixmap over(TRiridur &window, QWidget &dialog) {
    QPixmap shot = window.grab();
    QPainter painter(&shot);
    painter.fillRect(shot.rect(), QColor(0, 0, 0, 60));
    painter.drawPixmap(dialog.geometry().topLeft() - window.geometry().topLeft(), dialog.grab());
    painter.end();
    return shot;
}

// The editor on the selected competitor as another terminal changes it: the line that says so.
bool shootEditorChangedElsewhere(TRiridur &window, const QString &path) {
    TEditCmp *editor = window.competitorEditor();
    CompetitorCommands *commands = window.competitorCommands();
    const ShownList &shown = window.competitorsPage()->shownList();
    if (!editor || !commands || shown.selected() < 0)
        return true;
    window.showPage(TRiridur::CompetitorsTS);
    CompetitorChanges changed;
    changed.changed = {shown.keys().at(shown.selected())};
    bool ok = false;
    QMetaObject::invokeMethod(
        editor,
        [&] {
            commands->noteChangedElsewhere(changed);
            QCoreApplication::processEvents();
            ok = over(window, *editor).save(path, "PNG");
            editor->close();
        },
        Qt::QueuedConnection);
    commands->CompetListDblClick(false);
    return ok;
}

// The question after a save met three fields another terminal changed too, on the selected
// competitor's texts, and the editor saying another terminal changed its competitor, at the
// usual landscape window and on a 1024x600 screen.
bool shootConflict(TRiridur &window, ScreenshotSizes &sizes, const QDir &out) {
    TEditCmp *editor = window.competitorEditor();
    const ShownList &shown = window.competitorsPage()->shownList();
    const TCompetitorTable &table = window.openEvent().table();
    const int row =
        shown.selected() >= 0 ? table.IndexOfKey(shown.keys().at(shown.selected())) : -1;
    if (!editor || row < 0)
        return true;
    const QString key = table.KeyAt(row);
    const auto value = [&](const char *field) {
        return table.FieldValue(row, QString::fromLatin1(field));
    };
    const QString who = value("SURNAME") + QLatin1Char(' ') + value("NAME");
    const std::vector<FieldConflict> conflicts{
        {key, QStringLiteral("CLASS"), value("CLASS"), QStringLiteral("М35"), who},
        {key, QStringLiteral("TEAM"), value("TEAM"), QStringLiteral("СК «Азимут-Юг»"), who},
        {key, QStringLiteral("BORNYEAR"), value("BORNYEAR"), QStringLiteral("1991"), who}};
    bool ok = true;
    window.showPage(TRiridur::CompetitorsTS);
    // The editor last: closing it gives the search box the focus back.
    for (const bool editorShot : {false, true}) {
        for (const auto &[name, screen, size] :
             {std::tuple{"landscape", QSize(1366, 768), QSize(1366, 720)},
              std::tuple{"small", QSize(1024, 600), QSize(1024, 600)}}) {
            sizes.set(screen);
            // A few times: a size may turn the layout round (from the portrait shots before)
            // or move the panels, which settles only at the next events.
            for (int pass = 0; pass < 4; ++pass) {
                // Out of the search box: its keyboard button would widen the least window.
                if (QWidget *focus = QApplication::focusWidget())
                    focus->clearFocus();
                window.setMinimumSize(0, 0);
                window.resize(size);
                window.FormResize();
                QCoreApplication::processEvents();
            }
            const QString prefix = QLatin1String(name) + QLatin1Char('-');
            if (editorShot) {
                ok = shootEditorChangedElsewhere(
                         window,
                         out.filePath(prefix + QStringLiteral("editor-changed-elsewhere.png"))) &&
                     ok;
                continue;
            }
            QDialog *dialog = editor->makeConflictDialog(conflicts);
            dialog->move(window.geometry().center() - dialog->rect().center());
            dialog->show();
            QCoreApplication::processEvents();
            ok = over(window, *dialog)
                     .save(out.filePath(prefix + QStringLiteral("conflict.png")), "PNG") &&
                 ok;
            delete dialog;
        }
    }
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    return ok;
}

// The start time of the desk's groups with the most numbers among those with `least` to `most`
// numbers; -1 when none has.
int fullestGroup(const StartTimeGroups &groups, int least, int most) {
    int best = -1;
    for (int i = 0; i < groups.count(); ++i) {
        const qsizetype n = groups.numbersAt(i).size();
        if (TextToTime(groups.keyAt(i)) > 0 && n >= least && n <= most &&
            (best < 0 || n > groups.numbersAt(best).size()))
            best = i;
    }
    return best;
}

// The big start clock as a second screen of each shape shows it half a minute before a start
// time whose numbers it lists, and one whose numbers are too many (their classes or nothing).
bool shootBigClock(TRiridur &window, TStartClock &clock, const QDir &out) {
    const StartDesk &desk = window.startPage()->desk();
    const StartTimeGroups &groups = desk.startTimeGroups();
    const struct {
        const char *name;
        int group;
    } cases[] = {{"numbers", fullestGroup(groups, 1, TStartClock::MaxNumberLines)},
                 {"many", fullestGroup(groups, TStartClock::MaxNumberLines + 1, INT_MAX)}};
    const struct {
        const char *name;
        QSize size;
    } screens[] = {{"landscape", QSize(1920, 1080)}, {"portrait", QSize(1080, 1920)}};
    bool ok = true;
    for (const auto &c : cases) {
        if (c.group < 0)
            continue;
        const int at = TextToTime(groups.keyAt(c.group)) - 30000;
        const CurrentStart current =
            groups.currentStart(at, 1, desk.startedNumbers(), window.openEvent().table());
        clock.setTime(TimeToText(at));
        clock.setStart(current.callUp, current.bigClockNumbers, current.bigClockClasses);
        for (const auto &screen : screens) {
            clock.resize(screen.size);
            clock.show();
            clock.FormResize();
            ok = shoot(clock,
                       out.filePath(QStringLiteral("big-clock-%1-%2.png")
                                        .arg(QLatin1String(screen.name), QLatin1String(c.name)))) &&
                 ok;
        }
    }
    clock.hide();
    return ok;
}

// The latecomers dialog over the main window, listing everyone due before the last start time.
bool shootLatecomers(TRiridur &window, TLateCompetitors &dialog, const QString &path) {
    const StartDesk &desk = window.startPage()->desk();
    const StartTimeGroups &groups = desk.startTimeGroups();
    if (groups.isEmpty())
        return true;
    dialog.setEntries(desk.lateEntriesBefore(groups.keyAt(groups.count() - 1)));
    const QSize size = TLateCompetitors::fittedSize(window.size());
    dialog.resize(size);
    dialog.move(window.geometry().center() - QPoint(size.width() / 2, size.height() / 2));
    dialog.show();
    const bool ok = shoot(dialog, path);
    dialog.hide();
    return ok;
}
// The three vacancy windows over the competitors page, filled from the event: the first class's
// vacancies, the add table after "Auto", the deletion lines with the first two ticked.
bool shootVacancyWindows(TRiridur &window, const QString &prefix, const QDir &out) {
    const TCompetitorTable &table = window.openEvent().table();
    const CaselessText text;
    const QList<Vacancies::Vacancy> vacancies = Vacancies::Collect(table);
    const auto over = [&](QDialog &w, const QString &name) {
        w.move(window.geometry().center() - QPoint(w.width() / 2, w.height() / 2));
        w.show();
        const bool shot = shoot(w, out.filePath(prefix + name));
        w.hide();
        return shot;
    };
    TReserves &reserves = *window.reservesWindow();
    reserves.setVacancies(vacancies, text);
    bool ok = over(reserves, QStringLiteral("vacancies.png"));
    TAddReserv &add = *window.addReservesWindow();
    add.setRows(Vacancies::AddRows(table, text));
    add.SpeedButton1Click();
    ok = over(add, QStringLiteral("vacancies-add.png")) && ok;
    TDelReserv &del = *window.deleteReservesWindow();
    del.setLines(Vacancies::DeletionLines(vacancies, text));
    for (int i = 0; i < std::min(2, del.list()->count()); ++i)
        del.list()->item(i)->setCheckState(Qt::Checked);
    ok = over(del, QStringLiteral("vacancies-delete.png")) && ok;
    return ok;
}
// The question before starting `number`, over the start page; answered no.
bool shootStartQuestion(TRiridur &window, StartPage &page, const QString &number,
                        const QString &path) {
    bool ok = false;
    page.setStartQuestion([&](const StartQuestion &question) {
        StartQuestionDialog dialog(question, StartTexts(&window.captions()), &window);
        dialog.show();
        QCoreApplication::processEvents();
        QPixmap shot = window.grab();
        QPainter painter(&shot);
        painter.fillRect(shot.rect(), QColor(0, 0, 0, 60));
        const QPoint at((shot.width() - dialog.width()) / 2, (shot.height() - dialog.height()) / 2);
        painter.drawPixmap(at, dialog.grab());
        painter.end();
        ok = shot.save(path, "PNG");
        return false;
    });
    page.desk().setNumberText(number);
    page.desk().startNumber();
    page.setStartQuestion({});
    return ok;
}

// The question for a competitor marked not started for the day (201 marked for the shot, then
// the mark taken off again).
bool shootNotStartedQuestion(TRiridur &window, StartPage &page, const QString &path) {
    TCompetitorTable &table = window.openEvent().table();
    const QString number = QStringLiteral("201");
    const int row = competitorRowOfNumber(table, number);
    if (row < 0)
        return true;
    const QString mark = QStringLiteral("ISSTART");
    const QString before = table.FieldValue(row, mark);
    table.SetFieldValue(row, mark, QStringLiteral("DNS"));
    const bool ok = shootStartQuestion(window, page, number, path);
    table.SetFieldValue(row, mark, before);
    return ok;
}

// A start asked for with no card on the station: the red outcome line.
bool shootFailedStart(TRiridur &window, SimulatedStation &station, StartPage &page,
                      const QString &path) {
    station.takeCardAway();
    page.desk().checkCard(true);
    page.desk().setNumberText(QStringLiteral("125"));
    page.desk().startNumber();
    const bool ok = shoot(window, path);
    station.layCard();
    page.desk().checkCard(true);
    return ok;
}

// The last start voided from the history (the question answered yes).
bool shootVoidedStart(TRiridur &window, StartPage &page, const QString &path) {
    page.setVoidStartQuestion([](const QString &, const QString &) { return true; });
    page.history()->setCurrentRow(page.history()->count() - 1);
    page.VoidStartClick();
    page.setVoidStartQuestion({});
    return shoot(window, path);
}

// The competitors page just after another terminal saved changes to three competitors (the
// second of them selected): their rows marked, on the usual landscape screen and on a 1024x600
// one. The other terminal is a journal of its own in this process on the same file.
bool shootChangedElsewhere(TRiridur &window, ScreenshotSizes &sizes, const QDir &out) {
    CompetitorsPage *page = window.competitorsPage();
    const QString db = window.openEvent().journal().databasePath();
    if (!page || db.isEmpty() || page->shownList().count() < 3)
        return true;
    bool ok = true;
    int round = 0;
    for (const auto &[name, screen, size] :
         {std::tuple{"landscape", QSize(1366, 768), QSize(1366, 720)},
          std::tuple{"small", QSize(1024, 600), QSize(1024, 600)}}) {
        sizes.set(screen);
        resizeWindow(window, size);
        window.showPage(TRiridur::CompetitorsTS);
        page->shownList().setSelected(1);
        TCompetitorTable table;
        TEventSettings settings;
        SleepingPump pump;
        TEventJournal other(table, settings, pump);
        other.setDatabasePath(db);
        if (!other.loadAllWithoutWriting().ok)
            return false;
        for (int shown = 0; shown < 3; ++shown) {
            const int row = table.IndexOfKey(page->shownList().keys().at(shown));
            table.SetFieldValue(row, QStringLiteral("COMMENT"),
                                QStringLiteral("changed %1").arg(++round));
            other.QueueChange(row);
        }
        ok = other.SaveChangesClick().ok && ok;
        window.watchTick();
        ok = shoot(window,
                   out.filePath(
                       QStringLiteral("%1-changed-elsewhere.png").arg(QLatin1String(name)))) &&
             ok;
        // The settings page while an edit is not yet in the file.
        window.showPage(TRiridur::BaseSettingsTS);
        window.eventSettingsPage()->showUnwritten(true);
        ok = shoot(window,
                   out.filePath(
                       QStringLiteral("%1-settings-unwritten.png").arg(QLatin1String(name)))) &&
             ok;
        window.eventSettingsPage()->showUnwritten(false);
    }
    return ok;
}

// The courses page with the courses the event keeps, and its first course in the course editor
// with its first control in the point editor, on the usual landscape screen and a 1024x600 one.
bool shootCourses(TRiridur &window, ScreenshotSizes &sizes, const QDir &out) {
    CoursesPage *page = window.coursesPage();
    TCourseEditor *course = page ? page->courseEditor() : nullptr;
    if (!course)
        return true;
    bool ok = true;
    for (const auto &[name, screen, size] :
         {std::tuple{"landscape", QSize(1366, 768), QSize(1366, 720)},
          std::tuple{"small", QSize(1024, 600), QSize(1024, 600)}}) {
        sizes.set(screen);
        resizeWindow(window, size);
        window.showPage(TRiridur::CoursesTS);
        const QString prefix = QLatin1String(name) + QStringLiteral("-courses");
        ok = shoot(window, out.filePath(prefix + QStringLiteral(".png"))) && ok;
        const QList<Course> &stored = page->store().courses();
        if (stored.isEmpty())
            continue;
        course->prepareCourse(stored.constFirst());
        course->show();
        ok = shoot(*course, out.filePath(prefix + QStringLiteral("-editor.png"))) && ok;
        if (TCPointEditor *point = course->pointEditor(); point && course->points().size() > 2) {
            point->preparePointLine(1, int(course->points().size()), course->points().at(1));
            point->show();
            ok = shoot(*point, out.filePath(prefix + QStringLiteral("-point.png"))) && ok;
            point->hide();
        }
        course->hide();
    }
    return ok;
}

// The start page just after a start, its history holding numbers of 5 and 8 characters and enough
// entries for a scroll bar, on the usual landscape screen and on a 1024x600 one. The starts go to
// the event's start log, so this runs after every other shot.
bool shootStartHistory(TRiridur &window, ScreenshotSizes &sizes, const QDir &out) {
    SimulatedStation *station = window.openEvent().simulatedStation();
    StartPage *page = window.startPage();
    if (!station || !page)
        return true;
    window.showPage(TRiridur::StartTS);
    station->layCard();
    StartDesk &desk = page->desk();
    desk.checkCard(true);
    QStringList numbers;
    for (int n = 111; n <= 124; ++n)
        numbers.append(QString::number(n));
    numbers << QStringLiteral("28570") << QStringLiteral("110.1") << QStringLiteral("39999.25")
            << QStringLiteral("1234.255") << QStringLiteral("101");
    // Numbers the demo event may not hold: their question is answered yes.
    page->setStartQuestion([](const StartQuestion &) { return true; });
    for (const QString &n : numbers) {
        desk.setNumberText(n);
        desk.startNumber();
    }
    page->setStartQuestion({});
    bool ok = true;
    for (const auto &[name, screen, size] :
         {std::tuple{"landscape", QSize(1366, 768), QSize(1366, 720)},
          std::tuple{"small", QSize(1024, 600), QSize(1024, 600)}}) {
        sizes.set(screen);
        resizeWindow(window, size);
        page->history()->scrollToBottom();
        // clang 14 lets no lambda capture a structured binding.
        const QString sizeName = QLatin1String(name);
        const auto file = [&](const char *what) {
            return out.filePath(
                QStringLiteral("%1-start-%2.png").arg(sizeName, QLatin1String(what)));
        };
        ok = shoot(window, file("history")) && ok;
        // A number started already, and one no competitor holds.
        ok = shootStartQuestion(window, *page, QStringLiteral("28570"), file("question-started")) &&
             ok;
        ok = shootStartQuestion(window, *page, QStringLiteral("9999"), file("question-unknown")) &&
             ok;
        ok = shootNotStartedQuestion(window, *page, file("question-not-started")) && ok;
        ok = shootFailedStart(window, *station, *page, file("failed")) && ok;
        ok = shootVoidedStart(window, *page, file("voided")) && ok;
    }
    return ok;
}

// Every dialog of the competitors page and the path dialog, as each opens on the screen being
// shot (fitted to it), the ones that take text also with their keyboard open.
bool shootDialogs(TRiridur &window, const QString &prefix, const QDir &out) {
    TouchWindows &touch = window.touchWindows();
    QList<QWidget *> dialogs;
    for (QWidget *w : window.translatedWindows())
        // The editors, the latecomers, the big clock and the count-down are shot on their own.
        if (w != &window && !qobject_cast<TCourseEditor *>(w) &&
            !qobject_cast<TCPointEditor *>(w) && !qobject_cast<TStartClock *>(w) &&
            !qobject_cast<TSetUnitMonitor *>(w) && !qobject_cast<TEditCmp *>(w) &&
            !qobject_cast<TLateCompetitors *>(w) && w->isWindow())
            dialogs << w;
    dialogs << window.exportFields() << window.importBox();
    // The import window with a few pasted rows, as a paste shows them.
    window.importBox()->prepare(TextTable::Read(QStringLiteral("101\tМ21\tИванов\tПётр\r\n"
                                                               "102\tЖ21\tСоколова\tАнна\r\n"),
                                                TextTable::ClipboardSeparator,
                                                TextTable::Source::Clipboard),
                                QStringLiteral("Import"));
    PathRequest request;
    request.mode = PathRequest::Mode::Save;
    request.title = QStringLiteral("Export");
    request.filter = QStringLiteral("CSV files (*.csv);;IOF XML 3.0 (*.xml)");
    request.folder = QFileInfo(window.openEvent().journal().databasePath()).absolutePath();
    TouchPathDialog path(request, touch, &window);
    dialogs << &path;
    bool ok = true;
    const bool wanted = touch.keyboardWanted();
    for (QWidget *w : std::as_const(dialogs)) {
        const QString name = prefix + QStringLiteral("window-%1").arg(w->objectName());
        touch.setKeyboardWanted(false);
        auto *list = qobject_cast<TOutList *>(w);
        if (list)
            list->prepare();
        w->show();
        ok = shoot(*w, out.filePath(name + QStringLiteral(".png"))) && ok;
        if (list) {
            // With its settings, which scroll on a low screen.
            list->SettingsClick();
            ok = shoot(*w, out.filePath(name + QStringLiteral("-settings.png"))) && ok;
        }
        w->hide();
        if (!TouchWindows::keyboardOf(w))
            continue;
        touch.setKeyboardWanted(true);
        w->show();
        ok = shoot(*w, out.filePath(name + QStringLiteral("-keyboard.png"))) && ok;
        w->hide();
    }
    touch.setKeyboardWanted(wanted);
    return ok;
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
                   {"small", QSize(1024, 600), QSize(1024, 570)},
                   {"portrait-800", QSize(800, 1280), QSize(800, 1250)},
                   {"portrait", QSize(1080, 1920), QSize(1080, 1872)},
                   {"landscape-least", QSize(1366, 768), QSize(1000, 600)},
                   {"portrait-least", QSize(1080, 1920), QSize(600, 1000)}};
    for (const auto &layout : layouts) {
        sizes.set(layout.screen);
        window.setMinimumSize(0, 0);
        window.resize(layout.window);
        // Where a maximised window lies on the screen being shot, so that the dialogs fitted to
        // that screen lie over it as they would.
        window.move(window.touchWindows().roomFor(&window).topLeft());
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
            if (i == TRiridur::StartTS && window.startPage() && window.startPage()->lateWindow())
                ok = shootLatecomers(window, *window.startPage()->lateWindow(),
                                     out.filePath(QLatin1String(layout.name) +
                                                  QStringLiteral("-latecomers.png"))) &&
                     ok;
        }
        // The pages that keep the keyboard button (the competitors page while its search box
        // has the focus), with the keyboard shown.
        for (int i : {int(TRiridur::HardwareTS), int(TRiridur::CompetitorsTS),
                      int(TRiridur::BaseSettingsTS)}) {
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
        ok = shootEditor(window, out.filePath(QLatin1String(layout.name) +
                                              QStringLiteral("-competitor-editor.png"))) &&
             ok;
        window.showPage(TRiridur::CompetitorsTS);
        ok = shootDialogs(window, QLatin1String(layout.name) + QLatin1Char('-'), out) && ok;
        if (window.reservesWindow())
            ok = shootVacancyWindows(window, QLatin1String(layout.name) + QLatin1Char('-'), out) &&
                 ok;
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
    if (StartPage *start = window.startPage(); start && start->bigClock()) {
        window.showPage(TRiridur::StartTS);
        ok = shootBigClock(window, *start->bigClock(), out) && ok;
    }
    ok = shootConflict(window, sizes, out) && ok;
    ok = shootChangedElsewhere(window, sizes, out) && ok;
    ok = shootCourses(window, sizes, out) && ok;
    ok = shootEntriesDesk(window, sizes, out) && ok;
    ok = shootReadDecisions(window, sizes, out) && ok;
    ok = saveFirstMinutesShots(window, sizes, out) && ok;
    ok = shootStartHistory(window, sizes, out) && ok;
    ok = shootFinishPage(window, sizes, out) && ok;
    ok = appIcon().pixmap(128, 128).save(out.filePath(QStringLiteral("icon.png")), "PNG") && ok;
    if (stationWindow)
        ok = shoot(*stationWindow, out.filePath(QStringLiteral("virtual-station.png"))) && ok;
    window.showPage(page);
    return ok;
}

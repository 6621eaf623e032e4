/*
 * Drives the open main window through the windows of the entries desk and saves a picture of each
 * state, at two screen sizes in turn. The question boxes and the editor are expected to hold the
 * calling thread in an event loop of their own, so the clicks that shoot and close them are queued
 * on timers before the call that opens them. The event check is fed a table of its own, while the
 * questions and the save work on the open event's list. A step with nothing to shoot counts as a
 * success.
 */
#include "deskshots.h"

#include "competitorcommands.h"
#include "competitorspage.h"
#include "editcmp.h"
#include "eventcheck.h"
#include "eventcheckwindow.h"
#include "openevent.h"
#include "riridur.h"
#include "screenshots.h"
#include "shownlist.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <tuple>

namespace {

// The main window dimmed with `top` painted where it stands.
bool shootOver(TRiridur &window, QWidget &top, const QString &path) {
    // Layout and painting still queued must run first, or the grab shows the state before the last
    // change.
    QCoreApplication::processEvents();
    QPixmap shot = window.grab();
    QPainter painter(&shot);
    painter.fillRect(shot.rect(), QColor(0, 0, 0, 60));
    // Both corners are taken in screen coordinates, so the difference is the place inside the
    // window, whether `top` is a window of its own or not.
    painter.drawPixmap(top.mapToGlobal(QPoint()) - window.mapToGlobal(QPoint()), top.grab());
    painter.end();
    return shot.save(path, "PNG");
}

// Runs `shot` on the next question box that comes up, then answers it with `yes`.
void onNextQuestion(std::function<void(QWidget &)> shot, bool yes, int triesLeft = 200) {
    // The box's own event loop fires this timer while the caller is still held in it. Everything
    // is captured by value, as the poll outlives this call; what `shot` itself refers to must live
    // until it has run.
    QTimer::singleShot(10, qApp, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            // Looks again every 10 ms, about two seconds in all, then gives up silently: neither
            // the picture nor the click is made.
            if (triesLeft > 0)
                onNextQuestion(shot, yes, triesLeft - 1);
            return;
        }
        // Shot before the click, which closes the box.
        shot(*box);
        for (QAbstractButton *b : box->buttons())
            if (box->buttonRole(b) == (yes ? QMessageBox::YesRole : QMessageBox::NoRole)) {
                b->click();
                break;
            }
    });
}

// A few competitors with one finding of each kind, for the window to show.
TCompetitorTable plantedEvent() {
    // The findings come from small differences: 101 is used twice, 103 writes class and team in
    // Latin letters that look like the Cyrillic ones, 104 repeats the name and year of the first
    // row in other letter case, 105 has a start of another form, and 107 has its team in lower
    // case. Tidying these rows would take findings away.
    const QList<QStringList> rows = {
        {"101", "М21", "Иванов", "Пётр", "СКА", "1990", "10:00:00"},
        {"101", "Ж21", "Петрова", "Анна", "СКА", "1995", "10:01:00"},
        {"103", "M21", "Сидоров", "Олег", "CKA", "1988", "10:02:00"},
        {"104", "М21", "ИВАНОВ", "петр", "Азимут", "1990", "10:02:00"},
        {"105", "Ж14", "Орлова", "Мария", "Азимут", "2009", "9:30"},
        {"106", "М21", "Семёнов", "Илья", "СКА", "1992", "10:04:00"},
        {"107", "Ж21", "Белова", "Ольга", "азимут", "1999", "10:05:00"}};
    // Matched to the fields of a row by position, so the two orders must change together.
    const QStringList keys = {"NUMBER", "CLASS", "SURNAME", "NAME", "TEAM", "BORNYEAR", "START"};
    TCompetitorTable table;
    for (const QStringList &fields : rows) {
        const int row = table.AddBlankRecord(table.NewCompetitorKey());
        for (int f = 0; f < fields.size(); ++f)
            table.SetFieldValue(row, keys[f], fields[f]);
    }
    return table;
}

bool shootCheck(TRiridur &window, const QString &path) {
    TEventCheck *check = window.eventCheckWindow();
    if (!check)
        return true;
    // The check runs on the planted table and the window is only handed the result; the open
    // event's table is not touched.
    check->setFindings(EventCheck(QLocale(), QDate::currentDate().year()).run(plantedEvent()));
    const QRect area = window.geometry();
    // Three quarters of the window, at least 640x400 but never larger than the window itself:
    // 1024x600 gives 768x450.
    check->resize(qMin(area.width(), qMax(640, area.width() * 3 / 4)),
                  qMin(area.height(), qMax(400, area.height() * 3 / 4)));
    check->move(area.center() - check->rect().center());
    check->show();
    const bool ok = shootOver(window, *check, path);
    check->hide();
    return ok;
}

// The count badge's question; with more than a few shown, also the save's, after which the
// editor is left without saving.
bool shootCountQuestions(TRiridur &window, const QString &openPath, const QString &savePath) {
    CompetitorCommands *commands = window.competitorCommands();
    TEditCmp *editor = window.competitorEditor();
    const ShownList &shown = window.competitorsPage()->shownList();
    if (!commands || !editor || shown.count() < 2)
        return true;
    bool ok = true;
    // Yes opens the editor, which is wanted only when its save will ask as well. With a list at or
    // below the limit the question is answered no and the editor stays shut.
    const bool many = shown.count() > CompetitorEditor::SaveWithoutAskingUpTo;
    onNextQuestion([&](QWidget &box) { ok = shootOver(window, box, openPath) && ok; }, many);
    if (many) {
        // Runs once the editor is up. The save's question is answered no, so nothing is written,
        // and the exit click that follows lets the call below return.
        QTimer::singleShot(50, editor, [&] {
            onNextQuestion([&](QWidget &box) { ok = shootOver(window, box, savePath) && ok; },
                           false);
            editor->SaveBtnClick();
            QTimer::singleShot(50, editor, [editor] { editor->ExitBtnClick(); });
        });
    }
    // Must come after the timers above. They refer to locals of this function, so they have to be
    // done by the time this returns.
    commands->CompetListDblClick(true);
    return ok;
}

// The first competitor found by a surname's first letters, saved unchanged with the save key's
// button: the page then has the search text selected for the next surname.
bool shootAfterSave(TRiridur &window, const QString &path) {
    CompetitorsPage *page = window.competitorsPage();
    CompetitorCommands *commands = window.competitorCommands();
    TEditCmp *editor = window.competitorEditor();
    if (!commands || !editor || page->shownList().count() == 0)
        return true;
    const TCompetitorTable &table = window.openEvent().table();
    // The shown list holds keys, not rows, so the key is turned into the table's row first.
    const QString surname = table.FieldValue(table.IndexOfKey(page->shownList().keys().first()),
                                             QStringLiteral("SURNAME"));
    page->searchBox()->setFocus();
    page->searchBox()->setText(surname.left(4).toLower());
    // Queued before the editor opens, because the next call is expected to return only when the
    // editor closes.
    QTimer::singleShot(50, editor, [editor] { editor->SaveBtnClick(); });
    commands->CompetListDblClick(false);
    const bool ok = [&] {
        QCoreApplication::processEvents();
        return window.grab().save(path, "PNG");
    }();
    // Left in place, the search would narrow the list for the next size, and the count question
    // needs at least two shown.
    page->searchBox()->clear();
    return ok;
}

} // namespace

bool shootEntriesDesk(TRiridur &window, ScreenshotSizes &sizes, const QDir &out) {
    bool ok = true;
    window.showPage(TRiridur::CompetitorsTS);
    for (const auto &[name, screen, size] :
         {std::tuple{"landscape", QSize(1366, 768), QSize(1366, 720)},
          std::tuple{"small", QSize(1024, 600), QSize(1024, 600)}}) {
        sizes.set(screen);
        resizeWindow(window, size);
        // clang 14 lets no lambda capture a structured binding.
        const QString sizeName = QLatin1String(name);
        // Gives names such as landscape-desk-check.png.
        const auto file = [&](const char *what) {
            return out.filePath(
                QStringLiteral("%1-desk-%2.png").arg(sizeName, QLatin1String(what)));
        };
        // The call stands before `&& ok`, so a failed picture does not stop the later ones from
        // being made.
        ok = shootCheck(window, file("check")) && ok;
        ok = shootCountQuestions(window, file("question-count"), file("question-save-count")) && ok;
        ok = shootAfterSave(window, file("after-save")) && ok;
    }
    return ok;
}

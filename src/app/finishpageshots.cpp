/*
 * Plays a short race on the simulated station and shoots the finish page after each read. A course
 * is saved and starts are made through the start page's desk, then cards are punched by writing
 * their cells directly and read through the finish page's desk. All of it goes through the open
 * event, so the order matters: the last card started is the one the first read finds on the
 * station. Without a simulated station, or one of the pages, nothing is done and the result is
 * true.
 */
#include "finishpageshots.h"

#include "cardoperations.h"
#include "clock.h"
#include "coursespage.h"
#include "coursestore.h"
#include "finishpage.h"
#include "openevent.h"
#include "resultsoutputdialog.h"
#include "riridur.h"
#include "screenshots.h"
#include "simulatedstation.h"
#include "startpage.h"
#include "timeofday.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>

#include <tuple>

namespace {

// The demo event's adult classes on one course.
void saveDemoCourse(CoursesPage &courses) {
    Course course;
    course.name = QStringLiteral("Средняя");
    course.classes = {QStringLiteral("М21"), QStringLiteral("Ж21")};
    for (int code : {31, 32, 33, 34, 35})
        course.controls.append({CourseControl::Kind::Control, code, 0});
    // Saved before any card is read, so that the reads have a course to be checked against.
    courses.store().save(course);
}

// The card has to lie on the station, cleared, before the desk looks at it, and the desk has to
// have seen it before the number is started.
void start(StartPage &page, SimulatedStation &station, const QString &number) {
    station.layCard();
    station.clearCard();
    page.desk().checkCard(true);
    page.desk().setNumberText(number);
    page.desk().startNumber();
}

// The card on the station punched at `codes`, a few minutes apart from now, then the finish.
void punch(SimulatedStation &station, const QList<int> &codes, int nowSeconds) {
    // Punches fill consecutive cells from the first punch cell. A cell takes the code byte
    // followed by the time, whose decimal digits are packed as hex: 10:07:13 becomes the bytes 10
    // 07 13.
    int cell = CardLayout::FirstPunchCell;
    int t = nowSeconds;
    const auto put = [&](int code) {
        const QString time = TimeToText(t * 1000);
        const QString value =
            CardText::hex2(code) + time.mid(0, 2) + time.mid(3, 2) + time.mid(6, 2);
        station.setCell(cell++, QByteArray::fromHex(value.toLatin1()));
        // Each punch is 7 min 13 s after the one before and wraps at midnight: 23:55:00 is
        // followed by 00:02:13, so the hour never reaches 24.
        t = (t + 7 * 60 + 13) % (24 * 3600);
    };
    for (int code : codes)
        put(code);
    put(CourseCheck::FinishCode);
    // Written last, as it names the last cell used. `cell` already points one past it: five codes
    // and the finish end at the first punch cell plus 5.
    station.setCell(
        CardLayout::CounterCell,
        QByteArray::fromHex((CardText::hex2(cell - 1) + QStringLiteral("000000")).toLatin1()));
}

// The card leaves the station and the next one is laid and read.
void readOut(FinishPage &page, SimulatedStation &station) {
    // The desk checks once with the station empty and once with the card back, so it sees a new
    // card arrive. The cells set by punch() stay on the card in between.
    station.takeCardAway();
    page.desk().checkCard();
    station.layCard();
    page.desk().checkCard();
}

bool shootNow(QWidget &w, const QString &path) {
    QCoreApplication::processEvents();
    if (w.grab().save(path, "PNG"))
        return true;
    qWarning("could not write %s", qPrintable(path));
    return false;
}

} // namespace

bool shootFinishPage(TRiridur &window, ScreenshotSizes &sizes, const QDir &out) {
    SimulatedStation *station = window.openEvent().simulatedStation();
    StartPage *startPage = window.startPage();
    FinishPage *finish = window.finishPage();
    if (!station || !startPage || !finish || !window.coursesPage())
        return true;
    saveDemoCourse(*window.coursesPage());
    window.showPage(TRiridur::StartTS);
    // Answers the start page's question with yes, so no dialog holds up the run; it is taken out
    // again at the end.
    startPage->setStartQuestion([](const StartQuestion &) { return true; });
    // 102 must stay last: its start is still on the card when the first read below punches it. The
    // others remain out on the course, apart from 104, which comes back as the mispunch.
    for (const char *n : {"203", "202", "201", "104", "103", "102"})
        start(*startPage, *station, QLatin1String(n));
    station->takeCardAway();
    window.showPage(TRiridur::FinishTS);
    const int now = window.openEvent().panelClock().msecsOfDay() / 1000;

    const QList<int> course = {31, 32, 33, 34, 35};
    // Controls 32 and 34 of the course are left out.
    const QList<int> missed = {31, 33, 35};
    // Each read is made once; the same page is then shot at each size.
    const struct {
        const char *name;
        std::function<void()> lay;
    } reads[] = {
        {"ok",
         [&] {
             // The card of 102 holds its start from the start page.
             station->layCard();
             punch(*station, course, now);
         }},
        {"mispunch",
         [&] {
             // Starting 104 again also clears the card, so no punches of the read before are left
             // on it.
             start(*startPage, *station, QStringLiteral("104"));
             window.showPage(TRiridur::FinishTS);
             punch(*station, missed, now);
         }},
        {"unknown",
         [&] {
             // The number is written straight to the card, past the start page, so 777 gets no
             // start in the event.
             station->clearCard();
             station->setCell(CardLayout::NumberCell,
                              QByteArray::fromHex(CardText::numberBytes(777).toLatin1() + "0000"));
             punch(*station, course, now);
         }},
    };
    bool ok = true;
    // The sizes are the inner loop because a read goes to the event's log; shooting a size must
    // not read the card again.
    for (const auto &read : reads) {
        read.lay();
        readOut(*finish, *station);
        for (const auto &[name, screen, size] :
             {std::tuple{"landscape", QSize(1366, 768), QSize(1366, 720)},
              std::tuple{"small", QSize(1024, 600), QSize(1024, 600)}}) {
            sizes.set(screen);
            resizeWindow(window, size);
            const QString file = QStringLiteral("%1-finish-%2.png")
                                     .arg(QLatin1String(name), QLatin1String(read.name));
            ok = shootNow(window, out.filePath(file)) && ok;
        }
    }
    // A ticket asked for on a computer without a printer, and the question before the results
    // go out.
    finish->printTicketButton()->click();
    // The output works in the background. Its end is awaited and the events it queued are run, so
    // that the page shows the outcome before it is shot.
    finish->output().waitForDone();
    QCoreApplication::processEvents();
    ResultsOutputDialog results(&window.touchWindows(),
                                {QStringLiteral("M21"), QStringLiteral("W21")}, &window);
    for (const auto &[name, screen, size] :
         {std::tuple{"landscape", QSize(1366, 768), QSize(1366, 720)},
          std::tuple{"small", QSize(1024, 600), QSize(1024, 600)}}) {
        sizes.set(screen);
        resizeWindow(window, size);
        ok = shootNow(window,
                      out.filePath(
                          QStringLiteral("%1-finish-noprinter.png").arg(QLatin1String(name)))) &&
             ok;
        // This picture is of the dialog alone, not of the window behind it.
        results.show();
        ok = shootNow(
                 results,
                 out.filePath(QStringLiteral("%1-finish-results.png").arg(QLatin1String(name)))) &&
             ok;
        results.hide();
    }
    // Leaves the station empty and the start page with no preset answer.
    station->takeCardAway();
    startPage->setStartQuestion({});
    return ok;
}

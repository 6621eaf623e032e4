/*
 * Shoots the read decision dialog in its different forms over the dimmed main window, at two
 * screen sizes. The data does not come from the open event: a planted table, a read-out log in a
 * temporary folder and the decisions computed from them are built once and serve all the pictures.
 * Each picture gets a fresh dialog, opened on a read by its id, and the read chosen decides which
 * form comes up.
 */
#include "finishshots.h"

#include "competitortable.h"
#include "eventpump.h"
#include "numberkeypad.h"
#include "readdecisiondialog.h"
#include "readdecisions.h"
#include "riridur.h"
#include "screenshots.h"
#include "touchwindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Returns at once, so wherever the log turns to its pump, planting the reads neither sleeps nor
// runs the window's events.
class NoWaitPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int) override {}
};

// The main window dimmed with `top` painted where it stands.
bool shootOver(TRiridur &window, QWidget &top, const QString &path) {
    QCoreApplication::processEvents();
    QPixmap shot = window.grab();
    QPainter painter(&shot);
    painter.fillRect(shot.rect(), QColor(0, 0, 0, 60));
    // Both are top-level windows, so their geometries are in screen coordinates and the difference
    // is the place inside the shot.
    painter.drawPixmap(top.geometry().topLeft() - window.geometry().topLeft(), top.grab());
    painter.end();
    return shot.save(path, "PNG");
}

// Three competitors of М21 (course 31 32 33 34 35) and their reads: 101 read twice, once missing
// 34; 102 disqualified by hand; card 515, which nobody has.
struct PlantedFinish {
    // The order of the members matters: the log is built on the pump, the decisions on the log and
    // the table. Destruction runs backwards, so the folder is removed only after the log is gone.
    NoWaitPump pump;
    QTemporaryDir dir;
    TCompetitorTable table;
    ReadoutLog log{pump};
    ReadDecisions decisions{log, table};

    PlantedFinish() {
        table.SetDayCount(1);
        const QList<QStringList> rows = {{"101", "М21", "Иванов", "Пётр"},
                                         {"102", "М21", "Смирнов", "Алексей"},
                                         {"103", "М21", "Кузнецов", "Илья"}};
        for (const QStringList &fields : rows) {
            const int row = table.AddBlankRecord(table.NewCompetitorKey());
            const QStringList keys = {"NUMBER", "CLASS", "SURNAME", "NAME"};
            for (int f = 0; f < fields.size(); ++f)
                table.SetFieldValue(row, keys[f], fields[f]);
        }
        // Set before the first read, so that the log's file lands in the temporary folder.
        log.setPath(dir.filePath(QStringLiteral("event.readout")));
        read("a", "101", {31, 32, 33, 35}, 36 * 60);
        read("b", "101", {31, 32, 33, 34, 35}, 38 * 60);
        read("c", "102", {31, 32, 33, 34, 35}, 41 * 60);
        read("d", "515", {31, 32, 33, 34, 35}, 44 * 60);
        // Entered for the number 102, whose only read is complete, so the disqualification comes
        // from this decision and not from the punches.
        log.appendDecision({ReadoutDecision::Kind::Status,
                            {},
                            QStringLiteral("102"),
                            QStringLiteral("1"),
                            QStringLiteral("DSQ")});
        Course course;
        course.name = QStringLiteral("1");
        course.classes = {QStringLiteral("М21")};
        for (int code : {31, 32, 33, 34, 35})
            course.controls.append({CourseControl::Kind::Control, code, 0});
        // The list of starts is empty, so the start on each card is the only one planted. The day
        // has to match the day of the reads.
        ReadDecisions::Basis basis{{course}, {}, QStringLiteral("1")};
        // Taken after everything is appended; the results and the decisions are then worked out
        // from the same contents.
        const ReadoutContents contents = log.contents();
        decisions.update(
            contents,
            FinishResults::compute(table, basis.courses, basis.starts, contents, basis.day), basis);
    }
    void read(const char *id, const char *number, const QList<int> &codes, int running) {
        const int start = 10 * 3600;
        CardRead r;
        r.id = QLatin1String(id);
        r.day = QStringLiteral("1");
        r.number = QLatin1String(number);
        r.cardStart = start;
        // Punches come every four minutes from the 10:00:00 start: five codes end at 10:20:00.
        int t = start;
        for (int code : codes)
            r.punches.append({code, t += 240});
        // Counted from the start, not from the last punch: 38 * 60 gives a finish at 10:38:00.
        // `running` must be longer than the punches take, or the finish would come before them.
        r.punches.append({CourseCheck::FinishCode, start + running});
        log.appendRead(r);
    }
};

} // namespace

bool shootReadDecisions(TRiridur &window, ScreenshotSizes &sizes, const QDir &out) {
    PlantedFinish finish;
    bool ok = true;
    const struct {
        const char *name;
        QSize screen, size;
    } screens[] = {{"1366x768", QSize(1366, 768), QSize(1366, 720)},
                   {"1024x600", QSize(1024, 600), QSize(1024, 570)}};
    for (const auto &s : screens) {
        sizes.set(s.screen);
        resizeWindow(window, s.size);
        // Moved to the corner of the room for it, now that the size is set; the dialog is placed
        // by the window's position.
        window.move(window.touchWindows().roomFor(&window).topLeft());
        const QString prefix = QStringLiteral("finish-%1-").arg(QLatin1String(s.name));
        const auto shoot = [&](const char *readId, const char *name, bool confirm) {
            // A new dialog each time, so digits typed for one picture do not show in the next.
            ReadDecisionDialog dialog(&window.touchWindows(), finish.decisions,
                                      QLatin1String(readId), &window);
            dialog.show();
            // Centred after show(), when the dialog has its laid-out size.
            dialog.move(window.geometry().center() - dialog.rect().center());
            // Types 103, the planted competitor who has no read yet. The keypad is used only when
            // the assign form is up.
            if (dialog.shownForm() == QLatin1String("assign"))
                for (const char *key : {"1", "0", "3"})
                    dialog.keypad()->key(QLatin1String(key))->click();
            // One click only; the picture is of what the dialog shows after it.
            if (confirm)
                dialog.assignButton()->click();
            ok = shootOver(window, dialog, out.filePath(prefix + QLatin1String(name))) && ok;
        };
        // Card 515 belongs to nobody, so its read asks for a competitor; `a` is one of the two
        // reads of 101, and `c` is the read of the disqualified 102.
        shoot("d", "assign.png", false);
        shoot("d", "assign-confirm.png", true);
        shoot("a", "choose.png", false);
        shoot("c", "status.png", false);
    }
    return ok;
}

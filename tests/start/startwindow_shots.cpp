// Writes PNGs of the big start clock and the latecomers dialog at 1920x1080 and 1080x1920 with
// 1, 8, 9 and many competitors, to look at them without a second screen:
//   QT_QPA_PLATFORM=offscreen startwindow_shots DIR
#include "latecompetitors.h"
#include "startclock.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

namespace {

// Surnames and names are both indexed with i % 10, so each of the two arrays must keep at least
// ten entries.
const char *const Surnames[] = {"Иванов",  "Смирнова", "Кузнецов", "Попова",  "Morozov",
                                "Volkova", "Лебедев",  "Новикова", "Fedorov", "Egorova"};
const char *const Names[] = {"Пётр", "Анна", "Илья",  "Мария",   "Sergei",
                             "Olga", "Иван", "Ольга", "Nikolai", "Daria"};
// The class count of a case must lie between 1 and 7: 0 would divide by zero in the modulo, and
// more would read past the end.
const char *const Classes[] = {"М21", "Ж21", "M35", "W35", "М18", "Ж18", "M55"};

struct Start {
    QStringList numbers;
    QStringList classes;
    QStringList late;
};

Start competitors(int count, int classCount) {
    Start s;
    for (int i = 0; i < count; ++i) {
        const QString number = QString::number(101 + i);
        const QString name = QString::fromUtf8(Surnames[i % 10]) + QLatin1Char(' ') +
                             QString::fromUtf8(Names[i % 10]);
        const QString cls = QString::fromUtf8(Classes[i % classCount]);
        s.numbers.append(number + QStringLiteral("    ") + name);
        // Numbers and latecomers get one entry per competitor, classes one per distinct class, in
        // order of first use.
        if (!s.classes.contains(cls))
            s.classes.append(cls);
        // Two competitors share each minute, so 40 of them run from 09:00 to 09:19.
        const int minute = i / 2;
        // The first arg() fills only the minute, padded to two digits. With seven classes, i = 3
        // gives "09:01:00;104;W35;Попова Мария;North Trail".
        s.late.append(QStringLiteral("09:%1:00;%2;%3;%4;%5")
                          .arg(minute % 60, 2, 10, QLatin1Char('0'))
                          .arg(number, cls, name,
                               i % 3 ? QStringLiteral("Азимут") : QStringLiteral("North Trail")));
    }
    return s;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the directory itself with its parents and also succeeds when it exists
    // already.
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    const struct {
        const char *name;
        int count;
        int classes;
    } cases[] = {{"1", 1, 1}, {"8", 8, 3}, {"9", 9, 3}, {"40-in-4", 40, 4}, {"40-in-7", 40, 7}};
    const struct {
        const char *name;
        QSize size;
    } screens[] = {{"landscape", QSize(1920, 1080)}, {"portrait", QSize(1080, 1920)}};
    bool ok = true;
    for (const auto &screen : screens) {
        for (const auto &c : cases) {
            const Start s = competitors(c.count, c.classes);
            TStartClock clock;
            clock.resize(screen.size);
            clock.setTime(QStringLiteral("10:03:27"));
            clock.setStart(QStringLiteral("10:04"), s.numbers, s.classes);
            clock.show();
            clock.FormResize();
            // Pending layout and paint events are handled before the grab, so that the picture
            // shows the finished window.
            QApplication::processEvents();
            // The save stands left of "&&", so a failed picture does not keep the later ones from
            // being written; it only turns the exit code to 1.
            ok = clock.grab().save(
                     out.filePath(QStringLiteral("clock-%1-%2.png")
                                      .arg(QLatin1String(screen.name), QLatin1String(c.name)))) &&
                 ok;

            // The owner is never shown and only lends its size. Declared before the dialog, it is
            // destroyed after it, so it never deletes its child, which lives on the stack.
            QWidget owner;
            owner.resize(screen.size);
            TLateCompetitors dialog(&owner);
            dialog.setEntries(s.late);
            dialog.resize(dialog.fittedSize(owner.size()));
            dialog.show();
            QApplication::processEvents();
            ok = dialog.grab().save(
                     out.filePath(QStringLiteral("latecomers-%1-%2.png")
                                      .arg(QLatin1String(screen.name), QLatin1String(c.name)))) &&
                 ok;
        }
    }
    return ok ? 0 : 1;
}

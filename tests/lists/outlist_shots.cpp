// Writes PNGs of the list output window (narrow as it opens, and widened by Settings) and a PDF
// of each list type over a made-up event, to look at them:
//   QT_QPA_PLATFORM=offscreen outlist_shots DIR
// (pdftoppm -png -f 1 -l 1 DIR/list_class.pdf DIR/list_class makes the first page a picture.)
#include "competitortable.h"
#include "eventsettings.h"
#include "listwriter.h"
#include "outlistwindow.h"
#include "samplepeople.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSettings>
#include <QTextStream>

namespace {

using namespace SamplePeople;

// Everything is worked out from the index, so each run gives the same pictures. The 7, 12 and 5
// below must not exceed the lengths of the sample arrays. Surname and name both depend on i modulo
// 12, so there are twelve different full names.
void fill(TCompetitorTable &table, TEventSettings &event, int count) {
    event.eventTitle = {QStringLiteral("Открытое первенство области"),
                        QStringLiteral("Spring cup 2026")};
    event.organizers = {QStringLiteral("Федерация спортивного ориентирования")};
    event.schedule[0] = {QStringLiteral("Middle"), QStringLiteral("02.05.2026"),
                         QStringLiteral("Лесной парк"), QString()};
    for (int i = 0; i < count; ++i) {
        const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i));
        const auto set = [&](const char *key, const QString &value) {
            table.SetFieldValue(row, QLatin1String(key), value);
        };
        set("NUMBER", QString::number(100 + i));
        set("CLASS", QString::fromUtf8(Classes[(i * 3 + i / 7) % 7]));
        set("SURNAME", QString::fromUtf8(Surnames[i % 12]));
        set("NAME", QString::fromUtf8(Names[(i * 5) % 12]));
        set("TEAM", QString::fromUtf8(Clubs[(i * 3) % 5]));
        set("BORNYEAR", QString::number(1960 + (i * 7) % 50));
        // Three competitors share each start minute from 10:00: i = 0 to 2 start at 10:00:00, and
        // i = 239 at 11:19:00.
        const int start = 10 * 3600 + (i / 3) * 60;
        set("START", QStringLiteral("%1:%2:00")
                         .arg(start / 3600, 2, 10, QLatin1Char('0'))
                         .arg(start / 60 % 60, 2, 10, QLatin1Char('0')));
    }
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: outlist_shots DIR\n";
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    TCompetitorTable table;
    TEventSettings event;
    fill(table, event, 240);

    // Declared before the window that has it as parent, so the window is destroyed first and the
    // parent does not delete an object on the stack.
    QWidget main;
    main.resize(1366, 768);
    TOutList::Options options;
    const QString ini = dir.filePath(QStringLiteral("outlist_shots.ini"));
    // The path is captured by value, and each call opens the ini file in DIR.
    options.settings = [ini] { return std::make_unique<QSettings>(ini, QSettings::IniFormat); };
    TOutList window(table, event, options, &main);
    window.prepare();
    window.show();
    // Lets the events posted by showing the window be handled before the picture is taken.
    QApplication::processEvents();
    window.grab().save(dir.filePath(QStringLiteral("outlist_narrow.png")));
    window.SettingsClick();
    QApplication::processEvents();
    window.grab().save(dir.filePath(QStringLiteral("outlist_wide.png")));

    // Indexed by list type, so it needs TypeCount entries in the order of the types; "class" gives
    // list_class.pdf.
    const char *const names[] = {"class", "time", "club", "shown"};
    QStringList shown;
    // The lists cover the first 40 of the 240 competitors.
    for (int row = 0; row < 40; ++row)
        shown.append(table.KeyAt(row));
    for (int type = 0; type < ListOutputSettings::TypeCount; ++type) {
        const auto t = ListOutputSettings::Type(type);
        ListOutputRequest request{table, event, ListOutputSettings::defaults(t),
                                  {},    shown, QLocale(QLocale::Russian)};
        // Ticks every group of the shown competitors.
        for (const ListGroup &g : ListMaker(table, event, request.locale).groupsOf(t, shown))
            request.tickedIds.append(g.id);
        QString error;
        const QString path = dir.filePath(QStringLiteral("list_%1.pdf").arg(names[type]));
        // The first list that cannot be written ends the run with code 1; a call without DIR ends
        // with 2.
        if (!writeList(ListFormat::Pdf, path, request, error)) {
            QTextStream(stderr) << error << '\n';
            return 1;
        }
    }
    return 0;
}

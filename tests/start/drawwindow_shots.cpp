// Writes PNGs of the draw window and the number window over a made-up event, to look at them:
//   QT_QPA_PLATFORM=offscreen drawwindow_shots DIR
#include "competitortable.h"
#include "drawwindow.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "setnumberswindow.h"
#include "testcaptions.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QListWidget>
#include <QPixmap>
#include <QToolButton>

namespace {

const char *const Surnames[] = {"Иванов",  "Смирнова", "Кузнецов", "Попова",
                                "Morozov", "Volkova",  "Лебедев",  "Новикова",
                                "Fedorov", "Egorova",  "Соколов",  "Константинопольская"};
const char *const Names[] = {"Пётр", "Анна",  "Илья",    "Мария", "Sergei", "Olga",
                             "Иван", "Ольга", "Nikolai", "Daria", "Глеб",   "Василиса"};
const char *const Classes[] = {"М21", "Ж21", "M35", "W35", "М18", "Ж18", "M55"};
const char *const Clubs[] = {"Азимут", "North Trail", "Ока", "СК «Лесная тропа» Нижний Новгород",
                             "Lynx"};

void fill(TCompetitorTable &table, int count) {
    for (int i = 0; i < count; ++i) {
        const int row = table.AddBlankRecord(TCompetitorTable::KeyForNumber(i));
        const auto set = [&](const char *key, const QString &value) {
            table.SetFieldValue(row, QLatin1String(key), value);
        };
        set("NUMBER", QString::number(1000 + i));
        set("CLASS", QString::fromUtf8(Classes[(i * 3 + i / 7) % 7]));
        set("SURNAME", QString::fromUtf8(Surnames[i % 12]));
        set("NAME", QString::fromUtf8(Names[(i * 5) % 12]));
        set("TEAM", QString::fromUtf8(Clubs[(i * 3) % 5]));
        set("REGION", i % 2 ? QStringLiteral("Нижегородская") : QStringLiteral("Владимирская"));
    }
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setPointSize(qMax(font.pointSize(), 12));
    QApplication::setFont(font);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    TCompetitorTable table;
    fill(table, 120);
    TEventSettings settings;
    SleepingPump pump;
    TEventJournal journal(table, settings, pump);
    TestCaptions captions;
    TDrawWnd::Options options;
    options.seed = [] { return 20260521u; };
    TDrawWnd draw(table, journal, captions, options);
    draw.show();
    QCoreApplication::processEvents();
    if (!draw.grab().save(out.filePath(QStringLiteral("draw-opened.png"))))
        return 1;

    // Ж21 and М21 chosen, club-mates separated, two groups, numbers and start times.
    for (const char *cls : {"Ж21", "М21"}) {
        const auto items = draw.classList()->findItems(QString::fromUtf8(cls), Qt::MatchExactly);
        if (items.isEmpty()) {
            qWarning("no class %s", cls);
            return 1;
        }
        draw.classList()->clearSelection();
        items.first()->setSelected(true);
        draw.findChild<QToolButton *>(QStringLiteral("AddClass"))->click();
    }
    draw.drawList()->setFocus();
    draw.findChild<QToolButton *>(QStringLiteral("UnPair"))->click();
    draw.findChild<QToolButton *>(QStringLiteral("SplitToGroups"))->click();
    draw.findChild<QToolButton *>(QStringLiteral("SetNumbers"))->click();
    draw.findChild<QToolButton *>(QStringLiteral("SetTimes"))->click();
    draw.drawList()->setCurrentIndex(draw.drawList()->model()->index(3, 0));
    QCoreApplication::processEvents();
    if (!draw.grab().save(out.filePath(QStringLiteral("draw-drawn.png"))))
        return 1;
    draw.resize(draw.minimumSizeHint());
    QCoreApplication::processEvents();
    if (!draw.grab().save(out.filePath(QStringLiteral("draw-least.png"))))
        return 1;

    TCSetNumb numbers;
    numbers.show();
    QCoreApplication::processEvents();
    return numbers.grab().save(out.filePath(QStringLiteral("setnumbers.png"))) ? 0 : 1;
}

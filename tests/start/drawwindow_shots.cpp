// Writes PNGs of the draw window and the number window over a made-up event, to look at them,
// and with a translation file also the draw window translated by its lines:
//   QT_QPA_PLATFORM=offscreen drawwindow_shots DIR [Local/Strings.txt]
#include "competitortable.h"
#include "drawwindow.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "samplepeople.h"
#include "setnumberswindow.h"
#include "startdraw.h"
#include "testcaptions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QToolButton>

namespace {

using namespace SamplePeople;

void fill(TCompetitorTable &table, int count) {
    for (int i = 0; i < count; ++i) {
        const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i));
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

// The "design=shown" lines of a translation file, by the design text in upper case.
QHash<QString, QString> translationLines(const QString &stringsFile) {
    QFile file(stringsFile);
    QHash<QString, QString> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QString &line :
         QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            lines.insert(line.left(eq).toUpper(), line.mid(eq + 1).trimmed());
    }
    return lines;
}

// The captions of labels, group boxes and flat buttons replaced as the terminal's translation
// pass replaces them (the design text compared without case).
void translate(QWidget &window, const QString &stringsFile) {
    const QHash<QString, QString> lines = translationLines(stringsFile);
    const auto shown = [&](const QString &design) { return lines.value(design.toUpper()); };
    for (QLabel *w : window.findChildren<QLabel *>())
        if (!shown(w->text()).isEmpty())
            w->setText(shown(w->text()));
    for (QGroupBox *w : window.findChildren<QGroupBox *>())
        if (!shown(w->title()).isEmpty())
            w->setTitle(shown(w->title()));
    for (QToolButton *w : window.findChildren<QToolButton *>())
        if (!shown(w->text()).isEmpty())
            w->setText(shown(w->text()));
}

// The draw window as designed or translated, opened and then drawn, at its usual and its least
// size: draw-opened, draw-drawn and draw-least PNGs under `prefix`.
bool shootDraw(const QDir &out, const QString &prefix, const QString &stringsFile) {
    TCompetitorTable table;
    fill(table, 120);
    TEventSettings settings;
    SleepingPump pump;
    TEventJournal journal(table, settings, pump);
    TestCaptions captions;
    if (!stringsFile.isEmpty()) {
        const QHash<QString, QString> lines = translationLines(stringsFile);
        captions.set(QStringLiteral("ImpossibleOperation"),
                     lines.value(QStringLiteral("IMPOSSIBLE OPERATION")));
        captions.set(QStringLiteral("DrawOverADay"),
                     lines.value(StartDraw::overADayText().toUpper()));
    }
    TDrawWnd::Options options;
    options.seed = [] { return 20260521u; };
    // The error box shown beside the window, to be grabbed.
    QString boxShot;
    options.showError = [&](const QString &title, const QString &text) {
        QMessageBox box(QMessageBox::Critical, title, text);
        box.show();
        QCoreApplication::processEvents();
        box.grab().save(boxShot);
    };
    TDrawWnd draw(table, journal, captions, options);
    // As the terminal does: translated when made, before it is first shown.
    if (!stringsFile.isEmpty())
        translate(draw, stringsFile);
    draw.show();
    QCoreApplication::processEvents();
    if (!draw.grab().save(out.filePath(prefix + QStringLiteral("draw-opened.png"))))
        return false;

    // Ж21 and М21 chosen, club-mates separated, three groups, numbers and start times.
    for (const char *cls : {"Ж21", "М21"}) {
        const auto items = draw.classList()->findItems(QString::fromUtf8(cls), Qt::MatchExactly);
        if (items.isEmpty())
            return false;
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
    if (!draw.grab().save(out.filePath(prefix + QStringLiteral("draw-drawn.png"))))
        return false;
    // Starts every hour do not fit in one day.
    boxShot = out.filePath(prefix + QStringLiteral("draw-overaday.png"));
    draw.findChild<QLineEdit *>(QStringLiteral("Interval"))->setText(QStringLiteral("3600"));
    draw.findChild<QToolButton *>(QStringLiteral("SetTimes"))->click();
    if (!QFile::exists(boxShot))
        return false;
    draw.resize(draw.minimumSizeHint());
    QCoreApplication::processEvents();
    return draw.grab().save(out.filePath(prefix + QStringLiteral("draw-least.png")));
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
    const QString strings = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (!shootDraw(out, QString(), QString()) ||
        (!strings.isEmpty() && !shootDraw(out, QStringLiteral("translated-"), strings)))
        return 1;
    for (const bool translated : {false, true}) {
        if (translated && strings.isEmpty())
            break;
        TCSetNumb numbers;
        if (translated)
            translate(numbers, strings);
        numbers.show();
        QCoreApplication::processEvents();
        if (!numbers.grab().save(out.filePath(translated
                                                  ? QStringLiteral("translated-setnumbers.png")
                                                  : QStringLiteral("setnumbers.png"))))
            return 1;
    }
    return 0;
}

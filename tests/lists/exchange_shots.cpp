// Writes PNGs of the import window and the export field chooser over a realistic event, to look
// at them: QT_QPA_PLATFORM=offscreen exchange_shots DIR
//   import_index.png     a copy with "Index" pasted back (key column fixed, "by index")
//   import_mapping.png   a registration system's sheet, its club column being mapped
//   export.png           the export chooser with its start-up ticks
#include "exportfields.h"
#include "importbox.h"
#include "testcaptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QPixmap>
#include <QTableView>

namespace {

const char *const Surnames[] = {"Иванов",  "Смирнова", "Кузнецов", "Попова",   "Морозов",
                                "Волкова", "Лебедев",  "Новикова", "Фёдоров",  "Егорова",
                                "Соколов", "Павлова",  "Орлов",    "Никитина", "Захаров"};
const char *const Names[] = {"Пётр",  "Анна",   "Илья",  "Мария",   "Сергей",
                             "Ольга", "Иван",   "Дарья", "Николай", "Елена",
                             "Артём", "Ксения", "Павел", "Юлия",    "Михаил"};
const char *const Clubs[] = {"Азимут", "Норд; Юг", "СК \"Лесная тропа\"", "Vertical", "Ориента"};
const char *const Classes[] = {"М21", "Ж21", "М35", "Ж35", "М18", "Ж18", "М55"};

QString at(const char *const *list, int size, int i) {
    return QString::fromUtf8(list[i % size]);
}

// What a copy of the competitor list with its start-up ticks writes for 40 competitors.
TextTable::Rows indexCopy() {
    TextTable::Rows rows = {{"Index", "Number", "Class", "Surname", "Name", "Club", "Region",
                             "BornYear", "Country", "Comment", "Entry fee", "Payment", "Phone"}};
    for (int i = 0; i < 40; ++i) {
        rows.append({QStringLiteral("c%1").arg(i, 6, 10, QLatin1Char('0')),
                     QString::number(101 + i), at(Classes, 7, i), at(Surnames, 15, i),
                     at(Names, 15, i * 7), at(Clubs, 5, i), QStringLiteral("Москва"),
                     QString::number(1960 + i % 45), i % 4 ? QStringLiteral(" ") : "КМС",
                     i % 9 ? QStringLiteral(" ") : QStringLiteral("просит старт после 11:00"),
                     QStringLiteral("500"), i % 3 ? QStringLiteral("500") : QStringLiteral(" "),
                     QStringLiteral("+7 916 %1").arg(1000000 + i * 7919)});
    }
    return rows;
}

// A sheet as a registration system exports it: its own column names, names in one cell.
TextTable::Rows registrationSheet() {
    TextTable::Rows rows = {{"№", "Участник", "Группа", "Коллектив", "Г.р.", "Разряд", "Оплата"}};
    for (int i = 0; i < 40; ++i)
        rows.append({QString::number(i + 1), at(Surnames, 15, i) + u' ' + at(Names, 15, i * 7),
                     at(Classes, 7, i), at(Clubs, 5, i), QString::number(1960 + i % 45),
                     i % 4 ? QString() : QStringLiteral("КМС"), QStringLiteral("500")});
    return rows;
}

bool save(QWidget &w, const QString &path) {
    QApplication::processEvents();
    return w.grab().save(path);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dir);
    TestCaptions captions;
    bool ok = true;

    TImport_box box(captions);
    box.resize(1200, 700);
    box.prepare(indexCopy(), QStringLiteral("Import"));
    box.show();
    ok = save(box, dir + QStringLiteral("/import_index.png")) && ok;

    box.hide();
    box.prepare(registrationSheet(), QStringLiteral("Import CSV"));
    box.show();
    QApplication::processEvents();
    // Columns mapped as a user would: a header cell clicked, a caption chosen.
    const std::pair<int, const char *> mapped[] = {{1, "Surname"}, {2, "Class"}, {4, "BornYear"}};
    for (const auto &[column, caption] : mapped) {
        box.SGFixedCellClick(column, 0);
        box.headerChooser()->setCurrentIndex(
            box.headerChooser()->findText(QString::fromLatin1(caption)));
        box.HeaderChange();
    }
    box.combinedNamesBox()->setChecked(true);
    box.SGFixedCellClick(3, 0);
    ok = save(box, dir + QStringLiteral("/import_mapping.png")) && ok;
    box.hide();

    TExportFields fields(captions);
    fields.setWindowTitle(QStringLiteral("Export"));
    fields.list()->setCurrentRow(4);
    fields.show();
    ok = save(fields, dir + QStringLiteral("/export.png")) && ok;
    return ok ? 0 : 1;
}

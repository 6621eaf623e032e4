// Writes PNGs of the import window and the export field chooser over a realistic event, to look
// at them: QT_QPA_PLATFORM=offscreen exchange_shots DIR
//   import_index.png     a copy with "Index" pasted back (key column fixed, "by index")
//   import_mapping.png   a registration system's sheet, its club column being mapped
//   export.png           the export chooser with its start-up ticks
// and, in Russian (the Local folder's Strings.txt beside the program), what an import tells:
//   ru_import_unmapped.png   the window refusing OK while no column is mapped
//   ru_import_by_person.png  the window with its four options, "by person" chosen
//   ru_counts.png            the counts after an import, with refused rows, shared numbers, the
//                            relay teams left out and the start times converted
//   ru_refused_*.png         a file refused whole: too large, a NUL, a field too long, a relay
//                            list
#include "exportfields.h"
#include "importbox.h"
#include "importreport.h"
#include "iofxml.h"
#include "testcaptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QRadioButton>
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

// The captions as the terminal shows them in Russian: each label's designed text looked up in
// Strings.txt; a text without a Russian line stays as designed (and shows so in the shot).
class RussianCaptions final : public Captions {
public:
    explicit RussianCaptions(const QString &stringsPath) {
        QFile file(stringsPath);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
                const QString l = line.trimmed().remove(QChar(0xFEFF));
                const qsizetype eq = l.indexOf(u'=');
                if (eq > 0)
                    m_russian.insert(l.left(eq), l.mid(eq + 1));
            }
        }
        const QString names = QStringLiteral("Number;Class;Surname;Name;Club;Region;BornYear;"
                                             "Country;Comment;Entry fee;Payment;Phone;Start;Group");
        m_fields = FieldLists(FieldLists().FieldKeys().join(u';'), m_russian.value(names, names));
        const std::pair<const char *, const char *> window[] = {
            {"IBset", "Import Options"},
            {"IBset1", "Add"},
            {"IBset2", "Replace by number"},
            {"IBset3", "Replace by index"},
            {"IBset4", "Replace by person"},
            {"IBindex", "Index"},
            {"HeaderIncl", "Header in first line"},
            {"CombSurnN", "Surname and name in one cell"}};
        for (const auto &[label, design] : window)
            know(QString::fromLatin1(label), QString::fromUtf8(design));
    }
    bool read() const { return !m_russian.isEmpty(); }
    void know(const QString &label, const QString &design) { m_labels.insert(label, design); }
    void know(const ImportNotice &notice) { know(notice.label, notice.design); }
    QString caption(const QString &label) const override {
        const QString design = m_labels.value(label);
        return m_russian.value(design, design);
    }
    const FieldLists &fieldLists() const override { return m_fields; }
    const QStringList &regions() const override { return m_none; }
    const QStringList &countries() const override { return m_none; }

private:
    QHash<QString, QString> m_russian;
    QHash<QString, QString> m_labels;
    FieldLists m_fields;
    QStringList m_none;
};

// The message the terminal shows (QMessageBox, as the main window does), over `under`.
bool saveMessage(QWidget &under, QMessageBox::Icon icon, const QString &text, const QString &path) {
    QMessageBox box(icon, QStringLiteral("Orvanta terminal"), text, QMessageBox::Ok, &under);
    box.show();
    QApplication::processEvents();
    return box.grab().save(path);
}

// What an import says in Russian: the window refusing OK, and the messages of a finished and of
// refused imports.
bool russianShots(const QString &dir) {
    RussianCaptions ru(QCoreApplication::applicationDirPath() +
                       QStringLiteral("/Local/Strings.txt"));
    if (!ru.read())
        return false;
    bool ok = true;
    TImport_box box(ru);
    box.resize(1024, 600);
    box.prepare(registrationSheet(), QStringLiteral("Импорт CSV"));
    box.show();
    QApplication::processEvents();
    for (int column = 0; column < box.grid().columnCount(); ++column)
        box.model().setHeaderCell(column, QStringLiteral("-"));
    ru.know(ImportReport::nothingMapped());
    box.SaveBtnClick();
    ok = save(box, dir + QStringLiteral("/ru_import_unmapped.png")) && ok;

    const std::pair<int, int> mapped[] = {{1, 2}, {2, 1}, {3, 4}, {4, 6}}; // column, field
    for (const auto &[column, field] : mapped) {
        box.SGFixedCellClick(column, 0);
        box.headerChooser()->setCurrentIndex(field + 1);
        box.HeaderChange();
    }
    box.combinedNamesBox()->setChecked(true);
    box.personButton()->click();
    ok = save(box, dir + QStringLiteral("/ru_import_by_person.png")) && ok;

    ImportGrid::Result result;
    result.added = 312;
    result.updated = 1480;
    result.skipped = 2;
    result.refused = {{14, QStringLiteral("START"), QStringLiteral("9.05")},
                      {97, QStringLiteral("BORNYEAR"), QStringLiteral("19x5")}};
    result.sharedNumbers = {QStringLiteral("105"), QStringLiteral("231")};
    TextTable::Rows zoned;
    const QByteArray zonedDoc =
        "<StartList xmlns=\"http://www.orienteering.org/datastandard/3.0\" iofVersion=\"3.0\">"
        "<Event><Name>E</Name></Event><ClassStart><Class><Name>M</Name></Class><PersonStart>"
        "<Person><Name><Family>A</Family></Name></Person><Start><StartTime>"
        "2026-07-30T10:05:00+03:00</StartTime></Start></PersonStart></ClassStart></StartList>";
    qputenv("TZ", "UTC0");
    const IofXml::ReadResult read = IofXml::Read(zonedDoc, FieldLists(), 1);
    const QList<ImportNotice> notes = {ImportReport::teamsLeftOut(4), read.zone};
    for (const ImportNotice &line :
         QList<ImportNotice>{ImportReport::counts(result)} + ImportReport::details(result) + notes)
        ru.know(line);
    box.hide();
    ok = saveMessage(box, QMessageBox::Information, ImportReport::messageText(result, notes, &ru),
                     dir + QStringLiteral("/ru_counts.png")) &&
         ok;

    const std::pair<const char *, ImportNotice> refusals[] = {
        {"too_large", TextTable::TooLarge()},
        {"nul", TextTable::Refusal({{QStringLiteral("a")}, {QStringLiteral("b") + QChar(0)}})},
        {"long_field", TextTable::Refusal({{QString(1001, u'x')}})},
        {"relay", IofXml::Read("<EntryList xmlns=\"http://www.orienteering.org/datastandard/3.0\" "
                               "iofVersion=\"3.0\"><TeamEntry/><TeamEntry/></EntryList>",
                               FieldLists(), 1)
                      .notice}};
    for (const auto &[name, notice] : refusals) {
        ru.know(notice);
        ok = saveMessage(box, QMessageBox::Critical, notice.text(&ru),
                         dir + QStringLiteral("/ru_refused_%1.png").arg(QLatin1String(name))) &&
             ok;
    }
    return ok;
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
    fields.hide();
    ok = russianShots(dir) && ok;
    return ok ? 0 : 1;
}

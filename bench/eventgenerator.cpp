/*
 * Builds random competitor records from fixed word lists and writes them as journal text, either a
 * whole journal or a run of appended changes. competitor() fills a record, edit() alters it in
 * place, and line() turns it into one keyed, tab-separated line. Each random choice, the shuffle
 * included, draws from the one m_random, so the output depends on the seed and on the calls made
 * before. journal() keeps its records between edits, while appendedLines() draws a new record for
 * each line.
 */
#include "eventgenerator.h"

#include <algorithm>
#include <vector>

namespace {

// The limits passed to pick() repeat the lengths of these lists by hand: a 36th surname would not
// be drawn until pick(35) became pick(36).
const char *const kSurnames[] = {
    "Иванов",    "Петрова",  "Смирнов",  "Кузнецова", "Попов",     "Васильева",    "Соколов",
    "Михайлова", "Новиков",  "Фёдорова", "Морозов",   "Волкова",   "Алексеев",     "Лебедева",
    "Семёнов",   "Егорова",  "Павлов",   "Козлова",   "Степанов",  "Николаева",    "Орлов",
    "Андреева",  "Макаров",  "Захарова", "Зайцев",    "Соловьёва", "Борисов",      "Яковлева",
    "Григорьев", "Романова", "Воробьёв", "Сергеева",  "Фролов",    "Александрова", "Дмитриев"};
const char *const kNames[] = {"Александр", "Мария",   "Дмитрий", "Анна",    "Сергей",
                              "Елена",     "Андрей",  "Ольга",   "Алексей", "Наталья",
                              "Иван",      "Татьяна", "Михаил",  "Ирина",   "Никита",
                              "Юлия",      "Артём",   "Ксения",  "Павел",   "Дарья"};
const char *const kClubs[] = {"Азимут",       "Вертикаль",      "СК \"Юность\"", "Ориент",
                              "Лесные тропы", "КСО \"Компас\"", "Маршрут",       "Северный ветер",
                              "Спартак",      "Динамо",         "ЦДЮТ",          "Турист",
                              "Горизонт",     "лично",          "Меридиан",      "Тайга"};
const char *const kClasses[] = {"М21", "Ж21", "М35", "Ж35", "М45", "Ж45", "М55", "Ж55",
                                "М18", "Ж18", "М16", "Ж16", "М14", "Ж14", "М12", "Ж12"};
const char *const kRegions[] = {"Москва",        "Санкт-Петербург", "Московская обл.",
                                "Тверская обл.", "Татарстан",       "Свердловская обл.",
                                "Пермский край", "Новосибирск"};
const char *const kQualifications[] = {"б/р", "3ю", "2ю", "1ю", "3р", "2р", "1р", "кмс", "мс"};
// A single space stands for a blank column. Three of the seven entries hold it, so about three
// draws in seven give no comment.
const char *const kComments[] = {
    " ", " ", " ", "заявка на месте", "оплата по безналу", "без чипа, аренда", "перевод из М21"};

// N is deduced from the array and the modulo keeps the index inside it: with 16 clubs, index 18
// gives entry 2.
template <size_t N> QString from(const char *const (&list)[N], int i) {
    return QString::fromUtf8(list[size_t(i) % N]);
}

// A bare tab would split the column, and a bare quote would clash with the quoting itself. Line
// breaks are not looked for; the generator's own texts hold none.
bool needsQuotes(const QString &text) {
    return text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('"'));
}

} // namespace

// Zero padding keeps text order equal to index order up to 999999: 42 gives c000042.
QString EventGenerator::key(int index) {
    return QLatin1Char('c') + QString::number(index).rightJustified(6, QLatin1Char('0'));
}

QString EventGenerator::startTime() {
    // Minutes since midnight, 600 to 839, so starts run from 10:00:00 to 13:59:00. A draw of 125
    // gives 725, written 12:05:00.
    const int minutes = 10 * 60 + pick(4 * 60);
    return QStringLiteral("%1:%2:00")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Only column 0 depends on index; the rest is drawn. An added, removed or moved pick() changes the
// values that follow for the same seed.
QStringList EventGenerator::competitor(int index) {
    QStringList r(20, QStringLiteral(" "));
    r[0] = QString::number(100 + index);
    r[1] = from(kClasses, pick(16));
    r[2] = from(kSurnames, pick(35));
    r[3] = from(kNames, pick(20));
    r[4] = from(kClubs, pick(16));
    r[5] = from(kRegions, pick(8));
    r[6] = QString::number(1950 + pick(65));
    r[7] = from(kQualifications, pick(9));
    r[8] = from(kComments, pick(7));
    r[9] = QString::number(300 + 100 * pick(5));
    r[11] = QStringLiteral("+7 9%1 %2-%3-%4")
                .arg(pick(100), 2, 10, QLatin1Char('0'))
                .arg(pick(1000), 3, 10, QLatin1Char('0'))
                .arg(pick(100), 2, 10, QLatin1Char('0'))
                .arg(pick(100), 2, 10, QLatin1Char('0'));
    r[16] = startTime();
    r[17] = QString::number(1 + pick(30));
    // Empty, unlike the blank columns that hold a space, so the line ends with a tab before CR LF.
    r[19] = QString();
    return r;
}

// Needs a record of at least 18 columns. The result can equal the input, for example when column 9
// is copied to column 10 a second time.
void EventGenerator::edit(QStringList &record) {
    switch (pick(5)) {
    case 0:
        record[16] = startTime();
        break;
    case 1:
        record[17] = QString::number(1 + pick(30));
        break;
    case 2:
        record[10] = record[9];
        break;
    case 3:
        record[8] = from(kComments, pick(7));
        break;
    default:
        record[15] = pick(2) ? QStringLiteral("Не стартовал") : QStringLiteral(" ");
        break;
    }
}

QByteArray EventGenerator::line(const QString &key, const QStringList &texts) {
    QString out = key + QLatin1Char('\t');
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += QLatin1Char('\t');
        const QString &t = texts.at(i);
        if (needsQuotes(t)) {
            QString inner = t;
            // Inner quotes are doubled before the outer pair is added, so the outer pair stays
            // single: A "B" becomes "A ""B""".
            inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
            out += QLatin1Char('"') + inner + QLatin1Char('"');
        } else {
            out += t;
        }
    }
    return out.toUtf8() + "\r\n";
}

QByteArray EventGenerator::journal(int competitors, int editsEach) {
    QByteArray out("\xEF\xBB\xBF");
    out += "h000000\tv5.01\t1\t1\t0\tГлавный судья\tГлавный секретарь\r\n";
    out += line(QStringLiteral("t000000"), {QStringLiteral("Кубок области по спортивному "
                                                           "ориентированию")});
    out += line(QStringLiteral("t000001"), {QStringLiteral("Лесные тропы 2026")});
    out += line(QStringLiteral("o000000"), {QStringLiteral("Федерация ориентирования")});
    out += "u000001\tДень 1\t20.06.2026\tСосновый бор\thttps://example.org\r\n";
    // The current state of each competitor, indexed like key(). Edits add up here, and each change
    // line carries the whole record, so the last line of a key holds all its edits.
    std::vector<QStringList> records;
    records.reserve(size_t(competitors));
    for (int i = 0; i < competitors; ++i) {
        records.push_back(competitor(i));
        out += line(key(i), records.back());
    }
    std::vector<int> order;
    order.reserve(size_t(competitors) * size_t(editsEach));
    // Each index enters editsEach times before the shuffle: 3 competitors with 2 edits give 0 1 2
    // 0 1 2, then mixed. With no edits the journal ends after the first records.
    for (int e = 0; e < editsEach; ++e)
        for (int i = 0; i < competitors; ++i)
            order.push_back(i);
    std::shuffle(order.begin(), order.end(), m_random);
    for (const int i : order) {
        edit(records[size_t(i)]);
        out += line(key(i), records[size_t(i)]);
    }
    return out;
}

// A key may repeat, each time with newly drawn fields. competitors must be at least 1 when count
// is positive, since pick() needs a non-empty range.
QByteArray EventGenerator::appendedLines(int competitors, int count) {
    QByteArray out;
    for (int n = 0; n < count; ++n) {
        const int i = pick(competitors);
        QStringList r = competitor(i);
        edit(r);
        out += line(key(i), r);
    }
    return out;
}

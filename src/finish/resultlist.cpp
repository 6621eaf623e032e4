/*
 * Builds the result list as a document with one group per class, one line per competitor and, when
 * asked, a line of splits below each. document() takes the classes in the order of the results and
 * fixes the columns once for the whole list; classGroup() then fills each class against those
 * columns, so headings and cells stay aligned. Separately, a file name's suffix is mapped to an
 * output format.
 */
#include "resultlist.h"

#include "classsplits.h"
#include "competitortable.h"
#include "eventsettings.h"

#include <QFileInfo>

#include <algorithm>

namespace {

using S = ListOutputSettings;

// Controls on one line of a competitor's splits.
constexpr int SplitsPerLine = 3;
const QString ClubKey = QStringLiteral("TEAM");
// Where the points of a score course go, when a class runs one.
constexpr qsizetype PointsColumn = 4;

struct Column {
    QString heading;
    int widthMm;
    S::Align align;
};

// The six widths add up to 178 mm, and to 190 mm with the points column, so widening one column
// has to be weighed against the page width.
QList<Column> columnsOf(const FinishTexts &t, bool points) {
    // Widths that hold the Russian headings and statuses whole on an A4 page.
    QList<Column> columns = {{t.place, 15, S::Right},     {t.number, 16, S::Right},
                             {t.competitor, 44, S::Left}, {t.club, 30, S::Left},
                             {t.result, 45, S::Left},     {t.behind, 28, S::Right}};
    if (points)
        columns.insert(PointsColumn, {t.points, 12, S::Right});
    return columns;
}

QList<ListCell> cellsOf(const QList<Column> &columns, const QStringList &texts) {
    QList<ListCell> cells;
    // The columns decide how many cells there are: value() gives an empty text where `texts` is
    // shorter.
    for (qsizetype i = 0; i < columns.size(); ++i)
        cells.append({texts.value(i), columns.at(i).align, columns.at(i).widthMm});
    return cells;
}

QString splitText(const SplitRow &s, const FinishTexts &t) {
    const QString name = s.finishRow() ? t.finish : QString::number(s.code);
    // A control that was not taken gets a dash and no times, even if the row holds some.
    if (!s.taken)
        return name + QStringLiteral(": –");
    QString text =
        name + QStringLiteral(": ") + (s.total ? shortDurationText(*s.total) : QStringLiteral("–"));
    if (s.legTime) {
        text += QStringLiteral(" (") + shortDurationText(*s.legTime);
        // A leg place of 0 or less is left out, and the leg time then stands alone in the
        // brackets.
        if (s.legPlace > 0)
            text += QStringLiteral(", ") + QString::number(s.legPlace);
        text += u')';
    }
    return text;
}

// The splits line: empty under the place and the number, the splits across the rest.
QList<ListCell> splitsLine(const QList<Column> &columns, const QList<SplitRow> &splits,
                           const FinishTexts &t) {
    QStringList lines;
    QStringList line;
    for (const SplitRow &s : splits) {
        line.append(splitText(s, t));
        if (line.size() == SplitsPerLine) {
            lines.append(line.join(QStringLiteral("    ")));
            line.clear();
        }
    }
    // Writes out the last, shorter line: seven splits make lines of three, three and one.
    if (!line.isEmpty())
        lines.append(line.join(QStringLiteral("    ")));
    QList<ListCell> cells = {{QString(), S::Left, columns.at(0).widthMm},
                             {QString(), S::Left, columns.at(1).widthMm}};
    // The splits cell is as wide as all columns after the first two: 44 + 30 + 45 + 28 = 147 mm
    // over four columns, or 159 mm over five with points. Width and span must cover the same
    // columns.
    int rest = 0;
    for (qsizetype i = 2; i < columns.size(); ++i)
        rest += columns.at(i).widthMm;
    ListCell all{lines.join(u'\n'), S::Left, rest};
    all.span = int(columns.size() - 2);
    cells.append(all);
    return cells;
}

QString resultText(const FinishEntry &e, const FinishTexts &t) {
    // A running time is shown only with the status OK; an OK entry without one falls back to the
    // name of its status.
    if (e.status == QLatin1String("OK") && e.result.runningTime)
        return durationText(*e.result.runningTime);
    return t.statusName(e.status);
}

// The classes of the results in their order, or the one asked for.
QStringList resultClasses(const FinishResults &results, const QString &onlyClass) {
    QStringList classes;
    for (const FinishEntry &e : results.competitors) {
        if (!onlyClass.isEmpty() && e.cls.compare(onlyClass, Qt::CaseInsensitive) != 0)
            continue;
        // Only the last class added is compared, which relies on the results keeping the
        // competitors of a class together. Spellings that differ in case make one class, under the
        // first spelling met.
        if (classes.isEmpty() || classes.constLast().compare(e.cls, Qt::CaseInsensitive) != 0)
            classes.append(e.cls);
    }
    return classes;
}

bool isScore(const QList<Course> &courses, const QString &cls) {
    // A class without a course is treated as not being a score class.
    const Course *course = courseOfClass(courses, cls);
    return course && course->kind == Course::Kind::Score;
}

// The lines of one class: each competitor's result, and its splits when asked.
ListGroup classGroup(const ResultListRequest &r, const QString &cls, const QList<Column> &columns,
                     bool pointsColumn) {
    const bool score = isScore(r.courses, cls);
    const QList<const FinishEntry *> entries = classEntries(r.results, cls);
    const QList<QList<SplitRow>> splitRows =
        r.splits ? classSplits(entries, !score) : QList<QList<SplitRow>>();
    // Time behind the winner, on a line course, for those with a place.
    const FinishEntry *winner = entries.isEmpty() ? nullptr : entries.first();
    // Without a first entry that has place 1 and a running time, the column for time behind stays
    // empty for the whole class.
    const bool timed = !score && winner && winner->place == 1 && winner->result.runningTime;
    ListGroup group;
    group.id = cls;
    group.heading = cls.isEmpty() ? r.listTexts.blank : cls;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const FinishEntry &e = *entries.at(i);
        QString behind;
        // Relies on entries placed after the first having a running time. A time of 1845 against
        // the winner's 1800 shows a difference of 45; those sharing place 1 show nothing.
        if (timed && e.place > 1)
            behind = u'+' + shortDurationText(*e.result.runningTime - *winner->result.runningTime);
        // A negative row means the entry has no row in the table, so club and key stay empty.
        // Trimming removes the space left by a missing surname or name.
        QStringList cells = {e.place > 0 ? QString::number(e.place) : QString(),
                             e.number,
                             QStringList{e.surname, e.name}.join(u' ').trimmed(),
                             e.row >= 0 ? r.table.FieldValue(e.row, ClubKey).trimmed() : QString(),
                             resultText(e, r.texts),
                             behind};
        // In a mixed list a class that is not a score class gets an empty cell here; without it,
        // result and time behind would slip one column to the left.
        if (pointsColumn)
            cells.insert(PointsColumn, score ? QString::number(e.result.points) : QString());
        group.lines.append(cellsOf(columns, cells));
        // One key is added per competitor, not per line, so with splits there are twice as many
        // lines as keys.
        group.keys.append(e.row >= 0 ? r.table.KeyAt(e.row) : QString());
        if (r.splits)
            group.lines.append(splitsLine(columns, splitRows.at(i), r.texts));
    }
    return group;
}

} // namespace

ListDocument ResultListRequest::document() const {
    S settings = S::defaults(S::ByClass);
    // The fields are cleared because the headings and groups are filled in below from the results
    // instead.
    settings.fields.clear();
    // The title block as every printed list of the event has it.
    ListDocument doc = ListMaker(table, event, QLocale(), listTexts).make(settings, {}, {});
    doc.listName = splits ? texts.resultsWithSplits : texts.results;

    const QStringList classes = resultClasses(results, onlyClass);
    // One score class is enough to give the whole list a points column, since all groups share the
    // same headings.
    const bool anyScore = std::any_of(classes.begin(), classes.end(),
                                      [&](const QString &cls) { return isScore(courses, cls); });
    const QList<Column> columns = columnsOf(texts, anyScore);
    QStringList headings;
    for (const Column &c : columns)
        headings.append(c.heading);
    doc.columnHeadings = cellsOf(columns, headings);
    for (const QString &cls : classes)
        doc.groups.append(classGroup(*this, cls, columns, anyScore));
    return doc;
}

std::optional<ResultsFormat> resultsFormatForPath(const QString &path) {
    // Only the text after the last dot counts, in either case: "day.2.PDF" gives Pdf. A name
    // without a known suffix gives no format, and the caller has to handle that.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return ResultsFormat::Pdf;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return ResultsFormat::Html;
    if (suffix == QLatin1String("xml"))
        return ResultsFormat::IofXml;
    return std::nullopt;
}

/*
 * Turns one finish entry into the strings of a split ticket, and loads and saves the paper and
 * printer settings. SplitTicket::of fills the heading fields, then takes the legs from
 * placedSplits, which ranks them within the entry's class where that makes sense. Values that do
 * not apply stay empty strings, and the ticket's layout leaves out facts and cells that are empty.
 * No measuring or drawing happens here.
 */
#include "splitticket.h"

#include <QSettings>

namespace {

const QString kPaperKey = QStringLiteral("Finish/TicketPaper");
const QString kPrinterKey = QStringLiteral("Finish/TicketPrinter");
const QString kAfterReadKey = QStringLiteral("Finish/TicketAfterRead");

// save() writes these texts and load() matches against them, so each paper needs its own, and
// changing one orphans the settings already stored.
QString paperText(TicketPaper paper) {
    switch (paper) {
    case TicketPaper::Receipt58:
        return QStringLiteral("58");
    case TicketPaper::A4:
        return QStringLiteral("A4");
    case TicketPaper::Receipt80:
        break;
    }
    return QStringLiteral("80");
}

// Tests whether a time is present, not its value: 0 seconds is still shown as a time, and only a
// missing one becomes a dash.
QString timeOrDash(const std::optional<int> &seconds) {
    return seconds ? shortDurationText(*seconds) : QStringLiteral("–");
}

// The splits of `entry` with leg places among its class (none for a score course or a card
// nobody has).
QList<SplitRow> placedSplits(const FinishResults &results, const FinishEntry &entry,
                             const QList<Course> &courses) {
    if (!entry.matched())
        return splitsOf(entry);
    const Course *course = courseOfClass(courses, entry.cls);
    // A class for which no course is found is treated as a line course; only a known course of
    // another kind turns leg places off.
    const bool placeLegs = !course || course->kind == Course::Kind::Line;
    const QList<const FinishEntry *> entries = classEntries(results, entry.cls);
    // splits.at(i) is taken as the rows of entries.at(i), so both lists must keep the same order.
    // The entry is found by its number, not its address, so `entry` may be a copy.
    const QList<QList<SplitRow>> splits = classSplits(entries, placeLegs);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries.at(i)->number == entry.number)
            return splits.at(i);
    return splitsOf(entry);
}

} // namespace

TicketPaperSize TicketPaperSize::of(TicketPaper paper) {
    switch (paper) {
    case TicketPaper::Receipt58:
        return {58, 48};
    case TicketPaper::A4:
        return {210, 180};
    case TicketPaper::Receipt80:
        break;
    }
    return {80, 72};
}

TicketSettings TicketSettings::load(QSettings &settings) {
    TicketSettings s;
    const QString paper = settings.value(kPaperKey).toString();
    // A missing or unknown paper text matches nothing and leaves the default of 80 mm. Case is
    // ignored, so "a4" gives A4.
    for (TicketPaper p : {TicketPaper::Receipt58, TicketPaper::Receipt80, TicketPaper::A4})
        if (paper.compare(paperText(p), Qt::CaseInsensitive) == 0)
            s.paper = p;
    s.printer = settings.value(kPrinterKey).toString();
    s.afterEveryRead = settings.value(kAfterReadKey, false).toBool();
    return s;
}

void TicketSettings::save(QSettings &settings) const {
    settings.setValue(kPaperKey, paperText(paper));
    settings.setValue(kPrinterKey, printer);
    settings.setValue(kAfterReadKey, afterEveryRead);
}

SplitTicket SplitTicket::of(const FinishResults &results, const FinishEntry &entry,
                            const QList<Course> &courses, const QString &eventTitle,
                            const FinishTexts &texts, const QDateTime &printedAt) {
    SplitTicket t;
    t.eventTitle = eventTitle;
    // With one of the two parts empty the join leaves a space at one end, which the trim removes.
    t.name = QStringList{entry.surname, entry.name}.join(u' ').trimmed();
    t.number = entry.number;
    t.cls = entry.cls;
    if (entry.result.runningTime)
        t.time = durationText(*entry.result.runningTime);
    if (entry.place > 0)
        t.place = QString::number(entry.place);
    t.status = texts.statusName(entry.status);
    const Course *course = entry.matched() ? courseOfClass(courses, entry.cls) : nullptr;
    if (course && course->kind == Course::Kind::Score)
        t.points = QString::number(entry.result.points);
    t.ok = entry.status == QLatin1String("OK");
    for (const SplitRow &s : placedSplits(results, entry, courses)) {
        Row row;
        // TicketLayout recognises the finish row by its empty index, so a control's row must
        // always carry one.
        row.index = s.finishRow() ? QString() : QString::number(s.index);
        row.control = s.finishRow() ? texts.finish : QString::number(s.code);
        row.taken = s.taken;
        // A control not taken shows a dash for both times, whatever its split row holds.
        row.leg = s.taken ? timeOrDash(s.legTime) : QStringLiteral("–");
        row.total = s.taken ? timeOrDash(s.total) : QStringLiteral("–");
        row.place = s.legPlace > 0 ? QString::number(s.legPlace) : QString();
        t.rows.append(row);
    }
    QStringList missing;
    for (int code : entry.result.missing)
        missing.append(QString::number(code));
    t.missing = missing.join(QStringLiteral(", "));
    t.printedAt = printedAt;
    t.texts = texts;
    return t;
}

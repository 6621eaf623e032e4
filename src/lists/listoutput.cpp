/*
 * Builds printable competitor lists and holds the settings that shape them. ListOutputSettings
 * starts from built-in defaults for its type and travels through a QVariantMap to and from
 * QSettings. ListMaker takes such settings, groups and sorts the rows of the competitor table, and
 * turns each row into cells, giving a ListDocument that listToHtml and listToText write out.
 * ListTexts supplies the wording, translated or as designed. The group ids from groupsOf are what
 * make expects back as ticked ids, so both calls should see the same table.
 */
#include "listoutput.h"

#include "competitortable.h"
#include "eventsettings.h"
#include "fieldlists.h"

#include <QSet>
#include <QSettings>

#include <algorithm>
#include <map>

namespace {

using S = ListOutputSettings;

// Shorthand for the tables in defaults. Caps is left at the field's own initial value, and a field
// closes its cell unless another separator is given.
S::Field field(const char *key, int widthMm, S::Separator separator = S::NewCell,
               S::Align align = S::Left) {
    S::Field f;
    f.key = QLatin1String(key);
    f.widthMm = widthMm;
    f.separator = separator;
    f.align = align;
    return f;
}

// The group name holds the type's number, so renumbering Type would make stored settings turn up
// under a different list.
QString groupPrefix(S::Type type) {
    return QStringLiteral("ListOutput/") + QString::number(int(type));
}

// load asks the store for these names and no others. A setting added to toMap and fromMap but not
// here would be saved and then never read back.
const QStringList &mapKeys() {
    static const QStringList keys = {QStringLiteral("title"),       QStringLiteral("eventTitle"),
                                     QStringLiteral("organizers"),  QStringLiteral("dayLine"),
                                     QStringLiteral("outputBy"),    QStringLiteral("listName"),
                                     QStringLiteral("fonts"),       QStringLiteral("sort"),
                                     QStringLiteral("ignoreBlank"), QStringLiteral("fields")};
    return keys;
}

// The form is key:width:separator:align:caps, with the enums as numbers, so a 30 mm NAME field
// starts "NAME:30:". fieldFromText must accept what is written here, and reordering either enum
// would change the meaning of stored texts.
QString fieldText(const S::Field &f) {
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(f.key)
        .arg(f.widthMm)
        .arg(int(f.separator))
        .arg(int(f.align))
        .arg(f.caps ? 1 : 0);
}

// The reverse of fieldText. It gives nothing unless there are exactly five parts, a known field
// key and four whole numbers within range: "NAME:0:0:0:0" fails because a width must be 1 to 1000
// mm. The range checks on separator and align come before the casts, and htmlCell later uses the
// align as an array index. Any non-zero last part turns caps on.
std::optional<S::Field> fieldFromText(const QString &text) {
    const QStringList parts = text.split(u':');
    if (parts.size() != 5 || !FieldLists().FieldKeys().contains(parts[0]))
        return std::nullopt;
    bool ok[4] = {};
    const int width = parts[1].toInt(&ok[0]);
    const int separator = parts[2].toInt(&ok[1]);
    const int align = parts[3].toInt(&ok[2]);
    const int caps = parts[4].toInt(&ok[3]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || width < 1 || width > 1000 || separator < 0 ||
        separator > 2 || align < 0 || align > 2)
        return std::nullopt;
    S::Field f;
    f.key = parts[0];
    f.widthMm = width;
    f.separator = S::Separator(separator);
    f.align = S::Align(align);
    f.caps = caps != 0;
    return f;
}

bool isBlank(const QString &value) {
    return value.trimmed().isEmpty();
}

} // namespace

// A field with separator Space shares a cell with the next one: SURNAME at 40 mm and NAME at 30 mm
// make one 70 mm cell. Field keys must be ones FieldKeys knows, or they would be dropped when
// saved settings are read back.
ListOutputSettings ListOutputSettings::defaults(Type type) {
    S s;
    s.type = type;
    switch (type) {
    case ByClass:
        s.listName = QStringLiteral("Start list");
        s.sortKeys = {QStringLiteral("START"), QStringLiteral("NUMBER")};
        s.fields = {field("NUMBER", 20, NewCell, Right),
                    field("SURNAME", 40, Space),
                    field("NAME", 30),
                    field("TEAM", 45),
                    field("BORNYEAR", 32),
                    field("START", 20)};
        break;
    case ByStartTime:
        s.listName = QStringLiteral("Start list by start time");
        s.sortKeys = {QStringLiteral("START"), QStringLiteral("NUMBER")};
        s.fields = {field("START", 20),          field("NUMBER", 20, NewCell, Right),
                    field("SURNAME", 40, Space), field("NAME", 30),
                    field("CLASS", 20),          field("TEAM", 45)};
        break;
    case ByClub:
        s.listName = QStringLiteral("Entry list");
        s.sortKeys = {QStringLiteral("SURNAME"), QStringLiteral("NAME")};
        s.fields = {field("SURNAME", 40, Space), field("NAME", 30), field("CLASS", 20),
                    field("BORNYEAR", 32), field("NUMBER", 20, NewCell, Right)};
        break;
    // No sort keys are set for this type: with an empty sort list, orderedKeys leaves the
    // competitors in the order they were handed in.
    case Shown:
        s.listName = QStringLiteral("Competitor list");
        s.fields = {field("NUMBER", 20, NewCell, Right),
                    field("CLASS", 20),
                    field("SURNAME", 40, Space),
                    field("NAME", 30),
                    field("TEAM", 45),
                    field("START", 20)};
        break;
    }
    return s;
}

QStringList ListOutputSettings::typeNames() {
    return ListTexts::designTypeNames();
}

// The order matters, since names are looked up by the type's number, as groupsOf does for the
// shown list.
QStringList ListTexts::designTypeNames() {
    return {QStringLiteral("Start list by class"), QStringLiteral("Start list by start time"),
            QStringLiteral("Entry list by club"), QStringLiteral("Shown list")};
}

// Taken from defaults so that the names exist in one place. The loop relies on the types being
// numbered from 0 without gaps up to TypeCount, and the position in the result is what listName
// uses to find the translation.
QStringList ListTexts::designListNames() {
    QStringList names;
    for (int t = 0; t < S::TypeCount; ++t)
        names.append(S::defaults(S::Type(t)).listName);
    return names;
}

// Starts from the untranslated texts of a default ListTexts and passes each through `translate`,
// which must therefore be callable. The names change in place, so m_listNames keeps the order of
// designListNames.
ListTexts ListTexts::translated(const std::function<QString(const QString &)> &translate,
                                FieldLists fields) {
    ListTexts t;
    for (QString *text : {&t.blank, &t.continued, &t.printed, &t.pageOf, &t.outputBy})
        *text = translate(*text);
    for (QString &name : t.typeNames)
        name = translate(name);
    for (QString &name : t.m_listNames)
        name = translate(name);
    t.fields = std::move(fields);
    return t;
}

// Translates a list name only while it is still exactly one of the built-in ones; a name the user
// typed or altered comes back unchanged. The settings can thus store the untranslated name and
// follow a change of language.
QString ListTexts::listName(const QString &name) const {
    const qsizetype i = designListNames().indexOf(name);
    return i < 0 ? name : m_listNames.at(i);
}

// The keys here must agree with mapKeys and fromMap. Enums become plain numbers and fields become
// texts, so the store holds only simple values.
QVariantMap ListOutputSettings::toMap() const {
    QStringList fieldTexts;
    for (const Field &f : fields)
        fieldTexts.append(fieldText(f));
    return {{QStringLiteral("title"), title},
            {QStringLiteral("eventTitle"), eventTitle},
            {QStringLiteral("organizers"), organizers},
            {QStringLiteral("dayLine"), dayLine},
            {QStringLiteral("outputBy"), int(outputBy)},
            {QStringLiteral("listName"), listName},
            {QStringLiteral("fonts"), fonts},
            {QStringLiteral("sort"), sortKeys},
            {QStringLiteral("ignoreBlank"), ignoreBlank},
            {QStringLiteral("fields"), fieldTexts}};
}

// Each entry present in the map replaces the default for the type, and a missing one leaves the
// default standing, so a partly filled map still gives complete settings.
ListOutputSettings ListOutputSettings::fromMap(Type type, const QVariantMap &map) {
    S s = defaults(type);
    auto has = [&map](const char *key) { return map.contains(QLatin1String(key)); };
    auto value = [&map](const char *key) { return map.value(QLatin1String(key)); };
    // "Title" was the box's text before it started empty: it stands for no title of its own.
    if (has("title") && value("title").toString() != QLatin1String("Title"))
        s.title = value("title").toString();
    if (has("eventTitle"))
        s.eventTitle = value("eventTitle").toBool();
    if (has("organizers"))
        s.organizers = value("organizers").toBool();
    if (has("dayLine"))
        s.dayLine = value("dayLine").toBool();
    if (has("outputBy")) {
        // A number outside the known range is ignored before the cast, which keeps the default
        // instead of an enum value with no meaning.
        const int by = value("outputBy").toInt();
        if (by >= Nobody && by <= Secretary)
            s.outputBy = OutputBy(by);
    }
    if (has("listName"))
        s.listName = value("listName").toString();
    if (has("fonts")) {
        // Fonts are matched by position. A shorter stored list leaves the remaining fonts at their
        // defaults, and surplus entries are ignored.
        const QStringList fonts = value("fonts").toStringList();
        for (int i = 0; i < FontCount && i < fonts.size(); ++i)
            s.fonts[i] = fonts[i];
    }
    if (has("sort")) {
        // Cleared first, so a stored empty list means no sorting and does not fall back to the
        // default order. Unknown keys and repeats are skipped: START, START, NUMBER becomes START,
        // NUMBER.
        s.sortKeys.clear();
        const QStringList known = FieldLists().FieldKeys();
        for (const QString &key : value("sort").toStringList())
            if (known.contains(key) && !s.sortKeys.contains(key))
                s.sortKeys.append(key);
    }
    if (has("ignoreBlank"))
        s.ignoreBlank = value("ignoreBlank").toBool();
    if (has("fields")) {
        // Field texts that cannot be read are left out one by one and the rest keep their order.
        // The stored list replaces the defaults even when nothing in it was usable.
        QList<Field> fields;
        for (const QString &text : value("fields").toStringList())
            if (const auto f = fieldFromText(text))
                fields.append(*f);
        s.fields = fields;
    }
    return s;
}

// Only keys the store really has go into the map, because fromMap takes presence as the sign to
// override a default. The group is closed before returning, so the caller's QSettings is back at
// the level it came in with.
ListOutputSettings ListOutputSettings::load(QSettings &settings, Type type) {
    settings.beginGroup(groupPrefix(type));
    QVariantMap map;
    for (const QString &key : mapKeys())
        if (settings.contains(key))
            map.insert(key, settings.value(key));
    settings.endGroup();
    return fromMap(type, map);
}

// Writes under the group of the object's own type, so saving one list leaves the settings of the
// other types alone.
void ListOutputSettings::save(QSettings &settings) const {
    settings.beginGroup(groupPrefix(type));
    const QVariantMap map = toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.endGroup();
}

// Counts competitor lines only; group headings, title lines and column headings are not included.
int ListDocument::lineCount() const {
    int count = 0;
    for (const ListGroup &g : groups)
        count += int(g.lines.size());
    return count;
}

ListMaker::ListMaker(const TCompetitorTable &table, const TEventSettings &event,
                     const QLocale &locale, ListTexts texts)
    : m_table(table)
    , m_event(event)
    , m_text(locale)
    , m_texts(std::move(texts)) {}

// The value that decides which group a row belongs to, before case is folded. A start is cut to
// its first five characters, so 10:05:00 and 10:05:30 both fall in group 10:05. A shown list has
// no grouping, hence the empty id.
QString ListMaker::groupId(ListOutputSettings::Type type, int row) const {
    switch (type) {
    case S::ByClass:
        return m_table.FieldValue(row, QStringLiteral("CLASS")).trimmed();
    case S::ByStartTime:
        return m_table.FieldValue(row, QStringLiteral("START")).trimmed().left(5);
    case S::ByClub:
        return m_table.FieldValue(row, QStringLiteral("TEAM")).trimmed();
    case S::Shown:
        break;
    }
    return {};
}

// Lists the groups without their lines, which make fills in afterwards. A shown list is one group
// holding everything, or no group at all when no competitor is shown.
QList<ListGroup> ListMaker::groupsOf(ListOutputSettings::Type type,
                                     const QStringList &shownKeys) const {
    if (type == S::Shown) {
        if (shownKeys.isEmpty())
            return {};
        ListGroup all;
        all.heading = m_texts.typeNames.at(S::Shown);
        return {all};
    }
    // Groups that differ only in case are one group, shown as the first spelling met.
    QList<QString> ids;
    QSet<QString> seen;
    for (int row = 0; row < m_table.Count(); ++row) {
        const QString id = groupId(type, row);
        const QString upper = m_text.upper(id);
        if (!seen.contains(upper)) {
            seen.insert(upper);
            ids.append(id);
        }
    }
    // The group with the blank id goes last; the others follow the locale's order. When exactly
    // one side is empty, the other sorts before it.
    std::sort(ids.begin(), ids.end(), [this](const QString &a, const QString &b) {
        if (a.isEmpty() != b.isEmpty())
            return b.isEmpty();
        return m_text.less(a, b);
    });
    QList<ListGroup> groups;
    for (const QString &id : ids) {
        ListGroup g;
        g.id = id;
        // Only the heading gets the substitute wording. The id stays empty, because it is compared
        // with the ticked ids and used to find the group's members.
        g.heading = id.isEmpty() ? blankHeading() : id;
        groups.append(g);
    }
    return groups;
}

// Sorts by the sort keys in turn, the first difference deciding. With START then NUMBER, two
// competitors with the same start are ordered by number, and if that is equal too, by their key,
// so the result does not depend on the incoming order.
QList<QString> ListMaker::orderedKeys(const ListOutputSettings &settings,
                                      const QStringList &keys) const {
    if (settings.sortKeys.isEmpty())
        return keys;
    struct Item {
        QString key;
        QStringList values;
    };
    // The sort values are fetched once per competitor here, not at each comparison. Each item gets
    // one value per sort key, which lets the comparison index both lists alike.
    std::vector<Item> items;
    items.reserve(size_t(keys.size()));
    for (const QString &key : keys) {
        const int row = m_table.IndexOfKey(key);
        Item item{key, {}};
        for (const QString &sortKey : settings.sortKeys)
            item.values.append(m_table.SortValue(row, sortKey));
        items.push_back(std::move(item));
    }
    std::stable_sort(items.begin(), items.end(), [this](const Item &a, const Item &b) {
        for (int i = 0; i < a.values.size(); ++i)
            if (const int c = m_text.compare(a.values[i], b.values[i]))
                return c < 0;
        return a.key < b.key;
    });
    QList<QString> ordered;
    ordered.reserve(qsizetype(items.size()));
    for (const Item &item : items)
        ordered.append(item.key);
    return ordered;
}

namespace {

// Cells from the fields' texts: a field whose separator is "New cell" closes its cell, which is
// as wide as the fields it joins together.
// `texts[i]` empty and `dropBlank`: the field is left out, and a cell left with nothing too.
QList<ListCell> cellsOf(const QList<S::Field> &fields, const QStringList &texts, bool dropBlank) {
    // Example: SURNAME (40 mm, Space) and NAME (30 mm, new cell) give one cell "Smith John" of 70
    // mm. With `dropBlank` and no surname the cell is "John", still 70 mm and without a leading
    // space. `texts` must have an entry for every field.
    QList<ListCell> cells;
    ListCell cell;
    bool open = false;
    int width = 0;   // of the fields since the last cell closed
    QString pending; // the separator of the field before, put in front of the next part
    for (int i = 0; i < fields.size(); ++i) {
        const S::Field &f = fields[i];
        // Added before the blank check, so a field that is left out still counts towards the width
        // of its cell.
        width += f.widthMm;
        if (!(dropBlank && texts[i].isEmpty())) {
            if (!open) {
                // The cell takes its alignment from the first field that is actually written into
                // it.
                cell = ListCell{QString(), f.align, f.widthMm};
                open = true;
            } else {
                cell.text += pending;
            }
            cell.text += texts[i];
            // Kept back until another part follows in the same cell, so no cell ends in a
            // separator. A field left out does not touch it: the separator of the last written
            // field is the one used.
            pending = f.separator == S::Space ? QStringLiteral(" ") : QStringLiteral("\n");
        }
        // The last field closes its cell whatever its separator, otherwise its text would be lost.
        if (f.separator == S::NewCell || i == fields.size() - 1) {
            if (open) {
                cell.widthMm = width;
                cells.append(cell);
            } else if (!dropBlank) {
                // Without `dropBlank`, an empty field has already opened its cell above, so a cell
                // is closed for each group of joined fields and the column count stays the same
                // from line to line.
                cells.append(ListCell{QString(), f.align, width});
            }
            open = false;
            width = 0;
        }
    }
    return cells;
}

} // namespace

// Values of spaces alone become empty, since cellsOf tests for an empty text when blanks are to be
// left out. Capitals follow the locale's rules through m_text.
QList<ListCell> ListMaker::lineOf(const ListOutputSettings &settings, int row) const {
    QStringList texts;
    for (const S::Field &f : settings.fields) {
        QString value = m_table.FieldValue(row, f.key);
        value = isBlank(value) ? QString() : value.trimmed();
        texts.append(f.caps ? m_text.upper(value) : value);
    }
    return cellsOf(settings.fields, texts, settings.ignoreBlank);
}

// Puts together the title block, the column headings and the groups with their lines. `tickedIds`
// selects groups for the grouped types and `shownKeys` supplies the competitors for a shown list;
// each is ignored in the other case.
ListDocument ListMaker::make(const ListOutputSettings &settings, const QStringList &tickedIds,
                             const QStringList &shownKeys) const {
    ListDocument doc;
    if (!settings.title.trimmed().isEmpty())
        doc.title.append({settings.title.trimmed(), S::TitleFont});
    // Without a title of the list's own, the event's title heads it.
    const S::Font eventFont = settings.title.trimmed().isEmpty() ? S::TitleFont : S::EventTitleFont;
    if (settings.eventTitle)
        for (const QString &line : m_event.eventTitle)
            if (!isBlank(line))
                doc.title.append({line.trimmed(), eventFont});
    if (settings.organizers)
        for (const QString &line : m_event.organizers)
            if (!isBlank(line))
                doc.title.append({line.trimmed(), S::OrganizersFont});
    // Days count from 1, so day 1 is schedule[0]. A day of 0 would wrap to a huge unsigned number,
    // and the size check then skips the line, as it does for a day past the end of the schedule.
    const size_t day = size_t(m_event.currentDay() - 1);
    if (settings.dayLine && day < m_event.schedule.size()) {
        const TScheduleRow &r = m_event.schedule[day];
        // Blank parts are dropped before joining, so a missing date leaves no stray comma between
        // title and place.
        QStringList parts;
        for (const QString &part : {r.title, r.date, r.place})
            if (!isBlank(part))
                parts.append(part.trimmed());
        if (!parts.isEmpty())
            doc.title.append({parts.join(QStringLiteral(", ")), S::DayFont});
    }
    const QString by = settings.outputBy == S::Director    ? m_event.director
                       : settings.outputBy == S::Secretary ? m_event.secretary
                                                           : QString();
    if (!isBlank(by))
        doc.title.append({m_texts.outputBy + u' ' + by.trimmed(), S::OutputFont});
    doc.listName = m_texts.listName(settings.listName);
    doc.texts = m_texts;
    doc.runOn = settings.type == S::ByStartTime;

    const FieldLists &names = m_texts.fields;
    QStringList headings;
    for (const S::Field &f : settings.fields)
        headings.append(names.nameOf(f.key));
    // Headings go through the same cell building as the lines, so joined fields have joined
    // headings. Blanks are never dropped here, and the caps setting of a field does not affect its
    // heading.
    doc.columnHeadings = cellsOf(settings.fields, headings, false);

    QList<ListGroup> groups = groupsOf(settings.type, shownKeys);
    std::map<QString, QStringList> members; // group id -> keys, by the id's upper-case form
    if (settings.type == S::Shown) {
        members[QString()] = shownKeys;
    } else {
        // One pass sorts all rows into their groups. The ids are upper-cased just as groupsOf
        // folds them, so "Men" and "MEN" end up in the same list of members.
        for (int row = 0; row < m_table.Count(); ++row)
            members[m_text.upper(groupId(settings.type, row))].append(m_table.KeyAt(row));
    }
    for (ListGroup &g : groups) {
        // The comparison is exact, case included: a ticked id must have the spelling groupsOf
        // returned, which is the first one met in the table.
        if (settings.type != S::Shown && !tickedIds.contains(g.id))
            continue;
        const QString id = settings.type == S::Shown ? QString() : m_text.upper(g.id);
        for (const QString &key : orderedKeys(settings, members[id])) {
            // Lines and keys are appended in step, so g.keys[i] is the competitor printed in
            // g.lines[i].
            g.lines.append(lineOf(settings, m_table.IndexOfKey(key)));
            g.keys.append(key);
        }
        doc.groups.append(g);
    }
    return doc;
}

namespace {

// Escaping must come first; done after the replacement it would turn the inserted line breaks into
// visible text.
QString htmlText(const QString &text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

QString htmlCell(const char *tag, const ListCell &cell) {
    // Indexed by the cell's align, so the order must match the Align enum.
    static const char *const aligns[] = {"left", "center", "right"};
    const QString span =
        cell.span > 1 ? QStringLiteral(" colspan=\"%1\"").arg(cell.span) : QString();
    // All five values go into a single arg call, which replaces the markers in one pass. A cell
    // text that itself contains "%1" is therefore left as it is.
    return QStringLiteral("<%1%2 style=\"text-align:%3;max-width:%4mm\">%5</%1>")
        .arg(QLatin1String(tag), span, QLatin1String(aligns[cell.align]),
             QString::number(cell.widthMm), htmlText(cell.text));
}

} // namespace

// Returns a complete page with its style sheet included. The page declares UTF-8, so whoever
// writes the string to a file must encode it that way.
QString listToHtml(const ListDocument &document) {
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                                  "<title>%1</title>\n<style>\n"
                                  "body { font-family: sans-serif; }\n"
                                  "table { border-collapse: collapse; margin-bottom: 1em; }\n"
                                  "th, td { padding: 1px 6px; vertical-align: top; "
                                  "overflow: hidden; }\n"
                                  "th { border-bottom: 1px solid #444; }\n"
                                  "</style>\n</head>\n<body>\n")
                       .arg(htmlText(document.listName));
    // Lines in the title font become main headings. That includes the event's title lines when the
    // list has no title of its own, because make gives them that font.
    for (const ListTitleLine &line : document.title)
        html += (line.font == S::TitleFont ? QStringLiteral("<h1>%1</h1>\n")
                                           : QStringLiteral("<p class=\"title\">%1</p>\n"))
                    .arg(htmlText(line.text));
    if (!document.listName.isEmpty())
        html += QStringLiteral("<h2>%1</h2>\n").arg(htmlText(document.listName));
    // Built once and repeated for each group, since every group is a table of its own.
    QString head = QStringLiteral("<thead><tr>");
    for (const ListCell &cell : document.columnHeadings)
        head += htmlCell("th", cell);
    head += QStringLiteral("</tr></thead>\n");
    for (const ListGroup &g : document.groups) {
        html += QStringLiteral("<h3>%1</h3>\n<table>\n").arg(htmlText(g.heading)) + head +
                QStringLiteral("<tbody>\n");
        for (const QList<ListCell> &line : g.lines) {
            html += QStringLiteral("<tr>");
            for (const ListCell &cell : line)
                html += htmlCell("td", cell);
            html += QStringLiteral("</tr>\n");
        }
        html += QStringLiteral("</tbody>\n</table>\n");
    }
    return html + QStringLiteral("</body>\n</html>\n");
}

// Plain text with one line per competitor and tabs between cells, a blank line before each group
// and no column headings.
QString listToText(const ListDocument &document) {
    QString text;
    for (const ListTitleLine &line : document.title)
        text += line.text + QLatin1Char('\n');
    text += document.listName + QLatin1Char('\n');
    for (const ListGroup &g : document.groups) {
        text += QLatin1Char('\n') + g.heading + QLatin1Char('\n');
        for (const QList<ListCell> &line : g.lines) {
            QStringList cells;
            for (const ListCell &cell : line)
                cells.append(QString(cell.text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            // Line breaks inside a cell were turned into spaces just above, on a copy of the text,
            // so a competitor cannot spread over several lines.
            text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
        }
    }
    return text;
}

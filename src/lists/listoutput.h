#pragma once

#include "caselesstext.h"
#include "fieldlists.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QSettings;
class TCompetitorTable;
struct TEventSettings;

// The settings of one printed competitor list, and the list they make from the event: its title
// block, its groups (classes, start minutes or clubs, or the shown list as one group) and the
// cells of each competitor's line. Painting and the HTML text read the made list only.
struct ListOutputSettings {
    enum Type { ByClass = 0, ByStartTime = 1, ByClub = 2, Shown = 3 };
    static constexpr int TypeCount = 4;
    enum Separator { NewCell = 0, Space = 1, NewLineInCell = 2 };
    enum Align { Left = 0, Center = 1, Right = 2 };
    enum OutputBy { Nobody = 0, Director = 1, Secretary = 2 };
    // The fonts of the title block and of the list, as QFont::toString texts (empty: the
    // painter's default for that line).
    enum Font { TitleFont = 0, EventTitleFont, OrganizersFont, OutputFont, DayFont, ListFont };
    static constexpr int FontCount = 6;

    // One chosen field and how its value is laid out on the line.
    struct Field {
        QString key;
        int widthMm = 80;
        Separator separator = NewCell;
        Align align = Left;
        bool caps = false;
        bool operator==(const Field &) const = default;
    };

    Type type = ByClass;
    // Empty: the event's title heads the list.
    QString title;
    bool eventTitle = true;
    bool organizers = true;
    bool dayLine = true;
    OutputBy outputBy = Nobody;
    QString listName;
    QStringList fonts = QStringList(FontCount);
    QStringList sortKeys;
    bool ignoreBlank = false;
    QList<Field> fields;

    // The settings a list type starts with before anything was saved for it.
    static ListOutputSettings defaults(Type type);
    // The names of the list types, in Type order, as the list type chooser offers them.
    static QStringList typeNames();

    QVariantMap toMap() const;
    // Values missing from `map` keep the type's defaults; out-of-range ones are ignored.
    static ListOutputSettings fromMap(Type type, const QVariantMap &map);

    // Stored per list type in the user's settings ("ListOutput/<type>").
    static ListOutputSettings load(QSettings &settings, Type type);
    void save(QSettings &settings) const;

    bool operator==(const ListOutputSettings &) const = default;
};

// The texts a list shows besides the event's own: the group of blanks, the heading of a group
// continued on the next page, the footer, the output line, the list types' names and the
// column headings (the field names). As designed (English) unless made by translated().
struct ListTexts {
    QString blank = QStringLiteral("(blank)");
    QString continued = QStringLiteral("(continued)");
    QString printed = QStringLiteral("Printed");
    QString pageOf = QStringLiteral("Page %1 of %2");
    QString outputBy = QStringLiteral("Output by:");
    QStringList typeNames = designTypeNames();
    FieldLists fields;

    static QStringList designTypeNames();
    // The list names the types start with, in Type order.
    static QStringList designListNames();
    // Every text through `translate` (design text -> shown text); the column headings are
    // `fields`' names.
    static ListTexts translated(const std::function<QString(const QString &)> &translate,
                                FieldLists fields);
    // A list name as shown: a type's default name in this language, any other as it stands.
    QString listName(const QString &name) const;

private:
    QStringList m_listNames = designListNames();
};

struct ListCell {
    QString text; // may hold "\n" for a new line in the cell
    ListOutputSettings::Align align = ListOutputSettings::Left;
    int widthMm = 80;
    int span = 1; // the columns the cell covers, from its own
};

struct ListGroup {
    QString id;      // what the check list ticks: the class, the start minute "HH:MM", the club
    QString heading; // the line above the group
    QList<QList<ListCell>> lines;
    QStringList keys; // the competitors of the lines, in their order
};

struct ListTitleLine {
    QString text;
    ListOutputSettings::Font font;
};

struct ListDocument {
    QList<ListTitleLine> title;
    QString listName;
    QList<ListCell> columnHeadings; // the field names, laid out as the lines' cells
    QList<ListGroup> groups;
    // Painted on pages, the groups follow one another without their headings, under the column
    // headings once per page: the list by start time, whose groups are start minutes of a line
    // or two each.
    bool runOn = false;
    ListTexts texts; // the footer's and the continued heading's texts
    int lineCount() const;
};

class ListMaker {
public:
    ListMaker(const TCompetitorTable &table, const TEventSettings &event,
              const QLocale &locale = QLocale(), ListTexts texts = ListTexts());

    // The groups a list type has, in their order, with their headings: what the check list
    // offers. The shown list is one group.
    QList<ListGroup> groupsOf(ListOutputSettings::Type type, const QStringList &shownKeys) const;

    // The whole list under `settings` for the ticked groups (by id); `shownKeys` is the
    // competitors page's list in its order, used by the shown list type.
    ListDocument make(const ListOutputSettings &settings, const QStringList &tickedIds,
                      const QStringList &shownKeys) const;

    const QString &blankHeading() const { return m_texts.blank; }

private:
    QString groupId(ListOutputSettings::Type type, int row) const;
    QList<QString> orderedKeys(const ListOutputSettings &settings, const QStringList &keys) const;
    QList<ListCell> lineOf(const ListOutputSettings &settings, int row) const;

    const TCompetitorTable &m_table;
    const TEventSettings &m_event;
    CaselessText m_text;
    ListTexts m_texts;
};

// The list as one HTML page: the title block, each group under its heading with a table of its
// lines and the column headings repeated per group.
QString listToHtml(const ListDocument &document);
// The list as plain lines, cells separated by tabs (what the benchmark compares with).
QString listToText(const ListDocument &document);

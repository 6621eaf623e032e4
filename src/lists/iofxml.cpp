/*
 * Writes competitors as IOF XML start lists or entry lists, and reads such lists into rows for the
 * import. Writing turns competitor keys into table rows and lets Writer put out each person; a
 * start list is first grouped by class and sorted by time. Reading pulls one token at a time
 * through Reader, which keeps the path of open elements and collects persons by depth and path. At
 * the end it turns them into a header row and data rows. The first error ends the reading, and the
 * result then holds no rows.
 */
#include "iofxml.h"

#include "competitortable.h"
#include "eventsettings.h"
#include "iofdocument.h"
#include "timeofday.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace IofXml {

namespace {

// The fields a document can fill, in the order of the import window's columns.
enum Field { Number, Class, Surname, Name, Club, BornYear, Country, Start, Group, FieldCount };
// Indexed by Field, so the names must stand in the order of the enum. An enumerator added without
// a name here leaves a null pointer at the end of the array.
constexpr std::array<const char *, FieldCount> FieldKeyNames = {
    "NUMBER", "CLASS", "SURNAME", "NAME", "TEAM", "BORNYEAR", "COUNTRY", "START", "ZABEG"};

QString fieldKey(Field f) {
    return QString::fromLatin1(FieldKeyNames[f]);
}

// Trimmed, so that the callers' isEmpty checks also catch fields holding blanks alone.
QString value(const TCompetitorTable &table, int row, Field f) {
    return table.FieldValue(row, fieldKey(f)).trimmed();
}

// A birth year of four digits, or of two (the century that puts it in the past).
int birthYear(const QString &text, const QDate &today) {
    static const QRegularExpression digits(QStringLiteral("^\\d{2}(\\d{2})?$"));
    if (!digits.match(text).hasMatch())
        return 0;
    int year = text.toInt();
    if (text.size() == 2) {
        const int century = today.year() / 100 * 100;
        // With today in 2025, 25 becomes 2025 and 26 becomes 1926: a number above the last two
        // digits of this year belongs to the century before.
        year += year <= today.year() % 100 ? century : century - 100;
    }
    // 0 means no usable year, and person() then writes no BirthDate. A year such as 1850, or one
    // still to come, ends here too.
    return year >= 1900 && year <= today.year() ? year : 0;
}

bool isCountryCode(const QString &text) {
    return text.size() == 3 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return c.unicode() >= 'A' && c.unicode() <= 'Z';
           });
}

bool isTimeOfDay(const QString &text) {
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    return time.match(text).hasMatch();
}

// The start as a moment, when the field holds a time of day.
std::optional<QDateTime> startMoment(const QString &start, const QDate &date) {
    if (!isTimeOfDay(start))
        return std::nullopt;
    const int msecs = TextToTime(start);
    const QDateTime midnight(date, QTime(0, 0));
    return midnight.addMSecs(msecs);
}

class Writer : public IofDocument {
public:
    // Only a start list declares the group namespace, because startOf, which writes StartGroup in
    // it, is called for start lists alone. `now` is kept to read birth years of two digits.
    Writer(const char *root, const EventInfo &event, const QDateTime &now)
        : IofDocument(root, event, now,
                      qstrcmp(root, "StartList") == 0 ? GroupNamespace : QStringView(),
                      QStringLiteral("group"))
        , m_now(now) {}

    void named(const char *name, const QString &value) {
        start(name);
        text("Name", value);
        end();
    }

    // Person: the name, the birth date where the year is known, the nationality.
    void person(const TCompetitorTable &table, int row) {
        start("Person");
        start("Name");
        text("Family", value(table, row, Surname));
        text("Given", value(table, row, Name));
        end();
        if (const int year = birthYear(value(table, row, BornYear), m_now.date()))
            text("BirthDate", QDate(year, 1, 1).toString(Qt::ISODate));
        // The field holds a country or a qualification: only a country's code is a nationality.
        const QString country = value(table, row, Country);
        if (isCountryCode(country)) {
            start("Nationality");
            m_xml.writeAttribute(QStringLiteral("code"), country);
            m_xml.writeCharacters(country);
            end();
        }
        end();
        const QString club = value(table, row, Club);
        if (!club.isEmpty())
            named("Organisation", club);
    }

    // Bib number, start time and group are each left out when empty, but the Start element itself
    // is written even if all three are missing.
    void startOf(const TCompetitorTable &table, int row, const QDate &date) {
        start("Start");
        const QString number = value(table, row, Number);
        if (!number.isEmpty())
            text("BibNumber", number);
        const QString startText = value(table, row, Start);
        // The cache is keyed by the field's text alone. That holds because WriteStartList passes
        // one date for all persons; with several dates, later persons would get the moment of the
        // first.
        auto known = m_startTexts.constFind(startText);
        if (known == m_startTexts.cend()) {
            // Many share a start time; each is converted once.
            const auto moment = startMoment(startText, date);
            // A field that is no time of day is stored as an empty text, so it is examined once as
            // well and yields no StartTime.
            known = m_startTexts.insert(startText, moment ? DateTimeText(*moment) : QString());
        }
        if (!known->isEmpty())
            text("StartTime", *known);
        const QString group = value(table, row, Group);
        if (!group.isEmpty()) {
            start("Extensions");
            m_xml.writeTextElement(GroupNamespace.toString(), QStringLiteral("StartGroup"), group);
            end();
        }
        end();
    }

private:
    QDateTime m_now;
    QHash<QString, QString> m_startTexts; // start field -> date-time text ("" for none)
};

// Keeps the order of the keys. A key the table does not hold drops out, and one given twice yields
// its row twice.
QList<int> rowsOf(const TCompetitorTable &table, const QStringList &keys) {
    QList<int> rows;
    rows.reserve(keys.size());
    for (const QString &key : keys) {
        const int row = table.IndexOfKey(key);
        if (row >= 0)
            rows.append(row);
    }
    return rows;
}

} // namespace

EventInfo EventInfo::of(const TEventSettings &settings, const QDate &today) {
    EventInfo info;
    info.day = settings.currentDay();
    QStringList title;
    for (const QString &line : settings.eventTitle) {
        if (!line.trimmed().isEmpty())
            title.append(line.trimmed());
    }
    info.name = title.join(u' ');
    // Day 1 is schedule[0]. A day of 0 wraps to a huge size_t and fails the range check, so the
    // schedule is not touched.
    const size_t index = size_t(info.day - 1);
    if (index < settings.schedule.size()) {
        const TScheduleRow &day = settings.schedule[index];
        if (info.name.isEmpty())
            info.name = day.title.trimmed();
        info.date = ParseDate(day.date, today.year());
    }
    return info;
}

// Returns an empty text on success, else the message. QSaveFile puts the new content in place only
// at commit, so a failed or short write leaves an existing file as it was.
QString WriteFile(const QString &path, const QByteArray &document) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() ||
        !file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return {};
}

// Tries the forms without a year, then those with one, then the locale's short format. Text that
// fits none gives an invalid date, which the caller has to check for.
QDate ParseDate(const QString &text, int year) {
    const QString t = text.trimmed();
    for (const char *format : {"d.M", "d/M"}) {
        const QDate date = QDate::fromString(t, QString::fromLatin1(format));
        // Qt fills in a default year where the format has none, so just the day and month are
        // used: "12.3" with year 2025 gives 12 March 2025.
        if (date.isValid())
            return QDate(year, date.month(), date.day());
    }
    // "1.5.24" fits "d.M.yy", which Qt reads as 1924; the added hundred years make it 2024.
    for (const char *format : {"yyyy-MM-dd", "d.M.yyyy", "d/M/yyyy", "d.M.yy", "d/M/yy"}) {
        QDate date = QDate::fromString(t, QString::fromLatin1(format));
        if (date.isValid()) {
            // Two-digit years are of this century.
            if (date.year() < 1970)
                date = date.addYears(100);
            return date;
        }
    }
    return QLocale().toDate(t, QLocale::ShortFormat);
}

QString DateTimeText(const QDateTime &local) {
    // Minutes east of UTC. The sign is kept apart from the absolute value because the hours alone
    // would lose it: -1800 seconds are -30 minutes and give "-00:30".
    const int offset = local.offsetFromUtc() / 60;
    const QChar sign = offset < 0 ? u'-' : u'+';
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QStringLiteral("%1%2:%3")
               .arg(sign)
               .arg(std::abs(offset) / 60, 2, 10, QChar(u'0'))
               .arg(std::abs(offset) % 60, 2, 10, QChar(u'0'));
}

QByteArray WriteStartList(const TCompetitorTable &table, const QStringList &keys,
                          const EventInfo &event, const QDateTime &now) {
    // A StartTime needs a full date, so the day of writing stands in where the event has none.
    const QDate date = event.date.isValid() ? event.date : now.date();
    // Classes in the order they first appear; persons in start time order, those without a
    // time after the others, each group in list order.
    QStringList classes;
    // The hash has no order of its own, which is why `classes` is kept beside it. Rows with an
    // empty class field form a class with an empty name.
    QHash<QString, QList<int>> members;
    for (const int row : rowsOf(table, keys)) {
        const QString name = value(table, row, Class);
        if (!members.contains(name))
            classes.append(name);
        members[name].append(row);
    }
    Writer w("StartList", event, now);
    for (const QString &name : classes) {
        // Each start read once: the time of day orders the day's starts.
        QList<std::pair<qint64, int>> rows;
        for (const int row : members[name]) {
            const QString start = value(table, row, Start);
            rows.append(
                {isTimeOfDay(start) ? TextToTime(start) : std::numeric_limits<qint64>::max(), row});
        }
        // Rows without a time carry the largest value and sink to the end. Starts of 10:00:00,
        // none and 09:00:00 come out as third, first, second.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        w.start("ClassStart");
        w.named("Class", name);
        for (const auto &[start, row] : rows) {
            w.start("PersonStart");
            w.person(table, row);
            w.startOf(table, row, date);
            w.end();
        }
        w.end();
    }
    return w.finish();
}

// Persons stay in the order of the keys, ungrouped. An empty class field leaves the Class element
// out, whereas a start list writes it with an empty name.
QByteArray WriteEntryList(const TCompetitorTable &table, const QStringList &keys,
                          const EventInfo &event, const QDateTime &now) {
    Writer w("EntryList", event, now);
    for (const int row : rowsOf(table, keys)) {
        w.start("PersonEntry");
        w.person(table, row);
        const QString name = value(table, row, Class);
        if (!name.isEmpty())
            w.named("Class", name);
        w.end();
    }
    return w.finish();
}

namespace {

// One person as read: the fields, and whether its start has been settled.
struct Person {
    std::array<QString, FieldCount> fields;
    bool startTaken = false; // a start of the current day's race was read
    // Set by a Start of whichever race, so that a later one of another day does not replace the
    // first.
    bool anyStart = false;
};

// Serves one document: run is called once, since path, persons and error are not reset. step
// settles by depth whether an element opens a class, a person or a team, and hands what lies
// inside a person to personElement.
class Reader {
public:
    Reader(QByteArrayView bytes, int currentDay)
        : m_xml(bytes.toByteArray())
        , m_day(currentDay) {}
    // A file is read as the reader goes, never whole.
    Reader(QIODevice *device, int currentDay)
        : m_xml(device)
        , m_day(currentDay) {}

    ReadResult run(const FieldLists &fields) {
        ReadResult result;
        readRoot();
        while (m_error.isEmpty() && !m_xml.atEnd())
            step();
        // Checked after the reader's own error, which is the more exact reason. A document that
        // breaks off ends here too, and the persons read so far are dropped.
        if (m_error.isEmpty() && m_xml.hasError())
            m_error = notWellFormed();
        // Teams alone make the import fail; beside at least one person they are just counted. A
        // list with neither succeeds with an empty header and no persons.
        if (m_error.isEmpty() && m_persons.empty() && m_teams > 0)
            result.notice = relayOnly();
        if (!result.notice.isEmpty())
            m_error = result.notice.text();
        if (!m_error.isEmpty()) {
            result.error = m_error;
            return result;
        }
        // A column is kept when at least one person fills it. If only class and surname occur,
        // `columns` is 1, 2, and the header and the rows have two cells in that order.
        std::array<bool, FieldCount> used{};
        for (const Person &p : m_persons)
            for (int f = 0; f < FieldCount; ++f)
                used[f] = used[f] || !p.fields[f].isEmpty();
        QList<int> columns;
        QStringList header;
        for (int f = 0; f < FieldCount; ++f) {
            if (!used[f])
                continue;
            columns.append(f);
            header.append(fields.nameOf(fieldKey(Field(f))));
        }
        result.rows.reserve(m_persons.size() + 1);
        result.rows.append(header);
        for (const Person &p : m_persons) {
            QStringList row;
            row.reserve(columns.size());
            for (const int f : columns)
                row.append(p.fields[f]);
            result.rows.append(row);
        }
        result.persons = int(m_persons.size());
        result.teams = m_teams;
        result.zone = zoneNotice();
        result.ok = true;
        return result;
    }

private:
    ImportNotice relayOnly() const {
        return {QStringLiteral("ImportRelayOnly"),
                QStringLiteral("The file holds team entries only (%1): relay lists are not "
                               "supported. Nothing was imported."),
                {QString::number(m_teams)}};
    }

    ImportNotice zoneNotice() const {
        // Both are unset when no start had a different offset, and empty optionals compare equal.
        // startText sets the two together, so past this line both hold a value.
        if (m_fileOffset == m_localOffset)
            return {};
        return {QStringLiteral("ImportZoneConverted"),
                QStringLiteral("The start times of the file are at UTC%1, this computer's clock at "
                               "UTC%2: they were converted to this computer's time."),
                {offsetText(*m_fileOffset), offsetText(*m_localOffset)}};
    }

    static QString offsetText(int seconds) {
        const int minutes = std::abs(seconds) / 60;
        return QStringLiteral("%1%2:%3")
            .arg(QChar(seconds < 0 ? u'-' : u'+'))
            .arg(minutes / 60, 2, 10, QChar(u'0'))
            .arg(minutes % 60, 2, 10, QChar(u'0'));
    }

    QString notWellFormed() const {
        return QStringLiteral("The file is not a well-formed XML document (line %1, column %2: "
                              "%3).")
            .arg(m_xml.lineNumber())
            .arg(m_xml.columnNumber())
            .arg(m_xml.errorString());
    }

    void readRoot() {
        while (!m_xml.atEnd() && !m_xml.isStartElement())
            m_xml.readNext();
        if (m_xml.hasError() || !m_xml.isStartElement()) {
            m_error = notWellFormed();
            return;
        }
        const QString root = m_xml.name().toString();
        if (root != QLatin1String("EntryList") && root != QLatin1String("StartList")) {
            m_error = QStringLiteral("The file is not an IOF XML 3.0 entry list or start list: "
                                     "its root element is %1.")
                          .arg(root);
        } else if (!IsIofNamespace(m_xml.namespaceUri())) {
            m_error = QStringLiteral("The file is not IOF XML 3.0: the namespace of %1 is "
                                     "\"%2\", not \"%3\".")
                          .arg(root, m_xml.namespaceUri().toString(), Namespace.toString());
        } else if (m_xml.attributes().value(QLatin1String("iofVersion")) != QLatin1String("3.0")) {
            m_error = QStringLiteral("The file is not IOF XML 3.0: its iofVersion is \"%1\".")
                          .arg(m_xml.attributes().value(QLatin1String("iofVersion")));
        }
        m_startList = root == QLatin1String("StartList");
        // The root is entry 0 of the path, so its children have depth 2 in step.
        m_path.append(root);
    }

    bool inIof() const { return IsIofNamespace(m_xml.namespaceUri()); }

    // The element path below the person's element, e.g. "Person/Name/Family".
    QString personPath() const { return m_path.mid(m_personDepth).join(u'/'); }

    // Handles one token. The path must gain an entry for each element opened and lose it when that
    // closes, since the decisions here rest on its length.
    void step() {
        m_xml.readNext();
        if (m_xml.isEndElement()) {
            // Tested before the entry is taken off: while the person's end tag is handled, its
            // element is still the last of the path.
            if (m_path.size() == m_personDepth)
                endPerson();
            m_path.removeLast();
            // Closing the Start element brings the path below its depth, which ends the taking of
            // its children.
            if (m_path.size() < m_startDepth)
                m_startDepth = -1;
            return;
        }
        if (!m_xml.isStartElement())
            return;
        if (m_path.size() >= MaxDepth) {
            m_error = QStringLiteral("The file is nested deeper than %1 elements.").arg(MaxDepth);
            return;
        }
        const QString name = m_xml.name().toString();
        const bool iof = inIof();
        // An element of another namespace counts for the depth, but its empty name keeps it and
        // what lies below it from matching an IOF path.
        m_path.append(iof ? name : QString());
        const int depth = int(m_path.size());

        if (depth == 2 && iof) {
            // Cleared so that a ClassStart without a name does not inherit that of the class
            // before.
            if (m_startList && name == QLatin1String("ClassStart"))
                m_className.clear();
            else if (!m_startList && name == QLatin1String("PersonEntry"))
                beginPerson();
            else if (!m_startList && name == QLatin1String("TeamEntry"))
                ++m_teams;
            return;
        }
        if (m_startList && depth == 3 && iof && m_path[1] == QLatin1String("ClassStart")) {
            if (name == QLatin1String("Class"))
                m_inClass = true;
            else if (name == QLatin1String("PersonStart"))
                beginPerson();
            else if (name == QLatin1String("TeamStart"))
                ++m_teams;
            return;
        }
        if (m_startList && depth == 4 && m_inClass && iof && m_path[2] == QLatin1String("Class") &&
            name == QLatin1String("Name")) {
            // leafText takes Name off the path again. With m_inClass cleared, a second Name in the
            // same Class is not read.
            m_className = leafText();
            m_inClass = false;
            return;
        }
        // Covers the event's details and also the members of teams: a team is counted above but
        // does not begin a person.
        if (m_personDepth < 0)
            return;
        if (!m_error.isEmpty())
            return;
        personElement(name, iof);
    }

    // Reads the text of the element just started; its end is consumed.
    QString leafText() {
        // This moves on to the end tag, so step does not meet it and the entry is taken off the
        // path here. Call it once for an element, and read attributes before it.
        const QString text = m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        m_path.removeLast();
        return text;
    }

    void beginPerson() {
        if (m_persons.size() >= MaxPersons) {
            m_error = QStringLiteral("The file holds more than %1 persons.").arg(MaxPersons);
            return;
        }
        m_person = Person();
        // The class name is copied when the person begins, so a Class element takes effect only
        // for persons after it.
        if (m_startList)
            m_person.fields[Class] = m_className;
        // 2 for a PersonEntry in an entry list, 3 for a PersonStart below its ClassStart.
        m_personDepth = int(m_path.size());
    }

    void endPerson() {
        m_persons.push_back(std::move(m_person));
        m_personDepth = -1;
    }

    void personElement(const QString &name, bool iof) {
        const QString path = personPath();
        if (path == QLatin1String("Start") && iof) {
            // The start of the current day's race, else the first one.
            const QStringView race = m_xml.attributes().value(QLatin1String("raceNumber"));
            const bool ofDay = !race.isEmpty() && race.toInt() == m_day;
            // With day 2 and starts of races 1, 2 and 3, race 1 is taken as the first, race 2
            // replaces it and sets startTaken, and race 3 is passed over.
            const bool take = !m_person.startTaken && (ofDay || !m_person.anyStart);
            m_person.anyStart = true;
            if (take) {
                m_person.startTaken = ofDay;
                // The earlier start's values must go, or its bib number could end up beside the
                // time of the new one.
                m_person.fields[Number].clear();
                m_person.fields[Start].clear();
                m_person.fields[Group].clear();
                // Set just for a start that is taken, so the children of a start passed over match
                // neither of the two conditions below.
                m_startDepth = int(m_path.size());
            }
            return;
        }
        if (m_startDepth > 0 && m_path.size() == m_startDepth + 1 && iof) {
            if (name == QLatin1String("BibNumber"))
                m_person.fields[Number] = leafText();
            else if (name == QLatin1String("StartTime"))
                m_person.fields[Start] = localStart(leafText());
            return;
        }
        // m_path[m_startDepth] is the element directly below Start. StartGroup has an empty path
        // entry, being of another namespace, so its name and namespace are compared directly.
        if (m_startDepth > 0 && m_path.size() == m_startDepth + 2 &&
            m_path[m_startDepth] == QLatin1String("Extensions") &&
            m_xml.namespaceUri() == GroupNamespace && name == QLatin1String("StartGroup")) {
            m_person.fields[Group] = leafText();
            return;
        }
        if (!iof)
            return;
        // The paths begin below the person's element, so they fit both kinds of list.
        static const QHash<QString, Field> leaves = {
            {QStringLiteral("Person/Name/Family"), Surname},
            {QStringLiteral("Person/Name/Given"), Name},
            {QStringLiteral("Person/BirthDate"), BornYear},
            {QStringLiteral("Organisation/Name"), Club},
            {QStringLiteral("Class/Name"), Class},
        };
        if (path == QLatin1String("Person/Nationality")) {
            // Read before leafText, which moves the reader past the start tag and its attributes.
            const QString code = m_xml.attributes().value(QLatin1String("code")).toString();
            const QString text = leafText();
            m_person.fields[Country] = code.isEmpty() ? text : code;
            return;
        }
        const auto leaf = leaves.constFind(path);
        if (leaf == leaves.cend())
            return;
        QString text = leafText();
        // A birth date of "1985-03-12" is cut to "1985".
        if (*leaf == BornYear)
            text = text.left(4);
        // Only the first class an entry names.
        if (*leaf == Class && !m_startList && !m_person.fields[Class].isEmpty())
            return;
        m_person.fields[*leaf] = text;
    }

    // Many share a start time; each text is converted once.
    QString localStart(const QString &text) {
        auto known = m_starts.constFind(text);
        if (known == m_starts.cend())
            known = m_starts.insert(text, startText(text));
        return *known;
    }

    // A start date-time as the time of day on this machine's clock; the first start given with
    // an offset other than this machine's at that moment is remembered, for the user to hear.
    QString startText(const QString &text) {
        // Fractions of a second are accepted but not kept; text that is no ISO date-time gives an
        // empty start.
        QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!moment.isValid())
            return QString();
        if (moment.timeSpec() != Qt::LocalTime) {
            // Kept before toLocalTime replaces the moment. At UTC+2 a start of 10:00:00Z becomes
            // 12:00:00, with 0 and 7200 remembered. A text without an offset counts as local and
            // skips this.
            const int offset = moment.offsetFromUtc();
            moment = moment.toLocalTime();
            // The test asks whether an offset is remembered, not whether it is zero, so a file at
            // UTC counts as well.
            if (!m_fileOffset && offset != moment.offsetFromUtc()) {
                m_fileOffset = offset;
                m_localOffset = moment.offsetFromUtc();
            }
        }
        return moment.time().toString(QStringLiteral("HH:mm:ss"));
    }

    QXmlStreamReader m_xml;
    int m_day;
    QString m_error;
    bool m_startList = false;
    QStringList m_path; // local names of the open elements, empty for other namespaces
    QString m_className;
    bool m_inClass = false;
    // Path length at the open person's element, -1 outside a person.
    int m_personDepth = -1;
    // Path length at the Start being taken, -1 when there is none.
    int m_startDepth = -1;
    Person m_person;
    std::vector<Person> m_persons;
    QHash<QString, QString> m_starts;
    int m_teams = 0;
    std::optional<int> m_fileOffset, m_localOffset; // seconds east of UTC
};

} // namespace

ReadResult Read(QByteArrayView bytes, const FieldLists &fields, int currentDay) {
    // Checked before Reader copies the bytes.
    if (bytes.size() > MaxBytes) {
        ReadResult result;
        result.notice = TextTable::TooLarge();
        result.error = result.notice.text();
        return result;
    }
    return Reader(bytes, currentDay).run(fields);
}

ReadResult ReadFile(const QString &path, const FieldLists &fields, int currentDay) {
    ReadResult result;
    QFile file(path);
    // A file that grows while it is read can pass this; the person and depth limits still hold.
    if (QFileInfo(path).size() > MaxBytes) {
        result.notice = TextTable::TooLarge();
        result.error = result.notice.text();
        return result;
    }
    // A path that does not exist has size 0 for the check above, so it is this open that reports
    // it.
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    return Reader(&file, currentDay).run(fields);
}

// Reading accepts either form of the namespace; the documents written here use Namespace.
bool IsIofNamespace(QStringView uri) {
    return uri == Namespace || uri == SecureNamespace;
}

bool IsXmlPath(const QString &path) {
    return path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

} // namespace IofXml

#include "iofresults.h"

#include "classsplits.h"
#include "competitortable.h"

#include <QXmlStreamWriter>

namespace IofResults {

namespace {

class Writer {
public:
    Writer(const IofXml::EventInfo &event, const QDateTime &now)
        : m_xml(&m_bytes)
        , m_date(event.date.isValid() ? event.date : now.date()) {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(2);
        m_xml.writeStartDocument();
        m_xml.writeDefaultNamespace(IofXml::Namespace.toString());
        m_xml.writeStartElement(IofXml::Namespace.toString(), QStringLiteral("ResultList"));
        m_xml.writeAttribute(QStringLiteral("iofVersion"), QStringLiteral("3.0"));
        m_xml.writeAttribute(QStringLiteral("createTime"), IofXml::DateTimeText(now));
        m_xml.writeAttribute(QStringLiteral("creator"), IofXml::Creator.toString());
        start("Event");
        text("Name", event.name);
        if (event.date.isValid()) {
            start("StartTime");
            text("Date", event.date.toString(Qt::ISODate));
            end();
        }
        end();
    }

    QByteArray finish() {
        m_xml.writeEndDocument();
        return m_bytes;
    }

    void start(const char *name) { m_xml.writeStartElement(QString::fromLatin1(name)); }
    void end() { m_xml.writeEndElement(); }
    void text(const char *name, const QString &value) {
        m_xml.writeTextElement(QString::fromLatin1(name), value);
    }
    void number(const char *name, int value) { text(name, QString::number(value)); }

    void classResult(const TCompetitorTable &table, const QString &cls, const Course *course,
                     const QList<const FinishEntry *> &entries) {
        start("ClassResult");
        start("Class");
        text("Name", cls);
        end();
        if (course)
            courseOf(*course);
        const FinishEntry *winner = entries.isEmpty() ? nullptr : entries.first();
        for (const FinishEntry *e : entries)
            personResult(table, *e, course, winner);
        end();
    }

private:
    void courseOf(const Course &course) {
        start("Course");
        text("Name", course.name);
        if (course.length > 0)
            number("Length", course.length);
        if (course.climb > 0)
            number("Climb", course.climb);
        number("NumberOfControls", int(course.codes().size()));
        end();
    }

    void personResult(const TCompetitorTable &table, const FinishEntry &e, const Course *course,
                      const FinishEntry *winner) {
        start("PersonResult");
        start("Person");
        start("Name");
        text("Family", e.surname);
        text("Given", e.name);
        end();
        end();
        const QString club = table.FieldValue(e.row, QStringLiteral("TEAM")).trimmed();
        if (!club.isEmpty()) {
            start("Organisation");
            text("Name", club);
            end();
        }
        start("Result");
        text("BibNumber", e.number);
        const CourseCheck::Result &r = e.result;
        if (r.start)
            text("StartTime", moment(*r.start));
        if (r.start && r.runningTime)
            text("FinishTime", moment(*r.start + *r.runningTime));
        if (r.runningTime)
            number("Time", *r.runningTime);
        const bool ok = e.status == QLatin1String("OK") && e.place > 0;
        const bool score = course && course->kind == Course::Kind::Score;
        if (ok && !score && winner && winner->place == 1 && winner->result.runningTime)
            number("TimeBehind", *r.runningTime - *winner->result.runningTime);
        if (ok)
            number("Position", e.place);
        text("Status", StatusName(e.status));
        if (score) {
            start("Score");
            m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("Points"));
            m_xml.writeCharacters(QString::number(r.points));
            end();
        }
        for (const SplitRow &s : splitsOf(e)) {
            if (s.finishRow())
                continue;
            start("SplitTime");
            if (!s.taken)
                m_xml.writeAttribute(QStringLiteral("status"), QStringLiteral("Missing"));
            text("ControlCode", QString::number(s.code));
            if (s.taken && s.total)
                number("Time", *s.total);
            end();
        }
        end();
        end();
    }

    // A time of day as a moment of the event's date; past midnight (a finish after a start
    // late in the day) is the next day.
    QString moment(int seconds) const {
        return IofXml::DateTimeText(QDateTime(m_date, QTime(0, 0)).addSecs(seconds));
    }

    QByteArray m_bytes;
    QXmlStreamWriter m_xml;
    QDate m_date;
};

} // namespace

QString StatusName(const QString &statusText) {
    const std::pair<const char *, const char *> names[] = {
        {"OK", "OK"},           {"MP", "MissingPunch"}, {"DNF", "DidNotFinish"},
        {"DNS", "DidNotStart"}, {"OT", "OverTime"},     {"DSQ", "Disqualified"},
    };
    for (const auto &[text, name] : names)
        if (statusText == QLatin1String(text))
            return QLatin1String(name);
    return QStringLiteral("Inactive");
}

QByteArray WriteResultList(const TCompetitorTable &table, const FinishResults &results,
                           const QList<Course> &courses, const IofXml::EventInfo &event,
                           const QDateTime &now, const QString &onlyClass) {
    Writer w(event, now);
    QStringList classes;
    for (const FinishEntry &e : results.competitors) {
        if (!onlyClass.isEmpty() && e.cls.compare(onlyClass, Qt::CaseInsensitive) != 0)
            continue;
        if (classes.isEmpty() || classes.constLast().compare(e.cls, Qt::CaseInsensitive) != 0)
            classes.append(e.cls);
    }
    for (const QString &cls : std::as_const(classes))
        w.classResult(table, cls, courseOfClass(courses, cls), classEntries(results, cls));
    return w.finish();
}

} // namespace IofResults

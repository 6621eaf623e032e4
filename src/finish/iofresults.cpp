/*
 * Turns the computed results of a day into a ResultList document. WriteResultList gathers the
 * class names in the order of the entries, then has Writer emit one block per class and closes the
 * document with finish(). Each start() needs its matching end(), and the elements follow the
 * sequence the IOF schema prescribes, so reordering lines can make the output invalid. StatusName
 * maps the stored status texts to the standard's words.
 */
#include "iofresults.h"

#include "classsplits.h"
#include "competitortable.h"
#include "iofdocument.h"

namespace IofResults {

namespace {

class Writer : public IofDocument {
public:
    Writer(const IofXml::EventInfo &event, const QDateTime &now)
        : IofDocument("ResultList", event, now)
        , m_date(event.date.isValid() ? event.date : now.date()) {}

    void number(const char *name, int value) { text(name, QString::number(value)); }

    void classResult(const TCompetitorTable &table, const QString &cls, const Course *course,
                     const QList<const FinishEntry *> &entries) {
        start("ClassResult");
        start("Class");
        text("Name", cls);
        end();
        if (course)
            courseOf(*course);
        // The first entry is the reference for the time behind, so the entries have to come with
        // the best placed first; its place is tested again before it is used.
        const FinishEntry *winner = entries.isEmpty() ? nullptr : entries.first();
        for (const FinishEntry *e : entries)
            personResult(table, *e, course, winner);
        end();
    }

private:
    void courseOf(const Course &course) {
        start("Course");
        text("Name", course.name);
        // A length or climb of zero or less counts as not given: its element is left out rather
        // than published as 0.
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
        // A score course ranks by points, so the time behind the winner is left out there and a
        // Score element follows the status.
        const bool score = course && course->kind == Course::Kind::Score;
        if (ok && !score && winner && winner->place == 1 && winner->result.runningTime)
            number("TimeBehind", *r.runningTime - *winner->result.runningTime);
        if (ok)
            number("Position", e.place);
        text("Status", StatusName(e.status));
        if (score) {
            start("Score");
            // The attribute has to come directly after start(): once characters are written the
            // opening tag is closed.
            m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("Points"));
            m_xml.writeCharacters(QString::number(r.points));
            end();
        }
        for (const SplitRow &s : splitsOf(e)) {
            // The finish row is skipped because Time and FinishTime above already carry it.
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
        // On an ordinary day a start at 82800 (23:00) with a running time of 7200 gives 90000,
        // which comes out as 01:00 of the day after m_date.
        return IofXml::DateTimeText(QDateTime(m_date, QTime(0, 0)).addSecs(seconds));
    }

    QDate m_date;
};

} // namespace

// The match is exact and case-sensitive; a text outside the table gives Inactive.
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
        // Only the class gathered last is compared, so the entries of one class must stand
        // together: A, a, B gives A and B, while A, B, A would give A twice.
        if (classes.isEmpty() || classes.constLast().compare(e.cls, Qt::CaseInsensitive) != 0)
            classes.append(e.cls);
    }
    for (const QString &cls : std::as_const(classes))
        w.classResult(table, cls, courseOfClass(courses, cls), classEntries(results, cls));
    return w.finish();
}

} // namespace IofResults

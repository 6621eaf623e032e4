/*
 * Turns course data in XML into Course values in one forward pass over a stream reader. readFile
 * checks the size and hands the bytes to read, which runs a Reader; its methods descend from the
 * root through races to courses and their points. Control types are remembered for the points that
 * follow, while class assignments are collected and applied once the whole document has been read.
 * An XML error ends the open loops and is looked for once, at the end of run.
 */
#include "iofcourses.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace IofCourses {

namespace {
const QString Namespace = QStringLiteral("http://www.orienteering.org/datastandard/3.0");
const QString NamespaceHttps = QStringLiteral("https://www.orienteering.org/datastandard/3.0");

// An element without a namespace is not ours either, so a CourseData root that declares none is
// refused as NotCourseData.
bool ours(const QXmlStreamReader &xml) {
    return xml.namespaceUri() == Namespace || xml.namespaceUri() == NamespaceHttps;
}

struct PointRead {
    QString type; // "Start", "Control", "Finish", ... (empty: the control's own)
    bool randomOrder = false;
    QString control;
    // -1 means that no Score was given; a Score of 0 is a real one and still makes a score course.
    int score = -1;
};

struct Reader {
    QXmlStreamReader xml;
    Result result;
    QHash<QString, QString> controlTypes;           // a control's Id and its type
    QList<std::pair<QString, QString>> assignments; // class, course

    explicit Reader(const QByteArray &bytes)
        : xml(bytes) {}

    // Reads the element that starts here to its end and gives its text.
    QString text() { return xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed(); }

    // Runs `child` at each child element of ours of the element that starts here.
    template <typename F> void children(F child) {
        // `child` must consume its element up to the end tag, by text(), children() or
        // skipCurrentElement(); otherwise the next round would start inside it. The name passed is
        // a view into the reader's data, so it has to be compared before the reader moves on.
        while (xml.readNextStartElement()) {
            if (ours(xml))
                child(xml.name());
            else
                xml.skipCurrentElement();
        }
    }

    void readControl() {
        // Attributes belong to the current start tag, so they are taken before the children move
        // the reader on.
        const QString type = xml.attributes().value(QStringLiteral("type")).toString();
        QString id;
        children([&](QStringView name) {
            if (name == u"Id")
                id = text();
            else
                xml.skipCurrentElement();
        });
        if (!id.isEmpty())
            controlTypes.insert(id, type);
    }

    PointRead readPoint() {
        PointRead p;
        const QXmlStreamAttributes a = xml.attributes();
        p.type = a.value(QStringLiteral("type")).toString();
        p.randomOrder = a.value(QStringLiteral("randomOrder")) == u"true" ||
                        a.value(QStringLiteral("randomOrder")) == u"1";
        children([&](QStringView name) {
            if (name == u"Control" && p.control.isEmpty())
                p.control = text();
            else if (name == u"Score")
                p.score = qRound(text().toDouble());
            else
                xml.skipCurrentElement();
        });
        return p;
    }

    // Adds one point and opens or closes a free-order block where randomOrder changes. Controls
    // 31, 32 and 33 (both random) and 34 become 31, BlockStart, 32, 33, BlockEnd, 34. `inBlock`
    // carries the state from one point to the next within a course.
    void addPoint(Course &course, const PointRead &p, bool &inBlock) {
        // The point's own type wins over that of its control. Only Control elements read earlier
        // are known here, and a point with no type from either counts as a control.
        const QString type = p.type.isEmpty() ? controlTypes.value(p.control) : p.type;
        const bool control = type.isEmpty() || type == u"Control";
        const bool inRandom = control && p.randomOrder;
        if (inBlock && !inRandom) {
            course.controls.append({CourseControl::Kind::BlockEnd});
            inBlock = false;
        }
        // A start or finish adds nothing itself, but it has already closed an open block above.
        if (!control)
            return;
        bool isNumber = false;
        const int code = p.control.toInt(&isNumber);
        // Leaving before a block is opened means that a random run without a usable code makes no
        // empty block. A missing code is counted here too.
        if (!isNumber || code < 0) {
            ++result.skippedControls;
            return;
        }
        if (inRandom && !inBlock) {
            course.controls.append({CourseControl::Kind::BlockStart});
            inBlock = true;
        }
        course.controls.append({CourseControl::Kind::Control, code, qMax(0, p.score)});
        if (p.score >= 0)
            course.kind = Course::Kind::Score;
    }

    void readCourse() {
        Course course;
        bool inBlock = false;
        children([&](QStringView name) {
            if (name == u"Name")
                course.name = CourseLine::cleanName(text());
            else if (name == u"Length")
                course.length = qRound(text().toDouble());
            else if (name == u"Climb")
                course.climb = qRound(text().toDouble());
            else if (name == u"CourseControl")
                addPoint(course, readPoint(), inBlock);
            else
                xml.skipCurrentElement();
        });
        // No later point closes a block that runs to the end of the course, so it is closed here.
        if (inBlock)
            course.controls.append({CourseControl::Kind::BlockEnd});
        if (!course.name.isEmpty())
            result.courses.append(course);
    }

    void readAssignment() {
        QString cls, course;
        children([&](QStringView name) {
            if (name == u"ClassName")
                cls = CourseLine::cleanClass(text());
            else if (name == u"CourseName")
                course = CourseLine::cleanName(text());
            else
                xml.skipCurrentElement();
        });
        if (!cls.isEmpty() && !course.isEmpty())
            assignments.append({cls, course});
    }

    void readRace() {
        children([&](QStringView name) {
            if (name == u"Control")
                readControl();
            else if (name == u"Course")
                readCourse();
            else if (name == u"ClassCourseAssignment")
                readAssignment();
            else
                xml.skipCurrentElement();
        });
    }

    void assignClasses() {
        for (const auto &[cls, name] : std::as_const(assignments)) {
            for (Course &c : result.courses) {
                // Courses of the same name in several races each get the class and each count; a
                // repeated assignment adds nothing.
                if (c.name == name && !c.classes.contains(cls)) {
                    c.classes.append(cls);
                    ++result.assignments;
                }
            }
        }
    }

    void run() {
        // A failure here with an XML error falls through to the check below and is reported as
        // NotXml; only XML readable so far with another root is NotCourseData.
        if (!xml.readNextStartElement() || !ours(xml) || xml.name() != u"CourseData") {
            if (!xml.hasError()) {
                result.refusal = Result::Refusal::NotCourseData;
                result.error = QStringLiteral("The file holds no IOF XML 3.0 course data.");
                return;
            }
        } else {
            children([&](QStringView name) {
                if (name == u"RaceCourseData")
                    readRace();
                else
                    xml.skipCurrentElement();
            });
        }
        if (xml.hasError()) {
            result.refusal = Result::Refusal::NotXml;
            result.error = QStringLiteral("The file is not readable XML (line %1: %2).")
                               .arg(xml.lineNumber())
                               .arg(xml.errorString());
            return;
        }
        assignClasses();
    }
};
} // namespace

Result read(const QByteArray &bytes) {
    if (bytes.size() > MaxBytes) {
        Result r;
        r.refusal = Result::Refusal::TooLarge;
        r.error = QStringLiteral("The file is larger than %1 MB.").arg(MaxBytes / (1024 * 1024));
        return r;
    }
    Reader reader(bytes);
    reader.run();
    // Courses completed before an error are dropped, so a damaged document never yields part of
    // its courses.
    if (!reader.result.ok())
        reader.result.courses.clear();
    return reader.result;
}

Result readFile(const QString &path) {
    Result r;
    QFile file(path);
    if (QFileInfo(path).size() > MaxBytes) {
        r.refusal = Result::Refusal::TooLarge;
        r.error = QStringLiteral("The file is larger than %1 MB.").arg(MaxBytes / (1024 * 1024));
        return r;
    }
    // A missing file has size 0 and passes the check above, so it is refused here as Unreadable.
    if (!file.open(QIODevice::ReadOnly)) {
        r.refusal = Result::Refusal::Unreadable;
        r.error = QStringLiteral("The file cannot be read (%1).").arg(file.errorString());
        return r;
    }
    return read(file.readAll());
}

} // namespace IofCourses

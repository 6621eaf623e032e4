#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One point of a course between its start and its finish: a control with its station code, or
// the mark that opens or closes a block whose controls may be taken in any order.
struct CourseControl {
    enum class Kind { Control, BlockStart, BlockEnd };
    Kind kind = Kind::Control;
    int code = 0;   // station code of a control
    int points = 0; // what the control is worth on a score course
    bool operator==(const CourseControl &) const = default;
};

// A course as the courses file keeps it. Lengths and climb are in metres, the time limit and
// penalty apply to the running time (0: none).
struct Course {
    enum class Kind { Line, Score };
    QString name;
    QStringList classes;
    Kind kind = Kind::Line;
    int length = 0;
    int climb = 0;
    int timeLimitSeconds = 0;
    int penaltyPerMinute = 0; // points taken off a score course per started minute over time
    QString day;
    QList<CourseControl> controls;

    // The station codes of the controls, in course order (block marks left out).
    QList<int> codes() const;
    bool operator==(const Course &) const = default;
};

// The line format of the courses file, one line per course (without its CR LF):
//   course TAB name TAB classes TAB line|score TAB length TAB climb TAB limit TAB penalty TAB day
//   TAB controls TAB end
// classes joined by ",", the controls as space-separated words: a code ("31"), a code with its
// points ("31=10"), "(" and ")" around a free-order block. A later line of the same name takes
// the place of an earlier one; "delete TAB name TAB end" takes a course away. The closing "end"
// tells a whole line from one a writer left unfinished.
namespace CourseLine {
QString format(const Course &course);
QString formatDelete(const QString &name);

struct Parsed {
    bool deletes = false;
    Course course; // for a delete line only its name
};
std::optional<Parsed> parse(const QString &line);

// A name or class as a field may hold it: no TAB, CR, LF (nor "," in a class), trimmed.
QString cleanName(const QString &text);
QString cleanClass(const QString &text);
} // namespace CourseLine

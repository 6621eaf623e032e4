#pragma once

#include "course.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Courses from an IOF XML 3.0 CourseData document, as course-setting programs write it: each
// Course of each RaceCourseData with its controls in order (start and finish left out; a run of
// controls marked randomOrder becomes a free-order block; a Score makes a score course), and the
// classes that ClassCourseAssignment gives it. Both the http and the https namespace of the
// standard are read; elements of other namespaces are skipped.
namespace IofCourses {

constexpr qint64 MaxBytes = 64 * 1024 * 1024;

struct Result {
    QList<Course> courses;
    int assignments = 0;     // class-to-course assignments taken
    int skippedControls = 0; // controls whose code is not a number
    // Set when the file is refused (nothing is taken then), with the reason in words.
    enum class Refusal { None, TooLarge, Unreadable, NotXml, NotCourseData };
    Refusal refusal = Refusal::None;
    QString error;
    bool ok() const { return refusal == Refusal::None; }
};

Result read(const QByteArray &xml);
// The file at `path`; a file over MaxBytes is refused before it is read.
Result readFile(const QString &path);

} // namespace IofCourses

#pragma once

#include <QIcon>

// The pictures of the courses page's and the course editors' buttons, in the terminal's one
// icon style (paintedicon.h).
enum class CourseIcon { NewCourse, Import, Save, Exit, AddPoint, RemovePoint };

QIcon courseIcon(CourseIcon which);

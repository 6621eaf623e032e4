#pragma once

#include "course.h"

#include <QString>
#include <QStringList>

// What the course editor and the control point editor decide, apart from their windows, and how
// their boxes and point lines become a course of the courses file and back.
namespace CourseRules {

// A point line has this many fields, separated by ";".
constexpr int PointFieldCount = 13;
// Field 0 names the point, field 1 tells its kind; the others are not read.
constexpr int NameField = 0;
constexpr int KindField = 1;
inline const QString StartKind = QStringLiteral("START");
inline const QString FinishKind = QStringLiteral("FINISH");
inline const QString ControlKind = QStringLiteral("CONTROL");
inline const QString BlockStartKind = QStringLiteral("SFO");
inline const QString BlockEndKind = QStringLiteral("EFO");
// Fields 2 and 3 hold the point's coordinates, field 4 a control's points on a score course.
constexpr int XField = 2;
constexpr int YField = 3;
constexpr int PointsField = 4;

// The point lines of a new course: its start "S1" and its finish "F1".
QStringList newCoursePoints();

// A point line of that kind and name (a control's name is its code), its other fields as a new
// course's points have them.
QString pointLine(const QString &kind, const QString &name, int points = 0);
// The line with field `field` set to `value`.
QString withField(const QString &line, int field, const QString &value);

// The point lines of a stored course: its start, its controls and block marks, its finish.
QStringList pointLinesOf(const Course &course);
// The code a control added to `lines` gets: one above the highest code there (31 for the first).
int nextCode(const QStringList &lines);

// The course editor's boxes as they stand.
struct EditorValues {
    QString classes; // separated by ","
    QString name;    // the "Number" box
    QString day;
    bool score = false;
    QString length, climb, penalty, timeLimitMinutes;
    QStringList points;
};
enum class EditorProblem { None, NoName, ControlWithoutCode, BlockNotClosed };
// The course the boxes describe, or the first thing that keeps them from being one.
EditorProblem courseFromEditor(const EditorValues &values, Course &course);
// The boxes of a stored course.
EditorValues editorValuesOf(const Course &course);

// The fields of a point line, split at every ";" (empty fields kept); a line shorter than
// that reads as empty fields.
QString pointField(const QString &line, int field);

// Whether the point list's two buttons are enabled with point `selected` (-1: none) of
// `count` selected: adding goes after any point but the last, removing takes any point
// between the first and the last.
struct PointButtons {
    bool addCP = false;
    bool removeCP = false;
    bool operator==(const PointButtons &) const = default;
};
PointButtons pointButtons(int selected, int count);

// What Enter does in the course editor, by the control that has the focus.
enum class EnterFocus { TimeLimit, PointList, Other };
enum class EnterAction { CloseEditor, OpenPoint, NextControl };
EnterAction enterAction(EnterFocus focus);

// How the control point editor is set up for point `index` of `count`: the hidden labels whose
// captions become its type choices (the start's for the first point, the finish's for the last),
// and whether it then shows the name and coordinate panel alone, at that panel's height plus
// EndPointExtraHeight. An inner point leaves the panels and the height as they were.
constexpr int EndPointExtraHeight = 150;
struct PointEditorSetup {
    QStringList typeLabels;
    bool endPoint = false;
    // The window's height with a name and coordinate panel of `panelSFHeight`, the window
    // being `currentHeight` high before.
    int height(int panelSFHeight, int currentHeight) const {
        return endPoint ? panelSFHeight + EndPointExtraHeight : currentHeight;
    }
    bool operator==(const PointEditorSetup &) const = default;
};
PointEditorSetup pointEditorSetup(int index, int count);
// The kinds the point editor offers for an inner point, in the order of its type box.
QStringList innerPointKinds();
// The hidden label naming a point kind's type (ControlLabel for a control, ...).
QString typeLabelOf(const QString &kind);

// The hidden labels of the control point editor whose captions name the point types.
inline const QString StartLabel = QStringLiteral("START_L");
inline const QString FinishLabel = QStringLiteral("FINISH_L");
inline const QString ControlLabel = QStringLiteral("CONTROL_L");
inline const QString BlockStartLabel = QStringLiteral("SFO_L");
inline const QString BlockEndLabel = QStringLiteral("EFO_L");

} // namespace CourseRules

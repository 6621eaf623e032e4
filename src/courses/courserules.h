#pragma once

#include <QString>
#include <QStringList>

// What the course editor and the control point editor decide, apart from their windows. The
// editors only take values in: a course and its points live in the open windows and nowhere
// else.
namespace CourseRules {

// A point line has this many fields, separated by ";".
constexpr int PointFieldCount = 13;
// Field 0 names the point, field 1 tells its kind; the others are not read.
constexpr int NameField = 0;
constexpr int KindField = 1;
inline const QString StartKind = QStringLiteral("START");
inline const QString FinishKind = QStringLiteral("FINISH");

// The point lines of a new course: its start "S1" and its finish "F1".
QStringList newCoursePoints();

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

// The hidden labels of the control point editor whose captions name the point types.
inline const QString StartLabel = QStringLiteral("START_L");
inline const QString FinishLabel = QStringLiteral("FINISH_L");
inline const QString ControlLabel = QStringLiteral("CONTROL_L");
inline const QString BlockStartLabel = QStringLiteral("SFO_L");
inline const QString BlockEndLabel = QStringLiteral("EFO_L");

} // namespace CourseRules

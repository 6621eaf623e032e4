/*
 * Holds the course editors' decisions as plain functions of their arguments, with no state and no
 * windows, so each can be called in any order.
 */
#include "courserules.h"

namespace CourseRules {

namespace {
QString newPoint(const QString &name, const QString &kind) {
    // Name, kind, seven zeros, "NO" and three empty fields.
    return name + u';' + kind + QStringLiteral(";0;0;0;0;0;0;0;NO;;;");
}
} // namespace

QStringList newCoursePoints() {
    return {newPoint(QStringLiteral("S1"), StartKind), newPoint(QStringLiteral("F1"), FinishKind)};
}

QString pointField(const QString &line, int field) {
    const QStringList fields = line.split(u';');
    return field >= 0 && field < fields.size() ? fields.at(field) : QString();
}

PointButtons pointButtons(int selected, int count) {
    PointButtons b;
    // With three points: row 0 allows adding only, row 1 both, row 2 neither. No selection (-1)
    // allows adding only, even in an empty list.
    b.addCP = !(selected >= 0 && selected == count - 1);
    b.removeCP = selected > 0 && selected < count - 1;
    return b;
}

EnterAction enterAction(EnterFocus focus) {
    switch (focus) {
    case EnterFocus::TimeLimit:
        return EnterAction::CloseEditor;
    case EnterFocus::PointList:
        return EnterAction::OpenPoint;
    case EnterFocus::Other:
        break;
    }
    return EnterAction::NextControl;
}

PointEditorSetup pointEditorSetup(int index, int count) {
    PointEditorSetup setup;
    if (index < 0 || index >= count)
        return setup;
    if (index == 0)
        setup.typeLabels << StartLabel;
    if (index == count - 1)
        setup.typeLabels << FinishLabel;
    // A lone point (0 of 1) is both first and last and gets both labels; point 1 of 3 gets none.
    setup.endPoint = !setup.typeLabels.isEmpty();
    return setup;
}

} // namespace CourseRules

/*
 * Converts between the course editor's values, with their text point lines, and a Course, and
 * makes the editors' button, Enter and type decisions as functions that keep no state.
 * editorValuesOf() and courseFromEditor() are the two directions. Point lines start out in
 * newPoint() and are read through pointField(). The start and the finish exist only as point
 * lines: courseFromEditor() drops them and pointLinesOf() puts fixed ones back.
 */
#include "courserules.h"

namespace CourseRules {

namespace {
QString newPoint(const QString &name, const QString &kind) {
    // Name, kind, seven zeros, "NO" and three empty fields.
    return name + u';' + kind + QStringLiteral(";0;0;0;0;0;0;0;NO;;;");
}
} // namespace

// Splitting newPoint()'s text gives all 13 fields, so the index PointsField is in range. Kind
// CONTROL, name 31 and 10 points give "31;CONTROL;0;0;10;0;0;0;0;NO;;;".
QString pointLine(const QString &kind, const QString &name, int points) {
    QStringList fields = newPoint(name, kind).split(u';');
    fields[PointsField] = QString::number(points);
    return fields.join(u';');
}

QString withField(const QString &line, int field, const QString &value) {
    QStringList fields = line.split(u';');
    // Short lines are padded first, so a field beyond their end can still be set. A field number
    // outside the range changes no value, though the padding stays.
    while (fields.size() < PointFieldCount)
        fields.append(QString());
    if (field >= 0 && field < fields.size())
        fields[field] = value;
    return fields.join(u';');
}

QStringList pointLinesOf(const Course &course) {
    const QStringList ends = newCoursePoints();
    QStringList lines{ends.at(0)};
    for (const CourseControl &c : course.controls) {
        switch (c.kind) {
        case CourseControl::Kind::BlockStart:
            lines.append(pointLine(BlockStartKind, QStringLiteral("(")));
            break;
        case CourseControl::Kind::BlockEnd:
            lines.append(pointLine(BlockEndKind, QStringLiteral(")")));
            break;
        case CourseControl::Kind::Control:
            lines.append(pointLine(ControlKind, QString::number(c.code), c.points));
            break;
        }
    }
    lines.append(ends.at(1));
    return lines;
}

int nextCode(const QStringList &lines) {
    // Starting from 30 makes 31 the first code, and lower codes do not pull it down: controls 5
    // and 12 give 31, controls 31 and 45 give 46. A name that is no number counts as 0.
    int highest = 30;
    for (const QString &line : lines)
        if (pointField(line, KindField) == ControlKind)
            highest = qMax(highest, pointField(line, NameField).toInt());
    return highest + 1;
}

namespace {
// Empty, unreadable and negative text all become 0.
int number(const QString &text) {
    return qMax(0, text.trimmed().toInt());
}
} // namespace

// The course is reset first and filled step by step, so after any problem but None it is only
// partly filled and must not be used. The name is checked before the points, and an unclosed block
// is reported only once every control has a code.
EditorProblem courseFromEditor(const EditorValues &v, Course &course) {
    course = Course();
    course.name = CourseLine::cleanName(v.name);
    if (course.name.isEmpty())
        return EditorProblem::NoName;
    for (const QString &cls : v.classes.split(u','))
        if (!CourseLine::cleanClass(cls).isEmpty())
            course.classes.append(CourseLine::cleanClass(cls));
    course.day = CourseLine::cleanName(v.day);
    course.kind = v.score ? Course::Kind::Score : Course::Kind::Line;
    course.length = number(v.length);
    course.climb = number(v.climb);
    course.penaltyPerMinute = number(v.penalty);
    course.timeLimitSeconds = number(v.timeLimitMinutes) * 60;
    bool inBlock = false;
    for (const QString &line : v.points) {
        const QString kind = pointField(line, KindField);
        if (kind == BlockStartKind || kind == BlockEndKind) {
            const bool opens = kind == BlockStartKind;
            // A mark that opens an open block or closes none changes nothing.
            if (opens != inBlock)
                course.controls.append(
                    {opens ? CourseControl::Kind::BlockStart : CourseControl::Kind::BlockEnd});
            // With the marks SFO, SFO, EFO only the first SFO and the EFO reach the course, so
            // blocks never nest.
            inBlock = opens;
        } else if (kind == ControlKind) {
            bool ok = false;
            const int code = pointField(line, NameField).trimmed().toInt(&ok);
            if (!ok || code < 0)
                return EditorProblem::ControlWithoutCode;
            course.controls.append(
                {CourseControl::Kind::Control, code, number(pointField(line, PointsField))});
        }
    }
    return inBlock ? EditorProblem::BlockNotClosed : EditorProblem::None;
}

EditorValues editorValuesOf(const Course &course) {
    EditorValues v;
    // Zero is shown as an empty box, which number() reads back as 0.
    const auto shown = [](int value) { return value ? QString::number(value) : QString(); };
    v.classes = course.classes.join(QStringLiteral(", "));
    v.name = course.name;
    v.day = course.day;
    v.score = course.kind == Course::Kind::Score;
    v.length = shown(course.length);
    v.climb = shown(course.climb);
    v.penalty = shown(course.penaltyPerMinute);
    // Rounds up to whole minutes, so a limit of 5430 seconds shows as 91 rather than losing its
    // last half minute; saving that box gives 5460.
    v.timeLimitMinutes = shown((course.timeLimitSeconds + 59) / 60);
    v.points = pointLinesOf(course);
    return v;
}

QStringList innerPointKinds() {
    return {ControlKind, BlockStartKind, BlockEndKind};
}

QString typeLabelOf(const QString &kind) {
    if (kind == StartKind)
        return StartLabel;
    if (kind == FinishKind)
        return FinishLabel;
    if (kind == BlockStartKind)
        return BlockStartLabel;
    if (kind == BlockEndKind)
        return BlockEndLabel;
    return ControlLabel;
}

QStringList newCoursePoints() {
    return {newPoint(QStringLiteral("S1"), StartKind), newPoint(QStringLiteral("F1"), FinishKind)};
}

QString pointField(const QString &line, int field) {
    const QStringList fields = line.split(u';');
    return field >= 0 && field < fields.size() ? fields.at(field) : QString();
}

PointButtons pointButtons(int selected, int count) {
    PointButtons b;
    // The test for a selection matters with an empty list: there -1 equals count - 1, yet adding
    // stays enabled.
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
    // Two separate tests, because a single point is both first and last and gets both labels.
    if (index == 0)
        setup.typeLabels << StartLabel;
    if (index == count - 1)
        setup.typeLabels << FinishLabel;
    setup.endPoint = !setup.typeLabels.isEmpty();
    return setup;
}

} // namespace CourseRules

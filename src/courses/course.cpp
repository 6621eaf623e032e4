/*
 * Turns a course into one tab-separated line and back. The writers clean names of tabs and line
 * breaks, so that a text cannot add a field, and close the line with the end tag; parse tests that
 * tag before anything else and then takes the fields by position, so the order in format and the
 * indexes in parse must change together. A line is read whole or refused whole: one bad number or
 * control word gives no course.
 */
#include "course.h"

namespace {
const QString CourseTag = QStringLiteral("course");
const QString DeleteTag = QStringLiteral("delete");
const QString LineKind = QStringLiteral("line");
const QString ScoreKind = QStringLiteral("score");
// Every line ends in this field, so that a line cut short never reads as a shorter course.
const QString EndTag = QStringLiteral("end");
constexpr int CourseFieldCount = 11;

// The trim comes last, so that a break at either end goes too: "A TAB B TAB" gives "A B".
QString withoutBreaks(QString text) {
    for (QChar &c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return text.trimmed();
}

// A count of digits, or an empty field for none; anything else does not parse.
std::optional<int> count(const QString &field) {
    // toInt fails on an empty text, so an empty field has to be taken as 0 before it.
    if (field.isEmpty())
        return 0;
    bool ok = false;
    const int value = field.toInt(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

QString controlWord(const CourseControl &c) {
    switch (c.kind) {
    case CourseControl::Kind::BlockStart:
        return QStringLiteral("(");
    case CourseControl::Kind::BlockEnd:
        return QStringLiteral(")");
    case CourseControl::Kind::Control:
        break;
    }
    // Points of 0 are left out, as parseControl reads a word without "=" as 0 points: code 31 with
    // 10 points is "31=10", with none "31".
    return c.points ? QStringLiteral("%1=%2").arg(c.code).arg(c.points) : QString::number(c.code);
}

std::optional<CourseControl> parseControl(const QString &word) {
    CourseControl c;
    if (word == u'(') {
        c.kind = CourseControl::Kind::BlockStart;
        return c;
    }
    if (word == u')') {
        c.kind = CourseControl::Kind::BlockEnd;
        return c;
    }
    // Without "=" the index is -1, and left(-1) gives the whole word. "31=10" splits into "31" and
    // "10"; "=10" needs the isEmpty test below, because count takes the empty code for 0.
    const qsizetype eq = word.indexOf(u'=');
    const auto code = count(word.left(eq));
    const auto points = eq < 0 ? std::optional<int>(0) : count(word.mid(eq + 1));
    if (!code || !points || word.left(eq).isEmpty())
        return std::nullopt;
    c.code = *code;
    c.points = *points;
    return c;
}
} // namespace

QList<int> Course::codes() const {
    QList<int> result;
    for (const CourseControl &c : controls)
        if (c.kind == CourseControl::Kind::Control)
            result.append(c.code);
    return result;
}

namespace CourseLine {

QString cleanName(const QString &text) {
    return withoutBreaks(text);
}

// The comma separates the classes in their field: one left inside a class would make parse read
// two classes.
QString cleanClass(const QString &text) {
    return withoutBreaks(QString(text).replace(u',', u' '));
}

QString format(const Course &course) {
    QStringList classes;
    for (const QString &c : course.classes)
        if (!cleanClass(c).isEmpty())
            classes.append(cleanClass(c));
    QStringList words;
    for (const CourseControl &c : course.controls)
        words.append(controlWord(c));
    return QStringList{CourseTag,
                       cleanName(course.name),
                       classes.join(u','),
                       course.kind == Course::Kind::Score ? ScoreKind : LineKind,
                       QString::number(course.length),
                       QString::number(course.climb),
                       QString::number(course.timeLimitSeconds),
                       QString::number(course.penaltyPerMinute),
                       cleanName(course.day),
                       words.join(u' '),
                       EndTag}
        .join(u'\t');
}

QString formatDelete(const QString &name) {
    return DeleteTag + u'\t' + cleanName(name) + u'\t' + EndTag;
}

std::optional<Parsed> parse(const QString &line) {
    const QStringList f = line.split(u'\t');
    if (f.isEmpty() || f.last() != EndTag)
        return std::nullopt;
    Parsed p;
    // With an empty name this test fails, and the line is refused below, where three fields are
    // too few.
    if (f.size() == 3 && f.at(0) == DeleteTag && !f.at(1).isEmpty()) {
        p.deletes = true;
        p.course.name = f.at(1);
        return p;
    }
    if (f.size() != CourseFieldCount || f.at(0) != CourseTag || f.at(1).isEmpty())
        return std::nullopt;
    if (f.at(3) != LineKind && f.at(3) != ScoreKind)
        return std::nullopt;
    const auto length = count(f.at(4)), climb = count(f.at(5)), limit = count(f.at(6)),
               penalty = count(f.at(7));
    if (!length || !climb || !limit || !penalty)
        return std::nullopt;
    Course &c = p.course;
    c.name = f.at(1);
    c.classes = f.at(2).split(u',', Qt::SkipEmptyParts);
    c.kind = f.at(3) == ScoreKind ? Course::Kind::Score : Course::Kind::Line;
    c.length = *length;
    c.climb = *climb;
    c.timeLimitSeconds = *limit;
    c.penaltyPerMinute = *penalty;
    c.day = f.at(8);
    // Empty parts are skipped, so an empty field gives a course without controls.
    for (const QString &word : f.at(9).split(u' ', Qt::SkipEmptyParts)) {
        const auto control = parseControl(word);
        if (!control)
            return std::nullopt;
        c.controls.append(*control);
    }
    return p;
}

} // namespace CourseLine

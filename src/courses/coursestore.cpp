/*
 * Keeps the courses in a text file that is only ever added to: saving and removing append lines,
 * and reading replays all lines in order to get the current list. append() is the one way to write
 * and refresh() the one way to read, the latter skipping the work while the file's size and time
 * stay the same. An empty path means that no database is open.
 */
#include "coursestore.h"

#include "eventpump.h"
#include "filelock.h"
#include "sharedappend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The lines of `bytes` that are whole (ended by LF), without their CR LF.
QStringList wholeLines(const QByteArray &bytes) {
    // Text after the last LF is left out, as another writer may not have finished it. It is picked
    // up once the LF arrives and the size changes.
    QStringList lines;
    qsizetype from = 0;
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n', from)) {
        QByteArray line = bytes.mid(from, end - from);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(QString::fromUtf8(line));
        from = end + 1;
    }
    return lines;
}

// The last line for a name wins. A changed course keeps its place in the list, a new one goes to
// the end, and deleting an unknown name does nothing.
void applyLine(const CourseLine::Parsed &line, QList<Course> &courses) {
    const auto same = [&](const Course &c) { return c.name == line.course.name; };
    const auto at = std::find_if(courses.begin(), courses.end(), same);
    if (line.deletes) {
        if (at != courses.end())
            courses.erase(at);
    } else if (at != courses.end()) {
        *at = line.course;
    } else {
        courses.append(line.course);
    }
}
} // namespace

QString CourseStore::PathFor(const QString &databasePath) {
    const QFileInfo db(databasePath);
    // Only the last suffix is replaced: "/data/club.spring.db" gives "/data/club.spring.courses".
    return db.absolutePath() + u'/' + db.completeBaseName() + QStringLiteral(".courses");
}

void CourseStore::setPath(const QString &path) {
    m_path = path;
    m_courses.clear();
    m_readSize = -1;
    m_readTime = {};
}

const QList<Course> &CourseStore::courses() {
    refresh();
    return m_courses;
}

bool CourseStore::refresh() {
    const QFileInfo info(m_path);
    // -1 stands for a missing file, to tell it from an empty one.
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime time = info.exists() ? info.lastModified() : QDateTime();
    if (size == m_readSize && time == m_readTime)
        return false;
    const QList<Course> before = m_courses;
    // Size and time were taken before the read, so a write landing in between shows as a change
    // next time.
    m_readSize = size;
    m_readTime = time;
    readFile();
    return m_courses != before;
}

void CourseStore::readFile() {
    m_courses.clear();
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    for (const QString &line : wholeLines(file.readAll()))
        if (const auto parsed = CourseLine::parse(line))
            applyLine(*parsed, m_courses);
}

std::optional<Course> CourseStore::find(const QString &name) {
    for (const Course &c : courses())
        if (c.name == name)
            return c;
    return std::nullopt;
}

bool CourseStore::save(const Course &course, const QString &replacing) {
    QStringList lines;
    const QString name = CourseLine::cleanName(course.name);
    // A renamed course needs its old name deleted, or both would be listed. Both lines go out in
    // one append, the deletion first.
    if (!replacing.isEmpty() && replacing != name)
        lines.append(CourseLine::formatDelete(replacing));
    lines.append(CourseLine::format(course));
    return append(lines);
}

bool CourseStore::saveAll(const QList<Course> &courses) {
    QStringList lines;
    for (const Course &c : courses)
        lines.append(CourseLine::format(c));
    return append(lines);
}

bool CourseStore::remove(const QString &name) {
    return append({CourseLine::formatDelete(name)});
}

bool CourseStore::append(const QStringList &lines) {
    m_error.clear();
    m_detail.clear();
    m_failure = Failure::None;
    const auto fail = [&](const QString &why, Failure failure = Failure::CannotWrite) {
        m_failure = failure;
        m_detail = why;
        m_error = QStringLiteral("The courses file \"%1\" cannot be written (%2).")
                      .arg(QDir::toNativeSeparators(m_path), why);
        return false;
    };
    if (m_path.isEmpty())
        return fail(QStringLiteral("no database is open"), Failure::NoFile);

    // All lines are gathered into one block for a single append, each ended so that wholeLines()
    // accepts it.
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    const SharedAppend appended =
        appendToSharedFile(m_path, m_path, bytes, m_pump, m_lockWaitMs, LockRetryMs);
    // A lock held elsewhere is reported apart from other write failures.
    if (!appended.ok())
        return fail(appended.why, appended.outcome == SharedAppend::Outcome::LockHeld
                                      ? Failure::LockHeld
                                      : Failure::CannotWrite);
    refresh();
    return true;
}

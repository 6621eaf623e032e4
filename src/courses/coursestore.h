#pragma once

#include "course.h"

#include <QDateTime>
#include <QList>
#include <QString>

class EventPump;

// The courses of an event, kept in a file of their own beside the database ("<event>.courses",
// UTF-8, one CourseLine per line and CR LF) and shared by every terminal using the folder. The
// file is only ever appended to: a saved course is a new line that takes the place of the
// course's earlier line, so a reader never sees a course half written. Appends take an exclusive
// lock beside the file (the database's kind of lock; one held elsewhere is waited for with the
// event pump running, up to a limit), end a line left unfinished by a terminal that died while
// writing, write whole lines and sync; a write that fails half way is cut back. Readers skip lines
// that do not parse, an unfinished last line included, and read the file again when it changed.
class CourseStore {
public:
    static constexpr int LockRetryMs = 300;
    static constexpr int DefaultLockWaitMs = 10000;

    explicit CourseStore(EventPump &pump)
        : m_pump(pump) {}

    // "<database's base name>.courses" in the database's folder.
    static QString PathFor(const QString &databasePath);

    // The courses file (none: no courses, nothing written).
    void setPath(const QString &path);
    QString path() const { return m_path; }
    void setLockWaitMs(int ms) { m_lockWaitMs = ms; }

    // The courses as the file holds them now, in the order they first appeared.
    const QList<Course> &courses();
    // Reads the file again if it changed since it was last read; true when the courses did.
    bool refresh();
    // The course of that name, if any.
    std::optional<Course> find(const QString &name);

    // Writes `course`; `replacing` names the course it was opened as, taken away when the name
    // changed. False with error() when nothing could be written.
    bool save(const Course &course, const QString &replacing = QString());
    // Writes several courses in one append (an import).
    bool saveAll(const QList<Course> &courses);
    bool remove(const QString &name);

    // Why the last write failed: no file given (no database open), the lock held elsewhere past
    // the wait, or the file not writable (detail() says why).
    enum class Failure { None, NoFile, LockHeld, CannotWrite };
    Failure failure() const { return m_failure; }
    QString detail() const { return m_detail; }
    QString error() const { return m_error; }

private:
    bool append(const QStringList &lines);
    void readFile();

    EventPump &m_pump;
    QString m_path;
    int m_lockWaitMs = DefaultLockWaitMs;
    QList<Course> m_courses;
    qint64 m_readSize = -1;
    QDateTime m_readTime;
    Failure m_failure = Failure::None;
    QString m_detail;
    QString m_error;
};

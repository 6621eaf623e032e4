#pragma once

// Target: orvanta_courses_ui (src/courses/ui.cmake).

#include "coursestore.h"
#include "pathdialog.h"

#include <QWidget>

class EventPump;
class QLabel;
class QListWidget;
class QTimer;
class QToolButton;
class TCourseEditor;

// The courses page (`CoursesTS`): the courses kept beside the open database, one row each (its
// name, classes and controls); a row opens the course in the course editor, the new course button
// an empty one, and the import button reads an IOF XML 3.0 CourseData file into the courses file.
// The list follows other terminals' saves while the page is shown.
class CoursesPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int FollowMs = 2000;

    explicit CoursesPage(EventPump &pump, QWidget *parent = nullptr);

    void setCourseEditor(TCourseEditor *editor);
    TCourseEditor *courseEditor() const { return m_editor; }
    void setPathDialog(PathDialog dialog) { m_pathDialog = std::move(dialog); }
    // The courses file beside that database (empty: none open).
    void setDatabasePath(const QString &databasePath);
    CourseStore &store() { return m_store; }

    QToolButton *addCourseButton() const { return m_addCourse; }
    QToolButton *importButton() const { return m_import; }
    QListWidget *courseList() const { return m_list; }
    // What the last import did, or why it did nothing.
    QLabel *importResult() const { return m_result; }
    // The row text of a course.
    static QString rowText(const Course &course);

public Q_SLOTS:
    void AddCourseClick();
    void OCAD8ImportClick();
    void CourseListClick(int row);
    // Reads the courses file again and shows its courses if they changed (`force`: always).
    void refreshList(bool force = false);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void tell(const QString &messageLabel, bool error, const QString &a = QString(),
              const QString &b = QString());

    CourseStore m_store;
    PathDialog m_pathDialog;
    QToolButton *m_addCourse = nullptr;
    QToolButton *m_import = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_result = nullptr;
    QTimer *m_follow = nullptr;
    TCourseEditor *m_editor = nullptr;
    bool m_emptyNote = false; // the result line says only that there are no courses
};

#pragma once

// Target: orvanta_courses_ui (src/courses/ui.cmake).

#include <QWidget>

class QToolButton;
class TCourseEditor;

// The courses page (`CoursesTS`): a new course opens the course editor; the import button has
// no action yet and stays off.
class CoursesPage : public QWidget {
    Q_OBJECT
public:
    explicit CoursesPage(QWidget *parent = nullptr);

    void setCourseEditor(TCourseEditor *editor) { m_editor = editor; }
    TCourseEditor *courseEditor() const { return m_editor; }

    QToolButton *addCourseButton() const { return m_addCourse; }
    QToolButton *importButton() const { return m_import; }

public Q_SLOTS:
    void AddCourseClick();

private:
    QToolButton *m_addCourse = nullptr;
    QToolButton *m_import = nullptr;
    TCourseEditor *m_editor = nullptr;
};

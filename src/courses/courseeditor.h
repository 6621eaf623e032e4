#pragma once

// Target: orvanta_courses_ui (src/courses/ui.cmake).

#include "courserules.h"

#include <QDialog>

class Captions;
class CoursePointModel;
class CourseStore;
class QLabel;
class QComboBox;
class QLineEdit;
class QListView;
class QToolButton;
class TCPointEditor;

// The course editor: the course's fields in a column on the left above the save and exit
// buttons, its points from start to finish on the right with the add and remove buttons, and
// an on-screen keyboard along the bottom. It sees the keys before its controls: Esc closes it,
// Enter closes it from the time limit, opens the point editor from the point list and goes on
// to the next control elsewhere. Save writes the course to the courses file (its "Number" is
// the course's name) and closes the editor; what keeps it from being saved is shown in red
// above the buttons, the editor staying open. Closing without saving keeps nothing.
class TCourseEditor : public QDialog {
    Q_OBJECT
public:
    // `keyboard`: the on-screen keyboard to lay along the bottom (the editor takes it; none:
    // no keyboard). The course type choices follow the `CourseType` caption.
    TCourseEditor(const Captions &captions, QWidget *keyboard, QWidget *parent = nullptr);
    ~TCourseEditor() override;

    // Where saved courses go (none: save only says that no database is open).
    void setCourseStore(CourseStore *store) { m_store = store; }

    // The point editor that the points open.
    void setPointEditor(TCPointEditor *editor) { m_pointEditor = editor; }
    TCPointEditor *pointEditor() const { return m_pointEditor; }

    // A new course: empty fields, the first course type, a start and a finish; shown modally,
    // returns when the editor is closed.
    void NewCourse();
    // The same without showing the editor.
    void prepareNewCourse();
    // A stored course in the boxes, shown modally; saving replaces it.
    void OpenCourse(const Course &course);
    void prepareCourse(const Course &course);

    void SaveBtnClick();
    // A control after the selected point, its code one above the course's highest, opened in
    // the point editor; the selected inner point taken away.
    void AddCPClick();
    void RemoveCPClick();
    // The message why the last save failed (empty after a save or a new course).
    QString saveProblem() const;

    // Opens the point editor for the selected point (none selected: nothing).
    void CPointsDblClick();
    void ExitBtnClick();

    int selectedPoint() const;
    void selectPoint(int row);
    const QStringList &points() const;

    QLineEdit *field(const QString &key) const;
    QComboBox *typeBox() const { return m_type; }
    QListView *pointList() const { return m_points; }
    QToolButton *addPointButton() const { return m_addCP; }
    QToolButton *removePointButton() const { return m_removeCP; }
    QToolButton *saveButton() const { return m_save; }
    QToolButton *exitButton() const { return m_exit; }
    QWidget *keyboard() const { return m_keyboard; }
    QLabel *problemLabel() const { return m_problem; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillCourseTypes();
    void fillBoxes(const CourseRules::EditorValues &values);
    CourseRules::EditorValues boxValues() const;
    void showProblem(const QString &messageLabel, const QString &detail = QString());
    QString message(const QString &labelName) const;
    void updatePointButtons();
    // The editor's handling of a key pressed on one of its controls: true when it took it.
    bool previewKey(int key, QWidget *focus);

    const Captions &m_captions;
    CoursePointModel *m_model = nullptr;
    QList<QLineEdit *> m_fields;
    QComboBox *m_type = nullptr;
    QListView *m_points = nullptr;
    QToolButton *m_addCP = nullptr;
    QToolButton *m_removeCP = nullptr;
    QToolButton *m_save = nullptr;
    QToolButton *m_exit = nullptr;
    QWidget *m_keyboard = nullptr;
    TCPointEditor *m_pointEditor = nullptr;
    QLabel *m_problem = nullptr;
    CourseStore *m_store = nullptr;
    QString m_openedName; // the stored course in the boxes (empty: a new course)
};

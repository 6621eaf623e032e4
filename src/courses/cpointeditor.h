#pragma once

// Target: orvanta_courses_ui (src/courses/ui.cmake).

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The control point editor: the point's type (fixed for the start and the finish; a control or a
// free-order block's start or end for the others), then the name and coordinate panel `PanelSF`
// (a control's name is its station code, with its points on a score course) and the block panel
// `PanelFB`, and the save and exit buttons. Save closes it with the point's line as edited; exit
// and the close box leave the line as it was. The type names are the captions of its hidden
// labels (START_L, FINISH_L, ...), so that they are translated with the window.
class TCPointEditor : public QDialog {
    Q_OBJECT
public:
    explicit TCPointEditor(QWidget *parent = nullptr);

    // Sets the editor up for point `index` of a course of `count` points and shows it,
    // modally; returns when it is closed.
    void openPoint(int index, int count);
    // The same set-up without showing it.
    void preparePoint(int index, int count);
    // Sets the editor up for that point with the values of its point line, shows it modally and
    // gives the line as saved (nothing when it was closed without saving).
    std::optional<QString> editPoint(int index, int count, const QString &line);
    void preparePointLine(int index, int count, const QString &line);
    // The point line as the boxes now give it.
    QString editedLine() const;

    void SaveBtnClick();

    // The caption of the hidden label that names a point type (CourseRules::StartLabel, ...).
    QString typeName(const QString &labelName) const;

    QComboBox *typeBox() const { return m_type; }
    QWidget *panelSF() const { return m_panelSF; }
    QWidget *panelFB() const { return m_panelFB; }
    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *xBox() const { return m_x; }
    QLineEdit *yBox() const { return m_y; }
    QLineEdit *blockBox() const { return m_block; }
    QLineEdit *pointsBox() const { return m_points; }
    QToolButton *saveButton() const { return m_save; }
    QToolButton *exitButton() const { return m_exit; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QComboBox *m_type = nullptr;
    QWidget *m_panelSF = nullptr;
    QWidget *m_panelFB = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_x = nullptr;
    QLineEdit *m_y = nullptr;
    QLineEdit *m_block = nullptr;
    QLineEdit *m_points = nullptr;
    QString m_line;
    QStringList m_kinds; // the point kind of each type box item
    bool m_saved = false;
    QToolButton *m_save = nullptr;
    QToolButton *m_exit = nullptr;
};

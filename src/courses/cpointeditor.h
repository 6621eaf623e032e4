#pragma once

// Target: orvanta_courses_ui (src/courses/ui.cmake).

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The control point editor: the point's type (fixed, shown only), then the name and coordinate
// panel `PanelSF` and the block panel `PanelFB`, and the save and exit buttons, which do
// nothing: the window is closed with its close box. Its values are forgotten; nothing reads
// them. The type names are the captions of its hidden labels (START_L, FINISH_L, ...), so that
// they are translated with the window.
class TCPointEditor : public QDialog {
    Q_OBJECT
public:
    explicit TCPointEditor(QWidget *parent = nullptr);

    // Sets the editor up for point `index` of a course of `count` points and shows it,
    // modally; returns when it is closed.
    void openPoint(int index, int count);
    // The same set-up without showing it.
    void preparePoint(int index, int count);

    // The caption of the hidden label that names a point type (CourseRules::StartLabel, ...).
    QString typeName(const QString &labelName) const;

    QComboBox *typeBox() const { return m_type; }
    QWidget *panelSF() const { return m_panelSF; }
    QWidget *panelFB() const { return m_panelFB; }
    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *xBox() const { return m_x; }
    QLineEdit *yBox() const { return m_y; }
    QLineEdit *blockBox() const { return m_block; }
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
    QToolButton *m_save = nullptr;
    QToolButton *m_exit = nullptr;
};

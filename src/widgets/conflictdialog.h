#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QButtonGroup;
class QPushButton;

// The question after a save met fields that another terminal changed too: one row per field
// with its caption and two large buttons, the other terminal's value and the one typed here.
// Save is enabled once every row has a choice; Back (or closing the window) answers nothing.
class ConflictDialog : public QDialog {
    Q_OBJECT
public:
    struct Row {
        QString who;   // the competitor, shown above its fields
        QString field; // the field's caption
        QString theirs;
        QString mine;
    };
    struct Texts {
        QString title;
        QString intro;
        QString theirs; // above the other terminal's values
        QString mine;   // above this terminal's values
        QString save;
        QString back;
    };
    // Touch-sized: every button at least this high.
    static constexpr int ButtonHeight = 44;

    ConflictDialog(const Texts &texts, const std::vector<Row> &rows, QWidget *parent = nullptr);

    // Per row, whether the value typed here was chosen (valid once Save is enabled).
    std::vector<bool> mineChosen() const;
    bool complete() const;
    // The value buttons of a row (0: theirs, 1: mine), and Save and Back, for tests.
    QPushButton *valueButton(int row, int side) const;
    QPushButton *saveButton() const { return m_save; }
    QPushButton *backButton() const { return m_back; }

private:
    void updateSave();

    std::vector<QButtonGroup *> m_groups;
    QPushButton *m_save = nullptr;
    QPushButton *m_back = nullptr;
};

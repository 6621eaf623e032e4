#pragma once

// Target: orvanta_lists_ui (src/lists/ui.cmake).

#include "importgridmodel.h"

#include <QDialog>
#include <QHeaderView>
#include <QStyledItemDelegate>

class Captions;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

// Paints the import grid's cells on their shade, bold in the fixed column, the text 2 pixels
// from the left and 4 from the top.
class ImportCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

// The header row of the import grid, painted as the cells are, in bold.
class ImportHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit ImportHeaderView(QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

// The import window: the pasted rows in a grid under the header row that maps the columns, the
// header chooser shown over a clicked header cell, the three ways rows meet the competitors,
// "Header in first line" and "Surname and name in one cell". The caller sets the title,
// prepares it with the rows and runs it; OK (`SaveBtn`) sets the title to "OK" and closes, any
// other close leaves the title as it was. While no column is mapped, OK says so in red and the
// window stays.
class TImport_box : public QDialog {
    Q_OBJECT
public:
    explicit TImport_box(const Captions &captions, QWidget *parent = nullptr);

    // The rows, the options and the captions made ready before the window shows.
    void prepare(const TextTable::Rows &rows, const QString &title);
    // Runs the window modally; true when it was closed with OK.
    bool confirm();

    const ImportGrid &grid() const { return m_model.grid(); }
    ImportGridModel &model() { return m_model; }
    QTableView *table() const { return m_sg; }
    QComboBox *headerChooser() const { return m_header; }
    QCheckBox *headerIncludedBox() const { return m_headerInc; }
    QCheckBox *combinedNamesBox() const { return m_combined; }
    QRadioButton *addButton() const { return m_add; }
    QRadioButton *numberButton() const { return m_byNumber; }
    QRadioButton *indexButton() const { return m_byIndex; }
    QRadioButton *personButton() const { return m_byPerson; }
    // The line that says why OK did not close the window (no column mapped).
    QLabel *messageLine() const { return m_message; }
    QPushButton *okButton() const { return m_save; }
    QPushButton *exitButton() const { return m_exit; }

    // The widest rows looked at to size a column.
    static constexpr int SizedRows = 5000;

public Q_SLOTS:
    void HeaderIncClick();
    void SGFixedCellClick(int column, int row);
    void HeaderChange();
    void SaveBtnClick();
    void ExitBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showOptions();
    void sizeColumns();
    void hideChooser();

    const Captions &m_captions;
    ImportGridModel m_model;
    QTableView *m_sg;
    QComboBox *m_header;
    int m_chooserColumn = -1;
    bool m_pendingShow = false;
    QGroupBox *m_options;
    QRadioButton *m_add;
    QRadioButton *m_byNumber;
    QRadioButton *m_byIndex;
    QRadioButton *m_byPerson;
    QLabel *m_message;
    QCheckBox *m_headerInc;
    QCheckBox *m_combined;
    QPushButton *m_save;
    QPushButton *m_exit;
};

#pragma once

// Target: orvanta_lists_ui (src/lists/ui.cmake).

#include "summarymodel.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

class Captions;
class QCheckBox;
class QComboBox;
class QToolButton;
class ShownList;
class TCompetitorTable;

// Draws one grid cell: grey header row, a two-tone header column, alternating body rows, bold
// row 1 and column 1, centred text, and the navy frame of the current cell.
void drawSummaryCell(QPainter &painter, const QRect &rect, const QString &text, int gridRow,
                     int gridColumn, bool current, const QFont &font);

// The header row or column of the grid, painted like the grid's cells; its sections are grid
// row 0 (horizontal) or column 0 (vertical). Its thickness (a vertical one's width, a horizontal
// one's height) is what setThickness asks.
class SummaryHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit SummaryHeader(Qt::Orientation orientation, QWidget *parent = nullptr);
    void setThickness(int thickness);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    int m_thickness = 0;
};

class SummaryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SummaryDelegate(QAbstractItemView *view);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QAbstractItemView *m_view;
};

// The grid `CompSG`: a table view over the summary model, its header row and column fixed while
// the body scrolls. A click on a header cell, and a body cell becoming current (a click, or the
// keyboard), are reported in grid coordinates; moving the current cell from code is not.
class SummaryGrid : public QTableView {
    Q_OBJECT
public:
    explicit SummaryGrid(SummaryModel &model, QWidget *parent = nullptr);

    // Makes a body cell current without reporting it.
    void moveCurrent(int gridRow, int gridColumn);
    // Column 0 as wide as the widest row value, never narrower than the other columns.
    void fitHeaderColumn();

Q_SIGNALS:
    void headerCellClicked(int gridRow, int gridColumn);
    void bodyCellChosen(int gridRow, int gridColumn);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SummaryModel &m_model;
    SummaryHeader *m_top;
    SummaryHeader *m_side;
    bool m_moving = false;
    bool m_mouseDown = false;
};

// The summary table of the competitors page's right half: the choosers `InRowsCB` ("In rows:"),
// `InColumnsCB` ("In columns:"), `InCellsCB` ("In cells:", item 0 "Total" for counts), the box
// `ShowTotalCB` ("Total"), the copy button `SGcopy` and the grid `CompSG`. Clicks on the grid
// filter the page's shown list.
class SummaryPanel : public QWidget {
    Q_OBJECT
public:
    // The table, the list and the captions must outlive the panel.
    SummaryPanel(const TCompetitorTable &table, ShownList &list, const Captions &captions,
                 QWidget *parent = nullptr);

    void setLocale(const QLocale &locale) { m_model.setLocale(locale); }
    const SummaryModel &model() const { return m_model; }
    SummaryGrid *grid() const { return m_grid; }
    QComboBox *rowsBox() const { return m_rows; }
    QComboBox *columnsBox() const { return m_columns; }
    QComboBox *cellsBox() const { return m_cells; }
    QCheckBox *totalBox() const { return m_total; }
    QToolButton *copyButton() const { return m_copy; }
    // What the choosers and the "Total" box say now.
    SummaryTable::Settings chosenSettings() const;
    // The row field the last rebuild used.
    QString rowField() const { return m_model.summary().settings().rowField; }

public Q_SLOTS:
    // Builds the table again from every competitor. The one hook for whatever changed the
    // competitors (loads, the editor, bulk tools); the choosers call it too.
    void InRowsCBChange();
    // A click on a header cell of the grid.
    void CompSGFixedCellClick(int gridColumn, int gridRow);
    // A body cell became the grid's current cell.
    void CompSGClick();
    // The grid to the clipboard, every row from the header down.
    void SGcopyClick();

Q_SIGNALS:
    // The row field changed: the list shows it at the end of its year lines (the list is
    // rebuilt right after).
    void rowFieldChanged(const QString &fieldKey);
    // The search box should take the focus (where the page is the visible one).
    void searchFocusWanted();

private:
    void rowFieldChosen();
    void fillBoxes();

    ShownList &m_list;
    const Captions &m_captions;
    SummaryModel m_model;
    QComboBox *m_rows = nullptr;
    QComboBox *m_columns = nullptr;
    QComboBox *m_cells = nullptr;
    QCheckBox *m_total = nullptr;
    QToolButton *m_copy = nullptr;
    SummaryGrid *m_grid = nullptr;
};

#pragma once

// Target: orvanta_lists_ui (src/lists/ui.cmake).

#include <QListView>
#include <QStyledItemDelegate>

#include <functional>

class CompetitorListModel;
class ShownList;
class TCompetitorTable;

// Draws one row of the competitor list from the competitor's current fields: the number, the
// surname over the name, the class, the year and country (and the summary table's row field)
// over the club, and the start time with the start group at the right. Sizes follow the row
// height, the fonts shrink until each text fits its room, and every second row is tinted.
class CompetListDrawItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr unsigned EvenRowColour = 0xEEEEEE;
    static constexpr unsigned OddRowColour = 0xFFFFFF;
    static constexpr unsigned SelectedRowColour = 0x000080;
    // A row another terminal changed a moment ago: its background, and on the selected row
    // a frame round it.
    static constexpr unsigned ChangedElsewhereColour = 0xFFD54F;

    // The fields the row shows anyway: an extra field among them adds nothing.
    static bool showsAnyway(const QString &fieldKey);

    CompetListDrawItem(const TCompetitorTable &table, QObject *parent = nullptr);

    // The field whose value ends the year line (the summary table's row field), or empty.
    void setExtraField(const QString &fieldKey) { m_extraField = fieldKey; }
    QString extraField() const { return m_extraField; }
    // While it answers true the table is being rewritten elsewhere: rows draw no texts.
    void setTableBusy(std::function<bool()> busy) { m_busy = std::move(busy); }

    // The year line of a row: year, a space, country, and a space and the extra field's value
    // where the extra field is one the row does not show anyway.
    QString yearLine(int tableRow) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The largest point size from `points` down at which `text` is no wider than `limit`.
    static int fittingPointSize(QFont font, const QString &text, int points, int limit);

private:
    const TCompetitorTable &m_table;
    QString m_extraField;
    std::function<bool()> m_busy;
};

// The competitor list (`CompetList`): one row per key of the shown list, drawn by
// CompetListDrawItem, all rows one twelfth of the list's width high. Its current row is the
// shown list's selected row, both ways.
class CompetList : public QListView {
    Q_OBJECT
public:
    CompetList(const TCompetitorTable &table, ShownList &shown, QWidget *parent = nullptr);

    CompetListDrawItem *drawItem() const { return m_draw; }
    CompetitorListModel *listModel() const { return m_model; }
    // The height of every row: list width / 12.
    int rowHeight() const { return m_rowHeight; }
    // Where row `row` is drawn, in the viewport's coordinates.
    QRect rowRect(int row) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void showSelected(int row);
    // Across a change that follows the table, the row the user looks at (the selected one
    // when it is in sight, else the top one) stays where it is drawn.
    void rememberPlace();
    void restorePlace();

    ShownList &m_shown;
    CompetitorListModel *m_model = nullptr;
    CompetListDrawItem *m_draw = nullptr;
    int m_rowHeight = 1;
    // While the model follows a change of the shown list, the view's current row moves by
    // itself; the shown list sets its own selected row right after.
    bool m_following = false;
    QString m_placeKey;
    int m_placeTop = 0;
};

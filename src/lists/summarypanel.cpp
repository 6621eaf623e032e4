/*
 * Paints the summary grid and joins it to the choosers above it and to the competitor list. A new
 * choice is read by chosenSettings, rebuilds the model, and is followed by a fresh fit of the
 * header column, whose width depends on the new values. In the other direction, the grid turns
 * mouse and keyboard events into signals in grid coordinates, and the panel passes these to
 * SummaryFilter, which changes the shown list. Two flags in the grid decide when a change of the
 * current cell is reported, so that moves from code filter nothing and a mouse click is reported
 * on release.
 */
#include "summarypanel.h"

#include "captions.h"
#include "shownlist.h"
#include "summaryfilter.h"
#include "texttable.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QColor kHeaderGrey(222, 222, 222);
const QColor kHeaderLight(239, 239, 239);
const QColor kBodyGrey(238, 238, 238);
const QColor kNavy(0, 0, 128);

constexpr int TouchSize = 48;

// The row is tested before the column, so the corner takes the plain header grey. Stripes follow
// the grid row's parity: row 1 is light in the header column and white in the body, row 2 is grey
// in both.
QColor background(int gridRow, int gridColumn) {
    if (gridRow == 0)
        return kHeaderGrey;
    if (gridColumn == 0)
        return gridRow % 2 == 0 ? kHeaderGrey : kHeaderLight;
    return gridRow % 2 == 0 ? kBodyGrey : QColor(Qt::white);
}

// Bold goes by position alone, whether or not row 1 and column 1 hold totals. Header cells count
// too: (0, 1) and (1, 0) are bold, which fitHeaderColumn has to allow for when it measures.
QFont cellFont(const QFont &font, int gridRow, int gridColumn) {
    QFont f = font;
    f.setBold(gridRow == 1 || gridColumn == 1);
    return f;
}

// Room left and right of a cell's text.
constexpr int TextMargin = 6;

} // namespace

// Both the headers and the delegate draw through here, which keeps the two alike. Font, pen and
// brush are changed on the caller's painter, so its state is saved first and restored at the end.
void drawSummaryCell(QPainter &painter, const QRect &rect, const QString &text, int gridRow,
                     int gridColumn, bool current, const QFont &font) {
    painter.save();
    painter.fillRect(rect, background(gridRow, gridColumn));
    const QFont f = cellFont(font, gridRow, gridColumn);
    painter.setFont(f);
    painter.setPen(Qt::black);
    // Measured with the cell's own font, as bold text runs wider. A cell 64 pixels wide leaves 64
    // - 2 * 6 = 52 for the text before it is cut with an ellipsis.
    const QString shown =
        QFontMetrics(f).elidedText(text, Qt::ElideRight, rect.width() - 2 * TextMargin);
    painter.drawText(rect, Qt::AlignCenter, shown);
    if (current) {
        painter.setPen(kNavy);
        painter.setBrush(Qt::NoBrush);
        // One pixel inside the border; drawRect covers width + 1 pixels.
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
    painter.restore();
}

SummaryHeader::SummaryHeader(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent) {
    // A header created by hand is not clickable by default, and sectionClicked, on which the
    // grid's header clicks rest, is sent for clickable sections only.
    setSectionsClickable(true);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
}

void SummaryHeader::setThickness(int thickness) {
    if (thickness == m_thickness)
        return;
    m_thickness = thickness;
    updateGeometry();
}

// Only the dimension across the header is replaced; the length stays as Qt works it out. A
// thickness of 0, the initial value, means none was asked for and leaves Qt's hint whole.
QSize SummaryHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    if (m_thickness > 0) {
        if (orientation() == Qt::Vertical)
            size.setWidth(m_thickness);
        else
            size.setHeight(m_thickness);
    }
    return size;
}

// Sections count from 0 but grid rows and columns of values from 1, so section 0 of the horizontal
// header is painted as cell (0, 1) and section 0 of the vertical one as (1, 0). A header cell is
// never drawn as current.
void SummaryHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    if (!model())
        return;
    const bool horizontal = orientation() == Qt::Horizontal;
    const QString text = model()->headerData(logicalIndex, orientation()).toString();
    drawSummaryCell(*painter, rect, text, horizontal ? 0 : logicalIndex + 1,
                    horizontal ? logicalIndex + 1 : 0, false, font());
    // The grid's lines along the header too.
    painter->save();
    // The view draws grid lines in its body only, so each section adds its own right and bottom
    // edge.
    painter->setPen(QColor(Qt::gray));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}

// The view is also the parent, so it deletes the delegate and the stored pointer stays good for
// the delegate's life.
SummaryDelegate::SummaryDelegate(QAbstractItemView *view)
    : QStyledItemDelegate(view)
    , m_view(view) {}

// Selection and focus in the option are not looked at: the frame depends only on the view's
// current index, so it stays when the grid loses the focus.
void SummaryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const {
    drawSummaryCell(*painter, option.rect, index.data().toString(), SummaryModel::gridRow(index),
                    SummaryModel::gridColumn(index), index == m_view->currentIndex(), option.font);
}

SummaryGrid::SummaryGrid(SummaryModel &model, QWidget *parent)
    : QTableView(parent)
    , m_model(model)
    , m_top(new SummaryHeader(Qt::Horizontal, this))
    , m_side(new SummaryHeader(Qt::Vertical, this)) {
    // Both headers go in before the signals are cut further down, because installing a header is
    // what makes the view connect to it.
    setHorizontalHeader(m_top);
    setVerticalHeader(m_side);
    setModel(&model);
    setItemDelegate(new SummaryDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setGridStyle(Qt::SolidLine);
    const QFontMetrics metrics(font());
    // Lower bounds keep cells large enough under a small font. With characters 8 pixels wide on
    // average a column gets max(64, 72) = 72; with a font 16 high a row gets max(36, 30) = 36.
    m_top->setDefaultSectionSize(std::max(64, metrics.averageCharWidth() * 9));
    m_side->setDefaultSectionSize(std::max(36, metrics.height() + 14));
    m_top->setThickness(m_side->defaultSectionSize()); // the header row as high as the others
    m_top->setMinimumSectionSize(16);

    // Pressing a header would make a cell of its row or column current (and so filter by that
    // cell); a header click filters by itself instead.
    for (QHeaderView *header :
         {static_cast<QHeaderView *>(m_top), static_cast<QHeaderView *>(m_side)}) {
        disconnect(header, &QHeaderView::sectionPressed, this, nullptr);
        disconnect(header, &QHeaderView::sectionEntered, this, nullptr);
    }
    // Section numbers become grid coordinates here: section 2 of the top header is reported as (0,
    // 3), the same section of the side header as (3, 0).
    connect(m_top, &QHeaderView::sectionClicked, this,
            [this](int section) { Q_EMIT headerCellClicked(0, section + 1); });
    connect(m_side, &QHeaderView::sectionClicked, this,
            [this](int section) { Q_EMIT headerCellClicked(section + 1, 0); });
    // The corner button would select everything: it is the corner cell here.
    if (auto *corner = findChild<QAbstractButton *>()) {
        disconnect(corner, nullptr, this, nullptr);
        connect(corner, &QAbstractButton::clicked, this,
                [this] { Q_EMIT headerCellClicked(0, 0); });
        QPalette palette = corner->palette();
        palette.setColor(QPalette::Button, kHeaderGrey);
        palette.setColor(QPalette::Window, kHeaderGrey);
        corner->setPalette(palette);
    }
}

// Header coordinates and cells outside the grid are ignored, since indexOfCell then yields an
// invalid index: grid row 0 would be view row -1.
void SummaryGrid::moveCurrent(int gridRow, int gridColumn) {
    const QModelIndex target = m_model.indexOfCell(gridRow, gridColumn);
    if (!target.isValid())
        return;
    // setCurrentIndex calls currentChanged before it returns, so the flag needs to cover just
    // these two calls. Without it a move made after a filter would filter again.
    m_moving = true;
    setCurrentIndex(target);
    scrollTo(target);
    m_moving = false;
}

// Measures every row value, so it has to run again after each rebuild and its cost grows with the
// number of rows. A widest text of 120 pixels asks for 120 + 2 * 6 = 132.
void SummaryGrid::fitHeaderColumn() {
    const SummaryTable &summary = m_model.summary();
    const QFontMetrics plain(font());
    int width = m_top->defaultSectionSize();
    for (const QString &value : summary.rowValues())
        width = std::max(width, plain.horizontalAdvance(value) + 2 * TextMargin);
    // With totals on, grid row 1 is the total's header and is drawn bold, so its caption is
    // measured in bold rather than with the plain metrics used above.
    if (summary.totalsShown())
        width = std::max(width, QFontMetrics(cellFont(font(), 1, 0))
                                        .horizontalAdvance(summary.settings().totalCaption) +
                                    2 * TextMargin);
    // Rows without totals: the first value row is drawn bold.
    else if (!summary.rowValues().isEmpty())
        width = std::max(
            width,
            QFontMetrics(cellFont(font(), 1, 0)).horizontalAdvance(summary.rowValues().first()) +
                2 * TextMargin);
    m_side->setThickness(width);
}

// Keyboard moves are reported at once. A model reset leaves no valid current cell, which is not
// reported either.
void SummaryGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    // A press that moves the current cell reports it on release.
    if (!m_moving && !m_mouseDown && current.isValid())
        Q_EMIT bodyCellChosen(SummaryModel::gridRow(current), SummaryModel::gridColumn(current));
}

void SummaryGrid::mousePressEvent(QMouseEvent *event) {
    // Set before the base class handles the press, because that call may move the current cell and
    // so run currentChanged.
    m_mouseDown = true;
    QTableView::mousePressEvent(event);
}

// Comparing with the current cell, not with a change of it, means that a click on the cell that is
// already current filters again. A release over empty space or over another cell reports nothing.
void SummaryGrid::mouseReleaseEvent(QMouseEvent *event) {
    QTableView::mouseReleaseEvent(event);
    m_mouseDown = false;
    const QModelIndex at = indexAt(event->position().toPoint());
    const QModelIndex current = currentIndex();
    if (at.isValid() && at == current)
        Q_EMIT bodyCellChosen(SummaryModel::gridRow(current), SummaryModel::gridColumn(current));
}

// The order of steps matters: the boxes are filled, then set to the default fields, and only then
// connected, so none of this starts a rebuild. The single rebuild at the end uses the finished
// choices.
SummaryPanel::SummaryPanel(const TCompetitorTable &table, ShownList &list, const Captions &captions,
                           QWidget *parent)
    : QWidget(parent)
    , m_list(list)
    , m_captions(captions)
    , m_model(table) {
    setObjectName(QStringLiteral("SummaryPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *choosers = new QGridLayout;
    choosers->setHorizontalSpacing(6);
    // Each chooser takes two layout columns, its label at the given column and its box in the
    // next. That is why the second one in a row starts at column 2 and the stretch goes to columns
    // 1 and 3.
    const auto chooser = [&](const char *name, const char *labelName, const QString &caption,
                             int row, int column) {
        auto *label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(labelName));
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setMinimumHeight(TouchSize);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        label->setBuddy(box);
        choosers->addWidget(label, row, column, Qt::AlignRight | Qt::AlignVCenter);
        choosers->addWidget(box, row, column + 1);
        return box;
    };
    m_rows = chooser("InRowsCB", "InRowsLabel", QStringLiteral("In rows:"), 0, 0);
    m_columns = chooser("InColumnsCB", "InColumnsLabel", QStringLiteral("In columns:"), 0, 2);
    m_cells = chooser("InCellsCB", "InCellsLabel", QStringLiteral("In cells:"), 1, 0);
    m_total = new QCheckBox(QStringLiteral("Total"), this);
    m_total->setObjectName(QStringLiteral("ShowTotalCB"));
    m_total->setChecked(true);
    m_total->setMinimumHeight(TouchSize);
    m_copy = new QToolButton(this);
    m_copy->setObjectName(QStringLiteral("SGcopy"));
    m_copy->setText(QStringLiteral("Copy"));
    m_copy->setToolTip(QStringLiteral("Copy the table"));
    m_copy->setMinimumSize(TouchSize, TouchSize);
    m_copy->setFocusPolicy(Qt::NoFocus);
    auto *boxAndCopy = new QHBoxLayout;
    boxAndCopy->addWidget(m_total);
    boxAndCopy->addStretch(1);
    boxAndCopy->addWidget(m_copy);
    choosers->addLayout(boxAndCopy, 1, 2, 1, 2);
    choosers->setColumnStretch(1, 1);
    choosers->setColumnStretch(3, 1);
    layout->addLayout(choosers);
    m_grid = new SummaryGrid(m_model, this);
    m_grid->setObjectName(QStringLiteral("CompSG"));
    layout->addWidget(m_grid, 1);

    fillBoxes();
    const QStringList &keys = m_captions.fieldLists().FieldKeys();
    const SummaryTable::Settings defaults;
    // A box's position stands for the key at the same position in the field list, so names and
    // keys must run in the same order.
    m_rows->setCurrentIndex(int(keys.indexOf(defaults.rowField)));
    m_columns->setCurrentIndex(int(keys.indexOf(defaults.columnField)));
    m_cells->setCurrentIndex(0);

    // The row field has a slot of its own because the competitor list depends on it as well; the
    // other two fields concern the grid alone.
    connect(m_rows, &QComboBox::currentIndexChanged, this, &SummaryPanel::rowFieldChosen);
    connect(m_columns, &QComboBox::currentIndexChanged, this, &SummaryPanel::InRowsCBChange);
    connect(m_cells, &QComboBox::currentIndexChanged, this, &SummaryPanel::InRowsCBChange);
    connect(m_copy, &QToolButton::clicked, this, &SummaryPanel::SGcopyClick);
    // The signal carries row then column while the slot takes column then row, hence the swap.
    connect(m_grid, &SummaryGrid::headerCellClicked, this,
            [this](int row, int column) { CompSGFixedCellClick(column, row); });
    // The signal's coordinates are dropped; the slot reads the grid's current cell instead, which
    // is the reported cell in both places that send the signal.
    connect(m_grid, &SummaryGrid::bodyCellChosen, this, &SummaryPanel::CompSGClick);
    connect(&m_captions, &Captions::captionsChanged, this, [this] {
        fillBoxes();
        InRowsCBChange();
    });
    m_model.rebuild(chosenSettings());
    m_grid->fitHeaderColumn();
}

// Signals are blocked because clearing and refilling a box changes its index and would start a
// rebuild for each step. The choice is kept by position, not by key. On the first call the boxes
// are empty and the index stays -1.
void SummaryPanel::fillBoxes() {
    const QStringList &names = m_captions.fieldLists().FieldNames();
    for (QComboBox *box : {m_rows, m_columns, m_cells}) {
        const QSignalBlocker blocker(box);
        const int index = box->currentIndex();
        box->clear();
        if (box == m_cells)
            box->addItem(m_total->text());
        box->addItems(names);
        box->setCurrentIndex(index);
    }
}

SummaryTable::Settings SummaryPanel::chosenSettings() const {
    const FieldLists &fields = m_captions.fieldLists();
    SummaryTable::Settings s;
    s.rowField = fields.keyAt(m_rows->currentIndex());
    s.columnField = fields.keyAt(m_columns->currentIndex());
    // The extra first item shifts this box by one: position 3 means the field at 2. Position 0, or
    // no choice at all, gives an empty key, which makes the table count competitors.
    s.cellField =
        m_cells->currentIndex() > 0 ? fields.keyAt(m_cells->currentIndex() - 1) : QString();
    s.showTotals = m_total->isChecked();
    s.totalCaption = m_total->text();
    return s;
}

void SummaryPanel::InRowsCBChange() {
    // The rebuild resets the model and loses the current cell, so its place is noted in grid
    // coordinates beforehand.
    const QModelIndex current = m_grid->currentIndex();
    const int row = current.isValid() ? SummaryModel::gridRow(current) : -1;
    const int column = current.isValid() ? SummaryModel::gridColumn(current) : -1;
    m_model.rebuild(chosenSettings());
    m_grid->fitHeaderColumn();
    // The grid may have shrunk: row 9 of a grid that now has 6 rows, header included, becomes row
    // 5. If only the header is left the result is row 0, which moveCurrent ignores. The move is
    // silent, so the list's filter stays as it is.
    if (row > 0 && column > 0)
        m_grid->moveCurrent(std::min(row, m_model.summary().rowCount() - 1),
                            std::min(column, m_model.summary().columnCount() - 1));
    Q_EMIT searchFocusWanted();
}

// The grid is rebuilt first because rowField() reads the settings of the last rebuild. The signal
// then goes out before the list is rebuilt, so listeners know the new field by that time.
void SummaryPanel::rowFieldChosen() {
    InRowsCBChange();
    Q_EMIT rowFieldChanged(rowField());
    m_list.rebuild();
}

// The list is filtered first, then the current cell moves without a report. The corner and the
// total headers return an invalid cell and leave the current one where it is.
void SummaryPanel::CompSGFixedCellClick(int gridColumn, int gridRow) {
    const SummaryFilter::Cell move =
        SummaryFilter::headerClick(m_list, m_model.summary(), gridRow, gridColumn);
    if (move.isValid())
        m_grid->moveCurrent(move.row, move.column);
    Q_EMIT searchFocusWanted();
}

void SummaryPanel::CompSGClick() {
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    SummaryFilter::cellClick(m_list, m_model.summary(), SummaryModel::gridRow(current),
                             SummaryModel::gridColumn(current));
    Q_EMIT searchFocusWanted();
}

// Takes the whole grid from the model, headers and totals included, however little of it is
// scrolled into view.
void SummaryPanel::SGcopyClick() {
    QGuiApplication::clipboard()->setText(
        TextTable::Write(m_model.summary().rows(), TextTable::ClipboardSeparator));
}

/*
 * Shows rows to be imported in a table and lets the user say which field each column holds and how
 * the rows are to be taken in. prepare() loads the rows and resets the controls, confirm() runs
 * the dialog, and showEvent() finishes the set-up at the first showing. A click on a heading lays
 * a combo box over it, and the choice goes into the model. After such a change the options are
 * evaluated, copied to the buttons by showOptions(), and the columns are measured again. The
 * window title carries the result: "OK" means accepted.
 */
#include "importbox.h"

#include "captions.h"
#include "importreport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Margins shared by the painting and by the row and column sizes; changing them changes both
// together.
constexpr int TextLeft = 2;
constexpr int TextTop = 4;

// Draws body cells and headings alike. Lines are drawn at the right and bottom only, since the
// neighbours supply the other sides; the table's own grid is switched off. save() and restore()
// keep the pen and font from reaching the next cell.
void paintCell(QPainter *painter, const QRect &rect, unsigned shade, bool bold, const QString &text,
               const QFont &base, const QPalette &palette) {
    painter->save();
    painter->fillRect(rect, QColor(QRgb(shade)));
    painter->setPen(palette.color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    QFont font = base;
    font.setBold(bold);
    painter->setFont(font);
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(rect.adjusted(TextLeft, TextTop, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}

QString captionOr(const Captions &captions, const char *label, const char *designed) {
    const QString text = captions.caption(QLatin1String(label));
    return text.isEmpty() ? QString::fromUtf8(designed) : text;
}

} // namespace

void ImportCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const {
    paintCell(painter, option.rect, index.data(ImportGridModel::ShadeRole).toUInt(),
              index.data(ImportGridModel::BoldRole).toBool(), index.data().toString(), option.font,
              option.palette);
}

ImportHeaderView::ImportHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
}

void ImportHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    if (!model())
        return;
    paintCell(
        painter, rect,
        model()->headerData(logicalIndex, Qt::Horizontal, ImportGridModel::ShadeRole).toUInt(),
        true, model()->headerData(logicalIndex, Qt::Horizontal).toString(), font(), palette());
}

TImport_box::TImport_box(const Captions &captions, QWidget *parent)
    : QDialog(parent)
    , m_captions(captions)
    , m_model(captions.fieldLists(), captionOr(captions, "IBindex", "Index")) {
    setObjectName(QStringLiteral("TImport_box"));
    resize(960, 600);

    m_sg = new QTableView(this);
    m_sg->setObjectName(QStringLiteral("SG"));
    auto *header = new ImportHeaderView(m_sg);
    m_sg->setHorizontalHeader(header);
    m_sg->setModel(&m_model);
    m_sg->setItemDelegate(new ImportCellDelegate(m_sg));
    m_sg->verticalHeader()->hide();
    m_sg->setShowGrid(false);
    m_sg->setSelectionMode(QAbstractItemView::NoSelection);
    m_sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sg->setWordWrap(false);
    const int rowHeight = QFontMetrics(font()).height() + 2 * TextTop;
    m_sg->verticalHeader()->setDefaultSectionSize(rowHeight);
    header->setFixedHeight(rowHeight);
    header->setSectionResizeMode(QHeaderView::Interactive);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { SGFixedCellClick(column, 0); });

    // A child of the table, so the geometry set in SGFixedCellClick() is in the table's
    // coordinates.
    m_header = new QComboBox(m_sg);
    m_header->setObjectName(QStringLiteral("Header"));
    m_header->hide();
    m_header->installEventFilter(this);
    // This signal comes from the user's choice only, so setting the current entry in
    // SGFixedCellClick() does not run HeaderChange().
    connect(m_header, &QComboBox::activated, this, &TImport_box::HeaderChange);

    m_options = new QGroupBox(this);
    m_options->setObjectName(QStringLiteral("ImportOptions"));
    m_add = new QRadioButton(m_options);
    m_add->setObjectName(QStringLiteral("Add"));
    m_byNumber = new QRadioButton(m_options);
    m_byNumber->setObjectName(QStringLiteral("RepByNum"));
    m_byIndex = new QRadioButton(m_options);
    m_byIndex->setObjectName(QStringLiteral("RepByInd"));
    m_byPerson = new QRadioButton(m_options);
    m_byPerson->setObjectName(QStringLiteral("RepByPers"));
    // Two rows of two, so that the Russian captions fit a 1024-pixel screen.
    auto *optionRows = new QGridLayout(m_options);
    optionRows->addWidget(m_add, 0, 0);
    optionRows->addWidget(m_byNumber, 0, 1);
    optionRows->addWidget(m_byPerson, 1, 0);
    optionRows->addWidget(m_byIndex, 1, 1);
    // clicked, not toggled: showOptions() sets these buttons from the grid, and that must not go
    // back into the model as a new mode.
    connect(m_add, &QRadioButton::clicked, this,
            [this] { m_model.setMode(ImportGrid::Mode::Add); });
    connect(m_byNumber, &QRadioButton::clicked, this,
            [this] { m_model.setMode(ImportGrid::Mode::ByNumber); });
    connect(m_byIndex, &QRadioButton::clicked, this,
            [this] { m_model.setMode(ImportGrid::Mode::ByIndex); });
    connect(m_byPerson, &QRadioButton::clicked, this,
            [this] { m_model.setMode(ImportGrid::Mode::ByPerson); });

    m_headerInc = new QCheckBox(this);
    m_headerInc->setObjectName(QStringLiteral("HeaderInc"));
    connect(m_headerInc, &QCheckBox::clicked, this, &TImport_box::HeaderIncClick);
    m_combined = new QCheckBox(this);
    m_combined->setObjectName(QStringLiteral("CombSurnN"));
    // toggled also follows setChecked(), so when prepare() unticks a ticked box the model hears of
    // it.
    connect(m_combined, &QCheckBox::toggled, this, [this](bool on) {
        m_model.setCombinedNames(on);
        showOptions();
    });
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("ImportMessage"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    m_message->hide();

    m_save = new QPushButton(QStringLiteral("OK"), this);
    m_save->setObjectName(QStringLiteral("SaveBtn"));
    m_save->setDefault(true);
    m_exit = new QPushButton(QStringLiteral("Exit"), this);
    m_exit->setObjectName(QStringLiteral("ExitBtn"));
    connect(m_save, &QPushButton::clicked, this, &TImport_box::SaveBtnClick);
    connect(m_exit, &QPushButton::clicked, this, &TImport_box::ExitBtnClick);
    for (QPushButton *b : {m_save, m_exit})
        b->setMinimumSize(120, 48);

    auto *boxes = new QVBoxLayout;
    boxes->addWidget(m_headerInc);
    boxes->addWidget(m_combined);
    // The options above the row of boxes and buttons: side by side they do not fit a narrow
    // screen in their Russian captions.
    auto *optionsRow = new QHBoxLayout;
    optionsRow->addWidget(m_options);
    optionsRow->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(boxes);
    bottom->addStretch(1);
    bottom->addWidget(m_save);
    bottom->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_sg, 1);
    layout->addWidget(m_message);
    layout->addLayout(optionsRow);
    layout->addLayout(bottom);
}

// Has to run before confirm(). The rows go into the model first, because the chooser's entries and
// the state of the boxes are then read from grid().
void TImport_box::prepare(const TextTable::Rows &rows, const QString &title) {
    hideChooser();
    m_model.setIndexCaption(captionOr(m_captions, "IBindex", "Index"));
    m_model.prepare(rows);
    m_options->setTitle(captionOr(m_captions, "IBset", "Import Options"));
    m_add->setText(captionOr(m_captions, "IBset1", "Add"));
    m_byNumber->setText(captionOr(m_captions, "IBset2", "Replace by number"));
    m_byIndex->setText(captionOr(m_captions, "IBset3", "Replace by index"));
    m_byPerson->setText(captionOr(m_captions, "IBset4", "Replace by person"));
    m_message->hide();
    m_headerInc->setText(captionOr(m_captions, "HeaderIncl", "Header in first line"));
    m_combined->setText(captionOr(m_captions, "CombSurnN", "Surname and name in one cell"));
    m_header->clear();
    m_header->addItems(grid().chooserItems());
    m_headerInc->setChecked(grid().headerIncluded());
    m_headerInc->setEnabled(grid().headerIncludedEnabled());
    m_combined->setChecked(false);
    // Also clears an "OK" left by an earlier run, which confirm() would take for a yes.
    setWindowTitle(title);
    showOptions();
    m_pendingShow = true;
}

bool TImport_box::confirm() {
    // Leaving by Exit or Escape keeps the title given to prepare(), which must therefore be a text
    // other than "OK".
    exec();
    return windowTitle() == QLatin1String("OK");
}

void TImport_box::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A window can be shown more than once, for example after being minimised. The flag lets the
    // first showing after prepare() do the work, and later ones leave the user's choices alone.
    if (!m_pendingShow)
        return;
    m_pendingShow = false;
    m_model.show();
    showOptions();
    sizeColumns();
}

void TImport_box::HeaderIncClick() {
    hideChooser();
    m_model.setHeaderIncluded(m_headerInc->isChecked());
    m_model.evaluateOptions();
    showOptions();
    sizeColumns();
}

void TImport_box::SGFixedCellClick(int column, int row) {
    // Only the heading row has a chooser, and the fixed column at the left has none.
    if (row != 0 || column < 0 || column >= grid().columnCount() ||
        (column == 0 && grid().hasFixedColumn()))
        return;
    QHeaderView *header = m_sg->horizontalHeader();
    const int frame = m_sg->frameWidth();
    m_chooserColumn = column;
    // Making the column current can scroll the table, so this comes before the section's position
    // is read.
    if (m_model.rowCount() > 0)
        m_sg->setCurrentIndex(m_model.index(0, column));
    // Matches without regard to case; a heading that is not among the entries gives -1 and leaves
    // the chooser without a selection.
    m_header->setCurrentIndex(m_header->findText(grid().headerCell(column), Qt::MatchFixedString));
    // The frame is added because section positions count from the viewport, which lies inside it.
    m_header->setGeometry(frame + header->sectionViewportPosition(column), frame,
                          header->sectionSize(column) + 2, m_header->sizeHint().height());
    m_header->show();
    m_header->raise();
    // eventFilter() hides the chooser when it loses the focus, so it has to get the focus first.
    m_header->setFocus();
}

void TImport_box::HeaderChange() {
    // Has to come before hideChooser(), which resets m_chooserColumn to -1.
    if (m_chooserColumn >= 0 && m_header->currentIndex() >= 0)
        m_model.setHeaderCell(m_chooserColumn, m_header->currentText());
    hideChooser();
    m_model.evaluateOptions();
    if (grid().anyColumnMapped())
        m_message->hide();
    showOptions();
    sizeColumns();
}

void TImport_box::SaveBtnClick() {
    // Without a mapped column the window stays open with the message, which HeaderChange() hides
    // once a column is mapped.
    if (!grid().anyColumnMapped()) {
        m_message->setText(ImportReport::nothingMapped().text(&m_captions));
        m_message->show();
        return;
    }
    setWindowTitle(QStringLiteral("OK"));
    accept();
}

void TImport_box::ExitBtnClick() {
    reject();
}

bool TImport_box::eventFilter(QObject *watched, QEvent *event) {
    // The chooser goes when the focus leaves it for anything but its own list.
    if (watched == m_header && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason &&
        m_header->isVisible())
        hideChooser();
    return QDialog::eventFilter(watched, event);
}

void TImport_box::hideChooser() {
    m_header->hide();
    m_chooserColumn = -1;
}

void TImport_box::showOptions() {
    const std::pair<QRadioButton *, ImportGrid::Option> options[] = {
        {m_add, grid().addOption()},
        {m_byNumber, grid().numberOption()},
        {m_byIndex, grid().indexOption()},
        {m_byPerson, grid().personOption()}};
    for (const auto &[button, option] : options) {
        // While a button is auto-exclusive, setChecked(false) on the checked one of its group has
        // no effect. Switching that off for the moment lets the buttons show just what the grid
        // says, even when none is checked.
        button->setAutoExclusive(false);
        button->setChecked(option.checked);
        button->setEnabled(option.enabled);
        button->setAutoExclusive(true);
    }
    m_headerInc->setChecked(grid().headerIncluded());
}

void TImport_box::sizeColumns() {
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics plain(font()), strong(bold);
    // Row 0 is the heading, hence the + 1: at most SizedRows rows of data are measured, and a
    // wider text further down does not widen its column.
    const int rows = std::min(grid().rowCount(), SizedRows + 1);
    for (int c = 0; c < grid().columnCount(); ++c) {
        const QFontMetrics &cells = c == 0 && grid().hasFixedColumn() ? strong : plain;
        int widest = strong.horizontalAdvance(grid().headerCell(c));
        for (int r = 1; r < rows; ++r)
            widest = std::max(widest, cells.horizontalAdvance(grid().cell(r, c)));
        // A margin on both sides and one pixel for the line at the right: a text 50 wide gives 2 +
        // 50 + 1 + 2 = 55.
        m_sg->setColumnWidth(c, TextLeft + widest + 1 + TextLeft);
    }
    m_sg->viewport()->update();
    m_sg->horizontalHeader()->viewport()->update();
}

/*
 * Three modal windows over the vacancies: one to pick a vacancy or ask for another action, one to
 * enter how many to add per class, one to tick those to delete. Each run fills the widgets from
 * the caller's data, shows the window and returns by way of its title: a result button writes its
 * result there, while cancelling leaves the starting title. The caller then reads the choice out
 * of the widgets, which keep their contents after closing. In the picking and deleting windows a
 * list item's text is the whole "|" line with the key last; the delegates paint only the readable
 * parts, so the key travels with the item unseen.
 */
#include "vacancywindows.h"

#include "caselesstext.h"
#include "numberedit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

// These serve both as button captions and as the results the windows close with. The results are
// passed on as these constants, so a caption changed at run time does not change what ask() gives
// or compares with.
const QString kOk = QStringLiteral("OK");
const QString kAdd = QStringLiteral("Add");
const QString kDelete = QStringLiteral("Delete");

// The colours carry no alpha; QColor::fromRgb ignores that byte and makes them opaque.
constexpr QRgb OddRow = 0xE0E0E0;
constexpr QRgb Selected = 0x000080;
constexpr QRgb HeaderRow = 0xC0C0C0;
constexpr int ItemHeight = 36;
// The one editable column of the add table. The order of the texts in setRows() must agree with
// it.
constexpr int AddColumn = 3;

// A result button: its click sets the window's title to `result` and closes the window.
void closesWith(QDialog *dialog, QPushButton *button, const QString &result) {
    // The lambda holds its own copy of `result`, and with the dialog as context the connection
    // ends when the dialog is destroyed.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, result] {
        dialog->setWindowTitle(result);
        dialog->accept();
    });
}

// Runs the window modally under its starting title; the title it closed with. The starting
// title is the one the window was made with, as the translation left it (`shown` keeps it from
// the first run on; a result button overwrites the window's title).
QString titleAfterRun(QDialog *dialog, QString &shown) {
    // Remembered once, so a translated title has to be in place before the first run; a title set
    // later is replaced by this one at the next run.
    if (shown.isEmpty())
        shown = dialog->windowTitle();
    // Without this a second run that is cancelled would still carry the result of the first, for
    // example "OK", and would be taken for a confirmation.
    dialog->setWindowTitle(shown);
    dialog->exec();
    return dialog->windowTitle();
}

// The object name is separate from the caption and stays the same when the caption changes.
// `parent` owns the button.
QPushButton *button(const QString &caption, const char *name, QWidget *parent) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(110, 44);
    return b;
}

// The row's background: white and light grey by turns, navy for the selected row (the system's
// highlight while the list has no focus, where asked); the text colour to go with it.
QColor paintRow(QPainter *painter, const QStyleOptionViewItem &option, int row, bool evenWhite,
                bool highlightWithoutFocus) {
    // Fills the background first and returns the ink, so callers must call it before they draw any
    // text and set the pen from its result.
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // The state flag belongs to the current item only, so the widget is asked as well: a selected
    // row counts as focused whenever its list has the focus.
    const bool focused = option.state.testFlag(QStyle::State_HasFocus) ||
                         (option.widget && option.widget->hasFocus());
    // With evenWhite, rows 0, 2, 4 are white and 1, 3, 5 grey; without it the other way round.
    QColor background = (row % 2 == 0) == evenWhite ? QColor(Qt::white) : QColor::fromRgb(OddRow);
    QColor ink = Qt::black;
    if (selected) {
        const bool system = highlightWithoutFocus && !focused;
        background = system ? option.palette.color(QPalette::Highlight) : QColor::fromRgb(Selected);
        ink = system ? option.palette.color(QPalette::HighlightedText) : QColor(Qt::white);
    }
    painter->fillRect(option.rect, background);
    return ink;
}

// A line split at "|" with its first two parts at their places: the first right-aligned to
// end at `firstEnd`, the second from `secondLeft`; `third` at `thirdLeft` when it is >= 0.
void paintParts(QPainter *painter, const QRect &r, const QStringList &parts, int firstEnd,
                int first, int secondLeft, int second, int thirdLeft, int third) {
    // value() gives an empty string for a part the line lacks, and trimming turns the " " of a
    // blank field into nothing, so short or blank lines paint empty columns.
    const auto at = [&](int i) { return parts.value(i).trimmed(); };
    // `firstEnd` can be negative in a very narrow row: a 40 pixel row in the delete window gives
    // 40 / 4 - 15 = -5, which is taken as 0.
    painter->drawText(QRect(r.left(), r.top(), std::max(0, firstEnd), r.height()),
                      Qt::AlignRight | Qt::AlignVCenter, at(first));
    // The second part stops 6 pixels before the third so that long text does not run into it; with
    // no third part it may use the rest of the row.
    const int secondRight = thirdLeft >= 0 ? thirdLeft - 6 : r.width();
    painter->drawText(
        QRect(r.left() + secondLeft, r.top(), std::max(0, secondRight - secondLeft), r.height()),
        Qt::AlignLeft | Qt::AlignVCenter, at(second));
    if (thirdLeft >= 0)
        painter->drawText(QRect(r.left() + thirdLeft, r.top(), r.width() - thirdLeft, r.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, at(third));
}

// The vacancies window's lists: a class item as text, a vacancy line as its number ending at a
// third of the row and its start time 15 pixels to the right of that.
class ReservesDelegate : public QStyledItemDelegate {
public:
    ReservesDelegate(bool vacancyLines, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_lines(vacancyLines) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // The view paints all its items with one painter, so the pen and font set here must be
        // undone before the next item.
        painter->save();
        painter->setPen(paintRow(painter, option, index.row(), true, true));
        painter->setFont(option.font);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect r = option.rect;
        if (m_lines) {
            // The parts are CLASS, NUMBER, START, key; the class is already chosen in the other
            // list and is not painted. In a row 300 wide the number ends at 100 and the start time
            // begins at 115.
            const int third = r.width() / 3;
            const QStringList parts = text.split(u'|');
            paintParts(painter, r, parts, third, 1, third + 15, 2, -1, -1);
        } else {
            painter->drawText(r.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        painter->restore();
    }
    // Every row asks for the same height, as setUniformItemSizes() requires. The width of 1 keeps
    // long text from widening the list; painting goes by the row's real rectangle.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
        return QSize(1, ItemHeight);
    }

private:
    // True for the list of vacancy lines, false for the list of class items; only the former is
    // split at "|".
    bool m_lines;
};

// The add table's cells: the header row grey and bold at 8 points, the class rows light grey
// and white by turns (the header counting as row 0), every text centred.
class AddTableDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        painter->save();
        const int row = index.row() + 1;
        QColor ink = Qt::black;
        // Only the Add column shows the selection: a selected cell in a read-only column keeps its
        // row colour, so navy marks a cell that can be filled in.
        if (option.state.testFlag(QStyle::State_Selected) && index.column() == AddColumn) {
            painter->fillRect(option.rect, QColor::fromRgb(Selected));
            ink = Qt::white;
        } else {
            painter->fillRect(option.rect,
                              row % 2 == 0 ? QColor::fromRgb(OddRow) : QColor(Qt::white));
        }
        painter->setPen(ink);
        painter->setFont(option.font);
        painter->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

// The delete window's lines: the tick box; NUMBER flush right, 15 px short of the row's first
// quarter; CLASS from that quarter on; START from two thirds of the width.
class DeletionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem opt = option;
        // Fills the copy with the item's data, among it the check state, which the option handed
        // to paint() does not hold yet.
        initStyleOption(&opt, index);
        painter->save();
        painter->setPen(paintRow(painter, option, index.row(), true, false));
        // Kept because the style may leave another pen behind after drawing the tick box.
        const QPen ink = painter->pen();
        const QWidget *w = option.widget;
        QStyle *style = w ? w->style() : nullptr;
        if (style) {
            QStyleOptionViewItem check = opt;
            // The base class tests mouse clicks against this same style rectangle, so the box has
            // to be painted here for a click on it to toggle it.
            check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w);
            check.state = check.state & ~QStyle::State_HasFocus;
            check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, w);
        }
        painter->setPen(ink);
        painter->setFont(option.font);
        const QRect r = option.rect;
        const int quarter = r.width() / 4;
        // The parts are NUMBER, CLASS, START, key. In a row 600 wide the number ends at 135, the
        // class runs from 150 to 394 and the start time begins at 400.
        paintParts(painter, r, index.data(Qt::DisplayRole).toString().split(u'|'), quarter - 15, 0,
                   quarter, 1, r.width() * 2 / 3, 2);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
        return QSize(1, ItemHeight);
    }
};

// Raises small fonts to 12 points and leaves larger ones alone. A font sized in pixels reports -1
// points and so becomes 12 points too.
QFont larger(QFont font) {
    font.setPointSize(std::max(font.pointSize(), 12));
    return font;
}

} // namespace

const QString TReserves::AskTitle = QStringLiteral("Vacancies");

TReserves::TReserves(QWidget *parent)
    : QDialog(parent)
    , m_classes(new QListWidget(this))
    , m_numbers(new QListWidget(this))
    , m_ok(button(kOk, "OK", this))
    , m_cancel(button(QStringLiteral("Cancel"), "Cancel", this))
    , m_add(button(kAdd, "Add", this))
    , m_delete(button(kDelete, "Delete", this)) {
    setObjectName(QStringLiteral("Reserves"));
    setWindowTitle(AskTitle);
    setModal(true);
    m_classes->setObjectName(QStringLiteral("Classes"));
    m_numbers->setObjectName(QStringLiteral("Numbers"));
    // A view does not take ownership of its delegate, so each is made a child of its list and goes
    // with it.
    m_classes->setItemDelegate(new ReservesDelegate(false, m_classes));
    m_numbers->setItemDelegate(new ReservesDelegate(true, m_numbers));
    for (QListWidget *list : {m_classes, m_numbers}) {
        list->setFont(larger(list->font()));
        list->setUniformItemSizes(true);
        // Key presses and focus changes reach the lists, not the dialog; eventFilter() sees them
        // only through this.
        list->installEventFilter(this);
        list->setMinimumWidth(220);
    }
    // The OK button keeps the vacancy list's focus when it is clicked; it is enabled only while
    // that list has it.
    m_ok->setFocusPolicy(Qt::NoFocus);
    m_ok->setEnabled(false);

    connect(m_classes, &QListWidget::currentRowChanged, this, &TReserves::showClass);
    connect(m_classes, &QListWidget::itemDoubleClicked, this, &TReserves::toVacancies);
    connect(m_numbers, &QListWidget::itemDoubleClicked, this, [this] { finish(kOk); });
    closesWith(this, m_ok, kOk);
    closesWith(this, m_add, kAdd);
    closesWith(this, m_delete, kDelete);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *lists = new QHBoxLayout;
    lists->addWidget(m_classes, 1);
    lists->addWidget(m_numbers, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(640, 480);
}

// Returns "OK", "Add" or "Delete", or the starting title when the window was cancelled. After "OK"
// the vacancy is read with selectedKey().
QString TReserves::ask(const QList<Vacancies::Vacancy> &vacancies, const CaselessText &text) {
    setVacancies(vacancies, text);
    return titleAfterRun(this, m_askTitleShown);
}

// Only a pointer to `text` is kept and showClass() uses it on every change of class, so `text`
// must outlive the use of the window. Rows of the class list match m_items by index.
void TReserves::setVacancies(const QList<Vacancies::Vacancy> &vacancies, const CaselessText &text) {
    m_vacancies = vacancies;
    m_text = &text;
    m_items = Vacancies::ClassItems(vacancies, text);
    m_numbers->clear();
    {
        // Clearing and filling would otherwise report row changes to showClass() while the list is
        // only half built.
        const QSignalBlocker quiet(m_classes);
        m_classes->clear();
        for (const Vacancies::ClassItem &item : m_items)
            m_classes->addItem(item.text());
    }
    m_classes->setCurrentRow(m_items.isEmpty() ? -1 : 0);
    // Called directly because setCurrentRow() signals only a change: with no classes the row stays
    // -1 and nothing would be sent.
    showClass(m_classes->currentRow());
    m_classes->setFocus();
}

void TReserves::showClass(int row) {
    m_numbers->clear();
    // Row -1 comes from an empty class list, and m_text is null until the first setVacancies();
    // either way the vacancy list stays empty.
    if (row < 0 || row >= m_items.size() || !m_text)
        return;
    m_numbers->addItems(Vacancies::LinesOfClass(m_vacancies, m_items.at(row).cls, *m_text));
    if (m_numbers->count() > 0)
        m_numbers->setCurrentRow(0);
}

// Enter or a double click on a class leads here. Moving the focus is also what enables OK, through
// eventFilter().
void TReserves::toVacancies() {
    m_numbers->setFocus();
    if (m_numbers->count() > 0)
        m_numbers->setCurrentRow(0);
}

// Reads the list as it stands, whatever button closed the window, so the result of ask() has to be
// checked first. Empty when no line is selected, which is possible even after "OK", since Enter in
// an empty vacancy list gives that result too.
QString TReserves::selectedKey() const {
    const QListWidgetItem *item = m_numbers->currentItem();
    return item && item->isSelected() ? Vacancies::KeyOfLine(item->text()) : QString();
}

// Does for Enter and double clicks what closesWith() does for a button.
void TReserves::finish(const QString &result) {
    setWindowTitle(result);
    accept();
}

void TReserves::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    m_classes->setFocus();
}

bool TReserves::eventFilter(QObject *watched, QEvent *event) {
    // The event still goes on to the list afterwards. Leaving for another window also counts as
    // losing the focus, so OK is disabled until the list gets it back.
    if (watched == m_numbers &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_ok->setEnabled(event->type() == QEvent::FocusIn);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter steps from the classes to their vacancies, and there acts as OK.
            if (watched == m_classes)
                toVacancies();
            else if (watched == m_numbers)
                finish(kOk);
            // Swallowing the key keeps it from the dialog, whose own handling of Enter would press
            // the default button as well.
            return watched == m_classes || watched == m_numbers;
        }
    }
    return QDialog::eventFilter(watched, event);
}

const QString TAddReserv::AskTitle = QStringLiteral("Add vacancies");

TAddReserv::TAddReserv(QWidget *parent)
    : QDialog(parent)
    , m_grid(new QTableWidget(this))
    , m_percent(new NumberEdit(QStringLiteral("10"), this))
    , m_auto(button(QStringLiteral("Auto"), "SpeedButton1", this))
    , m_ok(button(kOk, "OK", this))
    , m_cancel(button(QStringLiteral("Cancel"), "Cancel", this)) {
    setObjectName(QStringLiteral("AddReserv"));
    setWindowTitle(AskTitle);
    setModal(true);
    m_grid->setObjectName(QStringLiteral("SG"));
    m_grid->setColumnCount(4);
    m_grid->setItemDelegate(new AddTableDelegate(m_grid));
    m_grid->setFont(larger(m_grid->font()));
    m_grid->verticalHeader()->hide();
    // The row height is set here because AddTableDelegate gives no size of its own.
    m_grid->verticalHeader()->setDefaultSectionSize(ItemHeight);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers include typing, so a number can be typed straight into the current Add cell.
    // The other columns stay closed through the flags set in setRows().
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    QFont header = m_grid->horizontalHeader()->font();
    header.setPointSize(8);
    header.setBold(true);
    m_grid->horizontalHeader()->setFont(header);
    // The colour goes into the style sheet as six hex digits, here "c0c0c0"; the zero padding
    // would keep six digits for a colour with little red.
    m_grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: #%1; border: 0; padding: 4px; }")
            .arg(HeaderRow, 6, 16, QLatin1Char('0')));
    setHeaders(DesignHeaders.split(u';'));

    m_percent->setObjectName(QStringLiteral("Percent"));
    // Digits only, but an empty box passes as well; AutoAdd counts it as 0 percent.
    m_percent->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_percent));
    m_percent->setMaximumWidth(80);
    m_ok->setDefault(true);
    connect(m_auto, &QPushButton::clicked, this, &TAddReserv::SpeedButton1Click);
    closesWith(this, m_ok, kOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *tools = new QHBoxLayout;
    tools->addWidget(m_auto);
    tools->addWidget(m_percent);
    tools->addWidget(new QLabel(QStringLiteral("%"), this));
    tools->addStretch(1);
    tools->addWidget(m_ok);
    tools->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(tools);
    resize(560, 520);
}

void TAddReserv::setHeaders(const QStringList &headers) {
    QStringList titles = headers;
    const QStringList design = DesignHeaders.split(u';');
    // The list's size is the index of the next missing title: given two headers, design title 2 is
    // added, then 3, and so on. Surplus headers are cut off below.
    while (titles.size() < design.size())
        titles.append(design.at(titles.size()));
    m_grid->setHorizontalHeaderLabels(titles.mid(0, design.size()));
}

bool TAddReserv::ask(const QList<Vacancies::AddRow> &rows) {
    setRows(rows);
    return titleAfterRun(this, m_askTitleShown) == kOk;
}

// Row r of the grid stands for m_rows[r], and addCells() and SpeedButton1Click() rely on that, so
// the grid must not be sorted or have rows moved.
void TAddReserv::setRows(const QList<Vacancies::AddRow> &rows) {
    m_rows = rows;
    m_grid->clearContents();
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QString texts[] = {rows[r].cls, QString::number(rows[r].total),
                                 QString::number(rows[r].reserves), QString()};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (c != AddColumn)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_grid->setItem(r, c, item);
        }
    }
    toFirstAddCell();
}

// Gives the cells as typed, in row order and in the form Vacancies::Add takes; AddCount turns them
// into numbers, with empty or other text counting as 0.
QList<std::pair<QString, QString>> TAddReserv::addCells() const {
    QList<std::pair<QString, QString>> cells;
    for (int r = 0; r < m_rows.size(); ++r) {
        const QTableWidgetItem *item = m_grid->item(r, AddColumn);
        cells.append({m_rows[r].cls, item ? item->text() : QString()});
    }
    return cells;
}

// Overwrites every Add cell, typed ones included. For a class of 45 with 1 vacancy, 10 percent
// gives 4.5 - 1 = 3.5, written as "3". It needs the items setRows() made, as it uses them
// unchecked.
void TAddReserv::SpeedButton1Click() {
    for (int r = 0; r < m_rows.size(); ++r)
        m_grid->item(r, AddColumn)->setText(Vacancies::AutoAdd(m_rows[r], m_percent->text()));
    toFirstAddCell();
}

void TAddReserv::toFirstAddCell() {
    if (m_rows.isEmpty())
        return;
    m_grid->setCurrentCell(0, AddColumn);
    m_grid->setFocus();
}

const QString TDelReserv::AskTitle = QStringLiteral("Delete vacancies");

TDelReserv::TDelReserv(QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
    , m_all(new QCheckBox(QStringLiteral("Select all"), this))
    , m_ok(button(kOk, "OK", this))
    , m_cancel(button(QStringLiteral("Cancel"), "Cancel", this)) {
    setObjectName(QStringLiteral("DelReserv"));
    setWindowTitle(AskTitle);
    setModal(true);
    m_list->setObjectName(QStringLiteral("CLB"));
    m_list->setItemDelegate(new DeletionDelegate(m_list));
    m_list->setFont(larger(m_list->font()));
    m_list->setUniformItemSizes(true);
    m_all->setObjectName(QStringLiteral("CheckBox1"));
    // clicked() comes only from the user, so the setChecked(false) in setLines() does not run
    // through the items. The link is one way: unticking a single line leaves this box as it is.
    connect(m_all, &QCheckBox::clicked, this, [this](bool on) {
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    closesWith(this, m_ok, kOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_all);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(600, 520);
}

bool TDelReserv::ask(const QStringList &lines) {
    setLines(lines);
    return titleAfterRun(this, m_askTitleShown) == kOk;
}

void TDelReserv::setLines(const QStringList &lines) {
    m_list->clear();
    // The window may be run again, and a tick left from the last run would not match the new
    // lines, which start unticked.
    m_all->setChecked(false);
    for (const QString &line : lines) {
        // Constructing the item with the list as parent also appends it, and the list owns it.
        auto *item = new QListWidgetItem(line, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_list->setFocus();
}

// The ticks count, not the highlighted row. Keys come in list order, and the list is empty when
// nothing is ticked, even after OK.
QStringList TDelReserv::checkedKeys() const {
    QStringList keys;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            keys.append(Vacancies::KeyOfLine(m_list->item(i)->text()));
    }
    return keys;
}

/*
 * Runs the modal draw window: classes are put into a start order, the resulting entries can be
 * split, numbered, timed, moved and separated, and OK writes them. The entries live in m_draw; a
 * handler changes the draw first and then tells m_model which rows to show anew. After a change of
 * classes or club field, drawRebuilt() brings model, counts and move buttons back in step.
 * Keyboard focus decides which list buttons are enabled, and this works because the buttons never
 * take the focus themselves. The draw's write() is called only from OKClick().
 */
#include "drawwindow.h"

#include "captions.h"
#include "competitortable.h"
#include "drawlistmodel.h"
#include "numberedit.h"
#include "numbersinuse.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The least width of the settings column, in pixels; SettingsColumn::sizeHint() may go beyond it.
constexpr int LeftColumnWidth = 220;
constexpr int BoxWidth = 84; // the settings' boxes, room for "00:00:00"

// The columns of a draw entry: where each text begins, and how it is written.
struct EntryColumn {
    // The DrawListModel role that supplies the text.
    int role;
    // Pixels from the left edge of the row.
    int left;
    bool bold;
    bool italic;
};
// Keep these sorted by left: paint() ends each text where the next entry begins, and sizeHint()
// takes the last entry for the rightmost.
constexpr EntryColumn EntryColumns[] = {
    {DrawListModel::NumberRole, 2, true, false},  {DrawListModel::ClassRole, 42, false, false},
    {DrawListModel::GroupRole, 82, false, false}, {DrawListModel::ShortNameRole, 112, false, false},
    {DrawListModel::ClubRole, 212, false, true},  {DrawListModel::StartRole, 420, true, false},
};
// Pixels between the top of a row and its text, in both delegates.
constexpr int TextTop = 2;

// Also leaves the pen set for the text, so it has to run before drawText(). Selection wins over
// the stripes; rows count from 0, so the second, fourth and so on get the odd shade.
void paintBackground(QPainter *painter, const QStyleOptionViewItem &option, int row) {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    QColor background =
        row % 2 == 1 ? QColor::fromRgb(DrawEntryDelegate::OddBackground) : QColor(Qt::white);
    if (selected)
        background = QColor::fromRgb(DrawEntryDelegate::SelectedBackground);
    painter->fillRect(option.rect, background);
    painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
}

// The settings column: 220 pixels wide, or as wide as its captions need (a translation).
class SettingsColumn : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override {
        const QSize hint = QWidget::sizeHint();
        return {std::max(hint.width(), LeftColumnWidth), hint.height()};
    }
    // Holds the minimum width at the preferred one, so that a narrow window cannot squeeze the
    // captions; the height may still shrink.
    QSize minimumSizeHint() const override {
        return {sizeHint().width(), QWidget::minimumSizeHint().height()};
    }
};

// An empty text passes too, so a handler can get a box without a number. The parent owns the
// validator.
QValidator *digitsOnly(QObject *parent) {
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
}

} // namespace

void DrawEntryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
    // The pen, font and clip set below would otherwise carry over to the rows painted next.
    painter->save();
    paintBackground(painter, option, index.row());
    const QRect r = option.rect;
    const int columns = int(std::size(EntryColumns));
    for (int c = 0; c < columns; ++c) {
        const EntryColumn &col = EntryColumns[c];
        QFont font = option.font;
        font.setBold(col.bold);
        font.setItalic(col.italic);
        painter->setFont(font);
        // Each text ends where the next column begins.
        const int right = c + 1 < columns ? r.left() + EntryColumns[c + 1].left : r.right() + 1;
        // For a row starting at x = 0 the class box begins at 42 and is 82 - 42 = 40 pixels wide.
        // The last box reaches the row's edge; the + 1 above is there because QRect::right() is
        // left + width - 1.
        const QRect box(r.left() + col.left, r.top() + TextTop, right - r.left() - col.left,
                        r.height() - TextTop);
        // Replaces the clip of the column before; a long name is cut off here instead of running
        // into its neighbour.
        painter->setClipRect(box);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data(col.role).toString());
    }
    painter->restore();
}

QSize DrawEntryDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const {
    // The last column begins at 420 and gets 80 pixels, which makes 500. buildWindow() derives the
    // list's minimum width from this.
    return QSize(EntryColumns[std::size(EntryColumns) - 1].left + 80, EntryHeight);
}

// Shares the stripes and selection colours of the draw list, but writes a single text in the
// view's own font.
void ClassListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
    painter->save();
    paintBackground(painter, option, index.row());
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(2, TextTop, 0, 0),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

// The width of 1 keeps long class names from widening the contents of the list.
QSize ClassListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const {
    // Classes are picked by a fingertip: never lower than 9 mm.
    return QSize(1, std::max(DrawEntryDelegate::EntryHeight, 36));
}

TDrawWnd::TDrawWnd(TCompetitorTable &table, TEventJournal &journal, const Captions &captions,
                   Options options, QWidget *parent)
    : QDialog(parent)
    , m_table(table)
    , m_journal(journal)
    , m_captions(captions)
    , m_options(std::move(options))
    , m_draw(table, QLocale(), m_options.seed)
    , m_model(new DrawListModel(m_draw, this)) {
    // A caller's own showError receives title and text as they are passed; only this default looks
    // both up in the captions first.
    if (!m_options.showError) {
        m_options.showError = [this](const QString &title, const QString &text) {
            QMessageBox::critical(this, m_captions.text(title), m_captions.text(text));
        };
    }
    setObjectName(QStringLiteral("DrawWnd"));
    setWindowTitle(QStringLiteral("Draw"));
    setModal(true);
    buildWindow();
    // Needs m_team, which buildWindow() makes. The connection below repeats the fill when the
    // captions change, since the choices are field names.
    fillClubChoice();
    connect(&m_captions, &Captions::captionsChanged, this, &TDrawWnd::fillClubChoice);
}

TDrawWnd::~TDrawWnd() = default;

// Makes a text button whose click runs the slot. Several buttons may share a slot, as the four
// class buttons do with AddClassClick(), which tells them apart by sender().
QToolButton *TDrawWnd::button(const char *name, const QString &text, void (TDrawWnd::*slot)()) {
    auto *b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    // A frame, so that an official sees what can be pressed.
    b->setAutoRaise(false);
    // A button that took the focus would pull it from its list, and eventFilter() would then
    // disable that very button during the click.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumHeight(40);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(b, &QToolButton::clicked, this, slot);
    return b;
}

void TDrawWnd::buildWindow() {
    // Makes one of the two class lists; the event filter lets its focus changes enable and disable
    // the buttons that belong to it.
    const auto listWidget = [this](const char *name) {
        auto *list = new QListWidget(this);
        list->setObjectName(QLatin1String(name));
        list->setItemDelegate(new ClassListDelegate(list));
        list->setUniformItemSizes(true);
        list->installEventFilter(this);
        return list;
    };
    m_fullLB = listWidget("FullLB");
    // Several classes can be marked and added in one go, while the start order below allows one at
    // a time because its buttons act on a single row.
    m_fullLB->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_selLB = listWidget("SelLB");
    m_selLB->setSelectionMode(QAbstractItemView::SingleSelection);
    // Has a slot of its own because the sender is the list here, which AddClassClick() does not
    // recognise as a request to add.
    connect(m_fullLB, &QListWidget::itemDoubleClicked, this, &TDrawWnd::FullLBDblClick);

    m_addClass = button("AddClass", QStringLiteral("Add"), &TDrawWnd::AddClassClick);
    m_removeClass = button("RemoveClass", QStringLiteral("Remove"), &TDrawWnd::AddClassClick);
    m_classUp = button("ClassUp", QStringLiteral("Up"), &TDrawWnd::AddClassClick);
    m_classDown = button("ClassDown", QStringLiteral("Down"), &TDrawWnd::AddClassClick);
    m_addClass->setToolTip(QStringLiteral("Add the selected classes to the start order"));
    m_removeClass->setToolTip(QStringLiteral("Take the selected class out of the start order"));

    auto *order = new QGroupBox(QStringLiteral("Set start order"), this);
    order->setObjectName(QStringLiteral("OrderGB"));
    auto *orderLayout = new QGridLayout(order);
    orderLayout->addWidget(m_fullLB, 0, 0, 1, 2);
    orderLayout->addWidget(m_addClass, 1, 0);
    orderLayout->addWidget(m_removeClass, 1, 1);
    orderLayout->addWidget(m_selLB, 2, 0, 1, 2);
    orderLayout->addWidget(m_classUp, 3, 0);
    orderLayout->addWidget(m_classDown, 3, 1);
    orderLayout->setRowStretch(0, 3);
    orderLayout->setRowStretch(2, 2);

    // Makes a fixed-width box that takes digits only; the text given is the value it starts with.
    const auto numberBox = [this](const char *name, const QString &text) {
        auto *edit = new NumberEdit(text, this);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedWidth(BoxWidth);
        edit->setValidator(digitsOnly(edit));
        return edit;
    };
    // Sets each caption beside its box, one row per pair, and the action button below across both
    // columns: with two pairs they fill rows 0 and 1 and the button goes to row 2.
    const auto labelled = [](QGroupBox *group, const QList<QPair<QString, QWidget *>> &rows,
                             QToolButton *action) {
        auto *grid = new QGridLayout(group);
        int r = 0;
        for (const auto &row : rows) {
            auto *label = new QLabel(row.first, group);
            label->setBuddy(row.second);
            grid->addWidget(label, r, 0);
            grid->addWidget(row.second, r, 1);
            ++r;
        }
        grid->addWidget(action, r, 0, 1, 2);
    };
    m_firstNum = numberBox("FirstNum", QStringLiteral("101"));
    m_numInc = numberBox("NumInc", QStringLiteral("1"));
    auto *numbers = new QGroupBox(QStringLiteral("Set numbers"), this);
    numbers->setObjectName(QStringLiteral("NumbersGB"));
    labelled(numbers,
             {{QStringLiteral("First number"), m_firstNum},
              {QStringLiteral("Increment step"), m_numInc}},
             button("SetNumbers", QStringLiteral("Set numbers"), &TDrawWnd::SetNumbersClick));

    m_firstStart = new QLineEdit(this);
    m_firstStart->setObjectName(QStringLiteral("FirstStart"));
    // With a mask, text() keeps the colons even where digits are missing, so setTimes() may be
    // handed a text such as "11::00".
    m_firstStart->setInputMask(QStringLiteral("99:99:99"));
    m_firstStart->setText(QStringLiteral("11:01:00"));
    m_firstStart->setFixedWidth(BoxWidth);
    m_interval = numberBox("Interval", QStringLiteral("60"));
    auto *times = new QGroupBox(QStringLiteral("Set start times"), this);
    times->setObjectName(QStringLiteral("TimesGB"));
    labelled(
        times,
        {{QStringLiteral("First start"), m_firstStart}, {QStringLiteral("Step (sec)"), m_interval}},
        button("SetTimes", QStringLiteral("Set start times"), &TDrawWnd::SetTimesClick));

    m_numZabeg = numberBox("NumZabeg", QStringLiteral("3"));
    auto *groups = new QGroupBox(QStringLiteral("Split to start groups"), this);
    groups->setObjectName(QStringLiteral("GroupsGB"));
    labelled(groups, {{QStringLiteral("Number of groups"), m_numZabeg}},
             button("SplitToGroups", QStringLiteral("Split"), &TDrawWnd::SplitToGroupsClick));

    auto *ok = button("OK", QStringLiteral("OK"), &TDrawWnd::OKClick);
    auto *cancel = button("Cancel", QStringLiteral("Cancel"), &TDrawWnd::CancelClick);
    // OK and Cancel along the bottom, where they stay in sight when the rest scrolls.
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    // button() makes its buttons expanding, which suits the grids; in this row they keep their own
    // width, at least 140 pixels, and the stretch pushes them to the right.
    for (QToolButton *b : {ok, cancel}) {
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        b->setMinimumWidth(140);
        closeRow->addWidget(b);
    }

    auto *left = new QVBoxLayout;
    left->addWidget(order, 1);
    left->addWidget(numbers);
    left->addWidget(times);
    left->addWidget(groups);
    auto *leftColumn = new SettingsColumn(this);
    // Fixed takes the width from SettingsColumn::sizeHint(), so that extra window width goes to
    // the draw list.
    leftColumn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    leftColumn->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);

    m_team = new QComboBox(this);
    m_team->setObjectName(QStringLiteral("Team"));
    // activated comes only from a choice made by the user, so refilling the box in
    // fillClubChoice() does not draw anew.
    connect(m_team, &QComboBox::activated, this, &TDrawWnd::AddClassClick);
    m_numInLB = new QLabel(QStringLiteral("0"), this);
    m_numInLB->setObjectName(QStringLiteral("NumInLB"));
    m_numInLB->setMinimumWidth(60);
    m_numInLB->setAlignment(Qt::AlignCenter);
    m_numInLB->setToolTip(QStringLiteral("Competitors in the list"));
    m_unPair = button("UnPair", QStringLiteral("Separate all"), &TDrawWnd::UnPairClick);
    m_unPair->setToolTip(QStringLiteral("Move club-mates apart within their groups"));
    // The "0" is a placeholder: pairsCounted() keeps the current number of pairs as this button's
    // text.
    m_pair = button("Pair", QStringLiteral("0"), &TDrawWnd::PairClick);
    m_pair->setToolTip(QStringLiteral("Club-mates one after the other: go to the next pair"));
    m_lineDown = button("LineDown", QStringLiteral("Down"), &TDrawWnd::LineDownClick);
    m_lineUp = button("LineUp", QStringLiteral("Up"), &TDrawWnd::LineUpClick);
    auto *top = new QHBoxLayout;
    top->addWidget(m_team, 2);
    top->addWidget(m_numInLB);
    top->addWidget(m_unPair, 2);
    top->addWidget(m_pair, 1);
    top->addWidget(m_lineDown, 1);
    top->addWidget(m_lineUp, 1);

    m_lb = new QListView(this);
    m_lb->setObjectName(QStringLiteral("LB"));
    m_lb->setModel(m_model);
    m_lb->setItemDelegate(new DrawEntryDelegate(m_lb));
    m_lb->setUniformItemSizes(true);
    m_lb->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lb->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lb->installEventFilter(this);
    // Room for every column, the start time included, beside the scroll bar.
    m_lb->setMinimumWidth(DrawEntryDelegate().sizeHint({}, {}).width() +
                          m_lb->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    // Has to follow setModel(), which gives the view a new selection model. Clicks and arrow keys
    // reach the move buttons through this signal.
    connect(m_lb->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TDrawWnd::updateMoveButtons);

    auto *right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(m_lb, 1);

    auto *columns = new QHBoxLayout;
    columns->addWidget(leftColumn);
    columns->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(closeRow);
    // Tall enough for the class lists to show a dozen classes where the screen allows.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    // With 1000 pixels available the height is min(900, 940) = 900, with 768 it is 708. The
    // layout's own minimum wins when it is larger, and 800 stands in when no screen is known.
    resize(960, std::max(minimumSizeHint().height(),
                         screen.isValid() ? std::min(900, screen.height() - 60) : 800));
}

// Refills the box in the current language and keeps the choice by index. On the first call nothing
// is chosen, and the -1 becomes 0. The order matters: FormShow() and AddClassClick() take index 1
// for REGION and anything else for TEAM.
void TDrawWnd::fillClubChoice() {
    const QStringList &names = m_captions.fieldLists().FieldNames();
    const int current = std::max(m_team->currentIndex(), 0);
    m_team->clear();
    // value() falls back to the English name when the list of field names is too short.
    m_team->addItem(names.value(4, QStringLiteral("Club")));
    m_team->addItem(names.value(5, QStringLiteral("Region")));
    m_team->setCurrentIndex(current);
}

void TDrawWnd::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FormShow();
}

// Runs for OK and Cancel alike, since accept() and reject() both hide the dialog.
void TDrawWnd::hideEvent(QHideEvent *event) {
    FormHide();
    QDialog::hideEvent(event);
}

void TDrawWnd::FormShow() {
    // Drops the keys of an earlier OK, so that a cancelled opening does not keep them.
    m_written.clear();
    m_draw.open();
    // The club choice carries over from the last opening; the draw follows it.
    if (m_draw.clubField() !=
        (m_team->currentIndex() == 1 ? QLatin1String("REGION") : QLatin1String("TEAM")))
        m_draw.setClubField(m_team->currentIndex() == 1 ? QStringLiteral("REGION")
                                                        : QStringLiteral("TEAM"));
    // Comes after the club field is settled, so that the lists and the entries show the draw in
    // its final state.
    showClasses();
    drawRebuilt();
    for (QToolButton *b :
         {m_removeClass, m_classUp, m_classDown, m_pair, m_unPair, m_lineUp, m_lineDown})
        b->setEnabled(false);
    // Set directly, because setFocus() brings no focus-in event when the list already has the
    // focus. The other list buttons wait for theirs.
    m_addClass->setEnabled(m_fullLB->count() > 0);
    m_fullLB->setFocus();
    if (m_fullLB->count() > 0)
        m_fullLB->setCurrentRow(0);
}

// The model has to follow open() at once, because it keeps a row count of its own that would no
// longer match the draw.
void TDrawWnd::FormHide() {
    m_draw.open();
    m_model->rebuilt();
}

// Clearing the lists loses the current row of the start order, so it is saved and put back when it
// still exists: row 2 is not restored once only two classes are left.
void TDrawWnd::showClasses() {
    const int chosen = m_selLB->currentRow();
    m_fullLB->clear();
    m_fullLB->addItems(m_draw.classList());
    m_selLB->clear();
    m_selLB->addItems(m_draw.chosenClasses());
    if (chosen >= 0 && chosen < m_selLB->count())
        m_selLB->setCurrentRow(chosen);
}

// Serves the four class buttons and the club choice, told apart by sender(). A direct call has no
// such sender and would only rebuild the draw.
void TDrawWnd::AddClassClick() {
    QObject *from = sender();
    const int chosen = m_selLB->currentRow();
    bool acted = false;
    // The row to choose afterwards. It follows a moved class, so row 2 moved up becomes 1, and
    // stays put when the move is refused.
    int select = chosen;
    if (from == m_addClass) {
        // selectedItems() promises no particular order, so the rows may reach addClasses()
        // unsorted.
        QList<int> rows;
        for (const QListWidgetItem *item : m_fullLB->selectedItems())
            rows.append(m_fullLB->row(item));
        acted = m_draw.addClasses(rows);
    } else if (from == m_removeClass) {
        acted = m_draw.removeClass(chosen);
        // No class stays chosen after Remove, so a second press does not take out the class that
        // moved into the gap.
        select = -1;
    } else if (from == m_classUp) {
        acted = m_draw.classUp(chosen);
        if (acted)
            select = chosen - 1;
    } else if (from == m_classDown) {
        acted = m_draw.classDown(chosen);
        if (acted)
            select = chosen + 1;
    } else if (from == m_team) {
        m_draw.setClubField(m_team->currentIndex() == 1 ? QStringLiteral("REGION")
                                                        : QStringLiteral("TEAM"));
        // Skips the extra rebuild() below.
        acted = true;
    }
    if (!acted)
        m_draw.rebuild(); // every class button draws anew
    showClasses();
    // Overrides the row that showClasses() put back; -1 leaves no current row.
    m_selLB->setCurrentRow(select);
    drawRebuilt();
}

// Does what the Add button does, but leaves the chosen row of the start order as showClasses()
// restores it.
void TDrawWnd::FullLBDblClick() {
    QList<int> rows;
    for (const QListWidgetItem *item : m_fullLB->selectedItems())
        rows.append(m_fullLB->row(item));
    if (!m_draw.addClasses(rows))
        m_draw.rebuild();
    showClasses();
    drawRebuilt();
}

// Call this after anything that changes which entries exist. The model goes first, because
// updateMoveButtons() asks the view for its current row, which has to belong to the new rows.
void TDrawWnd::drawRebuilt() {
    m_model->rebuilt();
    m_numInLB->setText(QString::number(m_draw.count()));
    pairsCounted();
    updateMoveButtons();
}

// Changes the number only; whether the button is enabled is decided by the focus and by the pair
// handlers.
void TDrawWnd::pairsCounted() {
    m_pair->setText(QString::number(m_draw.pairCount()));
}

// Returns -1 without a current row; callers pass that on to the draw or clamp it, as PairClick()
// does.
int TDrawWnd::selectedEntry() const {
    const QModelIndex current = m_lb->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Scrolls the row into view as well. For a row out of range only the highlight goes:
// clearSelection() leaves the view's current index as it was.
void TDrawWnd::selectEntry(int row) {
    if (row < 0 || row >= m_draw.count()) {
        m_lb->clearSelection();
        return;
    }
    m_lb->setCurrentIndex(m_model->index(row));
    m_lb->scrollTo(m_model->index(row));
}

// Moving needs both the focus in the draw list and a draw that allows the step for the current
// row.
void TDrawWnd::updateMoveButtons() {
    const bool focused = m_lb->hasFocus();
    const int row = selectedEntry();
    m_lineUp->setEnabled(focused && m_draw.canLineUp(row));
    m_lineDown->setEnabled(focused && m_draw.canLineDown(row));
}

// Enables the buttons of a list when it gains the focus and disables them when it loses it. The
// event itself tells which, so hasFocus() is not asked here.
bool TDrawWnd::eventFilter(QObject *watched, QEvent *event) {
    const bool in = event->type() == QEvent::FocusIn;
    const bool out = event->type() == QEvent::FocusOut;
    if (in || out) {
        if (watched == m_fullLB) {
            m_addClass->setEnabled(in && m_fullLB->count() > 0);
        } else if (watched == m_selLB) {
            for (QToolButton *b : {m_removeClass, m_classUp, m_classDown})
                b->setEnabled(in && m_selLB->count() > 0);
        } else if (watched == m_lb) {
            // Counted again first, so that the number shown agrees with the enabled state set
            // next.
            pairsCounted();
            m_pair->setEnabled(in && m_draw.pairCount() > 0);
            m_unPair->setEnabled(in && m_draw.pairCount() > 0);
            m_lineUp->setEnabled(in && m_draw.canLineUp(selectedEntry()));
            m_lineDown->setEnabled(in && m_draw.canLineDown(selectedEntry()));
        }
    }
    // The filter only watches: the event goes on, and the lists still handle their own focus
    // changes.
    return QDialog::eventFilter(watched, event);
}

void TDrawWnd::PairClick() {
    // Without a current row the search starts from row 0, as max(-1, 0) gives 0.
    const int next = m_draw.nextPair(std::max(selectedEntry(), 0));
    if (next < 0) {
        // Stays disabled until the list gains the focus again or UnPairClick() sets it anew.
        m_pair->setEnabled(false);
        return;
    }
    selectEntry(next);
    updateMoveButtons();
}

void TDrawWnd::UnPairClick() {
    selectEntry(0);
    // Comes before unPair(): the focus-in event enables the pair buttons by the old count, and the
    // lines below then correct them by the new one. updateMoveButtons() needs the focus here too.
    m_lb->setFocus();
    m_draw.unPair();
    m_model->allRowsChanged();
    selectEntry(0);
    pairsCounted();
    // Some pairs may remain, and the two buttons stay enabled only then.
    const bool left = m_draw.pairCount() > 0;
    m_pair->setEnabled(left);
    m_unPair->setEnabled(left);
    updateMoveButtons();
}

void TDrawWnd::LineUpClick() {
    // Taken before the move, since the refresh and the new selection are both reckoned from the
    // old place.
    const int row = selectedEntry();
    if (!m_draw.lineUp(row))
        return;
    m_model->rowsChanged(row - 1, row);
    // The selection goes along with the entry, so repeated presses carry the same competitor
    // further up.
    selectEntry(row - 1);
    pairsCounted();
    updateMoveButtons();
}

void TDrawWnd::LineDownClick() {
    const int row = selectedEntry();
    if (!m_draw.lineDown(row))
        return;
    // Moving row 5 down changes rows 5 and 6, and the selection goes to 6. A refused move has
    // returned already, so row + 1 exists.
    m_model->rowsChanged(row, row + 1);
    selectEntry(row + 1);
    pairsCounted();
    updateMoveButtons();
}

void TDrawWnd::SplitToGroupsClick() {
    m_draw.splitToGroups(m_numZabeg->text());
    m_model->allRowsChanged();
    // The entries stay the same in number, so the count label is left alone; pairs and allowed
    // moves are asked of the draw again.
    pairsCounted();
    updateMoveButtons();
}

void TDrawWnd::SetNumbersClick() {
    // An empty answer means the numbers were set; otherwise it names the number that is in use,
    // and the list is not refreshed.
    const QString inUse = m_draw.setNumbers(m_firstNum->text(), m_numInc->text());
    if (!inUse.isEmpty()) {
        m_options.showError(ImpossibleOperationTitle(m_captions),
                            NumberInUseText(m_captions, inUse));
        return;
    }
    m_model->allRowsChanged();
}

void TDrawWnd::SetTimesClick() {
    // On refusal the message gets the number of entries as its first argument and the step as its
    // second, with 0 standing in for a step that cannot be read.
    if (!m_draw.setTimes(m_firstStart->text(), m_interval->text())) {
        m_options.showError(
            ImpossibleOperationTitle(m_captions),
            m_captions.captionOr(QStringLiteral("DrawOverADay"), StartDraw::overADayText())
                .arg(m_draw.count())
                .arg(WholeNumberOr(m_interval->text(), 0)));
        return;
    }
    m_model->allRowsChanged();
}

void TDrawWnd::OKClick() {
    // With no entries OK does nothing and the window stays open.
    if (m_draw.count() == 0)
        return;
    const StartDraw::Written written =
        m_draw.write(m_table, m_journal, m_options.questions, m_options.runJournal);
    // An error text and a number held by someone else both end here with a message and the window
    // still open, so the draw can be changed and OK pressed again.
    if (!written.error.isEmpty()) {
        m_options.showError(ImpossibleOperationTitle(m_captions), written.error);
        return;
    }
    if (written.numberInUse.found()) {
        m_options.showError(ImpossibleOperationTitle(m_captions),
                            NumberHeldText(m_captions, written.numberInUse));
        return;
    }
    if (!written.result.ok) {
        // The message is left out when a runJournal was supplied. A failure that still returns
        // keys goes on below, so the competitors it names are reported and the window closes.
        if (!written.result.error.isEmpty() && !m_options.runJournal)
            m_options.showError(windowTitle(), written.result.error);
        // The file was never reached: nothing changed, and the draw waits for another OK.
        if (written.keys.isEmpty())
            return;
    }
    // Stored and announced before accept(), which hides the window and so has FormHide() reopen
    // the draw.
    m_written = written.keys;
    Q_EMIT competitorsWritten(m_written);
    accept();
}

void TDrawWnd::CancelClick() {
    reject();
}

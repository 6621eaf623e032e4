/*
 * Builds the competitors page and ties its search, filter and sort controls to one ShownList,
 * which holds the settings and the resulting rows. Control handlers write to the shown list; its
 * settingsChanged signal brings the settings back into the controls with their signals blocked, so
 * the two directions do not chase each other. Its changed signal updates the count on the badge.
 * Editing and adding are only requested by signals, for others to carry out. The widgets must
 * exist before the connections are made, and the boxes are filled before the first rebuild.
 */
#include "competitorspage.h"

#include "captions.h"
#include "competitortable.h"
#include "competlist.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Smallest width and height, in pixels, of the tool buttons; the badge is at least twice as wide.
constexpr int TouchSize = 44;

// The reset button's picture: a cross, as on a box one empties.
QIcon resetIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xB0, 0x30, 0x30), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(8, 8, 24, 24);
    p.drawLine(24, 8, 8, 24);
    return QIcon(pixmap);
}

// The pictures of the copy and paste buttons, whose captions stay empty unless they name the
// file variant.
QIcon sheetsIcon(bool paste) {
    // Both pictures share the pen and the three text lines; only the shapes beneath differ. The
    // white brush is set before each sheet so that the front one covers what lies behind it.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 2));
    if (paste) {
        // A clipboard with a sheet on it.
        p.setBrush(QColor(0xE0, 0xB0, 0x70));
        p.drawRoundedRect(QRectF(5, 5, 20, 24), 2, 2);
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.drawRect(QRectF(11, 2, 8, 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(13, 12, 16, 18));
    } else {
        // Two sheets, one over the other.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 3, 16, 20));
        p.drawRect(QRectF(12, 9, 16, 20));
    }
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 1.5));
    // The lines start 3 pixels inside the front sheet: its left edge is at 13 for paste and at 12
    // for copy.
    const int x = paste ? 16 : 15;
    for (int y : {16, 20, 24})
        p.drawLine(x, y, x + 10, y);
    return QIcon(pixmap);
}

// Changes one colour in a copy of the widget's palette and sets the copy back, so the other colour
// roles stay as they were.
void setRgbText(QWidget *w, QPalette::ColorRole role, unsigned rgb) {
    QPalette palette = w->palette();
    palette.setColor(role, QColor::fromRgb(rgb));
    w->setPalette(palette);
}

} // namespace

// The shown list is made before any widget because the list view built in buildList refers to it.
// The lower part is a separate widget, so its resizes can be watched to centre the filter panel.
CompetitorsPage::CompetitorsPage(const TCompetitorTable &table, const Captions &captions,
                                 QWidget *parent)
    : SplitPage(Rule::CompetitorsRight, QStringLiteral("CompetitorsTS"),
                QStringLiteral("CompRightPanel"), QStringLiteral("CompLeftPanel"), parent)
    , m_table(table)
    , m_captions(captions)
    , m_shown(table, captions.fieldLists().FieldKeys()) {
    m_shown.setBackgroundTextsFrom(ShownList::BackgroundTextsFrom);
    auto *column = new QVBoxLayout(otherPanel());
    column->setContentsMargins(4, 4, 0, 4);
    column->setSpacing(4);
    buildList(column);
    column->addWidget(buildDown());

    m_summaryLayout = new QVBoxLayout(panel());
    m_summaryLayout->setContentsMargins(0, 4, 4, 4);

    connect(m_find, &QLineEdit::textChanged, this, &CompetitorsPage::CompFindChange);
    connect(m_filterOff, &QToolButton::clicked, this, &CompetitorsPage::FilterOffClick);
    connect(m_wholeCell, &QCheckBox::toggled, this, &CompetitorsPage::CompletedCellClick);
    connect(m_inFound, &QCheckBox::toggled, &m_shown, &ShownList::setSearchInFound);
    connect(m_field, &QComboBox::currentIndexChanged, this,
            &CompetitorsPage::FindCompFieldCBChange);
    // Both sort keys are passed together whichever box changed, so the shown list gets the pair as
    // it stands on the screen.
    const auto sortChanged = [this] {
        m_shown.setSortFields(fieldKeyAt(m_sort1->currentIndex()),
                              fieldKeyAt(m_sort2->currentIndex()));
    };
    connect(m_sort1, &QComboBox::currentIndexChanged, this, sortChanged);
    connect(m_sort2, &QComboBox::currentIndexChanged, this, sortChanged);
    // The badge asks to edit all shown competitors, a double click in the list just the selected
    // one.
    connect(m_badge, &QPushButton::clicked, this, [this] { requestEdit(true); });
    connect(m_add, &QToolButton::clicked, this, &CompetitorsPage::requestAdd);
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { requestEdit(false); });

    connect(&m_shown, &ShownList::settingsChanged, this, &CompetitorsPage::followSettings);
    connect(&m_shown, &ShownList::changed, this, &CompetitorsPage::showCount);
    connect(&m_captions, &Captions::captionsChanged, this, &CompetitorsPage::fillBoxes);
    // The filter on the search box catches arrow keys and focus changes; the one on the lower part
    // catches resizes. Both end in eventFilter.
    m_find->installEventFilter(this);
    m_down->installEventFilter(this);

    // Captions and settings go into the boxes first. The rebuild comes last, when showCount is
    // already connected and can take the count to the badge.
    fillBoxes();
    m_shown.rebuild();
}

// Members are destroyed before the QWidget base deletes its children, so without the explicit
// deletes the panels would outlive m_shown.
CompetitorsPage::~CompetitorsPage() {
    // The panels (the list, the summary table and what other windows put there) refer to the
    // shown list: they go first, while it still exists. The search box's focus leaving with
    // them is no news for a window that is closing.
    m_find->removeEventFilter(this);
    // Nothing connected to this page's own signals hears from it while its panels are being taken
    // down.
    blockSignals(true);
    delete panel();
    delete otherPanel();
}

// Makes a button of touch size and enters it in m_buttons, where bulkButton finds it by its object
// name; the names therefore have to differ. The width may grow with the caption while the height
// stays fixed.
QToolButton *CompetitorsPage::makeButton(const char *name, const QString &caption,
                                         const QString &hint, QWidget *parent) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(TouchSize, TouchSize);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The search box keeps the focus while the volunteer taps around it.
    b->setFocusPolicy(Qt::NoFocus);
    m_buttons.append(b);
    return b;
}

// Fills the upper part of the column: a row of tool buttons with the count badge at its right end,
// then the list. Stretch 1 gives the list the height that the other parts leave.
void CompetitorsPage::buildList(QVBoxLayout *column) {
    QWidget *left = otherPanel();
    auto *top = new QHBoxLayout;
    top->setSpacing(4);
    // The later tools' buttons have their places now and act once their windows exist.
    for (const bool paste : {false, true}) {
        QToolButton *b = makeButton(
            paste ? "LBpaste" : "LBcopy", QString(),
            paste ? QStringLiteral("Paste competitors") : QStringLiteral("Copy the list"), left);
        b->setIcon(sheetsIcon(paste));
        b->setIconSize(QSize(28, 28));
        // Replaces the text-only style from makeButton, under which the icon would not be drawn.
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        top->addWidget(b);
    }
    top->addWidget(makeButton("Draw", QStringLiteral("Draw"), QStringLiteral("Start draw"), left));
    top->addWidget(
        makeButton("PrintList", QStringLiteral("List"), QStringLiteral("List output"), left));
    top->addWidget(
        makeButton("PrintNumbers", QStringLiteral("Bibs"), QStringLiteral("Print numbers"), left));
    top->addStretch(1);
    m_badge = new QPushButton(QStringLiteral("0"), left);
    m_badge->setObjectName(QStringLiteral("EditSelected"));
    m_badge->setToolTip(QStringLiteral("Edit all competitors shown"));
    m_badge->setFocusPolicy(Qt::NoFocus);
    QFont bold = m_badge->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    m_badge->setFont(bold);
    m_badge->setMinimumWidth(2 * TouchSize);
    top->addWidget(m_badge);
    column->addLayout(top);

    m_list = new CompetList(m_table, m_shown, left);
    column->addWidget(m_list, 1);
}

// Builds the part below the list and returns it for the constructor to place. From top to bottom
// it holds the adding row, the file row, the filter panel and the sorting row. The choice boxes
// stay empty here; fillBoxes gives them their entries.
QWidget *CompetitorsPage::buildDown() {
    m_down = new QWidget(otherPanel());
    m_down->setObjectName(QStringLiteral("CompDown"));
    auto *down = new QVBoxLayout(m_down);
    down->setContentsMargins(0, 0, 0, 0);
    down->setSpacing(4);

    auto *adding = new QHBoxLayout;
    m_add = makeButton("AddCompetitor", QStringLiteral("Add competitor"),
                       QStringLiteral("Add a competitor (F2)"), m_down);
    adding->addWidget(m_add);
    adding->addWidget(makeButton("Vacancy", QStringLiteral("Vacancies"),
                                 QStringLiteral("Vacant places (F3)"), m_down));
    adding->addWidget(makeButton("CheckEvent", QStringLiteral("Check"),
                                 QStringLiteral("What will hurt at the start or the finish"),
                                 m_down));
    adding->addStretch(1);
    down->addLayout(adding);

    // The file ways of paste and copy (the top row's buttons with Ctrl held), for a screen
    // without a keyboard.
    auto *files = new QHBoxLayout;
    files->addWidget(makeButton("ImportFile", QStringLiteral("Import…"),
                                QStringLiteral("Import competitors from a CSV or IOF XML file "
                                               "(with a keyboard: Ctrl and Paste)"),
                                m_down));
    files->addWidget(makeButton("ExportFile", QStringLiteral("Export…"),
                                QStringLiteral("Export the list to a CSV or IOF XML file "
                                               "(with a keyboard: Ctrl and Copy)"),
                                m_down));
    files->addStretch(1);
    down->addLayout(files);

    // The filter controls get a widget of their own so that layOutFilterPanel can indent them
    // without moving the rows above and below.
    m_filterPanel = new QWidget(m_down);
    m_filterPanel->setObjectName(QStringLiteral("CompFilterPanel"));
    auto *filter = new QVBoxLayout(m_filterPanel);
    filter->setContentsMargins(0, 0, 0, 0);
    filter->setSpacing(2);
    auto *searchRow = new QHBoxLayout;
    // Made without makeButton, so it is not in m_buttons and bulkButton does not find it.
    m_filterOff = new QToolButton(m_filterPanel);
    m_filterOff->setObjectName(QStringLiteral("FilterOff"));
    m_filterOff->setToolTip(QStringLiteral("Show all competitors"));
    m_filterOff->setIcon(resetIcon());
    m_filterOff->setIconSize(QSize(24, 24));
    m_filterOff->setMinimumSize(TouchSize, TouchSize);
    m_filterOff->setFocusPolicy(Qt::NoFocus);
    searchRow->addWidget(m_filterOff);
    m_find = new QLineEdit(m_filterPanel);
    m_find->setObjectName(QStringLiteral("CompFind"));
    m_find->setClearButtonEnabled(false);
    searchRow->addWidget(m_find, 1);
    m_field = new QComboBox(m_filterPanel);
    m_field->setObjectName(QStringLiteral("FindCompFieldCB"));
    // As the choice and check boxes take no focus, the arrow keys stay with the search box, where
    // they move the list's selection.
    m_field->setFocusPolicy(Qt::NoFocus);
    // The box follows the width of its entries, which change when fillBoxes puts in new captions.
    m_field->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    searchRow->addWidget(m_field);
    filter->addLayout(searchRow);
    auto *boxes = new QHBoxLayout;
    m_wholeCell = new QCheckBox(QStringLiteral("Whole Cell"), m_filterPanel);
    m_wholeCell->setObjectName(QStringLiteral("CompletedCell"));
    m_wholeCell->setFocusPolicy(Qt::NoFocus);
    boxes->addWidget(m_wholeCell);
    m_inFound = new QCheckBox(QStringLiteral("Search in found"), m_filterPanel);
    m_inFound->setObjectName(QStringLiteral("SearchInFound"));
    m_inFound->setFocusPolicy(Qt::NoFocus);
    boxes->addWidget(m_inFound);
    boxes->addStretch(1);
    filter->addLayout(boxes);
    down->addWidget(m_filterPanel);

    auto *sorting = new QHBoxLayout;
    m_sort1 = new QComboBox(m_down);
    m_sort1->setObjectName(QStringLiteral("CompSortCB"));
    m_sort1->setFocusPolicy(Qt::NoFocus);
    sorting->addWidget(m_sort1, 1);
    m_sort2 = new QComboBox(m_down);
    m_sort2->setObjectName(QStringLiteral("CompSortCB2"));
    m_sort2->setFocusPolicy(Qt::NoFocus);
    sorting->addWidget(m_sort2, 1);
    sorting->addWidget(makeButton("SetNumbers", QStringLiteral("Set numbers"),
                                  QStringLiteral("Number the competitors shown"), m_down));
    down->addLayout(sorting);
    return m_down;
}

// Finds a button made by makeButton by its exact object name; an unknown name gives null, so
// callers have to check.
QToolButton *CompetitorsPage::bulkButton(const QString &name) const {
    for (QToolButton *b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

// Takes ownership: the former summary is deleted and the new one becomes a child of the summary
// panel through the layout. Null just empties the place. Passing the present summary again must
// return early, or it would be deleted and then added.
void CompetitorsPage::setSummaryPanel(QWidget *summary) {
    if (summary == m_summary)
        return;
    delete m_summary;
    m_summary = summary;
    if (summary)
        m_summaryLayout->addWidget(summary);
}

void CompetitorsPage::setExtraField(const QString &fieldKey) {
    m_list->drawItem()->setExtraField(fieldKey);
    // An item view paints on its viewport, so that is the widget to redraw with the new field.
    m_list->viewport()->update();
}

void CompetitorsPage::setTableBusy(std::function<bool()> busy) {
    m_list->drawItem()->setTableBusy(std::move(busy));
}

// Turns a position in the field names into a key. This relies on FieldNames and FieldKeys having
// the same order, since the boxes are filled from the names.
QString CompetitorsPage::fieldKeyAt(int position) const {
    return m_captions.fieldLists().keyAt(position);
}

// Runs at construction and whenever the captions change. It passes on the field keys, refills the
// three choice boxes, and lets followSettings restore the selections that clearing them lost.
void CompetitorsPage::fillBoxes() {
    const FieldLists &fields = m_captions.fieldLists();
    m_shown.setFieldKeys(fields.FieldKeys());
    QString anywhere = m_captions.caption(QStringLiteral("Anywhere"));
    if (anywhere.isEmpty())
        anywhere = QStringLiteral("Anywhere");
    {
        // Clearing and refilling move the current index; unblocked, those passing positions would
        // reach the shown list as new search and sort settings.
        const QSignalBlocker b1(m_field), b2(m_sort1), b3(m_sort2);
        m_field->clear();
        // This extra first entry shifts the search box by one against the field keys; the sort
        // boxes have no such entry.
        m_field->addItem(anywhere);
        m_field->addItems(fields.FieldNames());
        for (QComboBox *sort : {m_sort1, m_sort2}) {
            sort->clear();
            sort->addItems(fields.FieldNames());
        }
    }
    followSettings();
}

// Copies the shown list's settings into the controls. The blockers keep these writes from coming
// back through the handlers as if the user had made them.
void CompetitorsPage::followSettings() {
    const QStringList &keys = m_captions.fieldLists().FieldKeys();
    const QSignalBlocker b1(m_find), b2(m_field), b3(m_wholeCell), b4(m_inFound), b5(m_sort1),
        b6(m_sort2);
    // Setting the text moves the caret to the end, so an equal text is left alone while someone
    // types in the middle of it.
    if (m_find->text() != m_shown.searchText())
        m_find->setText(m_shown.searchText());
    const QString field = m_shown.searchField();
    // The key at position 2 selects entry 3. An unknown key gives -1 + 1 = 0 and so shows the
    // entry for anywhere.
    m_field->setCurrentIndex(field.isEmpty() ? 0 : int(keys.indexOf(field)) + 1);
    m_wholeCell->setChecked(m_shown.wholeCell());
    m_inFound->setChecked(m_shown.searchInFound());
    m_sort1->setCurrentIndex(int(keys.indexOf(m_shown.sortField())));
    m_sort2->setCurrentIndex(int(keys.indexOf(m_shown.secondSortField())));
    // Yellow while the next rebuild is to be skipped (a new sheet only when that changes: the
    // settings change at every keystroke).
    const bool yellow = m_shown.suppressed();
    // The empty style sheet marks the first call, when a colour has to be set even if m_findYellow
    // already agrees.
    if (m_find->styleSheet().isEmpty() || yellow != m_findYellow) {
        m_findYellow = yellow;
        m_find->setStyleSheet(yellow ? QStringLiteral("QLineEdit { background: #FFFF00; }")
                                     : QStringLiteral("QLineEdit { background: #FFFFFF; }"));
    }
}

void CompetitorsPage::showCount() {
    m_badge->setText(QString::number(m_shown.count()));
    setRgbText(m_badge, QPalette::ButtonText, m_shown.badgeColour());
}

// A new text goes to the shown list as a setting; when the text is the one it already has, the
// list is rebuilt directly.
void CompetitorsPage::CompFindChange() {
    if (m_find->text() != m_shown.searchText())
        m_shown.setSearchText(m_find->text());
    else
        m_shown.rebuild();
}

void CompetitorsPage::FilterOffClick() {
    m_shown.resetFilter();
    // The reset button takes no focus itself, so the search box is given it here in case it was
    // elsewhere.
    m_find->setFocus();
}

// Works like CompFindChange: a differing state becomes a setting, an equal one just rebuilds.
void CompetitorsPage::CompletedCellClick() {
    if (m_wholeCell->isChecked() != m_shown.wholeCell())
        m_shown.setWholeCell(m_wholeCell->isChecked());
    else
        m_shown.rebuild();
}

void CompetitorsPage::FindCompFieldCBChange() {
    // Entry 0, and -1 for no entry, give an empty key, which stands for a search in all fields;
    // entry 3 gives the key at position 2.
    m_shown.setSearchField(m_field->currentIndex() <= 0 ? QString()
                                                        : fieldKeyAt(m_field->currentIndex() - 1));
}

// Moves the selection while the focus stays in the search box. Up and Down count as handled even
// at the ends of the list, so the line edit never gets them. With nothing selected the row is
// negative, and Down on a row of -1 selects row 0 if there is one.
bool CompetitorsPage::CompFindKeyDown(int key) {
    const int row = m_shown.selected();
    if (key == Qt::Key_Down) {
        if (row + 1 < m_shown.count())
            m_shown.setSelected(row + 1);
        return true;
    }
    if (key == Qt::Key_Up) {
        if (row > 0)
            m_shown.setSelected(row - 1);
        return true;
    }
    return false;
}

void CompetitorsPage::CompFindEnter() {
    Q_EMIT searchFocusChanged(true);
}

void CompetitorsPage::CompFindExit() {
    Q_EMIT searchFocusChanged(false);
}

// The margins are worked out anew for the present width before the search box gets the focus.
void CompetitorsPage::CompetitorsTSShow() {
    layOutFilterPanel();
    m_find->setFocus();
}

// Asks for an edit only when there is something to edit: at least one shown row for all, a
// selected row for one.
void CompetitorsPage::requestEdit(bool allShown) {
    if (allShown ? m_shown.count() == 0 : m_shown.selected() < 0)
        return;
    Q_EMIT editRequested(allShown);
}

void CompetitorsPage::requestAdd() {
    // A disabled button does not click, but this check also holds for calls that come another way.
    if (m_add->isEnabled())
        Q_EMIT addRequested();
}

// Centres the filter controls by equal side margins. If the lower part is 100 pixels wider than
// FilterPanelWidth, each side gets 50; if it is narrower or just as wide, each gets 5.
void CompetitorsPage::layOutFilterPanel() {
    const int margin = (m_down->width() - FilterPanelWidth) / 2;
    const int side = margin > 0 ? margin : 5;
    m_filterPanel->setContentsMargins(side, 0, side, 0);
}

// Only the arrow keys handled by CompFindKeyDown are swallowed. Focus and resize events are acted
// on and then passed to the base class, so the widgets still get their normal treatment.
bool CompetitorsPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_find) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (CompFindKeyDown(static_cast<QKeyEvent *>(event)->key()))
                return true;
            break;
        case QEvent::FocusIn:
            CompFindEnter();
            break;
        case QEvent::FocusOut:
            CompFindExit();
            break;
        default:
            break;
        }
    } else if (watched == m_down && event->type() == QEvent::Resize) {
        layOutFilterPanel();
    }
    return SplitPage::eventFilter(watched, event);
}

/*
 * Draws and runs a modal list from which the operator picks one competitor. A caller hands entry
 * strings to chooseNumber, which loads the model, sizes and places the dialog, and blocks in exec
 * until it closes. The delegate splits each string at ";" every time a row is painted, so the
 * model holds plain text only. The OK click and a double click share one handler, which stores the
 * chosen number in the label before accepting, and chooseNumber reads it back from there.
 */
#include "latecompetitors.h"

#include "startdesk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// One part of an entry: its place in the parts split at ";", point size, and place in the row.
struct EntryPart {
    int part;
    int pointSize;
    int left;
    int top;
    bool italic;
};
// Keep these in ascending order of part: paint stops at the first one an entry lacks. The part
// also indexes PartEnds.
constexpr EntryPart EntryParts[] = {
    {0, 16, 5, 18, false},   // start time
    {1, 28, 90, 6, false},   // number
    {2, 16, 190, 18, false}, // class
    {3, 14, 250, 6, false},  // surname and name
    {4, 10, 250, 34, true},  // club
};
// Where the next part begins, so that a long text is cut before it instead of overlapping.
constexpr int PartEnds[] = {88, 188, 248, -1, -1};

constexpr QRgb ListBackground = 0xC0C0C0; // silver
constexpr qsizetype NotStartedPart = 5;
constexpr QRgb NotStartedInk = 0xC00000;
constexpr int ListWidth = 700;
// Shrinking stops here; text still too wide at this size is cut at the edge of its box.
constexpr int MinPointSize = 6;
constexpr int MostShownEntries = 14;
constexpr int ButtonSide = 150;

} // namespace

void LateEntryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
    const QRect r = option.rect;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    QColor background = index.row() % 2 == 0 ? QColor::fromRgb(EvenBackground) : QColor(Qt::white);
    if (selected)
        background = QColor::fromRgb(SelectedBackground);
    // The view uses one painter for all its rows, so the pen and font set here must not carry over
    // to the next.
    painter->save();
    painter->fillRect(QRect(r.left(), r.top(), r.width(), r.height() - 1), background);
    painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
    const QStringList parts = index.data(Qt::DisplayRole).toString().split(QLatin1Char(';'));
    for (const EntryPart &p : EntryParts) {
        if (p.part >= parts.size())
            break;
        // Each part starts again from the view's font, so neither italics nor a shrunken size
        // passes to the next part.
        QFont font = option.font;
        font.setPointSize(p.pointSize);
        font.setItalic(p.italic);
        // A negative end means the part runs to the row's right edge. The number gets 188 - 90 =
        // 98 pixels; in a row 700 wide the name gets 700 - 250 = 450.
        const int end = PartEnds[p.part] < 0 ? r.width() : PartEnds[p.part];
        const QRect box(r.left() + p.left, r.top() + p.top, end - p.left, r.height() - p.top);
        // A part wider than its place (a wide font, a long number) shrinks rather than
        // running into the next part.
        const QString &text = parts.at(p.part);
        while (font.pointSize() > MinPointSize &&
               QFontMetrics(font).horizontalAdvance(text) > box.width())
            font.setPointSize(font.pointSize() - 1);
        painter->setFont(font);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    // A competitor marked not started for the day: the mark as stored, in red at the right.
    if (parts.size() > NotStartedPart && !parts.at(NotStartedPart).trimmed().isEmpty()) {
        QFont font = option.font;
        font.setPointSize(12);
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(selected ? QColor(Qt::white) : QColor::fromRgb(NotStartedInk));
        painter->drawText(QRect(r.left(), r.top() + 34, r.width() - 8, r.height() - 35),
                          Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                          parts.at(NotStartedPart));
    }
    painter->restore();
}

QSize LateEntryDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const {
    return QSize(1, EntryHeight); // as wide as the list
}

TLateCompetitors::TLateCompetitors(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_model(new QStringListModel(this))
    , m_list(new QListView(this))
    , m_selectedNum(new QLabel(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("LateCompetitors"));
    setWindowTitle(QStringLiteral("Latecomers"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(Background));
    setPalette(pal);

    m_list->setObjectName(QStringLiteral("LateLB"));
    m_list->setModel(m_model);
    // The view does not take ownership of a delegate, so the list is made its parent to have it
    // deleted.
    m_list->setItemDelegate(new LateEntryDelegate(m_list));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Holds because sizeHint ignores the index; a row height that depends on the entry would have
    // to drop this.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette listPal = m_list->palette();
    // Shows below the last entry and in the pixel line each row leaves unfilled.
    listPal.setColor(QPalette::Base, QColor::fromRgb(ListBackground));
    m_list->setPalette(listPal);
    m_list->setMinimumWidth(ListWidth);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A double click on an entry is the same as selecting it and pressing OK.
    connect(m_list, &QListView::doubleClicked, this, &TLateCompetitors::BitBtn1Click);

    m_selectedNum->setObjectName(QStringLiteral("SelectedNum"));
    QFont numFont = m_selectedNum->font();
    numFont.setPointSize(28);
    numFont.setBold(true);
    m_selectedNum->setFont(numFont);
    m_selectedNum->setAlignment(Qt::AlignCenter);

    QFont buttonFont = font();
    buttonFont.setPointSize(20);
    buttonFont.setBold(true);
    for (QPushButton *b : {m_ok, m_cancel}) {
        b->setFont(buttonFont);
        b->setFixedSize(ButtonSide, ButtonSide);
    }
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel->setObjectName(QStringLiteral("BitBtn2"));
    // Otherwise Cancel would become the default button on getting the focus, and Enter would no
    // longer mean OK.
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TLateCompetitors::BitBtn1Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *side = new QVBoxLayout;
    side->addWidget(m_selectedNum);
    side->addStretch(1);
    side->addWidget(m_cancel);
    side->addWidget(m_ok);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(m_list, 1);
    layout->addLayout(side);
}

void TLateCompetitors::setEntries(const QStringList &entries) {
    m_model->setStringList(entries);
    // The dialog can be used again, so a number from an earlier choice must not survive into this
    // one.
    m_selectedNum->clear();
    if (entries.isEmpty())
        return;
    const QModelIndex last = m_model->index(int(entries.size()) - 1);
    // In single selection mode making an entry current also selects it, so OK works at once: with
    // three entries, row 2.
    m_list->setCurrentIndex(last);
    m_list->scrollTo(last);
}

QStringList TLateCompetitors::entries() const {
    return m_model->stringList();
}

int TLateCompetitors::selectedRow() const {
    const QModelIndexList rows = m_list->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString TLateCompetitors::selectedNumber() const {
    return m_selectedNum->text();
}

// With nothing selected the dialog still closes as accepted, but with an empty number, which
// chooseNumber turns into no choice. The text must be set before accept, since the caller reads it
// once exec returns.
void TLateCompetitors::BitBtn1Click() {
    const int row = selectedRow();
    m_selectedNum->setText(row < 0 ? QString()
                                   : StartDesk::LateEntryNumber(m_model->stringList().at(row)));
    accept();
}

std::optional<QString> TLateCompetitors::chooseNumber(const QStringList &entries) {
    setEntries(entries);
    // As large as the main window allows, and centred on it.
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = owner      ? owner->geometry()
                       : screen() ? screen()->availableGeometry()
                                  : QRect(0, 0, 1024, 768);
    const QSize size = fittedSize(area.size());
    resize(size);
    // The dialog is a window of its own, so it is placed in screen coordinates, as is the owner's
    // geometry.
    move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    // Accepted alone is not enough, because OK over an empty list accepts too.
    if (exec() != QDialog::Accepted || selectedNumber().isEmpty())
        return std::nullopt;
    return selectedNumber();
}

// An area of 1920 x 1080 gives 700 + 150 + 60 = 910 by 14 * 60 + 22 = 862. In 1024 x 768 the
// height is held to nine tenths, 691. The multiplication comes before the integer division, so
// little is lost to rounding.
QSize TLateCompetitors::fittedSize(QSize area) {
    return QSize(
        std::min(area.width(), ListWidth + ButtonSide + 60),
        std::min(area.height() * 9 / 10, MostShownEntries * LateEntryDelegate::EntryHeight + 22));
}

void TLateCompetitors::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Lets the arrow keys move the selection as soon as the dialog opens, while Enter still
    // reaches the default button.
    m_list->setFocus();
}

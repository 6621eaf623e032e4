/*
 * Draws and hit-tests the touch areas and texts of a start page: a keypad, a grid of numbers, the
 * entries of a history list and labels that shrink their type to fit. The two grids hold no logic
 * of their own; setters store what to show and ask for a repaint, painting reads it back, and a
 * left press is turned into a cell position and emitted as a signal. Cell sizes are worked out
 * afresh from the widget size, so painting and hit-testing agree after a resize. Texts in the grid
 * and the history share one routine that steps the point size down until the width suffices.
 */
#include "startpagewidgets.h"

#include "captions.h"

#include "startdesk.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {
bool boldKey(int row, int column) {
    // The top row, "." and the card key; the "0" between them is not.
    return row == 0 || (row == StartDesk::CardKeyRow && column != 1);
}
} // namespace

StartKeyGrid::StartKeyGrid(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("StartKeyGrid"));
    // Without focus on touch, a press on a key leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(StartDesk::KeyColumns * 20, StartDesk::KeyRows * 20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void StartKeyGrid::setCaptions(const Captions *captions) {
    // Only the pointer is kept and it is read at each paint, so the captions must outlive the
    // widget. Null shows the untranslated captions.
    m_captions = captions;
    update();
}

void StartKeyGrid::setCardCaption(const QString &caption) {
    if (caption == m_cardCaption)
        return;
    m_cardCaption = caption;
    update(keyRect(StartDesk::CardKeyRow, StartDesk::CardKeyColumn));
}

int StartKeyGrid::cellWidth() const {
    // One pixel of each share goes to the line between keys: a share of 50 pixels gives a key of
    // 49. The lower bound of 1 keeps a tiny widget from producing empty or negative keys.
    return qMax(1, width() / StartDesk::KeyColumns - 1);
}

int StartKeyGrid::cellHeight() const {
    return qMax(1, height() / StartDesk::KeyRows - 1);
}

int StartKeyGrid::fontPointSize() const {
    // A key 60 pixels high gets 20 points. The bound matters because a font does not accept a
    // point size below 1.
    return qMax(1, cellHeight() / 3);
}

QRect StartKeyGrid::keyRect(int row, int column) const {
    return QRect(column * (cellWidth() + 1), row * (cellHeight() + 1), cellWidth(), cellHeight());
}

// Inverts keyRect by dividing by the key size plus its line. Negative coordinates need their own
// test, since integer division rounds towards zero and -5 would land in column 0. On false the
// outputs stay untouched.
bool StartKeyGrid::keyAt(QPoint p, int *row, int *column) const {
    const int c = p.x() / (cellWidth() + 1);
    const int r = p.y() / (cellHeight() + 1);
    if (p.x() < 0 || p.y() < 0 || c >= StartDesk::KeyColumns || r >= StartDesk::KeyRows)
        return false;
    *row = r;
    *column = c;
    return true;
}

void StartKeyGrid::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QRect all(0, 0, StartDesk::KeyColumns * (cellWidth() + 1) + 1,
                    StartDesk::KeyRows * (cellHeight() + 1) + 1);
    p.fillRect(all, QColor::fromRgb(Frame));
    QFont font = this->font();
    font.setPointSize(fontPointSize());
    for (int r = 0; r < StartDesk::KeyRows; ++r) {
        for (int c = 0; c < StartDesk::KeyColumns; ++c) {
            const bool card = r == StartDesk::CardKeyRow && c == StartDesk::CardKeyColumn;
            const QString caption = card ? m_cardCaption : StartDesk::KeyCaption(r, c);
            // The silver shows through as the frame between the keys and around them.
            const QRect face = keyRect(r, c).adjusted(1, 1, 0, 0);
            // Compared before translation, so the colour of the card key does not depend on the
            // language.
            const bool found = card && m_cardCaption == QLatin1String("OK");
            p.fillRect(face, QColor::fromRgb(found ? CardFace : Face));
            font.setBold(boldKey(r, c));
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(face, Qt::AlignCenter, m_captions ? m_captions->text(caption) : caption);
        }
    }
}

void StartKeyGrid::mousePressEvent(QMouseEvent *event) {
    int r = 0, c = 0;
    if (event->button() == Qt::LeftButton && keyAt(event->position().toPoint(), &r, &c))
        Q_EMIT keyPressed(r, c);
}

CurrentStartGrid::CurrentStartGrid(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CurrentStartGrid"));
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(60, 60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CurrentStartGrid::setCells(int columns, int rows, const QStringList &cells) {
    // At least one column and row, because the cell sizes divide by these counts.
    m_columns = qMax(1, columns);
    m_rows = qMax(1, rows);
    m_cells = cells;
    update();
}

void CurrentStartGrid::setStarted(std::function<bool(const QString &)> started) {
    // Asked for each filled cell at every paint, so it should be quick. When its answers change,
    // the grid shows that only at its next repaint.
    m_started = std::move(started);
    update();
}

void CurrentStartGrid::setTypedNumber(const QString &number) {
    if (number == m_typed)
        return;
    m_typed = number;
    update();
}

QString CurrentStartGrid::cellText(int column, int row) const {
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return QString();
    // Cells lie row by row: with 4 columns, column 1 of row 2 is entry 9. A list shorter than the
    // grid is allowed, as value() gives an empty text past its end.
    return m_cells.value(qsizetype(row) * m_columns + column);
}

int CurrentStartGrid::cellWidth() const {
    return qMax(1, width() / m_columns - 1);
}

int CurrentStartGrid::cellHeight() const {
    return qMax(1, height() / m_rows - 1);
}

// The line lies to the left of and above each cell here, and cellAt counts its pixel to that cell.
// Mind the argument order: this grid takes column before row, the keypad row before column.
QRect CurrentStartGrid::cellRect(int column, int row) const {
    return QRect(column * (cellWidth() + 1) + 1, row * (cellHeight() + 1) + 1, cellWidth(),
                 cellHeight());
}

bool CurrentStartGrid::cellAt(QPoint p, int *column, int *row) const {
    if (p.x() < 0 || p.y() < 0)
        return false;
    const int c = p.x() / (cellWidth() + 1);
    const int r = p.y() / (cellHeight() + 1);
    if (c >= m_columns || r >= m_rows)
        return false;
    *column = c;
    *row = r;
    return true;
}

// Tries whole sizes downwards from start and returns the first whose text fits the width. Size 1
// is the floor and is returned unmeasured, even if the text is still too wide. The font is a copy,
// so the caller's stays as it was.
int CurrentStartGrid::FittingPointSize(const QString &text, QFont font, int start, int width) {
    int size = qMax(1, start);
    for (; size > 1; --size) {
        font.setPointSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
    }
    return size;
}

void CurrentStartGrid::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgb(Lines));
    const int w = cellWidth();
    const int h = cellHeight();
    QFont font = this->font();
    font.setBold(true);
    const int start = qMax(1, h / 3);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const QString text = cellText(c, r);
            if (text.isEmpty())
                continue; // silver, like the lines
            const QRect cell = cellRect(c, r);
            const bool started = m_started && m_started(text);
            // Started wins over not started, and both win over the typed number, so typing a
            // number that has already started does not turn its cell yellow.
            const bool notStarted = !started && m_notStarted && m_notStarted(text);
            QColor face = QColor::fromRgb(DueFace);
            QColor ink = Qt::white;
            if (notStarted) {
                face = QColor::fromRgb(NotStartedFace);
                ink = QColor::fromRgb(NotStartedText);
            } else if (started) {
                face = QColor::fromRgb(Lines);
                ink = QColor::fromRgb(StartedText);
            } else if (text == m_typed) {
                face = QColor::fromRgb(TypedFace);
                ink = Qt::black; // white on yellow would not read
            }
            p.fillRect(cell, face);
            // A little room at the sides, so that numbers of neighbouring cells never meet.
            font.setPointSize(FittingPointSize(text, font, start, w - 2 * qMax(1, w / 20)));
            p.setFont(font);
            p.setPen(ink);
            p.drawText(cell, Qt::AlignCenter, text);
            if (notStarted) {
                // In a cell of 100 by 60 pixels the bar is 5 high and 80 wide, starting 10 from
                // the left and 27 from the top.
                const int bar = qMax(2, h / 12);
                p.fillRect(cell.left() + w / 10, cell.top() + (h - bar) / 2, w - w / 5, bar,
                           QColor::fromRgb(NotStartedMark));
            }
            if (started) {
                // Masked onto the face and the text, so both show through the stroke.
                p.save();
                p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
                QPen pen(QColor::fromRgb(Stroke));
                pen.setWidth(qMax(1, h / 10));
                p.setPen(pen);
                // Rises from bottom left to top right, a seventh in from each side: in a cell of
                // 70 by 70, from (10, 60) to (60, 10).
                p.drawLine(cell.left() + w / 7, cell.top() + h - h / 7, cell.left() + w - w / 7,
                           cell.top() + h / 7);
                // Puts the normal composition mode back; otherwise the next cells would be masked
                // onto the background too.
                p.restore();
            }
        }
    }
}

void CurrentStartGrid::mousePressEvent(QMouseEvent *event) {
    int c = 0, r = 0;
    // Empty cells are reported as well, so the receiver has to check for a text.
    if (event->button() == Qt::LeftButton && cellAt(event->position().toPoint(), &c, &r))
        Q_EMIT cellTouched(c, r);
}

// Places the number in a column ending at NumberRight and the time from TimeLeft on, a little
// lower. Each text gets its own size, so a long time does not shrink the number. In an entry too
// narrow for the time its width is held at 0 rather than going negative.
StartHistoryDelegate::EntryLayout StartHistoryDelegate::LayOut(const QString &number,
                                                               const QString &time,
                                                               const QRect &entry,
                                                               const QFont &font) {
    EntryLayout out;
    out.numberRect =
        QRect(entry.left() + Margin, entry.top(), NumberRight - Margin, entry.height());
    out.numberFont = font;
    out.numberFont.setPointSize(
        CurrentStartGrid::FittingPointSize(number, font, NumberPoints, out.numberRect.width()));
    out.timeRect = QRect(entry.left() + TimeLeft, entry.top() + TimeTop,
                         qMax(0, entry.width() - TimeLeft - Margin), entry.height() - TimeTop);
    out.timeFont = font;
    out.timeFont.setPointSize(
        CurrentStartGrid::FittingPointSize(time, font, TimePoints, out.timeRect.width()));
    return out;
}

void StartHistoryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    // An entry is number, tab, time. Without a tab the whole text counts as the number and the
    // time is empty.
    const QString number = text.section(QLatin1Char('\t'), 0, 0);
    const QString time = text.section(QLatin1Char('\t'), 1);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QRect r = option.rect;
    painter->save();
    QColor ink = option.palette.color(QPalette::Text);
    if (selected) {
        painter->fillRect(r, option.palette.color(QPalette::Highlight));
        ink = option.palette.color(QPalette::HighlightedText);
    } else {
        painter->fillRect(r, index.row() % 2 == 0 ? QColor::fromRgb(EvenBackground)
                                                  : QColor(Qt::white));
    }
    painter->setPen(ink);
    const EntryLayout layout = LayOut(number, time, r, option.font);
    painter->setFont(layout.numberFont);
    painter->drawText(layout.numberRect, Qt::AlignRight | Qt::AlignVCenter, number);
    painter->setFont(layout.timeFont);
    painter->drawText(layout.timeRect, Qt::AlignLeft | Qt::AlignTop, time);
    painter->restore();
}

QSize StartHistoryDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const {
    return QSize(NumberRight, EntryHeight);
}

FittingLabel::FittingLabel(QWidget *parent)
    : QLabel(parent) {
    setWordWrap(true);
    // The design font is the largest size to use and is kept apart from font(), which fitText
    // overwrites. Measuring from font() instead would let the text shrink but not grow back.
    m_designFont = font();
}

void FittingLabel::setDesignFont(const QFont &font) {
    m_designFont = font;
    fitText();
}

void FittingLabel::showText(const QString &text) {
    setText(text);
    fitText();
}

void FittingLabel::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    fitText();
}

// Steps down from the design size until the wrapped text fits. The test rectangle is practically
// unlimited in height, so the height needed shows in full; the width is checked too because a
// single long word cannot wrap. If nothing fits, size 2 remains. A font set in pixels reports -1
// points, skips the loop and is used as it is.
void FittingLabel::fitText() {
    // The sheet's padding is outside the contents already.
    const QRect room = contentsRect();
    QFont f = m_designFont;
    for (int size = m_designFont.pointSize(); size > 1; --size) {
        f.setPointSize(size);
        const QRect needed = QFontMetrics(f).boundingRect(QRect(0, 0, room.width(), 100000),
                                                          Qt::TextWordWrap, text());
        if (needed.height() <= room.height() && needed.width() <= room.width())
            break;
    }
    // Setting a font can trigger a new layout and another resize event, so an unchanged font is
    // left alone.
    if (f != font())
        setFont(f);
}

LogErrorBanner::LogErrorBanner(QWidget *parent)
    : FittingLabel(parent) {
    setObjectName(QStringLiteral("StartLogError"));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStyleSheet(QStringLiteral("background: #B00000; color: white; padding: %1px;").arg(Padding));
    QFont bold = font();
    bold.setBold(true);
    setDesignFont(bold);
    // Fixed from the bold design font, so a long message gets smaller type instead of a taller
    // banner.
    setFixedHeight(Lines * QFontMetrics(bold).lineSpacing() + 2 * Padding + 2);
    QSizePolicy policy = sizePolicy();
    // The hidden banner keeps its place in the layout, so its neighbours do not jump when an error
    // comes or goes.
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

// An empty text hides the banner. The tooltip repeats the message for when it had to be shrunk.
void LogErrorBanner::showError(const QString &error) {
    showText(error);
    setToolTip(error);
    setVisible(!error.isEmpty());
}

/*
 * Paints two kinds of list items through Qt item delegates. One delegate splits an item's text at
 * its first tab and gives every item the same fixed height. The other folds a semicolon-separated
 * line into rows, and both its size and its painting come from the same folding and the same
 * width. Neither keeps state between calls, so each paint works from the model's text and the
 * option handed in.
 */
#include "hardwarelistdelegate.h"

#include "memoryreadout.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {

constexpr int MiddleGap = 10;
constexpr int FirstPartSize = 17, FirstPartTop = 4;
constexpr int SecondPartSize = 12, SecondPartTop = 8;

QFont sized(QFont font, int pointSize) {
    font.setPointSize(pointSize);
    return font;
}

} // namespace

HardwareListDelegate::HardwareListDelegate(bool redErrors, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_redErrors(redErrors) {}

void HardwareListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
    const QRect r = option.rect;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette &pal = option.palette;
    QColor background = index.row() % 2 == 0 ? QColor::fromRgb(EvenBackground) : QColor(Qt::white);
    // Black on an enabled list; greyed while its group is disabled (the reader runs).
    QColor text = option.state.testFlag(QStyle::State_Enabled)
                      ? QColor(Qt::black)
                      : pal.color(QPalette::Disabled, QPalette::Text);
    if (selected) {
        background = pal.color(QPalette::Highlight);
        text = pal.color(QPalette::HighlightedText);
    }
    const QString item = index.data(Qt::DisplayRole).toString();
    // Tested after the selection colours, so an error line stays red even on the highlight.
    if (m_redErrors && isExchangeError(item))
        text = QColor::fromRgb(ErrorText);

    painter->save();
    painter->fillRect(r, background);
    painter->setPen(text);
    // Only the first tab splits; later ones stay in the second part. Without a tab the whole text
    // is the first part.
    const qsizetype tab = item.indexOf(QLatin1Char('\t'));
    const QString first = tab < 0 ? item : item.left(tab);
    const QString second = tab < 0 ? QString() : item.mid(tab + 1);
    // With a left edge of 0 and a width of 300 the middle is 150: the first part ends at 140 and
    // the second starts at 160.
    const int middle = r.left() + r.width() / 2;

    painter->setFont(sized(option.font, FirstPartSize));
    painter->drawText(QRect(r.left(), r.top() + FirstPartTop, middle - MiddleGap - r.left(),
                            r.height() - FirstPartTop),
                      Qt::AlignRight | Qt::AlignTop, first);
    painter->setFont(sized(option.font, SecondPartSize));
    painter->drawText(QRect(middle + MiddleGap, r.top() + SecondPartTop,
                            r.right() - middle - MiddleGap, r.height() - SecondPartTop),
                      Qt::AlignLeft | Qt::AlignTop, second);
    painter->restore();
}

QSize HardwareListDelegate::sizeHint(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight);
}

ReaderLineDelegate::ReaderLineDelegate(QAbstractItemView *view)
    : QStyledItemDelegate(view)
    , m_view(view) {}

QStringList ReaderLineDelegate::rows(const QString &line, const QFontMetrics &metrics, int width) {
    // Pieces that never break: the date, the time, the number, then each station with its time.
    const QStringList parts = line.split(QLatin1Char(';'));
    QStringList pieces;
    // After three single fields the loop takes two at a time: "D;T;N;31;10:00;32;10:05" gives
    // "D;", "T;", "N;", "31;10:00;" and "32;10:05". Joined again, the pieces are exactly the line.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString piece = parts.at(i);
        if (i >= 3 && i + 1 < parts.size())
            piece += QLatin1Char(';') + parts.at(++i);
        if (i + 1 < parts.size())
            piece += QLatin1Char(';');
        pieces.append(piece);
    }
    QStringList out;
    QString row;
    for (const QString &piece : std::as_const(pieces)) {
        // A piece wider than the width gets a row of its own and is not cut; the empty test keeps
        // it from leaving a blank row before it.
        if (!row.isEmpty() && metrics.horizontalAdvance(row + piece) > width) {
            out.append(row);
            row.clear();
        }
        row += piece;
    }
    // Runs for an empty line too, so there is at least one row and the item keeps a height.
    out.append(row);
    return out;
}

int ReaderLineDelegate::rowWidth() const {
    // Measured on the viewport, which excludes the scroll bar; the minimum of 1 keeps the width
    // positive in a very narrow list.
    return qMax(1, m_view->viewport()->width() - 2 * Padding);
}

void ReaderLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const {
    QStyleOptionViewItem opt = option;
    // Fills in the text and font from the index; the option as passed does not carry the item's
    // text.
    initStyleOption(&opt, index);
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    painter->save();
    if (selected)
        painter->fillRect(opt.rect, opt.palette.color(QPalette::Highlight));
    painter->setPen(opt.palette.color(
        opt.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled,
        selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    const QFontMetrics fm(opt.font);
    int y = opt.rect.top() + Padding;
    for (const QString &row : rows(opt.text, fm, rowWidth())) {
        painter->drawText(QRect(opt.rect.left() + Padding, y, rowWidth(), fm.lineSpacing()),
                          Qt::AlignLeft | Qt::AlignVCenter, row);
        y += fm.lineSpacing();
    }
    painter->restore();
}

QSize ReaderLineDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const {
    const QFontMetrics fm(option.font);
    const qsizetype n = rows(index.data(Qt::DisplayRole).toString(), fm, rowWidth()).size();
    // Three rows at a line spacing of 15 give 45 + 8 = 53 pixels.
    return QSize(rowWidth(), int(n) * fm.lineSpacing() + 2 * Padding);
}

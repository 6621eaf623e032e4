#include "station/hardwarelistdelegate.h"

#include "station/memoryreadout.h"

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
    if (m_redErrors && isExchangeError(item))
        text = QColor::fromRgb(ErrorText);

    painter->save();
    painter->fillRect(r, background);
    painter->setPen(text);
    const qsizetype tab = item.indexOf(QLatin1Char('\t'));
    const QString first = tab < 0 ? item : item.left(tab);
    const QString second = tab < 0 ? QString() : item.mid(tab + 1);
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

/*
 * Draws the competitor rows and keeps the view's current row and scroll position in step with the
 * ShownList. A change of that list passes through three receivers in the order they were
 * connected: the view notes its place, the model updates, then the view restores the place and the
 * selection. m_following is set during that time, so that moves the view makes by itself are not
 * reported back as the user's choice. Painting looks up each competitor by key at that moment and
 * keeps no copy of the fields.
 */
#include "competlist.h"

#include "competitorlistmodel.h"
#include "competitortable.h"
#include "shownlist.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScroller>

#include <utility>

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kTimeWidth = QStringLiteral("00:00:00");

// Qt rejects point sizes below 1, and callers pass fractions of the row height: h / 5 is 0 for a
// row under 5 pixels.
QFont withPoints(QFont font, int points) {
    font.setPointSize(qMax(1, points));
    return font;
}

// The row's own colour moved towards the mark's colour by `mark` (0 to 1).
QColor blended(const QColor &own, double mark) {
    if (mark <= 0)
        return own;
    const QColor tint = QColor::fromRgb(CompetListDrawItem::ChangedElsewhereColour);
    // Adding 0.5 makes the cut to int round to nearest. Red 238 moving to 255 at mark 0.5 gives
    // 238 + 8.5 + 0.5 = 247. A mark above 1 counts as 1, which keeps the result between the two
    // colours.
    const auto mix = [mark](int a, int b) { return int(a + (b - a) * qMin(mark, 1.0) + 0.5); };
    return QColor(mix(own.red(), tint.red()), mix(own.green(), tint.green()),
                  mix(own.blue(), tint.blue()));
}

bool blank(const QString &text) {
    return text.trimmed().isEmpty();
}

} // namespace

bool CompetListDrawItem::showsAnyway(const QString &fieldKey) {
    static const QStringList shown = {QStringLiteral("NUMBER"),  QStringLiteral("CLASS"),
                                      QStringLiteral("SURNAME"), QStringLiteral("NAME"),
                                      QStringLiteral("TEAM"),    QStringLiteral("BORNYEAR"),
                                      QStringLiteral("COUNTRY"), QStringLiteral("START")};
    return shown.contains(fieldKey);
}

CompetListDrawItem::CompetListDrawItem(const TCompetitorTable &table, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_table(table) {}

// The first blank is added even when the year or country is empty. The extra field comes last, so
// it is the first part lost when paint() shortens the line.
QString CompetListDrawItem::yearLine(int tableRow) const {
    QString line = m_table.FieldValue(tableRow, QStringLiteral("BORNYEAR")) + kBlank +
                   m_table.FieldValue(tableRow, QStringLiteral("COUNTRY"));
    if (!m_extraField.isEmpty() && !showsAnyway(m_extraField))
        line += kBlank + m_table.FieldValue(tableRow, m_extraField);
    return line;
}

// Steps down one point at a time and stops at 1, so a text too wide even at that size is still
// returned as 1 and overruns the limit.
int CompetListDrawItem::fittingPointSize(QFont font, const QString &text, int points, int limit) {
    int size = qMax(1, points);
    while (size > 1 && QFontMetrics(withPoints(font, size)).horizontalAdvance(text) > limit)
        --size;
    return size;
}

// The height comes from the list's current row height, so a change of that height takes effect
// only after a new layout, which resizeEvent() asks for.
QSize CompetListDrawItem::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const {
    Q_UNUSED(index);
    const auto *list = qobject_cast<const CompetList *>(option.widget);
    return QSize(option.rect.width(), list ? list->rowHeight() : option.rect.height());
}

void CompetListDrawItem::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const {
    const QRect r = option.rect;
    const int h = r.height();
    const int m = h / 8;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette &palette = option.palette;

    painter->save();
    // The row's last pixel line stays as the list painted it: the separator. On the selected
    // row that is the highlight colour.
    const QRect body(r.left(), r.top(), r.width(), qMax(0, h - 1));
    if (selected)
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1),
                          palette.color(QPalette::Highlight));
    // The stripe follows the position in the shown list, not the table row, so colours still
    // alternate when the list is filtered or sorted.
    const unsigned colour =
        selected ? SelectedRowColour : (index.row() % 2 == 0 ? EvenRowColour : OddRowColour);
    const double mark = index.data(CompetitorListModel::ChangedElsewhereRole).toDouble();
    painter->fillRect(body,
                      selected ? QColor::fromRgb(colour) : blended(QColor::fromRgb(colour), mark));
    // The frame is 6 pixels thick for a row 96 high, and never under 3.
    if (mark > 0 && selected) {
        // The selected row keeps its colour inside a frame of the mark's.
        const int frame = qMax(3, h / 14);
        const QColor tint = blended(QColor::fromRgb(colour), mark);
        painter->fillRect(QRect(body.left(), body.top(), body.width(), frame), tint);
        painter->fillRect(QRect(body.left(), body.bottom() - frame + 1, body.width(), frame), tint);
        painter->fillRect(QRect(body.left(), body.top(), frame, body.height()), tint);
        painter->fillRect(QRect(body.right() - frame + 1, body.top(), frame, body.height()), tint);
    }

    // The busy check comes first so that the table is not touched while it answers true. The
    // list's row number cannot serve here, because the table has its own order; the key links the
    // two.
    const int row =
        (m_busy && m_busy()) ? -1 : m_table.IndexOfKey(index.data(Qt::DisplayRole).toString());
    // The background is already drawn, so such a row appears empty but keeps its stripe or
    // selection colour.
    if (row < 0) {
        painter->restore();
        return;
    }
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QFont base = option.font;
    const auto field = [&](const char *key) {
        return m_table.FieldValue(row, QString::fromLatin1(key));
    };
    // Draws `text` with its top at `top`, from `left` (or ending at `right` when right > 0).
    const auto draw = [&](const QString &text, const QFont &font, int left, int top, int right) {
        painter->setFont(font);
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(text);
        const int x = right > 0 ? right - width : left;
        painter->drawText(QRect(x, r.top() + top, width + 1, metrics.height()),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    };
    // Bold is set before measuring, because bold text is usually wider than the same text in the
    // plain font.
    const auto fitted = [&](const QString &text, int points, int limit, bool bold = false) {
        QFont font = base;
        font.setBold(bold);
        return withPoints(font, fittingPointSize(font, text, points, limit));
    };

    // From here `left` moves over one column at a time. With h = 96, m = 12 and a row starting at
    // 0, the number ends at 108, the surname starts at 120, the class at 324 and the year line at
    // 432.
    int left = r.left();
    const QString number = field("NUMBER");
    draw(number, fitted(number, 2 * h / 5, h, true), 0, h / 8, left + h + m);
    left += h + m;

    const QString surname = field("SURNAME");
    draw(surname, fitted(surname, 2 * h / 8, 2 * h, true), left + m, h / 10, 0);
    const QString name = field("NAME");
    draw(name, fitted(name, 2 * h / 9, 2 * h), left + m, h / 2, 0);
    left += 2 * h + m;

    const QString cls = field("CLASS");
    draw(cls, fitted(cls, 2 * h / 5, h, true), left + m, h / 6, 0);
    left += h + m;

    const QFont time = withPoints(base, h / 4);
    const QFontMetrics timeMetrics(time);
    const int startLeft = r.right() - 3 * timeMetrics.horizontalAdvance(kTimeWidth) - 8 * m;

    // The year line and the club have no size limit; a long one ends in "…" before the start
    // time rather than running under it.
    const int room = startLeft - m - (left + m);
    const QFont small = withPoints(base, h / 5);
    draw(QFontMetrics(small).elidedText(yearLine(row), Qt::ElideRight, room), small, left + m,
         h / 10, 0);
    // Italic is set before the club is shortened, so the cut is measured in the font that draws
    // it.
    QFont club = small;
    club.setItalic(true);
    draw(QFontMetrics(club).elidedText(field("TEAM"), Qt::ElideRight, room), club, left + m,
         6 * h / 11, 0);

    draw(field("START"), time, startLeft, h / 2 / 10, 0);
    const QString group = field("ZABEG");
    if (!blank(group)) {
        // The group ends about where a full time starting at startLeft would end, so the two line
        // up at the right.
        const int groupRight = startLeft + timeMetrics.horizontalAdvance(QStringLiteral("00:00")) +
                               timeMetrics.horizontalAdvance(QStringLiteral(":00"));
        draw(group, time, 0, h / 2 + h / 2 / 10, groupRight);
    }
    painter->restore();
}

CompetList::CompetList(const TCompetitorTable &table, ShownList &shown, QWidget *parent)
    : QListView(parent)
    , m_shown(shown) {
    setObjectName(QStringLiteral("CompetList"));
    // While the model follows a change of the list, the view's current row is not the list's:
    // this connection comes before the model's own.
    connect(&shown, &ShownList::changed, this, [this](const ShownList::Change &change) {
        m_following = true;
        m_placeKey.clear();
        if (change.keepsPlace)
            rememberPlace();
    });
    m_model = new CompetitorListModel(shown, this);
    // Connected after the model was built, so the model already has the new rows here. The place
    // is restored first; showSelected() then scrolls only if the selected row is still out of
    // sight.
    connect(&shown, &ShownList::changed, this, [this] {
        restorePlace();
        showSelected(m_shown.selected());
        m_following = false;
    });
    connect(&shown, &ShownList::selectedChanged, this, &CompetList::showSelected);
    m_draw = new CompetListDrawItem(table, this);
    setItemDelegate(m_draw);
    // The selection model exists only once a model is set, so this must precede the showSelected()
    // call below.
    setModel(m_model);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // restorePlace() adds pixel distances to the scroll bar's value, which needs this mode.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A finger drags the list; a tap still selects a row.
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
    // The list's own background shows between the rows as their separator lines.
    QPalette grey = palette();
    grey.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);
    showSelected(shown.selected());
}

QRect CompetList::rowRect(int row) const {
    return visualRect(m_model->index(row));
}

// A list 960 wide gets rows 80 high. A change of height alone keeps the rows as they are and skips
// the new layout.
void CompetList::resizeEvent(QResizeEvent *event) {
    // Also told for the viewport's size: the list's own width counts.
    const int height = qMax(1, width() / 12);
    if (height != m_rowHeight) {
        m_rowHeight = height;
        doItemsLayout();
    }
    QListView::resizeEvent(event);
}

// Carries the user's choice to the shown list, with -1 when no row is current.
void CompetList::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QListView::currentChanged(current, previous);
    if (!m_following)
        m_shown.setSelected(current.isValid() ? current.row() : -1);
}

// Must run before the model changes, while the rows still have their old positions. An empty list
// leaves the key empty, and restorePlace() then does nothing.
void CompetList::rememberPlace() {
    QModelIndex at = currentIndex();
    if (!at.isValid() || !visualRect(at).intersects(viewport()->rect()))
        at = indexAt(QPoint(0, 0));
    if (!at.isValid())
        return;
    // The key is kept rather than the row number, since the change may move the competitor to
    // another row.
    m_placeKey = m_model->keyAt(at.row());
    m_placeTop = visualRect(at).top();
}

void CompetList::restorePlace() {
    if (m_placeKey.isEmpty())
        return;
    int row = m_model->rowOf(m_placeKey);
    if (row < 0)
        row = m_shown.selected(); // the neighbour that took a deleted competitor's place
    m_placeKey.clear();
    if (row < 0)
        return;
    // If the row was drawn at 120 and is now at 200, the list scrolls 80 further and the row is
    // back at 120. The scroll bar limits the value at either end of the list.
    const int top = visualRect(m_model->index(row)).top();
    verticalScrollBar()->setValue(verticalScrollBar()->value() + top - m_placeTop);
}

// The former flag is put back at the end rather than set to false, because this also runs in the
// middle of a change, when the guard must stay on.
void CompetList::showSelected(int row) {
    // The list's own choice: the view follows without telling it back.
    const bool following = std::exchange(m_following, true);
    const QModelIndex at = row >= 0 ? m_model->index(row) : QModelIndex();
    if (at != currentIndex()) {
        if (at.isValid())
            setCurrentIndex(at);
        else
            selectionModel()->clear();
    }
    if (at.isValid())
        scrollTo(at);
    m_following = following;
}

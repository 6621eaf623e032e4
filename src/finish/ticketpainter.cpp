/*
 * Lays a split ticket out as a stack of full-width bands and paints them. The constructor appends
 * the bands in printing order: title, name, facts, legs, missing controls, time of printing. Each
 * step measures its texts at the layout's resolution and stores the boxes, fonts and flags, so
 * paint() only moves them down the page. Fonts are set in points while boxes are in pixels, so the
 * painter's device must have the same resolution as the layout. cutTexts() measures the finished
 * bands again to find texts that outgrow their boxes.
 */
#include "ticketpainter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal Unbounded = 1e6;
constexpr qreal SmallestTablePoints = 5;
constexpr qreal RuleGapMm = 1.2; // room for a rule under a band

// Where a line may break: at spaces and after hyphens (as in double names).
QStringList wordsOf(const QString &text) {
    // The look-behind matches after a hyphen without consuming it, so "North-West Club" gives
    // "North-", "West" and "Club", and the hyphen's width counts with the word before it.
    static const QRegularExpression breaks(QStringLiteral("\\s+|(?<=-)"));
    return text.split(breaks, Qt::SkipEmptyParts);
}

// Words are measured one by one, since a line can break between them. A text without words fits.
bool wordsFit(const QString &text, const QFontMetricsF &fm, qreal width) {
    const QStringList words = wordsOf(text);
    return std::all_of(words.begin(), words.end(),
                       [&](const QString &w) { return fm.horizontalAdvance(w) <= width; });
}

// Text flags that wrap `text` inside `width`: between words, or anywhere when a word is wider.
int wrapFlags(const QString &text, const QFontMetricsF &fm, qreal width) {
    return wordsFit(text, fm, width) ? Qt::TextWordWrap : Qt::TextWrapAnywhere;
}

// The room a line of text takes: its advance rounded up, as the painter's box is.
qreal roomOf(const QFontMetricsF &fm, const QString &text) {
    // An advance of 41.2 pixels gives 43: rounded up to 42, plus one pixel to spare.
    return std::ceil(fm.horizontalAdvance(text)) + 1;
}

// A measuring device of the layout's resolution.
QImage measuringImage(qreal dpi) {
    // Font metrics turn points into pixels by their device's resolution, so one pixel carrying the
    // right density is enough. 203 dpi becomes 7992 dots per metre.
    QImage image(1, 1, QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

qreal paperPoints(TicketPaper paper) {
    switch (paper) {
    case TicketPaper::Receipt58:
        return 8;
    case TicketPaper::A4:
        return 11;
    case TicketPaper::Receipt80:
        break;
    }
    return 9;
}

} // namespace

// mm() reads m_dpi, so m_dpi must stay declared ahead of m_width in the class. On 80 mm paper at
// 203 dpi the width is 72 * 203 / 25.4, about 575 pixels.
TicketLayout::TicketLayout(const SplitTicket &ticket, TicketPaper paper, qreal dpi)
    : m_dpi(dpi)
    , m_width(mm(TicketPaperSize::of(paper).printableMm))
    , m_base(paperPoints(paper)) {
    if (!ticket.eventTitle.trimmed().isEmpty())
        addParagraph(ticket.eventTitle.trimmed(), font(m_base + 1, true), Qt::AlignHCenter,
                     mm(1.5));
    // The name may shrink from 5 points above the base size to 1 above it: on a 58 mm roll from 13
    // down to 9 points.
    if (!ticket.name.isEmpty())
        addParagraph(ticket.name, font(m_base + 5, true), Qt::AlignLeft, mm(1), m_base + 1);
    addFacts(ticket);
    // The rule closes the block above the legs, whichever band came last. The check is needed
    // because last() may not be called on an empty list.
    if (!m_bands.isEmpty())
        m_bands.last().rule = true;
    addLegs(ticket);
    if (!ticket.missing.isEmpty())
        addParagraph(ticket.texts.missing + QStringLiteral(": ") + ticket.missing,
                     font(m_base + 1, true), Qt::AlignLeft, mm(1));
    if (ticket.printedAt.isValid())
        addParagraph(ticket.texts.printed + u' ' +
                         ticket.printedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                     font(m_base - 1.5), Qt::AlignLeft);
}

QFont TicketLayout::font(qreal points, bool bold) const {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Adds up the same steps paint() advances by, rule gaps included. The two must stay in step,
// because the length of a receipt's page is derived from this sum.
qreal TicketLayout::height() const {
    qreal h = 0;
    for (const Band &b : m_bands)
        h += b.height + (b.rule ? mm(RuleGapMm) : 0);
    return h;
}

void TicketLayout::addParagraph(const QString &text, const QFont &f, int align, qreal gapAfter,
                                qreal smallestPoints) {
    const QImage device = measuringImage(m_dpi);
    // A word wider than the paper takes a smaller font, down to `smallestPoints`, before it is
    // broken inside.
    QFont shown = f;
    while (shown.pointSizeF() - 0.5 >= smallestPoints &&
           !wordsFit(text, QFontMetricsF(shown, &device), m_width))
        shown.setPointSizeF(shown.pointSizeF() - 0.5);
    const QFontMetricsF fm(shown, &device);
    const int flags = align | Qt::AlignTop | wrapFlags(text, fm, m_width);
    // The box is practically unlimited in height, so the result is the height of the wrapped text.
    // The gap after it belongs to the band and not to the text's box.
    const qreal h = fm.boundingRect(QRectF(0, 0, m_width, Unbounded), flags, text).height();
    m_bands.append({h + gapAfter, {{QRectF(0, 0, m_width, h), text, shown, flags}}, false});
}

// Label and value pairs: number, class, time, points, place, status (the value wrapped beside its
// label).
void TicketLayout::addFacts(const SplitTicket &t) {
    const FinishTexts &x = t.texts;
    QList<std::pair<QString, QString>> facts = {{x.number, t.number}, {x.cls, t.cls},
                                                {x.time, t.time},     {x.points, t.points},
                                                {x.place, t.place},   {x.status, t.status}};
    // Facts without a value lose their label too, such as the points on a line course or the place
    // of an entry that has none.
    facts.erase(std::remove_if(facts.begin(), facts.end(),
                               [](const auto &f) { return f.second.trimmed().isEmpty(); }),
                facts.end());
    const QImage device = measuringImage(m_dpi);
    const QFont label = font(m_base);
    const QFont value = font(m_base + 1, true);
    const QFontMetricsF lm(label, &device), vm(value, &device);
    // All labels share the width of the widest one, so the values line up in one column.
    qreal labelWidth = 0;
    for (const auto &f : std::as_const(facts))
        labelWidth = std::max(labelWidth, roomOf(lm, f.first));
    // A label wider than half the ticket leaves its value the other half.
    labelWidth = std::min(labelWidth + mm(2), m_width / 2);
    const qreal valueWidth = m_width - labelWidth;
    for (const auto &[name, text] : std::as_const(facts)) {
        const int labelFlags = Qt::AlignLeft | Qt::AlignTop | wrapFlags(name, lm, labelWidth);
        const int valueFlags = Qt::AlignLeft | Qt::AlignTop | wrapFlags(text, vm, valueWidth);
        const qreal lh =
            lm.boundingRect(QRectF(0, 0, labelWidth - mm(2), Unbounded), labelFlags, name).height();
        const qreal vh =
            vm.boundingRect(QRectF(0, 0, valueWidth, Unbounded), valueFlags, text).height();
        const qreal h = std::max(lh, vh);
        // The label sits on the value's base line.
        const qreal drop = vm.ascent() - lm.ascent();
        m_bands.append({h + mm(0.5),
                        {{QRectF(0, drop, labelWidth - mm(2), lh), name, label, labelFlags},
                         {QRectF(labelWidth, 0, valueWidth, vh), text, value, valueFlags}},
                        false});
    }
}

// The legs' table: "#", control, leg time, time since the start, the leg's place; the finish
// row's name across the first two columns. The font shrinks until the columns fit.
void TicketLayout::addLegs(const SplitTicket &t) {
    if (t.rows.isEmpty())
        return;
    const FinishTexts &x = t.texts;
    const QStringList headings = {QStringLiteral("#"), x.control, x.leg, x.time, x.place};
    const auto cellsOf = [](const SplitTicket::Row &r) {
        return QStringList{r.index, r.control, r.leg, r.total, r.place};
    };
    const QImage device = measuringImage(m_dpi);
    const qreal gap = mm(1.8); // headings apart on the narrowest roll
    qreal points = m_base;
    QList<qreal> widths;
    // Each round measures every cell at one font size and drops half a point if the columns are
    // too wide. At the smallest size the table is accepted even if it is still too wide, which
    // ends the loop; cutTexts() then reports the cells that pass the right edge.
    for (;; points -= 0.5) {
        const QFontMetricsF fm(font(points), &device), bm(font(points, true), &device);
        widths = QList<qreal>(headings.size(), 0);
        for (qsizetype c = 0; c < headings.size(); ++c)
            widths[c] = roomOf(bm, headings.at(c));
        for (const SplitTicket::Row &r : t.rows) {
            const QStringList cells = cellsOf(r);
            for (qsizetype c = 0; c < cells.size(); ++c)
                if (!(r.index.isEmpty() && c == 1))
                    widths[c] = std::max(widths[c], roomOf(fm, cells.at(c)));
            // The name may use column 0, the gap and column 1 together. With a name of 90 pixels,
            // a first column of 12 and a gap of 14, column 1 needs at least 64.
            if (r.index.isEmpty()) // the finish row's name over "#" and the control
                widths[1] = std::max(widths[1], roomOf(fm, r.control) - widths[0] - gap);
        }
        qreal total = gap * qreal(widths.size() - 1);
        for (qreal w : std::as_const(widths))
            total += w;
        if (total <= m_width || points <= SmallestTablePoints) {
            // What is left spreads between the columns.
            const qreal spare = std::max<qreal>(0, m_width - total) / qreal(widths.size());
            for (qreal &w : widths)
                w += spare;
            break;
        }
    }
    // Left edges of the columns: widths 32 and 50 with a gap of 14 put the first three at 0, 46
    // and 110.
    QList<qreal> xs;
    qreal x0 = 0;
    for (qreal w : std::as_const(widths)) {
        xs.append(x0);
        x0 += w + gap;
    }
    const QFont cellFont = font(points), headFont = font(points, true);
    const qreal line = QFontMetricsF(cellFont, &device).lineSpacing();
    // Builds one line of the table. In the finish row column 0 is skipped and column 1 starts at
    // the left edge, reaching to the end of its own column. The last three columns are
    // right-aligned so that their digits line up.
    const auto band = [&](const QStringList &cells, const QFont &f, bool finishRow) {
        Band b{line, {}, false};
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (cells.at(c).isEmpty() || (finishRow && c == 0))
                continue;
            const bool left = c <= 1;
            const qreal x = finishRow && c == 1 ? 0 : xs.at(c);
            const qreal w = finishRow && c == 1 ? xs.at(1) + widths.at(1) : widths.at(c);
            b.items.append({QRectF(x, 0, w, line), cells.at(c), f,
                            int((left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop)});
        }
        return b;
    };
    m_bands.append(band(headings, headFont, false));
    m_bands.last().rule = true;
    for (const SplitTicket::Row &r : t.rows) {
        QStringList cells = cellsOf(r);
        m_bands.append(band(cells, r.taken ? cellFont : font(points, true), r.index.isEmpty()));
    }
    // The heading band is always there by now, so last() is valid. The extra height sets the table
    // apart from what follows.
    m_bands.last().height += mm(1.5);
}

QStringList TicketLayout::cutTexts() const {
    const QImage device = measuringImage(m_dpi);
    QStringList cut;
    for (const Band &b : m_bands) {
        for (const Item &i : b.items) {
            const QFontMetricsF fm(i.font, &device);
            const QRectF need =
                fm.boundingRect(QRectF(0, 0, i.rect.width(), Unbounded), i.flags, i.text);
            // Half a pixel is allowed for rounding. The last test catches a cell that fits its own
            // column while the table as a whole runs past the printed width.
            if (need.width() > i.rect.width() + 0.5 || need.height() > i.rect.height() + 0.5 ||
                i.rect.right() > m_width + 0.5)
                cut.append(QStringLiteral("\"%1\" needs %2x%3 px, has %4x%5")
                               .arg(i.text)
                               .arg(need.width())
                               .arg(need.height())
                               .arg(i.rect.width())
                               .arg(i.rect.height()));
        }
    }
    return cut;
}

void TicketLayout::paint(QPainter &painter, qreal pageHeight,
                         const std::function<void()> &newPage) const {
    qreal y = 0;
    painter.setPen(Qt::black);
    for (const Band &b : m_bands) {
        // A band at the top of a page is painted there even if it is taller than the page; without
        // the test for y > 0 it would first leave an empty page behind.
        if (y > 0 && y + b.height > pageHeight) {
            newPage();
            y = 0;
        }
        for (const Item &i : b.items) {
            painter.setFont(i.font);
            painter.drawText(i.rect.translated(0, y), i.flags, i.text);
        }
        y += b.height;
        if (b.rule) {
            // The rule lies a third of the way into its gap, 0.4 mm below the band, which leaves
            // 0.8 mm before the next one.
            painter.drawLine(QPointF(0, y + mm(RuleGapMm) / 3),
                             QPointF(m_width, y + mm(RuleGapMm) / 3));
            y += mm(RuleGapMm);
        }
    }
}

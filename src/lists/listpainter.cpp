/*
 * Lays a made list out on the pages of a paint device from top to bottom, with m_y as the height
 * reached on the current page. paint() runs two PageRun passes over the same document: the first
 * has no painter and only counts pages, the second draws with that count in its footers. The
 * passes agree only because the layout measures text against the device and moves m_y on whether
 * or not it draws. writePdf() sets up a PDF device and hands it to paint().
 */
#include "listpainter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

using S = ListOutputSettings;

// Bold and a fifth larger than the given font: a 10 pt list font gives 12 pt group headings.
QFont headingFont(const QFont &listFont) {
    QFont f = listFont;
    f.setBold(true);
    f.setPointSizeF(listFont.pointSizeF() * 1.2);
    return f;
}

QFont boldOf(const QFont &font) {
    QFont f = font;
    f.setBold(true);
    return f;
}

// Gives the horizontal part only; paintCells adds the vertical one. Left leaves the switch and
// shares the final return.
Qt::Alignment alignmentOf(S::Align align) {
    switch (align) {
    case S::Center:
        return Qt::AlignHCenter;
    case S::Right:
        return Qt::AlignRight;
    case S::Left:
        break;
    }
    return Qt::AlignLeft;
}

// One pass over the document: with a painter it paints, without it only counts the pages.
class PageRun {
public:
    PageRun(QPagedPaintDevice &device, QPainter *painter, const ListPainter &fonts,
            const ListDocument &doc, const QDateTime &printedAt, int pageCount)
        : m_device(device)
        , m_painter(painter)
        , m_fonts(fonts)
        , m_doc(doc)
        , m_printed(printedAt)
        , m_pageCount(pageCount)
        , m_mm(device.logicalDpiX() / 25.4)
        , m_width(device.width())
        , m_listFont(fonts.font(S::ListFont))
        , m_heading(headingFont(m_listFont))
        , m_columnFont(boldOf(m_listFont))
        , m_footerFont(fonts.font(S::OutputFont)) {
        // Metrics are taken for the device, since the same point size covers more units at a
        // higher resolution.
        m_line = QFontMetricsF(m_listFont, &m_device).lineSpacing();
        // The lowest point a list line may reach. The footer takes one line of its own font at the
        // page's end, and the other 0.8 is the gap above it.
        m_bottom = device.height() - QFontMetricsF(m_footerFont, &m_device).lineSpacing() * 1.8;
        layoutColumns();
    }

    int run() {
        m_page = 1;
        m_y = 0;
        paintTitle();
        if (m_doc.runOn)
            runOn();
        else
            runGroups();
        paintFooter();
        return m_page;
    }

private:
    // Each group under its heading; a group that runs past the page goes on under its heading
    // again.
    void runGroups() {
        // The m_y > 0 test stops a group too tall for any page from leaving an empty page before
        // it. A group without lines is measured as if it had one, because value(0) then yields an
        // empty list.
        for (const ListGroup &g : m_doc.groups) {
            // A heading with its column headings and at least one line, or a new page first.
            if (m_y + headingHeight() + lineHeight(g.lines.value(0)) > m_bottom && m_y > 0)
                newPage();
            paintHeading(g.heading);
            for (const QList<ListCell> &line : g.lines) {
                const qreal h = lineHeight(line);
                // Tested once per line, so a line taller than a whole page is still placed and the
                // loop goes on.
                if (m_y + h > m_bottom) {
                    newPage();
                    paintHeading(ListPainter::continuedHeading(g.heading, m_doc.texts));
                }
                paintCells(line, m_listFont);
                m_y += h;
            }
            m_y += m_line * 0.6;
        }
    }

    // The lines of every group one after another, under the column headings at the top of
    // each page.
    void runOn() {
        // Tells whether the current page has its column headings. They are painted just before a
        // page's first line, so a list without lines shows none, and the break test is skipped
        // until they are there.
        bool headed = false;
        for (const ListGroup &g : m_doc.groups) {
            for (const QList<ListCell> &line : g.lines) {
                const qreal h = lineHeight(line);
                if (headed && m_y + h > m_bottom) {
                    newPage();
                    headed = false;
                }
                if (!headed) {
                    paintColumnHeadings();
                    headed = true;
                }
                paintCells(line, m_listFont);
                m_y += h;
            }
        }
    }

    // Turns the widths in millimetres into left edges and widths in device units. Columns wider
    // than the page shrink by one factor: three of 80 mm on a 180 mm wide page give 180 / 240 =
    // 0.75, so 60 mm each. Narrower ones are not stretched.
    void layoutColumns() {
        qreal total = 0;
        for (const ListCell &c : m_doc.columnHeadings)
            total += c.widthMm * m_mm;
        const qreal scale = total > m_width && total > 0 ? m_width / total : 1.0;
        qreal x = 0;
        for (const ListCell &c : m_doc.columnHeadings) {
            const qreal w = c.widthMm * m_mm * scale;
            m_columns.append({x, w});
            x += w;
        }
    }

    qreal headingHeight() const {
        return QFontMetricsF(m_heading, &m_device).lineSpacing() * 1.3 + lineHeight({}) +
               m_line * 0.3;
    }

    // The tallest cell decides: one holding "A\nB" makes the line two text lines high, and a line
    // without cells still counts as one.
    qreal lineHeight(const QList<ListCell> &line) const {
        qsizetype lines = 1;
        for (const ListCell &c : line)
            lines = std::max(lines, c.text.count(QLatin1Char('\n')) + 1);
        return m_line * qreal(lines);
    }

    void paintTitle() {
        for (const ListTitleLine &t : m_doc.title)
            paintCentred(t.text, m_fonts.font(t.font));
        if (!m_doc.listName.isEmpty())
            paintCentred(m_doc.listName, headingFont(m_fonts.font(S::TitleFont)));
        // The gap below the title block is left out when nothing was painted, so the list then
        // starts at the very top.
        if (m_y > 0)
            m_y += m_line;
    }

    void paintCentred(const QString &text, const QFont &font) {
        const QFontMetricsF fm(font, &m_device);
        if (m_painter) {
            m_painter->setFont(font);
            m_painter->drawText(QRectF(0, m_y, m_width, fm.lineSpacing()),
                                int(Qt::AlignHCenter | Qt::AlignTop),
                                fm.elidedText(text, Qt::ElideRight, m_width));
        }
        // Outside the painter test, so that the counting pass moves down by the same amount.
        m_y += fm.lineSpacing() * 1.2;
    }

    void paintHeading(const QString &heading) {
        const qreal h = QFontMetricsF(m_heading, &m_device).lineSpacing();
        if (m_painter) {
            m_painter->setFont(m_heading);
            m_painter->drawText(QRectF(0, m_y, m_width, h), int(Qt::AlignLeft | Qt::AlignTop),
                                heading);
        }
        m_y += h * 1.3;
        paintColumnHeadings();
    }

    void paintColumnHeadings() {
        paintCells(m_doc.columnHeadings, m_columnFont);
        // Moved before the rule is drawn, which puts the rule under the headings; the 0.3 line
        // after it keeps the first list line clear of it.
        m_y += lineHeight(m_doc.columnHeadings);
        if (m_painter)
            m_painter->drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
        m_y += m_line * 0.3;
    }

    // Draws the cells from m_y down but leaves m_y alone, because they all share that top; the
    // caller adds lineHeight() afterwards.
    void paintCells(const QList<ListCell> &line, const QFont &font) {
        if (!m_painter)
            return;
        m_painter->setFont(font);
        const QFontMetricsF fm(font, &m_device);
        const qreal pad = m_mm; // 1 mm each side
        qsizetype column = 0;
        for (const ListCell &cell : line) {
            if (column >= m_columns.size())
                break;
            // A cell spanning columns takes their widths together.
            const qreal x = m_columns[column].first;
            // With four columns, a cell at column 1 with span 2 ends at column 2, and the next
            // cell starts at column 3. A span below 1 counts as 1, and one running past the last
            // column is cut there.
            const qsizetype last = std::min(column + std::max(cell.span, 1), m_columns.size()) - 1;
            const qreal w = m_columns[last].first + m_columns[last].second - x;
            column = last + 1;
            // Kept at one unit or more, so a column narrower than its padding gives no negative
            // width.
            const qreal inner = std::max<qreal>(w - 2 * pad, 1);
            const QStringList texts = cell.text.split(QLatin1Char('\n'));
            for (int l = 0; l < texts.size(); ++l)
                m_painter->drawText(QRectF(x + pad, m_y + l * m_line, inner, m_line),
                                    int(alignmentOf(cell.align) | Qt::AlignTop),
                                    fm.elidedText(texts[l], Qt::ElideRight, inner));
        }
    }

    void paintFooter() {
        if (!m_painter)
            return;
        m_painter->setFont(m_footerFont);
        const qreal h = QFontMetricsF(m_footerFont, &m_device).lineSpacing();
        const QRectF band(0, m_device.height() - h, m_width, h);
        m_painter->drawText(band, int(Qt::AlignLeft | Qt::AlignBottom),
                            m_doc.texts.printed + u' ' +
                                m_printed.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
        // The first arg() fills %1 and the second %2: page 2 of 5 reads "Page 2 of 5" with the
        // design text.
        m_painter->drawText(band, int(Qt::AlignRight | Qt::AlignBottom),
                            m_doc.texts.pageOf.arg(m_page).arg(m_pageCount));
    }

    // The footer comes first, while the device is still on the old page and m_page holds its
    // number. The counting pass only moves the number and the height.
    void newPage() {
        paintFooter();
        if (m_painter)
            m_device.newPage();
        ++m_page;
        m_y = 0;
    }

    QPagedPaintDevice &m_device;
    QPainter *m_painter;
    const ListPainter &m_fonts;
    const ListDocument &m_doc;
    QDateTime m_printed;
    int m_pageCount;
    // Device units per millimetre: about 11.8 at 300 dpi, so an 80 mm column takes about 945.
    qreal m_mm;
    qreal m_width;
    // The order matters: members are initialised as declared, and m_heading and m_columnFont are
    // made from m_listFont.
    QFont m_listFont, m_heading, m_columnFont, m_footerFont;
    qreal m_line = 0;
    qreal m_bottom = 0;
    qreal m_y = 0;
    int m_page = 1;
    // Left edge and width of each column, in device units.
    QList<std::pair<qreal, qreal>> m_columns;
};

} // namespace

// Each font starts as its default and is replaced only by a text that QFont can read, so a short
// list, an empty text or a malformed one leaves the default.
ListPainter::ListPainter(const QStringList &fonts) {
    for (int i = 0; i < S::FontCount; ++i) {
        m_fonts[i] = defaultFont(S::Font(i));
        if (i < fonts.size() && !fonts[i].isEmpty()) {
            QFont f;
            if (f.fromString(fonts[i]))
                m_fonts[i] = f;
        }
    }
}

QFont ListPainter::defaultFont(ListOutputSettings::Font which) {
    QFont f(QStringLiteral("DejaVu Sans"));
    switch (which) {
    case S::TitleFont:
        f.setPointSize(18);
        f.setBold(true);
        break;
    case S::EventTitleFont:
        f.setPointSize(14);
        f.setBold(true);
        break;
    case S::OrganizersFont:
        f.setPointSize(11);
        break;
    case S::OutputFont:
        f.setPointSize(8);
        break;
    case S::DayFont:
        f.setPointSize(12);
        break;
    case S::ListFont:
        f.setPointSize(10);
        break;
    }
    return f;
}

int ListPainter::paint(QPagedPaintDevice &device, const ListDocument &document,
                       const QDateTime &printedAt) const {
    // Counted before the painter begins, because the first page's footer already needs the total.
    const int pages = PageRun(device, nullptr, *this, document, printedAt, 0).run();
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    PageRun(device, &painter, *this, document, printedAt, pages).run();
    painter.end();
    return pages;
}

bool ListPainter::writePdf(const QString &path, const ListDocument &document,
                           const QDateTime &printedAt, QString &error, int *pages) const {
    {
        // Opened only to get the system's reason when the path cannot be written. This empties an
        // existing file, and the block's end closes it before the PDF writer opens the same path.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) {
            error = QStringLiteral("cannot write %1: %2").arg(path, probe.errorString());
            return false;
        }
    }
    QPdfWriter writer(path);
    // Page size, margins and resolution must be set before paint(), which reads the device's
    // width, height and dpi to lay out the list.
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(document.listName);
    const int painted = paint(writer, document, printedAt);
    if (pages)
        *pages = painted;
    // A painted list has at least one page, so 0 can only mean that the painter could not begin.
    if (painted == 0) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

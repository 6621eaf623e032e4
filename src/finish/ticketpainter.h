#pragma once

#include "splitticket.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

// A split ticket laid out for its paper at a resolution: the event's title, the competitor's
// name large, number, class, time, place and status, the legs as a table (the table's font
// made smaller until its columns fit the paper's width, so that no time is cut), the missing
// controls and the time of printing. Texts longer than the width are wrapped, never cut.
// Coordinates are device pixels inside the printed width, from the top of the ticket.
class TicketLayout {
public:
    struct Item {
        QRectF rect;
        QString text;
        QFont font;
        int flags = 0; // Qt::AlignmentFlag | Qt::TextFlag
    };
    // One band across the ticket: its texts (y from the band's top) and an optional rule
    // under it. Bands are never split between pages.
    struct Band {
        qreal height = 0;
        QList<Item> items;
        bool rule = false;
    };

    TicketLayout(const SplitTicket &ticket, TicketPaper paper, qreal dpi);

    qreal width() const { return m_width; }
    qreal height() const;
    qreal dpi() const { return m_dpi; }
    const QList<Band> &bands() const { return m_bands; }

    // The texts that need more room than their box gives (what a painter would cut), with the
    // room they need; empty when everything fits.
    QStringList cutTexts() const;

    // Paints the bands from the painter's origin; a band that runs past `pageHeight` goes on a
    // new page (`newPage`, after which painting starts again at the origin).
    void paint(QPainter &painter, qreal pageHeight, const std::function<void()> &newPage) const;

private:
    qreal mm(qreal millimetres) const { return millimetres * m_dpi / 25.4; }
    QFont font(qreal points, bool bold = false) const;
    void addParagraph(const QString &text, const QFont &font, int align, qreal gapAfter = 0,
                      qreal smallestPoints = 0);
    void addFacts(const SplitTicket &ticket);
    void addLegs(const SplitTicket &ticket);

    qreal m_dpi;
    qreal m_width;
    qreal m_base; // the paper's text size in points
    QList<Band> m_bands;
};

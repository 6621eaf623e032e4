#pragma once

#include "listoutput.h"

#include <QDateTime>
#include <QFont>
#include <QString>

class QPagedPaintDevice;

// Paints a made list on pages: the title block on the first page, each group under its heading
// with the column headings, a group that runs past the page continuing on the next under its
// heading again (a run-on list: its lines under the column headings once per page); every page ends
// with the time of printing and "Page N of M". Columns are the cells' widths in millimetres, shrunk
// together when they are wider than the page; a text longer than its cell is cut with an ellipsis.
class ListPainter {
public:
    // `fonts` as ListOutputSettings keeps them; empty texts take the defaults below.
    explicit ListPainter(const QStringList &fonts);

    static QFont defaultFont(ListOutputSettings::Font which);
    const QFont &font(ListOutputSettings::Font which) const { return m_fonts[which]; }

    // The number of pages painted, 0 when the device cannot be painted on.
    int paint(QPagedPaintDevice &device, const ListDocument &document,
              const QDateTime &printedAt) const;

    // A PDF file of A4 pages with 15 mm margins; false with `error` set when it cannot be
    // written.
    bool writePdf(const QString &path, const ListDocument &document, const QDateTime &printedAt,
                  QString &error, int *pages = nullptr) const;

    static QString continuedHeading(const QString &heading, const ListTexts &texts = {}) {
        return heading + u' ' + texts.continued;
    }

private:
    QFont m_fonts[ListOutputSettings::FontCount];
};

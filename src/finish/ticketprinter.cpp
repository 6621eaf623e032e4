/*
 * Sends a split ticket to a printer, a PDF file or an image. Both sinks end in paintSplitTicket,
 * which sets up the page for the paper and paints a TicketLayout on it; renderSplitTicket uses the
 * same layout on an image and adds the margins itself. In each case the layout is built for the
 * resolution of the device it is painted on, since its boxes are in that device's pixels.
 */
#include "ticketprinter.h"

#include "ticketpainter.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr qreal TopMm = 2;
// A receipt is torn off below the cutter: room under the last line.
constexpr qreal TearMm = 10;
// With this margin on both sides, 210 mm paper leaves the 180 mm that TicketPaperSize gives as
// printable, so the two must change together.
constexpr qreal A4MarginMm = 15;

} // namespace

bool paintSplitTicket(QPagedPaintDevice &device, qreal dpi, const SplitTicket &ticket,
                      TicketPaper paper) {
    const TicketLayout layout(ticket, paper, dpi);
    const TicketPaperSize size = TicketPaperSize::of(paper);
    qreal pageHeight = 0;
    if (paper == TicketPaper::A4) {
        device.setPageSize(QPageSize(QPageSize::A4));
        device.setPageMargins(QMarginsF(A4MarginMm, A4MarginMm, A4MarginMm, A4MarginMm),
                              QPageLayout::Millimeter);
        // The height between the margins, 267 mm, in device pixels: about 6307 at 600 dpi.
        pageHeight = (297 - 2 * A4MarginMm) * dpi / 25.4;
    } else {
        const qreal side = (size.widthMm - size.printableMm) / 2;
        // The page is cut to the ticket: a layout of 800 pixels at 203 dpi is about 100.1 mm, and
        // the room above and below makes it 112.1 mm. ExactMatch keeps a length close to a
        // standard paper from being replaced by that paper.
        const qreal lengthMm = layout.height() * 25.4 / dpi + TopMm + TearMm;
        device.setPageSize(QPageSize(QSizeF(size.widthMm, lengthMm), QPageSize::Millimeter,
                                     QStringLiteral("Receipt"), QPageSize::ExactMatch));
        device.setPageMargins(QMarginsF(side, TopMm, side, TearMm), QPageLayout::Millimeter);
        // The extra pixel keeps rounding from pushing the last band onto a second page.
        pageHeight = layout.height() + 1;
    }
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    layout.paint(painter, pageHeight, [&device] { device.newPage(); });
    return painter.end();
}

bool printSplitTicket(QPrinter &printer, const SplitTicket &ticket, TicketPaper paper,
                      QString &error) {
    // Puts the painter's origin at the corner inside the margins, where the layout's coordinates
    // start.
    printer.setFullPage(false);
    printer.setDocName(ticket.name);
    if (!paintSplitTicket(printer, printer.resolution(), ticket, paper)) {
        error = ticket.texts.notPrinted.arg(printer.printerName());
        return false;
    }
    return true;
}

bool writeSplitTicketPdf(const QString &path, const SplitTicket &ticket, TicketPaper paper,
                         QString &error) {
    {
        // Opening the file first gives the system's reason when it cannot be written. It also
        // empties an existing file. The block closes it again before the PDF writer opens the same
        // path.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) {
            error = QStringLiteral("cannot write %1: %2").arg(path, probe.errorString());
            return false;
        }
    }
    QPdfWriter writer(path);
    constexpr int Dpi = 600;
    writer.setResolution(Dpi);
    writer.setTitle(ticket.name);
    if (!paintSplitTicket(writer, Dpi, ticket, paper)) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

QImage renderSplitTicket(const SplitTicket &ticket, TicketPaper paper, qreal dpi) {
    const TicketLayout layout(ticket, paper, dpi);
    const TicketPaperSize size = TicketPaperSize::of(paper);
    const qreal mm = dpi / 25.4;
    const qreal side = (size.widthMm - size.printableMm) / 2 * mm;
    // Rounded up to whole pixels: 80 mm at 203 dpi is 639.4, so the image is 640 wide.
    QImage image(qCeil(size.widthMm * mm), qCeil(layout.height() + (TopMm + TearMm) * mm),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(side, TopMm * mm);
    // The image is at least as tall as the layout, so no page break occurs and the callback has
    // nothing to do.
    layout.paint(painter, image.height(), [] {});
    return image;
}

bool PrinterTicketSink::output(const SplitTicket &ticket, TicketPaper paper, QString &error) {
    QPrinterInfo info =
        m_printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(m_printer);
    if (info.isNull()) {
        // The chosen name is blamed only if one was set and the system has other printers. A named
        // printer that is not found is not replaced by the default one.
        error = m_printer.isEmpty() || QPrinterInfo::availablePrinterNames().isEmpty()
                    ? ticket.texts.noPrinter
                    : ticket.texts.printerNotFound.arg(m_printer);
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    return printSplitTicket(printer, ticket, paper, error);
}

bool PdfTicketSink::output(const SplitTicket &ticket, TicketPaper paper, QString &error) {
    return writeSplitTicketPdf(m_path, ticket, paper, error);
}

#pragma once

#include "splitticket.h"

#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPrinter;

// Where a split ticket goes. The finish desk prints through this, so that tests hand it a PDF
// file (or their own sink) in place of a printer.
class TicketSink {
public:
    virtual ~TicketSink() = default;
    // False with `error` (in the ticket's language) when the ticket did not go out.
    virtual bool output(const SplitTicket &ticket, TicketPaper paper, QString &error) = 0;
};

// The printer of that name, or the system's default printer for an empty name.
class PrinterTicketSink final : public TicketSink {
public:
    explicit PrinterTicketSink(QString printerName = {})
        : m_printer(std::move(printerName)) {}
    bool output(const SplitTicket &ticket, TicketPaper paper, QString &error) override;

private:
    QString m_printer;
};

// A PDF file, replaced with each ticket.
class PdfTicketSink final : public TicketSink {
public:
    explicit PdfTicketSink(QString path)
        : m_path(std::move(path)) {}
    bool output(const SplitTicket &ticket, TicketPaper paper, QString &error) override;

private:
    QString m_path;
};

// Paints the ticket on `device` at `dpi` (the device's resolution): a receipt as one page as
// long as the ticket, A4 on pages with 15 mm margins. False when the device cannot be painted.
bool paintSplitTicket(QPagedPaintDevice &device, qreal dpi, const SplitTicket &ticket,
                      TicketPaper paper);
// The ticket on the printer as it is set up; false with `error` when it cannot be printed.
bool printSplitTicket(QPrinter &printer, const SplitTicket &ticket, TicketPaper paper,
                      QString &error);
// The ticket as a PDF file; false with `error` when it cannot be written.
bool writeSplitTicketPdf(const QString &path, const SplitTicket &ticket, TicketPaper paper,
                         QString &error);
// The ticket as an image of the whole paper width (white, margins included), as a receipt
// printer of `dpi` would print it; an A4 ticket as one long page.
QImage renderSplitTicket(const SplitTicket &ticket, TicketPaper paper, qreal dpi = 203);

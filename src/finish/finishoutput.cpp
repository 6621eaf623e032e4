/*
 * Turns tickets and result lists into jobs for a pool of one thread and reports how each ended
 * through a signal. The print and write calls copy what a job needs into a closure. run() counts
 * the job as pending, starts it and lets a future watcher bring its Outcome back to this object's
 * thread, where the count falls before the signal goes out. The sink factory and list printer are
 * copied at the call too, so a later setter touches only jobs given after it.
 */
#include "finishoutput.h"

#include "iofxml.h"
#include "listpainter.h"
#include "resultlist.h"

#include <QFutureWatcher>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes, QString &error) {
    QSaveFile file(path);
    // QSaveFile writes beside the target and replaces it only in commit(), so a failed or short
    // write leaves an earlier file at `path` as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

FinishOutput::FinishOutput(QObject *parent)
    : QObject(parent)
    , m_sinks([](const TicketSettings &settings) {
        return std::make_unique<PrinterTicketSink>(settings.printer);
    })
    , m_listPrinter(&FinishOutput::printOnDefaultPrinter) {
    // One job at a time: tickets come out in the order of the reads.
    m_pool.setMaxThreadCount(1);
}

FinishOutput::~FinishOutput() {
    // Queued jobs still run to their end, but their watchers are children of this object and go
    // with it, so no signal tells of them.
    waitForDone();
}

void FinishOutput::waitForDone() {
    m_pool.waitForDone();
}

void FinishOutput::run(std::function<Outcome()> job, std::function<void(const Outcome &)> done) {
    ++m_pending;
    auto *watcher = new QFutureWatcher<Outcome>(this);
    // Connected before setFuture, or a job that ends at once could be missed. The lambda runs on
    // this object's thread, so m_pending needs no lock.
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, done] {
        --m_pending;
        done(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, std::move(job)));
}

void FinishOutput::printTicket(const SplitTicket &ticket, const TicketSettings &settings) {
    run(
        [sinks = m_sinks, ticket, settings] {
            Outcome o;
            // Made inside the job, so a printer slow to open holds up only the worker.
            const std::unique_ptr<TicketSink> sink = sinks(settings);
            o.ok = sink->output(ticket, settings.paper, o.error);
            return o;
        },
        [this](const Outcome &o) { Q_EMIT ticketDone(o.ok, o.error); });
}

void FinishOutput::printResults(const ListDocument &document, const QDateTime &printedAt) {
    run(
        [print = m_listPrinter, document, printedAt] {
            Outcome o;
            o.ok = print(document, printedAt, o.error);
            return o;
        },
        [this](const Outcome &o) { Q_EMIT resultsDone(o.ok, QString(), o.error); });
}

void FinishOutput::writeResults(const QString &path, const ListDocument &document,
                                const QByteArray &iofXml, const QDateTime &printedAt) {
    // An unknown ending still becomes a job, so its error comes through resultsDone like the other
    // failures, after this call has returned.
    const auto format = resultsFormatForPath(path);
    run(
        [path, format, document, iofXml, printedAt] {
            Outcome o;
            // The XML writer gives back only an error text, and an empty one counts as success.
            if (!format)
                o.error = QStringLiteral("%1 does not end in .pdf, .html or .xml").arg(path);
            else if (*format == ResultsFormat::Pdf)
                o.ok = ListPainter({}).writePdf(path, document, printedAt, o.error);
            else if (*format == ResultsFormat::Html)
                o.ok = writeBytes(path, listToHtml(document).toUtf8(), o.error);
            else
                o.ok = (o.error = IofXml::WriteFile(path, iofXml)).isEmpty();
            return o;
        },
        [this, path](const Outcome &o) { Q_EMIT resultsDone(o.ok, path, o.error); });
}

bool FinishOutput::printOnDefaultPrinter(const ListDocument &document, const QDateTime &printedAt,
                                         QString &error) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        error = QStringLiteral("No printer is set up on this computer");
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    if (ListPainter({}).paint(printer, document, printedAt) == 0) {
        error = QStringLiteral("The list could not be printed");
        return false;
    }
    return true;
}

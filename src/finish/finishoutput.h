#pragma once

// Target: orvanta_finish_print (src/finish/CMakeLists.txt).

#include "listoutput.h"
#include "splitticket.h"
#include "ticketprinter.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>

// What the finish desk sends out, off the window thread: split tickets to their sink and the
// results to the printer or to a file. Jobs run one at a time in the order given, on a thread
// of their own, so a slow or absent printer never holds the window; each one's end is told by a
// signal on the thread that gave it.
class FinishOutput : public QObject {
    Q_OBJECT
public:
    // Where a ticket goes, made for each ticket on the job's thread (default: the settings'
    // printer).
    using TicketSinkFactory = std::function<std::unique_ptr<TicketSink>(const TicketSettings &)>;
    // Prints a list on the job's thread; false with `error` when it did not go out (default: the
    // system's default printer).
    using ListPrinter = std::function<bool(const ListDocument &document, const QDateTime &printedAt,
                                           QString &error)>;

    explicit FinishOutput(QObject *parent = nullptr);
    // Waits for the jobs given.
    ~FinishOutput() override;

    void setTicketSinkFactory(TicketSinkFactory factory) { m_sinks = std::move(factory); }
    void setListPrinter(ListPrinter printer) { m_listPrinter = std::move(printer); }

    void printTicket(const SplitTicket &ticket, const TicketSettings &settings);
    // The results printed as a list.
    void printResults(const ListDocument &document, const QDateTime &printedAt);
    // The results written to `path`: the list as PDF or HTML, or `iofXml` (an IOF result list
    // made beforehand) as it stands.
    void writeResults(const QString &path, const ListDocument &document, const QByteArray &iofXml,
                      const QDateTime &printedAt);

    // Jobs given and not yet done.
    int pending() const { return m_pending; }
    // Blocks until every job given is done (closing); their ends are told at the next events.
    void waitForDone();

    // The system's default printer: no printer is an error.
    static bool printOnDefaultPrinter(const ListDocument &document, const QDateTime &printedAt,
                                      QString &error);

Q_SIGNALS:
    // A ticket went out or did not (`error` in the ticket's language then).
    void ticketDone(bool ok, const QString &error);
    // The results went out (to the printer when `path` is empty) or did not.
    void resultsDone(bool ok, const QString &path, const QString &error);

private:
    struct Outcome {
        bool ok = false;
        QString error;
    };
    void run(std::function<Outcome()> job, std::function<void(const Outcome &)> done);

    QThreadPool m_pool;
    TicketSinkFactory m_sinks;
    ListPrinter m_listPrinter;
    int m_pending = 0;
};

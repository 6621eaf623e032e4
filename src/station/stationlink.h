#pragma once

#include "cardoperationguard.h"
#include "stationtransport.h"

#include <QByteArray>
#include <QString>

// The link to the master station. Every card and station operation opens it, exchanges one
// frame per command and closes it again; at most one device handle exists at a time.
class TStationLink {
public:
    explicit TStationLink(StationTransport &transport)
        : m_transport(transport) {}

    // Closes any open handle first; true when a master station was found and opened.
    bool OpenStation();
    void CloseStation();
    bool isOpen() const { return m_transport.isOpen(); }
    // How many opens failed so far, and why the last one failed: with the count taken before
    // an operation, whether it found no station and why.
    int openFailures() const { return m_openFailures; }
    StationTransport::OpenFailure lastOpenFailure() const { return m_lastOpenFailure; }

    // One exchange on the open handle: sends the frame of `count` command bytes (code first)
    // and returns the response text ("XX " per reply byte from report byte 2), or the empty
    // text when nothing came back within `timeoutMs`. Never opens or closes the link.
    QString StationTransact(const quint8 *command, int count, int timeoutMs);
    QString StationTransact(const QByteArray &command, int timeoutMs) {
        return StationTransact(reinterpret_cast<const quint8 *>(command.constData()),
                               int(command.size()), timeoutMs);
    }

    // The same exchange without the text: returns what the read returned (bytes read, 0 when
    // nothing came, negative on an error) and leaves the input report in reply(). The buffers
    // are the link's own and are reused from one exchange to the next.
    int exchange(const quint8 *command, int count, int timeoutMs);
    // The input report of the last exchange, ReportSize bytes, zero padded after the read.
    const QByteArray &reply() const { return m_reply; }

    // Reopens the link, sends the beep report and closes the link; reads no reply.
    void StationBeep();
    // The beep as an operation of its own (the clock's count-down beep): refused, returning
    // false, while another operation holds the station, whose held link it would close.
    bool beepWhenFree() {
        return m_guard.run([this] { StationBeep(); });
    }

    // The one guard of this station: every operation that pumps events runs through it.
    CardOperationGuard &guard() { return m_guard; }

private:
    // Reads with time-out 0 until no input report is waiting; returns how many were dropped.
    int dropStaleReports();

    StationTransport &m_transport;
    CardOperationGuard m_guard;
    int m_openFailures = 0;
    StationTransport::OpenFailure m_lastOpenFailure = StationTransport::OpenFailure::None;
    QByteArray m_report; // the output report being sent
    QByteArray m_reply;  // the input report of the last exchange
    QByteArray m_stale;  // what the drain reads and drops
};

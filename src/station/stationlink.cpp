#include "stationlink.h"

#include "stationframe.h"

#include <array>

namespace {

// A station that keeps sending would otherwise hold the drain forever; a real one queues at
// most a few stale replies.
constexpr int MaxStaleReports = 64;

const quint8 BeepCommand[] = {StationFrame::BeepCommand, StationFrame::BeepArgument};

using CellReports = std::array<QByteArray, 256>;

// One command on each of the 256 cells: its code, the cell, then `zeros` bytes 00.
CellReports cellReports(quint8 code, int zeros) {
    CellReports all;
    for (int i = 0; i < 256; ++i) {
        quint8 command[6] = {code, quint8(i)};
        StationFrame::fillCommandReport(all[size_t(i)], command, 2 + zeros);
    }
    return all;
}

// The reports of the 256 cell reads, the commonest command, made once and shared with a
// transport that keeps what it sends.
const QByteArray &readCellReport(quint8 cell) {
    static const CellReports reports = cellReports(StationFrame::ReadCellCommand, 0);
    return reports[cell];
}

// The reports that write zeros into a cell: clearing punches and formatting a card write
// nothing else into most cells.
const QByteArray &clearCellReport(quint8 cell) {
    static const CellReports reports = cellReports(StationFrame::WriteCellCommand, 4);
    return reports[cell];
}

// The shared report of a command when there is one, otherwise null.
const QByteArray *sharedReport(const quint8 *command, int count) {
    if (count == 2 && command[0] == StationFrame::ReadCellCommand)
        return &readCellReport(command[1]);
    if (count == 6 && command[0] == StationFrame::WriteCellCommand && command[2] == 0 &&
        command[3] == 0 && command[4] == 0 && command[5] == 0)
        return &clearCellReport(command[1]);
    return nullptr;
}

const QByteArray &beepReport() {
    static const QByteArray report =
        StationFrame::outputReport(StationFrame::serialise(BeepCommand, int(sizeof BeepCommand)));
    return report;
}

} // namespace

bool TStationLink::OpenStation() {
    CloseStation();
    const bool opened = m_transport.open();
    if (!opened) {
        qCInfo(lcStation) << "no master station opened";
        ++m_openFailures;
        m_lastOpenFailure = m_transport.openFailure();
        if (m_lastOpenFailure == StationTransport::OpenFailure::None)
            m_lastOpenFailure = StationTransport::OpenFailure::Other;
    }
    return opened;
}

void TStationLink::CloseStation() {
    if (m_transport.isOpen())
        m_transport.close();
}

int TStationLink::dropStaleReports() {
    // A reply that came after its read timed out still waits in the device's queue and would be
    // taken for the reply to the next command.
    int dropped = 0;
    while (dropped < MaxStaleReports) {
        const int n = m_transport.read(m_stale, 0);
        if (n <= 0)
            break;
        qCDebug(lcStation) << "dropped stale report" << StationFrame::dump(m_stale.left(n));
        ++dropped;
    }
    return dropped;
}

QString TStationLink::StationTransact(const quint8 *command, int count, int timeoutMs) {
    const int n = exchange(command, count, timeoutMs);
    return StationFrame::responseText(m_reply, n);
}

int TStationLink::exchange(const quint8 *command, int count, int timeoutMs) {
    if (!m_transport.isOpen()) {
        m_reply.fill('\0', StationFrame::ReportSize);
        return 0;
    }

    dropStaleReports();
    const QByteArray *report = sharedReport(command, count);
    if (!report) {
        StationFrame::fillCommandReport(m_report, command, count);
        report = &m_report;
    }
    qCDebug(lcStation) << "write" << StationFrame::dump(*report);
    // A failed write is not fatal here: the read that follows finds no reply.
    if (m_transport.write(*report) < 0)
        qCInfo(lcStation) << "write failed";

    const int n = m_transport.read(m_reply, timeoutMs);
    if (n < 0)
        qCInfo(lcStation) << "read failed";
    else if (n == 0)
        qCDebug(lcStation) << "no reply within" << timeoutMs << "ms";
    else
        qCDebug(lcStation) << "read" << n << StationFrame::dump(m_reply.left(n));
    return n;
}

void TStationLink::StationBeep() {
    if (OpenStation()) {
        const QByteArray &report = beepReport();
        qCDebug(lcStation) << "beep" << StationFrame::dump(report);
        if (m_transport.write(report) < 0)
            qCInfo(lcStation) << "beep write failed";
    }
    CloseStation();
}

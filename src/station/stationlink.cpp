#include "stationlink.h"

#include "stationframe.h"

namespace {

// A station that keeps sending would otherwise hold the drain forever; a real one queues at
// most a few stale replies.
constexpr int MaxStaleReports = 64;

const quint8 BeepCommand[] = {StationFrame::BeepCommand, StationFrame::BeepArgument};

} // namespace

bool TStationLink::OpenStation() {
    CloseStation();
    const bool opened = m_transport.open();
    if (!opened)
        qCInfo(lcStation) << "no master station opened";
    return opened;
}

void TStationLink::CloseStation() {
    if (m_transport.isOpen())
        m_transport.close();
}

int TStationLink::dropStaleReports() {
    // A reply that came after its read timed out still waits in the device's queue and would be
    // taken for the reply to the next command.
    QByteArray buffer;
    int dropped = 0;
    while (dropped < MaxStaleReports) {
        buffer.fill('\0', StationFrame::ReportSize);
        const int n = m_transport.read(buffer, 0);
        if (n <= 0)
            break;
        qCDebug(lcStation) << "dropped stale report" << StationFrame::dump(buffer.left(n));
        ++dropped;
    }
    return dropped;
}

QString TStationLink::StationTransact(const quint8 *command, int count, int timeoutMs) {
    const TUniCommand frame(command, count);
    const QByteArray serialised = frame.serialise();
    if (!m_transport.isOpen())
        return QString();

    dropStaleReports();
    const QByteArray report = StationFrame::outputReport(serialised);
    qCDebug(lcStation) << "write" << StationFrame::dump(report);
    // A failed write is not fatal here: the read that follows finds no reply.
    if (m_transport.write(report) < 0)
        qCInfo(lcStation) << "write failed";

    QByteArray buffer(StationFrame::ReportSize, '\0');
    const int n = m_transport.read(buffer, timeoutMs);
    if (n < 0)
        qCInfo(lcStation) << "read failed";
    else if (n == 0)
        qCDebug(lcStation) << "no reply within" << timeoutMs << "ms";
    else
        qCDebug(lcStation) << "read" << n << StationFrame::dump(buffer.left(n));
    return StationFrame::responseText(buffer, n);
}

void TStationLink::StationBeep() {
    if (OpenStation()) {
        const QByteArray report = StationFrame::outputReport(
            StationFrame::serialise(BeepCommand, int(sizeof BeepCommand)));
        qCDebug(lcStation) << "beep" << StationFrame::dump(report);
        if (m_transport.write(report) < 0)
            qCInfo(lcStation) << "beep write failed";
    }
    CloseStation();
}

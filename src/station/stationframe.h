#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

// Frames, checksums and reports of the master station protocol, as pure functions on bytes.
// Nothing here touches a device.

// "orvanta.station": failures at info level, every report at debug level; silent by default
// (QT_LOGGING_RULES="orvanta.station=true" shows both).
Q_DECLARE_LOGGING_CATEGORY(lcStation)

namespace StationFrame {

constexpr quint16 VendorId = 0x2047;
constexpr quint16 ProductId = 0x0301;
constexpr int ReportSize = 64;
constexpr quint8 ReportId = 0x3F;
constexpr quint8 FrameStart = 0xFD;
constexpr quint8 FrameEnd = 0xFE;
constexpr int MaxFrameInReport = ReportSize - 2;

// Command codes of the commands the terminal sends, and the one argument of the beep.
constexpr quint8 ReadCellCommand = 0x01;
constexpr quint8 WriteCellCommand = 0x02;
constexpr quint8 BeepCommand = 0x03;
constexpr quint8 BeepArgument = 0x01;

// Reply time-outs of the commands the terminal sends.
constexpr int ReadCellTimeoutMs = 50;
constexpr int WriteCellTimeoutMs = 100;

// The sum of the command bytes modulo 256, with the station's quirk: adding 0x80 to a running
// sum of 0x80 (as signed bytes, -128 + -128) gives 0xFF instead of 0x00.
quint8 checksum(const quint8 *data, int count);
inline quint8 checksum(const QByteArray &data) {
    return checksum(reinterpret_cast<const quint8 *>(data.constData()), int(data.size()));
}

// Serialises the command frame: FD, the command bytes, checksum, FE, 00.
QByteArray serialise(const quint8 *command, int count);

// The 64-byte output report for a serialised frame: report ID, frame length without its
// terminator, then that many frame bytes cut at 62, zero padded.
QByteArray outputReport(const QByteArray &frame);

// The report that carries the command bytes (frame and report in one step).
QByteArray commandReport(const QByteArray &command);
// The same report written into `report` (resized to ReportSize), with no frame built between.
void fillCommandReport(QByteArray &report, const quint8 *command, int count);

// The response text of a read that returned `bytesRead` bytes into `buffer`: "XX " for every
// byte from index 2 to bytesRead - 1. Empty when the read returned nothing (0 or an error).
QString responseText(const QByteArray &buffer, int bytesRead);

// Hex dump for the log: "3F 05 FD ..." without trailing zero padding.
QByteArray dump(const QByteArray &report);

} // namespace StationFrame

// The command frame of one exchange. It refers to the caller's command bytes and copies them
// only when it is serialised.
struct TUniCommand {
    TUniCommand(const quint8 *command, int count);

    quint8 start = StationFrame::FrameStart;
    const quint8 *data = nullptr;
    int dataCount = 0;
    quint8 checksum = 0;
    quint8 end = StationFrame::FrameEnd;
    quint8 terminator = 0x00;
    qint32 length = 0; // command bytes + 4: the serialised frame's length

    QByteArray serialise() const;
};

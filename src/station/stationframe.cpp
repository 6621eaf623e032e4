#include "stationframe.h"

#include <algorithm>

Q_LOGGING_CATEGORY(lcStation, "orvanta.station", QtWarningMsg)

namespace StationFrame {

quint8 checksum(const quint8 *data, int count) {
    quint8 sum = 0;
    for (int i = 0; i < count; ++i) {
        const qint16 w = qint16(qint8(sum)) + qint16(qint8(data[i]));
        // w / 256 (toward zero) is -1 only for w = -256; elsewhere the low byte is the sum.
        sum = quint8((w & 0xFF) + w / 256);
    }
    return sum;
}

QByteArray serialise(const quint8 *command, int count) {
    return TUniCommand(command, count).serialise();
}

QByteArray outputReport(const QByteArray &frame) {
    QByteArray report(ReportSize, '\0');
    report[0] = char(ReportId);
    if (frame.isEmpty())
        return report;
    // The length counts the frame without its terminator; it is not reduced by the cut.
    const int length = int(frame.size()) - 1;
    report[1] = char(quint8(length));
    const int copied = std::min(length, MaxFrameInReport);
    std::copy_n(frame.constData(), copied, report.data() + 2);
    return report;
}

QByteArray commandReport(const QByteArray &command) {
    return outputReport(
        serialise(reinterpret_cast<const quint8 *>(command.constData()), int(command.size())));
}

void fillCommandReport(QByteArray &report, const quint8 *command, int count) {
    count = std::max(count, 0);
    // A transport may keep the report it was given: then a new one is cheaper than a copy.
    if (report.isDetached())
        report.fill('\0', ReportSize);
    else
        report = QByteArray(ReportSize, '\0');
    auto *out = reinterpret_cast<quint8 *>(report.data());
    out[0] = ReportId;
    // The frame is FD, the command, checksum, FE and 00; the length leaves out the 00, and the
    // 00 itself is padding.
    const int length = count + 3;
    out[1] = quint8(length);
    int at = 2;
    const int end = 2 + std::min(length, MaxFrameInReport);
    out[at++] = FrameStart;
    const int copied = std::min(count, end - at);
    std::copy_n(command, copied, out + at);
    at += copied;
    if (at < end)
        out[at++] = checksum(command, count);
    if (at < end)
        out[at++] = FrameEnd;
}

QString responseText(const QByteArray &buffer, int bytesRead) {
    const int end = std::min<int>(bytesRead, int(buffer.size()));
    if (end <= 2)
        return QString();
    // Filled in place: this runs once per exchange, up to 256 times per whole-card operation.
    static const char16_t digits[] = u"0123456789ABCDEF";
    QString text((end - 2) * 3, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const quint8 *>(buffer.constData());
    for (int i = 2; i < end; ++i) {
        *out++ = digits[in[i] >> 4];
        *out++ = digits[in[i] & 0x0F];
        *out++ = u' ';
    }
    return text;
}

QByteArray dump(const QByteArray &report) {
    qsizetype used = report.size();
    while (used > 0 && report[used - 1] == '\0')
        --used;
    return report.left(used).toHex(' ').toUpper();
}

} // namespace StationFrame

TUniCommand::TUniCommand(const quint8 *command, int count)
    : data(command)
    , dataCount(std::max(count, 0))
    , checksum(StationFrame::checksum(command, dataCount))
    , length(dataCount + 4) {}

QByteArray TUniCommand::serialise() const {
    QByteArray frame;
    frame.reserve(length);
    frame.append(char(start));
    if (dataCount > 0)
        frame.append(reinterpret_cast<const char *>(data), dataCount);
    frame.append(char(checksum));
    frame.append(char(end));
    frame.append(char(terminator));
    return frame;
}

/*
 * Plays a master station and its card in memory. write() logs a report, unpacks its frame and
 * passes it to answer(), which changes the card and queues a reply that a later read() hands out.
 * The fault settings are looked at along this path, so a lost, late or wrong reply reaches the
 * caller as it would from a device. open() and close() both empty the reply queue, while the
 * card's cells outlast the handle and can be kept in a text file.
 */
#include "simulatedstation.h"

#include "eventpump.h"
#include "stationframe.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <utility>

namespace {

constexpr int CellSize = 4;

bool validIndex(int index) {
    return index >= 0 && index < SimulatedStation::CellCount;
}

// "00" to "7F", as the card operations name cells.
QString cellIndexText(int index) {
    return QStringLiteral("%1").arg(index, 2, 16, QLatin1Char('0')).toUpper();
}

void setError(QString *error, const QString &text) {
    if (error)
        *error = text;
}

} // namespace

SimulatedStation::SimulatedStation() {
    // Gives every cell its four zero bytes; a default QByteArray is empty, and a read reply built
    // from it would lack the value.
    clearCard();
}

bool SimulatedStation::open() {
    m_replies.clear();
    m_holdBack = false;
    m_open = m_connected && !m_accessDenied;
    return m_open;
}

void SimulatedStation::close() {
    // Waiting input reports belong to the handle and go with it.
    m_open = false;
    m_replies.clear();
    m_holdBack = false;
}

int SimulatedStation::write(const QByteArray &report) {
    // The log shows the latest reports only: the virtual station runs for a whole event day.
    if (m_written.size() >= WrittenLogSize)
        m_written.removeFirst();
    m_written.append(report);
    // A refused write stays in the log, but it neither counts as an exchange nor moves the
    // take-away countdown.
    if (!m_open || !m_connected)
        return -1;
    ++m_exchanges;
    m_awaitingRead = true;

    // Counted before the frame is answered, beeps included. After takeCardAwayAfter(2), two writes
    // still find the card (2 to 1 to 0) and the third finds it gone. The reset to -1 keeps a card
    // laid down later in place.
    if (m_takeAwayAfter == 0) {
        m_cardPresent = false;
        m_takeAwayAfter = -1;
    } else if (m_takeAwayAfter > 0) {
        --m_takeAwayAfter;
    }

    // Byte 1 is the frame length without the terminator: reading cell 5 arrives as 3F 05 FD 01 05
    // 06 FE, and the five bytes from index 2 are the frame.
    if (report.size() >= 2 && quint8(report[0]) == StationFrame::ReportId)
        answer(report.mid(2, quint8(report[1])));
    // The full size is returned even when the frame gets no answer; the caller learns of that only
    // from the read.
    return int(report.size());
}

void SimulatedStation::answer(const QByteArray &frame) {
    // A frame the station does not understand gets no reply, as on the real device.
    if (frame.size() < 4 || quint8(frame.front()) != StationFrame::FrameStart ||
        quint8(frame.back()) != StationFrame::FrameEnd)
        return;
    // Drops FD, the checksum and FE. The minimum of four frame bytes leaves at least one command
    // byte, so command[0] exists.
    const QByteArray command = frame.mid(1, frame.size() - 3);
    if (StationFrame::checksum(command) != quint8(frame[frame.size() - 2]))
        return;

    const quint8 code = quint8(command[0]);
    if (code == StationFrame::BeepCommand && command.size() == 2 &&
        quint8(command[1]) == StationFrame::BeepArgument) {
        ++m_beeps; // the station beeps with or without a card, and does not reply
        return;
    }
    if (!m_cardPresent || command.size() < 2)
        return;
    const int index = quint8(command[1]);
    if (!validIndex(index))
        return;

    if (code == StationFrame::ReadCellCommand && command.size() == 2) {
        // Wraps at the end of the card: a read of cell 127 is answered as cell 0. The checksum is
        // still right, so only the index in the reply gives the mismatch away.
        const int answered = m_wrongCellReplies ? (index + 1) % CellCount : index;
        QByteArray reply;
        reply.append(char(m_replyCode)).append(char(answered)).append(m_cells[answered]);
        queueReply(reply);
    } else if (code == StationFrame::WriteCellCommand && command.size() == 2 + CellSize) {
        if (!m_readOnly.contains(index))
            m_cells[index] = command.mid(2, CellSize);
        // The acknowledgement echoes the command, also for a read-only cell, so only reading the
        // cell back shows that the value was not kept.
        queueReply(command);
    }
}

void SimulatedStation::queueReply(const QByteArray &replyCommand) {
    // Only the reply is lost here; a write command has already changed its cell.
    if (m_emptyReads)
        return;
    const QByteArray frame = StationFrame::serialise(
        reinterpret_cast<const quint8 *>(replyCommand.constData()), int(replyCommand.size()));
    m_replies.append(StationFrame::outputReport(frame));
    m_holdBack = m_lateReplies;
}

int SimulatedStation::read(QByteArray &buffer, int timeoutMs) {
    // Sized and zeroed before any return, so a failed or short read leaves no bytes of an earlier
    // report behind.
    buffer.fill('\0', StationFrame::ReportSize);
    if (!m_open || !m_connected || m_readErrors)
        return -1;
    // A read with time-out 0, such as the drain before a command, leaves the flag set, so the
    // delay falls on the first timed read after the write. With latency 30 and time-out 50 it
    // waits 30; with latency 80 it waits 50 and the reply stays queued.
    if (timeoutMs > 0 && std::exchange(m_awaitingRead, false) && m_latencyMs > 0 && m_latencyPump) {
        m_latencyPump->wait(qMin(m_latencyMs, timeoutMs));
        // The events run meanwhile may have closed the handle (its replies went with it).
        if (!m_open)
            return -1;
        if (m_latencyMs > timeoutMs)
            return 0; // the reply arrives after the read gave up; the next drain takes it
    }
    if (m_replies.isEmpty())
        return 0;
    // Older replies go out first; only the last one left is held. A read with time-out 0 does not
    // release it, a timed read does but still returns 0, and the next read gets it.
    if (m_holdBack && m_replies.size() == 1) {
        // The reply comes just after this read has given up waiting for it.
        if (timeoutMs > 0)
            m_holdBack = false;
        return 0;
    }
    const QByteArray report = m_replies.takeFirst();
    // A short read still uses up the whole report; the rest of the buffer stays zero.
    const int n = m_shortReads ? 4 : int(report.size());
    std::copy_n(report.constData(), n, buffer.data());
    return n;
}

void SimulatedStation::layCard() {
    m_cardPresent = true;
}

void SimulatedStation::takeCardAway() {
    m_cardPresent = false;
    m_takeAwayAfter = -1;
}

QByteArray SimulatedStation::cell(int index) const {
    return validIndex(index) ? m_cells[index] : QByteArray();
}

void SimulatedStation::setCell(int index, const QByteArray &fourBytes) {
    if (!validIndex(index))
        return;
    // Keeps every cell at exactly four bytes: a longer value is cut, and 12 34 becomes 12 34 00
    // 00.
    QByteArray value = fourBytes.left(CellSize);
    value.resize(CellSize, '\0');
    m_cells[index] = value;
}

void SimulatedStation::clearCard() {
    for (QByteArray &cell : m_cells)
        cell = QByteArray(CellSize, '\0');
}

void SimulatedStation::clearLog() {
    m_written.clear();
    m_exchanges = 0;
    m_beeps = 0;
}

void SimulatedStation::setConnected(bool connected) {
    // An open handle stays open, but its reads and writes fail until the station is connected
    // again.
    m_connected = connected;
}

void SimulatedStation::setAccessDenied(bool on) {
    m_accessDenied = on;
}

void SimulatedStation::takeCardAwayAfter(int exchanges) {
    m_takeAwayAfter = exchanges < 0 ? -1 : exchanges;
}

void SimulatedStation::setReplyCode(quint8 code) {
    m_replyCode = code;
}

void SimulatedStation::setWrongCellReplies(bool on) {
    m_wrongCellReplies = on;
}

void SimulatedStation::setShortReads(bool on) {
    m_shortReads = on;
}

void SimulatedStation::setEmptyReads(bool on) {
    m_emptyReads = on;
}

void SimulatedStation::setReadOnlyCell(int index, bool on) {
    if (on)
        m_readOnly.insert(index);
    else
        m_readOnly.remove(index);
}

void SimulatedStation::setSecondDevice(bool on) {
    m_secondDevice = on;
}

void SimulatedStation::setLateReplies(bool on) {
    m_lateReplies = on;
}

void SimulatedStation::setReadErrors(bool on) {
    m_readErrors = on;
}

void SimulatedStation::setLatency(int ms, EventPump &pump) {
    m_latencyMs = qMax(0, ms);
    // The pump is not owned; it must outlive every read that waits on it.
    m_latencyPump = &pump;
}

int SimulatedStation::matchingDevices() const {
    if (!m_connected)
        return 0;
    return m_secondDevice ? 2 : 1;
}

bool SimulatedStation::loadCardFile(const QString &path, QString *error) {
    QFile file(path);
    if (!file.exists()) {
        clearCard();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error,
                 QStringLiteral("%1: cannot read the card file: %2").arg(path, file.errorString()));
        return false;
    }

    // Indexes are two hexadecimal digits ("00" to "7F"); files of earlier versions have
    // decimal ones ("00" to "127"), told apart by their three-digit indexes from 100 on.
    static const QRegularExpression line(QStringLiteral("^([0-9A-Fa-f]{2,3})\\t([0-9A-Fa-f]{8})$"));
    // Lines are collected before any index is converted, because "10" is cell 16 or cell 10
    // depending on whether a three-digit index follows. A complete decimal file always has one, as
    // it must list cells 100 to 127.
    struct Line {
        int number;
        QString index;
        QByteArray value;
    };
    QList<Line> lines;
    bool decimal = false;
    int lineNumber = 0;
    const QString badLine = QStringLiteral("%1: line %2: expected a cell index from 00 to 7F, a "
                                           "TAB and 8 hexadecimal digits");
    while (!file.atEnd()) {
        ++lineNumber;
        const QString text = QString::fromLatin1(file.readLine()).trimmed();
        if (text.isEmpty())
            continue;
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch()) {
            setError(error, badLine.arg(path).arg(lineNumber));
            return false;
        }
        const QString index = match.captured(1);
        decimal = decimal || index.size() == 3;
        lines.append({lineNumber, index, QByteArray::fromHex(match.captured(2).toLatin1())});
    }
    // Filled apart from the card, so a file rejected halfway leaves the present card as it was. A
    // null entry means not seen yet; a cell of zeros is four bytes and not null.
    std::array<QByteArray, CellCount> cells;
    for (const Line &l : std::as_const(lines)) {
        bool ok = false;
        const int index = l.index.toInt(&ok, decimal ? 10 : 16);
        if (!ok || !validIndex(index) || (!decimal && l.index.size() != 2)) {
            setError(error, badLine.arg(path).arg(l.number));
            return false;
        }
        if (!cells[index].isNull()) {
            setError(error, QStringLiteral("%1: line %2: cell %3 appears twice")
                                .arg(path)
                                .arg(l.number)
                                .arg(cellIndexText(index)));
            return false;
        }
        cells[index] = l.value;
    }
    for (int i = 0; i < CellCount; ++i) {
        if (cells[i].isNull()) {
            setError(error, QStringLiteral("%1: cell %2 is missing").arg(path, cellIndexText(i)));
            return false;
        }
    }
    m_cells = cells;
    return true;
}

bool SimulatedStation::saveCardFile(const QString &path, QString *error) const {
    // QSaveFile replaces the old file only on commit(), so a failed save leaves it intact. An
    // error in one of the writes makes commit() fail too, which is why it is checked only there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(
            error,
            QStringLiteral("%1: cannot write the card file: %2").arg(path, file.errorString()));
        return false;
    }
    for (int i = 0; i < CellCount; ++i) {
        const QByteArray line =
            cellIndexText(i).toLatin1() + '\t' + m_cells[i].toHex().toUpper() + '\n';
        file.write(line);
    }
    if (!file.commit()) {
        setError(
            error,
            QStringLiteral("%1: cannot write the card file: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

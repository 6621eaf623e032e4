#pragma once

#include "cardlayout.h"
#include "stationframe.h"
#include "stationtransport.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <array>

class EventPump;

// A master station with a card on it, in memory. It answers cell reads and writes as the real
// station does, counts beeps, and can misbehave on demand. Used by the tests and by the
// product's --virtual-station mode (training and demonstrations without hardware).
class SimulatedStation : public StationTransport {
public:
    static constexpr int CellCount = CardLayout::CellCount;

    SimulatedStation();

    // StationTransport
    bool open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    OpenFailure openFailure() const override {
        if (m_open)
            return OpenFailure::None;
        if (!m_connected)
            return OpenFailure::NotFound;
        return m_accessDenied ? OpenFailure::AccessDenied : OpenFailure::None;
    }
    int write(const QByteArray &report) override;
    int read(QByteArray &buffer, int timeoutMs) override;

    // The card. A cell is 4 bytes, byte 0 first.
    void layCard();
    void takeCardAway();
    bool cardPresent() const { return m_cardPresent; }
    QByteArray cell(int index) const;
    void setCell(int index, const QByteArray &fourBytes);
    void clearCard(); // all cells zero

    // What the terminal did.
    int beepCount() const { return m_beeps; }
    int exchangeCount() const { return m_exchanges; } // command reports received
    // Every report the terminal wrote, also those written while closed (which were refused).
    // The latest WrittenLogSize reports received, oldest first.
    static constexpr int WrittenLogSize = 4096;
    QList<QByteArray> writtenReports() const { return m_written; }
    void clearLog();

    // Faults on demand.
    void setConnected(bool connected);        // false: open() finds no station
    void setAccessDenied(bool on);            // open() finds the station but may not open it
    void takeCardAwayAfter(int exchanges);    // card vanishes after k more exchanges (-1: never)
    void setReplyCode(quint8 code);           // reply frame byte 1 for cell reads (0x01 is right)
    void setWrongCellReplies(bool on);        // a read is answered with the next cell's index
                                              // and value
    void setShortReads(bool on);              // reads return only 4 bytes
    void setEmptyReads(bool on);              // reads time out
    void setReadOnlyCell(int index, bool on); // writes to it are acknowledged but not kept
    void setSecondDevice(bool on);            // a second matching device is enumerated
    void setLateReplies(bool on);             // a reply arrives only after its read timed out
    void setReadErrors(bool on);              // reads fail (-1), as on a broken connection
    int matchingDevices() const;              // matching devices enumerated (first is used)

    // The round trip of a real station: every exchange (a command and the read of its reply)
    // takes `ms` milliseconds, let pass through `pump` (its wait runs the window's events, as
    // they run while a real read waits; a test's pump moves its clock). A reply slower than
    // the read's time-out comes after it, as on the device. 0 (the default): at once.
    void setLatency(int ms, EventPump &pump);
    // The same with the pump given before (none: no delay).
    void setLatencyMs(int ms) { m_latencyMs = ms < 0 ? 0 : ms; }
    int latencyMs() const { return m_latencyMs; }

    // The card kept in a text file between runs: 128 lines "II<TAB>XXXXXXXX", the cell index as
    // two hexadecimal digits "00" to "7F" and the 8 hex digits of the cell, the form `card read`
    // prints. Files with decimal indexes ("00" to "127") are read too. A missing file is a card
    // of zero cells. False with `error` set when the file cannot be read or written.
    bool loadCardFile(const QString &path, QString *error = nullptr);
    bool saveCardFile(const QString &path, QString *error = nullptr) const;

private:
    void answer(const QByteArray &frame);
    void queueReply(const QByteArray &replyCommand);

    std::array<QByteArray, CellCount> m_cells;
    QSet<int> m_readOnly;
    // Input reports waiting to be read, oldest first (a real device queues them per handle).
    QList<QByteArray> m_replies;
    bool m_holdBack = false; // the newest reply has not arrived yet (late reply mode)
    QList<QByteArray> m_written;
    bool m_open = false;
    bool m_accessDenied = false;
    bool m_connected = true;
    bool m_cardPresent = true;
    bool m_shortReads = false;
    bool m_wrongCellReplies = false;
    bool m_emptyReads = false;
    bool m_secondDevice = false;
    bool m_lateReplies = false;
    bool m_readErrors = false;
    quint8 m_replyCode = StationFrame::ReadCellCommand;
    int m_takeAwayAfter = -1;
    int m_latencyMs = 0;
    EventPump *m_latencyPump = nullptr;
    bool m_awaitingRead = false; // a command was written and its reply not yet waited for
    int m_beeps = 0;
    int m_exchanges = 0;
};

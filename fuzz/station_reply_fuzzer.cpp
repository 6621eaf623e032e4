// Replies of the master station, whatever bytes they hold: the response text, the cell value
// taken from it and the decoders of card contents must neither crash nor read out of range,
// and a cell value is 8 digits or nothing.
#include "cardoperations.h"
#include "clock.h"
#include "eventpump.h"
#include "memoryreadout.h"
#include "stationframe.h"
#include "stationlink.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A station that answers every command with the fuzzer's bytes.
class ReplayTransport final : public StationTransport {
public:
    QByteArray reply;
    bool replied = false;

    bool open() override {
        m_open = true;
        return true;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    int write(const QByteArray &) override {
        replied = false;
        return StationFrame::ReportSize;
    }
    int read(QByteArray &buffer, int) override {
        if (replied)
            return 0;
        replied = true;
        buffer.fill('\0', StationFrame::ReportSize);
        const int n = int(qMin<qsizetype>(reply.size(), StationFrame::ReportSize));
        std::memcpy(buffer.data(), reply.constData(), size_t(n));
        return n;
    }

private:
    bool m_open = false;
};

void require(bool condition) {
    if (!condition)
        std::abort();
}

void decode(const QString &text) {
    const QString value = CardText::parseCellReply(text, 0x05);
    require(value.isEmpty() || value.size() == 8);
    for (const QString &cell : {value, text}) {
        const int last = CardText::lastUsedCell(cell);
        require(last >= 0 && last <= CardText::LastCell);
        require(CardText::cellNumber(cell) <= 255 + 200 * 255);
        (void)CardText::punchTime(cell);
        for (const ExchangeLayout layout : {ExchangeLayout::FullNumber, ExchangeLayout::FullTime})
            (void)exchangeItem(cell, layout, QStringLiteral("12:00"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // As the input report of a cell read, through the link.
    static ReplayTransport transport;
    static TStationLink link(transport);
    static ManualClock clock;
    static SleepingPump pump;
    static CardOperations cards(link, clock, pump);
    transport.reply = bytes;
    const QString value = cards.ReadCell(QStringLiteral("04"));
    require(value.isEmpty() || value.size() == 8);
    for (const QChar c : value)
        require((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                (c >= QLatin1Char('A') && c <= QLatin1Char('F')));
    QByteArray buffer = bytes.left(StationFrame::ReportSize);
    const int n = int(buffer.size());
    buffer.resize(StationFrame::ReportSize, '\0');
    decode(StationFrame::responseText(buffer, n));

    // As a response text of any shape.
    decode(QString::fromLatin1(bytes));
    return 0;
}

#include "permanentreader.h"

#include "clock.h"

#include <QFile>
#include <QLocale>

namespace {

// Cyrillic of Windows-1251 outside the contiguous А..я block, by code point.
struct Extra {
    char16_t code;
    quint8 byte;
};
constexpr Extra Extras[] = {
    {0x0401, 0xA8}, {0x0451, 0xB8}, {0x0404, 0xAA}, {0x0454, 0xBA}, {0x0406, 0xB2},
    {0x0456, 0xB3}, {0x0407, 0xAF}, {0x0457, 0xBF}, {0x040E, 0xA1}, {0x045E, 0xA2},
    {0x00A0, 0xA0}, {0x00AB, 0xAB}, {0x00BB, 0xBB}, {0x2116, 0xB9}, {0x00B0, 0xB0},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x00A7, 0xA7}, {0x00A9, 0xA9}, {0x00AE, 0xAE},
};

char encode1251(char16_t u) {
    if (u < 0x80)
        return char(u);
    if (u >= 0x0410 && u <= 0x044F)
        return char(0xC0 + (u - 0x0410));
    for (const Extra &e : Extras) {
        if (e.code == u)
            return char(e.byte);
    }
    return '?';
}

QString stationName(int code) {
    if (code == StationCode::Start)
        return QStringLiteral("S");
    if (code == StationCode::Finish)
        return QStringLiteral("F");
    return QString::number(code);
}

} // namespace

QString systemShortDateFormat() {
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

QByteArray toCodePage1251(const QString &text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes.append(encode1251(c.unicode()));
    return bytes;
}

PermanentReader::PermanentReader(CardOperations &cards, const Clock &clock, QString dateFormat)
    : m_cards(cards)
    , m_clock(clock)
    , m_dateFormat(std::move(dateFormat)) {}

QStringList PermanentReader::PermReaderTimer() {
    if (m_inTick)
        return {};
    m_inTick = true;
    const QString cell4 = m_cards.ReadCell(QStringLiteral("04"));
    if (cell4.isEmpty()) {
        m_cardState = CardState::Waiting;
    } else if (m_cardState == CardState::Waiting) {
        m_cardState = CardState::Handled;
        readCard(cell4);
    }
    QStringList written = writePending();
    m_inTick = false;
    return written;
}

void PermanentReader::readCard(const QString &cell4) {
    const int last = CardText::lastUsedCell(cell4);
    TStationLink &link = m_cards.link();
    link.OpenStation();
    const QString cell3 = m_cards.ReadCell(QStringLiteral("03"), CellForm::Held);
    bool failed = cell3.isEmpty();
    QString line;
    if (!failed) {
        line = QLocale::system().toString(m_clock.now().date(), m_dateFormat) + QLatin1Char(';') +
               m_cards.clockText() + QLatin1Char(';') +
               QString::number(CardText::cellNumber(cell3));
    }
    if (!failed) {
        QList<CardOperations::Punch> punches;
        failed = !m_cards.ReadPunches(last, punches);
        for (const CardOperations::Punch &punch : punches)
            line +=
                QLatin1Char(';') + stationName(punch.stationCode) + QLatin1Char(';') + punch.time;
    }
    if (!failed)
        link.StationBeep();
    link.CloseStation();
    if (!failed)
        m_pending.append(line);
}

QStringList PermanentReader::writePending() {
    if (m_pending.isEmpty() || m_outputFileName.isEmpty())
        return {};
    QFile file(m_outputFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return {};
    const qint64 sizeBefore = file.size();
    QByteArray data;
    for (const QString &line : std::as_const(m_pending))
        data += toCodePage1251(line) + "\r\n";
    if (file.write(data) != data.size() || !file.flush()) {
        // Take back a partial write so that the retry does not leave half a line behind.
        file.resize(sizeBefore);
        return {};
    }
    file.close();
    QStringList moved;
    moved.swap(m_pending);
    m_written.append(moved);
    return moved;
}

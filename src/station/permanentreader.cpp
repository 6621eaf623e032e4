/*
 * Polls for a card, turns a newly laid one into a text line and appends the waiting lines to the
 * output file. Each tick reads cell 04: an empty answer means no card, and the first answer after
 * that starts one full read. Lines go from readCard into m_pending and through writePending into
 * m_written, so every completed tick also retries lines that could not be written earlier.
 */
#include "permanentreader.h"

#include "clock.h"
#include "codepage1251.h"

#include <QFile>
#include <QLocale>

namespace {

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
        // Set before the read, so a card whose read fails is not tried again until a tick has
        // found cell 04 empty.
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
        // One failed punch read discards the whole line; no partial card reaches the file.
        failed = !m_cards.ReadPunches(last, punches);
        for (const CardOperations::Punch &punch : punches)
            line +=
                QLatin1Char(';') + stationName(punch.stationCode) + QLatin1Char(';') + punch.time;
    }
    // The beep needs the link still open and confirms a complete read, not that the line is on
    // disk.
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
        data += CodePage1251::Encode(line) + "\r\n";
    // write() may only fill QFile's buffer, so a disk error can first show up in flush().
    if (file.write(data) != data.size() || !file.flush()) {
        // Take back a partial write so that the retry does not leave half a line behind.
        file.resize(sizeBefore);
        return {};
    }
    file.close();
    // The lines move only after the flush succeeded; the swap empties m_pending in the same step,
    // so none is written twice.
    QStringList moved;
    moved.swap(m_pending);
    m_written.append(moved);
    return moved;
}

/*
 * Reads and writes the cells of a card through the station link, and builds the whole-card
 * operations from these two steps. A cell travels as four bytes but is handled as a text of eight
 * hex digits, which the CardText functions make and take apart. A write is confirmed only by
 * reading the cell back and comparing the texts; an empty text stands for a failed read. The
 * whole-card operations open the station once, run their cells in order until one fails, and close
 * it again. The last cell texts stay in m_boxes, and waiting events are let run between exchanges.
 */
#include "cardoperations.h"

#include "clock.h"
#include "eventpump.h"
#include "stationframe.h"
#include "timeofday.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr int CellValueLength = 8;
constexpr int CellBytes = CellValueLength / 2;

// byteAt takes the first character as the high digit, so "4" has to become "04": unpadded it would
// name cell 0x40, that is 64.
QString padIndex(const QString &indexText) {
    QString index = indexText;
    while (index.size() < 2)
        index.prepend(QLatin1Char('0'));
    return index;
}

quint8 indexByte(const QString &paddedIndex) {
    return quint8(CardText::byteAt(paddedIndex, 0));
}

} // namespace

namespace CardText {

// Digits and capital A to F count; any other character, small letters included, has the value 0.
int hexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return 0;
}

// Characters missing at the end count as 0: byte 1 of "0A3" is 0x30, that is 48, and an empty text
// gives 0.
int byteAt(const QString &cellText, int k) {
    const qsizetype at = qsizetype(2) * k;
    const int high = at < cellText.size() ? hexDigitValue(cellText.at(at)) : 0;
    const int low = at + 1 < cellText.size() ? hexDigitValue(cellText.at(at + 1)) : 0;
    return 16 * high + low;
}

QString hex2(qint64 value) {
    if (value >= 0 && value <= 0xFF) {
        // Every cell operation names its cell: the 256 texts are made once and shared.
        static const std::array<QString, 256> Texts = [] {
            static constexpr char16_t Digits[] = u"0123456789ABCDEF";
            std::array<QString, 256> texts;
            for (int v = 0; v < 256; ++v) {
                const QChar text[] = {QChar(Digits[v >> 4]), QChar(Digits[v & 0x0F])};
                texts[size_t(v)] = QString(text, 2);
            }
            return texts;
        }();
        return Texts[size_t(value)];
    }
    // Two digits are the least width, not the greatest: 256 gives "100".
    return QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// Only plain digits are taken. An empty text, a sign, a blank or a value above the int range gives
// `fallback`, so callers choose one that cannot be mistaken for a number where it matters.
qint64 parseDecimal(const QString &text, qint64 fallback) {
    if (text.isEmpty())
        return fallback;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return fallback;
        value = 10 * value + (c.unicode() - u'0');
        // Tested after each digit, so that a text of any length stops before `value` can overflow.
        if (value > std::numeric_limits<int>::max())
            return fallback;
    }
    return value;
}

// Takes "N" or "N.S", where S must fit the one suffix byte. The fallback -1 marks a part that is
// no number, so "12.", ".5" and "1.2.3" are refused.
bool isStartNumber(const QString &text) {
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const qint64 number = parseDecimal(dot < 0 ? text : text.left(dot), -1);
    if (number < 0 || number > MaxCardNumber)
        return false;
    if (dot < 0)
        return true;
    const qint64 suffix = parseDecimal(text.mid(dot + 1), -1);
    return suffix >= 0 && suffix <= 0xFF;
}

// Different spellings of one number get the same text: "007.00" becomes "7" and "7.05" becomes
// "7.5". A text that is no start number comes back unchanged.
QString canonicalStartNumber(const QString &text) {
    if (!isStartNumber(text))
        return text;
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString number = QString::number(parseDecimal(dot < 0 ? text : text.left(dot), 0));
    const qint64 suffix = dot < 0 ? 0 : parseDecimal(text.mid(dot + 1), 0);
    return suffix == 0 ? number : number + QLatin1Char('.') + QString::number(suffix);
}

// The low byte counts to 199 and the high byte counts the 200s. For 1234 they are 34 and 6, giving
// "2206", and cellNumber gets back 34 + 200 * 6. Numbers from 40000 on wrap round to 0.
QString numberBytes(qint64 n) {
    return hex2(n % 200) + hex2((n % 40000) / 200);
}

int cellNumber(const QString &cellText) {
    return byteAt(cellText, 0) + 200 * byteAt(cellText, 1);
}

// The clock's digits are stored as they read, not converted: "12:34:56" becomes "00123456".
// punchTime takes them from the same places.
QString timeCellText(const QString &clockText) {
    return QLatin1String("00") + clockText.mid(0, 2) + clockText.mid(3, 2) + clockText.mid(6, 2);
}

// A place that is missing or holds no digit becomes 0, so " 9:05" gives "0905".
QString boxTimeDigits(const QString &shownText) {
    QString digits(4, QLatin1Char('0'));
    const qsizetype positions[] = {0, 1, 3, 4};
    for (int k = 0; k < 4; ++k) {
        const QChar c = positions[k] < shownText.size() ? shownText.at(positions[k]) : QChar();
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits[k] = c;
    }
    return digits;
}

// Byte 0 is the station code and is left out: "1F123456" gives "12:34:56".
QString punchTime(const QString &cellText) {
    return cellText.mid(2, 2) + QLatin1Char(':') + cellText.mid(4, 2) + QLatin1Char(':') +
           cellText.mid(6, 2);
}

QString parseCellReply(const QString &response, int index) {
    // Frame byte k stands at characters 3k and 3k+1; the cell bytes are frame bytes 3 to 6.
    constexpr qsizetype LastDigit = 3 * 6 + 1;
    // Frame byte 2 must repeat the cell asked for, so that a reply about another cell is not taken
    // for this one.
    if (response.size() <= LastDigit || response.at(3) != QLatin1Char('0') ||
        response.at(4) != QLatin1Char('1') || byteAt(response.mid(6, 2), 0) != index)
        return QString();
    QString value(8, Qt::Uninitialized);
    QChar *out = value.data();
    for (qsizetype k = 3; k <= 6; ++k) {
        *out++ = response.at(3 * k);
        *out++ = response.at(3 * k + 1);
    }
    return value;
}

QString parseCellReply(const QByteArray &report, int bytesRead, int index) {
    QString value;
    parseCellReply(report, bytesRead, index, value);
    return value;
}

void parseCellReply(const QByteArray &report, int bytesRead, int index, QString &value) {
    // Report byte 2 is frame byte 0; the cell bytes are report bytes 5 to 8.
    constexpr int LastByte = 8;
    // Both the count and the array's size limit what may be looked at. A negative count ends in
    // the empty value as well.
    const int end = std::min<int>(bytesRead, int(report.size()));
    const auto *in = reinterpret_cast<const quint8 *>(report.constData());
    if (end <= LastByte || in[3] != StationFrame::ReadCellCommand || in[4] != index) {
        value.clear();
        return;
    }
    // The old buffer is used again if it has the right length and nobody shares it. A shared one
    // would be copied by data() just to be overwritten.
    if (value.size() != CellValueLength || !value.isDetached())
        value = QString(CellValueLength, Qt::Uninitialized);
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    QChar *out = value.data();
    for (int k = 5; k <= LastByte; ++k) {
        *out++ = QChar(Digits[in[k] >> 4]);
        *out++ = QChar(Digits[in[k] & 0x0F]);
    }
}

// Byte 0 can say up to 255, more than there are cells, so the result is held at LastCell.
int lastUsedCell(const QString &cell4) {
    return qMin(byteAt(cell4, 0), LastCell);
}

} // namespace CardText

namespace ServiceCardValue {

// An index outside the table gives an empty text, which ActiveOn takes as no speed chosen.
QString activeMode(int speedIndex) {
    static const char *const values[] = {"02020000", "03020000", "05020000", "09020000"};
    if (speedIndex < 0 || speedIndex >= int(std::size(values)))
        return QString();
    return QLatin1String(values[speedIndex]);
}

} // namespace ServiceCardValue

// The four texts are simply joined, so each needs its two characters: a shorter one would move the
// bytes after it.
QString CardGrid::cellValue(int row) const {
    const auto &r = bytes.at(size_t(row));
    return r[0] + r[1] + r[2] + r[3];
}

void CardGrid::setCellValue(int row, const QString &value) {
    auto &r = bytes.at(size_t(row));
    for (int k = 0; k < 4; ++k)
        r[size_t(k)] = value.mid(2 * k, 2);
}

CardOperations::CardOperations(TStationLink &link, const Clock &clock, EventPump &pump)
    : m_link(link)
    , m_clock(clock)
    , m_pump(pump) {}

QString CardOperations::clockText() const {
    return TimeToText(m_clock.msecsOfDay());
}

// The caller must have opened the station, since the cells are read in the Held form. Punches are
// added to what the list already holds, and cells with code 0 are passed over. After a failed read
// the result is false, but the punches found before it stay in the list.
bool CardOperations::ReadPunches(int lastCell, QList<Punch> &punches) {
    for (int i = CardLayout::FirstReadCell; i <= lastCell; ++i) {
        const QString value = ReadCell(CardText::indexText(i), CellForm::Held);
        if (value.isEmpty())
            return false;
        const int code = CardText::byteAt(value, 0);
        if (code != 0)
            punches.append({code, CardText::punchTime(value)});
    }
    return true;
}

// StandAlone opens and closes the station round this one exchange; Held leaves that to the caller,
// so that a run of cells shares one opening. The index text is hexadecimal: "10" is cell 16.
QString CardOperations::ReadCell(const QString &indexText, CellForm form) {
    const QString index = padIndex(indexText);
    if (form == CellForm::StandAlone)
        m_link.OpenStation();
    const QString value = readCell(index, indexByte(index));
    if (form == CellForm::StandAlone)
        m_link.CloseStation();
    return value;
}

QString CardOperations::readCell(const QString &index, quint8 cell) {
    m_boxes.cellToRead = index;
    ++m_reads;
    const quint8 command[] = {StationFrame::ReadCellCommand, cell};
    const int n = m_link.exchange(command, 2, StationFrame::ReadCellTimeoutMs);
    CardText::parseCellReply(m_link.reply(), n, cell, m_boxes.valueRead);
    // Taken before events run, because a cell read started by one of them would change the box.
    const QString value = m_boxes.valueRead;
    if (!value.isEmpty())
        m_pump.processEvents();
    return value;
}

QString CardOperations::WriteCell(const QString &indexText, const QString &valueText,
                                  CellForm form) {
    const QString index = padIndex(indexText);
    if (form == CellForm::StandAlone)
        m_link.OpenStation();
    const QString value = writeCell(index, indexByte(index), valueText);
    if (form == CellForm::StandAlone)
        m_link.CloseStation();
    return value;
}

// A short value is filled up with zeros on the right, "02" to "02000000". The filled text is
// returned so that callers can compare the cell with what was sent rather than with their shorter
// argument.
QString CardOperations::writeCell(const QString &index, quint8 cell, const QString &valueText) {
    QString value = valueText;
    while (value.size() < CellValueLength)
        value.append(QLatin1Char('0'));
    m_boxes.cellToWrite = index;
    m_boxes.valueToWrite = value;
    quint8 command[2 + CellBytes] = {StationFrame::WriteCellCommand, cell};
    // The first eight characters are the four bytes; anything after them is not sent.
    const QChar *text = value.constData();
    for (int k = 0; k < CellBytes; ++k)
        command[2 + k] = quint8(16 * CardText::hexDigitValue(text[2 * k]) +
                                CardText::hexDigitValue(text[2 * k + 1]));
    // The count returned is not used: whether the bytes reached the card is learned by reading the
    // cell back.
    m_link.exchange(command, int(sizeof command), StationFrame::WriteCellTimeoutMs);
    m_pump.processEvents();
    return value;
}

// Needs an open station. A failed read gives an empty text, which cannot equal the eight or more
// characters written, so a missing card counts as not verified.
bool CardOperations::writeVerified(int cell, const QString &valueText) {
    const QString index = CardText::indexText(cell);
    const quint8 byte = cell >= 0 && cell <= 0xFF ? quint8(cell) : indexByte(index);
    const QString written = writeCell(index, byte, valueText);
    return readCell(index, byte) == written;
}

// The card is compared with `valueText` itself, not the filled-up text, so only a value of eight
// hex digits with capital letters can be confirmed.
bool CardOperations::WriteServiceCard(const QString &valueText) {
    WriteCell(QStringLiteral("04"), valueText);
    if (ReadCell(QStringLiteral("04")) != valueText)
        return false;
    m_link.StationBeep();
    return true;
}

bool CardOperations::ActiveOn(int speedIndex) {
    const QString value = ServiceCardValue::activeMode(speedIndex);
    if (!value.isEmpty())
        return WriteServiceCard(value);
    // No speed chosen: the card gets what the write box holds, checked against no value at
    // all, so it is never confirmed.
    WriteCell(QStringLiteral("04"), m_boxes.valueToWrite);
    ReadCell(QStringLiteral("04"));
    return false;
}

// The time is taken once, before the station opens. A text that is no plain number is written as
// number 0. The returned number moves on, "41" to "42", only after a complete card, so a failed
// one can be repeated under the same number.
FormatResult CardOperations::FormatCard(const QString &numberText, bool increment) {
    const QString timeText = CardText::timeCellText(clockText());
    const qint64 n = CardText::parseDecimal(numberText, 0);
    const QString numberCell = CardText::numberBytes(n) + QLatin1String("0000");

    FormatResult result;
    result.numberText = numberText;
    m_link.OpenStation();
    for (int i = 0; i < CardText::CellCount; ++i) {
        QString value = ServiceCardValue::emptyCell();
        if (i == 1)
            value = timeText;
        else if (i == 3)
            value = numberCell;
        else if (i == 4)
            value = ServiceCardValue::competitorCard();
        // The count of verified cells is therefore also the index of the cell that failed: a
        // failure at cell 3 leaves 3.
        if (!writeVerified(i, value))
            break;
        ++result.verifiedCells;
    }
    m_link.CloseStation();
    result.ok = result.verifiedCells == CardText::CellCount;
    if (result.ok) {
        m_link.StationBeep();
        if (increment)
            result.numberText = QString::number(n + 1);
    }
    return result;
}

CardOperations::StartWrite CardOperations::writeStartCard(const QString &numberText,
                                                          const QString &clockText,
                                                          bool clearPunches) {
    const qsizetype dot = numberText.indexOf(QLatin1Char('.'));
    const QString numberPart = dot < 0 ? numberText : numberText.left(dot);
    const QString suffix =
        dot < 0 ? QString() : CardText::hex2(CardText::parseDecimal(numberText.mid(dot + 1), 0));
    const qint64 n = CardText::parseDecimal(numberPart, 0);
    // These go to cells 1 to 5. "123.7" makes the number cell "7B000007"; without a suffix the
    // text has six digits and writeCell adds the last "00".
    const QString cells[] = {CardText::timeCellText(clockText), ServiceCardValue::emptyCell(),
                             CardText::numberBytes(n) + QLatin1String("00") + suffix,
                             ServiceCardValue::competitorCard(), ServiceCardValue::emptyCell()};

    if (!m_link.OpenStation())
        return StartWrite::NoStation;
    StartWrite result = StartWrite::Written;
    // Only the first cell may answer NoCard: once it has been verified a card was there, so
    // silence at a later cell means it was taken off.
    for (int i = 0; i < 5 && result == StartWrite::Written; ++i)
        result = verifiedStep(i + 1, cells[i], i == 0);
    // The punch cells are cleared even when a cell above failed, but the earlier failure stays the
    // result.
    if (clearPunches) {
        const StartWrite cleared = clearPunchCells();
        if (result == StartWrite::Written)
            result = cleared;
    }
    m_link.CloseStation();
    return result;
}

CardOperations::StartWrite CardOperations::verifiedStep(int cell, const QString &valueText,
                                                        bool first) {
    const QString index = CardText::indexText(cell);
    const QString written = writeCell(index, quint8(cell), valueText);
    const QString read = readCell(index, quint8(cell));
    if (read == written)
        return StartWrite::Written;
    // Something was read, so a card is present but does not hold what was written.
    if (!read.isEmpty())
        return StartWrite::Failed;
    return first ? StartWrite::NoCard : StartWrite::TakenOff;
}

CardOperations::StartWrite CardOperations::clearPunchCells() {
    // The used punch cells form one run from cell 6; find its end by bisection. A probe that
    // reads nothing counts as used, so a card that cannot be read is cleared (and fails) from 6.
    int low = CardText::FirstPunchCell;
    int high = CardText::LastCell;
    int probe = 66;
    // `low` counts as used and `high` as empty, and the loop ends when they are neighbours. With
    // cell 20 as the last used one, the probes 66, 36 and 21 lower `high` to 21, then 13, 17, 19
    // and 20 raise `low` to 20, and cells 6 to 20 are cleared. Cell 6 is not probed, so it is
    // written even on a card without punches.
    while (high - low > 1) {
        if (ReadCell(CardText::indexText(probe), CellForm::Held) == ServiceCardValue::emptyCell())
            high = probe;
        else
            low = probe;
        probe = (low + high) / 2;
    }
    for (int i = CardText::FirstPunchCell; i < high; ++i) {
        const StartWrite step = verifiedStep(i, ServiceCardValue::emptyCell(), false);
        if (step != StartWrite::Written)
            return step;
    }
    return StartWrite::Written;
}

// Rows go into the grid as they are read: after a failure the first `rows` of them are new and the
// rest keep their earlier contents. `rowsRead` may be null.
bool CardOperations::ReadCard(CardGrid &grid, int *rowsRead) {
    int rows = 0;
    m_link.OpenStation();
    for (; rows < CardGrid::Rows; ++rows) {
        const QString value = ReadCell(CardText::indexText(rows), CellForm::Held);
        if (value.isEmpty())
            break;
        grid.setCellValue(rows, value);
    }
    const bool ok = rows == CardGrid::Rows;
    if (ok)
        m_link.StationBeep();
    m_link.CloseStation();
    if (rowsRead)
        *rowsRead = rows;
    return ok;
}

// Stops at the first row that does not read back as written; the rows before it are already
// changed on the card. A row of empty texts is written as zeros.
bool CardOperations::WriteCard(const CardGrid &grid, int *rowsVerified) {
    int rows = 0;
    m_link.OpenStation();
    while (rows < CardGrid::Rows && writeVerified(rows, grid.cellValue(rows)))
        ++rows;
    const bool ok = rows == CardGrid::Rows;
    if (ok)
        m_link.StationBeep();
    m_link.CloseStation();
    if (rowsVerified)
        *rowsVerified = rows;
    return ok;
}

void CardOperations::InsertInCard(CardGrid &grid, int row) {
    if (row < 0 || row >= CardGrid::Rows)
        return;
    // From the bottom up, so that each row is copied before it is overwritten. The contents of the
    // last row are lost.
    for (int r = CardGrid::Rows - 1; r > row; --r)
        grid.bytes[size_t(r)] = grid.bytes[size_t(r - 1)];
    grid.bytes[size_t(row)].fill(QStringLiteral("00"));
}

void CardOperations::DeleteInCard(CardGrid &grid, int row) {
    if (row < 0 || row >= CardGrid::Rows)
        return;
    // From the top down, for the same reason; the freed last row is filled with zeros.
    for (int r = row; r < CardGrid::Rows - 1; ++r)
        grid.bytes[size_t(r)] = grid.bytes[size_t(r + 1)];
    grid.bytes[size_t(CardGrid::Rows - 1)].fill(QStringLiteral("00"));
}

// One line per row, the hexadecimal index and the four bytes with tabs between them. Row 16 begins
// with "10", and no line break follows the last row.
QString CardOperations::CopyCard(const CardGrid &grid) {
    QStringList lines;
    lines.reserve(CardGrid::Rows);
    for (int r = 0; r < CardGrid::Rows; ++r) {
        const auto &b = grid.bytes[size_t(r)];
        lines.append(CardText::indexText(r) + QLatin1Char('\t') + b[0] + QLatin1Char('\t') + b[1] +
                     QLatin1Char('\t') + b[2] + QLatin1Char('\t') + b[3]);
    }
    return lines.join(QLatin1String("\r\n"));
}

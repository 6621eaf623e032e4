#pragma once

#include "cardlayout.h"
#include "stationlink.h"

#include <QString>
#include <QStringList>

#include <QList>

#include <array>

class Clock;
class EventPump;

// Card cell texts: a cell index is two upper-case hexadecimal digits ("00" to "7F"), a cell
// value eight, byte 0 first. The empty value means that nothing was obtained.
namespace CardText {

using CardLayout::CellCount;
using CardLayout::FirstPunchCell;
using CardLayout::LastCell;
// The largest number a card tells apart from the others; larger ones wrap modulo 40000.
constexpr int MaxCardNumber = 39999;

// "0"-"9" and "A"-"F" give their value; every other character (lower case too) gives 0.
int hexDigitValue(QChar c);
// Byte k of a cell value text (characters 2k and 2k+1); missing characters count as 0.
int byteAt(const QString &cellText, int k);
// Upper-case hexadecimal, at least two digits: values above 255 give more.
QString hex2(qint64 value);
// Index text of cell `i`.
inline QString indexText(int i) {
    return hex2(i);
}
// A text of decimal digits only, within int; otherwise `fallback`.
qint64 parseDecimal(const QString &text, qint64 fallback);
// A number a start card holds as it reads: 0 to MaxCardNumber in digits, optionally "." and a
// suffix of 0 to 255 in digits (57, 57.2). Anything else would be written as another number.
bool isStartNumber(const QString &text);
// The one form of a start number, as the card holds it: the number without leading zeros and,
// when its suffix is not 0, "." and the suffix without leading zeros ("0101" gives "101",
// "57.02" gives "57.2", "57.0" gives "57"). The card, the log, the started numbers and the lists
// all meet a number in this form. A text that is no start number is returned as it is.
QString canonicalStartNumber(const QString &text);
// The two number bytes: n mod 200, then (n mod 40000) div 200.
QString numberBytes(qint64 n);
// Number stored in the first two bytes of a cell: byte 0 + 200 * byte 1.
int cellNumber(const QString &cellText);
// "00" and the digits of an HH:MM:SS clock text (characters 1-2, 4-5, 7-8).
QString timeCellText(const QString &clockText);
// The four digits of a masked MM:SS or HH:MM box as it shows them, read by position (characters
// 1-2 and 4-5): a digit left blank, or anything else that is not a digit, counts as "0".
QString boxTimeDigits(const QString &shownText);
// HH:MM:SS from bytes 1 to 3 of a punch cell, each byte's two digits as they stand.
QString punchTime(const QString &cellText);
// The cell value of a reply to the read of cell `index`: frame byte 1 must be 01, frame byte 2
// the index asked for, and the four cell bytes (frame bytes 3 to 6) must all be there;
// otherwise the empty text.
QString parseCellReply(const QString &response, int index);
// The same check and value on the input report itself, as the link's read left it.
QString parseCellReply(const QByteArray &report, int bytesRead, int index);
// The same into `value`, whose characters are overwritten when no other copy shares them, so
// that a read after a read makes no new text.
void parseCellReply(const QByteArray &report, int bytesRead, int index, QString &value);
// The last cell a punch reader visits: byte 0 of cell 4, kept inside the card.
int lastUsedCell(const QString &cell4);

} // namespace CardText

// The cell-4 values of the service cards.
namespace ServiceCardValue {
// Speeds of active mode in the order of the speed list; -1 or another index: none.
QString activeMode(int speedIndex);
inline QString activeModeOff() {
    return QStringLiteral("03030303");
}
inline QString batteryCheck() {
    return QStringLiteral("05050505");
}
inline QString competitorCard() {
    return QStringLiteral("05000000");
}
inline QString emptyCell() {
    return QStringLiteral("00000000");
}
// Untranslated items of the speed list, split at ";".
inline QString activeSpeeds() {
    return QStringLiteral("Fast;Normal;Slow;Economy");
}
} // namespace ServiceCardValue

// What the four cell boxes of the hardware page show after the last cell operation.
struct CellBoxes {
    QString cellToRead;
    QString valueRead;
    QString cellToWrite;
    QString valueToWrite;
};

// The card cell grid: column 0 is the index text, columns 1 to 4 the byte texts.
struct CardGrid {
    static constexpr int Rows = CardText::CellCount;
    std::array<std::array<QString, 4>, Rows> bytes;

    QString cellValue(int row) const;
    void setCellValue(int row, const QString &value);
};

// Stand-alone: the operation opens the link for its one exchange and closes it after.
// Held: the link is used as the caller left it.
enum class CellForm { StandAlone, Held };

struct FormatResult {
    bool ok = false;       // all 128 cells verified (and the station beeped)
    int verifiedCells = 0; // cells 0 .. verifiedCells-1 were written and read back
    QString numberText;    // the number box afterwards: n + 1 after a verified format with
                           // the increment flag, otherwise as given
};

// The card operations of the hardware page and the start desk, on the link. After every
// accepted read and every write the event pump runs once, so a timer can run in between; a
// timer that closes the link makes the rest of a held operation read nothing, so it fails.
class CardOperations {
public:
    CardOperations(TStationLink &link, const Clock &clock, EventPump &pump);

    TStationLink &link() { return m_link; }
    const CellBoxes &boxes() const { return m_boxes; }
    // How many cell reads were tried so far: with boxes(), whether an operation's last read
    // found nothing.
    quint64 readCount() const { return m_reads; }
    // The terminal clock as HH:MM:SS.
    QString clockText() const;

    QString ReadCell(const QString &indexText, CellForm form = CellForm::StandAlone);
    // Returns the value as written: filled with "0" at its end to 8 characters.
    QString WriteCell(const QString &indexText, const QString &valueText,
                      CellForm form = CellForm::StandAlone);
    // Held write and read-back; true when the cell reads back as written.
    bool writeVerified(int cell, const QString &valueText);

    // Writes cell 4 and reads it back; beeps and returns true when it reads back exactly as
    // passed in (so a value shorter than 8 characters is never confirmed).
    bool WriteServiceCard(const QString &valueText);
    // Active mode with the speed list's index; with none chosen, the write box's value is
    // written and never confirmed.
    bool ActiveOn(int speedIndex);
    bool ActiveOff() { return WriteServiceCard(ServiceCardValue::activeModeOff()); }
    bool BatCheck() { return WriteServiceCard(ServiceCardValue::batteryCheck()); }

    FormatResult FormatCard(const QString &numberText, bool increment);

    struct Punch {
        int stationCode;
        QString time; // HH:MM:SS
    };
    // Appends the punches in cells 5 to `lastCell` (empty cells skipped), read on the open
    // link. False at the first failed read; the punches read before it stay in `punches`.
    bool ReadPunches(int lastCell, QList<Punch> &punches);
    // How a start card write ended.
    enum class StartWrite {
        Written,   // every cell read back as written
        NoStation, // no master station could be opened
        NoCard,    // the first cell read back nothing: no card on the station
        TakenOff,  // a later cell read back nothing: the card left during the write
        Failed,    // a cell read back another value than written
    };
    // Cells 1 to 5 with the time and the number ("123" or "123.5" with a suffix), then with
    // `clearPunches` the used punch cells, whether or not the first part succeeded. No beep.
    bool WriteStartCard(const QString &numberText, const QString &clockText, bool clearPunches) {
        return writeStartCard(numberText, clockText, clearPunches) == StartWrite::Written;
    }
    StartWrite writeStartCard(const QString &numberText, const QString &clockText,
                              bool clearPunches);

    // Whole-card grid: true (and a beep) after all 128 cells; a read stops at the first empty
    // result and leaves the later rows as they were.
    bool ReadCard(CardGrid &grid, int *rowsRead = nullptr);
    bool WriteCard(const CardGrid &grid, int *rowsVerified = nullptr);
    static void InsertInCard(CardGrid &grid, int row);
    static void DeleteInCard(CardGrid &grid, int row);
    // 128 lines "index TAB b0 TAB b1 TAB b2 TAB b3", separated by CR LF.
    static QString CopyCard(const CardGrid &grid);

private:
    // A verified write that tells why it failed; `first`: the first cell of the operation.
    StartWrite verifiedStep(int cell, const QString &valueText, bool first);
    StartWrite clearPunchCells();
    // One read or write on the link as it stands, with the index text and its byte.
    QString readCell(const QString &index, quint8 cell);
    QString writeCell(const QString &index, quint8 cell, const QString &valueText);

    TStationLink &m_link;
    const Clock &m_clock;
    EventPump &m_pump;
    CellBoxes m_boxes;
    quint64 m_reads = 0;
};

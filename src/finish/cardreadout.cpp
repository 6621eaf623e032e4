/*
 * Collects the cells of a card as texts and then decodes those texts into start, number and
 * punches. Decoding needs no station, so cells kept from an earlier read can be decoded in the
 * same way. The counter cell is read before the others because it tells how far the punches reach.
 * Once the station is open, each way out of readCard closes it.
 */
#include "cardreadout.h"

#include "cardoperations.h"

namespace CardReadout {

namespace {

// The time of a punch or start cell (bytes 1 to 3, digits as they stand); nothing when they are
// not a clock time.
std::optional<int> cellTime(const QString &value) {
    return clockSeconds(CardText::punchTime(value));
}

// The index takes two characters and "=" one, which is why decodeCells cuts the value at position
// 3.
QString cellEntry(int index, const QString &value) {
    return CardText::indexText(index) + QLatin1Char('=') + value;
}

} // namespace

void decodeCells(CardRead &read) {
    read.punches.clear();
    read.cardStart.reset();
    for (const QString &entry : std::as_const(read.cells)) {
        bool ok = false;
        const int index = entry.left(2).toInt(&ok, 16);
        const QString value = entry.mid(3);
        if (!ok)
            continue;
        if (index == CardLayout::TimeCell) {
            // A card the start desk never wrote holds zeros here.
            if (value != ServiceCardValue::emptyCell())
                read.cardStart = cellTime(value);
        } else if (index == CardLayout::NumberCell) {
            // A blank card holds no number (zero): its read is nobody's until assigned.
            const int number = CardText::cellNumber(value);
            // The last byte tells cards with the same number apart: number 57 with suffix 2 reads
            // as "57.2", with suffix 0 as "57".
            const int suffix = CardText::byteAt(value, 3);
            read.number = number == 0 ? QString() : QString::number(number);
            if (number != 0 && suffix != 0)
                read.number += QLatin1Char('.') + QString::number(suffix);
        } else if (index >= CardLayout::FirstReadCell) {
            const int code = CardText::byteAt(value, 0);
            const std::optional<int> time = cellTime(value);
            // A cell without a code or with an impossible time adds no punch, but its text stays
            // in `cells`.
            if (code != 0 && time)
                read.punches.append({code, *time});
        }
    }
}

Outcome readCard(CardOperations &cards, CardRead &into) {
    TStationLink &link = cards.link();
    if (!link.OpenStation())
        return Outcome::NoStation;
    const QString cell4 =
        cards.ReadCell(CardText::indexText(CardLayout::CounterCell), CellForm::Held);
    if (cell4.isEmpty()) {
        link.CloseStation();
        return Outcome::NoCard;
    }
    QStringList cells;
    cells.append(cellEntry(CardLayout::CounterCell, cell4));
    QList<int> indexes = {CardLayout::TimeCell, CardLayout::NumberCell};
    // When the last used cell lies before FirstReadCell, the loop adds nothing and the read has no
    // punches.
    for (int i = CardLayout::FirstReadCell; i <= CardText::lastUsedCell(cell4); ++i)
        indexes.append(i);
    for (int i : indexes) {
        const QString value = cards.ReadCell(CardText::indexText(i), CellForm::Held);
        if (value.isEmpty()) {
            link.CloseStation();
            return Outcome::TakenOff;
        }
        cells.append(cellEntry(i, value));
    }
    link.StationBeep();
    link.CloseStation();
    // `into` is first touched here, so a read that broke off leaves it as it was.
    into.cells = cells;
    decodeCells(into);
    return Outcome::Read;
}

} // namespace CardReadout

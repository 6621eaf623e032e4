/*
 * Builds the value for an exchange card and turns the records read back from one into list items.
 * CheckExchangeCardClick opens the station, takes the last used cell from cell 04, reads the punch
 * cells up to it and passes each to exchangeItem. Items are plain text, so isExchangeError knows
 * an invalid one by the word in it.
 */
#include "memoryreadout.h"

namespace {

bool isDecimalBelow60(const QString &digits) {
    if (digits.size() != 2)
        return false;
    const char16_t tens = digits.at(0).unicode();
    const char16_t units = digits.at(1).unicode();
    return tens >= u'0' && tens <= u'5' && units >= u'0' && units <= u'9';
}

} // namespace

namespace ServiceCardValue {

QString exchangeCard(ExchangeLayout layout, const QString &exchangeStart) {
    const QString prefix =
        layout == ExchangeLayout::FullNumber ? QStringLiteral("0006") : QStringLiteral("0106");
    return prefix + CardText::boxTimeDigits(exchangeStart);
}

} // namespace ServiceCardValue

QString exchangeItem(const QString &cellText, ExchangeLayout layout, const QString &exchangeStart) {
    // Two characters stand for one byte. With FullTime, "05123045" gives the time 12:30:45; with
    // "0512306A" the time is replaced by "Error: 6A".
    const QString byte1 = cellText.mid(2, 2);
    const QString byte2 = cellText.mid(4, 2);
    const QString byte3 = cellText.mid(6, 2);
    int number = 0;
    QString hours;
    if (layout == ExchangeLayout::FullNumber) {
        number = CardText::cellNumber(cellText);
        // In this layout the hours come from the start box, not from the record.
        hours = CardText::boxTimeDigits(exchangeStart).left(2);
    } else {
        number = CardText::byteAt(cellText, 0);
        hours = byte1;
    }
    const QString time = isDecimalBelow60(byte3)
                             ? QString(hours + QLatin1Char(':') + byte2 + QLatin1Char(':') + byte3)
                             : QString(QLatin1String("Error: ") + byte3);
    return QString::number(number) + QLatin1Char('\t') + time;
}

bool isExchangeError(const QString &item) {
    return item.contains(QLatin1String("Error"));
}

QString unitMemoryText(const QStringList &items) {
    return items.join(QLatin1String("\r\n"));
}

CardListResult MemoryReadout::CheckExchangeCardClick(ExchangeLayout layout,
                                                     const QString &exchangeStart) {
    CardListResult result;
    TStationLink &link = m_cards.link();
    link.OpenStation();
    const QString cell4 = m_cards.ReadCell(QStringLiteral("04"), CellForm::Held);
    bool failed = cell4.isEmpty();
    // After a failed read of cell 04, 0 stands in so that the empty text is not decoded.
    const int last = failed ? 0 : CardText::lastUsedCell(cell4);
    for (int i = CardText::FirstPunchCell; !failed && i <= last; ++i) {
        const QString value = m_cards.ReadCell(CardText::indexText(i), CellForm::Held);
        if (value.isEmpty()) {
            failed = true;
            break;
        }
        result.items.append(exchangeItem(value, layout, exchangeStart));
    }
    // Items read before a failure stay in the list; ok tells the caller that it is incomplete. The
    // station is closed either way.
    result.ok = !failed;
    if (result.ok)
        link.StationBeep();
    link.CloseStation();
    return result;
}

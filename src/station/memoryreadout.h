#pragma once

#include "stationsetup.h"

#include <QString>
#include <QStringList>

// How the records of an exchange card are laid out.
enum class ExchangeLayout { FullNumber, FullTime };

namespace ServiceCardValue {
// "0006" (full number) or "0106" (full time) and the digits of the HH:MM start box, read by
// position.
QString exchangeCard(ExchangeLayout layout, const QString &exchangeStart);
} // namespace ServiceCardValue

// One record of an exchange card as a list item: the number, a tab, then the time HH:MM:SS, or
// "Error: " and the digits of byte 3 when they are not a decimal number below 60.
QString exchangeItem(const QString &cellText, ExchangeLayout layout, const QString &exchangeStart);
// Items of invalid records, drawn in red.
bool isExchangeError(const QString &item);
// The list as clipboard text: one item per line, lines separated by CR LF.
QString unitMemoryText(const QStringList &items);

// Station memory read-out through the exchange card.
class MemoryReadout {
public:
    explicit MemoryReadout(CardOperations &cards)
        : m_cards(cards) {}

    bool MakeExchangeCardClick(ExchangeLayout layout, const QString &exchangeStart) {
        return m_cards.WriteServiceCard(ServiceCardValue::exchangeCard(layout, exchangeStart));
    }
    // The records in cells 6 up to the last used cell, decoded by the layout chosen now.
    CardListResult CheckExchangeCardClick(ExchangeLayout layout, const QString &exchangeStart);

private:
    CardOperations &m_cards;
};

#pragma once

#include "cardoperations.h"

#include <QString>
#include <QStringList>

class Clock;

// The roles a station set-up card gives a station.
enum class StationRole { Control, Clearing, Start, Finish };

// Untranslated button caption of a role: "Control", "Clearing", "Start", "Finish".
QString roleCaption(StationRole role);
// The control number box read as a decimal number; 1 when it is not one.
int controlNumber(const QString &text);
// Byte 0 of cell 5: the control number as hexadecimal (more than two digits above 255, which
// then never verifies), or the code of the finish, start or clearing station.
QString stationCodeText(StationRole role, int controlNumber);
// A punch's station in the Check Controls list: "Finish", "Start" or the code in decimal.
QString punchStationName(int code);

// The extended station service cards.
namespace ServiceCardValue {
inline QString beaconOn() {
    return QStringLiteral("02020002");
}
inline QString beaconOff() {
    return activeModeOff();
}
inline QString setUpCard() {
    return QStringLiteral("00010000");
}
inline QString setUpCell6() {
    return QStringLiteral("00250000");
}
// "0309" and the digits of the MM:SS box, read by position.
QString repeatDelay(const QString &repeatDelayText);
// "0109" (set) or "0209" (clear) and the PIN text.
QString setPin(const QString &pin);
QString clearPin(const QString &pin);
} // namespace ServiceCardValue

struct SetupResult {
    bool ok = false;           // cells 4, 5 and 6 verified: show the count-down
    int failedCell = -1;       // 4, 5 or 6 when not ok
    QString setTime;           // the moment of set-up, HH:MM:SS (the count-down's `UnitTime`)
    QString unitName;          // what the station is set as ("Control 31", "Finish")
    QString controlNumberText; // the control number box afterwards
};

// A list read from a card: the items read so far, and whether the whole list was read (then
// the station beeped).
struct CardListResult {
    bool ok = false;
    QStringList items;
};

class StationSetup {
public:
    explicit StationSetup(CardOperations &cards)
        : m_cards(cards) {}

    // Writes the set-up card (cells 4, 5, 6, each read back) for `role`. `controlCaption` is the
    // possibly translated caption of the clicked button (the role's own caption when empty).
    // The control number advances only after a verified set-up as Control with `increment`.
    SetupResult SetAsControlClick(StationRole role, const QString &cNumberText, bool increment,
                                  const QString &caption = QString());

    // The punches on the card: "station TAB HH:MM:SS" for every cell from 5 up to the last
    // used one whose code is not 0.
    CardListResult CheckControlsClick();

    bool BeaconOn() { return m_cards.WriteServiceCard(ServiceCardValue::beaconOn()); }
    bool BeaconOff() { return m_cards.WriteServiceCard(ServiceCardValue::beaconOff()); }
    bool RepeatDelayBtnClick(const QString &repeatDelayText) {
        return m_cards.WriteServiceCard(ServiceCardValue::repeatDelay(repeatDelayText));
    }
    bool SetPinClick(const QString &pin, bool clear) {
        return m_cards.WriteServiceCard(clear ? ServiceCardValue::clearPin(pin)
                                              : ServiceCardValue::setPin(pin));
    }

private:
    CardOperations &m_cards;
};

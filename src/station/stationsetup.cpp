/*
 * Writes the three-cell card that sets a station's role and time, builds the values of the
 * extended service cards, and lists the punches found on a card. Free functions turn a role,
 * number or PIN into cell text. The class methods hold one open link over several cell transfers
 * and close it on success and failure alike. Failures come back in the result structs, for the
 * caller to show.
 */
#include "stationsetup.h"

#include "timeofday.h"

namespace {

// The set time lies this far ahead of the clock text: at 23:59:58 the card carries 00:00:02.
constexpr int SetUpLeadMs = 4000;

QString withoutColons(QString text) {
    return text.remove(QLatin1Char(':'));
}

} // namespace

QString roleCaption(StationRole role) {
    switch (role) {
    case StationRole::Control:
        return QStringLiteral("Control");
    case StationRole::Clearing:
        return QStringLiteral("Clearing");
    case StationRole::Start:
        return QStringLiteral("Start");
    case StationRole::Finish:
        return QStringLiteral("Finish");
    }
    return QString();
}

int controlNumber(const QString &text) {
    return int(CardText::parseDecimal(text, 1));
}

QString stationCodeText(StationRole role, int number) {
    switch (role) {
    case StationRole::Control:
        return CardText::hex2(number);
    case StationRole::Clearing:
        return CardText::hex2(StationCode::Clearing);
    case StationRole::Start:
        return CardText::hex2(StationCode::Start);
    case StationRole::Finish:
        return CardText::hex2(StationCode::Finish);
    }
    return QString();
}

// Finish and start get names; a clearing station's code appears as a plain number.
QString punchStationName(int code) {
    if (code == StationCode::Finish)
        return QStringLiteral("Finish");
    if (code == StationCode::Start)
        return QStringLiteral("Start");
    return QString::number(code);
}

namespace ServiceCardValue {

QString repeatDelay(const QString &repeatDelayText) {
    return QLatin1String("0309") + CardText::boxTimeDigits(repeatDelayText);
}

// The PIN is appended as given, so it takes four hex digits to fill the 4-byte cell: 1234 gives
// 01091234.
QString setPin(const QString &pin) {
    return QLatin1String("0109") + pin;
}

QString clearPin(const QString &pin) {
    return QLatin1String("0209") + pin;
}

} // namespace ServiceCardValue

SetupResult StationSetup::SetAsControlClick(StationRole role, const QString &cNumberText,
                                            bool increment, const QString &caption) {
    // The set time comes from the clock text, so it is a whole second like the clock panel. A
    // station's time of day wraps at midnight, and so does the set time.
    const QString setTime = TimeToText((TextToTime(m_cards.clockText()) + SetUpLeadMs) % DayMsecs);
    const int number = controlNumber(cNumberText);
    // Entry i goes to cell 4 + i. Control 31 with set time 10:15:04 makes cell 5 1F101504: the
    // code in hex, then the decimal time digits unchanged.
    const QString cells[] = {ServiceCardValue::setUpCard(),
                             stationCodeText(role, number) + withoutColons(setTime),
                             ServiceCardValue::setUpCell6()};

    SetupResult result;
    result.controlNumberText = cNumberText;
    TStationLink &link = m_cards.link();
    link.OpenStation();
    for (int i = 0; i < 3; ++i) {
        // The first failure ends the set-up: if cell 5 fails, cell 6 is not attempted and cell 4
        // has already been written.
        if (!m_cards.writeVerified(4 + i, cells[i])) {
            result.failedCell = 4 + i;
            break;
        }
    }
    link.CloseStation();
    if (result.failedCell >= 0)
        return result;

    result.ok = true;
    result.setTime = setTime;
    const QString name = caption.isEmpty() ? roleCaption(role) : caption;
    result.unitName = role == StationRole::Control ? name + QLatin1Char(' ') + cNumberText : name;
    if (role == StationRole::Control && increment)
        result.controlNumberText = QString::number(number + 1);
    return result;
}

CardListResult StationSetup::CheckControlsClick() {
    CardListResult result;
    TStationLink &link = m_cards.link();
    link.OpenStation();
    const QString cell4 = m_cards.ReadCell(QStringLiteral("04"), CellForm::Held);
    bool failed = cell4.isEmpty();
    const int last = failed ? 0 : CardText::lastUsedCell(cell4);
    if (!failed) {
        QList<CardOperations::Punch> punches;
        // Punches delivered before a failure are still listed below, with ok left false.
        failed = !m_cards.ReadPunches(last, punches);
        for (const CardOperations::Punch &punch : punches)
            result.items.append(punchStationName(punch.stationCode) + QLatin1Char('\t') +
                                punch.time);
    }
    result.ok = !failed;
    // StationBeep reopens and closes the link itself, so it has to follow the last read. The
    // CloseStation below then finds nothing open; it matters when the reading failed.
    if (result.ok)
        link.StationBeep();
    link.CloseStation();
    return result;
}

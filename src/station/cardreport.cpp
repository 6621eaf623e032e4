#include "cardreport.h"

#include "captions.h"

using Kind = CardReport::Kind;
using OpenFailure = StationTransport::OpenFailure;

OperationTrace OperationTrace::since(const Mark &before, const TStationLink &link,
                                     const CardOperations &cards) {
    OperationTrace trace;
    if (link.openFailures() > before.openFailures)
        trace.stationFailure = link.lastOpenFailure();
    trace.noCard = cards.readCount() > before.reads && cards.boxes().valueRead.isEmpty();
    return trace;
}

QString CardReports::text(const char *name, const char *design) const {
    return m_captions.captionOr(QLatin1String(name), QString::fromUtf8(design));
}

CardReport CardReports::linkFailure(const OperationTrace &trace) const {
    switch (trace.stationFailure) {
    case OpenFailure::None:
        break;
    case OpenFailure::AccessDenied:
        return {Kind::NoAccess,
                text("CardNoAccess",
                     "No access to the master station. Install the package's udev rule "
                     "70-orvanta-master-station.rules (the .deb package does), then unplug the "
                     "station and plug it in again.")};
    case OpenFailure::NotFound:
    case OpenFailure::Other:
        return {Kind::NoStation,
                text("CardNoStation", "No master station found. Plug the station in (or unplug "
                                      "it and plug it in again) and try again.")};
    }
    if (trace.noCard)
        return {Kind::NoCard, text("CardNoCard", "No card on the station. Lay the card on the "
                                                 "station and try again.")};
    return {};
}

CardReport CardReports::format(const OperationTrace &trace, const FormatResult &result,
                               const QString &numberText) const {
    const CardReport failure = linkFailure(trace);
    if (!result.ok && failure.isFailure() && result.verifiedCells == 0)
        return failure;
    if (result.ok)
        return {
            Kind::Done,
            text("CardFormatted", "Card %1 formatted").arg(CardText::parseDecimal(numberText, 0))};
    return {Kind::Failed, text("CardNotFormatted", "Card NOT formatted: %1 of 128 cells written. "
                                                   "Lay the card on the station again and format "
                                                   "it again.")
                              .arg(result.verifiedCells)};
}

CardReport CardReports::serviceCard(const OperationTrace &trace, bool ok, ServiceCard card,
                                    const QString &speed) const {
    if (ok) {
        switch (card) {
        case ServiceCard::ActiveOn:
            return {Kind::Done, text("CardActiveOn", "Active mode card ready (%1): punch it at "
                                                     "each station to switch active mode on")
                                    .arg(speed)};
        case ServiceCard::ActiveOff:
            return {Kind::Done, text("CardActiveOff", "Active mode off card ready: punch it at "
                                                      "each station")};
        case ServiceCard::BatteryCheck:
            return {Kind::Done, text("CardBatteryCheck",
                                     "Battery check card ready: punch it at a station, and the "
                                     "station's beeps tell the state of its battery")};
        case ServiceCard::BeaconOn:
            return {Kind::Done, text("CardBeaconOn", "Beacon mode card ready: punch it at each "
                                                     "station")};
        case ServiceCard::BeaconOff:
            return {Kind::Done, text("CardBeaconOff", "Beacon mode off card ready: punch it at "
                                                      "each station")};
        case ServiceCard::Delay:
            return {Kind::Done, text("CardDelay", "Repeat delay card ready: punch it at each "
                                                  "station")};
        case ServiceCard::Pin:
            return {Kind::Done, text("CardPin", "PIN card ready: punch it at each station")};
        }
    }
    const CardReport failure = linkFailure(trace);
    if (failure.isFailure())
        return failure;
    return {Kind::Failed, text("CardNotWritten", "The card was NOT written: it read back "
                                                 "otherwise. Lay the card on the station again "
                                                 "and try again.")};
}

CardReport CardReports::cellRead(const OperationTrace &trace, const QString &index,
                                 const QString &value) const {
    const CardReport failure = linkFailure(trace);
    if (failure.isFailure() || value.isEmpty())
        return failure.isFailure() ? failure : linkFailure({trace.stationFailure, true});
    return {Kind::Done, text("CardCellRead", "Cell %1 read: %2").arg(index, value)};
}

CardReport CardReports::cellWritten(const OperationTrace &trace, const QString &index,
                                    const QString &value) const {
    const CardReport failure = linkFailure(trace);
    if (failure.isFailure())
        return failure;
    return {
        Kind::Done,
        text("CardCellWritten", "Cell %1 sent to the card: %2 (Read checks it)").arg(index, value)};
}

CardReport CardReports::cardRead(const OperationTrace &trace, bool ok, int rows) const {
    if (ok)
        return {Kind::Done, text("CardReadAll", "Card read: all 128 cells")};
    const CardReport failure = linkFailure(trace);
    if (failure.isFailure() && rows == 0)
        return failure;
    return {Kind::Failed, text("CardReadPart", "Card read only up to cell %1. Lay the card on "
                                               "the station again and read it again.")
                              .arg(CardText::indexText(rows))};
}

CardReport CardReports::cardWritten(const OperationTrace &trace, bool ok, int rows) const {
    if (ok)
        return {Kind::Done, text("CardWrittenAll", "Card written: all 128 cells checked")};
    const CardReport failure = linkFailure(trace);
    if (failure.isFailure() && rows == 0)
        return failure;
    return {Kind::Failed, text("CardWrittenPart", "Card NOT written: %1 of 128 cells checked. Lay "
                                                  "the card on the station again and write it "
                                                  "again.")
                              .arg(rows)};
}

CardReport CardReports::punches(const OperationTrace &trace, const CardListResult &result) const {
    if (result.ok)
        return {Kind::Done, text("CardPunches", "Punches read: %1").arg(result.items.size())};
    const CardReport failure = linkFailure(trace);
    if (failure.isFailure() && result.items.isEmpty())
        return failure;
    return {Kind::Failed, text("CardPunchesPart", "Only %1 punches read: the card left the "
                                                  "station. Lay it again and read again.")
                              .arg(result.items.size())};
}

CardReport CardReports::beep(const OperationTrace &trace) const {
    const CardReport failure = linkFailure({trace.stationFailure, false});
    if (failure.isFailure())
        return failure;
    return {Kind::Done, text("StationBeeped", "The station beeped")};
}

CardReport CardReports::setupFailed(const OperationTrace &trace) const {
    const CardReport failure = linkFailure(trace);
    if (failure.isFailure())
        return failure;
    return {Kind::Failed, text("SetupFailed", "The station was NOT set up: the card read back "
                                              "otherwise. Lay the card on the station again and "
                                              "try again.")};
}

CardReport CardReports::readerWithoutFile() const {
    return {Kind::Warning, text("ReaderNoFile", "The reader runs WITHOUT an output file: the "
                                                "cards read are not saved. Choose the output "
                                                "file to keep them.")};
}

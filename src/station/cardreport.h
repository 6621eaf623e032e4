#pragma once

#include "cardoperations.h"
#include "stationsetup.h"
#include "stationtransport.h"

#include <QString>

class Captions;

// What one card or station operation came to, as the hardware page shows it: a plain sentence,
// and whether it is a failure (drawn red, saying what to do).
struct CardReport {
    enum class Kind {
        Done,
        Failed,    // the card answered, but not as it should
        NoStation, // no master station plugged in (or it would not open)
        NoAccess,  // a master station is there, but this user may not open it
        NoCard,    // the station is there and no card lies on it
        Warning,   // done, with something the user must know
    };
    Kind kind = Kind::Done;
    QString text;
    bool isFailure() const { return kind != Kind::Done && kind != Kind::Warning; }
};

// What happened on the link while one operation ran.
struct OperationTrace {
    StationTransport::OpenFailure stationFailure = StationTransport::OpenFailure::None;
    bool noCard = false; // its last cell read found nothing

    // Taken before an operation; trace() afterwards tells what it met.
    struct Mark {
        int openFailures = 0;
        quint64 reads = 0;
    };
    static Mark mark(const TStationLink &link, const CardOperations &cards) {
        return {link.openFailures(), cards.readCount()};
    }
    static OperationTrace since(const Mark &before, const TStationLink &link,
                                const CardOperations &cards);
};

// The sentences, from the message captions (their design texts where a caption is missing).
// A station that could not be opened or a missing card is told first, whatever the operation.
class CardReports {
public:
    explicit CardReports(const Captions &captions)
        : m_captions(captions) {}

    // The station or card failure of `trace`, or Done with no text when there was none.
    CardReport linkFailure(const OperationTrace &trace) const;

    CardReport format(const OperationTrace &trace, const FormatResult &result,
                      const QString &numberText) const;
    enum class ServiceCard { ActiveOn, ActiveOff, BatteryCheck, BeaconOn, BeaconOff, Delay, Pin };
    // A service card written and read back (`ok`); `speed`: the active mode's speed.
    CardReport serviceCard(const OperationTrace &trace, bool ok, ServiceCard card,
                           const QString &speed = QString()) const;
    CardReport cellRead(const OperationTrace &trace, const QString &index,
                        const QString &value) const;
    CardReport cellWritten(const OperationTrace &trace, const QString &index,
                           const QString &value) const;
    CardReport cardRead(const OperationTrace &trace, bool ok, int rows) const;
    CardReport cardWritten(const OperationTrace &trace, bool ok, int rows) const;
    CardReport punches(const OperationTrace &trace, const CardListResult &result) const;
    CardReport beep(const OperationTrace &trace) const;
    // A station set-up whose cells did not read back.
    CardReport setupFailed(const OperationTrace &trace) const;
    // The permanent reader started with no output file.
    CardReport readerWithoutFile() const;

private:
    QString text(const char *name, const char *design) const;

    const Captions &m_captions;
};

#include "eventsettings.h"

int TEventSettings::TextValue(const QString &text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1)
        return 1;
    return value > MaxDays ? MaxDays : value;
}

void TEventSettings::SetNumberOfDaysText(const QString &text) {
    numberOfDaysText = text;
    schedule.resize(size_t(dayCount()));
}

void TEventSettings::ResetForNewDatabase() {
    eventTitle.clear();
    organizers.clear();
    schedule.assign(1, TScheduleRow());
    numberOfDaysText = QStringLiteral("1");
    currentDayText = QStringLiteral("1");
    eventType = 0;
    numberOfDaysLocked = false;
}

bool TEventSettings::SameStoredData(const TEventSettings &o) const {
    return eventTitle == o.eventTitle && organizers == o.organizers &&
           numberOfDaysText == o.numberOfDaysText && currentDayText == o.currentDayText &&
           eventType == o.eventType && schedule == o.schedule && director == o.director &&
           secretary == o.secretary;
}

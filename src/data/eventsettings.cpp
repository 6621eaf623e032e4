/*
 * Holds the rules for the event's plain data: how a day text becomes a number, and how the
 * settings are reset, compared and merged. The schedule is sized from the day text through
 * TextValue, so its length stays between 1 and MaxDays.
 */
#include "eventsettings.h"

int TEventSettings::TextValue(const QString &text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // An overflow fails in toInt too: "250" gives 100, but "99999999999" gives 1.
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

TEventSettings TEventSettings::KeepEdits(const TEventSettings &file, const TEventSettings &mine,
                                         const TEventSettings &base) {
    TEventSettings out = file;
    const auto keep = [](auto &field, const auto &own, const auto &known) {
        if (own != known)
            field = own;
    };
    keep(out.eventTitle, mine.eventTitle, base.eventTitle);
    keep(out.organizers, mine.organizers, base.organizers);
    keep(out.numberOfDaysText, mine.numberOfDaysText, base.numberOfDaysText);
    keep(out.currentDayText, mine.currentDayText, base.currentDayText);
    keep(out.eventType, mine.eventType, base.eventType);
    keep(out.director, mine.director, base.director);
    keep(out.secretary, mine.secretary, base.secretary);
    // The merged day text decides the length. With 2 days in file and base and "4" typed here,
    // rows 3 and 4 lie beyond the base and come from `mine`.
    out.schedule.resize(size_t(out.dayCount()));
    for (size_t i = 0; i < out.schedule.size() && i < mine.schedule.size(); ++i) {
        const bool edited = i >= base.schedule.size() || mine.schedule[i] != base.schedule[i];
        if (edited || i >= file.schedule.size())
            out.schedule[i] = mine.schedule[i];
    }
    // Until the file has a header, its lock and limit say nothing, so those already known here
    // stay.
    if (!file.numberOfDaysLocked) {
        out.numberOfDaysLocked = mine.numberOfDaysLocked;
        out.upDownLimit = mine.upDownLimit;
    }
    return out;
}

#pragma once

#include "competitortable.h"
#include "eventsettings.h"

#include <QString>
#include <QStringList>

// An event for printed lists: classes in two spellings of case, a blank club, start times in
// two minutes, and one competitor with no class and no start time.
// Columns: NUMBER, CLASS, SURNAME, NAME, TEAM, START.
inline void fillPrintEvent(TCompetitorTable &table, TEventSettings &event) {
    event.eventTitle = {QStringLiteral("Spring cup"), QStringLiteral(" ")};
    event.organizers = {QStringLiteral("Lynx club")};
    event.SetNumberOfDaysText(QStringLiteral("2"));
    event.currentDayText = QStringLiteral("2");
    event.schedule[1] = {QStringLiteral("Middle"), QStringLiteral("02.05"),
                         QStringLiteral("Forest"), QString()};
    event.director = QStringLiteral("Ann Director");
    table.SetDayCount(2);
    table.SetCurrentDay(2);
    const QList<QStringList> rows = {
        {"7", "M21", "Ivanov", "Petr", "Oka", "10:02:00"},
        {"3", "W21", "Smith", "Jane", "Lynx", "10:01:30"},
        {"5", "m21", "Brown", "Tom", " ", "10:01:00"},
        {"9", "W21", "Green", "Eva", "Oka", "10:01:00"},
        {"4", " ", "Black", "Ivo", "Lynx", " "},
    };
    const QStringList keys = {"NUMBER", "CLASS", "SURNAME", "NAME", "TEAM", "START"};
    for (int i = 0; i < rows.size(); ++i) {
        const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i));
        for (int f = 0; f < keys.size(); ++f)
            table.SetFieldValue(row, keys[f], rows[i][f]);
    }
}

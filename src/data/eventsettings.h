#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One day of the event schedule: the four editable cells of its row.
struct TScheduleRow {
    QString title;
    QString date;
    QString place;
    QString url;
    bool operator==(const TScheduleRow &) const = default;
};

// The event as a whole, as plain data: the journal reads and writes it, the event-settings page
// edits it. Day numbers are kept as the texts the user typed; their values are read with
// TextValue (1 when not a number).
struct TEventSettings {
    QStringList eventTitle; // one entry per line
    QStringList organizers; // one entry per line
    QString numberOfDaysText = QStringLiteral("1");
    bool numberOfDaysLocked = false; // locked once the database has a header
    int upDownLimit = 3;             // number of days of the last header loaded
    QString currentDayText = QStringLiteral("1");
    int eventType = 0; // 0 "Individual", 1 "Relay", 2 "Team"
    std::vector<TScheduleRow> schedule = std::vector<TScheduleRow>(1); // day 1 is schedule[0]
    QString director;
    QString secretary;

    // More days than any event has; a damaged header must not make records of millions of
    // columns.
    static constexpr int MaxDays = 100;
    // The integer value of a day text; 1 when it is not a number or below 1, at most MaxDays.
    static int TextValue(const QString &text);
    int dayCount() const { return TextValue(numberOfDaysText); }
    int currentDay() const { return TextValue(currentDayText); }

    // A new number-of-days text: the schedule gets one row per day, existing rows keep their
    // texts, rows beyond the last day are dropped.
    void SetNumberOfDaysText(const QString &text);
    // The state of a new database: no title, no organizers, one empty schedule day, one day,
    // day 1, "Individual", number of days unlocked. Director and secretary stay.
    void ResetForNewDatabase();

    // The settings of a file read anew (`file`) with the fields edited here kept: a field of
    // `mine` that differs from `base` (the settings as this terminal last read or wrote them)
    // was edited here and wins; every other field comes from `file`. Schedule rows count one by
    // one; the locks follow the file once it has a header.
    static TEventSettings KeepEdits(const TEventSettings &file, const TEventSettings &mine,
                                    const TEventSettings &base);

    // True when everything a compaction writes (title, organizers, day texts, type, schedule,
    // director, secretary) is the same; the locks and limits are not compared.
    bool SameStoredData(const TEventSettings &other) const;
};

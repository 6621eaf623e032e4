#pragma once

#include "finishresults.h"

#include <QList>

#include <optional>

// One row of a competitor's splits as printed: a control of the course (or a control taken on a
// score course), then the finish.
struct SplitRow {
    int index = 0; // 1-based position on the course; 0 for the finish row
    int code = 0;  // the control's station code; 0 for the finish row
    bool taken = false;
    std::optional<int> legTime; // seconds since the previous control taken (or the start)
    std::optional<int> total;   // seconds since the start
    int legPlace = 0;           // the leg's place among the class; 0: none
    // The leg is one leg of the course: the control before it (or the start) was taken, so its
    // time can be placed among the others'.
    bool wholeLeg = false;
    bool finishRow() const { return index == 0; }
};

// The splits of one entry: its legs as checked, then the finish leg when the running time is
// known. Leg places stay 0.
QList<SplitRow> splitsOf(const FinishEntry &entry);

// The splits of the entries of one class (same order), with each leg's place counted among the
// entries that ran that leg (same position and code on the course, a leg time known); ties share
// a place. `placeLegs` false (a score course, whose legs are each competitor's own) leaves them 0.
QList<QList<SplitRow>> classSplits(const QList<const FinishEntry *> &entries, bool placeLegs);

// The entries of `results` in class `cls` (compared without regard to case), in their order.
QList<const FinishEntry *> classEntries(const FinishResults &results, const QString &cls);

// A time of a split or a time behind: "M:SS" under an hour, "H:MM:SS" from one.
QString shortDurationText(int seconds);

#pragma once

#include "coursecheck.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One read of a card at the finish, as the read-out log keeps it. Times are times of day in
// seconds.
struct CardRead {
    QString id;     // unique among the reads of every terminal
    QString day;    // the day of the event it was read on
    QString number; // the card's number in its card form (57, 57.2); empty when it holds none
    std::optional<int> cardStart;      // the start the start desk wrote into the card
    QList<CourseCheck::Punch> punches; // in card order, start and finish punches included
    QStringList cells;                 // every cell read, "II=XXXXXXXX"

    // The last finish punch.
    std::optional<int> finish() const;
    // Whether `other` holds the same start and punches (its cells and id aside).
    bool sameContent(const CardRead &other) const;
    bool operator==(const CardRead &) const = default;
};

// "H:MM:SS" of a number of seconds (a running time).
QString durationText(int seconds);
// A clock text HH:MM:SS in seconds of the day; nothing for any other text.
std::optional<int> clockSeconds(QStringView text);
std::optional<int> clockSeconds(const QString &text);
// HH:MM:SS of seconds of the day.
QString clockText(int seconds);

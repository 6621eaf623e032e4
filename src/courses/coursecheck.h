#pragma once

#include "course.h"

#include <QList>

#include <optional>

// The check of a card's read against its course, without windows: which controls were taken, in
// which order, the running time and the status. Times are times of day in seconds; a time before
// the start counts as the next day's.
namespace CourseCheck {

constexpr int StartCode = 241;
constexpr int FinishCode = 240;

struct Punch {
    int code = 0;
    int time = 0;
    bool operator==(const Punch &) const = default;
};

enum class Status { OK, Mispunch, DidNotFinish, DidNotStart, OverTime, Disqualified };

// Where the start of the running time came from.
enum class StartSource { None, Card, StartPunch, StartTime };

struct Read {
    QList<Punch> punches;         // in card order; a start punch (StartCode) among them is the
                                  // start punch, a finish punch (FinishCode) is ignored here
    std::optional<int> finish;    // the finish punch
    std::optional<int> cardStart; // the start the start desk wrote into the card
    std::optional<int> startTime; // the competitor's start time of the day
    // Whether the start log holds a start of the competitor: without it, and without a start on
    // the card or a start punch, the competitor did not start.
    bool startLogged = false;
};

// One control of the course as the read met it.
struct Leg {
    enum class State { Punched, Missing, WrongOrder };
    int code = 0;
    State state = State::Missing;
    std::optional<int> time;    // the punch's time of day
    std::optional<int> legTime; // since the previous control taken (or the start)
    std::optional<int> split;   // since the start
    bool operator==(const Leg &) const = default;
};

struct Result {
    Status status = Status::OK;
    StartSource startSource = StartSource::None;
    std::optional<int> start;       // time of day
    std::optional<int> runningTime; // seconds
    QList<Leg> legs;                // line course: each control in course order; score: each taken
    QList<int> missing;             // codes of controls missing or out of order
    int points = 0;                 // score course: points after the penalty
    int penalty = 0;
};

// The start that counts: the card's start if the start desk wrote one, else a start punch, else
// the start time of the day (only for a start the log holds).
std::pair<StartSource, std::optional<int>> chooseStart(const Read &read);

Result check(const Course &course, const Read &read);

// Whether result `a` ranks before `b` on one course: OK before the rest; then, on a score
// course, more points first; then the shorter running time.
bool ranksBefore(const Result &a, const Result &b);

} // namespace CourseCheck

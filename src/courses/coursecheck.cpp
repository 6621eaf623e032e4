/*
 * Judges one read of a card against one course, with no state kept between calls. check chooses
 * the start, works out the running time, drops the start and finish punches and matches the rest
 * by the kind of course; leg times and the status come last, because they need the start, the
 * missing controls and the running time already in place. ranksBefore then compares two finished
 * results.
 */
#include "coursecheck.h"

#include <algorithm>
#include <set>

namespace CourseCheck {

namespace {
// Seconds in a day, one more than since can return; ranksBefore uses it for a result without a
// running time.
constexpr int Day = 24 * 60 * 60;

// The remainder of a negative number is negative in C++, hence the added day. From 23:50 (85800)
// to 00:10 (600): -85200 + 86400 = 1200, twenty minutes. The result lies between 0 and Day - 1.
int since(int from, int to) {
    return ((to - from) % Day + Day) % Day;
}

// A run of the course the read must take in order: one control, or a free-order block.
struct Group {
    QList<int> codes;
};

QList<Group> groupsOf(const Course &course) {
    QList<Group> groups;
    bool inBlock = false;
    for (const CourseControl &c : course.controls) {
        switch (c.kind) {
        case CourseControl::Kind::BlockStart:
            inBlock = true;
            groups.append(Group{});
            break;
        case CourseControl::Kind::BlockEnd:
            inBlock = false;
            break;
        case CourseControl::Kind::Control:
            // Outside a block each control gets its own group; inside, it joins the one its mark
            // opened. "( 31 32 ) 33" gives {31, 32} and {33}.
            if (!inBlock)
                groups.append(Group{});
            groups.last().codes.append(c.code);
            break;
        }
    }
    return groups;
}

QList<Punch> controlPunches(const Read &read) {
    QList<Punch> punches;
    for (const Punch &p : read.punches)
        if (p.code != StartCode && p.code != FinishCode)
            punches.append(p);
    return punches;
}

// Gives an index or -1. `used` matters within a block, where two controls of the same code must
// not share a punch; later groups start behind the punches taken.
qsizetype findFrom(const QList<Punch> &punches, qsizetype from, int code,
                   const std::set<qsizetype> &used) {
    for (qsizetype i = from; i < punches.size(); ++i)
        if (punches.at(i).code == code && !used.count(i))
            return i;
    return -1;
}

// Each control matched to the first punch of its code after the controls before it; the
// controls of a block to any punch after the block's predecessors. A control not found there
// but punched earlier is out of order.
QList<Leg> matchLine(const Course &course, const QList<Punch> &punches) {
    QList<Leg> legs;
    qsizetype position = 0;
    std::set<qsizetype> used;
    for (const Group &g : groupsOf(course)) {
        // A block's controls all search from `position`, while `after` collects the furthest punch
        // taken. For "( 31 32 )" punched 32, 31, both are found and the next group starts at index
        // 2. A control not found moves nothing: with course 31 32 33 and punches 31 33 32, only 33
        // is out of order.
        qsizetype after = position;
        for (int code : g.codes) {
            Leg leg;
            leg.code = code;
            const qsizetype at = findFrom(punches, position, code, used);
            if (at >= 0) {
                used.insert(at);
                leg.state = Leg::State::Punched;
                leg.time = punches.at(at).time;
                after = std::max(after, at + 1);
            } else if (findFrom(punches, 0, code, {}) >= 0) {
                leg.state = Leg::State::WrongOrder;
            }
            legs.append(leg);
        }
        position = after;
    }
    return legs;
}

// Legs follow the card, not the course; a repeated code counts once. The worth is added to
// `points`, so the caller must start it at 0.
QList<Leg> matchScore(const Course &course, const QList<Punch> &punches, int &points) {
    QList<Leg> legs;
    std::set<int> taken;
    for (const Punch &p : punches) {
        const auto control = std::find_if(
            course.controls.cbegin(), course.controls.cend(), [&](const CourseControl &c) {
                return c.kind == CourseControl::Kind::Control && c.code == p.code;
            });
        if (control == course.controls.cend() || !taken.insert(p.code).second)
            continue;
        points += control->points;
        legs.append({p.code, Leg::State::Punched, p.time, {}, {}});
    }
    return legs;
}

// A leg without a time is passed over, so the next leg time runs from the last control taken.
// Start 36000, punches at 36300 and 37000: leg times 300 and 700, splits 300 and 1000.
void addTimes(QList<Leg> &legs, std::optional<int> start) {
    std::optional<int> previous = start;
    for (Leg &leg : legs) {
        if (!leg.time)
            continue;
        if (previous)
            leg.legTime = since(*previous, *leg.time);
        if (start)
            leg.split = since(*start, *leg.time);
        previous = leg.time;
    }
}

// The order of the tests decides which status wins. Past the first two, start and finish are both
// known, so runningTime has a value. A score course pays a penalty for its excess time instead of
// getting OverTime.
Status statusOf(const Course &course, const Result &r, bool finished) {
    if (!r.start)
        return Status::DidNotStart;
    if (!finished)
        return Status::DidNotFinish;
    if (!r.missing.isEmpty())
        return Status::Mispunch;
    if (course.kind == Course::Kind::Line && course.timeLimitSeconds > 0 &&
        *r.runningTime > course.timeLimitSeconds)
        return Status::OverTime;
    return Status::OK;
}
} // namespace

std::pair<StartSource, std::optional<int>> chooseStart(const Read &read) {
    if (read.cardStart)
        return {StartSource::Card, read.cardStart};
    for (const Punch &p : read.punches)
        if (p.code == StartCode)
            return {StartSource::StartPunch, p.time};
    if (read.startTime && read.startLogged)
        return {StartSource::StartTime, read.startTime};
    return {StartSource::None, std::nullopt};
}

Result check(const Course &course, const Read &read) {
    Result r;
    std::tie(r.startSource, r.start) = chooseStart(read);
    if (r.start && read.finish)
        r.runningTime = since(*r.start, *read.finish);
    const QList<Punch> punches = controlPunches(read);
    if (course.kind == Course::Kind::Score) {
        int points = 0;
        r.legs = matchScore(course, punches, points);
        if (r.runningTime && course.timeLimitSeconds > 0 &&
            *r.runningTime > course.timeLimitSeconds) {
            // Rounds up to started minutes: 60 seconds over cost one, 61 cost two.
            const int over = *r.runningTime - course.timeLimitSeconds;
            r.penalty = (over + 59) / 60 * course.penaltyPerMinute;
        }
        r.points = std::max(0, points - r.penalty);
    } else {
        r.legs = matchLine(course, punches);
        for (const Leg &leg : std::as_const(r.legs))
            if (leg.state != Leg::State::Punched)
                r.missing.append(leg.code);
    }
    addTimes(r.legs, r.start);
    r.status = statusOf(course, r, read.finish.has_value());
    return r;
}

// A line course has 0 points on both sides and goes on to the time. Equal results give false both
// ways, as a sort needs.
bool ranksBefore(const Result &a, const Result &b) {
    const bool aOk = a.status == Status::OK, bOk = b.status == Status::OK;
    if (aOk != bOk)
        return aOk;
    if (a.points != b.points)
        return a.points > b.points;
    return a.runningTime.value_or(Day) < b.runningTime.value_or(Day);
}

} // namespace CourseCheck

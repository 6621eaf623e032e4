#include "clubseparation.h"

#include <algorithm>
#include <cassert>

namespace ClubSeparation {

namespace {

// The starters not placed yet, counted by club: enough to tell the fewest adjacent club-mates
// the rest of the run can still have.
class Remaining {
public:
    explicit Remaining(const std::vector<int> &clubs)
        : m_left(int(clubs.size())) {
        for (const int club : clubs) {
            if (club == NoClub)
                continue;
            if (club >= int(m_count.size()))
                m_count.resize(size_t(club) + 1, 0);
            ++m_count[size_t(club)];
        }
        m_clubsOfSize.assign(clubs.size() + 1, 0);
        for (const int count : m_count) {
            ++m_clubsOfSize[size_t(count)];
            m_largest = std::max(m_largest, count);
        }
    }

    // The fewest adjacent club-mates among the starters left when they follow one of `last`:
    // the largest club cannot be spread further than the others allow, and `last`'s own
    // club-mates count one more, the one placed before them.
    int fewestAfter(int last) const { return fewest(m_left, m_largest, countOf(last)); }

    // The same once one starter of `club` is placed next.
    int fewestAfterTaking(int club) const {
        const int count = countOf(club);
        const bool soleLargest =
            club != NoClub && count == m_largest && m_clubsOfSize[size_t(count)] == 1;
        return fewest(m_left - 1, soleLargest ? m_largest - 1 : m_largest,
                      club == NoClub ? 0 : count - 1);
    }

    void take(int club) {
        --m_left;
        if (club == NoClub)
            return;
        int &count = m_count[size_t(club)];
        --m_clubsOfSize[size_t(count)];
        if (count == m_largest && m_clubsOfSize[size_t(count)] == 0)
            --m_largest;
        --count;
        ++m_clubsOfSize[size_t(count)];
    }

private:
    static int fewest(int left, int largest, int lastClubLeft) {
        return std::max({0, 2 * largest - left - 1, 2 * lastClubLeft - left});
    }

    int countOf(int club) const { return club == NoClub ? 0 : m_count[size_t(club)]; }

    int m_left;
    int m_largest = 0;
    std::vector<int> m_count;       // per club
    std::vector<int> m_clubsOfSize; // how many clubs have each count
};

bool mates(int a, int b) {
    return a != NoClub && a == b;
}

} // namespace

std::vector<int> separatedOrder(const std::vector<int> &clubs) {
    const int n = int(clubs.size());
    Remaining remaining(clubs);
    // The starters not placed, in drawn order, as a singly linked list: placing one unlinks it.
    std::vector<int> next(size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
        next[size_t(i)] = i + 1;
    const int head = n; // the list starts at next[head]; n + 1 ends it
    next[size_t(head)] = n > 0 ? 0 : n + 1;
    if (n > 0)
        next[size_t(n - 1)] = n + 1;

    std::vector<int> order;
    order.reserve(size_t(n));
    int last = NoClub;
    for (int place = 0; place < n; ++place) {
        const int reachable = remaining.fewestAfter(last);
        int before = head;
        int chosen = next[size_t(head)];
        // The earliest starter after whom the least number stays reachable. One always exists
        // (the next starter of a best order); the list's first is the fallback all the same.
        for (int prev = head, i = next[size_t(head)]; i <= n - 1; prev = i, i = next[size_t(i)]) {
            const int cost = (mates(last, clubs[size_t(i)]) ? 1 : 0) +
                             remaining.fewestAfterTaking(clubs[size_t(i)]);
            if (cost == reachable) {
                before = prev;
                chosen = i;
                break;
            }
        }
        assert(chosen < n);
        next[size_t(before)] = next[size_t(chosen)];
        remaining.take(clubs[size_t(chosen)]);
        last = clubs[size_t(chosen)];
        order.push_back(chosen);
    }
    return order;
}

} // namespace ClubSeparation

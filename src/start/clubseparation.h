#pragma once

#include <vector>

// Orders one run of starters (a class or a start group of the draw) so that as few club-mates
// as possible start one after the other, keeping as much of the drawn order as that allows.
//
// `clubs[i]` is the club of the i-th starter in drawn order, as a number of the caller's;
// NoClub for a starter without a club, who is nobody's club-mate. The result lists the
// positions of `clubs` in their new order.
//
// With m the size of the largest club among n starters, no order has fewer than
// max(0, 2m - n - 1) adjacent club-mates; the result has exactly that many. Each place takes
// the earliest starter of the drawn order after which that least number is still reachable,
// so a random drawn order gives a random separated one, and the same drawn order the same.
namespace ClubSeparation {

inline constexpr int NoClub = -1;

std::vector<int> separatedOrder(const std::vector<int> &clubs);

} // namespace ClubSeparation

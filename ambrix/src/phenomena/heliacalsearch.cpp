// The span search of "HeliacalRiseSet-Gadre2008" (heliacalsearch.h).
#include "phenomena/heliacalsearch.h"

#include "phenomena/splitrange.h"

#include <algorithm>
#include <mutex>

namespace ambrix {

namespace heliacal {

namespace {

// 367 days, not 365: a synodic period of the inner planets and the slow
// outer ones fits with a margin.
const ScalarQuantity<double, Day> kWidening(367.0, Day());
// With the first search this allows four searches in all, so a side reaches at most 4 * 367 = 1468
// days beyond the requested span.
constexpr int kMaxFurtherWidenings = 3;

} // namespace

std::vector<Time> widenedConjunctions(const Time& t0, const Time& t1, const ConjunctionSearch& conjunctions,
                                      const CoverageTest& covered)
{
    Time ta = t0 - kWidening;
    Time tb = t1 + kWidening;
    std::vector<Time> found = conjunctions(ta, tb);
    if (t1 < t0)
        return found;
    // A side closes for good at its first uncovered bound, while the other side may go on
    // widening.
    bool leftOpen = true;
    bool rightOpen = true;
    for (int widening = 0; widening < kMaxFurtherWidenings; ++widening) {
        // Reading front and back as the outermost dates relies on the search returning ascending
        // dates. A conjunction exactly at t0 is enough for the left side, and an empty list leaves
        // both sides wanting.
        const bool needLeft = leftOpen && (found.empty() || t0 < found.front());
        const bool needRight = rightOpen && (found.empty() || found.back() < t1);
        bool widened = false;
        if (needLeft) {
            const Time further = ta - kWidening;
            if (covered(further)) {
                ta = further;
                widened = true;
            } else {
                leftOpen = false;
            }
        }
        if (needRight) {
            const Time further = tb + kWidening;
            if (covered(further)) {
                tb = further;
                widened = true;
            } else {
                rightOpen = false;
            }
        }
        // With neither bound moved, another search would only repeat the last one.
        if (!widened)
            break;
        found = conjunctions(ta, tb);
    }
    return found;
}

HeliacalEvents collectHeliacalEvents(const std::optional<execution::parallel_policy>& policy, const Time& t0,
                                     const Time& t1, const std::vector<Time>& conjunctions,
                                     const IntervalPhenomena& interval)
{
    HeliacalEvents result;
    // One conjunction bounds no interval, and an empty list must not reach std::prev below.
    if (conjunctions.size() < 2)
        return result;
    std::mutex resultMutex;
    using It = std::vector<Time>::const_iterator;
    const auto run = [&](It first, It last) {
        for (It start = first; start != last; ++start) {
            // The search runs before the lock is taken, so threads wait for each other only while
            // appending.
            const HeliacalEvents found = interval(*start, *std::next(start));
            const std::lock_guard<std::mutex> lock(resultMutex);
            result.insert(result.end(), found.begin(), found.end());
        }
    };
    const It first = conjunctions.begin();
    // The last conjunction starts no interval, which keeps std::next valid: four conjunctions give
    // three calls.
    const It last = std::prev(conjunctions.end());
    if (!policy)
        run(first, last);
    else
        forBlock(
            *policy, first, last, [](It a, It b, std::uint32_t n) { return splitRangeIterators(a, b, n); }, run);
    // Threads append in the order they finish, so the list has no date order until here.
    sortEventsByDate(result);
    result.erase(std::remove_if(result.begin(), result.end(),
                                [&](const auto& e) { return std::get<0>(e) < t0 || t1 < std::get<0>(e); }),
                 result.end());
    return result;
}

} // namespace heliacal

} // namespace ambrix

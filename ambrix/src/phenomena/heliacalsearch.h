// The search of "HeliacalRiseSet-Gadre2008" over a span, given its two
// searches as functions: the conjunctions over the widened span, then one
// call of the day phenomena per interval between consecutive conjunctions,
// spread over threads, sorted and clipped to the requested span.
#pragma once

#include "base/execution.h"
#include "phenomena/heliacalphenomena.h"

#include <functional>
#include <optional>
#include <vector>

namespace ambrix {

namespace heliacal {

using Time = JulianDay<double, TT>;
using ConjunctionSearch = std::function<std::vector<Time>(const Time& from, const Time& to)>;
// True when the ephemeris answers for both bodies at the date.
using CoverageTest = std::function<bool(const Time& date)>;
using IntervalPhenomena = std::function<HeliacalEvents(const Time& start, const Time& end)>;

// The conjunctions of [t0 - 367 d, t1 + 367 d] (t0 and t1 checked by the
// date arithmetic first). While the list holds no conjunction at or before
// t0 (or none at or after t1), that side is widened by 367 days more, at
// most three times, and only where covered(new bound) holds; the list is
// then searched again over the whole widened span. A span whose sides
// already hold a conjunction gives the one search of the unwidened span, and
// t1 < t0 is never widened further.
std::vector<Time> widenedConjunctions(const Time& t0, const Time& t1, const ConjunctionSearch& conjunctions,
                                      const CoverageTest& covered);

// interval(c[k], c[k+1]) for every pair of consecutive conjunctions, each
// interval's entries appended together under one lock; on the calling thread
// without policy, otherwise through forBlock with splitRangeIterators over
// the interval starts (threads from three intervals and a budget of 2 on;
// a failure rethrown after every join, the budget restored). The entries
// sorted by date (no tie-break) and those outside [t0, t1] removed.
HeliacalEvents collectHeliacalEvents(const std::optional<execution::parallel_policy>& policy, const Time& t0,
                                     const Time& t1, const std::vector<Time>& conjunctions,
                                     const IntervalPhenomena& interval);

} // namespace heliacal

} // namespace ambrix

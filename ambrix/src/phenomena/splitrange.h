// The two splitters of the parallel searches: a span of dates into chunks
// (splitRangeJulianDay) and a range of a vector into blocks
// (splitRangeIterators), one chunk or block per thread.
#pragma once

#include "base/execution.h"
#include "timescale/julianday.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <tuple>
#include <vector>

namespace ambrix {

// [t0, t1] as consecutive (start, end) chunks, in date order, each end the
// next start. One chunk (t0, t1) when the span (t1 - t0, days) is 2 days or
// less (or not a number) or n < 2. Otherwise chunks of L = (n - 1 + span) / n
// days (real, longer than a day), each starting where the previous ended
// (two-part addition), the last ending exactly at t1; at most n, and
// ceil(span / L) of them: span 3 days and n = 16 give 1.125, 1.125, 0.75 days.
// Fails only through the date check of the addition (ensureWellFormated).
std::vector<std::tuple<JulianDay<double, TT>, JulianDay<double, TT>>>
splitRangeJulianDay(JulianDay<double, TT> t0, JulianDay<double, TT> t1, std::uint32_t n);

// [first, last) as at most n contiguous (begin, end) blocks in range order,
// covering it exactly once: one block when it holds 2 elements or fewer or
// n < 2, otherwise blocks of k = ceil(size / n) elements, the last holding the
// remainder (10 elements in 4 blocks give 3, 3, 3, 1; 100 for n = 16 give 14
// blocks of 7 and one of 2).
template <class It>
std::vector<std::tuple<It, It>> splitRangeIterators(It first, It last, std::uint32_t n)
{
    const std::size_t size = static_cast<std::size_t>(std::distance(first, last));
    if (size <= 2 || n < 2)
        return {{first, last}};
    const std::size_t k = std::max<std::size_t>(1, (size + n - 1) / n);
    std::vector<std::tuple<It, It>> blocks;
    blocks.reserve(n);
    It begin = first;
    std::size_t left = size;
    while (blocks.size() < n && left > 0) {
        const std::size_t take = std::min(k, left);
        const It end = take == left ? last : std::next(begin, static_cast<std::ptrdiff_t>(take));
        blocks.emplace_back(begin, end);
        begin = end;
        left -= take;
    }
    return blocks;
}

// Runs f(a, b) over the chunks of splitRangeJulianDay(t0, t1, budget), each on
// a thread of its own (forBlock), when policy is engaged and the budget
// allows; otherwise f(t0, t1) once on the calling thread.
template <class F>
void forDateChunks(const std::optional<execution::parallel_policy>& policy, const JulianDay<double, TT>& t0,
                   const JulianDay<double, TT>& t1, F f)
{
    using Time = JulianDay<double, TT>;
    if (!policy) {
        f(t0, t1);
        return;
    }
    forBlock(
        *policy, t0, t1, [](const Time& a, const Time& b, std::uint32_t n) { return splitRangeJulianDay(a, b, n); }, f);
}

// Sorts events (tuples whose first element is the date) by ascending date,
// unstably: events of equal dates come in no defined order.
template <class Events>
void sortEventsByDate(Events& events)
{
    std::sort(events.begin(), events.end(), [](const auto& x, const auto& y) { return std::get<0>(x) < std::get<0>(y); });
}

} // namespace ambrix

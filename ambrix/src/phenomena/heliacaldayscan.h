// The day phenomena of one interval between two conjunctions, on its merged
// list of sunrises, sunsets and target risings and settings: the morning scan
// forwards, the evening scan backwards, the one-minute probe windows, and
// the merge of the two partial lists. The visibility enters only through the
// probe, so the scans run on any merged list with any visibility.
#pragma once

#include "phenomena/heliacalrisesetgadre2008.h"

#include <cstdint>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {

namespace heliacal {

using Time = JulianDay<double, TT>;
// (index, found) of the first (first true) or last visible minute sample of
// the window [begin, end].
using DayProbe = std::function<std::pair<std::int32_t, bool>(const Time& begin, const Time& end, bool first)>;
// One flag per date, true when the target is seen.
using VisibilityList = std::function<std::vector<bool>(const std::vector<Time>& dates)>;

// begin + k minutes for k = 0, 1, ... while not later than end (end itself
// included), each from begin by the two-part addition of k / 1440 day; none
// when end is earlier than begin or either is not a number.
std::vector<Time> probeWindowSamples(const Time& begin, const Time& end);

// The index of the first (first true) or the last true flag and true;
// (0, false) when none is true.
std::pair<std::int32_t, bool> visibleSampleIndex(const std::vector<bool>& flags, bool first);

// The probe of one window: visibleSampleIndex over its samples, the samples
// asked of visible in consecutive blocks (16, 32, 64, ... samples) taken
// from begin when first, from end otherwise, up to the first block holding a
// visible sample; no query when the window has no sample. The answer is that
// of one query over all samples when visible answers each date on its own.
std::pair<std::int32_t, bool> probeWindow(const Time& begin, const Time& end, bool first,
                                          const VisibilityList& visible);

// The two scans over merged, taking one event each in turn, morning first,
// each ending by its own rule; the result of sortDayPhenomena with the
// two-entry ordering. A morning-rising or evening-setting probe whose answer
// is the sample at the sunrise or sunset instant itself (the Sun on the
// horizon) finds nothing: the scan goes on.
HeliacalEvents scanDayPhenomena(const HeliacalRiseSetGadre2008::MergedEvents& merged, const DayProbe& probe);

} // namespace heliacal

// Two date-ordered lists (tuples whose first element is the date) merged:
// while both have entries, second's next one when its date is earlier than
// or equal to first's, otherwise first's; then the rest of first, then the
// rest of second. At equal dates second's entries come first.
template <class List>
List mergeSecondFirstAtTies(const List& first, const List& second)
{
    List merged;
    merged.reserve(first.size() + second.size());
    auto a = first.begin();
    auto b = second.begin();
    while (a != first.end() && b != second.end())
        merged.push_back(std::get<0>(*b) <= std::get<0>(*a) ? *b++ : *a++);
    merged.insert(merged.end(), a, first.end());
    merged.insert(merged.end(), b, second.end());
    return merged;
}

// The morning and the evening list each passed (as a copy) through ordering,
// then merged: the evening entry first when its date is earlier than or equal
// to the morning entry's, then the rest of the morning, then of the evening.
HeliacalEvents sortDayPhenomena(const std::function<HeliacalEvents(HeliacalEvents)>& ordering,
                                const HeliacalEvents& morning, const HeliacalEvents& evening);

} // namespace ambrix

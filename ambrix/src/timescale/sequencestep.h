// Checks of the step and of the size of a date sequence, made before any date
// of it is computed.
//
// With an end date the dates start + i x step are appended until one passes
// the end, which never happens for a step that is zero, negative or not a
// number, and takes too long for a tiny one: such steps are refused, and so is
// a sequence whose number of dates, counted beforehand, exceeds
// maxSequenceDates. With a count, a finite step of any sign is accepted (a
// negative step goes backwards, zero repeats the start); a count above
// maxSequenceDates is refused. All failures are std::runtime_error:
//   "The step of a sequence with an end date should be finite and strictly positive (step: <value> <unit>)"
//   "The step of a sequence should be finite (step: <value> <unit>)"
//   "A sequence of dates is limited to 10000000 dates (<n> requested)"
#pragma once

#include "units/unittags.h"

#include <cmath>
#include <type_traits>

namespace ambrix {

inline constexpr int maxSequenceDates = 10'000'000;

namespace internal {

// The number of step units in a day: Day 1, Hour 24, Minute 1440, Second 86400.
template <class U>
constexpr double stepUnitsPerDay()
{
    if constexpr (std::is_same_v<U, Day>)
        return 1.0;
    else if constexpr (std::is_same_v<U, HourRaw<24>>)
        return 24.0;
    else if constexpr (std::is_same_v<U, Minute>)
        return 1440.0;
    else {
        static_assert(std::is_same_v<U, Second>, "a sequence steps by Day, Hour, Minute or Second");
        return 86400.0;
    }
}

[[noreturn]] void throwStepWithEndDate(double step, short unitId);
[[noreturn]] void throwStepNotFinite(double step, short unitId);
[[noreturn]] void throwTooManyDates(double count);

// spanDays: end - start in days (NaN when either is not set).
inline void checkSequenceWithEndDate(double step, short unitId, double unitsPerDay, double spanDays)
{
    if (!(std::isfinite(step) && step > 0.0))
        throwStepWithEndDate(step, unitId);
    if (!(spanDays >= 0.0)) // before the start, or not set: an empty sequence
        return;
    const double count = std::floor(spanDays * unitsPerDay / step) + 1.0;
    if (count > maxSequenceDates)
        throwTooManyDates(count);
}

inline void checkSequenceWithCount(double step, short unitId, int count)
{
    if (!std::isfinite(step))
        throwStepNotFinite(step, unitId);
    if (count > maxSequenceDates)
        throwTooManyDates(count);
}

} // namespace internal

} // namespace ambrix

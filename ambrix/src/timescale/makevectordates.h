// Stepped date sequences: start, start + step, start + 2 step, ... in one time
// scale, as two-part Julian days or as calendar dates in TT, TDB or UT1.
//
// Date i is start + (i x step) / k days, k the number of step units in a day
// (Day 1, Hour 24, Minute 1440, Second 86400), the product formed in double and
// added to the start with the normalised two-part addition of JulianDay. Every
// date is computed afresh from the start and its index, never by adding the
// step to the previous date, so rounding errors do not build up (from 0 h by 1
// hour, index 24 is exactly 0 h of the next day).
//
// End-date form: dates are appended while they are not after the end (whole
// days first, then the fraction, compared exactly); the end is included when a
// date equals it. A start after the end, or a NaN end, gives no date.
// Count form: the dates of i = 0 to count - 1; none for a count of 0 or less.
// Both forms first apply the checks of sequencestep.h (a step that is not
// finite and strictly positive with an end date, a non-finite step, more than
// maxSequenceDates dates: std::runtime_error).
//
// Run-time step: the step unit's identifier selects the static form through
// visitUnitElapsedTime: Day, Hour, Minute and Second make a sequence; HMS and
// HM fail with std::runtime_error "makeVectorDates supports only a
// floating-point step"; any other identifier fails in the dispatch ("Invalid
// unit identifier  <id>" or "Unit <name> is not in the list HMS, HM, Day, Hour,
// Minute, Second").
//
// Calendar dates: the start (and end) become Julian days of their own scale (a
// Julian-calendar date through the Gregorian date of the same instant), are
// stepped, and every Julian day is turned back into a date of the same
// calendar, in order; the step is always taken on the continuous Julian-day
// scale, never on calendar fields. Bad calendar fields fail in the conversions
// (ambrix::OutOfRange).
//
// Pure functions; calls may run in parallel.
#pragma once

#include "timescale/calendarsequencetypes.h"
#include "timescale/sequencestep.h"
#include "units/quantity.h"
#include "units/unitbase.h"
#include "units/unittags.h"
#include "units/visitunit.h"

#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace ambrix {

template <class T, class TS, class U>
std::vector<JulianDay<T, TS>> makeVectorDates(const JulianDay<T, TS>& start, const JulianDay<T, TS>& end,
                                              const ScalarQuantity<T, U>& step)
{
    constexpr T k = static_cast<T>(internal::stepUnitsPerDay<U>());
    const T value = step.data();
    internal::checkSequenceWithEndDate(static_cast<double>(value), U::id, static_cast<double>(k),
                                       static_cast<double>((end.data()[1] - start.data()[1]) +
                                                           (end.data()[0] - start.data()[0])));
    std::vector<JulianDay<T, TS>> dates;
    const auto& e = end.data();
    for (int i = 0;; ++i) {
        const JulianDay<T, TS> date = start + ScalarQuantity<T, Day>((value * static_cast<T>(i)) / k, Day());
        const auto& d = date.data();
        if (!(d[0] < e[0] || (d[0] == e[0] && d[1] <= e[1])))
            break;
        dates.push_back(date);
    }
    return dates;
}

template <class T, class TS, class U>
std::vector<JulianDay<T, TS>> makeVectorDates(const JulianDay<T, TS>& start, int count,
                                              const ScalarQuantity<T, U>& step)
{
    constexpr T k = static_cast<T>(internal::stepUnitsPerDay<U>());
    const T value = step.data();
    internal::checkSequenceWithCount(static_cast<double>(value), U::id, count);
    std::vector<JulianDay<T, TS>> dates;
    if (count <= 0)
        return dates;
    dates.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        dates.push_back(start + ScalarQuantity<T, Day>((value * static_cast<T>(i)) / k, Day()));
    return dates;
}

namespace internal {

template <class Tag>
inline constexpr bool isSexagesimalStepUnit = std::is_same_v<Tag, HMSRaw<16>> || std::is_same_v<Tag, HMRaw<19>>;

// Calls f with the static step quantity of the run-time unit; the sexagesimal
// units fail with "<who> supports only a floating-point step".
template <class T, class F>
void visitStepUnit(T step, Unit::eUnit unit, const char* who, F&& f)
{
    visitUnitElapsedTime(
        [&](const auto& tag) {
            using Tag = std::decay_t<decltype(tag)>;
            if constexpr (isSexagesimalStepUnit<Tag>)
                throw std::runtime_error(std::string(who) + " supports only a floating-point step");
            else
                f(ScalarQuantity<T, Tag>(step, tag));
        },
        static_cast<short>(unit));
}

} // namespace internal

// Run-time step, Julian days in TT, TDB or UT1; E is int (a count) or the end date.
template <class T, class TS, class E>
    requires(std::is_same_v<E, int> || std::is_same_v<E, JulianDay<T, TS>>)
std::vector<JulianDay<T, TS>> makeVectorDates(const JulianDay<T, TS>& start, E endOrCount, T step,
                                              Unit::eUnit stepUnit)
{
    std::vector<JulianDay<T, TS>> dates;
    internal::visitStepUnit(step, stepUnit, "makeVectorDates",
                            [&](const auto& quantity) { dates = makeVectorDates(start, endOrCount, quantity); });
    return dates;
}

// Run-time step, Gregorian or Julian-calendar dates in TT, TDB or UT1; E is int
// (a count) or the end date.
template <class T, class D, class E>
    requires(internal::isCalendarDate<D> && (std::is_same_v<E, int> || std::is_same_v<E, D>))
std::vector<D> makeVectorDates(const D& start, E endOrCount, T step, Unit::eUnit stepUnit)
{
    using TS = internal::calendarScale<D>;
    std::vector<D> dates;
    internal::visitStepUnit(step, stepUnit, "makeVectorDates", [&](const auto& quantity) {
        const JulianDay<double, TS> first = internal::toJulianDayOfScale(start);
        std::vector<JulianDay<double, TS>> days;
        if constexpr (std::is_same_v<E, int>)
            days = makeVectorDates(first, endOrCount, quantity);
        else
            days = makeVectorDates(first, internal::toJulianDayOfScale(endOrCount), quantity);
        dates = internal::fromJulianDaysOfScale<D>(days);
    });
    return dates;
}

} // namespace ambrix

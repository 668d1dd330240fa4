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
// End-date form: the dates up to the end, the end included when a date equals
// it at the range's printed precision (EndPrecision: decimals of a second, 9
// unless given, and for Julian-day texts decimals of a day): a date is kept
// unless it lies after the end by the tolerance or more (countDatesToEnd, the
// one comparison of every end form). The tolerance is half a unit of the finest
// of those decimals, decimals finer than a nanosecond counting as a nanosecond
// (the rounding of a stepped date, about 1e-11 s, stays well below it), and
// less than half the step. An end on the sequence is thus kept whatever the
// last bit of the division of the step by the day length, and an end between
// two dates still stops before the later one, which lies after the end by a
// printed unit or more when the start, the end and the step are written at
// that precision. The dates are those of the count form for that count, bit
// for bit. A start after the end by the tolerance or more, or a NaN end, gives
// no date.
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

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace ambrix {

// The printed precision of the seconds at which an end form compares its dates
// with the end when its caller gives none, and the finest it ever takes: a
// nanosecond, far above the rounding of a stepped date (a few units of 1e-16
// day, about 1e-11 s).
inline constexpr int defaultEndDecimals = 9;

// The printed precision of a range's texts at which its end is reached: the
// decimals of a second of its seconds texts and step, and the decimals of a day
// of its Julian-day texts (0 where it has none: a whole day is never the finer).
struct EndPrecision {
    int secondDecimals = defaultEndDecimals;
    int dayDecimals = 0;
    EndPrecision(int seconds = defaultEndDecimals, int days = 0) : secondDecimals(seconds), dayDecimals(days) {}
};

namespace internal {

// Date i of a stepped sequence: start + (i x step) / k days, the product formed in T.
template <class T, class TS>
JulianDay<T, TS> steppedDate(const JulianDay<T, TS>& start, T value, T k, int i)
{
    return start + ScalarQuantity<T, Day>((value * static_cast<T>(i)) / k, Day());
}

// The end comparison's tolerance in days: half a unit of the finest decimal of
// the precision, no finer than a nanosecond, and below half the step (stepDays,
// its length in days) so that no date after the first one past the end is kept.
inline double endToleranceDays(const EndPrecision& precision, double stepDays)
{
    const int seconds = std::clamp(precision.secondDecimals, 0, defaultEndDecimals);
    const double finest = std::pow(10.0, -defaultEndDecimals) / 86400.0;
    double unit = std::pow(10.0, -seconds) / 86400.0;
    if (precision.dayDecimals > 0)
        unit = std::min(unit, std::pow(10.0, -precision.dayDecimals));
    const double half = 0.5 * std::max(unit, finest);
    const double halfStep = 0.5 * std::fabs(stepDays);
    return halfStep < half ? halfStep : half;
}

// Whether a date lies after the end by the tolerance or more (the two-part
// difference, whole days and fractions apart, so no bit of the fraction is lost).
template <class T, class TS>
bool pastEnd(const JulianDay<T, TS>& date, const JulianDay<T, TS>& end, T toleranceDays)
{
    const auto& d = date.data();
    const auto& e = end.data();
    return (d[0] - e[0]) + (d[1] - e[1]) >= toleranceDays;
}

// The number of dates of the end form: the dates i = 0, 1, ... while not
// pastEnd. The index of the last one is estimated from the span, then moved to
// the exact answer on the dates themselves (a step or two), so the cost does
// not grow with the span.
template <class T, class TS>
int countDatesToEnd(const JulianDay<T, TS>& start, const JulianDay<T, TS>& end, T value, T k, T toleranceDays)
{
    const auto& s = start.data();
    const auto& e = end.data();
    const T span = (e[1] - s[1]) + (e[0] - s[0]);
    if (!(span + toleranceDays > 0) || pastEnd(start, end, toleranceDays))
        return 0;
    const T estimate = std::floor((span + toleranceDays) * k / value);
    const int highest = estimate < static_cast<T>(maxSequenceDates) ? static_cast<int>(estimate) : maxSequenceDates;
    int last = highest;
    while (last > 0 && pastEnd(steppedDate(start, value, k, last), end, toleranceDays))
        --last;
    if (last == highest)
        while (last < maxSequenceDates && !pastEnd(steppedDate(start, value, k, last + 1), end, toleranceDays))
            ++last;
    return last + 1;
}

} // namespace internal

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
        dates.push_back(internal::steppedDate(start, value, k, i));
    return dates;
}

template <class T, class TS, class U>
std::vector<JulianDay<T, TS>> makeVectorDates(const JulianDay<T, TS>& start, const JulianDay<T, TS>& end,
                                              const ScalarQuantity<T, U>& step,
                                              const EndPrecision& endPrecision = EndPrecision())
{
    constexpr T k = static_cast<T>(internal::stepUnitsPerDay<U>());
    const T value = step.data();
    const T tolerance = static_cast<T>(
        internal::endToleranceDays(endPrecision, static_cast<double>(value) / static_cast<double>(k)));
    internal::checkSequenceWithEndDate(static_cast<double>(value), U::id, static_cast<double>(k),
                                       static_cast<double>((end.data()[1] - start.data()[1]) +
                                                           (end.data()[0] - start.data()[0]) + tolerance));
    return makeVectorDates(start, internal::countDatesToEnd(start, end, value, k, tolerance), step);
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

// Run-time step, Julian days in TT, TDB or UT1; E is int (a count) or the end
// date, reached at the end precision.
template <class T, class TS, class E>
    requires(std::is_same_v<E, int> || std::is_same_v<E, JulianDay<T, TS>>)
std::vector<JulianDay<T, TS>> makeVectorDates(const JulianDay<T, TS>& start, E endOrCount, T step,
                                              Unit::eUnit stepUnit,
                                              const EndPrecision& endPrecision = EndPrecision())
{
    std::vector<JulianDay<T, TS>> dates;
    internal::visitStepUnit(step, stepUnit, "makeVectorDates", [&](const auto& quantity) {
        if constexpr (std::is_same_v<E, int>)
            dates = makeVectorDates(start, endOrCount, quantity);
        else
            dates = makeVectorDates(start, endOrCount, quantity, endPrecision);
    });
    return dates;
}

// Run-time step, Gregorian or Julian-calendar dates in TT, TDB or UT1; E is int
// (a count) or the end date, reached at the end precision.
template <class T, class D, class E>
    requires(internal::isCalendarDate<D> && (std::is_same_v<E, int> || std::is_same_v<E, D>))
std::vector<D> makeVectorDates(const D& start, E endOrCount, T step, Unit::eUnit stepUnit,
                               const EndPrecision& endPrecision = EndPrecision())
{
    using TS = internal::calendarScale<D>;
    std::vector<D> dates;
    internal::visitStepUnit(step, stepUnit, "makeVectorDates", [&](const auto& quantity) {
        const JulianDay<double, TS> first = internal::toJulianDayOfScale(start);
        std::vector<JulianDay<double, TS>> days;
        if constexpr (std::is_same_v<E, int>)
            days = makeVectorDates(first, endOrCount, quantity);
        else
            days = makeVectorDates(first, internal::toJulianDayOfScale(endOrCount), quantity, endPrecision);
        dates = internal::fromJulianDaysOfScale<D>(days);
    });
    return dates;
}

} // namespace ambrix

// Rounded sequences of UTC calendar dates (Gregorian or Julian calendar),
// stepped in civil time.
//
// The six calendar fields of the start (and end) are taken unchanged as a date
// of the same calendar in TAI, as if every day had 86400 s; the dates are
// stepped on those TAI Julian days as makeVectorDates does (start + (i x step)
// / k, never accumulated), turned back into calendar fields, rounded on the
// given field with the given decimals (leading field 'Y', 60-second minutes)
// and labelled UTC again. A list therefore stays on the step's civil grid
// across a leap second (an hourly list keeps hh:00:00) and never holds one.
// With the rounding field 's', the end is reached by a date equal to it at the
// rounding's decimals (makeVectorDates' end form).
//
// Failures (std::runtime_error unless noted), in this order:
//   run-time step unit HMS or HM: "makeSequenceRoundedDates supports only a floating-point step";
//   another unit: the elapsed-time dispatch's messages;
//   count form, a start whose seconds are 60 or more:
//     "The starting date of a sequence should not be at a leap second";
//   end form, a start or end whose seconds are 60 or more:
//     "The starting or ending date of a sequence should not be at a leap second";
//   the step and size checks of sequencestep.h;
//   bad calendar fields: the conversions' ambrix::OutOfRange; a rounding field
//   other than 'D', 'h', 'm', 's': the rounding's range error.
// NaN seconds are not refused by the leap-second test.
//
// Pure functions; calls may run in parallel.
#pragma once

#include "timescale/makevectordates.h"
#include "timescale/rounddate.h"

#include <stdexcept>
#include <type_traits>
#include <vector>

namespace ambrix {

namespace internal {

// The decimals of a second at which a rounded sequence reaches its end: those
// of the rounding on the seconds. A coarser rounding field says nothing of where
// the end lies on its grid, so only a date equal to the end to the nanosecond
// is kept there.
inline int roundedEndDecimals(char field, int digits) { return field == 's' ? digits : defaultEndDecimals; }

} // namespace internal

// Appends to out the rounded UTC dates of the TAI-labelled start stepped up to
// the TAI-labelled end (E = DTAI) or for a count (E = int). The caller has
// relabelled the dates and refused leap seconds.
template <class T, class DUTC, class DTAI, class U, class E>
void makeSequenceRoundedDatesInternalUTC(const DTAI& start, E endOrCount, const ScalarQuantity<T, U>& step,
                                         char field, int digits, std::vector<DUTC>& out)
{
    static_assert(std::is_same_v<T, double>, "UTC sequences are made in double");
    const JulianDay<double, TAI> first = internal::toJulianDayOfScale(start);
    std::vector<JulianDay<double, TAI>> days;
    if constexpr (std::is_same_v<E, int>)
        days = makeVectorDates(first, endOrCount, step);
    else
        days = makeVectorDates(first, internal::toJulianDayOfScale(endOrCount), step,
                               internal::roundedEndDecimals(field, digits));
    const std::vector<DTAI> dates = internal::fromJulianDaysOfScale<DTAI>(days);
    out.reserve(out.size() + dates.size());
    for (const DTAI& date : dates)
        out.push_back(internal::relabel<DUTC>(round(date, 'Y', field, digits)));
}

namespace internal {

template <class DTAI, class T, class D, class U>
void makeSequenceRoundedDatesToEnd(const D& start, const D& end, const ScalarQuantity<T, U>& step, char field,
                                   int digits, std::vector<D>& out)
{
    if (secondOf(start) >= 60.0 || secondOf(end) >= 60.0)
        throw std::runtime_error("The starting or ending date of a sequence should not be at a leap second");
    makeSequenceRoundedDatesInternalUTC<T, D, DTAI, U, DTAI>(relabel<DTAI>(start), relabel<DTAI>(end), step, field,
                                                             digits, out);
}

} // namespace internal

// Count form with a static step; the start is a UTC date.
template <class T, class D, class U>
std::vector<D> makeSequenceRoundedDates(const D& start, int count, const ScalarQuantity<T, U>& step, char field,
                                        int digits)
{
    using DTAI = internal::withScale<D, TAI>;
    if (internal::secondOf(start) >= 60.0)
        throw std::runtime_error("The starting date of a sequence should not be at a leap second");
    std::vector<D> dates;
    makeSequenceRoundedDatesInternalUTC<T, D, DTAI, U, int>(internal::relabel<DTAI>(start), count, step, field,
                                                             digits, dates);
    return dates;
}

// Run-time step; E is int (a count) or the end date (a UTC date of the same kind).
template <class T, class D, class E>
    requires(std::is_same_v<E, int> || std::is_same_v<E, D>)
std::vector<D> makeSequenceRoundedDates(const D& start, E endOrCount, T step, Unit::eUnit stepUnit, char field,
                                        int digits)
{
    using DTAI = internal::withScale<D, TAI>;
    std::vector<D> dates;
    internal::visitStepUnit(step, stepUnit, "makeSequenceRoundedDates", [&](const auto& quantity) {
        if constexpr (std::is_same_v<E, int>)
            dates = makeSequenceRoundedDates(start, endOrCount, quantity, field, digits);
        else
            internal::makeSequenceRoundedDatesToEnd<DTAI>(start, endOrCount, quantity, field, digits, dates);
    });
    return dates;
}

} // namespace ambrix

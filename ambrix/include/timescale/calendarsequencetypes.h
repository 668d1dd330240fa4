// What the date sequences use of the calendar types: the calendar-date traits
// and the conversions of a calendar date to and from Julian days of its own
// scale.
#pragma once

#include "timescale/juliandayconversion.h"
#include "timescale/gregoriandate.h"
#include "timescale/juliandate.h"
#include "timescale/julianday.h"

#include <type_traits>
#include <vector>

namespace ambrix::internal {

template <class D>
struct CalendarDateTraits {
    static constexpr bool isCalendar = false;
};

template <class TS>
struct CalendarDateTraits<GregorianDate<TS>> {
    static constexpr bool isCalendar = true;
    static constexpr bool isGregorian = true;
    using Scale = TS;
    template <class Other>
    using WithScale = GregorianDate<Other>;
};

template <class TS>
struct CalendarDateTraits<JulianCalendarDate<TS>> {
    static constexpr bool isCalendar = true;
    static constexpr bool isGregorian = false;
    using Scale = TS;
    template <class Other>
    using WithScale = JulianCalendarDate<Other>;
};

template <class D>
inline constexpr bool isCalendarDate = CalendarDateTraits<D>::isCalendar;

template <class D>
using calendarScale = typename CalendarDateTraits<D>::Scale;

template <class D, class TS>
using withScale = typename CalendarDateTraits<D>::template WithScale<TS>;

template <class D>
double secondOf(const D& date)
{
    return date.data().second;
}

// The same six fields under another (data-free) scale tag.
template <class To, class From>
To relabel(const From& date)
{
    return To(date.data(), calendarScale<To>());
}

template <class D>
D makeCalendarDate(int year, int month, int day, int hour, int minute, double second)
{
    return D(year, month, day, hour, minute, second, calendarScale<D>());
}

// The Julian day of a calendar date in its own scale (a Julian-calendar date
// through the Gregorian date of the same instant).
template <class D>
JulianDay<double, calendarScale<D>> toJulianDayOfScale(const D& date)
{
    using TS = calendarScale<D>;
    JulianDay<double, TS> day;
    if constexpr (CalendarDateTraits<D>::isGregorian)
        convertGregorianDateToJulianDay<double, TS>(date, day);
    else
        convertGregorianDateToJulianDay<double, TS>(date.toGregorianDate(), day);
    return day;
}

// The calendar dates of Julian days of the scale, in order.
template <class D>
std::vector<D> fromJulianDaysOfScale(const std::vector<JulianDay<double, calendarScale<D>>>& days)
{
    using TS = calendarScale<D>;
    if constexpr (CalendarDateTraits<D>::isGregorian) {
        std::vector<D> dates;
        dates.reserve(days.size());
        convertJulianDayToGregorianDate<double, TS>(days, dates);
        return dates;
    } else {
        return toJulianCalendarDate<double, TS>(days);
    }
}

} // namespace ambrix::internal

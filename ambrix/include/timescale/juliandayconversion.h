// Conversions between calendar dates and two-part Julian days, in one scale.
//
// Gregorian dates convert to and from JulianDay<T, TS> for TS one of TT, TAI,
// TDB, UT1 through the SOFA routines Cal2jd and Jd2cal; no conversion changes
// the time scale (UTC, offset and local dates go through the time-scale models).
// Julian-calendar dates convert through the Gregorian date of the same day.
//
// Failures: ambrix::OutOfRange with the code of the bad field, texts after
// "include/timescale/julianday (<line>)":
//   hour outside 0 to 23           code 3, line 141, ": bad hour: " + hour
//   minute outside 0 to 59         code 4, line 144, ": bad minute: " + minute
//   second below 0 or at least 60  code 5, line 147, ": bad second: " + second (six decimals)
//   Cal2jd -1, -2, -3              codes 0, 1, 2, lines 158, 162, 166,
//                                  ": bad year (Cal2jd): ", ": bad month (Cal2jd): ", ": bad day (Cal2jd): "
//   Jd2cal -1 (outside [-68569.5, 1e9])  code 12, line 212,
//                                  ": unacceptable date (Jd2cal): " + jd[0] + jd[1] (six decimals each)
// and std::logic_error for statuses the routines never return (lines 170, 217).
// A NaN second passes the checks and gives the unset Julian day; the unset
// Julian day gives the unset date. Nothing is written to an output argument
// when a conversion fails (but in the vector form). Nothing allocates but a
// failure's text and the vector forms.
#pragma once

#include "base/exceptions.h"
#include "timescale/gregoriandate.h"
#include "timescale/julianday.h"
#include "timescale/juliandate.h"
#include "timescale/kelvo.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix {

namespace internal {

[[noreturn]] void throwGregorianFieldError(int status, int year, int month, int day);
[[noreturn]] void throwGregorianTimeError(int which, int hour, int minute, double second);
[[noreturn]] void throwJd2calError(int status, double jd0, double jd1);

} // namespace internal

// Julian day of the date: 0 h of the day from Cal2jd, normalised to
// {2400000 + MJD, 0.5}, shifted by (second + (3600 hour + 60 minute)) / 86400 days.
template <class T, class TS>
void convertGregorianDateToJulianDay(const GregorianDate<TS>& date, JulianDay<T, TS>& result)
{
    static_assert(isJulianDayScale<TS>, "Julian days exist in TT, TDB, UT1 and TAI only");
    const GregorianCalendarDateRaw& d = date.template cvalue<0>();
    if (d.hour < 0 || d.hour > 23)
        internal::throwGregorianTimeError(3, d.hour, d.minute, d.second);
    if (d.minute < 0 || d.minute > 59)
        internal::throwGregorianTimeError(4, d.hour, d.minute, d.second);
    if (d.second < 0.0 || d.second >= 60.0)
        internal::throwGregorianTimeError(5, d.hour, d.minute, d.second);
    T djm0 = 0;
    T djm = 0;
    const int status = kelvo::Cal2jd<T>(d.year, d.month, d.day, &djm0, &djm);
    if (status != 0)
        internal::throwGregorianFieldError(status, d.year, d.month, d.day);
    const std::array<T, 2> midnight = makeJulianDayRaw(djm0, djm);
    const T x = (static_cast<T>(d.second) + static_cast<T>(3600 * d.hour + 60 * d.minute)) / T(86400);
    const T n = std::floor(x);
    result = JulianDay<T, TS>(makeJulianDayRaw(midnight[0] + n, midnight[1] + (x - n)), TS());
}

// Gregorian date of the Julian day: Jd2cal gives the day, the time is measured
// from that day's 00:00 in two parts. A Julian day less than about 6e-17 day
// before a midnight, which Jd2cal already gives the following date, is 00:00:00
// of that date.
template <class T, class TS>
void convertJulianDayToGregorianDate(const JulianDay<T, TS>& jd, GregorianDate<TS>& result)
{
    if (!jd.isFinite()) {
        result = GregorianDate<TS>();
        return;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    T fraction = 0;
    const int status = kelvo::Jd2cal<T>(jd.date1(), jd.date2(), &year, &month, &day, &fraction);
    if (status != 0)
        internal::throwJd2calError(status, static_cast<double>(jd.date1()), static_cast<double>(jd.date2()));
    JulianDay<T, TS> midnight;
    convertGregorianDateToJulianDay(GregorianDate<TS>(year, month, day, 0, 0, 0.0, TS()), midnight);
    const T f = ((jd.date2() - midnight.date2()) + (jd.date1() - midnight.date1())) * T(24);
    if (f < T(0)) {
        result = GregorianDate<TS>(year, month, day, 0, 0, 0.0, TS());
        return;
    }
    const T hour = std::floor(f);
    const T g = (f - hour) * T(60);
    const T minute = std::floor(g);
    const T second = (g - minute) * T(60);
    result = GregorianDate<TS>(year, month, day, static_cast<int>(hour), static_cast<int>(minute),
                               static_cast<double>(second), TS());
}

// The output resized to the input's length, then each Julian day converted in
// order into a fresh unset date at the same index; a failure stops the loop and
// leaves the dates converted so far.
template <class T, class TS>
void convertJulianDayToGregorianDate(const std::vector<JulianDay<T, TS>>& jds, std::vector<GregorianDate<TS>>& result)
{
    result.resize(jds.size());
    for (std::size_t i = 0; i < jds.size(); ++i) {
        GregorianDate<TS> date;
        convertJulianDayToGregorianDate(jds[i], date);
        result[i] = date;
    }
}

// The Julian-calendar dates of the Julian days, in order; a failure propagates.
template <class T, class TS>
std::vector<JulianCalendarDate<TS>> toJulianCalendarDate(const std::vector<JulianDay<T, TS>>& jds)
{
    std::vector<JulianCalendarDate<TS>> result(jds.size());
    for (std::size_t i = 0; i < jds.size(); ++i) {
        GregorianDate<TS> date;
        convertJulianDayToGregorianDate(jds[i], date);
        result[i] = JulianCalendarDate<TS>::fromGregorianDate(date);
    }
    return result;
}

namespace internal {
[[noreturn]] void throwJulianCalendarFieldError(int which, int value, double second);
} // namespace internal

template <class TS>
GregorianDate<TS> JulianCalendarDate<TS>::toGregorianDate() const
{
    const JulianCalendarDateRaw& d = this->template cvalue<0>();
    if (d.hour < 0 || d.hour > 23)
        internal::throwJulianCalendarFieldError(9, d.hour, d.second);
    if (d.minute < 0 || d.minute > 59)
        internal::throwJulianCalendarFieldError(10, d.minute, d.second);
    if (d.second < 0.0 || d.second >= 61.0)
        internal::throwJulianCalendarFieldError(11, 0, d.second);
    if (d.day < 1 || d.day > getDaysInMonth(d.year, d.month))
        internal::throwJulianCalendarFieldError(8, d.day, d.second);
    const std::array<double, 2> midnight = convertJulianYMDToJulianDay({d.year, d.month, d.day});
    GregorianDate<TT> gregorian;
    convertJulianDayToGregorianDate(JulianDay<double, TT>(midnight, TT()), gregorian);
    const GregorianCalendarDateRaw& g = gregorian.template cvalue<0>();
    return GregorianDate<TS>(g.year, g.month, g.day, d.hour, d.minute, d.second, this->template cunit<0>());
}

template <class TS>
JulianCalendarDate<TS> JulianCalendarDate<TS>::fromGregorianDate(const GregorianDate<TS>& date)
{
    const GregorianCalendarDateRaw& g = date.template cvalue<0>();
    JulianDay<double, TT> noon;
    convertGregorianDateToJulianDay(GregorianDate<TT>(g.year, g.month, g.day, 12, 0, 0.0, TT()), noon);
    const std::array<int, 3> ymd = convertJulianDayToJulianYMD(noon.data());
    return JulianCalendarDate(ymd[0], ymd[1], ymd[2], g.hour, g.minute, g.second, date.template cunit<0>());
}

} // namespace ambrix

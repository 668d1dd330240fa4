// Date of the Julian calendar with its time of day, in one time scale.
//
// JulianCalendarDate<TS> (TS one of TT, TDB, UT1, UTC, TAI, UTCOffset) mirrors
// GregorianDate: a plain value whose fields are stored unchecked. A year
// divisible by 4 is a leap year (0, -4 and -4712 included); the calendar starts
// on 1 January -4712. The day-number formulas are those of Meeus, Astronomical
// Algorithms (1998), ch. 7, with the day starting at 0 h.
//
// Failures, all ambrix::OutOfRange, texts after "src/timescale/juliandate (<line>)":
//   getDaysInMonth: month outside 1 to 12, code 7, line 48, ": bad  month (getDaysInMonth): " + month;
//                   year before -4712, code 6, line 51, ": bad  year (getDaysInMonth): " + year
//   convertJulianDayToJulianYMD: a Julian day below 0, code 12, line 149,
//       ": unacceptable date (julian day to julian YMD): " + jd[0] + "," + jd[1] (six decimals each)
//   toGregorianDate: hour code 9 line 209, minute code 10 line 212, second (below
//       0 or at least 61) code 11 line 215, day (below 1 or beyond the month) code 8 line 218.
#pragma once

#include "timescale/calendardateraw.h"
#include "timescale/timescaletags.h"
#include "units/quantity.h"

#include <array>
#include <tuple>
#include <type_traits>

namespace ambrix {

template <class TS>
class GregorianDate;

namespace internal {
int julianCalendarDaysInMonth(int year, int month);
std::array<int, 3> convertJulianDayToJulianYMD(const std::array<double, 2>& jd);
std::array<double, 2> convertJulianYMDToJulianDay(const std::array<int, 3>& ymd);
} // namespace internal

template <class TS>
class JulianCalendarDate : public Quantity<std::tuple<JulianCalendarDateRaw>, QuantityUnit<TS>> {
    using Base = Quantity<std::tuple<JulianCalendarDateRaw>, QuantityUnit<TS>>;

public:
    // The unset date (INT_MAX fields, NaN second) with a default tag.
    JulianCalendarDate() = default;
    JulianCalendarDate(const JulianCalendarDateRaw& date, const TS& tag)
        : Base(std::tuple<JulianCalendarDateRaw>(date), QuantityUnit<TS>(tag))
    {
    }
    JulianCalendarDate(int year, int month, int day, int hour, int minute, double second, const TS& tag = TS())
        : JulianCalendarDate(JulianCalendarDateRaw{year, month, day, hour, minute, second}, tag)
    {
    }

    JulianCalendarDateRaw data() const { return this->template cvalue<0>(); }

    // 00:00:00 of the neighbouring day; the tag (an offset included) is kept.
    JulianCalendarDate getNextDay() const
    {
        return JulianCalendarDate(internal::CalendarDateHelper<JulianCalendarDateRaw>::getNextDay(data(), &getDaysInMonth),
                                  this->template cunit<0>());
    }
    JulianCalendarDate getPreviousDay() const
    {
        return JulianCalendarDate(
            internal::CalendarDateHelper<JulianCalendarDateRaw>::getPreviousDay(data(), &getDaysInMonth),
            this->template cunit<0>());
    }

    // The Gregorian date of the same day and time, same tag (juliandayconversion.h).
    GregorianDate<TS> toGregorianDate() const;

    // The Julian-calendar date of the Gregorian date's day; hour, minute,
    // second and tag copied (juliandayconversion.h).
    static JulianCalendarDate fromGregorianDate(const GregorianDate<TS>& date);

    static bool isLeapYear(int year) { return (year & 3) == 0; }
    static int getDaysInYear(int year) { return isLeapYear(year) ? 366 : 365; }
    static int getDaysInMonth(int year, int month) { return internal::julianCalendarDaysInMonth(year, month); }

    // Year, month and day of the calendar day (from 0 h) holding jd[0] + jd[1].
    static std::array<int, 3> convertJulianDayToJulianYMD(const std::array<double, 2>& jd)
    {
        return internal::convertJulianDayToJulianYMD(jd);
    }
    // {day number, 0.5}: 0 h of the day; fields unchecked (a day beyond its month
    // lands in the next month).
    static std::array<double, 2> convertJulianYMDToJulianDay(const std::array<int, 3>& ymd)
    {
        return internal::convertJulianYMDToJulianDay(ymd);
    }
};

template <class TS>
    requires(!std::is_same_v<TS, UTCOffset>)
bool operator==(const JulianCalendarDate<TS>& a, const JulianCalendarDate<TS>& b)
{
    return internal::CalendarDateHelper<JulianCalendarDateRaw>::cmpeq(a.template cvalue<0>(), b.template cvalue<0>());
}

template <class TS>
    requires(!std::is_same_v<TS, UTCOffset>)
bool operator<(const JulianCalendarDate<TS>& a, const JulianCalendarDate<TS>& b)
{
    return internal::CalendarDateHelper<JulianCalendarDateRaw>::cmplt(a.template cvalue<0>(), b.template cvalue<0>());
}

template <class TS>
    requires(!std::is_same_v<TS, UTCOffset>)
bool operator<=(const JulianCalendarDate<TS>& a, const JulianCalendarDate<TS>& b)
{
    return a < b || a == b;
}

} // namespace ambrix

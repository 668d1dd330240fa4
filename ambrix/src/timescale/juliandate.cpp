/*
 * Converts between Julian days and Julian-calendar dates and gives month lengths; the conversions
 * drop the time of day one way and give 0 h the other.
 */
#include "timescale/juliandate.h"

#include "base/exceptions.h"
#include "timescale/timemessage.h"

#include <cmath>

namespace ambrix::internal {

int julianCalendarDaysInMonth(int year, int month)
{
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        throw OutOfRange(OutOfRange::Code::JulianCalendarMonth,
                         locatedText("src/timescale/juliandate", 48, ": bad  month (getDaysInMonth): ") +
                             std::to_string(month));
    if (year < -4712)
        throw OutOfRange(OutOfRange::Code::JulianCalendarYear,
                         locatedText("src/timescale/juliandate", 51, ": bad  year (getDaysInMonth): ") +
                             std::to_string(year));
    // The low two bits are zero for multiples of four, negative ones included, so years 0 and
    // -4712 are leap years.
    if (month == 2)
        return (year & 3) == 0 ? 29 : 28;
    return lengths[month - 1];
}

// Meeus, Astronomical Algorithms, ch. 7 (the Julian-calendar branch, A = Z);
// integer parts are truncations toward zero.
std::array<int, 3> convertJulianDayToJulianYMD(const std::array<double, 2>& jd)
{
    const double s = jd[0] + jd[1];
    // Written as a negation so that a NaN sum is refused too.
    if (!(s >= 0.0))
        throw OutOfRange(OutOfRange::Code::UnacceptableDate,
                         locatedText("src/timescale/juliandate", 149, ": unacceptable date (julian day to julian YMD): ") +
                             fixedSix(jd[0]) + "," + fixedSix(jd[1]));
    // Julian days begin at noon, so adding 0.5 moves the change of date to midnight. For s =
    // 2451545, a becomes 2453069, c 6715, the remainder 416 and e 13, giving 1999-12-19.
    const double z = std::trunc(s + 0.5);
    double a = z + 1524.0;
    const double c = std::trunc((a - 122.1) / 365.25);
    a = a - std::trunc(365.25 * c);
    const double e = std::trunc(a / 30.6001);
    const int day = static_cast<int>(a - std::trunc(30.6001 * e));
    const int month = static_cast<int>(e < 14.0 ? e - 1.0 : e - 13.0);
    const int year = static_cast<int>(month > 2 ? c - 4716.0 : c - 4715.0);
    return {year, month, day};
}

std::array<double, 2> convertJulianYMDToJulianDay(const std::array<int, 3>& ymd)
{
    int year = ymd[0];
    int month = ymd[1];
    // January and February count as months 13 and 14 of the previous year, which puts the leap day
    // last.
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    // Subtracting 0.75 makes truncation round down for negative years: -1 gives -366, not -365.
    const double a = year >= 0 ? std::floor(365.25 * year) : std::trunc(365.25 * year - 0.75);
    const double b = std::trunc((month + 1) * 30.6001);
    return {((b + a) + ymd[2]) + 1720994.0, 0.5};
}

} // namespace ambrix::internal

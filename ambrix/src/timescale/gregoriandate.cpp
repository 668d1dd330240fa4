/*
 * Gives Gregorian month lengths and whole Julian day numbers in TT, leaving the calendar
 * arithmetic to kelvo::Cal2jd and the shared date conversions.
 */
#include "timescale/gregoriandate.h"

#include "timescale/juliandayconversion.h"
#include "timescale/kelvo.h"
#include "timescale/timemessage.h"

#include <cmath>
#include <stdexcept>

namespace ambrix {

namespace internal {

int gregorianDaysInMonth(int year, int month)
{
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Checked before month - 1 indexes the table; the year is examined for February alone.
    if (month < 1 || month > 12)
        throw std::out_of_range(locatedText("src/timescale/gregoriandate", 49, ": bad month (getDaysInMonth) :") +
                                std::to_string(month));
    if (month != 2)
        return lengths[month - 1];
    // The leap-year rule is SOFA's: ask whether 29 February exists.
    double djm0 = 0;
    double djm = 0;
    const int status = kelvo::Cal2jd<double>(year, 2, 29, &djm0, &djm);
    if (status == 0)
        return 29;
    // Status -3 rejects the day, which is the expected answer for a common year: 2023 gives 28,
    // while 2024 has already returned 29.
    if (status == -3)
        return 28;
    if (status == -1)
        throw std::logic_error(locatedText("src/timescale/gregoriandate", 65, ": bad year (Cal2jd): ") +
                               std::to_string(year));
    throw std::logic_error(locatedText("src/timescale/gregoriandate", 71, ": unknown output status (Cal2jd): ") +
                           std::to_string(status));
}

} // namespace internal

int makeJulianDayTTFromGregorianDate(int year, int month, int day)
{
    JulianDay<double, TT> noon;
    // Noon falls on a whole Julian day, 2451545 for 2000-01-01, so rounding removes only
    // floating-point residue before the cast truncates.
    convertGregorianDateToJulianDay(GregorianDate<TT>(year, month, day, 12, 0, 0.0, TT()), noon);
    return static_cast<int>(std::round(noon.date1() + noon.date2()));
}

} // namespace ambrix

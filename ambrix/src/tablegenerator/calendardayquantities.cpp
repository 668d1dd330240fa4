/*
 * Turns the rows' TT Julian days into one integer per row. The day number comes from the Julian
 * day itself, which is whole at noon; the weekday and the day of the year first pass through the
 * Gregorian calendar in a shared helper. One date refused by the noon test ends the whole call.
 */
#include "tablegenerator/calendardayquantities.h"

#include "timescale/gregoriandate.h"
#include "timescale/juliandayconversion.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace ambrix::tablegenerator {

namespace {

// 200 s in days.
constexpr double noonTolerance = 200.0 / 86400.0;

// Converts the whole list in one call, then applies value to each calendar date, so results match
// dates by position.
template <class F>
std::vector<int> perCalendarDay(const std::vector<JulianDay<double, TT>>& dates, F value)
{
    std::vector<GregorianDate<TT>> calendar;
    calendar.reserve(dates.size());
    convertJulianDayToGregorianDate<double, TT>(dates, calendar);
    std::vector<int> result;
    result.reserve(calendar.size());
    for (const GregorianDate<TT>& date : calendar)
        result.push_back(value(date));
    return result;
}

} // namespace

std::vector<int> computeJulianDayInteger(Ambrix&, const std::vector<JulianDay<double, TT>>& dates,
                                         const AppliedModel&)
{
    std::vector<int> result;
    result.reserve(dates.size());
    for (const JulianDay<double, TT>& date : dates) {
        const double x = static_cast<double>(date);
        const double nearest = std::round(x);
        const double difference = x - nearest;
        // Negated so that a NaN date, for which the comparison is false, is refused too.
        // 2451545.001 is 86.4 s off and gives 2451545; 2451545.25 is 21600 s off and throws.
        if (!(std::fabs(difference) <= noonTolerance)) {
            char seconds[64];
            std::snprintf(seconds, sizeof seconds, "%f", difference * 86400.0);
            throw std::runtime_error(
                std::string("'type' :'JulianDayInteger' should be called at time 12h - Difference to 12h :") +
                seconds + " seconds");
        }
        result.push_back(static_cast<int>(nearest));
    }
    return result;
}

std::vector<int> computeDayOfWeek(Ambrix&, const std::vector<JulianDay<double, TT>>& dates, const AppliedModel&)
{
    return perCalendarDay(dates, [](const GregorianDate<TT>& date) { return date.getDayOfWeek(); });
}

std::vector<int> computeDayOfYear(Ambrix&, const std::vector<JulianDay<double, TT>>& dates, const AppliedModel&)
{
    return perCalendarDay(dates, [](const GregorianDate<TT>& date) { return date.getDayOfYear(); });
}

} // namespace ambrix::tablegenerator

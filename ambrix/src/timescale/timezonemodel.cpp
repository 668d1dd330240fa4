/*
 * Answers time-zone requests by throwing one common error, which the support query turns into
 * false.
 */
#include "timescale/timezonemodel.h"

#include <stdexcept>

namespace ambrix {

void TimeZone_IANA::throwExceptionNoCppChrono()
{
    throw std::runtime_error("Time zone or local calendar dates are not available");
}

void TimeZone_IANA::compute(JulianDay<double, TAI>, GregorianDate<LocalTime>&) const { throwExceptionNoCppChrono(); }

TimeZoneHandle TimeZone_IANA::parseTimeZone(const std::string&) const { throwExceptionNoCppChrono(); }

GregorianDate<LocalTime> TimeZone_IANA::parseLocalTime(GregorianCalendarDateRaw, const std::string& name) const
{
    // The name goes first because parseTimeZone is virtual: an override's own error for a bad name
    // then takes precedence over the general one.
    parseTimeZone(name);
    // A zone found would need its rules, which this system does not have.
    throwExceptionNoCppChrono();
}

bool TimeZone_IANA::isTimeZoneSupported(const std::string& name) const
{
    try {
        // The catch-all covers whatever an override may throw, not just runtime_error.
        return parseTimeZone(name) != nullptr;
    } catch (...) {
        return false;
    }
}

} // namespace ambrix

/*
 * Turns failure codes of the calendar conversions into exceptions. Each function throws on every
 * path: a bad field becomes an OutOfRange with its own code, an unknown library status a
 * std::logic_error. The caller has already made the test; nothing is checked again here.
 */
#include "timescale/juliandayconversion.h"

#include "timescale/timemessage.h"

namespace ambrix::internal {

namespace {
constexpr const char* julianday = "include/timescale/julianday";
constexpr const char* juliandate = "src/timescale/juliandate";
} // namespace

// A which of 3 means the hour and 4 the minute; any other number reports the second. Only the
// field at fault enters the message.
void throwGregorianTimeError(int which, int hour, int minute, double second)
{
    using C = OutOfRange::Code;
    switch (which) {
    case 3: throw OutOfRange(C::GregorianHour, locatedText(julianday, 141, ": bad hour: ") + std::to_string(hour));
    case 4: throw OutOfRange(C::GregorianMinute, locatedText(julianday, 144, ": bad minute: ") + std::to_string(minute));
    default: throw OutOfRange(C::GregorianSecond, locatedText(julianday, 147, ": bad second: ") + fixedSix(second));
    }
}

// status must be a failure of Cal2jd: 0 would reach the default and throw as unknown.
void throwGregorianFieldError(int status, int year, int month, int day)
{
    using C = OutOfRange::Code;
    switch (status) {
    case -1: throw OutOfRange(C::GregorianYear, locatedText(julianday, 158, ": bad year (Cal2jd): ") + std::to_string(year));
    case -2: throw OutOfRange(C::GregorianMonth, locatedText(julianday, 162, ": bad month (Cal2jd): ") + std::to_string(month));
    case -3: throw OutOfRange(C::GregorianDay, locatedText(julianday, 166, ": bad day (Cal2jd): ") + std::to_string(day));
    default:
        throw std::logic_error(locatedText(julianday, 170, ": unknown output status (Cal2jd): ") + std::to_string(status));
    }
}

void throwJd2calError(int status, double jd0, double jd1)
{
    // Only -1 blames the date; other statuses, 0 included, are reported as unknown.
    if (status == -1)
        throw OutOfRange(OutOfRange::Code::UnacceptableDate,
                         locatedText(julianday, 212, ": unacceptable date (Jd2cal): ") + fixedSix(jd0) + fixedSix(jd1));
    throw std::logic_error(locatedText(julianday, 217, ": unknown output status (Jd2cal): ") + std::to_string(status));
}

// value holds the hour, minute or day that failed and is ignored for 11, where second is printed
// instead; a code outside 9 to 11 reports the day.
void throwJulianCalendarFieldError(int which, int value, double second)
{
    using C = OutOfRange::Code;
    switch (which) {
    case 9: throw OutOfRange(C::JulianCalendarHour, locatedText(juliandate, 209, ": bad hour: ") + std::to_string(value));
    case 10: throw OutOfRange(C::JulianCalendarMinute, locatedText(juliandate, 212, ": bad minute: ") + std::to_string(value));
    case 11: throw OutOfRange(C::JulianCalendarSecond, locatedText(juliandate, 215, ": bad second: ") + fixedSix(second));
    default: throw OutOfRange(C::JulianCalendarDay, locatedText(juliandate, 218, ": bad day: ") + std::to_string(value));
    }
}

} // namespace ambrix::internal

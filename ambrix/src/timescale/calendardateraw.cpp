/*
 * Prints raw dates of both calendars through one template, so the texts differ only in the
 * calendar's name, as in "Julian calendar [ 2000, 1, 1, 12, 0, 0 ]".
 */
#include "timescale/calendardateraw.h"

namespace ambrix {

namespace {
// Raw only needs the six named fields; numbers follow the stream's current format.
template <class Raw>
std::ostream& writeRaw(std::ostream& stream, const char* calendar, const Raw& d)
{
    stream << calendar << " [ " << d.year << ", " << d.month << ", " << d.day << ", " << d.hour << ", " << d.minute
           << ", " << d.second << " ]";
    return stream;
}
} // namespace

std::ostream& operator<<(std::ostream& stream, const GregorianCalendarDateRaw& date)
{
    return writeRaw(stream, "Gregorian calendar", date);
}

std::ostream& operator<<(std::ostream& stream, const JulianCalendarDateRaw& date)
{
    return writeRaw(stream, "Julian calendar", date);
}

} // namespace ambrix

/*
 * Prints calendar dates given in TT, at an offset from UTC or in a local time zone. Each operator
 * works out two zone texts and a unit name; printDate pairs the date's fields and these texts with
 * their key letters and hands them to printFormatData.
 */
#include "format/formatdatadate.h"

#include <string>
#include <tuple>
#include <utility>

namespace ambrix {

namespace {

template <class Raw, class T>
void printDate(std::ostream& stream, const FormatData<T>& data, const Raw& date, const std::string& zone,
               const std::string& zoneName, const char* unitName)
{
    // Case tells the keys apart: M is the month and m the minute, z the zone and Z its name.
    // Seconds alone go as a double, which keeps their fraction.
    const auto values = std::make_tuple(
        std::pair<char, int>('Y', date.year), std::pair<char, int>('M', date.month), std::pair<char, int>('D', date.day),
        std::pair<char, int>('h', date.hour), std::pair<char, int>('m', date.minute),
        std::pair<char, double>('s', date.second), std::pair<char, std::string>('z', zone),
        std::pair<char, std::string>('Z', zoneName));
    printFormatData(stream, data, values, unitName, true, false);
}

} // namespace

std::ostream& operator<<(std::ostream& stream, const FormatData<GregorianDate<TT>>& data)
{
    printDate(stream, data, data.getValue().data(), std::string(), "TT", "GregorianDate");
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<GregorianDate<UTCOffset>>& data)
{
    const std::string offset = data.getValue().template cunit<0>().toString();
    printDate(stream, data, data.getValue().data(), offset, "UTC" + offset, "GregorianDateUTCOffset");
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<GregorianDate<LocalTime>>& data)
{
    // A local time has a single name for both keys, so z and Z print the same text.
    const std::string& name = data.getValue().getTimeZoneName();
    printDate(stream, data, data.getValue().data(), name, name, "GregorianDateLocalTime");
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<JulianCalendarDate<UTCOffset>>& data)
{
    const std::string offset = data.getValue().template cunit<0>().toString();
    printDate(stream, data, data.getValue().data(), offset, "UTC" + offset, "JulianCalendarDateUTCOffset");
    return stream;
}

} // namespace ambrix

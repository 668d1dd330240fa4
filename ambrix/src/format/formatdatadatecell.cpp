/*
 * Prints calendar dates in TDB, TT, UTC and UT1, and the general Date, whose kind is known only at
 * run time. The operators for a fixed kind pass through printGregorian or printJulianCalendar to
 * printCalendar, which adds the name of the scale. printDateList visits the variant inside a Date
 * and picks the zone texts and unit name itself. Both ways meet in printCalendarList, while a
 * Julian day has its own printer.
 */
#include "format/formatdatadatecell.h"

#include "format/formatdatacell.h"

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace ambrix {

namespace {

// The last branch takes whatever type is left, so a further scale without a branch of its own
// would print as UT1. UTCOffset and LocalTime have to be sorted out before the call, as
// printDateList does.
template <class TS>
const char* scaleName()
{
    if constexpr (std::is_same_v<TS, TDB>)
        return "TDB";
    else if constexpr (std::is_same_v<TS, TT>)
        return "TT";
    else if constexpr (std::is_same_v<TS, UTC>)
        return "UTC";
    else
        return "UT1";
}

// The zone texts come by value and are moved into the tuple, which owns them while printFieldsList
// runs.
template <class Raw>
void printCalendarList(std::ostream& stream, const std::vector<FormatFlag>& flags, const Raw& date, std::string zone,
                       std::string zoneName, const char* unitName)
{
    const auto values = std::make_tuple(
        std::pair<char, int>('Y', date.year), std::pair<char, int>('M', date.month), std::pair<char, int>('D', date.day),
        std::pair<char, int>('h', date.hour), std::pair<char, int>('m', date.minute),
        std::pair<char, double>('s', date.second), std::pair<char, std::string>('z', std::move(zone)),
        std::pair<char, std::string>('Z', std::move(zoneName)));
    internal::formatdata::printFieldsList(stream, flags, values, unitName, true, false);
}

// A date on one of these scales has no separate zone: z gets an empty string and Z the name of the
// scale.
template <class Raw>
void printCalendar(std::ostream& stream, const FormatDataSpecifier& specifier, const Raw& date, const char* zoneName,
                   const char* unitName)
{
    printCalendarList(stream, specifier.getFlags(0), date, std::string(), zoneName, unitName);
}

// Each element of the list prints the same number, under the key T. An empty list or a first
// element without a conversion writes nothing; otherwise the first element's prefix is written
// once, ahead of the loop.
void printJulianDay(std::ostream& stream, const std::vector<FormatFlag>& flags, double value)
{
    if (flags.empty() || flags.front().conversion == '\0')
        return;
    if (!flags.front().prefix.empty())
        internal::formatdata::writeText(stream, flags.front().prefix);
    const std::pair<char, double> pair('T', value);
    for (const FormatFlag& flag : flags)
        printValueMatchFlag(stream, false, flag, "JD", pair);
}

template <class TS>
void printGregorian(std::ostream& stream, const FormatData<GregorianDate<TS>>& data)
{
    printCalendar(stream, data.getSpecifier(), data.getValue().data(), scaleName<TS>(), "GregorianDate");
}

template <class TS>
void printJulianCalendar(std::ostream& stream, const FormatData<JulianCalendarDate<TS>>& data)
{
    printCalendar(stream, data.getSpecifier(), data.getValue().data(), scaleName<TS>(), "JulianCalendarDate");
}

} // namespace

std::ostream& operator<<(std::ostream& stream, const FormatData<GregorianDate<TDB>>& data)
{
    printGregorian(stream, data);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<GregorianDate<UTC>>& data)
{
    printGregorian(stream, data);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<GregorianDate<UT1>>& data)
{
    printGregorian(stream, data);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<JulianCalendarDate<TDB>>& data)
{
    printJulianCalendar(stream, data);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<JulianCalendarDate<TT>>& data)
{
    printJulianCalendar(stream, data);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<JulianCalendarDate<UTC>>& data)
{
    printJulianCalendar(stream, data);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<JulianCalendarDate<UT1>>& data)
{
    printJulianCalendar(stream, data);
    return stream;
}

namespace internal::formatdata {

void printDateList(std::ostream& stream, const std::vector<FormatFlag>& flags, const Date<double>& value)
{
    std::visit(
        [&](const auto& date) {
            using D = std::decay_t<decltype(date)>;
            using TS = std::decay_t<decltype(date.template cunit<0>())>;
            // Tested before the time scale, because a Julian day can have a scale that the last
            // branch would also accept, and that branch reads calendar fields through data().
            if constexpr (std::is_same_v<D, JulianDay<double, TS>>) {
                // Both parts are joined in one double. Near 2451545 the spacing of doubles is
                // 2^-31 day, about 40 microseconds, so finer detail held by the split does not
                // reach the text.
                printJulianDay(stream, flags, date.date1() + date.date2());
            } else if constexpr (std::is_same_v<TS, UTCOffset>) {
                // Both calendars share this branch and differ only in the unit name. The offset
                // text is needed twice, alone for z and after UTC for Z.
                const std::string offset = date.template cunit<0>().toString();
                printCalendarList(stream, flags, date.data(), offset, "UTC" + offset,
                                  std::is_same_v<D, GregorianDate<TS>> ? "GregorianDateUTCOffset"
                                                                       : "JulianCalendarDateUTCOffset");
            } else if constexpr (std::is_same_v<TS, LocalTime>) {
                printCalendarList(stream, flags, date.data(), date.getTimeZoneName(), date.getTimeZoneName(),
                                  "GregorianDateLocalTime");
            } else {
                printCalendarList(stream, flags, date.data(), std::string(), scaleName<TS>(),
                                  std::is_same_v<D, GregorianDate<TS>> ? "GregorianDate" : "JulianCalendarDate");
            }
        },
        std::get<0>(value.cvalues()));
}

} // namespace internal::formatdata

std::ostream& operator<<(std::ostream& stream, const FormatData<Date<double>>& data)
{
    internal::formatdata::printDateList(stream, data.getSpecifier().getFlags(0), data.getValue());
    return stream;
}

} // namespace ambrix

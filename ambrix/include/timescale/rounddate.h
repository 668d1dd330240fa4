// Rounding of calendar dates to a printed precision, with the carries.
//
// A date is rounded on one field ('D' day, 'h' hour, 'm' minute, 's' seconds
// with a number of decimals) and the carries run up through minutes, hours and
// the calendar's days, months and years, unless the leading printed field stops
// them: 'm' leaves a minute of 60, 'h' an hour of 24 on the same day; any other
// letter lets every carry through. The seconds limit gives the length of a
// minute: 60 in TT, TDB, UT1 and TAI; in UTC the TAI-UTC model's (61 in the
// last minute of a day that ends with a positive leap second), so a leap second
// is kept. Inputs are expected normalised (hour 0 to 23, minute 0 to 59,
// seconds below the limit): a single rounding raises a field by one unit at most.
// A rounding field other than 'D', 'h', 'm', 's' throws std::range_error
// "Invalid round field : '<c>' (ascii code : <code>)".
#pragma once

#include "timescale/gregoriandate.h"
#include "timescale/juliandate.h"
#include "timescale/taimutcmodel.h"
#include "timescale/utcoffset.h"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace ambrix {

using SecondLimit = std::function<double(int, int, int, int, int)>;

namespace internal {
[[noreturn]] void throwInvalidRoundField(char field);
double uniformSecondLimit(int, int, int, int, int);

template <class TS>
inline constexpr bool isUniformScale =
    std::is_same_v<TS, TT> || std::is_same_v<TS, TDB> || std::is_same_v<TS, UT1> || std::is_same_v<TS, TAI>;
} // namespace internal

// The rounding core over any date class D with data(), values() and getNextDay().
template <class D, class Limit>
D roundCalendarDate(const D& date, char leading, char field, int decimals, const Limit& secondLimit)
{
    auto d = date.data();
    switch (field) {
    case 'D':
        d.hour = d.hour < 12 ? 0 : 24;
        d.minute = 0;
        d.second = 0.0;
        break;
    case 'h':
        if (d.minute >= 30)
            ++d.hour;
        d.minute = 0;
        d.second = 0.0;
        break;
    case 'm':
        if (d.second >= 30.0)
            ++d.minute;
        d.second = 0.0;
        break;
    case 's': {
        const double p = std::pow(10.0, decimals);
        d.second = std::round(d.second * p) / p;
        break;
    }
    default: internal::throwInvalidRoundField(field);
    }
    if (d.second > 0.0) {
        const double limit = secondLimit(d.year, d.month, d.day, d.hour, d.minute);
        if (d.second >= limit) {
            ++d.minute;
            d.second -= limit;
        }
    }
    if (d.minute == 60 && leading != 'm') {
        ++d.hour;
        d.minute = 0;
    }
    D result = date;
    if (d.hour == 24 && leading != 'h') {
        std::get<0>(result.values()) = d;
        const auto next = result.getNextDay().data();
        d.year = next.year;
        d.month = next.month;
        d.day = next.day;
        d.hour = 0;
    }
    std::get<0>(result.values()) = d;
    return result;
}

// Uniform scales (60-second minutes), with a given seconds limit.
template <class TS>
    requires internal::isUniformScale<TS>
GregorianDate<TS> round(const GregorianDate<TS>& date, char leading, char field, int decimals, const SecondLimit& limit)
{
    return roundCalendarDate(date, leading, field, decimals, limit);
}

template <class TS>
    requires internal::isUniformScale<TS>
GregorianDate<TS> round(const GregorianDate<TS>& date, char leading, char field, int decimals)
{
    return roundCalendarDate(date, leading, field, decimals, &internal::uniformSecondLimit);
}

template <class TS>
    requires internal::isUniformScale<TS>
JulianCalendarDate<TS> round(const JulianCalendarDate<TS>& date, char leading, char field, int decimals)
{
    return roundCalendarDate(date, leading, field, decimals, &internal::uniformSecondLimit);
}

// Leading field 'Y'.
template <class TS>
    requires internal::isUniformScale<TS>
GregorianDate<TS> round(const GregorianDate<TS>& date, char field, int decimals)
{
    return round(date, 'Y', field, decimals);
}

// The raw fields read as a date of scale TS.
template <class TS>
    requires internal::isUniformScale<TS>
GregorianCalendarDateRaw round(const GregorianCalendarDateRaw& date, const TS& tag, char leading, char field,
                               int decimals)
{
    return round(GregorianDate<TS>(date, tag), leading, field, decimals).data();
}

template <class TS>
    requires internal::isUniformScale<TS>
JulianCalendarDateRaw round(const JulianCalendarDateRaw& date, const TS& tag, char leading, char field, int decimals)
{
    return round(JulianCalendarDate<TS>(date, tag), leading, field, decimals).data();
}

// UTC and civil time: the length of each minute from the TAI-UTC model.
GregorianDate<UTC> round(const GregorianDate<UTC>& date, char leading, char field, int decimals,
                         const TAImUTCModel& model);
GregorianDate<UTCOffset> round(const GregorianDate<UTCOffset>& date, char leading, char field, int decimals,
                               const TAImUTCModel& model);
// The local fields with the offset in force are rounded as an offset date; the
// zone, offset and name are copied unchanged.
GregorianDate<LocalTime> round(const GregorianDate<LocalTime>& date, char leading, char field, int decimals,
                               const TAImUTCModel& model);
// The minute's UTC day is the Gregorian day of the Julian-calendar day; the
// next day is taken in the Julian calendar.
JulianCalendarDate<UTC> round(const JulianCalendarDate<UTC>& date, char leading, char field, int decimals,
                              const TAImUTCModel& model);
JulianCalendarDate<UTCOffset> round(const JulianCalendarDate<UTCOffset>& date, char leading, char field, int decimals,
                                    const TAImUTCModel& model);

// Leading field 'Y'.
GregorianDate<UTC> round(const GregorianDate<UTC>& date, char field, int decimals, const TAImUTCModel& model);
GregorianDate<UTCOffset> round(const GregorianDate<UTCOffset>& date, char field, int decimals,
                               const TAImUTCModel& model);
GregorianDate<LocalTime> round(const GregorianDate<LocalTime>& date, char field, int decimals,
                               const TAImUTCModel& model);
JulianCalendarDate<UTC> round(const JulianCalendarDate<UTC>& date, char field, int decimals, const TAImUTCModel& model);
JulianCalendarDate<UTCOffset> round(const JulianCalendarDate<UTCOffset>& date, char field, int decimals,
                                    const TAImUTCModel& model);

} // namespace ambrix

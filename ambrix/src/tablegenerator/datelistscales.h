// What the table's date lists share: the time-scale family of a time-scale
// text, the calendar family of a date kind, the refusal of a pair without a
// routine, a civil-time date's fields brought to UTC, the Gregorian date of a
// calendar date, a Julian day or a Gregorian date of any scale brought to TT
// with the applied models, and a Julian-day text read.
#pragma once

#include "config/appliedmodel.h"
#include "tablegenerator/generatorvectordate.h"
#include "timescale/converttimescalemodels.h"
#include "timescale/datetexts.h"
#include "timescale/taimutcmodel.h"
#include "timescale/timezonemodel.h"
#include "timescale/ttmtdbmodels.h"
#include "timescale/ut1mttmodels.h"
#include "timescale/utcoffset.h"
#include "units/unitbase.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace ambrix::tablegenerator::datelist {

inline bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// "UTC" for every civil time scale (UTC, UTC offsets, local time), else the text.
inline std::string timeScaleFamily(const std::string& timescale)
{
    if (startsWith(timescale, "UTC") || startsWith(timescale, "LocalTime:"))
        return "UTC";
    return timescale;
}

inline std::string calendarFamily(const std::string& unit)
{
    return unit == "Iso8601" ? std::string("GregorianDate") : unit;
}

[[noreturn]] inline void throwUnsupported(const std::string& timescale, const std::string& unit)
{
    throw std::logic_error("ambrix does not support this timescale " + timescale + " with the calendar system " +
                           unit);
}

template <class D>
inline constexpr bool isUTCDate = std::is_same_v<internal::calendarScale<D>, UTC>;

template <class D>
inline constexpr bool isGregorian = internal::CalendarDateTraits<D>::isGregorian;

// Gregorian date of a calendar date in its own scale (the same instant).
template <class D>
auto toGregorian(const D& date)
{
    if constexpr (isGregorian<D>)
        return date;
    else
        return date.toGregorianDate();
}

// A UTC-family date's fields in the civil time named by the time-scale text,
// brought to UTC (an offset, or the offset in force in a time zone).
template <class D>
D civilToUTC(const AppliedModel& model, const decltype(std::declval<D>().data())& fields, const std::string& timescale)
{
    if (timescale == "UTC")
        return D(fields, UTC());
    using DOffset = internal::withScale<D, UTCOffset>;
    UTCOffset offset;
    if (startsWith(timescale, "LocalTime:")) {
        const std::string zone = timescale.substr(10);
        // The zone model reads Gregorian fields: a Julian-calendar date gives those of the same day.
        const auto asTT = internal::relabel<internal::withScale<D, TT>>(D(fields, UTC()));
        const GregorianCalendarDateRaw gregorian = toGregorian(asTT).data();
        offset = model.getSafeTimeZone().parseLocalTime(gregorian, zone).getUTCOffset();
    } else {
        offset = GeneratorVectorDate::parseUTCOffset(timescale);
    }
    return convertTimeScale(DOffset(fields, offset), UTC());
}

// A Julian day of a scale in TT, with the applied models.
inline JulianDay<double, TT> toTT(const JulianDay<double, TT>& date, const AppliedModel&) { return date; }

inline JulianDay<double, TT> toTT(const JulianDay<double, TDB>& date, const AppliedModel& model)
{
    const double ttMinusTdb = model.getSafeGeocentricTTmTDB().compute(date).data();
    ensureWellFormated(date.data());
    return JulianDay<double, TT>(date.data(), TT()) + ScalarQuantity<double, Day>(ttMinusTdb / 86400.0, Day());
}

inline JulianDay<double, TT> toTT(const JulianDay<double, UT1>& date, const AppliedModel& model)
{
    return convertTimeScale(date, TT(), model.getSafeUT1mTT());
}

// A Gregorian date of a scale in TT.
template <class TS>
inline JulianDay<double, TT> gregorianToTT(const GregorianDate<TS>& date, const AppliedModel& model)
{
    if constexpr (std::is_same_v<TS, UTC>) {
        return toCompliantJulianDay(date, model);
    } else {
        JulianDay<double, TS> day;
        convertGregorianDateToJulianDay<double, TS>(date, day);
        return toTT(day, model);
    }
}

template <class TS>
JulianDay<double, TS> readJulianDay(std::string_view text)
{
    double whole = 0.0, fraction = 0.0;
    parseJulianDay(text, whole, fraction);
    return JulianDay<double, TS>(makeJulianDayRaw(whole, fraction), TS());
}

} // namespace ambrix::tablegenerator::datelist

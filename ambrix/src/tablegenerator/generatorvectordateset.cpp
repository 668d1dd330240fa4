/*
 * Turns an explicit set of date texts into dates in TT, one result per text and in the same order.
 * getVectorDates checks the set, then builds a key from the unit and time scale and looks up the
 * converter instantiated for that calendar and scale. The converter reads each text into a typed
 * date or Julian day and brings it to TT with the model, mostly in parallel blocks of rows. Errors
 * leave as exceptions, so a caller gets the whole set or nothing.
 */
#include "tablegenerator/generatorvectordate.h"

#include "base/exceptions.h"
#include "config/appliedmodel.h"
#include "tablegenerator/datelistscales.h"
#include "tablegenerator/rowblocks.h"
#include "timescale/datetexts.h"

#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace ambrix {

namespace tablegenerator {

using datelist::calendarFamily;
using datelist::civilToUTC;
using datelist::gregorianToTT;
using datelist::isGregorian;
using datelist::isUTCDate;
using datelist::readJulianDay;
using datelist::throwUnsupported;
using datelist::timeScaleFamily;
using datelist::toGregorian;
using datelist::toTT;

// ---------------------------------------------------------------------------
// Explicit sets

template <class D>
void GeneratorVectorDate::checkCalendarUnit(const SetDate& dates)
{
    // The test is only compiled for Julian calendar types; for Gregorian ones this function is
    // empty.
    if constexpr (!isGregorian<D>) {
        if (dates.unit == "GregorianDate")
            throw internalErrorIn("GeneratorVectorDate::getProcessedCalendarDates",
                                  "unit 'GregorianDate' is not compatible with the type JulianCalendarDate");
    }
}

// Reads the texts into calendar dates in the scale of D, with no conversion between scales. The
// local-time path of getVectorDatesCalendarDate uses it as its first pass.
template <class D>
std::vector<D> GeneratorVectorDate::getProcessedCalendarDates(const SetDate& dates)
{
    // Checked once before the loop, so a wrong unit is reported even when the set is empty.
    checkCalendarUnit<D>(dates);
    std::vector<D> result;
    result.reserve(dates.value.size());
    for (const std::string_view text : dates.value)
        result.push_back(readCalendarDate<D>(dates, text));
    return result;
}

// Reads one text. The seconds stay text until readSecondsText, while the other fields are parsed
// straight to integers.
template <class D>
D GeneratorVectorDate::readCalendarDate(const SetDate& dates, std::string_view text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    std::string seconds;
    // A Gregorian D alone does not select the spaced format: with unit Iso8601 it still takes the
    // ISO branch, as Julian calendar types do for every unit.
    if (isGregorian<D> && dates.unit == "GregorianDate")
        parseSpacedGregorianDate(text, year, month, day, hour, minute, seconds);
    else
        parseISO8601Date(text, year, month, day, hour, minute, seconds, dates.unit);
    return internal::makeCalendarDate<D>(year, month, day, hour, minute, readSecondsText(seconds));
}

template <class TS>
GeneratorVectorDate::VectorDates GeneratorVectorDate::getVectorDatesJulianDays(const SetDate& dates,
                                                                               const AppliedModel& model)
{
    // Read and converted in blocks of rows: the first text that does not read
    // is the one reported, as in one pass.
    VectorDates result(dates.value.size());
    // The result is sized beforehand and each block writes only its own indexes, so blocks need no
    // locking and the order of the texts is kept.
    forRowBlocks(parallelPolicy, dates.value.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            result[k] = toTT(readJulianDay<TS>(dates.value[k]), model);
    });
    return result;
}

template <class D>
GeneratorVectorDate::VectorDates GeneratorVectorDate::getVectorDatesCalendarDate(const SetDate& dates,
                                                                                 const AppliedModel& model)
{
    using TS = internal::calendarScale<D>;
    // True at compile time for TT, TDB and UT1 dates. A UTC type comes here only when the scale is
    // exactly "UTC"; any other scale name served by a UTC type takes the separate passes below.
    if (!isUTCDate<D> || dates.timescale == "UTC") {
        // Each text read, made a date and converted to TT in blocks of rows,
        // the first text that does not read reported, as in one pass.
        checkCalendarUnit<D>(dates);
        VectorDates result(dates.value.size());
        forRowBlocks(parallelPolicy, dates.value.size(), [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k) {
                D date = readCalendarDate<D>(dates, dates.value[k]);
                if constexpr (isUTCDate<D>)
                    date = civilToUTC<D>(model, date.data(), dates.timescale);
                // Julian calendar dates are first rewritten in the Gregorian calendar, since
                // gregorianToTT is the single conversion used for both calendars.
                result[k] = gregorianToTT(toGregorian(date), model);
            }
        });
        return result;
    }
    // All texts are read before the first civil time is converted, so an unreadable text anywhere
    // in the set is reported ahead of a conversion error on an earlier row.
    std::vector<D> calendar = getProcessedCalendarDates<D>(dates);
    // Other types never reach this point at run time, but the function is still compiled for them,
    // hence the compile-time guard around civilToUTC.
    if constexpr (isUTCDate<D>) {
        for (D& date : calendar)
            date = civilToUTC<D>(model, date.data(), dates.timescale);
    }
    return toJulianDay<double, TS>(calendar, TT(), model, parallelPolicy);
}

// Entry point for explicit sets. The order of the checks decides which error is seen: outside JD,
// an unknown unit is reported before an empty set, and an empty set before a startHour. For
// startHour only its presence matters; the value is not read.
GeneratorVectorDate::VectorDates GeneratorVectorDate::getVectorDates(const SetDate& dates, const AppliedModel& model,
                                                                     const std::optional<std::string>& startHour)
{
    const char* const emptySet = "The set of dates should have least one element";
    const char* const withStartHour = "set of dates cannot be combined with 'startHour' ";
    if (dates.unit == "JD") {
        if (dates.value.empty())
            throw std::runtime_error(emptySet);
        if (startHour)
            throw std::runtime_error(withStartHour);
        if (dates.timescale == "UTC")
            throw std::runtime_error("JD is not supported in UTC");
    } else {
        if (dates.unit != "GregorianDate" && dates.unit != "Iso8601" && dates.unit != "JulianCalendarDate")
            throw std::logic_error("Unknown unit date (getVectorDates): " + dates.unit);
        if (dates.value.empty())
            throw std::runtime_error(emptySet);
        if (startHour)
            throw std::runtime_error(withStartHour);
    }
    using Converter = VectorDates (GeneratorVectorDate::*)(const SetDate&, const AppliedModel&);
    // Built once, on the first call, and shared afterwards. Keys hold families rather than raw
    // names: Iso8601 has no entry of its own and must be mapped by calendarFamily to one of the
    // two calendars. There is no "JD+UTC" entry either, so a JD set whose scale falls in the UTC
    // family ends in throwUnsupported. A new calendar or scale needs its entry here.
    static const std::map<std::string, Converter> converters = {
        {"JD+TDB", &GeneratorVectorDate::getVectorDatesJulianDays<TDB>},
        {"JD+TT", &GeneratorVectorDate::getVectorDatesJulianDays<TT>},
        {"JD+UT1", &GeneratorVectorDate::getVectorDatesJulianDays<UT1>},
        {"GregorianDate+TDB", &GeneratorVectorDate::getVectorDatesCalendarDate<GregorianDate<TDB>>},
        {"GregorianDate+TT", &GeneratorVectorDate::getVectorDatesCalendarDate<GregorianDate<TT>>},
        {"GregorianDate+UTC", &GeneratorVectorDate::getVectorDatesCalendarDate<GregorianDate<UTC>>},
        {"GregorianDate+UT1", &GeneratorVectorDate::getVectorDatesCalendarDate<GregorianDate<UT1>>},
        {"JulianCalendarDate+TDB", &GeneratorVectorDate::getVectorDatesCalendarDate<JulianCalendarDate<TDB>>},
        {"JulianCalendarDate+TT", &GeneratorVectorDate::getVectorDatesCalendarDate<JulianCalendarDate<TT>>},
        {"JulianCalendarDate+UTC", &GeneratorVectorDate::getVectorDatesCalendarDate<JulianCalendarDate<UTC>>},
        {"JulianCalendarDate+UT1", &GeneratorVectorDate::getVectorDatesCalendarDate<JulianCalendarDate<UT1>>},
    };
    const auto converter = converters.find(calendarFamily(dates.unit) + "+" + timeScaleFamily(dates.timescale));
    // throwUnsupported has to leave by an exception, because the next statement dereferences the
    // iterator.
    if (converter == converters.end())
        throwUnsupported(dates.timescale, dates.unit);
    return (this->*(converter->second))(dates, model);
}

// The template body lives in this source file, so other translation units can link only against
// the types instantiated here. The converters need no such list, as taking their addresses in the
// map instantiates them.
#define AMBRIX_CALENDAR_MEMBERS(D)                                                                                   \
    template std::vector<D> GeneratorVectorDate::getProcessedCalendarDates<D>(const SetDate&);
AMBRIX_CALENDAR_MEMBERS(GregorianDate<TT>)
AMBRIX_CALENDAR_MEMBERS(GregorianDate<TDB>)
AMBRIX_CALENDAR_MEMBERS(GregorianDate<UT1>)
AMBRIX_CALENDAR_MEMBERS(GregorianDate<UTC>)
AMBRIX_CALENDAR_MEMBERS(JulianCalendarDate<TT>)
AMBRIX_CALENDAR_MEMBERS(JulianCalendarDate<TDB>)
AMBRIX_CALENDAR_MEMBERS(JulianCalendarDate<UT1>)
AMBRIX_CALENDAR_MEMBERS(JulianCalendarDate<UTC>)
#undef AMBRIX_CALENDAR_MEMBERS

} // namespace tablegenerator

} // namespace ambrix

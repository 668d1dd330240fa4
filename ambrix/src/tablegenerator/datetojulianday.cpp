/*
 * Converts calendar dates to TT Julian days, either one date given as text or a whole vector of
 * typed dates. The text form goes through the set and range routines of GeneratorVectorDate, so a
 * single date follows the rules of a table's dates. The vector form fills its result by index in
 * row blocks, which may run under a parallel policy. A separate path takes UTC to TAI and adds the
 * constant offset to TT.
 */
#include "tablegenerator/generatorvectordate.h"

#include "config/appliedmodel.h"
#include "tablegenerator/datelistscales.h"
#include "tablegenerator/rowblocks.h"
#include "timescale/datetexts.h"
#include "timescale/taimutcmodel.h"

#include <exception>
#include <string>
#include <type_traits>

namespace ambrix {

namespace tablegenerator {

using datelist::gregorianToTT;
using datelist::timeScaleFamily;
using datelist::toGregorian;

} // namespace tablegenerator

namespace {

// Whether a civil-time calendar date text names an instant inside a leap second
// (seconds 60 or more). A text that does not read is left to the normal path.
bool isInsideLeapSecond(const tablegenerator::GeneratorVectorDate::StartDate& date)
{
    // A JD text has no seconds field that could reach 60, so it leaves here.
    if (date.unit != "GregorianDate" && date.unit != "Iso8601" && date.unit != "JulianCalendarDate")
        return false;
    if (tablegenerator::timeScaleFamily(date.timescale) != "UTC")
        return false;
    try {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0;
        std::string seconds;
        tablegenerator::GeneratorVectorDate::parseDate(date, year, month, day, hour, minute, seconds);
        // A text with seconds 60.5 gives true, one with 59.9 gives false.
        return readSecondsText(seconds) >= 60.0;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

JulianDay<double, TT> toJulianDay(const std::string& value, const std::string& unit, const std::string& timescale,
                                  const AppliedModel& model)
{
    using tablegenerator::GeneratorVectorDate;
    GeneratorVectorDate generator;
    const GeneratorVectorDate::StartDate date{value, unit, timescale};
    // A sequence refuses to start inside a leap second, because it could not step
    // from there; one date has no step, so it converts as the explicit set of
    // that date does.
    if (isInsideLeapSecond(date))
        return generator.getVectorDates(GeneratorVectorDate::SetDate{{value}, unit, timescale}, model).front();
    return generator.getDate(date, model);
}

template <class T, class From, class To, class D>
std::vector<JulianDay<T, To>> toJulianDay(const std::vector<D>& dates, const To&, const AppliedModel& model,
                                          const std::optional<execution::parallel_policy>& policy)
{
    static_assert(std::is_same_v<T, double> && std::is_same_v<To, TT>, "calendar dates convert to TT in double");
    // From appears in no argument and cannot be deduced, so a caller could name a scale other than
    // that of D; this stops it at compile time.
    static_assert(std::is_same_v<internal::calendarScale<D>, From>, "the dates are in the scale From");
    // Sized up front so that each block writes its own indices and the order of the dates does not
    // depend on the blocks.
    std::vector<JulianDay<T, To>> result(dates.size());
    tablegenerator::forRowBlocks(policy, dates.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            result[k] = tablegenerator::gregorianToTT(tablegenerator::toGregorian(dates[k]), model);
    });
    return result;
}

JulianDay<double, TT> toCompliantJulianDay(const GregorianDate<UTC>& date, const AppliedModel& model)
{
    JulianDay<double, TAI> tai;
    model.getSafeTAImUTC().compute(date, tai);
    ensureWellFormated(tai.data());
    const auto parts = tai.data();
    // TT is TAI plus 32.184 s, about 0.0003725 day. Only the second part changes, so the split of
    // the day into two doubles is kept.
    return JulianDay<double, TT>(makeJulianDayRaw(parts[0], parts[1] + 32.184 / 86400.0), TT());
}

// The template's body stands in this source, so callers elsewhere link only to the combinations
// listed here; a further calendar type or scale needs its own line.
#define AMBRIX_TOJULIANDAY(D, TS)                                                                                     \
    template std::vector<JulianDay<double, TT>> toJulianDay<double, TS, TT, D>(                                     \
        const std::vector<D>&, const TT&, const AppliedModel&, const std::optional<execution::parallel_policy>&);
AMBRIX_TOJULIANDAY(GregorianDate<TT>, TT)
AMBRIX_TOJULIANDAY(GregorianDate<TDB>, TDB)
AMBRIX_TOJULIANDAY(GregorianDate<UT1>, UT1)
AMBRIX_TOJULIANDAY(GregorianDate<UTC>, UTC)
AMBRIX_TOJULIANDAY(JulianCalendarDate<TT>, TT)
AMBRIX_TOJULIANDAY(JulianCalendarDate<TDB>, TDB)
AMBRIX_TOJULIANDAY(JulianCalendarDate<UT1>, UT1)
AMBRIX_TOJULIANDAY(JulianCalendarDate<UTC>, UTC)
#undef AMBRIX_TOJULIANDAY

} // namespace ambrix

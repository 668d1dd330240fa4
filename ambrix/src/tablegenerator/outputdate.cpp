/*
 * Turns TT Julian days into a column of cells, each a date or, for the unit "HM", a time of day.
 * The constructor checks the unit and fills three tables that lead from a time scale to a
 * conversion function; compute picks the table from typeName_ and the entry from timeScale_. UTC
 * offsets and local zones are not in the tables, so computeCalendarDate reads them out of the
 * scale's name. Conversions run through convertDates in blocks, except local time, which is a
 * plain loop. vcompute hands the finished column to the result.
 */
#include "tablegenerator/outputdate.h"

#include "base/fileutils.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "tablegenerator/generatorvectordate.h"
#include "tablegenerator/rowblocks.h"
#include "timescale/converttimescalemodels.h"
#include "timescale/juliandayconversion.h"
#include "timescale/taimutcmodel.h"
#include "timescale/timezonemodel.h"
#include "timescale/utcoffset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace ambrix::tablegenerator {

namespace {

// Maps the requested unit to the column unit; only "GregorianDate" changes, to "YMDhms". The
// sorted keys also give the refusal message in the constructor its order.
const std::map<std::string, std::string>& acceptedDateUnits()
{
    static const std::map<std::string, std::string> units = {
        {"GregorianDate", "YMDhms"}, {"HM", "HM"},   {"HMS", "HMS"},   {"Iso8601", "Iso8601"}, {"JD", "JD"},
        {"JulianCalendarDate", "JulianCalendarDate"}, {"YMD", "YMD"}, {"YMDh", "YMDh"}, {"YMDhm", "YMDhm"},
        {"YMDhms", "YMDhms"}};
    return units;
}

// [[noreturn]] lets computeCalendarDate end on this call without returning a column.
[[noreturn]] void throwUnknownTimeScale(const std::string& timescale)
{
    throw std::logic_error("Unkown time scale in OutputDate::compute : " + timescale);
}

// TT to TDB or UT1 with the applied model (TT unchanged).
template <class TS>
JulianDay<double, TS> toJulianDayOfScale(const JulianDay<double, TT>& tt, const AppliedModel& models)
{
    // Each branch asks for just the model it needs, so TT works without one. The last branch takes
    // whatever is neither TT nor TDB as UT1, so a new scale needs a branch of its own.
    if constexpr (std::is_same_v<TS, TT>)
        return tt;
    else if constexpr (std::is_same_v<TS, TDB>)
        return convertTimeScale(tt, TDB(), models.getSafeGeocentricTTmTDB());
    else
        return convertTimeScale(tt, UT1(), models.getSafeUT1mTT());
}

// TAI = TT - 32.184 s, on the two parts: (day - 1, fraction + 1 - 32.184 / 86400).
JulianDay<double, TAI> toTAI(const JulianDay<double, TT>& tt)
{
    // The two parts are read separately below, so their form is checked first.
    ensureWellFormated(tt.data());
    // The shift touches the small fraction, not the large day count, which preserves precision.
    // Borrowing a day keeps a fraction of 0 from turning negative: it becomes 0.9996275 rather
    // than -0.0003725.
    return JulianDay<double, TAI>(makeJulianDayRaw(tt.date1() - 1.0, tt.date2() + 0.9996275), TAI());
}

// The model writes a calendar date directly, with no UTC Julian day in between, since a day
// fraction cannot tell a leap second apart from the start of the next day.
GregorianDate<UTC> toUTC(const JulianDay<double, TT>& tt, const AppliedModel& models)
{
    const TAImUTCModel& model = models.getSafeTAImUTC();
    GregorianDate<UTC> utc;
    model.compute(toTAI(tt), utc);
    return utc;
}

// pattern is both input and output: its unit brings in the zone, and the result overwrites it for
// the next call. Calls sharing one pattern must therefore not run at the same time.
GregorianDate<LocalTime> toCompliantDate(const JulianDay<double, TT>& tt, GregorianDate<LocalTime>& pattern,
                                         const AppliedModel& models)
{
    const TimeZoneModel& model = models.getSafeTimeZone();
    GregorianDate<LocalTime> local(nullptr, GregorianCalendarDateRaw{}, pattern.cunit<0>());
    model.compute(toTAI(tt), local);
    pattern = local;
    return pattern;
}

// pattern matters only for UTCOffset, where it holds the offset; the other scales ignore it. UTC
// and its offsets pass through the TAI-UTC model, while TT, TDB and UT1 go through a Julian day of
// their own scale.
template <class TS>
GregorianDate<TS> toGregorian(const JulianDay<double, TT>& tt, const AppliedModel& models, const TS& pattern)
{
    if constexpr (std::is_same_v<TS, UTC>) {
        return toUTC(tt, models);
    } else if constexpr (std::is_same_v<TS, UTCOffset>) {
        return convertTimeScale(toUTC(tt, models), pattern);
    } else {
        GregorianDate<TS> date;
        convertJulianDayToGregorianDate(toJulianDayOfScale<TS>(tt, models), date);
        return date;
    }
}

template <class TS>
JulianCalendarDate<TS> toJulianCalendar(const JulianDay<double, TT>& tt, const AppliedModel& models,
                                        const TS& pattern)
{
    // With an offset, the UTC date changes calendar first and is shifted afterwards; for the other
    // scales the date is already in its final scale when the calendar changes.
    if constexpr (std::is_same_v<TS, UTCOffset>)
        return convertTimeScale(JulianCalendarDate<UTC>::fromGregorianDate(toUTC(tt, models)), pattern);
    else
        return JulianCalendarDate<TS>::fromGregorianDate(toGregorian<TS>(tt, models, pattern));
}

// The time of day of a calendar date as whole hours and minutes ("HM").
template <class D>
ResultCell timeOfDayCell(const D& date)
{
    const auto raw = date.data();
    // Builds an angle in degrees, 15 per hour. At 06:30:30 the hours are 6.508333 and x is 97.625;
    // below, that gives 6 whole hours and 30.5 minutes, so the seconds survive as a fraction of
    // the minutes.
    const double x = ((raw.second / 60.0 + raw.minute) / 60.0 + raw.hour) * 15.0;
    AngleXMRaw value = AngleXMRaw::notSet();
    // NaN seconds make x NaN, and casting NaN to int is undefined, so the value stays notSet().
    if (!std::isnan(x)) {
        const double hours = x / 15.0;
        const double whole = std::trunc(hours);
        value = AngleXMRaw(static_cast<int>(whole), (hours - whole) * 60.0);
    }
    return ResultCell(Angle<double>(Angle<double>::value_type(value), UnitAngle(Unit::eUnit::HM)));
}

// Only "HM" changes the kind of cell. Other units, "YMD" included, keep the complete date with its
// time of day.
template <class D>
ResultCell calendarCell(const std::string& columnUnit, D date)
{
    if (columnUnit == "HM")
        return timeOfDayCell(date);
    return ResultCell(Date<double>(std::move(date)));
}

// The cells convert(date) of every date, made in blocks of dates with a
// policy, each block into a column of its own; the blocks' columns are then
// joined in date order (their values at once, CellColumn::appendRows).
template <class Convert>
CellColumn convertDates(const VectorDates& dates, const std::optional<execution::parallel_policy>& policy,
                        Convert convert)
{
    std::vector<std::pair<std::size_t, CellColumn>> blocks;
    std::mutex blocksMutex;
    // Threads may run this body together, so convert has to leave shared state alone. Each block
    // is filled without the lock, which is held just to store the finished column.
    forRowBlocks(policy, dates.size(), [&](std::size_t begin, std::size_t end) {
        CellColumn block;
        block.reserve(end - begin);
        for (std::size_t k = begin; k < end; ++k)
            block.push_back(convert(dates[k]));
        const std::lock_guard<std::mutex> lock(blocksMutex);
        blocks.emplace_back(begin, std::move(block));
    });
    // Blocks are stored in the order they finish; sorting by first index restores the date order.
    std::sort(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The explicit move is needed because the column is a member of a vector element, which a
    // return would otherwise copy.
    if (blocks.size() == 1)
        return std::move(blocks.front().second);
    CellColumn cells;
    cells.reserve(dates.size());
    for (auto& block : blocks)
        cells.appendRows(std::move(block.second));
    return cells;
}

template <class TS>
CellColumn transformJDTmpl(const VectorDates& dates, const AppliedModel& models,
                           const std::optional<execution::parallel_policy>& policy)
{
    return convertDates(dates, policy, [&models](const JulianDay<double, TT>& date) {
        return ResultCell(Date<double>(toJulianDayOfScale<TS>(date, models)));
    });
}

template <bool Gregorian, class TS>
CellColumn transformCalendarDateTscaleTmpl(const std::string& columnUnit, const VectorDates& dates,
                                           const AppliedModel& models, const TS& pattern,
                                           const std::optional<execution::parallel_policy>& policy)
{
    return convertDates(dates, policy, [&](const JulianDay<double, TT>& date) {
        if constexpr (Gregorian)
            return calendarCell(columnUnit, toGregorian<TS>(date, models, pattern));
        else
            return calendarCell(columnUnit, toJulianCalendar<TS>(date, models, pattern));
    });
}

template <bool Gregorian, class TS>
CellColumn transformCalendarDateTmpl(const std::string& columnUnit, const VectorDates& dates,
                                     const AppliedModel& models, const std::optional<execution::parallel_policy>& policy)
{
    // TT, TDB, UTC and UT1 carry no data, so a default TS() will do as pattern, and the signature
    // fits the TransformCalendar tables.
    return transformCalendarDateTscaleTmpl<Gregorian, TS>(columnUnit, dates, models, TS(), policy);
}

} // namespace

GregorianDate<UTC> convertTTToUTC(const JulianDay<double, TT>& tt, const AppliedModel& models)
{
    return toUTC(tt, models);
}

// The base starts with empty units and formats, which are filled once the requested unit is known
// to be accepted.
OutputDate::OutputDate(OutputFormatRecord format, const std::string& timescale)
    : OutputBase({}, {}, {"Date"}), roundDate_(format.roundDate), isRoundedUnit_(format.date != "YMD")
{
    const std::map<std::string, std::string>& units = acceptedDateUnits();
    const std::map<std::string, std::string> defaults = getDefaultMapFormat();
    const auto found = units.find(format.date);
    if (found == units.end())
        throw std::runtime_error("Format for the Date could only be : " + buildStringFromKeysMap(units) +
                                 " (received : '" + format.date + "')");
    units_ = {found->second};
    // The default format is looked up by the requested unit, not by the column unit:
    // "GregorianDate" uses its own entry rather than that of "YMDhms".
    formats_ = {format.formatDate ? *format.formatDate : defaults.at(format.date)};
    typeName_ = format.date;
    // A time scale already requested through the base takes precedence over the argument.
    if (!requestedTimeScale_)
        timeScale_ = timescale;

    mapTransformJD_ = {{"TT", &transformJDTmpl<TT>}, {"TDB", &transformJDTmpl<TDB>}, {"UT1", &transformJDTmpl<UT1>}};
    mapTransformGregorianDate_ = {{"TT", &transformCalendarDateTmpl<true, TT>},
                                  {"TDB", &transformCalendarDateTmpl<true, TDB>},
                                  {"UTC", &transformCalendarDateTmpl<true, UTC>},
                                  {"UT1", &transformCalendarDateTmpl<true, UT1>}};
    mapTransformJulianCalendarDate_ = {{"TT", &transformCalendarDateTmpl<false, TT>},
                                       {"TDB", &transformCalendarDateTmpl<false, TDB>},
                                       {"UTC", &transformCalendarDateTmpl<false, UTC>},
                                       {"UT1", &transformCalendarDateTmpl<false, UT1>}};
}

OutputDate::~OutputDate() = default;

CellColumn OutputDate::computeCalendarDate(const VectorDates& dates, const AppliedModel& models,
                                           const std::map<std::string, TransformCalendar>& table, bool gregorian,
                                           const std::optional<execution::parallel_policy>& policy) const
{
    const std::string& columnUnit = units_.front();
    // The exact lookup must come before the prefix test: plain "UTC" also starts with "UTC" and
    // would otherwise reach the offset parser.
    const auto found = table.find(timeScale_);
    if (found != table.end())
        return found->second(columnUnit, dates, models, policy);
    if (timeScale_.rfind("UTC", 0) == 0) {
        const UTCOffset offset = GeneratorVectorDate::parseUTCOffset(timeScale_);
        if (gregorian)
            return transformCalendarDateTscaleTmpl<true, UTCOffset>(columnUnit, dates, models, offset, policy);
        return transformCalendarDateTscaleTmpl<false, UTCOffset>(columnUnit, dates, models, offset, policy);
    }
    static const std::string localTime = "LocalTime:";
    if (timeScale_.rfind(localTime, 0) == 0) {
        if (!gregorian)
            throw std::runtime_error(timeScale_ + " is not supported with " + typeName_);
        const TimeZoneModel& model = models.getSafeTimeZone();
        // The zone is parsed once, from the text after the prefix, and then travels from date to
        // date inside pattern. That shared pattern is why this loop ignores the policy.
        const LocalTime zone(model.parseTimeZone(timeScale_.substr(localTime.size())));
        GregorianDate<LocalTime> pattern(nullptr, GregorianCalendarDateRaw{}, zone);
        CellColumn cells;
        cells.reserve(dates.size());
        for (const JulianDay<double, TT>& date : dates)
            cells.push_back(calendarCell(columnUnit, toCompliantDate(date, pattern, models)));
        return cells;
    }
    throwUnknownTimeScale(timeScale_);
}

CellColumn OutputDate::compute(const VectorDates& dates, const AppliedModel& models) const
{
    return compute(dates, models, std::nullopt);
}

CellColumn OutputDate::compute(const VectorDates& dates, const AppliedModel& models,
                               const std::optional<execution::parallel_policy>& policy) const
{
    // The choice rests on typeName_, the unit as requested; names other than the two tested here,
    // "HM" among them, take the Gregorian path.
    if (typeName_ == "JulianCalendarDate")
        return computeCalendarDate(dates, models, mapTransformJulianCalendarDate_, false, policy);
    if (typeName_ == "JD") {
        // Tested ahead of the lookup so that "UTC" gets its own std::runtime_error instead of the
        // std::logic_error for an unknown scale. An offset such as "UTC+01:00" does get the
        // latter.
        if (timeScale_ == "UTC")
            throw std::runtime_error("Julian Date may not be expressed in UTC (leap-second problem) ");
        const auto found = mapTransformJD_.find(timeScale_);
        if (found == mapTransformJD_.end())
            throwUnknownTimeScale(timeScale_);
        return found->second(dates, models, policy);
    }
    return computeCalendarDate(dates, models, mapTransformGregorianDate_, true, policy);
}

ResultCell OutputDate::compute(const JulianDay<double, TT>& date, const AppliedModel& models) const
{
    // Builds a list and a column for a single date, so the list form suits many dates better.
    return compute(VectorDates{date}, models).cell(0);
}

ResultCell OutputDate::getInvalidEntry() const
{
    if (typeName_ == "JD")
        return ResultCell(Date<double>(JulianDay<double, TT>()));
    return ResultCell(Date<double>(GregorianDate<TT>()));
}

void OutputDate::vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates&, const AppliedModel& models,
                          VectorResultComputation& result) const
{
    CellColumn cells = compute(dates, models, engine.getParallelPolicy());
    // An absent roundDate_ counts as true. isRoundedUnit_ plays no part here and is only reported
    // by its getter.
    result.emplaceBack(cells, getInvalidEntry(), std::nullopt, roundDate_.value_or(true));
}

} // namespace ambrix::tablegenerator

/*
 * Turns date requests into lists of TT Julian days with their bounds. getVectorBoundDates checks
 * units and scales of a range and picks a routine by calendar and time scale; the routine reads
 * the texts, steps in its own scale and converts to TT last. Reading start, step and end raises
 * precisionSecond, which sets the rounding of the dates and how closely the end must be met, so
 * reading comes before stepping. The routines then set it back to 0, and calendar ranges also
 * leave the hours of their first day in firstDayHours.
 */
#include "tablegenerator/generatorvectordate.h"

#include "base/exceptions.h"
#include "config/appliedmodel.h"
#include "tablegenerator/datelistscales.h"
#include "tablegenerator/rowblocks.h"
#include "timescale/converttimescalemodels.h"
#include "timescale/datetexts.h"
#include "timescale/calendarsequencetypes.h"
#include "timescale/makesequenceroundeddates.h"
#include "timescale/makevectordates.h"
#include "timescale/rounddate.h"
#include "timescale/sequencestep.h"
#include "timescale/taimutcmodel.h"
#include "timescale/timezonemodel.h"
#include "timescale/ttmtdbmodels.h"
#include "timescale/ut1mttmodels.h"
#include "timescale/utcoffset.h"
#include "units/unitbase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <locale>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ambrix {

namespace tablegenerator {

using datelist::calendarFamily;
using datelist::civilToUTC;
using datelist::gregorianToTT;
using datelist::isUTCDate;
using datelist::readJulianDay;
using datelist::throwUnsupported;
using datelist::timeScaleFamily;
using datelist::toGregorian;
using datelist::toTT;

namespace {

const char* const emptyListMessage =
    "The end date must be after the start date or the number of step must be positive ";

// Year and month, compared together.
template <class D>
int monthIndex(const D& date)
{
    // Neighbouring months differ by 1 across a year's end too: December 2023 gives 24287 and
    // January 2024 gives 24288.
    const auto raw = date.data();
    return raw.year * 12 + (raw.month - 1);
}

// Lexicographic order of the six fields.
template <class D>
bool fieldsLess(const D& a, const D& b)
{
    using Raw = decltype(a.data());
    return internal::CalendarDateHelper<Raw>::cmplt(a.data(), b.data());
}

// The stepped list's step in seconds, when its unit is one of the four decimal ones.
double stepInSeconds(const ConfigTableGeneratorDateRecords::Step& step)
{
    if (step.unit == "Day")
        return std::fabs(step.value) * 86400.0;
    if (step.unit == "Hour")
        return std::fabs(step.value) * 3600.0;
    if (step.unit == "Minute")
        return std::fabs(step.value) * 60.0;
    if (step.unit == "Second")
        return std::fabs(step.value);
    // NaN marks a unit other than the four above; computePrecisionStep then skips its rule on
    // seconds.
    return std::nan("");
}

// The decimals of a seconds or Julian-day text: the characters after its first
// point up to the first blank after it (0 without a point).
int decimalsAfterPoint(std::string_view text)
{
    // Trailing zeros count: 30.500 gives 3 although its value needs one decimal.
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos)
        return 0;
    std::size_t end = point + 1;
    // The cast is required because isspace is undefined for negative char values.
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    return static_cast<int>(end - point - 1);
}

// Step units per day of a decimal step unit name (0 for another name).
double unitsPerDay(const std::string& unit)
{
    if (unit == "Day")
        return 1.0;
    if (unit == "Hour")
        return 24.0;
    if (unit == "Minute")
        return 1440.0;
    if (unit == "Second")
        return 86400.0;
    // getMonthBlock divides by this result. Another unit makes its step infinite, or NaN for a
    // zero step, and its finiteness test then drops the bound.
    return 0.0;
}

} // namespace

// ---------------------------------------------------------------------------
// Texts

void GeneratorVectorDate::parseSpacedGregorianDate(std::string_view text, int& year, int& month, int& day,
                                                   int& hour, int& minute, std::string& seconds)
{
    internal::parseSpacedGregorianText(text, year, month, day, hour, minute, seconds);
}

void GeneratorVectorDate::parseDate(const StartDate& date, int& year, int& month, int& day, int& hour, int& minute,
                                    std::string& seconds)
{
    // The seconds stay text in both branches, so that their decimals can still be counted
    // afterwards.
    if (date.unit == "GregorianDate")
        parseSpacedGregorianDate(date.value, year, month, day, hour, minute, seconds);
    else
        parseISO8601Date(date.value, year, month, day, hour, minute, seconds, date.unit);
}

UTCOffset GeneratorVectorDate::parseUTCOffset(const std::string& text)
{
    const int seconds = internal::parseUTCOffsetSeconds(text);
    // Integer division truncates toward zero, so both parts carry the sign: -19800 s gives -5
    // hours and -30 minutes.
    return UTCOffset(seconds / 3600, (seconds % 3600) / 60);
}

void GeneratorVectorDate::computePrecisionSecond(const std::string& seconds)
{
    // The value is raised and never lowered: after texts with 1 and 3 decimals the range works
    // with 3, whichever was read first.
    precisionSecond = std::max(precisionSecond, decimalsAfterPoint(seconds));
}

void GeneratorVectorDate::computePrecisionStep(const Step& step)
{
    // The fractional part of the step written with three significant digits.
    const double fraction = std::fabs(step.value) - std::floor(std::fabs(step.value));
    // A step of 1.25 has the fraction 0.25 and asks for 2 decimals. A whole step prints as 0, has
    // no point and asks for none.
    if (std::isfinite(fraction)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3g", fraction);
        computePrecisionSecond(text);
    }
    // Three significant digits of the step in seconds (0.864 s: 3, 90 s: 1).
    const double seconds = stepInSeconds(step);
    if (std::isfinite(seconds) && seconds > 0.0) {
        // A step of 0.00001 Day is 0.864 s; its log10 is about -0.06 with floor -1, so 2 + 1 = 3
        // decimals. A 1.5 Hour step is 5400 s and gives 2 - 3 = -1, held at 0. The upper limit is
        // 9.
        const double decimals = 2.0 - std::floor(std::log10(seconds));
        const int digits = decimals < 0.0 ? 0 : (decimals > 9.0 ? 9 : static_cast<int>(decimals));
        if (digits > precisionSecond)
            precisionSecond = digits;
    }
}

// ---------------------------------------------------------------------------
// Start dates

template <class D>
D GeneratorVectorDate::getStartDate(const AppliedModel& model, const StartDate& date,
                                    const std::optional<std::string>& startHour)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    std::string seconds;
    parseDate(date, year, month, day, hour, minute, seconds);
    // startHour overrides fields from the left: "6" changes the hour, "6 30" also the minute, "6
    // 30 15.5" the seconds as well. Fields it does not give keep the date's own values.
    if (startHour) {
        std::istringstream fields(*startHour);
        // Without the classic locale, digit grouping in a global locale could change how the
        // numbers are read.
        fields.imbue(std::locale::classic());
        // Read into locals, because a failed numeric extraction stores 0 in its target and would
        // wipe out the value taken from the date.
        int h = 0, m = 0;
        std::string s;
        if (fields >> h) {
            hour = h;
            if (fields >> m) {
                minute = m;
                if (fields >> s)
                    seconds = s;
            }
        }
    }
    const double second = readSecondsText(seconds);
    // Measured on the text that won, after any override: once read as a double, 15.5 and 15.500
    // are the same.
    computePrecisionSecond(seconds);
    if constexpr (isUTCDate<D>)
        return civilToUTC<D>(model, D(year, month, day, hour, minute, second, UTC()).data(), date.timescale);
    else
        return internal::makeCalendarDate<D>(year, month, day, hour, minute, second);
}

// ---------------------------------------------------------------------------
// Calendar sequences

namespace {

// The calendar dates of the Julian days of the scale of DScale, each rounded
// on the seconds to the given decimals and labelled as Out, in blocks of days
// with a policy: element by element, the dates makeSequenceRoundedDates (Out
// a UTC date, DScale its TAI-labelled twin) and makeVectorDates then round
// (DScale = Out) make from the same days.
template <class Out, class DScale>
std::vector<Out> roundedDatesOfDays(const std::vector<JulianDay<double, internal::calendarScale<DScale>>>& days,
                                    int digits, const std::optional<execution::parallel_policy>& policy)
{
    using Day = JulianDay<double, internal::calendarScale<DScale>>;
    // Sized first, so that each block writes its own slice from begin on. Blocks running side by
    // side never touch the same element, and the order of the dates does not depend on the policy.
    std::vector<Out> out(days.size());
    forRowBlocks(policy, days.size(), [&](std::size_t begin, std::size_t end) {
        const std::vector<Day> part(days.begin() + static_cast<std::ptrdiff_t>(begin),
                                    days.begin() + static_cast<std::ptrdiff_t>(end));
        const std::vector<DScale> dates = internal::fromJulianDaysOfScale<DScale>(part);
        for (std::size_t k = 0; k < dates.size(); ++k) {
            if constexpr (std::is_same_v<Out, DScale>)
                out[begin + k] = round(dates[k], 'Y', 's', digits);
            else
                out[begin + k] = internal::relabel<Out>(round(dates[k], 'Y', 's', digits));
        }
    });
    return out;
}

// The stepped days of a calendar sequence (E: a count or the end date), with
// the checks and failures of makeSequenceRoundedDates (a UTC date) or
// makeVectorDates, in their order; then its rounded dates (roundedDatesOfDays).
// The end is reached by a date equal to it at the rounding's decimals, so the
// rows end on the end date whenever a rounded date prints as it.
template <class D, class E>
std::vector<D> steppedCalendarDates(const D& start, E endOrCount, const ConfigTableGeneratorDateRecords::Step& step,
                                    int digits, const std::optional<execution::parallel_policy>& policy)
{
    const Unit::eUnit unit = Unit::getUnitFromName(step.unit);
    if constexpr (isUTCDate<D>) {
        using DTAI = internal::withScale<D, TAI>;
        // The UTC fields are stepped as if they were TAI, which has no leap seconds, so a day
        // counts 86400 s and a daily step keeps the time of day: noon on 2016-12-31 plus 1 Day is
        // noon on 2017-01-01, though 86401 s pass between them. A second of 60 has no counterpart
        // under that label, hence the refusals below.
        std::vector<JulianDay<double, TAI>> days;
        internal::visitStepUnit(step.value, unit, "makeSequenceRoundedDates", [&](const auto& quantity) {
            // These tests sit inside the visitor, so a step that visitStepUnit refuses without
            // calling it is reported before a leap second.
            if constexpr (std::is_same_v<E, int>) {
                if (internal::secondOf(start) >= 60.0)
                    throw std::runtime_error("The starting date of a sequence should not be at a leap second");
                days = makeVectorDates(internal::toJulianDayOfScale(internal::relabel<DTAI>(start)), endOrCount,
                                       quantity);
            } else {
                if (internal::secondOf(start) >= 60.0 || internal::secondOf(endOrCount) >= 60.0)
                    throw std::runtime_error(
                        "The starting or ending date of a sequence should not be at a leap second");
                days = makeVectorDates(internal::toJulianDayOfScale(internal::relabel<DTAI>(start)),
                                       internal::toJulianDayOfScale(internal::relabel<DTAI>(endOrCount)), quantity,
                                       digits);
            }
        });
        return roundedDatesOfDays<D, DTAI>(days, digits, policy);
    } else {
        using TS = internal::calendarScale<D>;
        // TT, TDB and UT1 have no second 60, so these dates are stepped under their own label and
        // need no leap-second test.
        std::vector<JulianDay<double, TS>> days;
        internal::visitStepUnit(step.value, unit, "makeVectorDates", [&](const auto& quantity) {
            const JulianDay<double, TS> first = internal::toJulianDayOfScale(start);
            if constexpr (std::is_same_v<E, int>)
                days = makeVectorDates(first, endOrCount, quantity);
            else
                days = makeVectorDates(first, internal::toJulianDayOfScale(endOrCount), quantity, digits);
        });
        return roundedDatesOfDays<D, D>(days, digits, policy);
    }
}

} // namespace

template <class D>
std::vector<D> GeneratorVectorDate::getCalendarDates(const D& start, const Step& step, int count) const
{
    // Rounds to precisionSecond as it stands at the call, so the decimals of start and step must
    // have been measured before. The overload with an end date depends on it in the same way.
    return steppedCalendarDates(start, count, step, precisionSecond, parallelPolicy);
}

template <class D>
std::vector<D> GeneratorVectorDate::getCalendarDates(const D& start, const Step& step, const D& end) const
{
    return steppedCalendarDates(start, end, step, precisionSecond, parallelPolicy);
}

// The dates of the anchor's month: the anchor and the anchor plus whole steps
// that stay inside that month, up to end (when given) and at most count.
template <class D>
std::vector<D> GeneratorVectorDate::getMonthBlock(const D& anchor, const Step& step, const D* end, int count) const
{
    const auto a = anchor.data();
    std::vector<D> block;
    if (end != nullptr) {
        // The block's end is the earlier of the range's end and the first instant of the next
        // month. An end that is met belongs to the list, so daily steps from 1 January bring in 1
        // February as well; the trimming below removes it.
        const int nextYear = a.month == 12 ? a.year + 1 : a.year;
        const int nextMonth = a.month == 12 ? 1 : a.month + 1;
        const D nextMonthStart = internal::makeCalendarDate<D>(nextYear, nextMonth, 1, 0, 0, 0.0);
        block = getCalendarDates(anchor, step, fieldsLess(*end, nextMonthStart) ? *end : nextMonthStart);
    } else {
        // No month holds more than 31 days: a bound on the dates worth making.
        const double stepDays = std::fabs(step.value) / unitsPerDay(step.unit);
        int n = count;
        if (stepDays > 0.0 && std::isfinite(stepDays)) {
            // A 6 Hour step is 0.25 day, so 32 / 0.25 + 2 = 130 dates are enough for a month, even
            // when thousands are still to be made.
            const double bound = std::floor(32.0 / stepDays) + 2.0;
            if (bound < n)
                n = static_cast<int>(bound);
        }
        block = getCalendarDates(anchor, step, n);
    }
    std::size_t inside = 0;
    // The dates run in one direction, so the first one in another month ends the block. This holds
    // for a backward step too, which leaves the month through its beginning.
    while (inside < block.size() && monthIndex(block[inside]) == monthIndex(anchor))
        ++inside;
    block.resize(inside);
    return block;
}

template <class D>
void GeneratorVectorDate::makeDatesResetEachMonthEndDate(std::vector<D>& dates, const Step& step, const D& end) const
{
    // The caller seeds the list with the start date, whose day and time become the anchor of each
    // month. Start 15 January, step 10 Day, end 1 March: 15 and 25 January, then 15 and 25
    // February; the anchor of 15 March lies past the end and stops the loop.
    if (dates.empty())
        return;
    const auto first = dates.front().data();
    const Unit::eUnit unit = Unit::getUnitFromName(step.unit);
    // Checked before the loop, since an end in a month before the start makes no block and would
    // never reach the step checks of getCalendarDates.
    if (!(std::isfinite(step.value) && step.value > 0.0))
        internal::throwStepWithEndDate(step.value, static_cast<short>(unit));
    dates.clear();
    int year = first.year;
    int month = first.month;
    for (;;) {
        const D anchor = internal::makeCalendarDate<D>(year, month, first.day, first.hour, first.minute, first.second);
        if (fieldsLess(end, anchor)) {
            // The end's own month has its anchor too, even after the end: a day
            // that month lacks fails as it does in any month of the range.
            if (monthIndex(anchor) == monthIndex(end))
                (void)getCalendarDates(anchor, step, 1);
            break;
        }
        const std::vector<D> block = getMonthBlock(anchor, step, &end, 0);
        dates.insert(dates.end(), block.begin(), block.end());
        // The limit applies to the whole list, which a single month's block cannot see, so it is
        // tested after each month.
        if (dates.size() > static_cast<std::size_t>(maxSequenceDates))
            internal::throwTooManyDates(static_cast<double>(dates.size()));
        if (++month == 13) {
            month = 1;
            ++year;
        }
    }
}

template <class D>
void GeneratorVectorDate::makeDatesResetEachMonthCountStep(std::vector<D>& dates, const Step& step, int count) const
{
    // A count of 0 or less leaves the list as it is; getProcessedCalendarDates passes such counts
    // to checkSequenceWithCount itself.
    if (dates.empty() || count <= 0)
        return;
    const auto first = dates.front().data();
    // The full count is checked once here, because the blocks below may ask only for a shortened
    // one.
    internal::checkSequenceWithCount(step.value, static_cast<short>(Unit::getUnitFromName(step.unit)), count);
    const int direction = step.value < 0.0 ? -1 : 1; // a backward step walks the months backwards
    dates.clear();
    int year = first.year;
    int month = first.month;
    // Start 15 January, step -10 Day, count 3: January gives the 15th and the 5th, then the month
    // falls to 0 and becomes December of the year before, whose anchor on the 15th completes the
    // list.
    while (dates.size() < static_cast<std::size_t>(count)) {
        const D anchor = internal::makeCalendarDate<D>(year, month, first.day, first.hour, first.minute, first.second);
        const int missing = count - static_cast<int>(dates.size());
        std::vector<D> block = getMonthBlock<D>(anchor, step, nullptr, missing);
        if (block.empty())
            break; // cannot happen (the anchor keeps its own month); never loop without progress
        if (block.size() > static_cast<std::size_t>(missing))
            block.resize(static_cast<std::size_t>(missing));
        dates.insert(dates.end(), block.begin(), block.end());
        month += direction;
        if (month == 13) {
            month = 1;
            ++year;
        } else if (month == 0) {
            month = 12;
            --year;
        }
    }
}

// Steps 1 to 7 of a calendar range: the list and end bound in the request's scale.
template <class D>
std::pair<std::vector<D>, D> GeneratorVectorDate::getProcessedCalendarDates(
    const StartDate& start, const Step& step, const EndDate& end, const std::optional<std::string>& startHour,
    const AppliedModel& model)
{
    const D first = getStartDate<D>(model, start, startHour);
    const bool reset = step.resetEachMonth.value_or(false);
    computePrecisionStep(step);
    std::vector<D> dates;
    D bound;
    if (const StartDate* endDate = std::get_if<StartDate>(&end)) {
        // Read before any stepping, so that the decimals of the end text count in the rounding as
        // well. startHour overrides the end's time just as it does the start's.
        const D last = getStartDate<D>(model, *endDate, startHour);
        if (reset) {
            dates.push_back(first);
            makeDatesResetEachMonthEndDate(dates, step, last);
            // With a reset the bound is the last date made. Without one it is the requested end,
            // reached or not: 1 to 10 January by 4 Day gives the 1st, 5th and 9th with the bound
            // on the 10th.
            bound = dates.empty() ? last : dates.back();
        } else {
            dates = getCalendarDates(first, step, last);
            bound = last;
        }
    } else {
        const int count = std::get<int>(end);
        if (reset) {
            if (count > 0) {
                dates.push_back(first);
                makeDatesResetEachMonthCountStep(dates, step, count);
            } else {
                // makeDatesResetEachMonthCountStep returns early for such a count, so it is put to
                // the check here.
                internal::checkSequenceWithCount(step.value, static_cast<short>(Unit::getUnitFromName(step.unit)),
                                                 count);
            }
        } else {
            dates = getCalendarDates(first, step, count);
        }
        // For an empty list bound keeps its default value, and getVectorBoundDatesCalendarDate
        // returns before reading it.
        if (!dates.empty())
            bound = dates.back();
    }
    // Cleared for the next range, which would otherwise inherit these decimals.
    precisionSecond = 0;
    if (!dates.empty()) {
        const int firstDay = dates.front().data().day;
        // The hours are those of the request's scale, before the conversion to TT. From 1 January
        // 0 h by 6 Hour the list gets 0, 6, 12 and 18 and stops at the 2nd.
        for (const D& date : dates) {
            const auto raw = date.data();
            if (raw.day != firstDay)
                break;
            firstDayHours.push_back(raw.hour);
        }
    }
    return {std::move(dates), bound};
}

template <class D>
GeneratorVectorDate::DatesAndEnd GeneratorVectorDate::getVectorBoundDatesCalendarDate(
    const StartDate& start, const Step& step, const EndDate& end, const AppliedModel& model,
    const std::optional<std::string>& startHour)
{
    using TS = internal::calendarScale<D>;
    auto [dates, bound] = getProcessedCalendarDates<D>(start, step, end, startHour, model);
    // getVectorBoundDates turns this empty result into its error message.
    if (dates.empty())
        return {};
    VectorDates days = toJulianDay<double, TS>(dates, TT(), model, parallelPolicy);
    // The bound takes the same two conversions as each element in toJulianDay, so a bound that is
    // the last date gives the same TT value.
    return {std::move(days), gregorianToTT(toGregorian(bound), model)};
}

// ---------------------------------------------------------------------------
// Julian-day ranges

template <class TS>
GeneratorVectorDate::DatesAndEnd GeneratorVectorDate::getVectorBoundDatesJulianDays(
    const StartDate& start, const Step& step, const EndDate& end, const AppliedModel& model,
    const std::optional<std::string>& startHour)
{
    if (startHour)
        throw std::runtime_error("startHour should not be set with JulianDay");
    // Only the presence of the option is tested: resetEachMonth set to false is refused as well.
    if (step.resetEachMonth.has_value())
        throw std::runtime_error("resetEachMonth should not be set with JulianDay");
    const JulianDay<double, TS> first = readJulianDay<TS>(start.value);
    std::vector<JulianDay<double, TS>> days;
    JulianDay<double, TS> bound;
    if (const StartDate* endDate = std::get_if<StartDate>(&end)) {
        // The end is reached at the precision of the range's own texts: the
        // seconds decimals the step calls for, as in a calendar range, and the
        // day decimals of the start's and end's texts. A last date equal to the
        // end at that precision is the bound, as it is for the same dates asked
        // by a count.
        computePrecisionStep(step);
        // The texts 2451545.0 and 2451546.25 have 1 and 2 decimals, so the end is judged with 2
        // day decimals, next to the seconds decimals of the step.
        const EndPrecision precision(precisionSecond,
                                     std::max(decimalsAfterPoint(start.value), decimalsAfterPoint(endDate->value)));
        // Its value is already held in precision, so it can be cleared before the end is read and
        // the days are made.
        precisionSecond = 0;
        bound = readJulianDay<TS>(endDate->value);
        days = makeVectorDates(first, bound, step.value, Unit::getUnitFromName(step.unit), precision);
        if (!days.empty() &&
            !internal::pastEnd(bound, days.back(),
                               internal::endToleranceDays(precision, step.value / unitsPerDay(step.unit))))
            bound = days.back();
    } else {
        // A count has no end to be met, so no precision is worked out and the last date is the
        // bound.
        days = makeVectorDates(first, std::get<int>(end), step.value, Unit::getUnitFromName(step.unit));
        if (!days.empty())
            bound = days.back();
    }
    if (days.empty())
        return {};
    VectorDates result;
    result.reserve(days.size());
    // The steps are even in the scale TS; each finished date is converted to TT on its own.
    for (const JulianDay<double, TS>& day : days)
        result.push_back(toTT(day, model));
    return {std::move(result), toTT(bound, model)};
}

// ---------------------------------------------------------------------------
// Ranges

GeneratorVectorDate::BoundDates GeneratorVectorDate::getVectorBoundDates(const StartDate& start, const Step& step,
                                                                         const EndDate& end,
                                                                         const AppliedModel& model,
                                                                         const std::optional<std::string>& startHour)
{
    if (start.unit != "GregorianDate" && start.unit != "Iso8601" && start.unit != "JulianCalendarDate" &&
        start.unit != "JD")
        throw std::logic_error("Unknown unit date (getVectorDates): " + start.unit);
    if (const StartDate* endDate = std::get_if<StartDate>(&end)) {
        // The scale is compared before the unit, so a range that differs in both reports the
        // scale. No conversion between the two is attempted.
        if (endDate->timescale != start.timescale)
            throw std::runtime_error("start and stop date should be in the same timescale (" + start.timescale +
                                     ", " + endDate->timescale + ")");
        if (endDate->unit != start.unit)
            throw std::runtime_error("start and stop date should have the same unit (gregorian date or julian day)");
    }
    if (start.unit == "JD" && start.timescale == "UTC")
        throw std::runtime_error("JD is not supported in UTC");
    // The calendar routine appends to this list, so it starts empty for each range; after a
    // Julian-day range it stays empty.
    firstDayHours.clear();

    using Routine = DatesAndEnd (GeneratorVectorDate::*)(const StartDate&, const Step&, const EndDate&,
                                                          const AppliedModel&, const std::optional<std::string>&);
    // Built once, on the first call. The keys hold families and not the request's own names, so
    // Iso8601 has no entry of its own. There is no JD+UTC entry either: a scale of the UTC family
    // under another name passes the test above and ends in throwUnsupported.
    static const std::map<std::string, Routine> routines = {
        {"JD+TDB", &GeneratorVectorDate::getVectorBoundDatesJulianDays<TDB>},
        {"JD+TT", &GeneratorVectorDate::getVectorBoundDatesJulianDays<TT>},
        {"JD+UT1", &GeneratorVectorDate::getVectorBoundDatesJulianDays<UT1>},
        {"GregorianDate+TDB", &GeneratorVectorDate::getVectorBoundDatesCalendarDate<GregorianDate<TDB>>},
        {"GregorianDate+TT", &GeneratorVectorDate::getVectorBoundDatesCalendarDate<GregorianDate<TT>>},
        {"GregorianDate+UTC", &GeneratorVectorDate::getVectorBoundDatesCalendarDate<GregorianDate<UTC>>},
        {"GregorianDate+UT1", &GeneratorVectorDate::getVectorBoundDatesCalendarDate<GregorianDate<UT1>>},
        {"JulianCalendarDate+TDB", &GeneratorVectorDate::getVectorBoundDatesCalendarDate<JulianCalendarDate<TDB>>},
        {"JulianCalendarDate+TT", &GeneratorVectorDate::getVectorBoundDatesCalendarDate<JulianCalendarDate<TT>>},
        {"JulianCalendarDate+UTC", &GeneratorVectorDate::getVectorBoundDatesCalendarDate<JulianCalendarDate<UTC>>},
        {"JulianCalendarDate+UT1", &GeneratorVectorDate::getVectorBoundDatesCalendarDate<JulianCalendarDate<UT1>>},
    };
    const auto routine = routines.find(calendarFamily(start.unit) + "+" + timeScaleFamily(start.timescale));
    if (routine == routines.end())
        throwUnsupported(start.timescale, start.unit);
    auto [dates, bound] = (this->*(routine->second))(start, step, end, model, startHour);
    if (dates.empty())
        throw std::runtime_error(emptyListMessage);
    // Copied before the list is moved from in the return.
    const JulianDay<double, TT> first = dates.front();
    return {std::move(dates), first, bound};
}

GeneratorVectorDate::VectorDates GeneratorVectorDate::getVectorDates(const StartDate& start, const Step& step,
                                                                     const EndDate& end, const AppliedModel& model,
                                                                     const std::optional<std::string>& startHour)
{
    // Goes through the bounded form, so an empty range throws here too and the list returned holds
    // at least one date.
    return std::get<0>(getVectorBoundDates(start, step, end, model, startHour));
}

GeneratorVectorDate::VectorDates GeneratorVectorDate::getVectorDates(const ConfigDate& dates,
                                                                     const AppliedModel& model,
                                                                     const std::optional<std::string>& startHour)
{
    if (dates.isSetDate())
        return getVectorDates(dates.setDate(), model, startHour);
    const RangeDate& range = dates.rangeDate();
    return getVectorDates(range.startDate, range.step, range.end, model, startHour);
}

GeneratorVectorDate::BoundDates GeneratorVectorDate::getVectorBoundDates(const ConfigDate& dates,
                                                                         const std::string& timescale,
                                                                         const AppliedModel& model,
                                                                         const std::optional<std::string>& startHour)
{
    if (dates.isSetDate()) {
        // The set itself when it is already in the time scale (no copy of its texts).
        std::optional<SetDate> retimed;
        if (dates.setDate().timescale != timescale) {
            retimed = dates.setDate();
            // Only the name of the scale changes: the same texts are read as dates of that scale,
            // not converted to it.
            retimed->timescale = timescale;
        }
        VectorDates list = getVectorDates(retimed ? *retimed : dates.setDate(), model, startHour);
        const JulianDay<double, TT> first = list.front();
        const JulianDay<double, TT> last = list.back();
        return {std::move(list), first, last};
    }
    RangeDate range = dates.rangeDate();
    // Start and end are renamed together, since the overload called below refuses a range with two
    // different scales.
    range.startDate.timescale = timescale;
    if (StartDate* endDate = std::get_if<StartDate>(&range.end))
        endDate->timescale = timescale;
    return getVectorBoundDates(range.startDate, range.step, range.end, model, startHour);
}

JulianDay<double, TT> GeneratorVectorDate::getDate(const StartDate& date, const AppliedModel& model)
{
    // The date is both start and end of the range, so its first element is the date itself.
    // resetEachMonth stays unset because Julian-day ranges refuse it whenever it is present.
    const Step oneDay{1.0, "Day", std::nullopt};
    return getVectorDates(date, oneDay, EndDate(date), model, std::nullopt).front();
}

// The template bodies stand in this source, so other sources can link to getCalendarDates only for
// the date types listed below. The other member templates are instantiated through the table in
// getVectorBoundDates.
#define AMBRIX_CALENDAR_MEMBERS(D)                                                                                   \
    template std::vector<D> GeneratorVectorDate::getCalendarDates<D>(const D&, const Step&, int) const;                \
    template std::vector<D> GeneratorVectorDate::getCalendarDates<D>(const D&, const Step&, const D&) const;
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

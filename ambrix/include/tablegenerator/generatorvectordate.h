// The table date-list generator: turns the date part of a table request into
// the list of computation dates, each a JulianDay<double, TT>.
//
// A request gives an explicit set of date texts or a range: a start date, a
// step, and an end date or a count. Each date has a kind ("JD", "Iso8601",
// "GregorianDate", "JulianCalendarDate") and a time scale ("TT", "TDB", "UT1",
// "UTC", "UTC+hh:mm", "UTC-hh:mm", "LocalTime:<zone>"). The pair (calendar
// family of the kind, time-scale family: "UTC" for every text beginning with
// "UTC" or "LocalTime:") selects one of eleven routines:
//   JD+TT, JD+TDB, JD+UT1: stepped Julian days;
//   GregorianDate+{TT,TDB,UT1,UTC}, JulianCalendarDate+{TT,TDB,UT1,UTC}:
//   calendar dates stepped in their own scale (UTC in civil time, off leap
//   seconds), seconds rounded to the decimals the request's texts and step
//   show, optionally restarted in every month ("resetEachMonth").
// Every date is then converted to TT with the applied time-scale models.
//
// Range validation, in this order (messages exact):
//   unknown kind:           std::logic_error "Unknown unit date (getVectorDates): <unit>"
//   end in another scale:   "start and stop date should be in the same timescale (<start>, <end>)"
//   end of another kind:    "start and stop date should have the same unit (gregorian date or julian day)"
//   JD in "UTC":            "JD is not supported in UTC"
//   no routine:             std::logic_error "ambrix does not support this timescale <ts> with the calendar system <unit>"
//   empty list:             "The end date must be after the start date or the number of step must be positive "
// (std::runtime_error unless noted). Julian-day ranges refuse "startHour"
// ("startHour should not be set with JulianDay") and any "resetEachMonth"
// ("resetEachMonth should not be set with JulianDay"). The step and size
// refusals of sequencestep.h come before any date is made.
//
// Monthly restarts: every month from the start's month on gets its anchor (that
// month with the start's day of month and time of day) and the anchor plus
// whole steps that stay inside the month (months compared by year and month),
// up to the end date or until the count is reached; an anchor day the month
// lacks fails with the calendar conversion's invalid-day error, in the end
// date's month too when its anchor lies after the end. A month whose anchor
// lies after the end date ends the list.
//
// Seconds precision: the largest number of decimals of the start's and end's
// seconds texts, of the step's fractional part written with three significant
// digits, and of three significant digits of the step in seconds (at most 9);
// 0 again once a sequence is made. The rows' seconds are rounded to it; the end
// is reached at it (decimals past the ninth counting as nine, the tolerance
// below half the step: EndPrecision, timescale/makevectordates.h), in a
// Julian-day range also at the decimals of a day of its start's and end's texts.
//
// One generator is used by one thread at a time (it writes its members).
#pragma once

#include "base/execution.h"
#include "tablegenerator/configtablegeneratordates.h"
#include "timescale/calendarsequencetypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace ambrix {

class AppliedModel;

namespace tablegenerator {

class GeneratorVectorDate {
public:
    using StartDate = ConfigTableGeneratorDateRecords::StartDate;
    using Step = ConfigTableGeneratorDateRecords::Step;
    using SetDate = ConfigTableGeneratorDateRecords::SetDate;
    using RangeDate = ConfigTableGeneratorDateRecords::RangeDate;
    using ConfigDate = ConfigTableGeneratorDateRecords::ConfigDate;
    using EndDate = std::variant<int, StartDate>;
    using VectorDates = std::vector<JulianDay<double, TT>>;
    // (list, first date, end bound)
    using BoundDates = std::tuple<VectorDates, JulianDay<double, TT>, JulianDay<double, TT>>;
    // (list, end bound)
    using DatesAndEnd = std::pair<VectorDates, JulianDay<double, TT>>;

    // Hours of the leading generated dates that fall on the first date's day of
    // month (calendar ranges); cleared by every range request.
    std::vector<int> firstDayHours;
    // Decimals to which the seconds of a calendar sequence are rounded.
    int precisionSecond = 0;
    // When set, calendar sequences are made and calendar dates converted to TT
    // in blocks of rows on the threads of the concurrency budget (the same
    // dates as in one block).
    std::optional<execution::parallel_policy> parallelPolicy;

    VectorDates getVectorDates(const ConfigDate& dates, const AppliedModel& model,
                               const std::optional<std::string>& startHour = std::nullopt);
    // The same date texts read in the time scale `timescale`.
    BoundDates getVectorBoundDates(const ConfigDate& dates, const std::string& timescale, const AppliedModel& model,
                                   const std::optional<std::string>& startHour = std::nullopt);

    VectorDates getVectorDates(const StartDate& start, const Step& step, const EndDate& end,
                               const AppliedModel& model, const std::optional<std::string>& startHour = std::nullopt);
    BoundDates getVectorBoundDates(const StartDate& start, const Step& step, const EndDate& end,
                                   const AppliedModel& model,
                                   const std::optional<std::string>& startHour = std::nullopt);

    // An explicit set, in the order given; startHour must be absent.
    VectorDates getVectorDates(const SetDate& dates, const AppliedModel& model,
                               const std::optional<std::string>& startHour = std::nullopt);

    // One date in TT, through the one-date range.
    JulianDay<double, TT> getDate(const StartDate& date, const AppliedModel& model);

    // Reads a start or end date's text by its kind ("GregorianDate": the spaced
    // form; any other: the ISO 8601 form naming that unit).
    static void parseDate(const StartDate& date, int& year, int& month, int& day, int& hour, int& minute,
                          std::string& seconds);
    // Spaced Gregorian text "YYYY MM DD hh mm ss.ssss".
    static void parseSpacedGregorianDate(std::string_view text, int& year, int& month, int& day, int& hour,
                                         int& minute, std::string& seconds);
    // "UTC+hh:mm" / "UTC-hh:mm".
    static UTCOffset parseUTCOffset(const std::string& text);

    // Raises precisionSecond to the digits after the first point of a seconds
    // text (up to the first blank after it); never lowers it.
    void computePrecisionSecond(const std::string& seconds);

    // Rework of a calendar list with monthly restarts (see above).
    template <class D>
    void makeDatesResetEachMonthEndDate(std::vector<D>& dates, const Step& step, const D& end) const;
    template <class D>
    void makeDatesResetEachMonthCountStep(std::vector<D>& dates, const Step& step, int count) const;

    // Calendar sequences in the generator's precision.
    template <class D>
    std::vector<D> getCalendarDates(const D& start, const Step& step, int count) const;
    template <class D>
    std::vector<D> getCalendarDates(const D& start, const Step& step, const D& end) const;

    template <class TS>
    DatesAndEnd getVectorBoundDatesJulianDays(const StartDate& start, const Step& step, const EndDate& end,
                                              const AppliedModel& model,
                                              const std::optional<std::string>& startHour);
    template <class D>
    DatesAndEnd getVectorBoundDatesCalendarDate(const StartDate& start, const Step& step, const EndDate& end,
                                                const AppliedModel& model,
                                                const std::optional<std::string>& startHour);
    template <class D>
    D getStartDate(const AppliedModel& model, const StartDate& date, const std::optional<std::string>& startHour);

    template <class TS>
    VectorDates getVectorDatesJulianDays(const SetDate& dates, const AppliedModel& model);
    template <class D>
    VectorDates getVectorDatesCalendarDate(const SetDate& dates, const AppliedModel& model);
    template <class D>
    std::vector<D> getProcessedCalendarDates(const SetDate& dates);

private:
    // The unit of an explicit set checked against the calendar of D.
    template <class D>
    static void checkCalendarUnit(const SetDate& dates);
    // One text of an explicit set as a date of D (in the calendar's own scale).
    template <class D>
    static D readCalendarDate(const SetDate& dates, std::string_view text);
    template <class D>
    std::pair<std::vector<D>, D> getProcessedCalendarDates(const StartDate& start, const Step& step,
                                                           const EndDate& end,
                                                           const std::optional<std::string>& startHour,
                                                           const AppliedModel& model);
    template <class D>
    std::vector<D> getMonthBlock(const D& anchor, const Step& step, const D* end, int count) const;
    void computePrecisionStep(const Step& step);
};

} // namespace tablegenerator

// The Julian day in TT of one date given by its three request texts, through
// the one-date range; a civil-time calendar date inside a leap second (seconds
// 60 or more, which a sequence refuses to start at) gives the TT date of the
// explicit set of that one date.
JulianDay<double, TT> toJulianDay(const std::string& value, const std::string& unit, const std::string& timescale,
                                  const AppliedModel& model);

// The Julian days in TT of calendar dates of one calendar and scale, in order;
// the model each date's scale needs is asked for each date. With a policy, in
// blocks of dates on the threads of the concurrency budget (the first failing
// date's failure rethrown).
template <class T, class From, class To, class D>
std::vector<JulianDay<T, To>> toJulianDay(const std::vector<D>& dates, const To& scale, const AppliedModel& model,
                                          const std::optional<execution::parallel_policy>& policy = std::nullopt);

// One UTC calendar date in TT, leap seconds included.
JulianDay<double, TT> toCompliantJulianDay(const GregorianDate<UTC>& date, const AppliedModel& model);

} // namespace ambrix

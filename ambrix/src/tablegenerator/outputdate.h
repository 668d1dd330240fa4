// The date column: turns TT dates into date cells.
//
// Date units ("date" of the format record), in the order of the refusal message:
//   "GregorianDate" (column unit "YMDhms"), "HM", "HMS", "Iso8601", "JD",
//   "JulianCalendarDate", "YMD", "YMDh", "YMDhm", "YMDhms".
// Paths: "JD" gives Julian days in "TT", "TDB" or "UT1" ("UTC" refused, any
// other scale unknown); "JulianCalendarDate" Julian-calendar dates and every
// other unit Gregorian dates in "TT", "TDB", "UT1", "UTC", "UTC+hh:mm",
// "UTC-hh:mm" or (Gregorian only) "LocalTime:<zone>". The column unit "HM"
// gives the time of day as an Angle in "HM" (whole hours, minutes), the date
// dropped. Conversions, per date, with the applied models:
//   TDB: TT - (TT-TDB)/86400;  UT1: TT + (UT1-TT)/86400;
//   UTC: TAI = TT - 32.184 s, then the TAI-UTC model's calendar date (leap
//   seconds included); offsets: the UTC date shifted by whole minutes;
//   local time: the time-zone model's local date of TAI.
// The one-date form gives the cell of the one-element list, so it converts
// into the time scale and refuses "UTC" for "JD" like the list form.
//
// Failures (nothing caught): unknown unit: std::runtime_error
// "Format for the Date could only be : [ 'GregorianDate', ... ] (received : '<unit>')";
// "Julian Date may not be expressed in UTC (leap-second problem) "; an unknown
// scale: std::logic_error "Unkown time scale in OutputDate::compute : <scale>";
// "<scale> is not supported with JulianCalendarDate" for local Julian-calendar
// dates; the offset parser's, the models' and the calendar's errors. The time
// scale is checked (and a local zone parsed) before the first date, also for
// an empty list. Immutable after construction.
#pragma once

#include "base/execution.h"
#include "tablegenerator/cellcolumn.h"
#include "tablegenerator/outputbase.h"
#include "timescale/gregoriandate.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

// The UTC calendar date of a TT instant: TAI = TT - 32.184 s on the two parts
// (day - 1, fraction + 0.9996275), then the applied TAI-UTC model
// ("A TimeScale-TAImUTC model should be provided." without one).
GregorianDate<UTC> convertTTToUTC(const JulianDay<double, TT>& tt, const AppliedModel& models);

class OutputDate : public OutputBase {
public:
    OutputDate(OutputFormatRecord format, const std::string& timescale);
    ~OutputDate() override;

    CellColumn compute(const VectorDates& dates, const AppliedModel& models) const;
    // With a policy, the dates are converted in blocks of dates on the threads
    // of the concurrency budget (the same cells; the first failing date's
    // failure rethrown); the local-time path stays on the calling thread.
    CellColumn compute(const VectorDates& dates, const AppliedModel& models,
                       const std::optional<execution::parallel_policy>& policy) const;
    ResultCell compute(const JulianDay<double, TT>& date, const AppliedModel& models) const;

    // "JD": a TT Julian day of NaN parts; otherwise a TT Gregorian date with
    // INT_MAX fields and NaN seconds.
    ResultCell getInvalidEntry() const;

    // Appends the column (no date indexes; rounded unless "roundDate" is false).
    void vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, const AppliedModel& models,
                  VectorResultComputation& result) const override;

    // No for "YMD".
    bool getIsRoundedUnit() const { return isRoundedUnit_; }
    const std::optional<bool>& getRoundDate() const { return roundDate_; }

    using Policy = std::optional<execution::parallel_policy>;
    using TransformJD = std::function<CellColumn(const VectorDates&, const AppliedModel&, const Policy&)>;
    using TransformCalendar =
        std::function<CellColumn(const std::string&, const VectorDates&, const AppliedModel&, const Policy&)>;

private:
    CellColumn computeCalendarDate(const VectorDates& dates, const AppliedModel& models,
                                    const std::map<std::string, TransformCalendar>& table, bool gregorian,
                                    const Policy& policy) const;

    std::optional<bool> roundDate_;
    bool isRoundedUnit_ = true;
    std::map<std::string, TransformJD> mapTransformJD_;
    std::map<std::string, TransformCalendar> mapTransformGregorianDate_;
    std::map<std::string, TransformCalendar> mapTransformJulianCalendarDate_;
};

} // namespace ambrix::tablegenerator

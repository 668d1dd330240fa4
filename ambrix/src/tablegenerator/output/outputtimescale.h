// The time-scale outputs, one column per table, no target or observer needed
// (a body or star target is accepted and ignored).
//
//   "TimeTransformation"  "Date": every table date in the time scale named by
//                         the required key "outputTimescale" (which also
//                         replaces the output's "timescale"), made by a date
//                         column of the output's unit (default "YMDhms", any
//                         unit of the date column) with its rounding on. The
//                         date column's refusals apply: "Julian Date may not
//                         be expressed in UTC (leap-second problem) ", "Unkown
//                         time scale in OutputDate::compute : <scale>", ...
//   "TimeDifference"      "TimeDifference": the difference named by the
//                         required key "difference", "TT-TDB" (the applied
//                         geocentric TT-TDB model inverted at the TT date) or
//                         "TT-UT1" (minus the applied UT1-TT model at the TT
//                         date), as a duration (default "Second", "%11.7fN";
//                         "HMS, HM, Day, Hour, Minute, Second"). Another name
//                         fails at load time with "Unknown difference of time
//                         :[ 'TT-TDB', 'TT-UT1' ]"; a missing model with "A
//                         TimeScale-... model should be provided.", also for
//                         an empty date list.
//
// Both run on the calling thread; a failure appends nothing.
#pragma once

#include "tablegenerator/outputbase.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

class OutputTimeTransformation : public OutputBase {
public:
    OutputTimeTransformation();
    ~OutputTimeTransformation() override;
    void vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, const AppliedModel& models,
                  VectorResultComputation& result) const override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

private:
    std::string outputTimescale_;
};

class OutputTimeDifference : public OutputBase {
public:
    using Seconds = std::vector<ScalarQuantity<double, Second>>;
    using Function = std::function<Seconds(Ambrix&, const VectorDates&, const AppliedModel&)>;

    OutputTimeDifference();
    ~OutputTimeDifference() override;
    void vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, const AppliedModel& models,
                  VectorResultComputation& result) const override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // TT - TDB, seconds, per date (the engine is not used).
    static Seconds computeTTmTDB(Ambrix& engine, const VectorDates& dates, const AppliedModel& models);
    // TT - UT1, seconds, per date (the engine is not used).
    static Seconds computeTTmUT1(Ambrix& engine, const VectorDates& dates, const AppliedModel& models);

    // The differences by name, built once.
    static const std::map<std::string, Function> mapComputeDifference;

private:
    std::string difference_;
};

} // namespace ambrix::tablegenerator

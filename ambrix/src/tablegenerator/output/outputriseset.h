// "RiseSet": the risings and settings (with "twilight" also the Sun's civil,
// nautical and astronomical dawns and dusks) of a target seen by an observer
// on the Earth that follow each table date (grab output).
//
// Columns, two per kind in the order of RiseSetPhenomena: "<Kind>-Date"
// ("YMDhms") and "<Kind>-Azimuth" ("Deg360"), kinds Rising, Setting,
// CivilDawn, NauticalDawn, AstronomicalDawn, CivilDusk, NauticalDusk,
// AstronomicalDusk; without twilight the first four columns only (a "unit" or
// "format" list of sixteen is then cut to its first four). Each azimuth column
// is converted to its own unit, each date column with its own converter. A
// kind whose date column has an empty format is not searched.
// Keys: "twilight" (bool, required), "diskLocation" (required, see OutputRTS).
// Reads no "mapUnit" and "mapFormat". The engine's failures pass through.
#pragma once

#include "tablegenerator/output/outputgrab.h"

#include "phenomena/phenomenastatus.h"

#include <vector>

namespace ambrix::tablegenerator {

class OutputRiseSet : public OutputGrab {
public:
    OutputRiseSet();
    ~OutputRiseSet() override;

    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    using OutputGrab::vcomputeobs;
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // The kinds searched: those of the columns read (twilight or not) whose
    // date format is not empty, in the order of RiseSetPhenomena.
    std::vector<RiseSetPhenomena> getSearchedKinds() const;
    RiseSetDisk getDisk() const { return disk_; }
    // The columns from the records of a rise/set query over grid (the grab
    // list of dates) with the output's disk and accuracy; records of a query of
    // more kinds serve too, the events of kinds not searched being left out.
    void fileRecords(const VectorDates& dates, const VectorDates& grid,
                     const std::vector<RiseSetStatus<JulianDay<double, TT>>>& records, const AppliedModel& models,
                     VectorResultComputation& result) const;

private:
    RiseSetDisk disk_ = RiseSetDisk::UpperLimb;
    bool twilight_ = false;
};

} // namespace ambrix::tablegenerator

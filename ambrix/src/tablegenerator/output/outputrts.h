// "RiseTransitSet": the risings, upper transits and settings of a target seen
// by an observer on the Earth that follow each table date (grab output).
//
// Columns: "Rising-Date", "Rising-Azimuth" ("Deg360"), "UpperTransit-Date",
// "UpperTransit-Elevation" ("Deg180"), "Setting-Date", "Setting-Azimuth"
// ("Deg360"); dates "YMDhms". Each angle column is converted to its own unit,
// each date column with its own converter.
// Keys: "diskLocation" (required, "UpperLimb" or "Center"),
// "refractionAtTransit" (bool, false: the transits are searched and their
// elevation given with the airless models), "transitOnlyAboveHorizon" (bool,
// false: a transit below 0 degrees is not listed; its rank still counts).
// Rising (setting) is not searched when both its columns have empty formats.
// Failures: those of loadConfigDiskLocation; the engine's pass through.
#pragma once

#include "tablegenerator/output/outputgrab.h"

#include "phenomena/phenomenastatus.h"

namespace ambrix::tablegenerator {

class OutputRTS : public OutputGrab {
public:
    OutputRTS();
    ~OutputRTS() override;

    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    using OutputGrab::vcomputeobs;
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // The required "diskLocation": "UpperLimb" or "Center", else
    // "Possible values for 'diskLocation' are : [ 'Center', 'UpperLimb' ]".
    static RiseSetDisk loadConfigDiskLocation(ConfigReader& reader);
    // Writes "diskLocation" as its name (std::out_of_range for another value).
    static void saveConfigDiskLocation(ConfigWriter& writer, RiseSetDisk disk);

private:
    RiseSetDisk disk_ = RiseSetDisk::UpperLimb;
    bool refractionAtTransit_ = false;
    bool transitOnlyAboveHorizon_ = false;
};

} // namespace ambrix::tablegenerator

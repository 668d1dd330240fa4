// "HeliacalRiseSet": the heliacal phenomena that the applied heliacal model
// finds between the first and the last table date (Ambrix::getHeliacalRiseSet),
// each date in the column of its kind under the last table date strictly
// before it (grab output: "step" applies, "firstOnly" has no effect).
//
// Columns ("YMDhms"): "Heliacal-Apparent-Morning-Rising", "-Morning-Setting",
// "-Evening-Rising", "-Evening-Setting" (kinds 0, 2, 1, 3), each date column
// with its own converter. Reads no "mapUnit" and "mapFormat". The engine's
// failures pass through ("A HeliacalRiseSet model should be provided.").
#pragma once

#include "tablegenerator/output/outputgrab.h"

namespace ambrix::tablegenerator {

class OutputHeliacalRiseSet : public OutputGrab {
public:
    OutputHeliacalRiseSet();
    ~OutputHeliacalRiseSet() override;

    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    using OutputGrab::vcomputeobs;
    void loadConfig(ConfigReader& reader) override;
};

} // namespace ambrix::tablegenerator

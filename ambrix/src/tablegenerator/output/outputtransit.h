// "UpperTransit" and "LowerTransit": the meridian transits of one kind of a
// target seen by an observer on the Earth that follow each table date (grab
// output), with the target's elevation (refracted when the applied models hold
// a refraction model). No horizon test.
//
// Columns: "Date" ("YMDhms") and the elevation column named at construction
// ("Deg"). Keys: the common ones and "grabEvent". The engine's failures pass
// through ("A Transit model should be provided.", the observer checks).
#pragma once

#include "tablegenerator/output/outputgrab.h"

#include "phenomena/phenomenastatus.h"

namespace ambrix::tablegenerator {

class OutputTransit : public OutputGrab {
public:
    OutputTransit(TransitPhenomena kind, const char* name);
    ~OutputTransit() override;

    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    using OutputGrab::vcomputeobs;

private:
    TransitPhenomena kind_;
};

} // namespace ambrix::tablegenerator

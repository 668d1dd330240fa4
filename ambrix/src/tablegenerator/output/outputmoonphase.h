// "MoonPhase": the new moons, first quarters, full moons and last quarters of
// the table's span (Ambrix::getMoonPhase, geocentric): rows "Date" and
// "MoonPhase" ("NewMoon", "FirstQuarter", "FullMoon", "LastQuarter"). The
// same rows with a body target as without one (the target and the observer
// are not used). Publishes the event dates.
#pragma once

#include "tablegenerator/output/outputdatestring.h"

#include "phenomena/moonphase.h"

#include <map>
#include <string>

namespace ambrix::tablegenerator {

class OutputMoonPhase : public OutputDateString {
public:
    OutputMoonPhase();
    ~OutputMoonPhase() override;
    void vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, const AppliedModel& models,
                  VectorResultComputation& result) const override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

    static std::map<MoonPhase, std::string> kindTexts();
};

} // namespace ambrix::tablegenerator

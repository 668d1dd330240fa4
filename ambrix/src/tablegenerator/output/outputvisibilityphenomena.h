// "VisibilityPhenomena": the dates within the table's span at which a body's
// elongation from the Sun seen by the observer crosses a threshold, each the
// start of a visible or an invisible period (Ambrix::getVisibilityPhenomena,
// step 0.1 day). One row per crossing under the last table date strictly
// before it (one at the first date under date 0); the crossing dates are
// published as the table's dates of events.
//
// Columns: "Date" ("YMDhms"), "Body" ("Integer", the NAIF code), "Phenomena"
// ("String": "StartBeingVisible", "StartBeingInvisible").
// Key: "elongationCriterion" (number of degrees, required), kept in
// [-180, 180); the engine is given its absolute value, as "Visibility" uses it.
// Failures: a target that is not a body (OutputBase); a second publisher:
// "Date of events are already produced by another content"; the engine's.
#pragma once

#include "tablegenerator/outputobserver.h"

#include <limits>

namespace ambrix::tablegenerator {

class OutputVisibilityPhenomena : public OutputObserver {
public:
    OutputVisibilityPhenomena();
    ~OutputVisibilityPhenomena() override;

    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    using OutputObserver::vcomputeobs;
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // The criterion as stored, degrees in [-180, 180).
    double getElongationCriterion() const { return criterion_; }

private:
    double criterion_ = std::numeric_limits<double>::quiet_NaN();
};

} // namespace ambrix::tablegenerator

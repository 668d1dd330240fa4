// "Stationary": the dates at which the target's longitude rate, seen from the
// centre of the observer's body in the observer's frame, changes sign
// (Ambrix::getStationaryPhenomena); no reference body.
// Rows "Date", "Body" (the target's code), "Phenomena" ("Stationary").
// Publishes the event dates.
#pragma once

#include "tablegenerator/outputobserver.h"

namespace ambrix::tablegenerator {

class OutputStationary : public OutputObserver {
public:
    OutputStationary();
    ~OutputStationary() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
};

} // namespace ambrix::tablegenerator

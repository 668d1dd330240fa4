// "Opposition": the dates at which the longitudes of the target body and of the reference
// body ("reference", required) differ by 180 degrees, seen from the centre of
// the observer's body in the observer's frame (Ambrix::getOppositionPhenomena).
// Rows "Date", "Body" (the target's code), "Phenomena" ("Opposition").
// Publishes the event dates.
#pragma once

#include "tablegenerator/outputreference.h"

namespace ambrix::tablegenerator {

class OutputOpposition : public OutputReference {
public:
    OutputOpposition();
    ~OutputOpposition() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
};

} // namespace ambrix::tablegenerator

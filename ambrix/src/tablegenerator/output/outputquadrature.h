// "Quadrature": the dates at which the longitude of the target body minus that of the
// reference body ("reference", required) is -90 or +90 degrees, seen from the
// centre of the observer's body in the observer's frame
// (Ambrix::getQuadraturePhenomena); both sides give the same text.
// Rows "Date", "Body" (the target's code), "Phenomena" ("Quadrature").
// Publishes the event dates.
#pragma once

#include "tablegenerator/outputreference.h"

namespace ambrix::tablegenerator {

class OutputQuadrature : public OutputReference {
public:
    OutputQuadrature();
    ~OutputQuadrature() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
};

} // namespace ambrix::tablegenerator

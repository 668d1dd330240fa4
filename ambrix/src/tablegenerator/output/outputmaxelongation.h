// "MaxElongation": the local maxima of the elongation of the target body from
// the reference body ("reference", required) seen by the observer
// (Ambrix::getElongationPhenomena, sampled every 0.05 day for a satellite and
// its planet in either order, else every day), with the side: the longitude
// difference target minus reference of Ambrix::getPosDiffDelta (the output's
// own models, the observer's frame), brought into [-180, 180) degrees; below 0
// "WestMaximalElongation", anything else (0 and not-a-number included)
// "EastMaximalElongation". Rows "Date", "Body", "Phenomena", "Elongation"
// (default "Deg", any angle unit). Publishes the event dates.
#pragma once

#include "tablegenerator/outputreference.h"

#include <string>

namespace ambrix::tablegenerator {

class OutputMaxElongation : public OutputReference {
public:
    OutputMaxElongation();
    ~OutputMaxElongation() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

    // The side text of a longitude difference in degrees.
    static std::string sideOf(double longitudeDifferenceDeg);
};

} // namespace ambrix::tablegenerator

// "Conjunction": the dates at which the target body and the reference body
// ("reference", required) have the same longitude seen from the centre of
// the observer's body in the observer's frame (Ambrix::getConjunctionPhenomena,
// daily samples). Rows "Date", "Body", "Phenomena": "InferiorConjunction" or
// "SuperiorConjunction" where the search tells them apart by the distances
// (Mercury or Venus with the Sun, a satellite with its planet, from the
// Earth), else "Conjunction". Publishes the event dates.
#pragma once

#include "tablegenerator/outputreference.h"

#include "phenomena/conjunction.h"

#include <map>
#include <string>

namespace ambrix::tablegenerator {

class OutputConjunction : public OutputReference {
public:
    OutputConjunction();
    ~OutputConjunction() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

    // The kind texts, shared with "ConjunctionEqPlanet".
    static std::map<ConjunctionPhenomena, std::string> kindTexts();
};

} // namespace ambrix::tablegenerator

// "MinMaxEquationOfTime": the local minima and maxima of the applied
// equation-of-time model for the observer (Ambrix::getEquationOfTimePhenomena;
// the target must be a body but is not used): rows "Date", "Phenomena"
// ("MinimalEquationOfTime", "MaximalEquationOfTime"), "EquationOfTime" (an
// angle, default "Second": seconds of time, 24 h for 360 degrees; any angle
// unit). No body column. Publishes the event dates.
#pragma once

#include "tablegenerator/outputobserver.h"

#include "phenomena/extremumphenomena.h"

#include <map>
#include <string>

namespace ambrix::tablegenerator {

class OutputMinMaxEquationOfTime : public OutputObserver {
public:
    OutputMinMaxEquationOfTime();
    ~OutputMinMaxEquationOfTime() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

    static std::map<EquationOfTimePhenomena, std::string> kindTexts();
};

} // namespace ambrix::tablegenerator

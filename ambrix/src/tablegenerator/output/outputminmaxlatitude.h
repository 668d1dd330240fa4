// "MinMaxLatitude": the local minima and maxima of the target's latitude seen
// by the observer in the table part's frame (Ambrix::getLatitudePhenomena),
// laid out as "MinMaxDistance": "Date", "Body", "Phenomena"
// ("MinimalLatitude", "MaximalLatitude"), "Latitude" (default "Deg180", any
// angle unit; another fails, also without extrema). Publishes the event dates.
#pragma once

#include "tablegenerator/outputobserver.h"

#include "phenomena/extremumphenomena.h"

#include <map>
#include <string>

namespace ambrix::tablegenerator {

class OutputMinMaxLatitude : public OutputObserver {
public:
    OutputMinMaxLatitude();
    ~OutputMinMaxLatitude() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

    static std::map<LatitudePhenomena, std::string> kindTexts();
};

} // namespace ambrix::tablegenerator

// "Node": the crossings of the fundamental plane of the table part's frame by
// the target seen from the observer (Ambrix::getNodePhenomena, both kinds):
// rows "Date", "Body" (the target's code), "Phenomena" ("AscendingNode" from
// the negative to the positive side of the frame's third axis,
// "DescendingNode"), "Longitude" (the target's longitude in the frame at the
// crossing, default "Deg360", any angle unit; another unit fails, also
// without crossings). Publishes no dates of events.
#pragma once

#include "tablegenerator/outputobserver.h"

#include "phenomena/nodephenomena.h"

#include <map>
#include <string>

namespace ambrix::tablegenerator {

class OutputNode : public OutputObserver {
public:
    OutputNode();
    ~OutputNode() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

    static std::map<NodePhenomena, std::string> kindTexts();
};

} // namespace ambrix::tablegenerator

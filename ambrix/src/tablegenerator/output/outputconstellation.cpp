/*
 * Looks up a short constellation name for the target at each date with a single engine call and
 * returns the names as one text column.
 */
#include "tablegenerator/output/outputconstellation.h"

#include "engine/ambrix.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

OutputConstellation::OutputConstellation() : OutputObserver({"String"}, {}, {"Phenomena"}) {}

OutputConstellation::~OutputConstellation() = default;

void OutputConstellation::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, Place target,
                                      const Observer& observer, const AppliedModel& models,
                                      VectorResultComputation& result) const
{
    // The engine call below takes no observer, so this check is what stops a request for another
    // body from getting the Earth's answer.
    if (observer.getPlace().getNaifIdBody() != NaifIdBody(399))
        throw std::runtime_error("The observer for the position of a body in a constellation should be 399 (Earth)");
    const std::vector<std::string> names = engine.getConstellationShortNameFromPosition(dates, target, models);
    std::vector<ResultCell> cells;
    cells.reserve(names.size());
    for (const std::string& name : names)
        cells.emplace_back(name);
    result.emplaceBackString(cells);
}

} // namespace ambrix::tablegenerator

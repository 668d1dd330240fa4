/*
 * Finds the conjunctions of the target with the configured reference body and turns each into a
 * row of date, target and kind text. The engine does the whole search in one call; EventRows
 * gathers the rows, appends them as columns and publishes them.
 */
#include "tablegenerator/output/outputconjunction.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/eventrows.h"

namespace ambrix::tablegenerator {

OutputConjunction::OutputConjunction()
    : OutputReference({"YMDhms", "Integer", "String"}, {}, {"Date", "Body", "Phenomena"})
{
    formatGroupSizes_ = {1, 1, 1};
}

OutputConjunction::~OutputConjunction() = default;

// Returns a fresh map on each call, so vcomputeobs keeps one copy for its whole loop. A new enum
// value needs an entry here to have a text.
std::map<ConjunctionPhenomena, std::string> OutputConjunction::kindTexts()
{
    return {{ConjunctionPhenomena::InferiorConjunction, "InferiorConjunction"},
            {ConjunctionPhenomena::SuperiorConjunction, "SuperiorConjunction"},
            {ConjunctionPhenomena::Conjunction, "Conjunction"}};
}

void OutputConjunction::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                    NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                    VectorResultComputation& result) const
{
    const std::map<ConjunctionPhenomena, std::string> texts = kindTexts();
    const auto conjunctions = engine.getConjunctionPhenomena(
        bounds.first, bounds.second, target, NaifIdBody(reference_), observer, getAccuracy(0), models);
    EventRows rows(*this, dates, true);
    for (const auto& [date, kind] : conjunctions)
        rows.add(date, bodyCell(target), kindText(texts, kind), models);
    rows.appendColumns(result);
    rows.publish(result);
}

} // namespace ambrix::tablegenerator

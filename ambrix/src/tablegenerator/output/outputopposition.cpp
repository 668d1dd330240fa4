/*
 * Searches a time interval for oppositions between the target and a reference body and writes one
 * dated row per event found. The engine does the search, and appendDatedRows turns its events into
 * the three columns set up in the constructor.
 */
#include "tablegenerator/output/outputopposition.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/eventrows.h"

namespace ambrix::tablegenerator {

OutputOpposition::OutputOpposition() : OutputReference({"YMDhms", "Integer", "String"}, {}, {"Date", "Body", "Phenomena"})
{
    formatGroupSizes_ = {1, 1, 1};
}

OutputOpposition::~OutputOpposition() = default;

void OutputOpposition::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                   NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                   VectorResultComputation& result) const
{
    // The search covers the interval given by bounds; the table's own dates play no part in it and
    // are only passed on to appendDatedRows.
    const auto events = engine.getOppositionPhenomena(bounds.first, bounds.second, target, NaifIdBody(reference_), observer,
                                                       getAccuracy(0), models);
    appendDatedRows(*this, dates, events, target, "Opposition", models, result);
}

} // namespace ambrix::tablegenerator

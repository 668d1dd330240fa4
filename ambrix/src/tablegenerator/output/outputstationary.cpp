/*
 * Asks the engine for the target's stationary dates within the table bounds and hands them to a
 * shared helper that turns them into rows.
 */
#include "tablegenerator/output/outputstationary.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/eventrows.h"

namespace ambrix::tablegenerator {

OutputStationary::OutputStationary() : OutputObserver({"YMDhms", "Integer", "String"}, {}, {"Date", "Body", "Phenomena"})
{
    // One size per column, each column being its own format group; the sizes must add up to the
    // three columns.
    formatGroupSizes_ = {1, 1, 1};
}

OutputStationary::~OutputStationary() = default;

void OutputStationary::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                   NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                   VectorResultComputation& result) const
{
    // The search spans the bounds; the table dates serve only to place the events found.
    const auto events = engine.getStationaryPhenomena(bounds.first, bounds.second, target, observer, getAccuracy(0), models);
    appendDatedRows(*this, dates, events, target, "Stationary", models, result);
}

} // namespace ambrix::tablegenerator

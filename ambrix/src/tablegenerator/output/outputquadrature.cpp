/*
 * Lists the quadratures of a target and a reference body as one dated row each, found by a single
 * engine search between the two bounds.
 */
#include "tablegenerator/output/outputquadrature.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/eventrows.h"

namespace ambrix::tablegenerator {

OutputQuadrature::OutputQuadrature() : OutputReference({"YMDhms", "Integer", "String"}, {}, {"Date", "Body", "Phenomena"})
{
    formatGroupSizes_ = {1, 1, 1};
}

OutputQuadrature::~OutputQuadrature() = default;

void OutputQuadrature::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                   NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                   VectorResultComputation& result) const
{
    // The interval comes from bounds alone; dates goes only to appendDatedRows. The first column's
    // accuracy is the one given to the search.
    const auto events = engine.getQuadraturePhenomena(bounds.first, bounds.second, target, NaifIdBody(reference_), observer,
                                                       getAccuracy(0), models);
    appendDatedRows(*this, dates, events, target, "Quadrature", models, result);
}

} // namespace ambrix::tablegenerator

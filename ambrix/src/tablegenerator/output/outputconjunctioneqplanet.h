// "ConjunctionEqPlanet": the conjunctions of the target and the reference
// ("reference") about a planet ("planet", required, whose orientation the
// engine must have): the dates at which the two have the same coordinate
// along the planet's equator on the plane tangent to the sky at the planet's
// centre, seen by the observer (Ambrix::getConjunctionPhenomenaEqPlanet,
// samples every 0.01 day). Rows "Date", "Body", "Phenomena"
// ("SuperiorConjunction" when the target's coordinate along the projected
// axis is the greater, else "InferiorConjunction"), "Elongation": the full
// angle between the two directions (default "Arcsec", any angle unit).
// Publishes the event dates.
#pragma once

#include "tablegenerator/outputreference.h"

#include "base/posforms.h"

#include <cstdint>
#include <limits>

namespace ambrix::tablegenerator {

class OutputConjunctionEqPlanet : public OutputReference {
public:
    OutputConjunctionEqPlanet();
    ~OutputConjunctionEqPlanet() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // The angle between two directions in radians: the arc cosine of the
    // scalar product of the unit vectors, the product clamped into [-1, 1].
    static double separation(const PosCartesian<double, Km>& a, const PosCartesian<double, Km>& b);

private:
    std::int32_t planet_ = std::numeric_limits<std::int32_t>::min();
};

} // namespace ambrix::tablegenerator

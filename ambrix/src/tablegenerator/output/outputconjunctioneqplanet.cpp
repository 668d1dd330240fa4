/*
 * Finds the conjunctions of two bodies relative to a planet's equator and adds the angle between
 * the bodies at each event. The search gives dates and kinds; for each one the code asks the
 * engine for both positions and measures the angle between them. The reference comes from the base
 * class and the planet from loadConfig, which must run before computing because planet_ starts at
 * the smallest 32-bit integer.
 */
#include "tablegenerator/output/outputconjunctioneqplanet.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "tablegenerator/output/eventrows.h"
#include "tablegenerator/output/outputconjunction.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ambrix::tablegenerator {

OutputConjunctionEqPlanet::OutputConjunctionEqPlanet()
    : OutputReference({"YMDhms", "Integer", "String", "Arcsec"}, {}, {"Date", "Body", "Phenomena", "Elongation"})
{
    formatGroupSizes_ = {1, 1, 1, 1};
}

OutputConjunctionEqPlanet::~OutputConjunctionEqPlanet() = default;

void OutputConjunctionEqPlanet::loadConfig(ConfigReader& reader)
{
    OutputReference::loadConfig(reader);
    int planet = 0;
    // Read into a local first, so planet_ keeps its old value if the read throws.
    reader.get("planet", planet);
    planet_ = planet;
}

void OutputConjunctionEqPlanet::saveConfig(ConfigWriter& writer) const
{
    OutputReference::saveConfig(writer);
    writer.set("planet", static_cast<int>(planet_));
}

// Dividing by both lengths makes distance irrelevant: (1,0,0) and (5,5,0) give 5/7.071 = 0.7071,
// hence 0.7854 rad. Neither vector may have zero length.
double OutputConjunctionEqPlanet::separation(const PosCartesian<double, Km>& a, const PosCartesian<double, Km>& b)
{
    const double na = std::sqrt(a.x() * a.x() + a.y() * a.y() + a.z() * a.z());
    const double nb = std::sqrt(b.x() * b.x() + b.y() * b.y() + b.z() * b.z());
    const double product = (a.x() * b.x() + a.y() * b.y() + a.z() * b.z()) / (na * nb);
    // Rounding can push the product of nearly parallel directions just above 1, where acos would
    // return NaN.
    return std::acos(std::clamp(product, -1.0, 1.0));
}

void OutputConjunctionEqPlanet::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                            NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                            VectorResultComputation& result) const
{
    const Unit::eUnit unit = Unit::getUnitFromName(units_.at(3));
    const auto texts = OutputConjunction::kindTexts();
    const NaifIdBody reference(reference_);
    const auto conjunctions = engine.getConjunctionPhenomenaEqPlanet(
        bounds.first, bounds.second, target, reference, NaifIdBody(planet_), observer, getAccuracy(0), models);
    // Only the two position calls below use this reduced model set; the search and the row dates
    // keep the full one.
    const AppliedModel airless = models.selectAirlessModels();
    EventRows rows(*this, dates, true);
    std::vector<ResultCell> separations;
    for (const auto& [date, kind] : conjunctions) {
        rows.add(date, bodyCell(target), kindText(texts, kind), models);
        double angle = 0.0;
        // When target and reference are the same place the angle stays 0 and no position is
        // requested.
        if (!(Place(target) == Place(reference))) {
            const PosCartesian<double, Km> a = engine.getPos(date, Place(target), observer, Km(), airless).getCartesianKm();
            const PosCartesian<double, Km> b =
                engine.getPos(date, Place(reference), observer, Km(), airless).getCartesianKm();
            angle = separation(a, b);
        }
        separations.emplace_back(angleIn(angle, Unit::eUnit::Rad, unit));
    }
    rows.appendColumns(result);
    // The elongation is appended after the columns gathered in rows, matching its last place in
    // the constructor. It holds one cell per added row, in the same order as the indexes.
    result.emplaceBackAngle(separations, unit, rows.indexes());
    rows.publish(result);
}

} // namespace ambrix::tablegenerator

/*
 * Searches for the closest approaches of stars to a set of bodies and judges them against tiers of
 * magnitude and elongation. loadConfig builds the tiers, predictAllTupleOfBodies runs one search
 * per star and body, and filter decides whether a single minimum meets a tier.
 */
#include "tablegenerator/output/outputlistingstellarminelongation.h"

#include "data/starnamedata.h"
#include "engine/ambrix.h"

#include <algorithm>
#include <stdexcept>

namespace ambrix::tablegenerator {

OutputListingStellarMinElongation::~OutputListingStellarMinElongation() = default;

void OutputListingStellarMinElongation::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    std::vector<std::int32_t> bodies;
    std::vector<double> limits, thresholds;
    reader.get("bodies", bodies);
    reader.get("magnitudeLimits", limits);
    reader.get("thresoldElongations", thresholds);
    // The lists are paired by index, so unequal lengths are refused before any member of this
    // class changes.
    if (limits.size() != thresholds.size())
        throw std::runtime_error("the array 'thresoldElongations' and 'magnitudeLimits' should have the same size.");
    std::vector<std::pair<double, Deg360>> criteria;
    criteria.reserve(limits.size());
    for (std::size_t k = 0; k < limits.size(); ++k)
        criteria.emplace_back(limits[k], reduceDeg360(thresholds[k]));
    bodies_ = std::move(bodies);
    magnitudeLimits_ = std::move(limits);
    // The thresholds are kept as given beside the reduced ones in criteria_, so saveConfig writes
    // -5 back as -5 and not as 355.
    thresoldElongations_ = std::move(thresholds);
    criteria_ = std::move(criteria);
}

void OutputListingStellarMinElongation::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    writer.set("bodies", bodies_);
    writer.set("magnitudeLimits", magnitudeLimits_);
    writer.set("thresoldElongations", thresoldElongations_);
}

// One tier must pass on both values. With tiers (2, 5 degrees) and (6, 1 degree), a star of
// magnitude 4 fails at 3 degrees but passes at 0.5. Index 0 is the star's magnitude because the
// star is the first place of the pair. A NaN fails every comparison.
bool OutputListingStellarMinElongation::filter(const Result& result) const
{
    const double magnitude = result.magnitudes[0];
    const double elongation = result.elongation.data();
    return std::any_of(criteria_.begin(), criteria_.end(), [&](const std::pair<double, Deg360>& tier) {
        return magnitude < tier.first && elongation < tier.second.data();
    });
}

void OutputListingStellarMinElongation::predictAllTupleOfBodies(Ambrix& engine, const BoundDates& bounds,
                                                                const Observer& observer,
                                                                const AppliedModel& models,
                                                                std::vector<Result>& results) const
{
    // max_element on an empty list returns the end iterator, which must not be dereferenced below.
    if (magnitudeLimits_.empty())
        return;
    const ScalarQuantity<double, Second> accuracy = accuracy_;
    const double starLimit = *std::max_element(magnitudeLimits_.begin(), magnitudeLimits_.end());
    for (const StarNameData& star : engine.getStarNameData(starLimit)) {
        if (!engine.getStarPosData(star.starId))
            continue;
        for (const std::int32_t code : bodies_)
            predictSingleTupleOfBodies(engine, bounds, {Place(star.starId), Place(NaifIdBody(code))}, observer,
                                       accuracy, models, results);
    }
    sortByDate(results);
}

} // namespace ambrix::tablegenerator

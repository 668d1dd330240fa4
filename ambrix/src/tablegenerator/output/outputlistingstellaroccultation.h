// "ListingStellarOccultation": the occultations of the named catalogue stars
// down to "magnitudeLimit" (a number, required; a star at the limit is
// included) by each body of "occulting" (NAIF codes, required, read first),
// seen by the observer, sorted by P1. The star list comes once from the
// engine (Ambrix::getStarNameData of the limit; "No available provider
// (DataManager::getProvider)" without a star provider, even with no
// occulting body); a star without position data is skipped silently. The
// columns and the structured form are those of OutputListingOccultation.
#pragma once

#include "tablegenerator/output/outputlistingoccultation.h"

#include <cstdint>
#include <vector>

namespace ambrix::tablegenerator {

class OutputListingStellarOccultation : public OutputListingOccultation {
public:
    OutputListingStellarOccultation() = default;
    ~OutputListingStellarOccultation() override;

    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;
    void predictAllTupleOfBodies(Ambrix& engine, const BoundDates& bounds, const Observer& observer,
                                 const AppliedModel& models, std::vector<Result>& results) const override;

private:
    std::vector<std::int32_t> occulting_;
    double magnitudeLimit_ = 0.0;
};

} // namespace ambrix::tablegenerator

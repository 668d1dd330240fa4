// "ListingSSBodiesOccultation": the occultations of each body of "occulted"
// by each body of "occulting" (NAIF codes, both required, "occulting" read
// first), seen by the observer: the pairs of the first occulting body first,
// a pair of one code with itself skipped (a body cannot occult itself), the
// records sorted by P1. The columns and the structured form are those of
// OutputListingOccultation.
#pragma once

#include "tablegenerator/output/outputlistingoccultation.h"

#include <cstdint>
#include <vector>

namespace ambrix::tablegenerator {

class OutputListingSSBodiesOccultation : public OutputListingOccultation {
public:
    OutputListingSSBodiesOccultation() = default;
    ~OutputListingSSBodiesOccultation() override;

    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;
    void predictAllTupleOfBodies(Ambrix& engine, const BoundDates& bounds, const Observer& observer,
                                 const AppliedModel& models, std::vector<Result>& results) const override;

private:
    std::vector<std::int32_t> occulted_;
    std::vector<std::int32_t> occulting_;
};

} // namespace ambrix::tablegenerator

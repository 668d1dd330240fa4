// "ListingStellarMinElongation": the minima of the elongation of each named
// catalogue star from each body of "bodies" (NAIF codes), kept when for at
// least one tier i the star's magnitude is strictly below
// "magnitudeLimits"[i] and the elongation strictly below
// "thresoldElongations"[i] (degrees, reduced into [0, 360): -5 acts as 355,
// 360 as 0). The three keys are required and read in that order; the two
// number lists must have the same size ("the array 'thresoldElongations' and
// 'magnitudeLimits' should have the same size."). The star list is fetched
// once with the largest limit (no catalogue is consulted when there is no
// tier); a star without position data is skipped silently; the star is the
// first place, the body the second. Columns as OutputListingMinElongation.
#pragma once

#include "tablegenerator/output/outputlistingminelongation.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ambrix::tablegenerator {

class OutputListingStellarMinElongation : public OutputListingMinElongation {
public:
    OutputListingStellarMinElongation() = default;
    ~OutputListingStellarMinElongation() override;

    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;
    void predictAllTupleOfBodies(Ambrix& engine, const BoundDates& bounds, const Observer& observer,
                                 const AppliedModel& models, std::vector<Result>& results) const override;
    bool filter(const Result& result) const override;

private:
    std::vector<std::int32_t> bodies_;
    std::vector<double> magnitudeLimits_;
    std::vector<double> thresoldElongations_;
    std::vector<std::pair<double, Deg360>> criteria_;
};

} // namespace ambrix::tablegenerator

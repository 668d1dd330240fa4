// "Visibility": for each table date whether the target is visible for the
// observer: 1 visible, 0 not (one cell per date; sample invalid 2147483647).
// With "delayCriterion" (minutes) VisibilityTime decides, with
// "elongationCriterion" (degrees, kept in [-180, 180); visible when the
// airless elongation from the Sun exceeds its absolute value)
// VisibilityElongation, otherwise the applied visibility model
// (Ambrix::isVisible).
//
// Column: "Visibility" ("Integer", "%dN"). Both criteria: std::runtime_error
// "Only one criterion in the visibility should be set : 'delayCriterion' or
// 'elongationCriterion' " while the output is read, as is a delay outside
// [-1440, 1440] minutes (VisibilityTime::checkDelay). The engine's failures
// pass through and nothing is appended.
#pragma once

#include "tablegenerator/outputobserver.h"

#include <optional>

namespace ambrix::tablegenerator {

class OutputVisibility : public OutputObserver {
public:
    OutputVisibility();
    ~OutputVisibility() override;

    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    using OutputObserver::vcomputeobs;
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    const std::optional<double>& getDelayCriterion() const { return delay_; }
    const std::optional<double>& getElongationCriterion() const { return elongation_; }

private:
    std::optional<double> delay_;      // minutes
    std::optional<double> elongation_; // degrees in [-180, 180)
};

} // namespace ambrix::tablegenerator

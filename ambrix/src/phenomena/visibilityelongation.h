// The visibility criterion "Visibility-Elongation": a target is visible when
// it stands at or above a minimal elevation, the Sun's centre is below the
// horizon and the target's elongation from the Sun exceeds a criterion chosen
// per target. The static forms apply an explicit criterion alone, without the
// elevation and Sun conditions and without a configured model. No observer
// check is made: in a frame other than LocalCelestiodeticENU the elevations
// are the latitudes of the directions in that frame.
#pragma once

#include "phenomena/visibilityinputs.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace ambrix {

class VisibilityElongation : public VisibilityOnInputs<VisibilityElongation> {
public:
    using VisibilityOnInputs<VisibilityElongation>::isVisible;
    // "elongationCriterion" (object of numbers, degrees, keyed by
    // Place::toStringId, taken whole from the last layer holding it),
    // "default" (degrees), "minimalElevation" (degrees, stored reduced into
    // [-180, 180)).
    void loadConfig(ConfigReader& reader) override;
    // The three keys, the minimal elevation as stored.
    void saveConfig(ConfigWriter& writer) const override;

    // h_t >= minimal elevation (refracted models; NaN fails), h_s < 0 (a NaN
    // refracted h_s taken again airless), then the elongation test with the
    // target's criterion in radians.
    bool decide(JulianDay<double, TT> date, const Place& target, const Observer& observer, VisibilityInputs& inputs,
                const AppliedModel& models) const;

    // The elongation test alone: the airless elongation of target from the
    // Sun (0 for the Sun itself) strictly above |criterion|; NaN answers false.
    static bool isVisible(JulianDay<double, TT> date, Place target, Observer observer,
                          ScalarQuantity<double, Radian> criterion, Ambrix& engine, const AppliedModel& models);
    // The test for every date, one flag per date in list order (in blocks on
    // threads as the engine's visibility query runs them).
    static std::vector<bool> isVisible(const std::vector<JulianDay<double, TT>>& dates, Place target,
                                       Observer observer, ScalarQuantity<double, Radian> criterion, Ambrix& engine,
                                       const AppliedModel& models);
    static bool testElongation(JulianDay<double, TT> date, const Place& target, const Observer& observer,
                               double criterionRadians, VisibilityInputs& inputs, const AppliedModel& models);

private:
    double minimalElevation_ = std::numeric_limits<double>::quiet_NaN();
    std::map<std::string, double> criteria_;
    double default_ = 0;
};

} // namespace ambrix

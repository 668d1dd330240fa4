// The visibility criterion "Visibility-MagnitudeArcusVisionis": a target is
// visible when it stands at least at a minimal elevation, the Sun is below the
// horizon and the target stands above the Sun by at least the arcus visionis
// c0 + c1 m (degrees), m its apparent magnitude.
#pragma once

#include "phenomena/visibilityinputs.h"

#include <limits>

namespace ambrix {

class VisibilityMagnitudeArcusVisionis : public VisibilityOnInputs<VisibilityMagnitudeArcusVisionis> {
public:
    // "minimalElevation" (number, degrees), then "arcusVisionis" ([c0, c1]:
    // "json array of size 2" of numbers, degrees and degrees per magnitude);
    // each value stored reduced into [-180, 180).
    void loadConfig(ConfigReader& reader) override;
    // The same keys, the values as stored.
    void saveConfig(ConfigWriter& writer) const override;

    // Observer check ("Ambrix::isVisible"), then the target's and the Sun's
    // apparent elevations and the target's magnitude, always all three, then
    // the rules: a NaN Sun elevation is taken again without refraction; not
    // visible for a NaN target elevation or one below the minimal elevation,
    // for a Sun at or above 0 (or NaN); otherwise visible when h - hS
    // (reduced) >= AV.
    bool decide(JulianDay<double, TT> date, const Place& target, const Observer& observer, VisibilityInputs& inputs,
                const AppliedModel& models) const;

private:
    double minimalElevation_ = std::numeric_limits<double>::quiet_NaN();
    double c0_ = std::numeric_limits<double>::quiet_NaN();
    double c1_ = std::numeric_limits<double>::quiet_NaN();
};

} // namespace ambrix

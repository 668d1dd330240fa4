// The visibility criterion "Visibility-FixedArcusVisionis": while the Sun is
// below the horizon a target must stand a fixed angle (per target, with a
// default) above the Sun; with the Sun at or below -18 degrees a target at or
// above the minimal elevation is visible without that test; a positive
// minimal elongation excludes targets too close to the Sun.
#pragma once

#include "phenomena/visibilityinputs.h"

#include <map>
#include <string>

namespace ambrix {

class VisibilityFixedArcusVisionis : public VisibilityOnInputs<VisibilityFixedArcusVisionis> {
public:
    // "minimalElevation", "minimalElongation", "arcusVisionis" (object of
    // numbers keyed by Place::toStringId, taken whole from the last layer
    // holding it) and "default", all degrees, stored as given.
    void loadConfig(ConfigReader& reader) override;
    // The four keys as stored.
    void saveConfig(ConfigWriter& writer) const override;

    // Observer check ("Ambrix::isVisible"); h and s (refracted models; a NaN
    // s taken again airless); not visible for a NaN h, an elongation below a
    // positive minimal elongation, h below the minimal elevation; visible for
    // s <= -18; for s < 0 visible when h - s >= the arcus visionis; otherwise
    // not visible. Every angle but the elongation is reduced into [-180, 180).
    bool decide(JulianDay<double, TT> date, const Place& target, const Observer& observer, VisibilityInputs& inputs,
                const AppliedModel& models) const;

private:
    double minimalElevation_ = 0;
    double minimalElongation_ = 0;
    std::map<std::string, double> arcusVisionis_;
    double default_ = 0;
};

} // namespace ambrix

// The visibility criterion "Visibility-FixedArcusVisionis"
// (phenomena/visibilityfixedarcusvisionis.h).
#include "phenomena/visibilityfixedarcusvisionis.h"

#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "phenomena/visibilityinputs.h"

#include <cmath>

namespace ambrix {

using visibility::reduceDeg180;

// Tests whether a target stands far enough above a Sun that is below the horizon, using one
// required angle per target. loadConfig keeps the angles exactly as read and decide reduces them
// on each call, so saveConfig writes back what was configured. The rules in decide run from
// exclusions to acceptances, and their order matters: the night shortcut must come after the
// elongation and minimal elevation tests.
void VisibilityFixedArcusVisionis::loadConfig(ConfigReader& reader)
{
    double minimalElevation = 0, minimalElongation = 0, fallback = 0;
    std::map<std::string, double> arcus;
    reader.get("minimalElevation", minimalElevation, "minimalElongation", minimalElongation, "arcusVisionis", arcus,
               "default", fallback);
    minimalElevation_ = minimalElevation;
    minimalElongation_ = minimalElongation;
    arcusVisionis_ = std::move(arcus);
    default_ = fallback;
}

void VisibilityFixedArcusVisionis::saveConfig(ConfigWriter& writer) const
{
    writer.set("minimalElevation", minimalElevation_, "minimalElongation", minimalElongation_, "arcusVisionis",
               arcusVisionis_, "default", default_);
}

bool VisibilityFixedArcusVisionis::decide(JulianDay<double, TT> date, const Place& target, const Observer& observer,
                                          VisibilityInputs& inputs, const AppliedModel& models) const
{
    Ambrix::checkTerrestrialObserverLocalFrame(observer, "Ambrix::isVisible");
    const Place sun(NaifIdBody(10));
    const double h = reduceDeg180(inputs.elevationDegrees(date, target, observer, models));
    double s = reduceDeg180(inputs.elevationDegrees(date, sun, observer, models));
    const double o = reduceDeg180(minimalElevation_);
    const auto found = arcusVisionis_.find(target.toStringId());
    // A configured 370 acts as 10 here, while the stored value stays 370.
    const double a = reduceDeg180(found == arcusVisionis_.end() ? default_ : found->second);
    // A Sun elevation left as NaN would fail both Sun tests below and make even deep night answer
    // false.
    if (std::isnan(s))
        s = reduceDeg180(inputs.elevationDegrees(date, sun, observer, models.selectAirlessModels()));
    // h < o is false for NaN, so without this test a NaN h would be accepted by the night rule.
    if (std::isnan(h))
        return false;
    // Zero or a negative value switches the test off and saves the elongation query.
    if (minimalElongation_ > 0) {
        const double t = reduceDeg180(minimalElongation_);
        const double e =
            target == sun ? 0.0
                          : inputs.elongationRadians(date, target, sun, observer, models.selectAirlessModels()) *
                                visibility::kDegreesPerRadian;
        if (t > e)
            return false;
    }
    if (h < o)
        return false;
    if (s <= -18)
        return true;
    if (s < 0)
        return reduceDeg180(h - s) >= a;
    return false;
}

} // namespace ambrix

// The visibility criterion "Visibility-MagnitudeArcusVisionis"
// (phenomena/visibilitymagnitudearcusvisionis.h).
#include "phenomena/visibilitymagnitudearcusvisionis.h"

#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "phenomena/visibilityinputs.h"

#include <array>
#include <cmath>
#include <vector>

namespace ambrix {

using visibility::reduceDeg180;

// Requires a height above the Sun that varies linearly with the target's magnitude. loadConfig
// reduces the minimal elevation and both coefficients before storing them, and decide reduces
// again after each arithmetic step, so sums and products stay in the same range as the elevations.
void VisibilityMagnitudeArcusVisionis::loadConfig(ConfigReader& reader)
{
    double minimal = 0;
    std::array<double, 2> arcus{};
    reader.get("minimalElevation", minimal, "arcusVisionis", arcus);
    minimalElevation_ = reduceDeg180(minimal);
    c0_ = reduceDeg180(arcus[0]);
    c1_ = reduceDeg180(arcus[1]);
}

void VisibilityMagnitudeArcusVisionis::saveConfig(ConfigWriter& writer) const
{
    writer.set("minimalElevation", minimalElevation_, "arcusVisionis", std::vector<double>{c0_, c1_});
}

bool VisibilityMagnitudeArcusVisionis::decide(JulianDay<double, TT> date, const Place& target,
                                              const Observer& observer, VisibilityInputs& inputs,
                                              const AppliedModel& models) const
{
    Ambrix::checkTerrestrialObserverLocalFrame(observer, "Ambrix::isVisible");
    const Place sun(NaifIdBody(10));
    const double h = reduceDeg180(inputs.elevationDegrees(date, target, observer, models));
    double hS = reduceDeg180(inputs.elevationDegrees(date, sun, observer, models));
    // Asked before any rule is applied, so a failing magnitude query throws even for a target
    // below the horizon.
    const double m = inputs.magnitude(date, target, observer, models);
    // With c0 = 10, c1 = 1.5 and m = 2 the angle is 10 + 3 = 13. A NaN magnitude, or coefficients
    // never loaded, make av NaN and the last comparison false.
    const double av = reduceDeg180(c0_ + reduceDeg180(c1_ * m));
    if (std::isnan(hS))
        hS = reduceDeg180(inputs.elevationDegrees(date, sun, observer, models.selectAirlessModels()));
    if (std::isnan(h) || h < minimalElevation_)
        return false;
    // The negation also rejects a Sun elevation that is still NaN.
    if (!(hS < 0))
        return false;
    // h = 4 and hS = -9 give 13, which meets an av of 13, as equality counts.
    return reduceDeg180(h - hS) >= av;
}

} // namespace ambrix

// The winding order of rings of ground points (astro/solareclipse/eclipselinewinding.h).
#include "astro/solareclipse/eclipselinewinding.h"

#include <algorithm>

namespace ambrix {

void orderWindingCounterClockwise(const VectorND<double, 3>& reference, std::vector<GroundPoint>& ring)
{
    const std::optional<bool> counterClockwise =
        computeWinding(reference, ring, [](const GroundPoint& p) { return p; });
    if (counterClockwise.has_value() && !*counterClockwise)
        std::reverse(ring.begin(), ring.end());
}

} // namespace ambrix

/*
 * Tells how a closed ring winds around the polar axis by adding up its signed longitude steps.
 */
#include "base/sphericalpolygon.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace ambrix {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The longitude step from previous to next, brought into (-pi, pi] (radians).
double longitudeStep(const PosCelestiodetic<double, Radian, Radian, Km>& previous,
                     const PosCelestiodetic<double, Radian, Radian, Km>& next)
{
    const double d = next.cvalue<0>() - previous.cvalue<0>();
    double best = d;
    if (std::abs(d - kTwoPi) < std::abs(best)) {
        best = d - kTwoPi;
    }
    // Needed where a step crosses the date line: from 3.0 to -3.0, d is -6.0 and d + 2 pi is about
    // 0.283, so the short eastward step wins.
    if (std::abs(d + kTwoPi) < std::abs(best)) {
        best = d + kTwoPi;
    }
    return best;
}

} // namespace

int findSpherePolygonType(const std::vector<PosCelestiodetic<double, Radian, Radian, Km>>& ring)
{
    if (ring.empty()) {
        return 0;
    }
    double sum = longitudeStep(ring.back(), ring.front());
    for (std::size_t i = 1; i < ring.size(); ++i) {
        sum += longitudeStep(ring[i - 1], ring[i]);
    }
    // Raw differences cancel around a ring, so the sum is a multiple of 2 pi up to rounding, which
    // 0.1 absorbs.
    if (sum >= kTwoPi - 0.1) {
        return 1;
    }
    if (sum <= -(kTwoPi - 0.1)) {
        return 2;
    }
    return 0;
}

} // namespace ambrix

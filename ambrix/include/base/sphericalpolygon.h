// Whether a closed ring of surface points runs once around the polar axis, and
// in which direction.
//
// The longitude steps between consecutive points, and from the last point
// back to the first, are each taken in (-pi, pi] modulo 2 pi (the smallest of
// d - 2 pi, d, d + 2 pi in magnitude, d itself on a tie) and summed. A sum of
// at least 2 pi - 0.1 gives 1 (eastward, the ring encloses the North Pole), of
// at most -(2 pi - 0.1) gives 2 (westward, it encloses the South Pole),
// anything else 0, as does an empty ring. Longitudes in radians.
//
// longitudeRad maps a point of the ring to its longitude in radians (by
// default the point itself, for a ring of longitudes).
#pragma once

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace ambrix {

template <class Point, class Longitude = std::identity>
int findSpherePolygonType(const std::vector<Point>& ring, Longitude longitudeRad = {})
{
    if (ring.empty()) {
        return 0;
    }
    constexpr double twoPi = 2.0 * std::numbers::pi;
    const auto step = [&longitudeRad](const Point& previous, const Point& next) {
        const double d = static_cast<double>(std::invoke(longitudeRad, next)) -
                         static_cast<double>(std::invoke(longitudeRad, previous));
        double best = d;
        if (std::abs(d - twoPi) < std::abs(best)) {
            best = d - twoPi;
        }
        if (std::abs(d + twoPi) < std::abs(best)) {
            best = d + twoPi;
        }
        return best;
    };
    double sum = step(ring.back(), ring.front());
    for (std::size_t i = 1; i < ring.size(); ++i) {
        sum += step(ring[i - 1], ring[i]);
    }
    if (sum >= twoPi - 0.1) {
        return 1;
    }
    if (sum <= -(twoPi - 0.1)) {
        return 2;
    }
    return 0;
}

} // namespace ambrix

// The winding order of a ring of ground points (shadow outlines, shadow
// paths) about a reference direction: counter-clockwise seen from outside
// the target looking down on the ring when the right-hand normal of its
// vector area points to the side of the reference.
//
// computeWinding(reference, ring, place): the first run of consecutive
// elements whose latitude is a number (from the first such element up to,
// not including, the next element with a NaN latitude; later elements are
// ignored) decides. With fewer than three elements in it the answer is
// empty. Otherwise, with u1 ... uk the unit vectors of the run
// (grounddirection.h), n = uk x u1 + u1 x u2 + ... + u(k-1) x uk and
// d = (n / |n|) . reference: true (counter-clockwise) when d > 0, false
// otherwise, also when d is 0 or NaN (coincident points, a zero reference).
// place gives the ground point of an element (called for each element the
// scans examine and once more for each element of the run; the element type
// is taken from ring); an empty place fails with std::bad_function_call.
//
// orderWindingCounterClockwise(reference, ring): reverses the whole ring in
// place when computeWinding answers false; leaves it otherwise.
#pragma once

#include "astro/solareclipse/grounddirection.h"
#include "base/matrix.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace ambrix {

template <class Element>
std::optional<bool> computeWinding(const VectorND<double, 3>& reference, const std::vector<Element>& ring,
                                   const std::type_identity_t<std::function<GroundPoint(const Element&)>>& place)
{
    std::size_t begin = 0;
    while (begin < ring.size() && std::isnan(place(ring[begin]).template cvalue<1>()))
        ++begin;
    if (begin == ring.size())
        return std::nullopt;
    std::size_t end = begin + 1;
    while (end < ring.size() && !std::isnan(place(ring[end]).template cvalue<1>()))
        ++end;
    if (end - begin < 3)
        return std::nullopt;
    std::vector<VectorND<double, 3>> units;
    units.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i)
        units.push_back(groundDirection(place(ring[i])));
    const auto add = [](VectorND<double, 3>& sum, const VectorND<double, 3>& c) {
        sum.x() += c.x();
        sum.y() += c.y();
        sum.z() += c.z();
    };
    VectorND<double, 3> n = cross(units.back(), units.front());
    for (std::size_t i = 0; i + 1 < units.size(); ++i)
        add(n, cross(units[i], units[i + 1]));
    const double m = std::sqrt(n.x() * n.x() + n.y() * n.y() + n.z() * n.z());
    const double d = (n.x() / m) * reference.x() + (n.y() / m) * reference.y() + (n.z() / m) * reference.z();
    return d > 0;
}

void orderWindingCounterClockwise(const VectorND<double, 3>& reference, std::vector<GroundPoint>& ring);

} // namespace ambrix

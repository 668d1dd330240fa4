// Ground points of the eclipse lines and their directions from the centre of
// their ellipsoid.
//
// GroundPoint: geodetic longitude and latitude (radians) and height (km) on
// its own ellipsoid. DatedGroundPoint: the TT date at which a line passes
// over a ground point, and that point; the date travels with its place and
// takes part in no geometry.
//
// groundDirection: the Cartesian position of the point on its own ellipsoid
// and with its height (geodesy.h), divided by its Euclidean length: the unit
// vector from the ellipsoid's centre toward the place. The lines compare
// places by the dot product of these vectors (the cosine of the angle
// between them; larger is nearer). A point at the centre gives NaN.
#pragma once

#include "base/geodesy.h"
#include "base/matrix.h"
#include "base/posforms.h"
#include "timescale/julianday.h"

#include <cmath>
#include <tuple>

namespace ambrix {

using GroundPoint = PosCelestiodetic<double, Radian, Radian, Km>;
using DatedGroundPoint = std::tuple<JulianDay<double, TT>, GroundPoint>;

// The place of a plain or dated ground point.
inline const GroundPoint& placeOf(const GroundPoint& point) { return point; }
inline const GroundPoint& placeOf(const DatedGroundPoint& point) { return std::get<1>(point); }

inline VectorND<double, 3> groundDirection(const GroundPoint& point)
{
    PosCartesian<double, Km> c;
    convertCelestiodeticToCartesian(point, c);
    const double x = c.x(), y = c.y(), z = c.z();
    const double n = std::sqrt(x * x + y * y + z * z);
    return VectorND<double, 3>{{x / n, y / n, z / n}};
}

} // namespace ambrix

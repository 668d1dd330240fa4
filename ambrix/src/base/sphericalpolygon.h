// Whether a closed ring of surface points runs once around the polar axis, and
// in which direction.
//
// The longitude steps between consecutive points, and from the last point
// back to the first, are each taken in (-pi, pi] modulo 2 pi (the smallest of
// d - 2 pi, d, d + 2 pi in magnitude, d itself on a tie) and summed, the
// closing step first. A sum of at least 2 pi - 0.1 gives 1 (eastward, the ring
// encloses the North Pole), of at most -(2 pi - 0.1) gives 2 (westward, it
// encloses the South Pole), anything else 0, as does an empty ring. Only the
// longitudes (radians) of the points are read.
#pragma once

#include "base/posforms.h"
#include "units/unittags.h"

#include <vector>

namespace ambrix {

int findSpherePolygonType(const std::vector<PosCelestiodetic<double, Radian, Radian, Km>>& ring);

} // namespace ambrix

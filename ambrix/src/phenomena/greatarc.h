// The points of the great circle between two positions on a body's reference
// ellipsoid, at a fixed angular step (computeGreatArc): the surface points
// (height 0) of the first position's ellipsoid whose geocentric directions lie
// on the great circle through the directions of the two ends, strictly
// between them, from the first towards the second. The arc is
// atan2(|u1 x u2|, u1 . u2), so ends more than 90 degrees apart are covered
// the whole way. Identical or exactly opposite ends define no arc and give no
// point; a step that is not positive and finite is refused with
// std::invalid_argument "The step of a great-circle arc should be positive and
// finite : '<value>'".
#pragma once

#include "base/posforms.h"
#include "units/quantity.h"

#include <vector>

namespace ambrix {

std::vector<PosCelestiodetic<double, Radian, Radian, Km>>
computeGreatArc(const PosCelestiodetic<double, Radian, Radian, Km>& a,
                const PosCelestiodetic<double, Radian, Radian, Km>& b, const ScalarQuantity<double, Radian>& step);

} // namespace ambrix

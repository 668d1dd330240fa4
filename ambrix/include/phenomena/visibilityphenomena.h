// The kinds of the elongation-threshold visibility search
// (Ambrix::getVisibilityPhenomena): the dates at which a body's elongation
// from the Sun climbs above the threshold (StartBeingVisible) or falls below
// it (StartBeingInvisible).
#pragma once

namespace ambrix {

// Printed "StartBeingVisible" and "StartBeingInvisible".
enum class VisibilityPhenomena : int { StartBeingVisible = 0, StartBeingInvisible = 1 };

} // namespace ambrix

// Finiteness test shared by the sexagesimal values and the conversions.
#pragma once

#include <cmath>
#include <limits>

namespace ambrix {

// True when |x| is not above the largest finite value of its type: false for
// both infinities and every NaN, true for -0.
inline bool isFinite(const double& x) { return std::fabs(x) <= std::numeric_limits<double>::max(); }
inline bool isFinite(const long double& x) { return std::fabs(x) <= std::numeric_limits<long double>::max(); }

} // namespace ambrix

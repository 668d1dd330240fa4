// The Chebyshev segments of the IAU 2006A nutation angles (base/
// chebyshevsegments.h) over 1900-2100, made when the program is built
// (tools/makepresetsegments.cpp writes them), so that no request builds them
// at run time: segments kNutation2006APresetFirst to kNutation2006APresetFirst
// + kNutation2006APresetCount - 1 (JD 2415019 to 2488075), each the 2 x kNodes
// coefficients of coefficientsOf for nutation2006ASeries, its sines and
// cosines on the path the building processor takes (kNutation2006APresetPath).
#pragma once

#include "frames/nutation2000aseries.h"

#include <array>
#include <cstdint>

namespace ambrix::internal {

inline constexpr std::int64_t kNutation2006APresetFirst = -4566;
inline constexpr std::int64_t kNutation2006APresetCount = 9132;

// kNutation2006APresetCount * 2 * 17 coefficients (radians), segment after
// segment: the nutation in longitude, then in obliquity.
extern const double kNutation2006APresetCoefficients[];

// The series path the preset was computed on (SeriesPath::Vector or
// SeriesPath::Scalar), the one SeriesPath::Automatic took on the building
// processor.
extern const SeriesPath kNutation2006APresetPath;

// The series the segments are built from at the TT date e1 + e2 (days): the
// IAU 2006A nutation in longitude and obliquity on the processor's own path.
inline void nutation2006ASeries(double e1, double e2, std::array<double, 2>& v)
{
    nutation2006A(e1, e2, v[0], v[1]);
}

} // namespace ambrix::internal

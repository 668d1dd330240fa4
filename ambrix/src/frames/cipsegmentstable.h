// The Chebyshev segments of the IAU 2006/2000A CIP X, Y and CIO series
// s + XY/2 (base/chebyshevsegments.h) over 1900-2100, made when the program
// is built (tools/makepresetsegments.cpp writes them), so that no request
// builds them at run time: segments kCip2006APresetFirst to
// kCip2006APresetFirst + kCip2006APresetCount - 1 (JD 2415019 to 2488075),
// each the 3 x kNodes coefficients of coefficientsOf for cip2006ASeries.
#pragma once

#include <erfa.h>

#include <array>
#include <cstdint>

namespace ambrix::internal {

inline constexpr std::int64_t kCip2006APresetFirst = -4566;
inline constexpr std::int64_t kCip2006APresetCount = 9132;

// kCip2006APresetCount * 3 * 17 coefficients (radians), segment after segment.
extern const double kCip2006APresetCoefficients[];

// The series the segments are built from at the TT date e1 + e2 (days): X, Y
// (eraXy06) and s + XY/2 (eraS06 at X = Y = 0).
inline void cip2006ASeries(double e1, double e2, std::array<double, 3>& v)
{
    eraXy06(e1, e2, &v[0], &v[1]);
    v[2] = eraS06(e1, e2, 0.0, 0.0);
}

} // namespace ambrix::internal

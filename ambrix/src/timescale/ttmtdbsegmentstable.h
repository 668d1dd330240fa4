// The Chebyshev segments of SOFA's TDB - TT at the geocentre
// (base/chebyshevsegments.h) over 1900-2100, made when the program is built
// (tools/makepresetsegments.cpp writes them), so that no request builds them
// at run time: segments kTTmTDBPresetFirst to kTTmTDBPresetFirst +
// kTTmTDBPresetCount - 1 (JD 2415019 to 2488075), each the kNodes
// coefficients of coefficientsOf for sofaTDBminusTTSeries.
#pragma once

#include <erfa.h>

#include <array>
#include <cstdint>

namespace ambrix::internal {

inline constexpr std::int64_t kTTmTDBPresetFirst = -4566;
inline constexpr std::int64_t kTTmTDBPresetCount = 9132;

// kTTmTDBPresetCount * 17 coefficients (seconds), segment after segment.
extern const double kTTmTDBPresetCoefficients[];

// The series the segments are built from: SOFA's Dtdb at the date e1 + e2
// (TDB days) at the geocentre (universal time 0, longitude 0, distances 0).
inline void sofaTDBminusTTSeries(double e1, double e2, std::array<double, 1>& v)
{
    v[0] = eraDtdb(e1, e2, 0.0, 0.0, 0.0, 0.0);
}

} // namespace ambrix::internal

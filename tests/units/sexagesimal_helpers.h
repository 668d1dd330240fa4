// Bit-level comparison helpers for sexagesimal values.
#pragma once

#include "units/anglexm.h"
#include "units/anglexms.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace ambrix::test {

inline std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

inline ::testing::AssertionResult sameFields(const AngleXMSRaw& got, int w, int m, double s)
{
    if (got.whole == w && got.minutes == m && bits(got.seconds) == bits(s))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << " (seconds bits " << std::hex << bits(got.seconds)
                                         << "), expected [ " << std::dec << w << ", " << m << ", " << s << " ]";
}

inline ::testing::AssertionResult sameFields(const AngleXMRaw& got, int w, double m)
{
    if (got.whole == w && bits(got.minutes) == bits(m))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", expected [ " << w << ", " << m << " ]";
}

// Expected values built field by field, without the sign test of the
// constructors, so that a table states the stored fields exactly (the
// non-finite conventions included).
inline AngleXMSRaw xmsFields(int w, int m, double s)
{
    AngleXMSRaw v;
    v.whole = w;
    v.minutes = m;
    v.seconds = s;
    return v;
}

inline AngleXMRaw xmFields(int w, double m)
{
    AngleXMRaw v;
    v.whole = w;
    v.minutes = m;
    return v;
}

} // namespace ambrix::test

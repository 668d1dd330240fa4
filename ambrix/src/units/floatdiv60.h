// Carry of a floating number of sixtieths (seconds into minutes, minutes into
// whole units), shared by the three-part and two-part sexagesimal values.
#pragma once

#include <cstdint>
#include <tuple>

namespace ambrix {

// Splits x into (rest, carry) with carry = floor(x / 60) and rest = x - 60 carry,
// rest in [0, 60); a rest that rounding pushes to +-60 is folded into the carry
// (x = -1e-20 gives (0, 0)). -0 and negative x whose x / 60 underflows to zero
// come back unchanged as the rest with carry 0. The carry saturates at the int
// limits for magnitudes beyond about 1.3e11 (outside what the values serve).
std::tuple<double, int> floatDiv60(double x);

// The whole part w of a normalised sexagesimal value brought into range [lo, hi]
// by whole turns of hi - lo: turns added while below lo (or at lo with a negative
// fraction, sign < 0), then removed while above hi (or at hi with a non-negative
// fraction), in one step each. An empty width leaves w as it is.
inline std::int64_t stepWholeIntoRange(std::int64_t w, int fractionSign, std::tuple<int, int> range)
{
    const std::int64_t lo = std::get<0>(range);
    const std::int64_t hi = std::get<1>(range);
    const std::int64_t width = hi - lo;
    if (width > 0) {
        if (w < lo)
            w += (lo - w + width - 1) / width * width;
        if (w == lo && fractionSign < 0)
            w += width;
        if (w > hi)
            w -= (w - hi + width - 1) / width * width;
        if (w == hi && fractionSign >= 0)
            w -= width;
    }
    return w;
}

} // namespace ambrix

// Reduction of a decimal angle into a bounded range by whole turns.
//
// The result is what adding (while below the lower end) or removing (while at
// or above the upper end) one period at a time gives, computed with the exact
// floating remainder (std::fmod is exact) and one correction, so that it never
// loops: for |x| below 2^56 (double) or 2^67 (long double) it equals the
// stepping result bit for bit, and huge magnitudes are reduced exactly as well.
// NaN and infinities are returned unchanged. A zero result is +0, except that
// an input of -0 is returned as -0.
#pragma once

#include "units/isfinite.h"

#include <cmath>

namespace ambrix {

// Into [0, period): r = fmod(x, period); for x < 0 the result is r + period,
// rounded once, and a sum that rounds up to period gives 0.
template <class T>
T reduceIntoPositiveRange(T x, T period)
{
    if (!isFinite(x))
        return x;
    T r = std::fmod(x, period);
    if (x < 0) {
        r = r + period;
        if (r >= period)
            r = 0;
    }
    if (r == 0)
        r = (x == 0) ? x : T(0);
    return r;
}

// Into [-period/2, period/2): r = fmod(x, period), then one exact correction.
template <class T>
T reduceIntoCenteredRange(T x, T period)
{
    if (!isFinite(x))
        return x;
    const T half = period / 2;
    T r = std::fmod(x, period);
    if (r < -half)
        r = r + period;
    else if (r >= half)
        r = r - period;
    if (r == 0)
        r = (x == 0) ? x : T(0);
    return r;
}

} // namespace ambrix

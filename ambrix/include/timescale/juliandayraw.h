// Two-part Julian days as bare pairs: the normal form and its check.
//
// A pair {W, F} is in normal form when W is a whole number and F lies in
// [0, 1); the Julian day is W + F. A pair holding a NaN stands for a date that
// is not set and passes the check. Pure, allocation-free arithmetic.
#pragma once

#include "timescale/timemessage.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace ambrix {

// Returns for a pair in normal form or holding a NaN; otherwise throws
// std::logic_error:
//   "include/timescale/juliandayraw (78): jdr[0]=<%f> is not an integer"
//   "include/timescale/juliandayraw (83): jdr[1]=<%f> is not in range [0.0:1.0["
// Infinities are not singled out: an infinite element 0 passes, an infinite
// element 1 fails.
namespace internal {
// The two failures, out of line: the check itself stays small enough to be
// inlined where every date shift makes it.
template <class T>
[[noreturn, gnu::cold, gnu::noinline]] void throwWholeNotInteger(T whole)
{
    throw std::logic_error(locatedText("include/timescale/juliandayraw", 78, ": jdr[0]=") + fixedSix(whole) +
                           " is not an integer");
}
template <class T>
[[noreturn, gnu::cold, gnu::noinline]] void throwFractionOutOfRange(T fraction)
{
    throw std::logic_error(locatedText("include/timescale/juliandayraw", 83, ": jdr[1]=") + fixedSix(fraction) +
                           " is not in range [0.0:1.0[");
}
} // namespace internal

namespace internal {
// floor(v) == v for a v that is not NaN. A double below 2^52 in magnitude
// goes through a 64-bit integer and back (truncation, exact both ways); every
// larger double and the infinities are whole.
template <class T>
bool isWholeNumber(T v)
{
    if constexpr (std::is_same_v<T, double>)
        return !(std::fabs(v) < 0x1p52) || static_cast<double>(static_cast<long long>(v)) == v;
    else
        return std::floor(v) == v;
}
} // namespace internal

template <class T>
void ensureWellFormated(const std::array<T, 2>& jdr)
{
    if (std::isnan(jdr[0]) || std::isnan(jdr[1]))
        return;
    if (!internal::isWholeNumber(jdr[0]))
        internal::throwWholeNotInteger(jdr[0]);
    if (jdr[1] >= T(1) || jdr[1] < T(0))
        internal::throwFractionOutOfRange(jdr[1]);
}

// The normal form of the Julian day a + b: W = floor(a) + floor(b),
// F = (a - floor(a)) + (b - floor(b)), then 1 is moved from F to W while
// F >= 1 (at most twice: both remainders are at most 1 after rounding, so two
// tiny negative parts give {0, 0}, never {-1, 1}). NaN propagates; an infinite
// a gives {inf, NaN}.
template <class T>
std::array<T, 2> makeJulianDayRaw(T a, T b)
{
    const T fa = std::floor(a);
    const T fb = std::floor(b);
    T whole = fa + fb;
    T fraction = (a - fa) + (b - fb);
    if (fraction >= T(1)) {
        whole += T(1);
        fraction -= T(1);
        if (fraction >= T(1)) {
            whole += T(1);
            fraction -= T(1);
        }
    }
    return {whole, fraction};
}

} // namespace ambrix

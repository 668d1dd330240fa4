// Splits of a decimal angle into sexagesimal values, after reduction into the
// range of the target unit.
//
// convertAngleToXMS<T, Target>(x, target) -> AngleXMSRaw {whole, minutes, seconds}
//   Target DMS360 [0, 360), DMS180 [-180, 180) (x in degrees), HMSRaw<18>
//   "HMS24" [0, 24), HMSRaw<17> "HMS12" [-12, 12), HMSRaw<16> "HMS" (x in
//   hours, not reduced).
// convertAngleToXM<T, Target>(x, target) -> AngleXMRaw {whole, minutes}
//   Target DM360 [0, 360), DM180 [-180, 180) (degrees), HMRaw<21> "HM24"
//   [0, 24), HMRaw<20> "HM12" [-12, 12), HMRaw<19> "HM" (hours, not reduced).
//
// Method, in T (double or long double):
// 1. A finite x is reduced by whole turns (360 or 24) into the range
//    (anglereduction.h): the result of adding or removing one turn at a time,
//    with the one rounded step of that loop (a tiny negative x into [0, W)
//    gives W, then 0), computed from the exact remainder so that huge
//    magnitudes are reduced exactly and in constant time.
// 2. whole = trunc(x) as an int; f = (x - whole) x 60; then for three parts
//    minutes = trunc(f) as an int and seconds = (f - minutes) x 60. The
//    differences are exact, the products are the only rounded steps; in long
//    double the last field is rounded once to double when stored. Truncation is
//    toward zero, so every field carries the sign of x (-0.5 degrees gives
//    {0, -30, 0}, -0 gives {0, 0, -0} and {0, -0}). Nothing is rounded to a
//    number of digits and nothing is carried: 10.2 degrees gives
//    {10, 11, 59.99999999999744}. In double the last field stays below 60 in
//    magnitude; in long double it may round to exactly 60.
// 3. Non-finite x: NaN of any sign or payload gives INT_MAX in the integer
//    fields and the default quiet NaN (0x7FF8000000000000); +infinity gives
//    INT_MAX and +infinity, -infinity INT_MIN and -infinity.
// An unreduced target ("HMS", "HM") with |x| of 2^31 units or more keeps the
// whole part saturated at INT_MAX or INT_MIN and the minutes (and seconds) of
// the fraction of x: never an undefined conversion.
// Pure functions, bit-exact, callable from any thread.
#pragma once

#include "units/anglereduction.h"
#include "units/anglexm.h"
#include "units/anglexms.h"
#include "units/isfinite.h"
#include "units/unittags.h"

#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>

namespace ambrix {

namespace internal::sexagesimal {

enum class Reduction { None, Positive, Centered };

// Range of a sexagesimal target: the kind of reduction and the turn (360 or 24).
template <Reduction Kind, int Turn>
struct Range {
    static constexpr Reduction kind = Kind;
    static constexpr int turn = Turn;
};
template <class Target> struct RangeOf;
template <> struct RangeOf<DMS360> : Range<Reduction::Positive, 360> {};
template <> struct RangeOf<DMS180> : Range<Reduction::Centered, 360> {};
template <> struct RangeOf<DM360> : Range<Reduction::Positive, 360> {};
template <> struct RangeOf<DM180> : Range<Reduction::Centered, 360> {};
template <> struct RangeOf<HMSRaw<16>> : Range<Reduction::None, 24> {};
template <> struct RangeOf<HMSRaw<17>> : Range<Reduction::Centered, 24> {};
template <> struct RangeOf<HMSRaw<18>> : Range<Reduction::Positive, 24> {};
template <> struct RangeOf<HMRaw<19>> : Range<Reduction::None, 24> {};
template <> struct RangeOf<HMRaw<20>> : Range<Reduction::Centered, 24> {};
template <> struct RangeOf<HMRaw<21>> : Range<Reduction::Positive, 24> {};

template <class Target, class T>
T reduceInto(T x)
{
    using R = RangeOf<Target>;
    if constexpr (R::kind == Reduction::Positive)
        return reduceIntoPositiveRange<T>(x, static_cast<T>(R::turn));
    else if constexpr (R::kind == Reduction::Centered)
        return reduceIntoCenteredRange<T>(x, static_cast<T>(R::turn));
    else
        return x;
}

// An integral floating value (a result of std::trunc) as an int, saturated at
// the int limits; NaN gives INT_MAX.
template <class T>
int saturatedInt(T integral)
{
    if (integral >= static_cast<T>(INT_MAX))
        return INT_MAX;
    if (integral <= static_cast<T>(INT_MIN))
        return INT_MIN;
    if (integral != integral)
        return INT_MAX;
    return static_cast<int>(integral);
}

// trunc(x) with a zero result as +0: the value of the int field converted
// back, so that x - trunc(x) keeps the sign of a -0 or of a negative fraction.
template <class T>
T truncated(T x)
{
    const T t = std::trunc(x);
    return (t == 0) ? T(0) : t;
}

// The integer field of a non-finite value: INT_MIN for -infinity, INT_MAX otherwise.
template <class T>
int nonFiniteFill(T x)
{
    return (x < 0) ? INT_MIN : INT_MAX;
}

// The last field of a non-finite value: the default quiet NaN for any NaN, the infinity itself otherwise.
template <class T>
double nonFiniteLast(T x)
{
    return (x != x) ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(x);
}

} // namespace internal::sexagesimal

template <class T, class Target>
AngleXMSRaw convertAngleToXMS(T x, const Target&)
{
    using namespace internal::sexagesimal;
    static_assert(std::is_floating_point_v<T>);
    AngleXMSRaw out;
    if (!isFinite(x)) {
        out.whole = nonFiniteFill(x);
        out.minutes = out.whole;
        out.seconds = nonFiniteLast(x);
        return out;
    }
    const T r = reduceInto<Target>(x);
    const T whole = truncated(r);
    const T f = (r - whole) * 60;
    const T minutes = truncated(f);
    out.whole = saturatedInt(whole);
    out.minutes = static_cast<int>(minutes); // |f| < 60
    out.seconds = static_cast<double>((f - minutes) * 60);
    return out;
}

template <class T, class Target>
AngleXMRaw convertAngleToXM(T x, const Target&)
{
    using namespace internal::sexagesimal;
    static_assert(std::is_floating_point_v<T>);
    AngleXMRaw out;
    if (!isFinite(x)) {
        out.whole = nonFiniteFill(x);
        out.minutes = nonFiniteLast(x);
        return out;
    }
    const T r = reduceInto<Target>(x);
    const T whole = truncated(r);
    out.whole = saturatedInt(whole);
    out.minutes = static_cast<double>((r - whole) * 60);
    return out;
}

} // namespace ambrix

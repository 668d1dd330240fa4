// Conversion of an angle in a static source unit into a sexagesimal target.
//
// convertAngleUnit(out, target, value, source) writes into out (an AngleXMSRaw
// for DMS360, DMS180, HMSRaw<16/17/18>; an AngleXMRaw for DM360, DM180,
// HMRaw<19/20/21>) the value, held in the storage of the source tag, for the
// 19 angle source units.
//
// Component path: a source of the target's own kind (degrees-minutes-seconds,
// degrees-minutes, hours-minutes-seconds, hours-minutes) is copied unchanged
// into its own unit (no reduction, no check) and otherwise normalised field by
// field into the target's range with one common sign: normalizeAngleXMSRaw /
// normalizeAngleXMRaw with (0, 360), (-180, 180), (0, 24), (-12, 12), or the int
// limits for "HMS" and "HM" (carries only).
//
// Decimal path, every other source: decimal degrees d (for DMS and DM targets)
// or decimal hours h = d / 15 (for HMS and HM targets), then the split of
// convertangletoxms.h, which reduces into the target's range. d is the formula
// of convertangle.h: Rad x (180/pi); Arcmin x / 60; Arcsec x / 3600; Hour,
// Hour24 ((x 3600) 15) / 3600; Second (x 15) / 3600; DMS (s / 60 + m) / 60 + w;
// DM m / 60 + w; HMS ((s / 60 + m) / 60 + w) 15; HM (m / 60 + w) 15. Hours of
// "Rad" are (x 12) / pi, not its degrees divided by 15. The chains are not
// simplified: "Hour" 1.1 becomes 1.1000000000000003 hours.
// Precision: a plain-number source is computed, reduced and split in T (double
// or long double, with the pi of T); a two- or three-part source, whose fields
// are int and double, in double whatever T is. Bit-exact.
#pragma once

#include "units/angleconstants.h"
#include "units/anglexm.h"
#include "units/anglexms.h"
#include "units/convertangle.h"
#include "units/convertangletoxms.h"
#include "units/unittags.h"

#include <climits>
#include <tuple>
#include <type_traits>

namespace ambrix {

namespace internal::angleunit {

template <class U>
inline constexpr bool isXMSTarget = isDMS<U> || isHMS<U>;
template <class U>
inline constexpr bool isXMTarget = isDM<U> || isHM<U>;

// Plain numbers are computed in T, sexagesimal fields in double.
template <class T, class V>
using PrecisionOf = std::conditional_t<std::is_floating_point_v<V>, T, double>;

// The range pair (lo, hi) of the field-by-field normalisation into an hour target.
template <class Target>
constexpr std::tuple<int, int> hourRangePair()
{
    if constexpr (std::is_same_v<Target, HMSRaw<17>> || std::is_same_v<Target, HMRaw<20>>)
        return {-12, 12};
    else if constexpr (std::is_same_v<Target, HMSRaw<18>> || std::is_same_v<Target, HMRaw<21>>)
        return {0, 24};
    else
        return {INT_MIN, INT_MAX};
}

// Decimal hours of a source that is not of the target's sexagesimal kind, in P.
template <class P, class S, class V>
P toHourToSplit(const V& v)
{
    if constexpr (std::is_same_v<S, Radian>)
        return (v * 12) / AngleConstants<P>::pi;
    else
        return toDegree<P, S>(v) / 15;
}

} // namespace internal::angleunit

// Into DMS360, DMS180, HMSRaw<16>, HMSRaw<17>, HMSRaw<18>.
template <class T, class Target, class V, class S>
void convertAngleUnit(AngleXMSRaw& out, const Target& target, const V& v, const S&)
{
    using namespace internal::angleunit;
    static_assert(isXMSTarget<Target>, "three-part angle targets only");
    if constexpr (std::is_same_v<S, Target>) {
        out = v;
    } else if constexpr (isDMS<Target> && isDMS<S>) {
        Target to;
        convertUnit(out, to, v, S());
    } else if constexpr (isHMS<Target> && isHMS<S>) {
        out = normalizeAngleXMSRaw(v.whole, v.minutes, v.seconds, hourRangePair<Target>());
    } else if constexpr (isDMS<Target>) {
        using P = PrecisionOf<T, V>;
        out = convertAngleToXMS<P>(toDegree<P, S>(v), target);
    } else {
        using P = PrecisionOf<T, V>;
        out = convertAngleToXMS<P>(toHourToSplit<P, S>(v), target);
    }
}

// Into DM360, DM180, HMRaw<19>, HMRaw<20>, HMRaw<21>.
template <class T, class Target, class V, class S>
void convertAngleUnit(AngleXMRaw& out, const Target& target, const V& v, const S&)
{
    using namespace internal::angleunit;
    static_assert(isXMTarget<Target>, "two-part angle targets only");
    if constexpr (std::is_same_v<S, Target>) {
        out = v;
    } else if constexpr (isDM<Target> && isDM<S>) {
        Target to;
        convertUnit(out, to, v, S());
    } else if constexpr (isHM<Target> && isHM<S>) {
        out = normalizeAngleXMRaw(v.whole, v.minutes, hourRangePair<Target>());
    } else if constexpr (isDM<Target>) {
        using P = PrecisionOf<T, V>;
        out = convertAngleToXM<P>(toDegree<P, S>(v), target);
    } else {
        using P = PrecisionOf<T, V>;
        out = convertAngleToXM<P>(toHourToSplit<P, S>(v), target);
    }
}

} // namespace ambrix

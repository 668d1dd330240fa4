// Conversion of an angle in a static source unit into a decimal target unit.
//
// convertAngleUnit(out, target, value, source) writes into out the value,
// held in the storage of the source tag, expressed in the target tag, for the
// 19 angle source units and the nine decimal targets Radian, DegreeRaw<7>,
// DegreeRaw<8>, DegreeRaw<9>, Arcminute, Arcsecond, Second, HourRaw<24> and
// HourRaw<22>, in T = double or long double.
//
// Every formula is evaluated in the order written, one rounded operation of T at
// a time (no fused multiply-add, -ffp-contract=off), with true divisions by 60
// and 3600 and no folding of constant factors: (V x 3600) x 15 is never 54000 V,
// nor (V x 3600) / 3600 simply V. The results are bit-exact. The int fields of
// a sexagesimal source convert to T exactly, its double fields widen exactly.
// As angles an hour is 15 degrees and a second of time 15 seconds of arc; hours
// and seconds of time reach their target through seconds of time and of arc.
//
// A source in the target's own unit is copied unchanged, without reduction.
// "Deg360" [0, 360), "Deg180" [-180, 180) and "Hour24" [0, 24) reduce every
// other source by whole turns (anglereduction.h), except "Second" into
// "Hour24", which stays unreduced (86400 s gives 24): durations in seconds pass
// through it. NaN and infinities pass through unchanged; an overflowing product
// gives an infinity.
#pragma once

#include "units/angleconstants.h"
#include "units/anglereduction.h"
#include "units/anglexm.h"
#include "units/anglexms.h"
#include "units/unittags.h"

#include <type_traits>

namespace ambrix {

namespace internal::angleunit {

template <class S> inline constexpr bool isDegree = false;
template <short E> inline constexpr bool isDegree<DegreeRaw<E>> = true;
template <class S> inline constexpr bool isHMS = false;
template <short E> inline constexpr bool isHMS<HMSRaw<E>> = true;
template <class S> inline constexpr bool isHM = false;
template <short E> inline constexpr bool isHM<HMRaw<E>> = true;
template <class S> inline constexpr bool isHour = false;
template <short E> inline constexpr bool isHour<HourRaw<E>> = true;
template <class S> inline constexpr bool isDMS = std::is_same_v<S, DMS360> || std::is_same_v<S, DMS180>;
template <class S> inline constexpr bool isDM = std::is_same_v<S, DM360> || std::is_same_v<S, DM180>;

template <class U>
inline constexpr bool isDecimalAngleTarget =
    std::is_same_v<U, Radian> || isDegree<U> || std::is_same_v<U, Arcminute> || std::is_same_v<U, Arcsecond> ||
    std::is_same_v<U, Second> || isHour<U>;

// ((s / 60 + m) / 60 + w): decimal degrees or hours of a three-part value.
template <class T>
T decimalOf(const AngleXMSRaw& v)
{
    return (static_cast<T>(v.seconds) / 60 + static_cast<T>(v.minutes)) / 60 + static_cast<T>(v.whole);
}

// (m / 60 + w): decimal degrees or hours of a two-part value.
template <class T>
T decimalOf(const AngleXMRaw& v)
{
    return static_cast<T>(v.minutes) / 60 + static_cast<T>(v.whole);
}

template <class T, class S, class V>
T toRadian(const V& v)
{
    using C = AngleConstants<T>;
    if constexpr (std::is_same_v<S, Radian>)
        return v;
    else if constexpr (isDegree<S>)
        return v * C::piOver180;
    else if constexpr (std::is_same_v<S, Arcminute>)
        return v * C::piOver10800;
    else if constexpr (std::is_same_v<S, Arcsecond>)
        return v * C::piOver648000;
    else if constexpr (isDMS<S> || isDM<S>)
        return decimalOf<T>(v) * C::piOver180;
    else if constexpr (isHMS<S> || isHM<S>)
        return (decimalOf<T>(v) * C::pi) / 12;
    else if constexpr (isHour<S>)
        return ((v * 3600) * 15) * C::piOver648000;
    else {
        static_assert(std::is_same_v<S, Second>);
        return (v * 15) * C::piOver648000;
    }
}

template <class T, class S, class V>
T toDegree(const V& v)
{
    using C = AngleConstants<T>;
    if constexpr (std::is_same_v<S, Radian>)
        return v * C::d180OverPi;
    else if constexpr (isDegree<S>)
        return v;
    else if constexpr (std::is_same_v<S, Arcminute>)
        return v / 60;
    else if constexpr (std::is_same_v<S, Arcsecond>)
        return v / 3600;
    else if constexpr (isDMS<S> || isDM<S>)
        return decimalOf<T>(v);
    else if constexpr (isHMS<S> || isHM<S>)
        return decimalOf<T>(v) * 15;
    else if constexpr (isHour<S>)
        return ((v * 3600) * 15) / 3600;
    else {
        static_assert(std::is_same_v<S, Second>);
        return (v * 15) / 3600;
    }
}

// Seconds of arc of a source that is not a time unit ("Hour", "Hour24", "Second").
template <class T, class S, class V>
T arcsecondsOfAngle(const V& v)
{
    using C = AngleConstants<T>;
    if constexpr (std::is_same_v<S, Radian>)
        return C::d648000OverPi * v;
    else if constexpr (isDegree<S>)
        return 3600 * v;
    else if constexpr (std::is_same_v<S, Arcminute>)
        return 60 * v;
    else if constexpr (std::is_same_v<S, Arcsecond>)
        return v;
    else if constexpr (isDMS<S>)
        return (static_cast<T>(v.whole) * 3600 + static_cast<T>(v.minutes) * 60) + static_cast<T>(v.seconds);
    else if constexpr (isHMS<S> || isHM<S>)
        return decimalOf<T>(v) * 54000;
    else {
        static_assert(isDM<S>);
        return static_cast<T>(v.whole) * 3600 + 60 * static_cast<T>(v.minutes);
    }
}

// Minutes of arc of a source that is not a time unit: a formula of its own, not
// the seconds of arc divided by 60.
template <class T, class S, class V>
T arcminutesOfAngle(const V& v)
{
    using C = AngleConstants<T>;
    if constexpr (std::is_same_v<S, Radian>)
        return C::d10800OverPi * v;
    else if constexpr (isDegree<S>)
        return 60 * v;
    else if constexpr (std::is_same_v<S, Arcminute>)
        return v;
    else if constexpr (std::is_same_v<S, Arcsecond>)
        return v / 60;
    else if constexpr (isDMS<S>)
        return (static_cast<T>(v.whole) * 60 + static_cast<T>(v.minutes)) + static_cast<T>(v.seconds) / 60;
    else if constexpr (isHMS<S> || isHM<S>)
        return decimalOf<T>(v) * 900;
    else {
        static_assert(isDM<S>);
        return static_cast<T>(v.whole) * 60 + static_cast<T>(v.minutes);
    }
}

template <class S>
inline constexpr bool isTimeSource = isHour<S> || std::is_same_v<S, Second>;

} // namespace internal::angleunit

template <class T, class Target, class V, class S>
void convertAngleUnit(T& out, const Target&, const V& v, const S&)
{
    using namespace internal::angleunit;
    static_assert(isDecimalAngleTarget<Target>, "decimal angle targets only");

    if constexpr (std::is_same_v<S, Target>) {
        out = v;
    } else if constexpr (std::is_same_v<Target, Radian>) {
        out = toRadian<T, S>(v);
    } else if constexpr (std::is_same_v<Target, DegreeRaw<7>>) {
        out = toDegree<T, S>(v);
    } else if constexpr (std::is_same_v<Target, DegreeRaw<8>>) {
        out = reduceIntoPositiveRange<T>(toDegree<T, S>(v), 360);
    } else if constexpr (std::is_same_v<Target, DegreeRaw<9>>) {
        out = reduceIntoCenteredRange<T>(toDegree<T, S>(v), 360);
    } else if constexpr (std::is_same_v<Target, Arcsecond>) {
        if constexpr (isHour<S>)
            out = (v * 3600) * 15;
        else if constexpr (std::is_same_v<S, Second>)
            out = v * 15;
        else
            out = arcsecondsOfAngle<T, S>(v);
    } else if constexpr (std::is_same_v<Target, Arcminute>) {
        if constexpr (isHour<S>)
            out = ((v * 3600) * 15) / 60;
        else if constexpr (std::is_same_v<S, Second>)
            out = (v * 15) / 60;
        else
            out = arcminutesOfAngle<T, S>(v);
    } else if constexpr (std::is_same_v<Target, Second>) {
        if constexpr (isHour<S>)
            out = v * 3600;
        else
            out = arcsecondsOfAngle<T, S>(v) / 15;
    } else if constexpr (std::is_same_v<Target, HourRaw<24>>) {
        if constexpr (isHour<S>) // from "Hour24"
            out = (v * 3600) / 3600;
        else if constexpr (std::is_same_v<S, Second>)
            out = v / 3600;
        else
            out = (arcsecondsOfAngle<T, S>(v) / 15) / 3600;
    } else {
        static_assert(std::is_same_v<Target, HourRaw<22>>);
        if constexpr (isHour<S>) // from "Hour"
            out = reduceIntoPositiveRange<T>((v * 3600) / 3600, 24);
        else if constexpr (std::is_same_v<S, Second>)
            out = v / 3600; // not reduced
        else
            out = reduceIntoPositiveRange<T>((arcsecondsOfAngle<T, S>(v) / 15) / 3600, 24);
    }
}

} // namespace ambrix

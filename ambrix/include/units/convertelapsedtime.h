// Conversion of a duration between the six duration units, in double.
//
// convertElapsedTimeUnit(out, target, value, source): source and target among
// HMSRaw<16> "HMS" (AngleXMSRaw), HMRaw<19> "HM" (AngleXMRaw), Day, HourRaw<24>
// "Hour", Minute, Second (numbers). Durations are never wrapped into a day (1.5
// days give {36, 0, 0}) and sexagesimal sources are used as they are, without
// carries. Formulas, left to right in double, x a number, {w, m} or {w, m, s} the
// fields of a source ("int": an integer product or sum, formed exactly in 64
// bits, then converted to double):
//   into Day:    HMS ((w 3600 + m 60) int + s) / 86400; HM ((w 60) int + m) / 1440;
//                Hour x / 24; Minute x / 1440; Second x / 86400
//   into Minute: HMS (w 60 + m) int + s / 60; HM (w 60) int + m; Day 1440 x;
//                Hour 60 x; Second x / 60
//   from Day into Hour 24 x, Second 86400 x; from Minute into Hour x / 60,
//                Second 60 x
//   from Day into HM:  W = trunc(24 x), M = 1440 x - (60 W) int
//   from Day into HMS: W = trunc(24 x), M = trunc(1440 x - (60 W) int),
//                S = 86400 x - (3600 W + 60 M) int
//   from Minute into HM and HMS: the same with x / 60, x and 60 x
// The pairs among "HMS", "HM", "Hour" and "Second" are the angle conversions of
// those units (hours of 15 degrees, through seconds of arc; convertangle.h,
// convertanglesexagesimal.h): "HMS" into "Second" is
// (((s / 60 + m) / 60 + w) 54000) / 15, "Hour" into "HMS" splits
// (((x 3600) 15) / 3600) / 15 with no reduction.
// A sexagesimal target of a non-finite number gives INT_MAX in its integer
// fields with the default quiet NaN or +infinity, INT_MIN with -infinity; number
// targets carry NaN and infinities through the formulas. Truncations saturate at
// the int limits (durations of 2^31 hours and more are outside the domain).
// Bit-exact; pure.
#pragma once

#include "units/anglexm.h"
#include "units/anglexms.h"
#include "units/convertangle.h"
#include "units/convertanglesexagesimal.h"
#include "units/convertangletoxms.h"
#include "units/isfinite.h"
#include "units/unittags.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace ambrix {

namespace internal::elapsedtime {

inline double exactProduct(int a, std::int64_t k) { return static_cast<double>(a * k); }

inline AngleXMRaw nonFiniteXM(double x)
{
    AngleXMRaw out;
    out.whole = sexagesimal::nonFiniteFill(x);
    out.minutes = sexagesimal::nonFiniteLast(x);
    return out;
}

inline AngleXMSRaw nonFiniteXMS(double x)
{
    AngleXMSRaw out;
    out.whole = sexagesimal::nonFiniteFill(x);
    out.minutes = out.whole;
    out.seconds = sexagesimal::nonFiniteLast(x);
    return out;
}

// The own splits of "Day" and "Minute": hours = trunc(hours), minutes =
// minutes - (60 W) int, seconds = seconds - (3600 W + 60 M) int, where hours,
// minutes and seconds are the whole duration in each unit.
inline AngleXMRaw splitXM(double hours, double minutes)
{
    using sexagesimal::saturatedInt;
    AngleXMRaw out;
    out.whole = saturatedInt(std::trunc(hours));
    out.minutes = minutes - exactProduct(out.whole, 60);
    return out;
}

inline AngleXMSRaw splitXMS(double hours, double minutes, double seconds)
{
    using sexagesimal::saturatedInt;
    AngleXMSRaw out;
    out.whole = saturatedInt(std::trunc(hours));
    out.minutes = saturatedInt(std::trunc(minutes - exactProduct(out.whole, 60)));
    out.seconds = seconds - static_cast<double>(static_cast<std::int64_t>(out.whole) * 3600 +
                                                static_cast<std::int64_t>(out.minutes) * 60);
    return out;
}

template <class S>
inline constexpr bool isDayOrMinute = std::is_same_v<S, Day> || std::is_same_v<S, Minute>;

} // namespace internal::elapsedtime

template <class Out, class Target, class V, class S>
void convertElapsedTimeUnit(Out& out, const Target& target, const V& v, const S& source)
{
    using namespace internal::elapsedtime;
    if constexpr (std::is_same_v<S, Target>) {
        out = v;
    } else if constexpr (std::is_same_v<Target, Day>) {
        if constexpr (std::is_same_v<S, HMSRaw<16>>)
            out = (static_cast<double>(static_cast<std::int64_t>(v.whole) * 3600 +
                                       static_cast<std::int64_t>(v.minutes) * 60) +
                   v.seconds) /
                  86400;
        else if constexpr (std::is_same_v<S, HMRaw<19>>)
            out = (exactProduct(v.whole, 60) + v.minutes) / 1440;
        else if constexpr (std::is_same_v<S, HourRaw<24>>)
            out = v / 24;
        else if constexpr (std::is_same_v<S, Minute>)
            out = v / 1440;
        else
            out = v / 86400;
    } else if constexpr (std::is_same_v<Target, Minute>) {
        if constexpr (std::is_same_v<S, HMSRaw<16>>)
            out = static_cast<double>(static_cast<std::int64_t>(v.whole) * 60 + v.minutes) + v.seconds / 60;
        else if constexpr (std::is_same_v<S, HMRaw<19>>)
            out = exactProduct(v.whole, 60) + v.minutes;
        else if constexpr (std::is_same_v<S, Day>)
            out = 1440 * v;
        else if constexpr (std::is_same_v<S, HourRaw<24>>)
            out = 60 * v;
        else
            out = v / 60;
    } else if constexpr (isDayOrMinute<S>) {
        // x in hours, minutes and seconds, each one rounded operation
        const bool day = std::is_same_v<S, Day>;
        if constexpr (std::is_same_v<Target, HourRaw<24>>) {
            out = day ? 24 * v : v / 60;
        } else if constexpr (std::is_same_v<Target, Second>) {
            out = day ? 86400 * v : 60 * v;
        } else if constexpr (std::is_same_v<Target, HMRaw<19>>) {
            if (!isFinite(v))
                out = nonFiniteXM(v);
            else
                out = day ? splitXM(24 * v, 1440 * v) : splitXM(v / 60, v);
        } else {
            static_assert(std::is_same_v<Target, HMSRaw<16>>);
            if (!isFinite(v))
                out = nonFiniteXMS(v);
            else
                out = day ? splitXMS(24 * v, 1440 * v, 86400 * v) : splitXMS(v / 60, v, 60 * v);
        }
    } else {
        // among "HMS", "HM", "Hour", "Second": the angle formulas of the same units
        convertAngleUnit<double>(out, target, v, source);
    }
}

} // namespace ambrix

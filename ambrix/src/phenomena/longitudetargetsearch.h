// The search shared by the moon phases and the equinoxes and solstices: one
// zero-crossing search per requested kind of the angle "longitude minus the
// kind's target", wrapped so that the target is reached by an upward crossing
// and the wrap of the longitude is a downward jump, into one result set; one
// thread per kind when the engine's parallel switch and the budget allow.
#pragma once

#include "engine/ambrix.h"
#include "phenomena/searcheventlocalzero.h"
#include "units/anglereduction.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <type_traits>
#include <vector>

namespace ambrix::internal {

// lambda (rad) brought into [0, 2 pi), into (-pi, pi] for the target 0, minus
// the target; a non-finite lambda is not wrapped.
inline double offsetFromTarget(double lambda, double target)
{
    constexpr double kPi = 3.141592653589793;
    constexpr double kTwoPi = 6.283185307179586;
    lambda = reduceIntoPositiveRange(lambda, kTwoPi);
    if (target == 0 && lambda > kPi)
        lambda -= kTwoPi;
    return lambda - target;
}

// Only upward crossings are events; a value exactly 0 is an event at its date,
// a NaN never one.
inline int checkUpwardCrossing(ScalarQuantity<double, Radian> a, ScalarQuantity<double, Radian> b)
{
    if (std::isnan(a.data()) || a.data() > 0)
        return 0;
    if (a.data() == 0)
        return 2;
    return b.data() > 0 ? 1 : 0;
}

// How far (rad) the offset v of the target lies from the values where the
// upward check can answer other than 0: the target (0 modulo 2 pi) and the
// wrap of the longitude (-target, pi for the target 0); NaN for a NaN v.
inline double distanceFromTargetOrWrap(double v, double target)
{
    constexpr double kPi = 3.141592653589793;
    constexpr double kTwoPi = 6.283185307179586;
    const double wrap = target == 0 ? kPi : -target;
    return std::min(std::abs(std::remainder(v, kTwoPi)), std::abs(std::remainder(v - wrap, kTwoPi)));
}

// The events of the listed kinds in [t0, t1], sorted by date: for each kind,
// find with the step and skip (days) over value(kind's target) as the function
// of time. A positive rate (rad per day) bounds the speed of the longitude:
// the search then passes over the steps it proves free of the target and of
// the wrap (SearchEventLocalZero::findBounded), with the same events;
// makeClearance(target), when given, makes the clearance of that search (a
// function of the date). A kind
// missing from targets fails with std::out_of_range.
template <class Kind, class MakeValue, class MakeClearance = std::nullptr_t>
std::vector<std::tuple<JulianDay<double, TT>, Kind>>
findLongitudeTargets(Ambrix& engine, const std::vector<Kind>& kinds, const std::map<Kind, double>& targets,
                     JulianDay<double, TT> t0, JulianDay<double, TT> t1, double step, double skip,
                     ScalarQuantity<double, Day> precision, MakeValue makeValue, double rate = 0,
                     MakeClearance makeClearance = nullptr)
{
    using Time = JulianDay<double, TT>;
    using Radians = ScalarQuantity<double, Radian>;
    using Result = std::tuple<Time, Kind>;
    using Search = SearchEventLocalZero<double, Kind, Radians, Result, ScalarQuantity<double, Day>, Time>;
    using F = typename Search::Functions;
    const std::function<Result(Time, Kind, Radians)> toResult = &F::defaultConvertNoValueToResult;
    const std::function<double(Radians)> toFloat = &F::defaultConvertToFloat;
    const std::function<int(Radians, Radians)> check = &checkUpwardCrossing;
    Search search(engine, precision);
    const ScalarQuantity<double, Day> stepDays(step, Day());
    const ScalarQuantity<double, Day> skipDays(skip, Day());
    const auto searchKind = [&](Kind kind) {
        const double target = targets.at(kind);
        const std::function<Radians(Time)> value = makeValue(target);
        const auto distance = [target](double v) { return distanceFromTargetOrWrap(v, target); };
        if constexpr (std::is_same_v<MakeClearance, std::nullptr_t>)
            search.findBounded(kind, t0, t1, stepDays, skipDays, F{value, toResult, toFloat, check}, rate, distance,
                               [](const Time&) { return std::nan(""); });
        else
            search.findBounded(kind, t0, t1, stepDays, skipDays, F{value, toResult, toFloat, check}, rate, distance,
                               makeClearance(target));
    };
    if (engine.getParallelPolicy())
        for_eachException(*engine.getParallelPolicy(), kinds.begin(), kinds.end(), searchKind);
    else
        std::for_each(kinds.begin(), kinds.end(), searchKind);
    search.sortResult();
    return search.getResult();
}

} // namespace ambrix::internal

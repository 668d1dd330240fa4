// The elongation-threshold visibility search (visibilityphenomena.cpp) over
// any elongation function of time, so that it can run without an ephemeris.
#pragma once

#include "base/execution.h"
#include "phenomena/visibilityphenomena.h"
#include "timescale/julianday.h"
#include "units/quantity.h"

#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace ambrix::internal {

// How long after a crossing its direction is read, in days: half the step
// when the step is shorter than one minute, else one minute.
double visibilityClassificationDelay(ScalarQuantity<double, Day> step);

// The dates in [t0, t1] at which |elongation(t)| (radians) crosses threshold
// (radians), ascending, each StartBeingInvisible when the threshold exceeds
// |elongation| one delay after it and StartBeingVisible otherwise (a NaN
// elongation included), keeping only the wanted kinds in date order. One
// zero-crossing search sampled every step without skip, each crossing refined
// to precision / 86400 days, on chunks of the span on threads when policy is
// engaged and the budget allows. A precision or step that is not positive and
// finite: the search's std::runtime_error.
std::vector<std::tuple<JulianDay<double, TT>, VisibilityPhenomena>>
findVisibilityPhenomena(const std::optional<execution::parallel_policy>& policy, JulianDay<double, TT> t0,
                        JulianDay<double, TT> t1,
                        const std::function<ScalarQuantity<double, Radian>(JulianDay<double, TT>)>& elongation,
                        ScalarQuantity<double, Radian> threshold, const std::vector<VisibilityPhenomena>& wanted,
                        ScalarQuantity<double, Day> step, ScalarQuantity<double, Second> precision);

} // namespace ambrix::internal

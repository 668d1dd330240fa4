// The dates at which a body's elongation from the Sun crosses a visibility
// threshold (Ambrix::getVisibilityPhenomena).
#include "phenomena/visibilityphenomena.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/searcheventlocalzero.h"
#include "phenomena/visibilityphenomenasearch.h"
#include "units/anglereduction.h"

#include <algorithm>
#include <cmath>

namespace ambrix {

namespace {

using Time = JulianDay<double, TT>;
using Days = ScalarQuantity<double, Day>;
using Radians = ScalarQuantity<double, Radian>;
using Result = std::tuple<Time, VisibilityPhenomena>;

// Finds the dates at which the elongation crosses a threshold and labels each as the start or the
// end of visibility. The member query wraps the engine's elongation in a function;
// findVisibilityPhenomena turns it into a signed margin, has the local zero search locate the sign
// changes, then samples the elongation again shortly after each one to tell its direction. Only
// the kinds asked for are kept.
constexpr double kTwoPi = 6.283185307179586;

// 2 for a margin exactly 0 at the earlier sample, 1 for a change of sign,
// else 0 (NaN included).
int checkSignChange(Radians a, Radians b)
{
    // Only a zero at the earlier sample counts. A pair ending on zero yields 0, so the crossing
    // belongs to the pair that starts there and is not reported by both.
    if (a.data() == 0)
        return 2;
    return a.data() * b.data() < 0 ? 1 : 0;
}

} // namespace

namespace internal {

double visibilityClassificationDelay(Days step)
{
    // The delay is one minute, or half the step when the step is shorter than a minute: a 30
    // second step gives 0.25 minutes, that is 15 seconds.
    const double minutes = step.data() < 1.0 / 1440.0 ? step.data() * 0.5 * 1440.0 : 1.0;
    return minutes / 1440.0;
}

std::vector<Result> findVisibilityPhenomena(const std::optional<execution::parallel_policy>& policy, Time t0, Time t1,
                                            const std::function<Radians(Time)>& elongation, Radians threshold,
                                            const std::vector<VisibilityPhenomena>& wanted, Days step,
                                            ScalarQuantity<double, Second> precision)
{
    using Search = SearchEventLocalZero<double, VisibilityPhenomena, Radians, Result, Days, Time>;
    using F = Search::Functions;
    const std::function<Radians(Time)> margin = [&elongation, &threshold](Time t) {
        // The margin is negative while the body is nearer the Sun than the threshold: 0.2 against
        // 0.3 gives -0.1.
        const double m = std::abs(elongation(t).data()) - threshold.data();
        return Radians(reduceIntoCenteredRange(m, kTwoPi), Radian());
    };
    const std::function<Result(Time, VisibilityPhenomena, Radians)> toResult = &F::defaultConvertNoValueToResult;
    const std::function<double(Radians)> toFloat = &F::defaultConvertToFloat;
    const std::function<int(Radians, Radians)> check = &checkSignChange;
    // The precision arrives in seconds and the search works in days, hence the division by 86400.
    Search search(policy, Days(precision.data() / 86400.0, Day()));
    // The kind passed here is only a label for the search; the loop below reads just the date of
    // each result and sets the kind itself.
    search.find(VisibilityPhenomena::StartBeingVisible, t0, t1, step, Days(0.0, Day()),
                F{margin, toResult, toFloat, check});
    search.sortResult();
    const Days delay(visibilityClassificationDelay(step), Day());
    std::vector<Result> result;
    for (const Result& r : search.getResult()) {
        const double after = std::abs(elongation(std::get<0>(r) + delay).data());
        // With a threshold of 0.2, an elongation of 0.19 after the crossing means the body is
        // becoming invisible; an equal or NaN value falls to StartBeingVisible.
        const VisibilityPhenomena kind = threshold.data() > after ? VisibilityPhenomena::StartBeingInvisible
                                                                  : VisibilityPhenomena::StartBeingVisible;
        // The filter runs after the search, so an empty wanted list gives an empty result but
        // saves no search work.
        if (std::find(wanted.begin(), wanted.end(), kind) != wanted.end())
            result.emplace_back(std::get<0>(r), kind);
    }
    return result;
}

} // namespace internal

std::vector<std::tuple<JulianDay<double, TT>, VisibilityPhenomena>> LongitudePhenomenaQueries::getVisibilityPhenomena(
    JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody body, Observer observer,
    ScalarQuantity<double, Radian> threshold, const std::vector<VisibilityPhenomena>& wanted,
    ScalarQuantity<double, Day> step, ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    // observer and models are captured by reference, which holds because the search finishes
    // before this method returns.
    const std::function<Radians(Time)> elongation = [this, body, &observer, &models](Time t) {
        return engine().getElongation(t, Place(body), Place(NaifIdBody(10)), observer, Radian(), models);
    };
    return internal::findVisibilityPhenomena(engine().getParallelPolicy(), t0, t1, elongation, threshold, wanted, step,
                                             precision);
}

} // namespace ambrix

// The local minima and maxima of the equation of time
// (Ambrix::getEquationOfTimePhenomena).
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "engine/equationoftime.h"
#include "phenomena/extremumsearch.h"

namespace ambrix {

std::vector<std::tuple<JulianDay<double, TT>, EquationOfTimePhenomena, ScalarQuantity<double, Radian>>>
ExtremumNodeQueries::getEquationOfTimePhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, Observer observer,
                                                const std::vector<EquationOfTimePhenomena>& kinds,
                                                ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    using Time = JulianDay<double, TT>;
    using Radians = ScalarQuantity<double, Radian>;
    const AppliedModel airless = models.selectAirlessModels();
    const auto kindList = internal::extremumKindList(kinds);
    // The model is looked up at each date, so a set without one fails at the
    // first sample.
    const std::function<Radians(Time)> value = [&](Time t) {
        return airless.getSafeEquationOfTime().compute(t, observer, engine(), airless);
    };
    return internal::findExtrema<EquationOfTimePhenomena, Radians>(engine(), kindList, t0, t1, 4.0, precision, value);
}

} // namespace ambrix

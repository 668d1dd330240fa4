// The local minima and maxima of a body's distance from an observer
// (Ambrix::getDistancePhenomena).
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/extremumsearch.h"

#include <cmath>

namespace ambrix {

namespace internal {

namespace {

bool isMajorCode(int code) { return code >= 0 && (code % 100 == 99 || code <= 400); }

} // namespace

double distanceSamplingStep(NaifIdBody target, NaifIdBody observerBody)
{
    const int t = target.getCode();
    const int b = observerBody.getCode();
    return (isMajorCode(b) && !isMajorCode(t) && t != b) ? 1.0 : 1.0 / 24.0;
}

} // namespace internal

std::vector<std::tuple<JulianDay<double, TT>, DistancePhenomena, ScalarQuantity<double, Km>>>
ExtremumNodeQueries::getDistancePhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody target,
                                          Observer observer, const std::vector<DistancePhenomena>& kinds,
                                          ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    using Time = JulianDay<double, TT>;
    using Kilometres = ScalarQuantity<double, Km>;
    const AppliedModel airless = models.selectAirlessModels();
    const auto kindList = internal::extremumKindList(kinds);
    const double step = internal::distanceSamplingStep(target, observer.getPlace().getNaifIdBody());
    const std::function<Kilometres(Time)> value = [&](Time t) {
        const PosCartesian<double, Km> p = engine().getPos(t, Place(target), observer, Km(), airless).getCartesianKm();
        return Kilometres(std::sqrt((p.x() * p.x() + p.y() * p.y()) + p.z() * p.z()), Km());
    };
    return internal::findExtrema<DistancePhenomena, Kilometres>(engine(), kindList, t0, t1, step, precision, value);
}

} // namespace ambrix

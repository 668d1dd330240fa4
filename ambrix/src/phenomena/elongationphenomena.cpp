// The local minima and maxima of the angle between two places seen by one
// observer (Ambrix::getElongationPhenomena).
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/extremumsearch.h"

#include <cmath>
#include <utility>

namespace ambrix {

namespace internal {

double elongationDegrees(const PosCartesian<double, Km>& p1, const PosCartesian<double, Km>& p2)
{
    const double n1 = std::sqrt((p1.x() * p1.x() + p1.y() * p1.y()) + p1.z() * p1.z());
    const double n2 = std::sqrt((p2.x() * p2.x() + p2.y() * p2.y()) + p2.z() * p2.z());
    // The angle between the unit vectors a and b as 2 atan2(|a - b|, |a + b|):
    // unlike the arc cosine of their dot product it keeps full precision near
    // 0 and 180 degrees, where the extrema of a close approach are searched.
    const double ax = p1.x() / n1, ay = p1.y() / n1, az = p1.z() / n1;
    const double bx = p2.x() / n2, by = p2.y() / n2, bz = p2.z() / n2;
    const double d = std::sqrt(((ax - bx) * (ax - bx) + (ay - by) * (ay - by)) + (az - bz) * (az - bz));
    const double s = std::sqrt(((ax + bx) * (ax + bx) + (ay + by) * (ay + by)) + (az + bz) * (az + bz));
    return 2 * std::atan2(d, s) * 57.29577951308232;
}

std::vector<std::tuple<ExtremumTime, ElongationPhenomena, ScalarQuantity<double, DegreeRaw<7>>>>
findElongationExtrema(Ambrix& engine, ExtremumTime t0, ExtremumTime t1, const Place& place1, const Place& place2,
                      const Observer& observer,
                      const std::vector<std::tuple<ElongationPhenomena, std::function<bool(double, double)>>>& kinds,
                      ScalarQuantity<double, Day> step, ScalarQuantity<double, Second> precision,
                      const AppliedModel& models,
                      SearchEventLocalMinMax<ElongationPhenomena, ScalarQuantity<double, DegreeRaw<7>>,
                                             ScalarQuantity<double, Day>>::Hopeless hopeless)
{
    using Degrees = ScalarQuantity<double, DegreeRaw<7>>;
    const std::function<Degrees(ExtremumTime)> value =
        elongationValue(engine, place1, place2, observer, models.selectAirlessModels());
    return findExtrema<ElongationPhenomena, Degrees>(engine, kinds, t0, t1, step.data(), precision, value,
                                                     std::move(hopeless));
}

std::function<ScalarQuantity<double, DegreeRaw<7>>(ExtremumTime)>
elongationValue(Ambrix& engine, const Place& place1, const Place& place2, const Observer& observer,
                const AppliedModel& airless)
{
    using Degrees = ScalarQuantity<double, DegreeRaw<7>>;
    return [&engine, place1, place2, observer, airless](ExtremumTime t) {
        // Places that cannot be compared (two of the same non-body kind) fail here.
        if (place1 == place2)
            return Degrees(0.0, DegreeRaw<7>());
        const PosCartesian<double, Km> p1 = engine.getPos(t, place1, observer, Km(), airless).getCartesianKm();
        const PosCartesian<double, Km> p2 = engine.getPos(t, place2, observer, Km(), airless).getCartesianKm();
        return Degrees(elongationDegrees(p1, p2), DegreeRaw<7>());
    };
}

} // namespace internal

std::vector<std::tuple<JulianDay<double, TT>, ElongationPhenomena, ScalarQuantity<double, DegreeRaw<7>>>>
ExtremumNodeQueries::getElongationPhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place1,
                                            const Place& place2, Observer observer,
                                            const std::vector<ElongationPhenomena>& kinds,
                                            ScalarQuantity<double, Day> step, ScalarQuantity<double, Second> precision,
                                            const AppliedModel& models)
{
    return internal::findElongationExtrema(engine(), t0, t1, place1, place2, observer,
                                           internal::extremumKindList(kinds), step, precision, models, {});
}

} // namespace ambrix

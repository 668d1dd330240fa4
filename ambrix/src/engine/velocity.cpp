// Geometric velocities (Ambrix::getVelGeometric): the provider's velocity of a
// body's centre, and for an observer placed on a body its motion about the
// body's centre by a symmetric difference of geometric positions 5 s apart.
#include "engine/ambrix.h"

#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "timescale/ttmtdbmodels.h"

#include <type_traits>

namespace ambrix {

template <class T, class TS>
VelCartesian<T, Km, Second> Ambrix::getVelGeometric(JulianDay<T, TS> date, NaifIdBody target, Observer observer,
                                                    Km, Second, const AppliedModel& models)
{
    static_assert(std::is_same_v<TS, TT> || std::is_same_v<TS, TDB>);
    JulianDay<T, TDB> tdb;
    if constexpr (std::is_same_v<TS, TT>) {
        const ScalarQuantity<T, Second> ttMinusTdb = models.getSafeGeocentricTTmTDB().template compute<T>(date);
        tdb = JulianDay<T, TDB>((date - ttMinusTdb).data(), TDB());
    } else {
        tdb = date;
    }
    const Observer centre = observer.getAtCenterOfBody();
    PosEphProvider& provider = getPosEphProvider();
    VelCartesian<T, Km, Second> velocity;
    if constexpr (std::is_same_v<T, double>) {
        velocity = provider.getVel(tdb, target, centre, Km(), Second());
    } else {
        const JulianDay<double, TDB> rounded({static_cast<double>(tdb.date1()), static_cast<double>(tdb.date2())},
                                             TDB());
        const VelCartesian<double, Km, Second> v = provider.getVel(rounded, target, centre, Km(), Second());
        velocity = VelCartesian<T, Km, Second>(v.vx(), v.vy(), v.vz());
    }
    if (observer.getPlace().isPosNotAtCenter()) {
        const Place bodyCentre(observer.getPlace().getNaifIdBody());
        const ScalarQuantity<T, Second> step(T(5), Second());
        const PosCartesian<T, Km> before = getPosGeometric(date - step, bodyCentre, observer, Km(), models);
        const PosCartesian<T, Km> after = getPosGeometric(date + step, bodyCentre, observer, Km(), models);
        velocity = velocity + VelCartesian<T, Km, Second>((after.x() - before.x()) / T(10),
                                                          (after.y() - before.y()) / T(10),
                                                          (after.z() - before.z()) / T(10));
    }
    return velocity;
}

template <class T>
VelCartesian<T, Km, Second> Ambrix::getVelGeometric(JulianDay<T, TDB> date, const Observer& target,
                                                    const Observer& observer, Km, Second,
                                                    const AppliedModel& models)
{
    const NaifIdBody body = target.getPlace().getNaifIdBody();
    VelCartesian<T, Km, Second> velocity = getVelGeometric(date, body, observer, Km(), Second(), models);
    if (target.getPlace().isPosNotAtCenter())
        velocity = velocity - getVelGeometric(date, body, target, Km(), Second(), models);
    return velocity;
}

template VelCartesian<double, Km, Second> Ambrix::getVelGeometric(JulianDay<double, TDB>, NaifIdBody, Observer, Km,
                                                                  Second, const AppliedModel&);
template VelCartesian<double, Km, Second> Ambrix::getVelGeometric(JulianDay<double, TT>, NaifIdBody, Observer, Km,
                                                                  Second, const AppliedModel&);
template VelCartesian<long double, Km, Second> Ambrix::getVelGeometric(JulianDay<long double, TDB>, NaifIdBody,
                                                                       Observer, Km, Second, const AppliedModel&);
template VelCartesian<double, Km, Second> Ambrix::getVelGeometric(JulianDay<double, TDB>, const Observer&,
                                                                  const Observer&, Km, Second, const AppliedModel&);
template VelCartesian<long double, Km, Second> Ambrix::getVelGeometric(JulianDay<long double, TDB>,
                                                                       const Observer&, const Observer&, Km, Second,
                                                                       const AppliedModel&);

} // namespace ambrix

// The light-deflection models ("Aberration-LightDeflection-..."): the
// direction from an observer to a target as the light arrives after its path
// was bent by gravity. The vector p (km, observer to target, BCRF) keeps its
// length to first order.
//
// "Aberration-LightDeflection-Relativity1": the first-order relativistic
// deflection by the Sun alone (as ERFA's eraLd with the Sun's GM / c^2):
// p1 = |p| (u + g (e (u.q) - q (u.e))), g = 2 GM / (c^2 |E|) / (1 + e.q),
// with u, q, e the unit vectors of p, of the target from the Sun (p + E) and
// of the observer from the Sun (E). No deflection for the Sun as target, for an
// observer on the Sun, or for a target whose undeflected direction lies within
// the Sun's apparent radius (tested on p, not on p1: 1 + e.q has no lower
// bound, so a target almost behind the Sun's centre would otherwise come out
// NaN or hugely deflected; the cosine of that angle is held in [-1, 1] so that
// a direction straight at the Sun's centre does not round to NaN). A zero p
// gives NaN components.
#pragma once

#include "base/observer.h"
#include "base/posforms.h"
#include "config/modelbase.h"
#include "timescale/julianday.h"

#include <cmath>

namespace ambrix {

class AppliedModel;

class LightDeflection : public ModelBase {
public:
    ~LightDeflection() override = 0;

    // Arguments: the date, the vector from the observer to the target, the
    // target, the observer, the engine, the models.
    virtual PosCartesian<double, Km> compute(JulianDay<double, TDB> date, PosCartesian<double, Km> p,
                                             const Place& target, const Observer& observer, Ambrix& engine,
                                             const AppliedModel& models) const = 0;
    virtual PosCartesian<long double, Km> compute(JulianDay<long double, TDB> date, PosCartesian<long double, Km> p,
                                                  const Place& target, const Observer& observer, Ambrix& engine,
                                                  const AppliedModel& models) const = 0;
};

inline LightDeflection::~LightDeflection() = default;

template <class Impl>
class LightDeflectionChild : public LightDeflection {
public:
    PosCartesian<double, Km> compute(JulianDay<double, TDB> date, PosCartesian<double, Km> p, const Place& target,
                                     const Observer& observer, Ambrix& engine,
                                     const AppliedModel& models) const override
    {
        return static_cast<const Impl&>(*this).template computeModel<double>(date, p, target, observer, engine,
                                                                             models);
    }
    PosCartesian<long double, Km> compute(JulianDay<long double, TDB> date, PosCartesian<long double, Km> p,
                                          const Place& target, const Observer& observer, Ambrix& engine,
                                          const AppliedModel& models) const override
    {
        return static_cast<const Impl&>(*this).template computeModel<long double>(date, p, target, observer, engine,
                                                                                  models);
    }
};

class LightDeflectionRelativity1 : public LightDeflectionChild<LightDeflectionRelativity1> {
public:
    template <class T>
    PosCartesian<T, Km> computeModel(JulianDay<T, TDB> date, PosCartesian<T, Km> p, const Place& target,
                                     const Observer& observer, Ambrix& engine, const AppliedModel& models) const;
};

namespace internal::vec {
template <class T>
T dot(const PosCartesian<T, Km>& a, const PosCartesian<T, Km>& b)
{
    return a.x() * b.x() + a.y() * b.y() + a.z() * b.z();
}
template <class T>
T norm(const PosCartesian<T, Km>& a)
{
    return std::sqrt(dot(a, a));
}
template <class T>
PosCartesian<T, Km> scaled(const PosCartesian<T, Km>& a, T s)
{
    return PosCartesian<T, Km>(a.x() * s, a.y() * s, a.z() * s);
}
} // namespace internal::vec

// The deflected vector of p for an observer at E from the deflecting body
// (km), with twice GM / c^2 given as gm2c2 (km): the first-order formula
// above, without the disk test.
template <class T>
PosCartesian<T, Km> deflectLight(const PosCartesian<T, Km>& p, const PosCartesian<T, Km>& E, T gm2c2)
{
    using namespace internal::vec;
    const PosCartesian<T, Km> Q = p + E;
    const T pn = norm(p);
    const T en = norm(E);
    const PosCartesian<T, Km> u = scaled(p, 1 / pn);
    const PosCartesian<T, Km> q = scaled(Q, 1 / norm(Q));
    const PosCartesian<T, Km> e = scaled(E, 1 / en);
    const T g = (gm2c2 / en) / (1 + dot(e, q));
    const T uq = dot(u, q);
    const T ue = dot(u, e);
    return PosCartesian<T, Km>(pn * (u.x() + g * (e.x() * uq - q.x() * ue)), pn * (u.y() + g * (e.y() * uq - q.y() * ue)),
                               pn * (u.z() + g * (e.z() * uq - q.z() * ue)), p.getUnit());
}

} // namespace ambrix

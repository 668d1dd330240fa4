// The aberration models ("Aberration-ProperDirection-..."): the direction of a
// vector p (km, observer to target) as seen by the moving observer, from the
// direction an observer at rest relative to the barycentre would see.
//
// "Aberration-ProperDirection-Relativity1": the special-relativistic
// aberration from the observer's barycentric velocity V, the length of p kept:
// with W = 86400 V and C = 86400 c (per day), beta = |W| / C, b = sqrt(1 -
// beta^2), N = (p.W) / (|W| |p|) beta and w = (1 + N / (1 + b)) |p| / C, the
// result is (b p + w W) / (1 + N) (ERFA's eraAb without its gravitational
// term). A zero p and an observer at rest (zero velocity, for which N has no
// value) give p unchanged.
#pragma once

#include "base/observer.h"
#include "base/posforms.h"
#include "base/velcartesian.h"
#include "config/modelbase.h"
#include "timescale/julianday.h"

#include <cmath>

namespace ambrix {

class AppliedModel;

class ProperDirection : public ModelBase {
public:
    ~ProperDirection() override = 0;

    // Arguments: the date, the vector from the observer to the target, the
    // observer, the engine, the models.
    virtual PosCartesian<double, Km> compute(JulianDay<double, TDB> date, PosCartesian<double, Km> p,
                                             const Observer& observer, Ambrix& engine,
                                             const AppliedModel& models) const = 0;
    virtual PosCartesian<long double, Km> compute(JulianDay<long double, TDB> date, PosCartesian<long double, Km> p,
                                                  const Observer& observer, Ambrix& engine,
                                                  const AppliedModel& models) const = 0;
};

inline ProperDirection::~ProperDirection() = default;

template <class Impl>
class ProperDirectionChild : public ProperDirection {
public:
    PosCartesian<double, Km> compute(JulianDay<double, TDB> date, PosCartesian<double, Km> p, const Observer& observer,
                                     Ambrix& engine, const AppliedModel& models) const override
    {
        return static_cast<const Impl&>(*this).template computeModel<double>(date, p, observer, engine, models);
    }
    PosCartesian<long double, Km> compute(JulianDay<long double, TDB> date, PosCartesian<long double, Km> p,
                                          const Observer& observer, Ambrix& engine,
                                          const AppliedModel& models) const override
    {
        return static_cast<const Impl&>(*this).template computeModel<long double>(date, p, observer, engine, models);
    }
};

class ProperDirectionRelativity1 : public ProperDirectionChild<ProperDirectionRelativity1> {
public:
    template <class T>
    PosCartesian<T, Km> computeModel(JulianDay<T, TDB> date, PosCartesian<T, Km> p, const Observer& observer,
                                     Ambrix& engine, const AppliedModel& models) const;
};

// The aberrated vector of p for an observer moving at V (km/s) with the speed
// of light c (km/s): the formula above.
template <class T>
PosCartesian<T, Km> aberrateDirection(const PosCartesian<T, Km>& p, const VelCartesian<T, Km, Second>& V, T c)
{
    const T pn = std::sqrt(p.x() * p.x() + p.y() * p.y() + p.z() * p.z());
    if (pn == 0)
        return p;
    const T W[3] = {T(86400) * V.vx(), T(86400) * V.vy(), T(86400) * V.vz()};
    const T wn = std::sqrt(W[0] * W[0] + W[1] * W[1] + W[2] * W[2]);
    if (wn == 0)
        return p;
    const T C = T(86400) * c;
    const T beta = wn / C;
    const T b = std::sqrt(1 - beta * beta);
    const T n = ((p.x() * W[0] + p.y() * W[1] + p.z() * W[2]) / (wn * pn)) * beta;
    const T w = (1 + n / (1 + b)) * (pn / C);
    return PosCartesian<T, Km>((b * p.x() + w * W[0]) / (1 + n), (b * p.y() + w * W[1]) / (1 + n),
                               (b * p.z() + w * W[2]) / (1 + n), p.getUnit());
}

} // namespace ambrix

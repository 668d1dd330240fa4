// The light-time models ("Aberration-LightTime-..."): the time light takes
// between a target and an observer, in days, with one end at the given TDB
// date and the other placed at that date minus or plus the light time.
//
// "Aberration-LightTime-Newton": fixed-point iteration tau = |P_moving(t -+ tau)
// - P_fixed(t)| / c on geometric barycentric positions (no gravitational delay).
// The fixed end is computed once, the moving end first at t itself; the
// iteration stops after "maxIteration" positions of the moving end (at least
// one) or once the light time changes by no more than "tolerance" days (a NaN
// change stops it too) and returns the value computed from the last position.
#pragma once

#include "base/observer.h"
#include "base/posforms.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "config/modelbase.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cmath>
#include <limits>

namespace ambrix {

class AppliedModel;

class LightTimeTravel : public ModelBase {
public:
    // Which end of the light path is at the given date t.
    enum Mode : unsigned {
        ObserverReceives = 0, // observer at t, target at t - tau
        ObserverEmits = 1,    // observer at t, target at t + tau
        TargetReceives = 2,   // target at t, observer at t - tau
        TargetEmits = 3,      // target at t, observer at t + tau
    };

    ~LightTimeTravel() override = 0;

    // The first place or observer is the target, the second the observer.
    virtual ScalarQuantity<double, Day> compute(JulianDay<double, TDB> date, const Place& target,
                                                const Observer& observer, Ambrix& engine, const AppliedModel& models,
                                                Mode mode) const = 0;
    virtual ScalarQuantity<long double, Day> compute(JulianDay<long double, TDB> date, const Place& target,
                                                     const Observer& observer, Ambrix& engine,
                                                     const AppliedModel& models, Mode mode) const = 0;
    virtual ScalarQuantity<double, Day> compute(JulianDay<double, TDB> date, const Observer& target,
                                                const Observer& observer, Ambrix& engine, const AppliedModel& models,
                                                Mode mode) const = 0;
    virtual ScalarQuantity<long double, Day> compute(JulianDay<long double, TDB> date, const Observer& target,
                                                     const Observer& observer, Ambrix& engine,
                                                     const AppliedModel& models, Mode mode) const = 0;
};

inline LightTimeTravel::~LightTimeTravel() = default;

// Implements the four operations with Impl::computeModelObs<T, Target> (the
// target moves: ObserverReceives, ObserverEmits) and
// Impl::computeModelTarget<T, Target> (the observer moves), whose arguments
// are the date, the target, the observer, the mode, the engine and the models.
template <class Impl>
class LightTimeTravelChild : public LightTimeTravel {
public:
    ScalarQuantity<double, Day> compute(JulianDay<double, TDB> date, const Place& target, const Observer& observer,
                                        Ambrix& engine, const AppliedModel& models, Mode mode) const override
    {
        return dispatch<double>(date, target, observer, engine, models, mode);
    }
    ScalarQuantity<long double, Day> compute(JulianDay<long double, TDB> date, const Place& target,
                                             const Observer& observer, Ambrix& engine, const AppliedModel& models,
                                             Mode mode) const override
    {
        return dispatch<long double>(date, target, observer, engine, models, mode);
    }
    ScalarQuantity<double, Day> compute(JulianDay<double, TDB> date, const Observer& target, const Observer& observer,
                                        Ambrix& engine, const AppliedModel& models, Mode mode) const override
    {
        return dispatch<double>(date, target, observer, engine, models, mode);
    }
    ScalarQuantity<long double, Day> compute(JulianDay<long double, TDB> date, const Observer& target,
                                             const Observer& observer, Ambrix& engine, const AppliedModel& models,
                                             Mode mode) const override
    {
        return dispatch<long double>(date, target, observer, engine, models, mode);
    }

private:
    template <class T, class Target>
    ScalarQuantity<T, Day> dispatch(const JulianDay<T, TDB>& date, const Target& target, const Observer& observer,
                                    Ambrix& engine, const AppliedModel& models, Mode mode) const
    {
        const Impl& impl = static_cast<const Impl&>(*this);
        if (static_cast<unsigned>(mode) <= 1u)
            return impl.template computeModelObs<T, Target>(date, target, observer, mode, engine, models);
        return impl.template computeModelTarget<T, Target>(date, target, observer, mode, engine, models);
    }
};

// The settings of "Aberration-LightTime-Newton"; a model not yet configured
// holds -1 and a quiet NaN (a single iteration).
struct LightTimeTravelNewtonConfigData {
    int maxIteration = -1;
    double tolerance = std::numeric_limits<double>::quiet_NaN(); // days
};

// "maxIteration" (integer) and "tolerance" (number) in one get; each key from
// the highest layer holding it. A failure on "tolerance" leaves maxIteration
// already replaced.
ConfigReader& operator>>(ConfigReader& reader, LightTimeTravelNewtonConfigData& data);
ConfigWriter& operator<<(ConfigWriter& writer, const LightTimeTravelNewtonConfigData& data);

class LightTimeTravelNewton : public LightTimeTravelChild<LightTimeTravelNewton> {
public:
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    template <class T, class Target>
    ScalarQuantity<T, Day> computeModelObs(JulianDay<T, TDB> date, const Target& target, const Observer& observer,
                                           Mode mode, Ambrix& engine, const AppliedModel& models) const;
    template <class T, class Target>
    ScalarQuantity<T, Day> computeModelTarget(JulianDay<T, TDB> date, const Target& target, const Observer& observer,
                                              Mode mode, Ambrix& engine, const AppliedModel& models) const;

    const LightTimeTravelNewtonConfigData& getConfig() const { return config_; }

private:
    LightTimeTravelNewtonConfigData config_;
};

// The iteration on its own: fixed is the position of the end that stays at
// t, moving(t') that of the other end at t', both in km; s is -1 (the moving
// end at t - tau) or +1; k the distance light travels in a day, in km. Returns
// the light time in days.
template <class T, class Moving>
T iterateLightTime(const JulianDay<T, TDB>& date, const PosCartesian<T, Km>& fixed, Moving&& moving, T s, T k,
                   int maxIteration, T tolerance)
{
    T tau = 0;
    for (int n = 1;; ++n) {
        const JulianDay<T, TDB> shifted = date + ScalarQuantity<T, Day>(s * tau, Day());
        const PosCartesian<T, Km> p = moving(shifted);
        const T dx = p.x() - fixed.x();
        const T dy = p.y() - fixed.y();
        const T dz = p.z() - fixed.z();
        const T tauNew = std::sqrt(dx * dx + dy * dy + dz * dz) / k;
        if (n >= maxIteration)
            return tauNew;
        const T change = std::fabs(tauNew - tau);
        if (!(change > tolerance))
            return tauNew;
        tau = tauNew;
    }
}

} // namespace ambrix

// The family base of the light-time models ("Aberration-LightTime-...").
//
// compute gives the light time tau >= 0, in days, between a target (a place or
// an observer) and an observer. The mode says at which end the given date t
// lies and which end is taken at another date:
//   ObserverReceives (0)  light received by the observer at t, target at t - tau
//   ObserverEmits    (1)  light sent by the observer at t, target at t + tau
//   TargetReceives   (2)  light received by the target at t, observer at t - tau
//   TargetEmits      (3)  light sent by the target at t, observer at t + tau
// The engine's observed positions always ask with ObserverReceives and the
// observer in BCRF.
#pragma once

#include "base/observer.h"
#include "engine/modelbase.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

namespace ambrix {

class AppliedModel;

class LightTimeTravel : public ModelBase {
public:
    enum class Mode : unsigned { ObserverReceives = 0, ObserverEmits = 1, TargetReceives = 2, TargetEmits = 3 };

    ~LightTimeTravel() override = 0;

    virtual ScalarQuantity<double, Day> compute(JulianDay<double, TDB> date, Place target, Observer observer,
                                                Ambrix& engine, const AppliedModel& models, Mode mode) const = 0;
    virtual ScalarQuantity<long double, Day> compute(JulianDay<long double, TDB> date, Place target,
                                                     Observer observer, Ambrix& engine, const AppliedModel& models,
                                                     Mode mode) const = 0;
    virtual ScalarQuantity<double, Day> compute(JulianDay<double, TDB> date, Observer target, Observer observer,
                                                Ambrix& engine, const AppliedModel& models, Mode mode) const = 0;
    virtual ScalarQuantity<long double, Day> compute(JulianDay<long double, TDB> date, Observer target,
                                                     Observer observer, Ambrix& engine, const AppliedModel& models,
                                                     Mode mode) const = 0;
};

inline LightTimeTravel::~LightTimeTravel() = default;

} // namespace ambrix

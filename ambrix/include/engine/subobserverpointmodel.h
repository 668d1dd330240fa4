// The family base of the sub-observer point models ("SubObserverPoint-..."):
// the body-fixed longitude, latitude and distance of the point of a body
// beneath an observer at a TDB date.
//
// SubObserverPointModelChild<Impl> implements both operations with the member
// template Impl::computeSOP<T>(date, body, observer, engine, models), given a
// copy of the observer, and returns its result unchanged.
#pragma once

#include "base/naifidbody.h"
#include "base/observer.h"
#include "base/posforms.h"
#include "engine/modelbase.h"
#include "timescale/julianday.h"
#include "units/unittags.h"

namespace ambrix {

class AppliedModel;

class SubObserverPointModel : public ModelBase {
public:
    ~SubObserverPointModel() override = 0;

    virtual PosLonLatDist<double, Radian, Radian, Km> compute(JulianDay<double, TDB> date, NaifIdBody body,
                                                              Observer observer, Ambrix& engine,
                                                              const AppliedModel& models) const = 0;
    virtual PosLonLatDist<long double, Radian, Radian, Km> compute(JulianDay<long double, TDB> date,
                                                                   NaifIdBody body, Observer observer,
                                                                   Ambrix& engine,
                                                                   const AppliedModel& models) const = 0;
};

inline SubObserverPointModel::~SubObserverPointModel() = default;

template <class Impl>
class SubObserverPointModelChild : public SubObserverPointModel {
public:
    PosLonLatDist<double, Radian, Radian, Km> compute(JulianDay<double, TDB> date, NaifIdBody body,
                                                      Observer observer, Ambrix& engine,
                                                      const AppliedModel& models) const override
    {
        return static_cast<const Impl&>(*this).template computeSOP<double>(date, body, observer, engine, models);
    }
    PosLonLatDist<long double, Radian, Radian, Km> compute(JulianDay<long double, TDB> date, NaifIdBody body,
                                                           Observer observer, Ambrix& engine,
                                                           const AppliedModel& models) const override
    {
        return static_cast<const Impl&>(*this).template computeSOP<long double>(date, body, observer, engine,
                                                                                models);
    }
};

} // namespace ambrix

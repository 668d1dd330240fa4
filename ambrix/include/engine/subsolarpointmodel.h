// The sub-solar point models ("SubSolarPoint-..."): the point of a body's
// reference ellipsoid on the line from the body's centre towards the Sun, as
// planetocentric body-fixed longitude, latitude and distance (km), with the TT
// date at which the body is seen (the given date minus the light time).
#pragma once

#include "base/observer.h"
#include "base/posforms.h"
#include "engine/modelbase.h"
#include "timescale/julianday.h"

namespace ambrix {

class AppliedModel;

template <class T>
struct ResultSubSolarPoint {
    PosLonLatDist<T, Radian, Radian, Km> point;
    JulianDay<T, TT> date;
};

class SubSolarPointModel : public ModelBase {
public:
    ~SubSolarPointModel() override = 0;

    virtual ResultSubSolarPoint<double> compute(JulianDay<double, TT> date, NaifIdBody body, Observer observer,
                                                Ambrix& engine, const AppliedModel& models) const = 0;
    virtual ResultSubSolarPoint<long double> compute(JulianDay<long double, TT> date, NaifIdBody body,
                                                     Observer observer, Ambrix& engine,
                                                     const AppliedModel& models) const = 0;
};

inline SubSolarPointModel::~SubSolarPointModel() = default;

} // namespace ambrix

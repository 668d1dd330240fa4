// The sub-solar point models ("SubSolarPoint-..."): the point of a body's
// reference ellipsoid on the line from the body's centre towards the Sun, as
// planetocentric body-fixed longitude, latitude and distance (km), with the TT
// date at which the body is seen (the given date minus the light time).
#pragma once

#include "base/observer.h"
#include "base/posforms.h"
#include "config/modelbase.h"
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

// Both forms take M's Sun direction in the body-fixed frame and intersect it
// with the body's reference ellipsoid (WGS84 for the Earth).
template <class M>
class SubSolarPointModelChild : public SubSolarPointModel {
public:
    ResultSubSolarPoint<double> compute(JulianDay<double, TT> date, NaifIdBody body, Observer observer,
                                        Ambrix& engine, const AppliedModel& models) const override
    {
        return intersect(M::template computePosSun<double>(date, body, observer, engine, models), body, engine);
    }
    ResultSubSolarPoint<long double> compute(JulianDay<long double, TT> date, NaifIdBody body, Observer observer,
                                             Ambrix& engine, const AppliedModel& models) const override
    {
        return intersect(M::template computePosSun<long double>(date, body, observer, engine, models), body,
                         engine);
    }

private:
    template <class R>
    static auto intersect(const R& sun, NaifIdBody body, Ambrix& engine);
};

// "SubSolarPoint-Center": with a light-time model among the applied models,
// the light time tau from the body's centre to the observer at the date (the
// TT date converted with the geocentric TT-TDB model); the Sun seen from the
// body's centre at t - tau through the full applied models (light time,
// deflection, aberration), in the body-fixed frame.
class SubSolarPointCenter : public SubSolarPointModelChild<SubSolarPointCenter> {
public:
    template <class T>
    struct ResultPosSun {
        PosCartesian<T, Km> sun;
        JulianDay<T, TT> date;
    };
    template <class T>
    static ResultPosSun<T> computePosSun(JulianDay<T, TT> date, NaifIdBody body, Observer observer, Ambrix& engine,
                                         const AppliedModel& models);
};

// The sub-solar point of a Sun direction: the ray's intersection with the
// body's ellipsoid, with the date at which the body is seen.
template <class T>
ResultSubSolarPoint<T> subSolarPointOf(const PosCartesian<T, Km>& sun, const JulianDay<T, TT>& date, NaifIdBody body,
                                       Ambrix& engine);

template <class M>
template <class R>
auto SubSolarPointModelChild<M>::intersect(const R& sun, NaifIdBody body, Ambrix& engine)
{
    return subSolarPointOf(sun.sun, sun.date, body, engine);
}

} // namespace ambrix

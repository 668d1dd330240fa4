// "SubObserverPoint-Center": the point of a body beneath an observer seen from
// the body's centre. With m the astrometric subset of the models (light time
// kept, nothing else), te = t - tau (tau from m's light-time model, mode
// ObserverReceives; te = t without one), v = (observer at t) - (body at te),
// both geometric from the solar-system barycentre in BCRF, w = v rotated into
// the body-fixed frame of the body at te; the result is the planetocentric
// longitude atan2(w_y, w_x), latitude and the distance from the centre to the
// body's reference ellipsoid along w (WGS84 for the Earth, R1 and (R1 - R3)/R1
// of the provider's radii otherwise). Only the observer's place is used. No
// configuration; failures of the calls pass unchanged; w = 0 gives NaN.
#pragma once

#include "engine/subobserverpointmodel.h"

namespace ambrix {

class SubObserverPointCenter : public SubObserverPointModelChild<SubObserverPointCenter> {
public:
    template <class T>
    PosLonLatDist<T, Radian, Radian, Km> computeSOP(JulianDay<T, TDB> date, NaifIdBody body, Observer observer,
                                                    Ambrix& engine, const AppliedModel& models) const;
};

extern template PosLonLatDist<double, Radian, Radian, Km>
SubObserverPointCenter::computeSOP<double>(JulianDay<double, TDB>, NaifIdBody, Observer, Ambrix&,
                                           const AppliedModel&) const;
extern template PosLonLatDist<long double, Radian, Radian, Km>
SubObserverPointCenter::computeSOP<long double>(JulianDay<long double, TDB>, NaifIdBody, Observer, Ambrix&,
                                                const AppliedModel&) const;

} // namespace ambrix

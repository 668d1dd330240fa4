/*
 * Finds the point of a body's ellipsoid that faces the Sun, in two steps. The first sets the date
 * back by the light time from body to observer and takes the Sun's position from the body's centre
 * on body-fixed axes; the second intersects that direction with the ellipsoid. The shifted date
 * travels with the position into the result.
 */
#include "engine/subsolarpointmodel.h"

#include "base/geodesy.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "engine/lighttimetravel.h"
#include "engine/subobserverpointmodel.h"
#include "timescale/converttimescalemodels.h"

#include <tuple>

namespace ambrix {

template <class T>
ResultSubSolarPoint<T> subSolarPointOf(const PosCartesian<T, Km>& sun, const JulianDay<T, TT>& date, NaifIdBody body,
                                       Ambrix& engine)
{
    // The same ellipsoid as for the sub-observer point, so the two points of a body refer to one
    // surface.
    const BodyEllipsoid<T> ellipsoid = getSubPointEllipsoid<T>(body, engine);
    std::tuple<T, T, T> point;
    intersectDirectionWithEllipsoid(sun, ellipsoid.equatorialRadius, ellipsoid.flattening, point);
    const auto [lon, lat, radius] = point;
    return {PosLonLatDist<T, Radian, Radian, Km>(lon, lat, radius), date};
}

template ResultSubSolarPoint<double> subSolarPointOf(const PosCartesian<double, Km>&, const JulianDay<double, TT>&,
                                                     NaifIdBody, Ambrix&);
template ResultSubSolarPoint<long double> subSolarPointOf(const PosCartesian<long double, Km>&,
                                                          const JulianDay<long double, TT>&, NaifIdBody, Ambrix&);

template <class T>
SubSolarPointCenter::ResultPosSun<T> SubSolarPointCenter::computePosSun(JulianDay<T, TT> date, NaifIdBody body,
                                                                        Observer observer, Ambrix& engine,
                                                                        const AppliedModel& models)
{
    // Stays 0 without a light-time model, and the TT to TDB model is then not asked for either.
    T tau = 0;
    if (models.lightTimeTravel) {
        const Observer receiver(observer.getPlace(), Frame(BCRF{}));
        const JulianDay<T, TDB> tdb = convertTimeScale(date, TDB(), models.getSafeGeocentricTTmTDB());
        tau = models.lightTimeTravel
                  ->compute(tdb, Place(body), receiver, engine, models, LightTimeTravel::ObserverReceives)
                  .data();
    }
    // A light time counted in TDB is taken from a TT date. The two scales differ in rate by only
    // about 3e-10, so for a tau of 0.2 days the effect is a few microseconds.
    const JulianDay<T, TT> seen = date - ScalarQuantity<T, Day>(tau, Day());
    PosCartesian<T, Km> sun;
    // Asking for body-fixed axes here means the vector needs no further rotation before the
    // intersection.
    engine.getPos(seen, Place(NaifIdBody(10)), Observer(body, Frame(BodyFixed{})), models, sun);
    return {sun, seen};
}

template SubSolarPointCenter::ResultPosSun<double>
SubSolarPointCenter::computePosSun(JulianDay<double, TT>, NaifIdBody, Observer, Ambrix&, const AppliedModel&);
template SubSolarPointCenter::ResultPosSun<long double>
SubSolarPointCenter::computePosSun(JulianDay<long double, TT>, NaifIdBody, Observer, Ambrix&, const AppliedModel&);

} // namespace ambrix

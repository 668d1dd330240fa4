/*
 * Computes the sub-observer point for the centre and the surface model with one shared loop. Each
 * pass takes a light time, places the body at the moment the light left it, turns the vector from
 * its centre to the observer into body-fixed axes and intersects that with the ellipsoid. The
 * centre model allows one pass, while the surface model feeds the point found back as the emitter
 * of the next pass, within the limits held in its configuration. The ellipsoid lookup also serves
 * the sub-solar point code.
 */
#include "engine/subobserverpointmodel.h"

#include "base/geodesy.h"
#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "engine/lighttimetravel.h"
#include "frames/coordinatetransformation.h"
#include "frames/matrixrotation.h"

#include <cmath>
#include <tuple>

namespace ambrix {

ConfigReader& operator>>(ConfigReader& reader, SubObserverPointSurfaceConfigData& data)
{
    // The writer below uses the same two key names, so a saved configuration can be read back;
    // change them together.
    reader.get("maxIteration", data.maxIteration, "tolerance", data.tolerance);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const SubObserverPointSurfaceConfigData& data)
{
    writer.set("maxIteration", data.maxIteration, "tolerance", data.tolerance);
    return writer;
}

void SubObserverPointSurface::loadConfig(ConfigReader& reader) { reader >> config_; }

void SubObserverPointSurface::saveConfig(ConfigWriter& writer) const { writer << config_; }

template <class T>
BodyEllipsoid<T> getSubPointEllipsoid(NaifIdBody body, Ambrix& engine)
{
    // 399 is the NAIF code of the Earth. This branch returns before the ephemeris provider is
    // asked, so it needs no radii from it.
    if (body.getCode() == 399)
        return {T(6378.137L), T(1) / T(298.257223563L)};
    const auto radii = engine.getDataManager().getProvider<PosEphProvider>().getBodyRadii(body);
    const double a = radii[0].data();
    // The second radius is ignored. Radii of 71492 and 66854 km give f = 4638 / 71492, about
    // 0.0649, and equal radii give 0, a sphere. The quotient is formed in double even when T is
    // long double.
    return {T(a), T((a - radii[2].data()) / a)};
}

template BodyEllipsoid<double> getSubPointEllipsoid(NaifIdBody, Ambrix&);
template BodyEllipsoid<long double> getSubPointEllipsoid(NaifIdBody, Ambrix&);

namespace {

// Passes of the sub-observer iteration: at most maxPasses passes, another
// only while the light time changed by more than tolerance days.
template <class T>
PosLonLatDist<T, Radian, Radian, Km> subObserverPoint(JulianDay<T, TDB> date, NaifIdBody body,
                                                      const Observer& observer, Ambrix& engine,
                                                      const AppliedModel& models, int maxPasses, double tolerance)
{
    // Declared ahead of the reference because reduced may refer to it, so it has to live as long
    // as the loop runs.
    AppliedModel reducedScratch;
    const AppliedModel& reduced = models.astrometricModels(reducedScratch);
    // Only the place of the caller's observer is kept; whatever frame it carried is replaced by
    // BCRF.
    const Observer receiver(observer.getPlace(), Frame(BCRF{}));
    const Observer barycentre(NaifIdBody(0), Frame(BCRF{}));
    Observer emitter(Place(body), Frame(BCRF{}));
    const BodyEllipsoid<T> ellipsoid = getSubPointEllipsoid<T>(body, engine);
    // Computed once, outside the loop: the observer is taken at the reception date, which does not
    // depend on the light time.
    const PosCartesian<T, Km> observerPosition =
        engine.getPosGeometric(date, observer.getPlace(), barycentre, Km(), reduced);
    T previous = 0;
    // The return inside is the only normal way out. It is tested after the point is computed, so a
    // maxPasses of 0 or less still makes one pass.
    for (int pass = 1;; ++pass) {
        const T tau = reduced.lightTimeTravel ? reduced.lightTimeTravel
                                                    ->compute(date, emitter, receiver, engine, reduced,
                                                              LightTimeTravel::ObserverReceives)
                                                    .data()
                                              : T(0);
        // Position and rotation must both be taken at this moment. For a body turning once a day,
        // a tau of 0.0058 days left out of the rotation would shift the longitude by about 2.1
        // degrees.
        const JulianDay<T, TDB> seen = date - ScalarQuantity<T, Day>(tau, Day());
        const PosCartesian<T, Km> centre = engine.getPosGeometric(seen, Place(body), barycentre, Km(), reduced);
        const MatrixMN<T, 3, 3> m = engine.getCoordinateTransformationMatrix<JulianDay<T, TDB>, BCRF, BodyFixed>(
            seen, Observer(body, Frame(BodyFixed{})), reduced);
        const PosCartesian<T, Km> d = m * (observerPosition - centre);
        std::tuple<T, T, T> point;
        intersectDirectionWithEllipsoid(d, ellipsoid.equatorialRadius, ellipsoid.flattening, point);
        const auto [lon, lat, radius] = point;
        const PosLonLatDist<T, Radian, Radian, Km> result(lon, lat, radius);
        // With maxPasses 3, pass 1 compares tau with 0, pass 2 with the tau of pass 1, and pass 3
        // returns whatever the change. Neighbouring double values near 0.0058 days are about
        // 8.7e-19 apart, so with a tolerance of 1e-20 any change counts and the loop ends early
        // only when tau repeats exactly.
        if (!reduced.lightTimeTravel || !(pass < maxPasses && std::fabs(tau - previous) > T(tolerance)))
            return result;
        // The surface point becomes the emitter of the next pass.
        const PosCartesian<T, Km> surface(radius * std::cos(lat) * std::cos(lon), radius * std::cos(lat) * std::sin(lon),
                                          radius * std::sin(lat));
        // The intersection gives planetocentric latitude, but the emitter is described by geodetic
        // coordinates, so the point goes through Cartesian first. The two latitudes differ on a
        // flattened body: on the Earth, 45 degrees planetocentric is about 45.19 degrees geodetic.
        std::tuple<T, T, T> geodetic;
        convertCartesianToCelestiodetic(surface, ellipsoid.equatorialRadius, ellipsoid.flattening, geodetic);
        const UnitAngle radian(static_cast<Unit::eUnit>(6));
        const PosCelestiodetic<T, UnitAngle, UnitAngle, UnitSignedDistance> place(
            PosCelestiodeticRaw<T, UnitAngle, UnitAngle, UnitSignedDistance>(
                Angle<T>(std::get<0>(geodetic), radian), Angle<T>(std::get<1>(geodetic), radian),
                ScalarQuantity<T, UnitSignedDistance>(std::get<2>(geodetic),
                                                      UnitSignedDistance(static_cast<Unit::eUnit>(1)))),
            CelestiodeticFrameProperty<T>(ellipsoid.equatorialRadius, ellipsoid.flattening,
                                          body.getCode() == 399 ? "WGS84" : "BodyFixed", body));
        emitter = Observer(Place(place), Frame(BCRF{}));
        previous = tau;
    }
}

} // namespace

template <class T>
PosLonLatDist<T, Radian, Radian, Km> SubObserverPointCenter::computeSOP(JulianDay<T, TDB> date, NaifIdBody body,
                                                                        Observer observer, Ambrix& engine,
                                                                        const AppliedModel& models) const
{
    // With one pass the test on the pass number already fails, so the tolerance of 0.0 is never
    // compared.
    return subObserverPoint(date, body, observer, engine, models, 1, 0.0);
}

template <class T>
PosLonLatDist<T, Radian, Radian, Km> SubObserverPointSurface::computeSOP(JulianDay<T, TDB> date, NaifIdBody body,
                                                                         Observer observer, Ambrix& engine,
                                                                         const AppliedModel& models) const
{
    return subObserverPoint(date, body, observer, engine, models, config_.maxIteration, config_.tolerance);
}

template PosLonLatDist<double, Radian, Radian, Km> SubObserverPointCenter::computeSOP(JulianDay<double, TDB>,
                                                                                      NaifIdBody, Observer, Ambrix&,
                                                                                      const AppliedModel&) const;
template PosLonLatDist<long double, Radian, Radian, Km>
SubObserverPointCenter::computeSOP(JulianDay<long double, TDB>, NaifIdBody, Observer, Ambrix&,
                                   const AppliedModel&) const;
template PosLonLatDist<double, Radian, Radian, Km> SubObserverPointSurface::computeSOP(JulianDay<double, TDB>,
                                                                                       NaifIdBody, Observer, Ambrix&,
                                                                                       const AppliedModel&) const;
template PosLonLatDist<long double, Radian, Radian, Km>
SubObserverPointSurface::computeSOP(JulianDay<long double, TDB>, NaifIdBody, Observer, Ambrix&,
                                    const AppliedModel&) const;

} // namespace ambrix

#include "phenomena/magnitudemallama2018.h"

#include "base/geodesy.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "engine/lighttimetravel.h"
#include "engine/subobserverpointmodel.h"
#include "engine/subsolarpointmodel.h"
#include "frames/coordinatetransformation.h"
#include "timescale/converttimescalemodels.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <variant>

namespace ambrix {

namespace magnitude {

double saturnMallama2018(double rAu, double deltaAu, double alphaDeg, double phiObserverDeg, double phiSunDeg)
{
    double s = 0;
    if (!(phiObserverDeg * phiSunDeg < 0)) {
        const double beta = std::sqrt(phiObserverDeg * phiSunDeg);
        if (beta > 27)
            throw std::runtime_error("Magnitude-Mallama-2018 doesnot support beta of Saturn >27\u00B0");
        s = std::sin(beta * 0.017453292519943295);
    }
    if (alphaDeg > 6.5)
        throw std::runtime_error("Magnitude-Mallama-2018 doesnot support a phase of Saturn >6.5\u00B0");
    return ((-8.914 - 1.825 * s) - 0.378 * s * std::exp(-2.25 * alphaDeg)) + 0.026 * alphaDeg +
           5 * std::log10(rAu * deltaAu);
}

} // namespace magnitude

namespace {

double latitudeDeg(const Pos<double>& point)
{
    PosDirLonLat<double, DegreeRaw<7>, DegreeRaw<7>, SpecializePosLonLat> direction;
    point.getConvertTo(direction);
    return direction.cvalue<1>();
}

double latitudeDeg(const PosCartesian<double, Km>& direction, const BodyEllipsoid<double>& ellipsoid)
{
    std::tuple<double, double, double> point;
    intersectDirectionWithEllipsoid(direction, ellipsoid.equatorialRadius, ellipsoid.flattening, point);
    const auto [lon, lat, radius] = point;
    return latitudeDeg(Pos<double>(PosLonLatDist<double, Radian, Radian, Km>(lon, lat, radius), Frame(BodyFixed{})));
}

VectorND<double, 3> unitOf(const PosCartesian<double, Km>& p)
{
    const VectorND<double, 3> v{{p.x(), p.y(), p.z()}};
    const double n = std::sqrt(dot(v, v));
    return {{v[0] / n, v[1] / n, v[2] / n}};
}

// The light time from the target's centre to the observer's place, received
// at tdb.
double lightTime(JulianDay<double, TDB> tdb, NaifIdBody target, const Observer& observer, Ambrix& engine,
                 const AppliedModel& models)
{
    return models.lightTimeTravel
        ->compute(tdb, Place(target), Observer(observer.getPlace(), Frame(BCRF{})), engine, models,
                  LightTimeTravel::ObserverReceives)
        .data();
}

} // namespace

void MagnitudeMallama2018::fillMap(std::map<int, MagnitudeLaw>&)
{
    addValidTarget(std::vector<int>{699});
    addValidTarget(std::vector<int>{6});
    addValidObserver({399});
}

double MagnitudeMallama2018::computeApparent(JulianDay<double, TT> date, NaifIdBody target, Observer observer,
                                             Ambrix& engine, const AppliedModel& models) const
{
    const Observer working = observer.getFrame().isAttachedBody() ? Observer(observer.getPlace(), Frame(TrueOfDate{}))
                                                                  : observer;
    // The phase angle and the two sub-points each solve the same light time
    // from the target's centre to the observer and the sub-points each read
    // the target's ellipsoid: with the centre sub-point models, light time
    // among the models and the observer at a body's centre, they are
    // evaluated here as those queries do, with each light time that has the
    // same models solved once.
    const Place& place = observer.getPlace();
    const NaifIdBody* observerBody = std::get_if<NaifIdBody>(&place.getPlace());
    if (!models.lightTimeTravel || observerBody == nullptr || observerBody->getCode() == 10 ||
        target.getCode() == 10 || !dynamic_cast<const SubObserverPointCenter*>(&models.getSafeSubObserverPoint()) ||
        !dynamic_cast<const SubSolarPointCenter*>(&models.getSafeSubSolarPoint())) {
        const auto [delta, r] = computeDistances(date, target, working, engine, models);
        const double alpha = computePhase(date, target, observer, engine, models).data();
        const double phiObserver = latitudeDeg(engine.getSubObserverPoint(date, target, working, models));
        const double phiSun = latitudeDeg(engine.getSubSolarPoint(date, target, working, models));
        return magnitude::saturnMallama2018(magnitude::toAu(r.data()), magnitude::toAu(delta.data()), alpha,
                                            phiObserver, phiSun);
    }

    // Delta and r as computeDistances gives them.
    PosCartesian<double, Km> fromObserver;
    engine.getPos(date, Place(target), working, models, fromObserver);
    PosCartesian<double, Km> fromSun;
    engine.getPos(date, Place(target), working.createAtCenterOfBody(NaifIdBody(10)), models, fromSun);
    const double deltaAu = magnitude::toAu(magnitude::normKm(fromObserver));
    const double rAu = magnitude::toAu(magnitude::normKm(fromSun));

    const JulianDay<double, TDB> tdb = convertTimeScale(date, TDB(), models.getSafeGeocentricTTmTDB());
    const double tau = lightTime(tdb, target, working, engine, models);
    const BodyEllipsoid<double> ellipsoid = getSubPointEllipsoid<double>(target, engine);

    // The phase angle at the target between the observer's centre and the
    // Sun when the target sent the light.
    AppliedModel airScratch;
    const AppliedModel& air = models.airlessModels(airScratch);
    const Observer observerCentre(*observerBody, Frame(BCRF{}));
    const Observer targetCentre(target, Frame(BCRF{}));
    // On the barycentric axes, or the Earth's geocentric ones (an identity
    // rotation of them), the target seen from the observer's centre is the
    // position Delta came from.
    const bool sameAxes = working.getFrame() == Frame(BCRF{}) ||
                          (working.getFrame() == Frame(GCRF{}) && observerBody->getCode() == 399);
    const VectorND<double, 3> u =
        unitOf(&air == &models && sameAxes
                   ? fromObserver
                   : engine.getPos(date, Place(target), observerCentre, Km(), air).getCartesianKm());
    const JulianDay<double, TDB> airTdb =
        &air == &models ? tdb : convertTimeScale(date, TDB(), air.getSafeGeocentricTTmTDB());
    const double airTau = &air == &models ? tau : lightTime(airTdb, target, observerCentre, engine, air);
    const JulianDay<double, TDB> sent = airTdb - ScalarQuantity<double, Day>(airTau, Day());
    const VectorND<double, 3> s =
        unitOf(engine.getPos(sent, Place(NaifIdBody(10)), targetCentre, Km(), air).getCartesianKm());
    const double alpha = std::acos(std::clamp(-dot(u, s), -1.0, 1.0)) * 57.29577951308232;

    // The sub-observer point: the observer seen from the target's centre at
    // tdb - tau on the body-fixed axes of that date, geometric positions.
    AppliedModel reducedScratch;
    const AppliedModel& reduced = models.astrometricModels(reducedScratch);
    const double reducedTau = &reduced == &models ? tau : lightTime(tdb, target, working, engine, reduced);
    const Observer barycentre(NaifIdBody(0), Frame(BCRF{}));
    const PosCartesian<double, Km> observerPosition =
        engine.getPosGeometric(tdb, working.getPlace(), barycentre, Km(), reduced);
    const JulianDay<double, TDB> seen = tdb - ScalarQuantity<double, Day>(reducedTau, Day());
    const PosCartesian<double, Km> centre = engine.getPosGeometric(seen, Place(target), barycentre, Km(), reduced);
    const MatrixMN<double, 3, 3> m = engine.getCoordinateTransformationMatrix<JulianDay<double, TDB>, BCRF, BodyFixed>(
        seen, Observer(target, Frame(BodyFixed{})), reduced);
    const double phiObserver = latitudeDeg(m * (observerPosition - centre), ellipsoid);

    // The sub-solar point: the Sun seen from the target's centre at date -
    // tau through the full models, on body-fixed axes.
    PosCartesian<double, Km> sun;
    engine.getPos(date - ScalarQuantity<double, Day>(tau, Day()), Place(NaifIdBody(10)),
                  Observer(target, Frame(BodyFixed{})), models, sun);
    const double phiSun = latitudeDeg(sun, ellipsoid);
    return magnitude::saturnMallama2018(rAu, deltaAu, alpha, phiObserver, phiSun);
}

} // namespace ambrix

// The sub-observer and sub-solar points of a body and the planetocentric
// orbital longitude of the Sun (Ambrix::getSubObserverPoint,
// getSubSolarPoint, getPlanetocentricOrbitalLongitudeOfSun).
#include "engine/ambrix.h"

#include "config/appliedmodel.h"
#include "engine/subobserverpointmodel.h"
#include "engine/subsolarpointmodel.h"
#include "frames/matrixrotation.h"
#include "frames/orientationbody.h"
#include "timescale/converttimescalemodels.h"

#include <cmath>
#include <optional>
#include <type_traits>

namespace ambrix {

namespace {

// Strips the units so that cross and dot can work on plain numbers; positions are in km,
// velocities in km per second.
VectorND<double, 3> vectorOf(const PosCartesian<double, Km>& p) { return {{p.x(), p.y(), p.z()}}; }

VectorND<double, 3> vectorOf(const VelCartesian<double, Km, Second>& v) { return {{v.vx(), v.vy(), v.vz()}}; }

// A list of positions through transformVector (a position has no empty state).
std::vector<Pos<double>> positionsOf(const std::vector<std::optional<Pos<double>>>& slots)
{
    // Every slot must be filled, since each is dereferenced without a test. The lambdas of the two
    // callers below always return a filled one.
    std::vector<Pos<double>> out;
    out.reserve(slots.size());
    for (const std::optional<Pos<double>>& slot : slots)
        out.push_back(*slot);
    return out;
}

} // namespace

template <class JD>
Pos<double> SubPointQueries::getSubObserverPoint(JD date, NaifIdBody body, Observer observer,
                                                 const AppliedModel& models)
{
    // The template accepts one date type only, TT in double; another type stops at compile time.
    static_assert(std::is_same_v<JD, JulianDay<double, TT>>);
    const SubObserverPointModel& model = models.getSafeSubObserverPoint();
    // The model works in TDB, so the TT date is converted here, with the same applied models that
    // are then passed on to it.
    const JulianDay<double, TDB> tdb = convertTimeScale(date, TDB(), models.getSafeGeocentricTTmTDB());
    const PosLonLatDist<double, Radian, Radian, Km> point = model.compute(tdb, body, observer, engine(), models);
    // The longitude, latitude and distance carry no frame themselves; it is attached here.
    return Pos<double>(point, Frame(BodyFixed{}));
}

template <class JD>
std::vector<Pos<double>> SubPointQueries::getSubObserverPoint(const std::vector<JD>& dates, NaifIdBody body,
                                                              Observer observer, const AppliedModel& models)
{
    // The observer and the models are captured by reference to this call's own arguments, so the
    // lambda must not be used after the call returns.
    return positionsOf(engine().transformVector(dates, [this, body, &observer, &models](const JD& date) {
        return std::optional<Pos<double>>(getSubObserverPoint(date, body, observer, models));
    }));
}

template <class JD>
Pos<double> SubPointQueries::getSubSolarPoint(JD date, NaifIdBody body, Observer observer, const AppliedModel& models)
{
    static_assert(std::is_same_v<JD, JulianDay<double, TT>>);
    const SubSolarPointModel& model = models.getSafeSubSolarPoint();
    // Unlike the sub-observer model, this one takes the TT date as it is and does its own
    // conversion for the light time. Of its result only the point is passed on; the date at which
    // the body is seen is dropped.
    const ResultSubSolarPoint<double> result = model.compute(date, body, observer, engine(), models);
    return Pos<double>(result.point, Frame(BodyFixed{}));
}

template <class JD>
std::vector<Pos<double>> SubPointQueries::getSubSolarPoint(const std::vector<JD>& dates, NaifIdBody body,
                                                           Observer observer, const AppliedModel& models)
{
    return positionsOf(engine().transformVector(dates, [this, body, &observer, &models](const JD& date) {
        return std::optional<Pos<double>>(getSubSolarPoint(date, body, observer, models));
    }));
}

// Measures the Sun's angle along its path around the body, counted from the point where that path
// crosses the body's equator going north. It builds the orbit pole, expresses it on body-fixed
// axes to get tilt and node, then rotates the Sun's position into the orbit plane and reads off
// the angle.
template <class JD>
ScalarQuantity<double, Radian> SubPointQueries::getPlanetocentricOrbitalLongitudeOfSun(JD date, NaifIdBody body,
                                                                                       Observer observer,
                                                                                       const AppliedModel& models)
{
    static_assert(std::is_same_v<JD, JulianDay<double, TT>>);
    AppliedModel airScratch;
    const AppliedModel& air = models.airlessModels(airScratch);
    // Without a light-time model this stays the converted date; otherwise it becomes the moment
    // the observed light left the body. The states and the rotation below are all taken at it.
    JulianDay<double, TDB> seen = convertTimeScale(date, TDB(), air.getSafeGeocentricTTmTDB());
    if (air.lightTimeTravel)
        seen = seen - engine().getLightTimeFrom(date, body, observer, air);

    // The pole of the Sun's apparent orbit about the body (the body's
    // heliocentric orbit pole), from the geometric state.
    AppliedModel geoScratch;
    const AppliedModel& geo = air.geometricModels(geoScratch);
    const Observer centre(body, Frame(BCRF{}));
    const VectorND<double, 3> p = vectorOf(engine().getPosGeometric(seen, Place(NaifIdBody(10)), centre, Km(), geo));
    const VectorND<double, 3> v = vectorOf(engine().getVelGeometric(seen, NaifIdBody(10), centre, Km(), Second(), geo));
    // Seen from the body or from the Sun the pole is the same, because position and velocity both
    // change sign and the cross product does not. As an example, p along x and v along y give h
    // along z.
    const VectorND<double, 3> h = cross(p, v);
    const double hn = std::sqrt(dot(h, h));
    const VectorND<double, 3> n{{h[0] / hn, h[1] / hn, h[2] / hn}};

    // The orbit pole on body-fixed axes, its tilt from the rotation pole and
    // the ascending node of the Sun's path on the body's equator.
    const MatrixMN<double, 3, 3> m = models.getSafeOrientationBody().computeCoordinateTransformationMatrix(
        BCRF{}, BodyFixed{}, seen, body, engine(), models);
    const VectorND<double, 3> nb = m * n;
    // The z component of a unit vector is the cosine of its angle to the rotation pole, so nb =
    // (0, -0.3978, 0.9175) gives about 23.44 degrees.
    const double obliquity = std::acos(nb[2]);
    const double nodeLength = std::sqrt(nb[0] * nb[0] + nb[1] * nb[1]);
    // The node lies along the z axis crossed with the orbit pole, which is (-nb[1], nb[0]); hence
    // the swapped arguments and the minus sign. For nb = (0, -0.3978, 0.9175) this is atan2(0, 1)
    // = 0, a node on the x axis.
    const double nodeLongitude = std::atan2(nb[0] / nodeLength, -nb[1] / nodeLength);

    // The position uses the airless models, not the geometric set that gave the pole.
    const PosCartesian<double, Km> sun =
        engine().getPos(seen, Place(NaifIdBody(10)), centre, Km(), air).getCartesianKm();
    // Applied from right to left: to body-fixed axes, then the node to the x axis, then the orbit
    // pole to the z axis. The minus signs fit rotations that turn the vector itself
    // counter-clockwise for a positive angle.
    const MatrixMN<double, 3, 3> r = matrixRx(-obliquity) * matrixRz(-nodeLongitude) * m;
    const PosCartesian<double, Km> x = r * sun;
    // The result lies between -pi and pi and is not shifted to 0 to 2 pi: a Sun on the negative y
    // axis gives -pi/2. A Sun exactly on the z axis has no direction in the plane and gives 0.
    const double value = (x.x() * x.x() + x.y() * x.y() != 0) ? std::atan2(x.y(), x.x()) : 0.0;
    return ScalarQuantity<double, Radian>(value, Radian());
}

template <class JD>
std::vector<ScalarQuantity<double, Radian>> SubPointQueries::getPlanetocentricOrbitalLongitudeOfSun(
    const std::vector<JD>& dates, NaifIdBody body, Observer observer, const AppliedModel& models)
{
    // The quantities are returned directly, with no optional wrapper to unpack as for positions.
    return engine().transformVector(dates, [this, body, &observer, &models](const JD& date) {
        return getPlanetocentricOrbitalLongitudeOfSun(date, body, observer, models);
    });
}

using TTDate = JulianDay<double, TT>;
using TTDates = std::vector<TTDate>;

// The template bodies are in this source file, so callers elsewhere can link only against the
// forms instantiated here.
template Pos<double> SubPointQueries::getSubObserverPoint(TTDate, NaifIdBody, Observer, const AppliedModel&);
template std::vector<Pos<double>> SubPointQueries::getSubObserverPoint(const TTDates&, NaifIdBody, Observer,
                                                                       const AppliedModel&);
template Pos<double> SubPointQueries::getSubSolarPoint(TTDate, NaifIdBody, Observer, const AppliedModel&);
template std::vector<Pos<double>> SubPointQueries::getSubSolarPoint(const TTDates&, NaifIdBody, Observer,
                                                                    const AppliedModel&);
template ScalarQuantity<double, Radian> SubPointQueries::getPlanetocentricOrbitalLongitudeOfSun(TTDate, NaifIdBody,
                                                                                                Observer,
                                                                                                const AppliedModel&);
template std::vector<ScalarQuantity<double, Radian>> SubPointQueries::getPlanetocentricOrbitalLongitudeOfSun(
    const TTDates&, NaifIdBody, Observer, const AppliedModel&);

} // namespace ambrix

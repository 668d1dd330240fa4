// Illumination and apparent disk geometry: phase, illuminated fraction,
// apparent radii of bodies and rings, position angles of the pole, of the
// sub-solar point and of the defect of illumination, terminator distances.
#include "engine/ambrix.h"

#include "base/exceptions.h"
#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "engine/lighttimetravel.h"
#include "engine/subsolarpointmodel.h"
#include "frames/coordinatetransformation.h"
#include "frames/matrixrotation.h"
#include "timescale/converttimescalemodels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace ambrix {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Drops the unit tags: from here on the vectors are plain doubles, in kilometres until they are
// normalised.
VectorND<double, 3> vectorOf(const PosCartesian<double, Km>& p) { return {{p.x(), p.y(), p.z()}}; }

// A zero vector divides 0 by 0 and yields NaN components, which then run through to the angle.
VectorND<double, 3> unit(const VectorND<double, 3>& v)
{
    const double n = std::sqrt(dot(v, v));
    return {{v[0] / n, v[1] / n, v[2] / n}};
}

// The position angle of v at the target in direction p: from the north of
// the frame (z axis) through east, atan2(v.E, v.N) with E = k x p^, N = p^ x E.
double positionAngle(const VectorND<double, 3>& p, const VectorND<double, 3>& v)
{
    // East and north are left unnormalised. North is the cross product of a unit vector with a
    // perpendicular one, so both have the same length and atan2 sees the right ratio. For u = (1,
    // 0, 0), east is (0, 1, 0) and north (0, 0, 1), so v = (0, 1, 1) gives pi/4. The part of v
    // along the line of sight drops out, and v may have another length than 1.
    const VectorND<double, 3> u = unit(p);
    const VectorND<double, 3> east{{-u[1], u[0], 0.0}};
    const VectorND<double, 3> north = cross(u, east);
    return std::atan2(dot(v, east), dot(v, north));
}

// Third column: the body-fixed z axis on the other frame's axes.
VectorND<double, 3> thirdColumn(const MatrixMN<double, 3, 3>& m) { return {{m(0, 2), m(1, 2), m(2, 2)}}; }

// Puts the unit tag back on a value that is in radians already; nothing is converted.
ScalarQuantity<double, Radian> radians(double value) { return ScalarQuantity<double, Radian>(value, Radian()); }

} // namespace

namespace internal {

// Shared core of the angular-radius queries for bodies and rings. The caller supplies the radius
// in kilometres, so this function needs no knowledge of axes or of where the radius comes from.
ScalarQuantity<double, Radian> getAppAngularRadius(Ambrix& engine, JulianDay<double, TT> date, const Place& target,
                                                   Observer observer, Radian, ScalarQuantity<double, Km> radius,
                                                   const AppliedModel& models)
{
    // The scratch object is declared next to the reference because the returned model set may live
    // in it; it has to stay in scope as long as the reference is used.
    AppliedModel airScratch;
    const AppliedModel& air = models.airlessModels(airScratch);
    const VectorND<double, 3> p =
        vectorOf(engine.getPos(date, target, std::move(observer), Km(), air).getCartesianKm());
    // The line of sight touches the limb at a right angle to the radius, hence asin and not atan.
    // A radius of 1 at a distance of 2 gives 0.5236 rad. A distance smaller than the radius gives
    // NaN.
    return radians(std::asin(radius.data() / std::sqrt(dot(p, p))));
}

} // namespace internal

// The phase is the angle at the target between the directions to the observer and to the Sun. It
// is built from u, pointing from the observer to the target, and s, pointing from the target to
// the Sun.
template <class JD>
ScalarQuantity<double, Radian> IlluminationQueries::getPhase(JD date, NaifIdBody target, Observer observer, Radian,
                                                             const AppliedModel& models)
{
    static_assert(std::is_same_v<JD, JulianDay<double, TT>>);
    // Tested before the observer's body, so the Sun as target throws even for an observer on the
    // Sun.
    if (target.getCode() == 10)
        throw RuntimeError("Phase of the Sun is not computable", RuntimeError::PhaseOfTheSun);
    const NaifIdBody observerBody = observer.getPlace().getNaifIdBody();
    // Seen from the Sun, the directions to the observer and to the Sun coincide, so the answer is
    // zero without a position being computed.
    if (observerBody.getCode() == 10)
        return radians(0.0);

    // Both ends at body centres: a surface observer is moved to its body's centre.
    AppliedModel airScratch;
    const AppliedModel& air = models.airlessModels(airScratch);
    // Both observers use BCRF axes, since the dot product below makes sense only for vectors in
    // one frame.
    const Observer observerCentre(observerBody, Frame(BCRF{}));
    const Observer targetCentre(target, Frame(BCRF{}));
    const VectorND<double, 3> u =
        unit(vectorOf(engine().getPos(date, Place(target), observerCentre, Km(), air).getCartesianKm()));
    VectorND<double, 3> s;
    if (air.lightTimeTravel) {
        // The Sun seen from the target when it sent the light received at t.
        const JulianDay<double, TDB> tdb = convertTimeScale(date, TDB(), air.getSafeGeocentricTTmTDB());
        // The light time is taken for an observer receiving the light at the given date and is
        // then subtracted from it. If the light needs 0.005 day, the Sun's position is requested
        // for 0.005 day before the observation.
        const ScalarQuantity<double, Day> tau = air.lightTimeTravel->compute(
            tdb, Place(target), observerCentre, engine(), air, LightTimeTravel::ObserverReceives);
        s = vectorOf(engine().getPos(tdb - tau, Place(NaifIdBody(10)), targetCentre, Km(), air).getCartesianKm());
    } else {
        // Without a light-time model both directions refer to the observation date itself.
        s = vectorOf(engine().getPos(date, Place(NaifIdBody(10)), targetCentre, Km(), air).getCartesianKm());
    }
    s = unit(s);
    // The sign turns u round, so that both vectors start at the target. With u = (1, 0, 0) and s =
    // (-1, 0, 0), the Sun behind the observer, the phase is 0; with s = (1, 0, 0) it is pi. The
    // clamp catches rounding: a product slightly above 1 would make acos return NaN.
    return radians(std::acos(std::clamp(-dot(u, s), -1.0, 1.0)));
}

// The unit argument just selects this overload. The angle is computed in radians by the form above
// and then scaled, so pi/2 comes out as 90.
template <class JD>
ScalarQuantity<double, DegreeRaw<7>> IlluminationQueries::getPhase(JD date, NaifIdBody target, Observer observer,
                                                                   DegreeRaw<7>, const AppliedModel& models)
{
    const double phase = getPhase(date, target, std::move(observer), Radian(), models).data();
    return ScalarQuantity<double, DegreeRaw<7>>(phase * kDegreesPerRadian, DegreeRaw<7>());
}

template <class JD>
std::vector<ScalarQuantity<double, Radian>> IlluminationQueries::getPhase(const std::vector<JD>& dates,
                                                                          NaifIdBody target, Observer observer,
                                                                          Radian unitTag, const AppliedModel& models)
{
    // The observer is captured by reference and copied for each date, because the single-date form
    // takes it by value and moves from it.
    return engine().transformVector(dates, [this, target, &observer, unitTag, &models](const JD& date) {
        return getPhase(date, target, observer, unitTag, models);
    });
}

// Follows from the phase alone: 0 gives 1, pi/2 gives 0.5 and pi gives 0. The exception for the
// Sun as target comes through from getPhase.
template <class JD>
double IlluminationQueries::getIlluminatedFraction(JD date, NaifIdBody target, Observer observer,
                                                   const AppliedModel& models)
{
    const double phase = getPhase(date, target, std::move(observer), Radian(), models).data();
    return (1 + std::cos(phase)) / 2;
}

template <class JD>
std::vector<double> IlluminationQueries::getIlluminatedFraction(const std::vector<JD>& dates, NaifIdBody target,
                                                                Observer observer, const AppliedModel& models)
{
    return engine().transformVector(dates, [this, target, &observer, &models](const JD& date) {
        return getIlluminatedFraction(date, target, observer, models);
    });
}

// The radius is looked up for the NAIF body of the target place and the requested axis. The models
// are reduced twice, to the astrometric set here and to the airless set in the internal function.
template <class JD>
ScalarQuantity<double, Radian> IlluminationQueries::getAppAngularRadius(JD date, Place target, Observer observer,
                                                                        Radian unitTag, Axis axis,
                                                                        const AppliedModel& models)
{
    static_assert(std::is_same_v<JD, JulianDay<double, TT>>);
    AppliedModel astrometricScratch;
    const AppliedModel& astrometric = models.astrometricModels(astrometricScratch);
    const ScalarQuantity<double, Km> radius = engine().getPosEphProvider().getBodyRadius(target.getNaifIdBody(), axis);
    return internal::getAppAngularRadius(engine(), date, target, std::move(observer), unitTag, radius, astrometric);
}

// The model set and the radius do not depend on the date, so they are fetched once before the
// loop; each date then costs one position.
template <class JD>
std::vector<ScalarQuantity<double, Radian>> IlluminationQueries::getAppAngularRadius(const std::vector<JD>& dates,
                                                                                     Place target, Observer observer,
                                                                                     Radian unitTag, Axis axis,
                                                                                     const AppliedModel& models)
{
    AppliedModel astrometricScratch;
    const AppliedModel& astrometric = models.astrometricModels(astrometricScratch);
    const ScalarQuantity<double, Km> radius = engine().getPosEphProvider().getBodyRadius(target.getNaifIdBody(), axis);
    return engine().transformVector(dates, [this, &target, &observer, unitTag, radius, &astrometric](const JD& date) {
        // The qualification selects the free function that accepts a radius; unqualified, the name
        // would find the member overloads.
        return internal::getAppAngularRadius(engine(), date, target, observer, unitTag, radius, astrometric);
    });
}

// A ring is handled as a circle around its planet's centre: the major semi-axis is the angular
// radius of that circle, and the minor one is the same angle foreshortened by the tilt of the ring
// plane.
template <class JD>
std::vector<ScalarQuantity<double, Radian>> IlluminationQueries::getAppAngularRadius(const std::vector<JD>& dates,
                                                                                     const Ring& target,
                                                                                     Observer observer, Radian unitTag,
                                                                                     Axis axis,
                                                                                     const AppliedModel& models)
{
    AppliedModel astrometricScratch;
    const AppliedModel& astrometric = models.astrometricModels(astrometricScratch);
    std::array<double, 2> values{};
    // The constant named after the ring holds two values, and the second one is used as the radius
    // in kilometres.
    engine().getPosEphProvider().getConstantAsArray(target.name, values);
    const ScalarQuantity<double, Km> radius(values[1], Km());
    const Place planet(target.body);
    return engine().transformVector(dates, [&](const JD& date) {
        const ScalarQuantity<double, Radian> rho =
            internal::getAppAngularRadius(engine(), date, planet, observer, unitTag, radius, astrometric);
        // The major axis needs no tilt, so it returns before the sub-observer point is computed.
        if (axis == Axis::MajorEllipsis)
            return rho;
        if (axis == Axis::MinorEllipsis) {
            // Signed: the ring is seen from south of its plane when the
            // sub-observer latitude is negative.
            PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> point;
            engine().getSubObserverPoint(date, target.body, observer, astrometric).getConvertTo(point);
            // The second component is the latitude of the observer above the ring plane. Edge-on,
            // at latitude 0, the result is 0; at pi/2 it equals the major semi-axis; at -pi/6 it
            // is minus half of it.
            return radians(rho.data() * std::sin(point.cvalue<1>()));
        }
        // Reached for the axes meant for bodies, such as Axis::Equatorial. The test sits inside
        // the loop, so it is made per date, after the radius has been computed.
        throw std::runtime_error("Axis of a ring should be the major or minor axis");
    });
}

// Projects the body-fixed z axis of the target on the sky and measures its angle from the north of
// the observer's frame. The result lies in [0, 2 pi).
template <class JD>
std::vector<ScalarQuantity<double, Radian>> IlluminationQueries::getNorthPolePositionAngle(const std::vector<JD>& dates,
                                                                                           NaifIdBody target,
                                                                                           Observer observer, Radian,
                                                                                           const AppliedModel& models)
{
    AppliedModel airScratch;
    const AppliedModel& air = models.airlessModels(airScratch);
    // Capturing air by reference is sound because airScratch stays in scope until the results have
    // been returned by transformVector.
    return engine().transformVector(dates, [this, target, &observer, &air](const JD& date) {
        const JulianDay<double, TDB> tdb = convertTimeScale(date, TDB(), air.getSafeGeocentricTTmTDB());
        // The pole at the observation date itself.
        VectorND<double, 3> pole =
            thirdColumn(engine().getCoordinateTransformationMatrix<JulianDay<double, TDB>, BodyFixed, BCRF>(
                tdb, Observer(target, Frame(BCRF{})), air));
        // The pole comes out on BCRF axes, while the position below is on the axes of the
        // observer's frame. Both must share one frame before positionAngle compares them; for a
        // BCRF observer the rotation is skipped as it would change nothing.
        if (!(observer.getFrame() == Frame(BCRF{})))
            pole = engine().getCoordinateTransformationMatrix(date, BCRF{}, observer, air) * pole;
        const VectorND<double, 3> p =
            vectorOf(engine().getPos(date, Place(target), observer, Km(), air).getCartesianKm());
        double angle = positionAngle(p, pole);
        // atan2 gives values from -pi to pi, and the negative ones are moved up by a turn: -0.5
        // becomes 5.7832.
        if (angle < 0) {
            angle += kTwoPi;
            // A tiny negative angle rounds up to a whole turn.
            if (angle >= kTwoPi)
                angle = 0.0;
        }
        return radians(angle);
    });
}

// Measures the direction from the target's centre to its sub-solar point, projected on the sky. In
// contrast to the pole angle, the value stays in the range of atan2, from -pi to pi, and
// getDefectIlluminationPositionAngle relies on its sign.
template <class JD>
ScalarQuantity<double, Radian> IlluminationQueries::getSubSolarPointPositionAngle(JD date, NaifIdBody target,
                                                                                  Observer observer, Radian,
                                                                                  const AppliedModel& models)
{
    static_assert(std::is_same_v<JD, JulianDay<double, TT>>);
    AppliedModel airScratch;
    const AppliedModel& air = models.airlessModels(airScratch);
    // The model returns the point along with the date that belongs to it. That date, and not the
    // observation date, is used below to orient the body.
    const ResultSubSolarPoint<double> result =
        air.getSafeSubSolarPoint().compute(date, target, observer, engine(), air);
    // Brings the point to Cartesian kilometres on body-fixed axes, whatever form the model
    // delivered, so that a rotation matrix can be applied.
    PosCartesian<double, Km> point;
    Pos<double>(result.point, Frame(BodyFixed{})).getConvertTo(point);
    // Body-fixed axes of the date at which the body is seen.
    const JulianDay<double, TDB> seen = convertTimeScale(result.date, TDB(), air.getSafeGeocentricTTmTDB());
    // Turns the point with the body as it was oriented at that earlier date. Using the observation
    // date instead would shift the point by the body's rotation during the light's travel.
    VectorND<double, 3> v = engine().getCoordinateTransformationMatrix<JulianDay<double, TDB>, BodyFixed, BCRF>(
                                seen, Observer(target, Frame(BCRF{})), air) *
                            vectorOf(point);
    // The second rotation, into the observer's axes, belongs to the observation date, since the
    // observer's frame is the one at the moment of observing.
    if (!(observer.getFrame() == Frame(BCRF{})))
        v = engine().getCoordinateTransformationMatrix(date, BCRF{}, observer, air) * v;
    const VectorND<double, 3> p = vectorOf(engine().getPos(date, Place(target), observer, Km(), air).getCartesianKm());
    // The vector to the point is in kilometres and not normalised, which does not matter because
    // only the ratio of its two projections counts.
    return radians(positionAngle(p, v));
}

template <class JD>
std::vector<ScalarQuantity<double, Radian>> IlluminationQueries::getSubSolarPointPositionAngle(
    const std::vector<JD>& dates, NaifIdBody target, Observer observer, Radian unitTag, const AppliedModel& models)
{
    // The models go in unreduced; the single-date form derives its airless set anew for each date.
    return engine().transformVector(dates, [this, target, &observer, unitTag, &models](const JD& date) {
        return getSubSolarPointPositionAngle(date, target, observer, unitTag, models);
    });
}

// The defect of illumination lies opposite the sub-solar point, hence half a turn away from its
// position angle.
template <class JD>
std::vector<ScalarQuantity<double, Radian>> IlluminationQueries::getDefectIlluminationPositionAngle(
    const std::vector<JD>& dates, NaifIdBody target, Observer observer, Radian unitTag, const AppliedModel& models)
{
    return engine().transformVector(dates, [this, target, &observer, unitTag, &models](const JD& date) {
        const double x = getSubSolarPointPositionAngle(date, target, observer, unitTag, models).data();
        // The half turn is applied away from zero, so the sign of the sub-solar angle is kept: 0.5
        // gives 3.6416 and -0.5 gives -3.6416.
        return radians(x < 0 ? x - kPi : x + kPi);
    });
}

// The terminator is seen as a half ellipse whose short semi-axis is the disk radius times the
// cosine of the phase, and 2k - 1 is that cosine.
template <class JD>
std::vector<ScalarQuantity<double, Radian>> IlluminationQueries::getAppAngularDistanceFromCenterToTerminator(
    const std::vector<JD>& dates, NaifIdBody target, Observer observer, Radian unitTag, const AppliedModel& models)
{
    return engine().transformVector(dates, [this, target, &observer, unitTag, &models](const JD& date) {
        const double r =
            getAppAngularRadius(date, Place(target), observer, unitTag, Axis::Equatorial, models).data();
        const double k = getIlluminatedFraction(date, target, observer, models);
        // For k = 1 the distance is the full radius, for k = 0.5 it is 0, and for k = 0.25 it is
        // half the radius. The absolute value makes a crescent and a gibbous disk give the same
        // positive distance.
        return radians(r * std::fabs(2 * k - 1));
    });
}

// Measures the unlit part of the disk along the diameter through the Sun's direction. It uses the
// same equatorial radius and illuminated fraction as the distance from the centre, so the two
// results fit together.
template <class JD>
std::vector<ScalarQuantity<double, Radian>> IlluminationQueries::getAppAngularDistanceFromTerminatorToDarkLimb(
    const std::vector<JD>& dates, NaifIdBody target, Observer observer, Radian unitTag, const AppliedModel& models)
{
    return engine().transformVector(dates, [this, target, &observer, unitTag, &models](const JD& date) {
        const double r =
            getAppAngularRadius(date, Place(target), observer, unitTag, Axis::Equatorial, models).data();
        const double k = getIlluminatedFraction(date, target, observer, models);
        // The diameter 2r times the dark share 1 - k: a fully lit disk gives 0 and a dark one 2r.
        // For k = 0.75 it is r/2, which together with the r/2 from centre to terminator makes up
        // the radius.
        return radians(r * (2 - 2 * k));
    });
}

using TTDate = JulianDay<double, TT>;
using TTDates = std::vector<TTDate>;
using Angles = std::vector<ScalarQuantity<double, Radian>>;

// The functions are defined in this source file, so each signature that other files call needs a
// line here. Dates are in TT and double throughout, matching the static assertions above.
template ScalarQuantity<double, Radian> IlluminationQueries::getPhase(TTDate, NaifIdBody, Observer, Radian,
                                                                      const AppliedModel&);
// The phase in degrees is offered for a single date; lists of dates come back in radians.
template ScalarQuantity<double, DegreeRaw<7>> IlluminationQueries::getPhase(TTDate, NaifIdBody, Observer, DegreeRaw<7>,
                                                                            const AppliedModel&);
template Angles IlluminationQueries::getPhase(const TTDates&, NaifIdBody, Observer, Radian, const AppliedModel&);
template double IlluminationQueries::getIlluminatedFraction(TTDate, NaifIdBody, Observer, const AppliedModel&);
template std::vector<double> IlluminationQueries::getIlluminatedFraction(const TTDates&, NaifIdBody, Observer,
                                                                         const AppliedModel&);
template ScalarQuantity<double, Radian> IlluminationQueries::getAppAngularRadius(TTDate, Place, Observer, Radian, Axis,
                                                                                 const AppliedModel&);
template Angles IlluminationQueries::getAppAngularRadius(const TTDates&, Place, Observer, Radian, Axis,
                                                         const AppliedModel&);
template Angles IlluminationQueries::getAppAngularRadius(const TTDates&, const Ring&, Observer, Radian, Axis,
                                                         const AppliedModel&);
// The pole angle is available for lists of dates only, so a single date has to be passed as a list
// of one.
template Angles IlluminationQueries::getNorthPolePositionAngle(const TTDates&, NaifIdBody, Observer, Radian,
                                                               const AppliedModel&);
template ScalarQuantity<double, Radian> IlluminationQueries::getSubSolarPointPositionAngle(TTDate, NaifIdBody, Observer,
                                                                                           Radian, const AppliedModel&);
template Angles IlluminationQueries::getSubSolarPointPositionAngle(const TTDates&, NaifIdBody, Observer, Radian,
                                                                   const AppliedModel&);
template Angles IlluminationQueries::getDefectIlluminationPositionAngle(const TTDates&, NaifIdBody, Observer, Radian,
                                                                        const AppliedModel&);
template Angles IlluminationQueries::getAppAngularDistanceFromCenterToTerminator(const TTDates&, NaifIdBody, Observer,
                                                                                 Radian, const AppliedModel&);
template Angles IlluminationQueries::getAppAngularDistanceFromTerminatorToDarkLimb(const TTDates&, NaifIdBody, Observer,
                                                                                   Radian, const AppliedModel&);

} // namespace ambrix

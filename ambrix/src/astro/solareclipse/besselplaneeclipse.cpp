/*
 * Computes the Besselian elements of a shadow cast on a target body, with lengths in equatorial
 * radii of the target, and the quantities derived from them. The constructor fixes bodies, models
 * and radii. The star path and the body path take apparent positions from the engine and meet in
 * computeBesselianElementsXYZ; each then fills in its own cone values, and mu is added on request.
 * Auxiliary elements bring in the flattening, and the conversions and derivatives build on both
 * sets. isEclipse and the local contact functions work from apparent angles instead and need no
 * elements.
 */
#include "astro/solareclipse/besselplaneeclipse.h"

#include "astro/eclipseshortcuts.h"
#include "data/placegeodetic.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "engine/position.h"
#include "frames/matrixrotation.h"
#include "frames/orientationbody.h"
#include "timescale/converttimescalemodels.h"
#include "timescale/ut1mttmodels.h"
#include "units/convertunitdyntostatic.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ambrix {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Direction = PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>;
using AzEl = PosDirLonLat<double, Radian, Radian, SpecializePosAzEl>;
using Radians = BesselPlaneEclipse::Radians;

Radians radians(double value) { return Radians(value, Radian()); }

// An angle of a run-time unit in radians.
double angleInRadians(const Angle<double>& angle)
{
    double value{};
    Radian tag;
    convertUnitDynToStatic<double, Radian>(value, tag, angle.getValue(), angle.getUnit());
    return value;
}

// The equatorial radius of body from the first ephemeris provider.
ScalarQuantity<double, Km> equatorialRadius(Ambrix& engine, const NaifIdBody& body)
{
    return engine.getPosEphProvider().getBodyRadius(body, Axis::Equatorial);
}

// Longitude and latitude of a Cartesian vector: 0 on the degenerate axes.
Direction directionOf(double x, double y, double z)
{
    // atan2 tells signed zeros apart: atan2(0, -0) is pi, not 0. The explicit tests give the pole
    // one fixed longitude and the equator a plain zero latitude.
    const double rho2 = x * x + y * y;
    const double lon = rho2 == 0 ? 0.0 : std::atan2(y, x);
    const double lat = z == 0 ? 0.0 : std::atan2(z, std::sqrt(rho2));
    return Direction(lon, lat);
}

double norm(const PosCartesian<double, Km>& p) { return std::sqrt(p.x() * p.x() + p.y() * p.y() + p.z() * p.z()); }

// The distance in km of the occulting body from the target's centre: the length of its geometric position
// at the light-time-retarded date (seen from the target's centre then), the vector whose aberrated
// direction is the occulting body's apparent direction; at the date itself without a light-time model.
// lightTime is the light time the apparent position solved (getLightTimeFrom's value).
double occultingDistance(Ambrix& engine, JulianDay<double, TT> t, ScalarQuantity<double, Second> lightTime,
                         const Place& occulting, const NaifIdBody& target, const AppliedModel& models)
{
    // The distance is measured along BCRF axes; a length does not depend on the axes, so no
    // rotation into a frame of date is needed.
    const Observer centre(target, Frame(BCRF{}));
    JulianDay<double, TT> emitted = t;
    if (models.lightTimeTravel)
        emitted = t - lightTime;
    AppliedModel geometricScratch;
    return norm(engine.getPosGeometric(emitted, occulting, centre, Km(), models.geometricModels(geometricScratch)));
}

// Into [-pi, pi) by whole turns; a value that is not finite is left as it is.
double reduceLongitude(double angle)
{
    if (!std::isfinite(angle))
        return angle;
    // For 4 rad: 4 + pi = 7.1416, modulo two pi 0.8584, less pi -2.2832. fmod keeps the sign of
    // its argument, so a negative remainder is lifted by a turn: -4 ends at 2.2832.
    angle = std::fmod(angle + kPi, kTwoPi);
    if (angle < 0)
        angle += kTwoPi;
    angle -= kPi;
    // Adding a turn to a tiny negative remainder can round to exactly two pi, which would come out
    // as pi. This last step keeps the range half open.
    return angle >= kPi ? angle - kTwoPi : angle;
}

} // namespace

// The radii start as not-a-number and are filled in the body, once source and occulting are
// members. sourceIsStar reads the member source, because the parameter source_ has been moved
// from; source must stay declared before it in the class.
BesselPlaneEclipse::BesselPlaneEclipse(Ambrix& engine_, Place source_, Place occulting_, NaifIdBody target_,
                                       bool ignoreParallax_, CelestiodeticFrameProperty<double> ellipsoid_,
                                       const Frame& frame_, const AppliedModel& models_)
    : engine(engine_), source(std::move(source_)), occulting(std::move(occulting_)), target(target_),
      ignoreParallax(ignoreParallax_), frame(frame_), models(models_.selectAirlessModels()), ellipsoid(ellipsoid_),
      physicalData{ScalarQuantity<double, Km>(kNaN, Km()), ScalarQuantity<double, Km>(kNaN, Km()),
                   ScalarQuantity<double, Km>(kNaN, Km()), ellipsoid_.flattening},
      sourceIsStar(source.isStar())
{
    // A star has no body to look up and counts as a point.
    physicalData.sourceRadius =
        sourceIsStar ? ScalarQuantity<double, Km>(0.0, Km()) : equatorialRadius(engine, source.getNaifIdBody());
    physicalData.occultingRadius = equatorialRadius(engine, occulting.getNaifIdBody());
    physicalData.targetRadius = equatorialRadius(engine, target);
}

// Body 399 is the Earth. Its mu is sidereal time less the right ascension of the axis, and both
// must count from the true equinox of date, so the caller's frame is used only for other targets.
Frame BesselPlaneEclipse::elementsFrame() const
{
    return target.getCode() == 399 ? Frame(TrueOfDate{}) : frame;
}

BesselPlaneEclipse::BesselianElements BesselPlaneEclipse::computeBesselianElements(JulianDay<double, TT> t,
                                                                                  bool withMu) const
{
    return sourceIsStar ? computeBesselianElementsStar(t, withMu) : computeBesselianElementsBody(t, withMu);
}

// Without withMu the field keeps the not-a-number set by computeBesselianElementsXYZ, and the
// sidereal time is not computed.
BesselPlaneEclipse::BesselianElements BesselPlaneEclipse::computeBesselianElementsStar(JulianDay<double, TT> t,
                                                                                      bool withMu) const
{
    Direction a;
    BesselianElements e = computeBesselianElementsStar(t, a);
    if (withMu)
        e.mu = computeBesselianElementsMu(t, a).data();
    return e;
}

BesselPlaneEclipse::BesselianElements BesselPlaneEclipse::computeBesselianElementsBody(JulianDay<double, TT> t,
                                                                                      bool withMu) const
{
    Direction a;
    BesselianElements e = computeBesselianElementsBody(t, a);
    if (withMu)
        e.mu = computeBesselianElementsMu(t, a).data();
    return e;
}

// Hands out the axis direction beside the elements, so that mu can be added later without solving
// the positions again; BesselElementsMemo relies on this.
std::pair<BesselPlaneEclipse::BesselianElements, PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>>
BesselPlaneEclipse::computeBesselianElementsAndAxis(JulianDay<double, TT> t) const
{
    Direction a;
    const BesselianElements e = sourceIsStar ? computeBesselianElementsStar(t, a) : computeBesselianElementsBody(t, a);
    return {e, a};
}

BesselPlaneEclipse::BesselianElements BesselPlaneEclipse::computeBesselianElementsStar(JulianDay<double, TT> t,
                                                                                      Direction& a) const
{
    const Observer centre(target, elementsFrame());
    Direction o;
    ScalarQuantity<double, Second> lightTime;
    // The star's apparent direction is itself the direction of the shadow axis, returned to the
    // caller through a.
    engine.getPos(t, source, centre, models, a);
    getPosWithLightTime(engine, t, occulting, centre, models, o, lightTime);
    BesselianElements e = computeBesselianElementsXYZ(t, a, o, lightTime);
    // Rays from a star are parallel, so the shadow is a cylinder: its radius is the ratio of the
    // two bodies' radii at every height, and both cone angles are zero.
    const double k = physicalData.occultingRadius.data() / physicalData.targetRadius.data();
    e.l1 = k;
    e.l2 = -k;
    e.tanF1 = 0;
    e.tanF2 = 0;
    return e;
}

BesselPlaneEclipse::BesselianElements BesselPlaneEclipse::computeBesselianElementsBody(JulianDay<double, TT> t,
                                                                                      Direction& a) const
{
    const Observer centre(target, elementsFrame());
    PosCartesian<double, Km> S, M;
    engine.getPos(t, source, centre, models, S);
    ScalarQuantity<double, Second> lightTime;
    getPosWithLightTime(engine, t, occulting, centre, models, M, lightTime);
    const double Rs = physicalData.sourceRadius.data();
    const double Rm = physicalData.occultingRadius.data();
    const double Re = physicalData.targetRadius.data();
    // The vector from the occulting body to the source. Its direction is the shadow axis and its
    // length G sets the cone angles.
    const PosCartesian<double, Km> SM = S - M;
    const double G = norm(SM);
    // F1 is the half-angle of the penumbral cone, F2 that of the umbral cone. With radii of 696000
    // and 1737.4 km and G = 149200000 km the sines are 0.0046765 and 0.0046532.
    const double sinF1 = (Rs + Rm) / G;
    const double sinF2 = (Rs - Rm) / G;
    const double tanF1 = std::abs(sinF1) / std::sqrt(1 - sinF1 * sinF1);
    const double tanF2 = -std::abs(sinF2) / std::sqrt(1 - sinF2 * sinF2);
    const double s = norm(S);
    // u from the source to the target's centre, v from the source to the occulting body.
    const double uv = (-S.x() * (M.x() - S.x()) - S.y() * (M.y() - S.y()) - S.z() * (M.z() - S.z())) / (s * G);
    // Near an eclipse the two vectors are almost parallel, and rounding can push the cosine just
    // above 1, where acos gives no number.
    const double theta = std::acos(std::clamp(uv, -1.0, 1.0));
    // Height of the occulting body above the fundamental plane, the plane through the target's
    // centre at right angles to the axis. With s = 149584000 km, G = 149200000 km and theta = 0 it
    // is 384000 km.
    const double zKm = s * std::cos(theta) - G;

    const Direction o = directionOf(M.x(), M.y(), M.z());
    a = directionOf(SM.x(), SM.y(), SM.z());
    BesselianElements e = computeBesselianElementsXYZ(t, a, o, lightTime);
    // Rm / sinF1 is the distance from the penumbral vertex, which lies on the source's side, to
    // the occulting body. With the numbers above, 371500 + 384000 km times tanF1 gives 3533 km, or
    // 0.554 for a target radius of 6378 km.
    e.l1 = (Rm / sinF1 + zKm) * tanF1 / Re;
    // The umbral vertex lies Rm / sinF2 beyond the occulting body, here 373400 km, so the plane is
    // 10600 km past it. With tanF2 negative l2 becomes about -0.0078; it would be zero with the
    // vertex on the plane.
    e.l2 = (zKm - Rm / sinF2) * tanF2 / Re;
    e.tanF1 = tanF1;
    e.tanF2 = tanF2;
    return e;
}

BesselPlaneEclipse::BesselianElements BesselPlaneEclipse::computeBesselianElementsXYZ(JulianDay<double, TT> t,
                                                                                      const Direction& axis,
                                                                                      const Direction& occultingDirection,
                                                                                      ScalarQuantity<double, Second> lightTime) const
{
    // The directions are apparent ones, but the distance is the geometric one at the retarded
    // date, taken with the same light time that the apparent position solved.
    const double r =
        occultingDistance(engine, t, lightTime, occulting, target, models) / physicalData.targetRadius.data();
    const double a = axis.cvalue<0>();
    const double d = axis.cvalue<1>();
    const double alpha = occultingDirection.cvalue<0>();
    const double delta = occultingDirection.cvalue<1>();
    const double sinD = std::sin(d), cosD = std::cos(d);
    const double cosDelta = std::cos(delta), sinDelta = std::sin(delta);
    const double h = alpha - a;
    BesselianElements e{};
    // x grows with right ascension, y towards the north, z along the axis towards the source. When
    // the occulting body's direction equals the axis, x and y vanish and z = r.
    e.x = r * cosDelta * std::sin(h);
    e.y = r * (cosD * sinDelta - sinD * cosDelta * std::cos(h));
    e.z = r * (cosD * cosDelta * std::cos(h) + sinD * sinDelta);
    e.sinD = sinD;
    e.cosD = cosD;
    // mu and the cone values are not known here. Marking them as not-a-number makes the use of a
    // field the caller has not filled show up in the result.
    e.mu = kNaN;
    e.l1 = e.l2 = e.tanF1 = e.tanF2 = kNaN;
    return e;
}

Radians BesselPlaneEclipse::computeBesselianElementsMu(JulianDay<double, TT> t, const Direction& axis) const
{
    // Sidereal time is defined only for the Earth. For another target the missing mu carries
    // through to the longitudes derived from it.
    if (target.getCode() != 399)
        return radians(kNaN);
    const JulianDay<double, UT1> ut1 = convertTimeScale(t, UT1(), models.getSafeUT1mTT());
    const double gast = models.getSafeOrientationBodyEarth().computeGreenwichApparentSiderealTime(ut1, t);
    // The Greenwich hour angle of the axis. It is not reduced to one turn: sidereal time 1.0 and
    // right ascension 1.5 give -0.5. Users of mu must allow for this, as computeDerivativesBessel
    // does for its steps.
    return radians(gast - axis.cvalue<0>());
}

BesselPlaneEclipse::AuxiliaryElements BesselPlaneEclipse::computeAuxiliaryElements(BesselianElements e) const
{
    const double f = ellipsoid.flattening;
    // e2 is the square of a rounded root and can differ from 2f - f * f in the last bit, so
    // simplifying this changes results that are meant to repeat bit for bit.
    const double eRoot = std::sqrt(2 * f - f * f);
    const double e2 = eRoot * eRoot;
    AuxiliaryElements a{};
    // rho1 is the half-height of the target's outline on the fundamental plane. For cosD = 1 and f
    // = 1/298.257 it is 1 - f = 0.99665; with the axis over a pole it is 1.
    a.rho1 = std::sqrt(1 - e2 * e.cosD * e.cosD);
    a.rho2 = std::sqrt(1 - e2 * e.sinD * e.sinD);
    a.cosD1 = (1 - f) * e.cosD / a.rho1;
    a.sinD1 = e.sinD / a.rho1;
    a.sinD2 = (1 - f) * e.sinD / a.rho2;
    a.cosD1MinusD2 = (1 - f) / (a.rho1 * a.rho2);
    a.sinD1MinusD2 = e2 * e.sinD * e.cosD / (a.rho1 * a.rho2);
    a.m = std::sqrt(e.x * e.x + e.y * e.y);
    // The arguments are x first, so the angle counts from the y axis towards x: a shadow due north
    // gives 0, one on the positive x axis pi/2.
    a.angleM = std::atan2(e.x, e.y);
    return a;
}

std::tuple<BesselPlaneEclipse::BesselianElements, BesselPlaneEclipse::AuxiliaryElements>
BesselPlaneEclipse::computeElements(JulianDay<double, TT> t) const
{
    const BesselianElements e = computeBesselianElements(t);
    return {e, computeAuxiliaryElements(e)};
}

// The auxiliary elements do not read mu, so they equal those of computeElements; only the sidereal
// time is saved.
std::tuple<BesselPlaneEclipse::BesselianElements, BesselPlaneEclipse::AuxiliaryElements>
BesselPlaneEclipse::computeShadowElements(JulianDay<double, TT> t) const
{
    const BesselianElements e = computeBesselianElements(t, false);
    return {e, computeAuxiliaryElements(e)};
}

// The outline is stretched into the unit circle, and L is stretched by the same factor along the
// direction of the shadow's centre. The result is negative while that centre is nearer than the
// contact distance. With rho1 = 1, L = 0.55 and m = 1.6 it is 2.56 - 2.4025 = 0.1575, outside.
double BesselPlaneEclipse::evalDiscrimantContact(const BesselianElements& e, const AuxiliaryElements& a, double L)
{
    const double yScaled = e.y / a.rho1;
    const double m2 = e.x * e.x + yScaled * yScaled;
    const double w = 1 + L * std::sqrt(m2) / a.m;
    return m2 - w * w;
}

int BesselPlaneEclipse::checkSolution(double first, double second)
{
    // 2 means a root exactly at the first date, 1 a sign change between the dates, 0 no root. A
    // zero at the second date counts as 0, so that of two adjoining intervals only the one
    // starting there reports it. Values that are not numbers also give 0.
    if (first == 0)
        return 2;
    if ((first < 0 && second > 0) || (first > 0 && second < 0))
        return 1;
    return 0;
}

int BesselPlaneEclipse::checkSolutionRadian(Radians first, Radians second)
{
    return checkSolution(first.data(), second.data());
}

PosCelestiodetic<double, Radian, Radian, Km>
BesselPlaneEclipse::convertPosFundSystemToGeodetic(double xi, double eta1, double zeta1, const BesselianElements& e,
                                                   const AuxiliaryElements& a) const
{
    // The point must lie on the unit sphere of the stretched system, xi, eta1 and zeta1 squared
    // adding up to 1. It is turned from the axis to the equator by the angle d1, which yields the
    // parametric latitude phi1 and the hour angle H.
    const double phi1 = std::asin(a.cosD1 * eta1 + a.sinD1 * zeta1);
    const double H = std::atan2(xi, a.cosD1 * zeta1 - eta1 * a.sinD1);
    const double lon = reduceLongitude(H - e.mu);
    // tan(lat) = tan(phi1) / (1 - f): 45 degrees with f = 1/298.257 becomes 45.096. The form with
    // two arguments avoids a division by zero at the poles.
    const double lat = std::atan2(std::sin(phi1), (1 - ellipsoid.flattening) * std::cos(phi1));
    return PosCelestiodetic<double, Radian, Radian, Km>(PosCelestiodeticRaw<double, Radian, Radian, Km>(lon, lat, 0.0),
                                                        ellipsoid);
}

PosCelestiodetic<double, Radian, Radian, Km>
BesselPlaneEclipse::convertPosFundPlaneToGeodetic(Radians angleQ, const BesselianElements& e,
                                                  const AuxiliaryElements& a) const
{
    // zeta1 = 0 puts the point on the target's outline, where the shadow axis direction is on the
    // horizon. Q counts from the y axis towards x.
    return convertPosFundSystemToGeodetic(std::sin(angleQ.data()), std::cos(angleQ.data()), 0.0, e, a);
}

BesselPlaneEclipse::PosBessel BesselPlaneEclipse::toPosBessel(BesselianElements e,
                                                              const PosCelestiodetic<double, Radian, Radian, Km>& point)
{
    const double lon = point.cvalue<0>();
    const double lat = point.cvalue<1>();
    const double h = point.cvalue<2>();
    const double f = point.ellipsoid.flattening;
    const double R = point.ellipsoid.equatorialRadius.data();
    const double e2 = 2 * f - f * f;
    const double sinLat = std::sin(lat), cosLat = std::cos(lat);
    // Height is in kilometres like R. rhoCos and rhoSin are the distances from the rotation axis
    // and from the equatorial plane, in radii of the point's own ellipsoid.
    const double n = std::sqrt(1 - e2 * sinLat * sinLat);
    const double rhoCos = cosLat / n + cosLat * h / R;
    const double rhoSin = (1 - e2) * sinLat / n + sinLat * h / R;
    // The inverse of the longitude step in convertPosFundSystemToGeodetic, so e must carry mu.
    // With H = 0 and d = 0, a point on the equator at height 0 comes out as (0, 0, 1).
    const double H = e.mu + lon;
    const double cosH = std::cos(H);
    return {rhoCos * std::sin(H), rhoSin * e.cosD - rhoCos * e.sinD * cosH, rhoSin * e.sinD + rhoCos * e.cosD * cosH};
}

// Central differences: interval is the whole span from before to after, and the rates are per unit
// of that interval. The l and tanF entering a, b and c are those of the chosen shadow.
BesselPlaneEclipse::DerivativeBesselianElements
BesselPlaneEclipse::computeDerivativesBessel(const BesselianElements& e, const BesselianElements& before,
                                             const BesselianElements& after, double interval, EclipseShadow shadow)
{
    const bool umbra = shadow == EclipseShadow::Umbra;
    const double l = umbra ? e.l2 : e.l1;
    const double tanF = umbra ? e.tanF2 : e.tanF1;
    const double dl = ((umbra ? after.l2 : after.l1) - (umbra ? before.l2 : before.l1)) / interval;
    double stepMu = after.mu - before.mu;
    // Sidereal time can pass a full turn between the dates. From 6.28 to 0.01 the raw step is
    // -6.27, corrected to 0.0132. This needs true steps below 1 rad, less than four hours of the
    // Earth's rotation.
    if (stepMu < -1)
        stepMu += kTwoPi;
    if (stepMu > 1)
        stepMu -= kTwoPi;
    DerivativeBesselianElements r{};
    r.dmu = stepMu / interval;
    r.dx = (after.x - before.x) / interval;
    r.dy = (after.y - before.y) / interval;
    // The elements hold only the sine and cosine of d, so the angle is recovered first. A
    // declination stays within a quarter turn of zero and needs no wrap correction.
    r.dd = (std::atan2(after.sinD, after.cosD) - std::atan2(before.sinD, before.cosD)) / interval;
    r.a = -dl - r.dmu * e.x * tanF * e.cosD + r.dd * e.y * tanF;
    r.b = -r.dy + r.dmu * e.x * e.sinD + r.dd * l * tanF;
    r.c = r.dx + r.dmu * e.y * e.sinD + r.dmu * l * tanF * e.cosD;
    return r;
}

double BesselPlaneEclipse::computeDerivativeP(const BesselianElements& e, const DerivativeBesselianElements& r,
                                              double zeta, double angleQ)
{
    const double sinQ = std::sin(angleQ), cosQ = std::cos(angleQ);
    // On the fundamental plane, zeta = 0, only a, b and c count; the last term adds the effect of
    // the point's height above it.
    return r.a - r.b * cosQ + r.c * sinQ - zeta * (r.dmu * e.cosD * sinQ - r.dd * cosQ);
}

BesselPlaneEclipse::PosBessel BesselPlaneEclipse::getVelocityObserver(const BesselianElements& e,
                                                                      const DerivativeBesselianElements& r,
                                                                      const PosBessel& p)
{
    // Velocity of a point fixed to the rotating target, from the rates of mu and d alone. It is at
    // right angles to the position p, since rotation leaves the distance from the centre
    // unchanged.
    return {r.dmu * (p.zeta * e.cosD - p.eta * e.sinD), r.dmu * p.xi * e.sinD - p.zeta * r.dd,
            p.eta * r.dd - r.dmu * p.xi * e.cosD};
}

bool BesselPlaneEclipse::isEclipse(Date t) const
{
    // Angles only, the same in every frame: the axes of BCRF spare the
    // rotation into a frame of date at dates a lunation apart.
    const Observer centre(target, Frame(BCRF{}));
    const double separation = engine.getElongation(t, occulting, source, centre, Radian(), models).data();
    const double occultingRadius =
        engine.getAppAngularRadius(t, occulting, centre, Radian(), Axis::Equatorial, models).data();
    const double sourceRadius =
        sourceIsStar ? 0.0 : engine.getAppAngularRadius(t, source, centre, Radian(), Axis::Equatorial, models).data();
    // Without parallax the question is whether the two discs overlap as seen from the target's
    // centre.
    if (ignoreParallax)
        return separation < occultingRadius + sourceRadius;
    // The parallax is the angular radius of the target as seen from the body, that is, how far the
    // body's direction can shift between the centre and the limb.
    const double occultingParallax = engine
                                         .getAppAngularRadius(t, Place(target), Observer(occulting, Frame(BCRF{})),
                                                              Radian(), Axis::Equatorial, models)
                                         .data();
    const double sourceParallax =
        sourceIsStar ? 0.0
                     : engine
                           .getAppAngularRadius(t, Place(target), Observer(source, Frame(BCRF{})), Radian(),
                                                Axis::Equatorial, models)
                           .data();
    // An eclipse somewhere on the target. With parallaxes of 57 and 0.15 arcminutes and radii of
    // 15.5 and 16, the limit is 88.35 arcminutes. Exact contact does not count.
    return separation < occultingParallax - sourceParallax + occultingRadius + sourceRadius;
}

bool BesselPlaneEclipse::isValidLocation(const Observer& observer) const
{
    const Place& place = observer.getPlace();
    // Only a geodetic place can carry a longitude or latitude that is not a number, the mark of a
    // point that does not exist; other places pass.
    if (!place.isPosCelestiodetic())
        return true;
    const PosCelestiodetic<double, Radian, Radian, Km> held = geodeticRadiansKm(place, engine.getDataManager());
    return !std::isnan(held.cvalue<0>()) && !std::isnan(held.cvalue<1>());
}

std::tuple<Radians, Radians, Radians> BesselPlaneEclipse::computeLocalCircumstancesQuantities(JulianDay<double, TT> t,
                                                                                             Observer observer) const
{
    const Radians separation = engine.getElongation(t, occulting, source, observer, Radian(), models);
    const Radians occultingRadius =
        engine.getAppAngularRadius(t, occulting, observer, Radian(), Axis::Equatorial, models);
    const Radians sourceRadius =
        sourceIsStar ? radians(0.0) : engine.getAppAngularRadius(t, source, observer, Radian(), Axis::Equatorial, models);
    return {separation, occultingRadius, sourceRadius};
}

Radians BesselPlaneEclipse::outerContact(JulianDay<double, TT> t, const Observer& observer) const
{
    const auto [separation, occultingRadius, sourceRadius] = computeLocalCircumstancesQuantities(t, observer);
    // Negative while the discs overlap, zero when they touch from outside. A star has radius 0, so
    // the occulting radius alone decides.
    return Radians(separation.data() - std::abs(sourceRadius.data() + occultingRadius.data()), Radian());
}

Radians BesselPlaneEclipse::innerContact(JulianDay<double, TT> t, const Observer& observer) const
{
    const auto [separation, occultingRadius, sourceRadius] = computeLocalCircumstancesQuantities(t, observer);
    // Either disc may be the larger, hence the absolute difference: radii of 16 and 15.5
    // arcminutes touch from inside at a separation of 0.5. Negative means one disc lies within the
    // other.
    return Radians(separation.data() - std::abs(sourceRadius.data() - occultingRadius.data()), Radian());
}

EclipseEventBodyData BesselPlaneEclipse::getEventBodyData(JulianDay<double, TT> t, Place place, Observer observer) const
{
    EclipseEventBodyData data;
    // Without a real place nothing is asked of the engine, and the data keep their default values.
    if (!isValidLocation(observer))
        return data;
    // The same place with local east, north and up axes, from which azimuth and elevation are
    // read.
    const Observer horizon(observer.getPlace(), Frame(LocalCelestiodeticENU{}));
    if (models.refraction || !internal::isEclipseSearchShortcuts()) {
        engine.getPos(t, place, observer, models, data.raDec);
        engine.getPos(t, place, horizon, models, data.azEl);
        if (!place.isStar())
            data.apparentRadius = engine.getAppAngularRadius(t, place, observer, Radian(), Axis::Equatorial, models);
    } else {
        // Without refraction the two directions are one light-time solution's
        // barycentric-axes position rotated into each frame, as getPos rotates
        // it, and the apparent radius is that of the same solution's
        // astrometric vector in the observer's frame, as getAppAngularRadius
        // takes it.
        PosCartesian<double, Km> apparent, astrometric;
        getPosWithAstrometric(engine, t, place, Observer(observer.getPlace(), Frame(BCRF{})), models, apparent,
                              astrometric);
        const auto rotation = [&](const Observer& seen) {
            return engine.getCoordinateTransformationMatrix(t, BCRF{}, seen, models);
        };
        // An observer already on BCRF axes needs no rotation: the default matrix is then not used,
        // and the vectors are taken as they are.
        const bool inertial = observer.getFrame() == Frame(BCRF{});
        const MatrixMN<double, 3, 3> toObserver = inertial ? MatrixMN<double, 3, 3>() : rotation(observer);
        const PosCartesian<double, Km> seenApparent = inertial ? apparent : PosCartesian<double, Km>(toObserver * apparent);
        Pos<double>(seenApparent, observer.getFrame()).getConvertTo(data.raDec);
        const Pos<double> azEl = Pos<double>(PosCartesian<double, Km>(rotation(horizon) * apparent), horizon.getFrame())
                                     .convertToAzEl({Unit::eUnit::Rad, Unit::eUnit::Rad});
        const auto& form = std::get<Pos<double>::AzEl>(azEl.getPos());
        data.azEl = AzEl(angleInRadians(form.getFirstAngle()), angleInRadians(form.getSecondAngle()));
        if (!place.isStar()) {
            const PosCartesian<double, Km> q = inertial ? astrometric : PosCartesian<double, Km>(toObserver * astrometric);
            // ((0 + x2) + y2) + z2, the engine's dot product.
            double squared = 0;
            squared = squared + q.x() * q.x();
            squared = squared + q.y() * q.y();
            squared = squared + q.z() * q.z();
            const double radius = equatorialRadius(engine, place.getNaifIdBody()).data();
            // The arcsine gives the tangent cone of a sphere: 1737.4 km at 384400 km is 0.00452
            // rad, about 15.5 arcminutes.
            data.apparentRadius = radians(std::asin(radius / std::sqrt(squared)));
        }
    }
    // A star keeps the default parallax and centre of figure. The offset is asked only when the
    // place lies away from its body's centre.
    if (!place.isStar()) {
        data.parallax = engine.getAppAngularRadius(t, Place(NaifIdBody(399)), Observer(place, Frame(BCRF{})), Radian(),
                                                   Axis::Equatorial, models);
        if (place.isPosNotAtCenter())
            engine.getPosDiffDelta(t, place, place.getAtCenterOfBody(), observer, models, data.centerOfFigure);
    }
    return data;
}

} // namespace ambrix

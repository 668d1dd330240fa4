/*
 * Evaluates the geometry of a planet's satellites crossing the planet's disc or shadow and turns
 * the dates of such events into observed contact times and circumstances. A date is converted to
 * TDB, light times fix when each body is taken, and the planet-centred vectors, rotated to the
 * planet's own axes, go into the quadratic forms of SatPlanetEllipsoid. The signs of these forms
 * tell whether a line of light meets the planet. The normal-plane lists are to be built first,
 * since the shadow and transit equations read them to tell which of two equations holds at a date.
 * Position caches belong to the caller.
 */
#include "phenomena/satplanetphenomenaprediction.h"

#include "base/axis.h"
#include "base/execution.h"
#include "base/frame.h"
#include "base/projtan.h"
#include "data/datamanager.h"
#include "data/posephprovider.h"
#include "engine/lighttimetravel.h"
#include "frames/orientationbody.h"
#include "phenomena/splitrange.h"
#include "timescale/converttimescalemodels.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <string>

namespace ambrix {

namespace {

using JD = EqEvalPhPredSat::JD;
using Vec = PosCartesian<double, Km>;

double dot(const Vec& a, const Vec& b) { return a.x() * b.x() + a.y() * b.y() + a.z() * b.z(); }
double norm(const Vec& a) { return std::sqrt(dot(a, a)); }
Vec scaled(const Vec& a, double k) { return Vec(a.x() * k, a.y() * k, a.z() * k); }
Vec cross(const Vec& a, const Vec& b)
{
    return Vec(a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(), a.x() * b.y() - a.y() * b.x());
}
Vec rotate(const MatrixMN<double, 3, 3>& m, const Vec& v)
{
    return Vec(m(0, 0) * v.x() + m(0, 1) * v.y() + m(0, 2) * v.z(), m(1, 0) * v.x() + m(1, 1) * v.y() + m(1, 2) * v.z(),
               m(2, 0) * v.x() + m(2, 1) * v.y() + m(2, 2) * v.z());
}

const Frame kBcrf{BCRF{}};
constexpr NaifIdBody kSun{10};

// One row of the contact-time table: the source (the Sun, or the observer's
// body when sun is false), then mode and sign of the source's and of the
// satellite's light time.
struct ContactRow {
    bool sun;
    unsigned sourceMode;
    double sourceFactor;
    unsigned satelliteMode;
    double satelliteFactor;
};

// In each row mode 0 goes with factor -1 and mode 1 with +1. For ECD the Sun is taken at date -
// tau1, when its light left for the planet, and the satellite at date + tau2, when light passing
// the planet gets there. A type without a row makes at() throw.
const std::map<SatPlanetPhenomenaType, ContactRow>& contactTable()
{
    static const std::map<SatPlanetPhenomenaType, ContactRow> table{
        {SatPlanetPhenomenaType::ECD, {true, 0, -1, 1, +1}}, {SatPlanetPhenomenaType::ECR, {true, 0, -1, 1, +1}},
        {SatPlanetPhenomenaType::OCD, {false, 1, +1, 0, -1}}, {SatPlanetPhenomenaType::OCR, {false, 1, +1, 0, -1}},
        {SatPlanetPhenomenaType::TRI, {false, 1, +1, 1, +1}}, {SatPlanetPhenomenaType::TRE, {false, 1, +1, 1, +1}},
        {SatPlanetPhenomenaType::SHI, {true, 0, -1, 0, -1}}, {SatPlanetPhenomenaType::SHE, {true, 0, -1, 0, -1}},
    };
    return table;
}

// The constants of the normal-plane search.
constexpr double kNormalPlaneStep = 0.1;                  // days
// One second.
constexpr double kNormalPlaneTolerance = 1.0 / 86400.0;   // days
// One minute, used after the last zero, where no next zero gives a midpoint.
constexpr double kNormalPlaneLastProbe = 1.0 / 1440.0;    // days

// Gives 2 when a is exactly zero, 1 for a strict change of sign and 0 otherwise: (0, 5) gives 2,
// (-3, 4) gives 1, (-3, 0) gives 0. A NaN gives 0 too.
int normalPlaneCheck(double a, double b)
{
    if (a == 0)
        return 2;
    return a * b < 0 ? 1 : 0;
}

// The large day parts are subtracted from each other before the fractions are added, which keeps
// the small digits: (2451546.0, 0.25) less (2451545.0, 0.75) is 1 - 0.5 = 0.5.
double days(const JD& later, const JD& earlier)
{
    return (later.date1() - earlier.date1()) + (later.date2() - earlier.date2());
}

JD shift(const JD& t, double d) { return t + ScalarQuantity<double, Day>(d, Day()); }

} // namespace

// The reference is to a static table and stays valid; a type not in the table throws
// std::out_of_range.
const std::string& getSatPlanetPhenomenaCode(SatPlanetPhenomenaType type)
{
    static const std::map<SatPlanetPhenomenaType, std::string> codes{
        {SatPlanetPhenomenaType::ECD, "ECD"}, {SatPlanetPhenomenaType::ECR, "ECR"},
        {SatPlanetPhenomenaType::OCD, "OCD"}, {SatPlanetPhenomenaType::OCR, "OCR"},
        {SatPlanetPhenomenaType::TRI, "TRI"}, {SatPlanetPhenomenaType::TRE, "TRE"},
        {SatPlanetPhenomenaType::SHI, "SHI"}, {SatPlanetPhenomenaType::SHE, "SHE"},
    };
    return codes.at(type);
}

// ---- Construction and common steps.

EqEvalPhPredSat::EqEvalPhPredSat(Ambrix& engine, NaifIdBody planet, Observer observer,
                                 SatPlanetPhenomenaRequest request, const AppliedModel& models)
    : engine_(engine), planet_(planet), observer_(std::move(observer)), lightObserver_(observer_.getPlace(), kBcrf),
      request_(request), appliedModel_(models),
      geometricModels_(models.selectGeometricModels()), lightTimeModel_(&models.getSafeLightTimeTravel()),
      orientationModel_(&models.getSafeOrientationBody())
{
    // The initialiser of lightObserver_ reads observer_, as the parameter has been moved from by
    // then, so observer_ must stay declared before it.
    PosEphProvider& provider = engine_.getDataManager().getProvider<PosEphProvider>();
    const std::array<ScalarQuantity<double, Km>, 3> radii = provider.getBodyRadii(planet_);
    const double a = radii[0].data();
    const double c = radii[2].data();
    equatorialRadius_ = a;
    flattening_ = (a - c) / a;
    // With a = 100 and c = 90 the flattening is 0.1 and the factor 1 / 0.81, which is (a / c)
    // squared: the weight that stretches z until the ellipsoid becomes a sphere of radius a.
    const double oneMinusF = 1 - flattening_;
    ellipsoid_ = SatPlanetEllipsoid{a, 1 / (oneMinusF * oneMinusF)};
}

JulianDay<double, TDB> EqEvalPhPredSat::toTdb(JD t) const
{
    return convertTimeScale(t, TDB(), appliedModel_.getSafeGeocentricTTmTDB());
}

// Modes are passed as plain numbers and cast here. The callers subtract a light time found with
// mode 0 from their date and add one found with mode 1; mode and sign must be changed together.
ScalarQuantity<double, Day> EqEvalPhPredSat::lightTime(NaifIdBody target, const Observer& from,
                                                       JulianDay<double, TDB> date, unsigned mode) const
{
    return lightTimeModel_->compute(date, Place(target), from, engine_, appliedModel_,
                                    static_cast<LightTimeTravel::Mode>(mode));
}

// Position relative to the solar system barycentre (NAIF code 0). The callers account for light
// time by shifting the date they pass, hence the geometric models here.
PosCartesian<double, Km> EqEvalPhPredSat::pos(NaifIdBody body, JulianDay<double, TDB> date) const
{
    return engine_.getPos(date, Place(body), Observer(NaifIdBody(0), kBcrf), Km(), geometricModels_).getCartesianKm();
}

// The body-fixed z axis is the planet's pole, which the ellipsoid forms rely on when they weight z
// by k.
MatrixMN<double, 3, 3> EqEvalPhPredSat::rotation(JulianDay<double, TDB> date) const
{
    return orientationModel_->computeCoordinateTransformationMatrix(BCRF(), BodyFixed(), date, planet_, engine_,
                                                                    appliedModel_);
}

// The ellipsoid's bilinear form. With p = q it is zero on the surface, negative inside and
// positive outside: for radius 100 and k = 1 / 0.81 the pole (0, 0, 90) gives 8100 / 0.81 - 10000
// = 0.
double SatPlanetEllipsoid::phi(const Vec& p, const Vec& q) const
{
    return (p.x() * q.x() + p.y() * q.y() + p.z() * (k * q.z())) - radius * radius;
}

// Discriminant of the form along the line through p and s: positive if the line cuts the
// ellipsoid, zero if it touches, negative if it misses. For a unit sphere and p = (-10, 0, 0), s =
// (5, 0, 0) gives 51 * 51 - 24 * 99 = 225, and s = (5, 2, 0) gives 2601 - 28 * 99 = -171. The
// whole line counts, so the value does not tell on which side s lies.
double SatPlanetEllipsoid::tangency(const Vec& p, const Vec& s) const
{
    const double ps = phi(p, s);
    return ps * ps - phi(s, s) * phi(p, p);
}

// The points x with phi(o, x) = 0 form the plane through the limb seen from o. The line from p to
// s meets it at the weighted point f * p + g * s, and the result is the form at that point: zero
// where it lies on the limb itself, negative inside the ellipsoid, positive outside.
double SatPlanetEllipsoid::limbPlane(const Vec& p, const Vec& s, const Vec& o) const
{
    const double f = -phi(o, s);
    const double g = phi(o, p);
    return 2 * f * g * phi(p, s) + f * f * phi(p, p) + g * g * phi(s, s);
}

// ---- Position sets.

EqEvalPhPredSat::PosSet EqEvalPhPredSat::getShadowPos(JD t, NaifIdBody satellite) const
{
    const JulianDay<double, TDB> tdb = toTdb(t);
    const Observer atPlanet(planet_, kBcrf);
    // Here t is the moment at the planet: light from the Sun and the satellite arriving then left
    // earlier, and light leaving then reaches the observer's body later.
    const ScalarQuantity<double, Day> tauSun = lightTime(kSun, atPlanet, tdb, 0);
    const ScalarQuantity<double, Day> tauSat = lightTime(satellite, atPlanet, tdb, 0);
    const ScalarQuantity<double, Day> tauObs = lightTime(observerBody(), atPlanet, tdb, 1);
    const Vec p = pos(planet_, tdb);
    const Vec s = pos(satellite, tdb - tauSat) - p;
    const Vec u = pos(kSun, tdb - tauSun) - p;
    const Vec o = pos(observerBody(), tdb + tauObs) - p;
    const MatrixMN<double, 3, 3> rot = rotation(tdb);
    // The order is satellite, Sun, observer's body, and the equations pick their vectors by these
    // indices.
    return {rotate(rot, s), rotate(rot, u), rotate(rot, o)};
}

EqEvalPhPredSat::PosSet EqEvalPhPredSat::getTransitPos(JD t, NaifIdBody satellite) const
{
    const JulianDay<double, TDB> tdb = toTdb(t);
    // Here t is the moment at the observer, so satellite and planet are each set back by their own
    // light time.
    const ScalarQuantity<double, Day> tauS = lightTime(satellite, lightObserver_, tdb, 0);
    const ScalarQuantity<double, Day> tauP = lightTime(planet_, lightObserver_, tdb, 0);
    const JulianDay<double, TDB> atPlanet = tdb - tauP;
    const ScalarQuantity<double, Day> tauU = lightTime(kSun, Observer(planet_, kBcrf), atPlanet, 0);
    const Vec p = pos(planet_, atPlanet);
    const Vec s = pos(satellite, tdb - tauS) - p;
    // The sunlight seen on the planet has two legs. With tauP = 0.03 and tauU = 0.028 days the Sun
    // is taken 0.058 days before t.
    const Vec u = pos(kSun, tdb - ScalarQuantity<double, Day>(tauP.data() + tauU.data(), Day())) - p;
    const Vec o = pos(observerBody(), tdb) - p;
    // The planet's orientation is the one it had when the light left it, not the one at t.
    const MatrixMN<double, 3, 3> rot = rotation(atPlanet);
    return {rotate(rot, s), rotate(rot, u), rotate(rot, o)};
}

namespace {

template <class Compute>
EqEvalPhPredSat::PosSet cachedSet(const JD& t, EqEvalPhPredSat::PosCache& cache, Compute compute)
{
    // The key is the date alone. A cache must therefore serve one satellite and one kind of set,
    // shadow or transit, or a wrong set would be returned. There is no lock, so threads cannot
    // share one.
    const auto found = cache.lower_bound(t);
    if (found != cache.end() && found->first == t)
        return found->second;
    EqEvalPhPredSat::PosSet set = compute();
    // The place found by lower_bound is still valid as a hint, because compute does not touch the
    // cache.
    cache.emplace_hint(found, t, set);
    return set;
}

} // namespace

EqEvalPhPredSat::PosSet EqEvalPhPredSat::getShadowPos(JD t, NaifIdBody satellite, PosCache& cache) const
{
    return cachedSet(t, cache, [&] { return getShadowPos(t, satellite); });
}

EqEvalPhPredSat::PosSet EqEvalPhPredSat::getTransitPos(JD t, NaifIdBody satellite, PosCache& cache) const
{
    return cachedSet(t, cache, [&] { return getTransitPos(t, satellite); });
}

// ---- Equations.

PredictionData EqEvalPhPredSat::getShadowEquation2(JD t, NaifIdBody satellite, const NormalPlane& list,
                                                   PosCache& cache) const
{
    const PosSet set = getShadowPos(t, satellite, cache);
    // Tests the line from the Sun through the satellite against the planet; the dot product is
    // negative when the satellite is on the side away from the Sun. The last value is the opposite
    // of the one in getShadowEquation4, so at any date just one of the two holds. An empty list
    // selects this one.
    return {ellipsoid_.tangency(set[1], set[0]), dot(set[0], set[1]), !isNormalPlaneFirstSun(t, list)};
}

PredictionData EqEvalPhPredSat::getShadowEquation4(JD t, NaifIdBody satellite, const NormalPlane& list,
                                                   PosCache& cache) const
{
    const PosSet set = getShadowPos(t, satellite, cache);
    // The same line, tested where it crosses the plane of the limb seen by the observer.
    return {ellipsoid_.limbPlane(set[1], set[0], set[2]), dot(set[0], set[1]), isNormalPlaneFirstSun(t, list)};
}

PredictionData EqEvalPhPredSat::getTransitEquation3(JD t, NaifIdBody satellite, const NormalPlane& list,
                                                    PosCache& cache) const
{
    const PosSet set = getTransitPos(t, satellite, cache);
    // The line now runs from the observer through the satellite, so a negative dot product puts
    // the satellite behind the planet.
    return {ellipsoid_.tangency(set[2], set[0]), dot(set[0], set[2]), !isNormalPlaneFirstSun(t, list)};
}

PredictionData EqEvalPhPredSat::getTransitEquation5(JD t, NaifIdBody satellite, const NormalPlane& list,
                                                    PosCache& cache) const
{
    const PosSet set = getTransitPos(t, satellite, cache);
    // Tested where the observer's line crosses the plane bounding the side of the planet lit by
    // the Sun.
    return {ellipsoid_.limbPlane(set[2], set[0], set[1]), dot(set[0], set[2]), isNormalPlaneFirstSun(t, list)};
}

// Unlike getShadowEquation2, t is the moment at the satellite, and planet and Sun are set back
// from there. No normal-plane list is used, so the last value is true at every date.
PredictionData EqEvalPhPredSat::getEquation2(JD t, NaifIdBody satellite) const
{
    const JulianDay<double, TDB> tdb = toTdb(t);
    const Observer atSatellite(satellite, kBcrf);
    const ScalarQuantity<double, Day> tauU = lightTime(kSun, atSatellite, tdb, 0);
    const ScalarQuantity<double, Day> tauP = lightTime(planet_, atSatellite, tdb, 0);
    const JulianDay<double, TDB> atPlanet = tdb - tauP;
    const Vec p = pos(planet_, atPlanet);
    const MatrixMN<double, 3, 3> rot = rotation(atPlanet);
    const Vec s = rotate(rot, pos(satellite, tdb) - p);
    const Vec u = rotate(rot, pos(kSun, tdb - tauU) - p);
    return {ellipsoid_.tangency(u, s), dot(s, u), true};
}

// The counterpart for the observer's line of sight, with t at the observer; it leaves out the Sun,
// which getTransitPos would also compute.
PredictionData EqEvalPhPredSat::getEquation3(JD t, NaifIdBody satellite) const
{
    const JulianDay<double, TDB> tdb = toTdb(t);
    const ScalarQuantity<double, Day> tauS = lightTime(satellite, lightObserver_, tdb, 0);
    const ScalarQuantity<double, Day> tauP = lightTime(planet_, lightObserver_, tdb, 0);
    const JulianDay<double, TDB> atPlanet = tdb - tauP;
    const Vec p = pos(planet_, atPlanet);
    const MatrixMN<double, 3, 3> rot = rotation(atPlanet);
    const Vec s = rotate(rot, pos(satellite, tdb - tauS) - p);
    const Vec o = rotate(rot, pos(observerBody(), tdb) - p);
    return {ellipsoid_.tangency(o, s), dot(s, o), true};
}

bool EqEvalPhPredSat::isInShadow(JD t, NaifIdBody satellite) const
{
    const PredictionData eclipse = getEquation2(t, satellite);
    // Both signs are needed. For a unit sphere and the Sun at (-10, 0, 0), a satellite at (5, 0,
    // 0) gives 225 and -50 and is in shadow; at (-5, 0, 0) the line still cuts the sphere (25),
    // but the side value is +50.
    return eclipse.equationValue > 0 && eclipse.sideValue < 0;
}

bool EqEvalPhPredSat::isNormalPlaneFirstSun(JD t, const NormalPlane& list)
{
    if (list.empty())
        return false;
    // The flag of the last entry strictly before t holds. With entries (0, true) and (3, false), t
    // = 3 still gives true and t = 3.1 false; a date before the first entry takes the first flag.
    // The list must be sorted by date.
    const auto found = std::lower_bound(list.begin(), list.end(), t,
                                        [](const std::pair<JD, bool>& entry, const JD& date) { return entry.first < date; });
    if (found != list.begin())
        return std::prev(found)->second;
    return list.front().second;
}

// Linear estimate of the time the satellite's centre needs to move by the satellite's own radius
// across the edge of the planet's disc or shadow. It is in seconds with the sign of the motion;
// the callers take its absolute value as half the duration.
ScalarQuantity<double, Second> EqEvalPhPredSat::getEquationLieskeTq(JulianDay<double, TDB> t, NaifIdBody satellite,
                                                                    SatPlanetPhenomenaType type) const
{
    PosEphProvider& provider = engine_.getDataManager().getProvider<PosEphProvider>();
    const double r = provider.getBodyRadius(satellite, Axis::Equatorial).data();
    const ContactRow& row = contactTable().at(type);
    const NaifIdBody source = row.sun ? kSun : observerBody();
    const Observer atPlanet(planet_, kBcrf);
    // d is the distance from source to planet and j the tilt of the pole to that line; u, v and w
    // are the satellite's offsets from the planet along the line, across both line and pole, and
    // along the third axis.
    struct Geometry {
        double d, j, u, v, w;
    };
    const auto geometry = [&](JulianDay<double, TDB> date) {
        const ScalarQuantity<double, Day> tau1 = lightTime(source, atPlanet, date, row.sourceMode);
        const ScalarQuantity<double, Day> tau2 = lightTime(satellite, atPlanet, date, row.satelliteMode);
        const Vec p = pos(planet_, date);
        const Vec q = pos(source, date + ScalarQuantity<double, Day>(row.sourceFactor * tau1.data(), Day()));
        const Vec s = pos(satellite, date + ScalarQuantity<double, Day>(row.satelliteFactor * tau2.data(), Day()));
        const Vec pq = p - q;
        const double d = norm(pq);
        const Vec e = scaled(pq, 1 / d);
        const MatrixMN<double, 3, 3> toBcrf = orientationModel_->computeCoordinateTransformationMatrix(
            BodyFixed(), BCRF(), date, planet_, engine_, appliedModel_);
        // The third column of the body-fixed to BCRF matrix is the planet's pole in BCRF. Working
        // in BCRF keeps the planet's spin out of the rates below.
        const Vec pole(toBcrf(0, 2), toBcrf(1, 2), toBcrf(2, 2));
        const Vec pe = cross(pole, e);
        // The pole must not lie along the line from the source, since the cross product would then
        // have no direction.
        const Vec n = scaled(pe, 1 / norm(pe));
        const Vec m = cross(e, n);
        const Vec rel = s - p;
        return Geometry{d, -dot(e, pole), dot(e, rel), dot(n, rel), dot(m, rel)};
    };
    const ScalarQuantity<double, Day> minute(1.0 / 1440.0, Day());
    const Geometry g = geometry(t);
    const Geometry before = geometry(t - minute);
    const Geometry after = geometry(t + minute);
    // Central differences over the 120 seconds between the two outer dates, hence km per second: a
    // change of 1200 km in u is 10 km/s.
    const double du = (after.u - before.u) / 120;
    const double dv = (after.v - before.v) / 120;
    const double dw = (after.w - before.w) / 120;
    const double oneMinusF = 1 - flattening_;
    const double k = 1 / (oneMinusF * oneMinusF);
    // Flattening of the outline as seen along the line: with the pole square to the line (j = 0)
    // it is the full k, with the pole along the line (j = 1 or -1) it is 1, a circle.
    const double kp = k / ((k - 1) * g.j * g.j + 1);
    const double radius2 = equatorialRadius_ * equatorialRadius_;
    // The contact condition is half of v * v + kp * w * w less half the square of the outline's
    // radius, which grows as (d + u) / d behind the planet. The numerator is the change of this
    // condition over one satellite radius, the denominator its rate.
    const double numerator = -r * std::sqrt(g.v * g.v + kp * g.w * g.w);
    const double denominator = g.v * dv + kp * g.w * dw - (radius2 / (g.d * g.d)) * (g.d + g.u) * du;
    return ScalarQuantity<double, Second>(numerator / denominator, Second());
}

// ---- Normal-plane lists.

ScalarQuantity<double, Km> EqEvalPhPredSat::getDifferenceNormalPlaneQS(Vec a, Vec b, Vec c)
{
    // The line from b to a crosses the plane through the planet's centre square to b at a + k1 *
    // d, and the one square to c at a + k2 * d. The result is the distance from b to the first
    // less that to the second, so it is positive when the plane of c is met first. With a = (10,
    // 2, 0), b = (-10, 0, 0) and c = (-10, -10, 0) the factors are 0.5 and 0.4545, giving about
    // 0.91 km.
    const Vec d = a - b;
    const double k1 = -dot(a, b) / dot(b, d);
    const double k2 = -dot(a, c) / dot(c, d);
    return ScalarQuantity<double, Km>(norm(scaled(d, 1 + k1)) - norm(scaled(d, 1 + k2)), Km());
}

// Finds where fn changes sign by a fixed-step scan and refinement, then gives each stretch between
// zeros the sign fn has there. The list is never empty, as it starts with an entry at t0.
EqEvalPhPredSat::NormalPlane EqEvalPhPredSat::searchNormalPlaneFirst(JD t0, JD t1, const Difference& fn)
{
    std::vector<JD> zeros;
    std::mutex mutex;
    const auto record = [&](const JD& x) {
        const std::lock_guard<std::mutex> lock(mutex);
        zeros.push_back(x);
    };
    const auto value = [&](const JD& t) { return fn(t).data(); };
    const auto refine = [&](JD low, JD high) {
        double yl = value(low);
        double yh = value(high);
        JD b = high, a = low;
        double fb = yh, fa = yl;
        // b is kept as the end with the smaller value, the better estimate, and a as its partner
        // for the secant.
        if (std::abs(yl) < std::abs(yh)) {
            b = low;
            a = high;
            fb = yl;
            fa = yh;
        }
        for (;;) {
            const JD m = shift(low, days(high, low) / 2);
            JD x = m;
            if (fb != fa) {
                // Secant step: with b at 0 and value -1, a at 0.1 and value 3, it lands at 0.025.
                // It is used only between b and the midpoint 0.05 and off both ends; otherwise the
                // midpoint stands, so the interval shrinks each time.
                const JD s = shift(b, -days(b, a) * fb / (fb - fa));
                const bool between = (b < s && s < m) || (m < s && s < b);
                if (between && !(s == low) && !(s == high))
                    x = s;
            }
            const double yx = value(x);
            // A sign change below x moves the upper end down; otherwise the part above x is
            // examined.
            if (normalPlaneCheck(yl, yx) == 1) {
                high = x;
                yh = yx;
            } else {
                const int c = normalPlaneCheck(yx, yh);
                // No change of sign in either part, so nothing is recorded.
                if (c == 0)
                    return;
                if (c == 2) {
                    record(x);
                    return;
                }
                low = x;
                yl = yx;
            }
            // x has just become one end of the interval, so it is within the tolerance of the sign
            // change. Written as a negation, the test also ends the loop on a NaN width.
            if (!(days(high, low) > kNormalPlaneTolerance)) {
                record(x);
                return;
            }
            if (std::abs(fb) < std::abs(yx)) {
                a = x;
                fa = yx;
            } else {
                a = b;
                fa = fb;
                b = x;
                fb = yx;
            }
        }
    };
    // Intervals start before t1 but the last may end past it: a range of 0.25 days is scanned to
    // 0.3.
    for (JD t = t0; t < t1;) {
        const JD next = shift(t, kNormalPlaneStep);
        const double yn = value(next);
        const double y = value(t);
        const int code = normalPlaneCheck(y, yn);
        if (code == 1 || code == 2)
            refine(t, next);
        t = next;
    }
    // Sorted because isNormalPlaneFirstSun bisects the list; t0 can go in front, since no zero is
    // earlier.
    std::sort(zeros.begin(), zeros.end());
    zeros.insert(zeros.begin(), t0);
    NormalPlane list;
    list.reserve(zeros.size());
    for (std::size_t i = 0; i < zeros.size(); ++i) {
        // Probed halfway to the next zero, clear of the rounding near either one. For entries at
        // 0, 0.4 and 1.0 the probes are at 0.2, 0.7 and one minute after 1.0.
        const double h = i + 1 < zeros.size() ? days(zeros[i + 1], zeros[i]) / 2 : kNormalPlaneLastProbe;
        list.emplace_back(zeros[i], value(shift(zeros[i], h)) >= 0);
    }
    return list;
}

EqEvalPhPredSat::NormalPlane EqEvalPhPredSat::searchTransitNormalPlaneFirst(JD t0, JD t1, NaifIdBody satellite) const
{
    // The line starts at the observer, so true means that the plane square to the Sun's direction
    // is met first, and getTransitEquation5 then applies.
    return searchNormalPlaneFirst(t0, t1, [&](JD t) {
        const PosSet set = getTransitPos(t, satellite);
        return getDifferenceNormalPlaneQS(set[0], set[2], set[1]);
    });
}

EqEvalPhPredSat::NormalPlane EqEvalPhPredSat::searchShadowNormalPlaneFirst(JD t0, JD t1, NaifIdBody satellite) const
{
    // The line starts at the Sun, so true means that the plane square to the observer's direction
    // is met first, and getShadowEquation4 then applies.
    return searchNormalPlaneFirst(t0, t1, [&](JD t) {
        const PosSet set = getShadowPos(t, satellite);
        return getDifferenceNormalPlaneQS(set[0], set[1], set[2]);
    });
}

// ---- Observed times and contact details.

EqEvalPhPredSat::Description EqEvalPhPredSat::makeDescription(NaifIdBody satellite, SatPlanetPhenomenaType type) const
{
    Description description;
    description.type = type;
    description.satellite = satellite;
    description.planet = planet_;
    return description;
}

// For events dated at lightBody: each contact gets the light time of its own date on its way to
// the observer. A minimal request gets the greatest date and nothing more.
EqEvalPhPredSat::Description EqEvalPhPredSat::getObservedTimeAtDistance(JD t, NaifIdBody lightBody,
                                                                        NaifIdBody satellite,
                                                                        SatPlanetPhenomenaType type) const
{
    Description description = makeDescription(satellite, type);
    const auto observed = [&](const JD& at) {
        return at + lightTime(lightBody, lightObserver_, toTdb(at), LightTimeTravel::TargetEmits);
    };
    description.greatest.date = observed(t);
    if (request_ == SatPlanetPhenomenaRequest::Minimal)
        return description;
    // Seconds to days: 216 s become 0.0025 days before and after t. The shift is made before the
    // light time is added.
    const double h = std::abs(getEquationLieskeTq(toTdb(t), satellite, type).data()) / 86400;
    description.begin.date = observed(shift(t, -h));
    description.end.date = observed(shift(t, h));
    fillSatPlanetPhenomenaDescription(description);
    return description;
}

// The satellite's own light shows the event, so its light time is the one added.
EqEvalPhPredSat::Description EqEvalPhPredSat::getObservedTimeEquation2(JD t, NaifIdBody satellite,
                                                                       SatPlanetPhenomenaType type) const
{
    return getObservedTimeAtDistance(t, satellite, satellite, type);
}

// Here the event is seen by light leaving the planet, so the planet's light time is added.
EqEvalPhPredSat::Description EqEvalPhPredSat::getObservedTimeShadowEquation4(JD t, NaifIdBody satellite,
                                                                             SatPlanetPhenomenaType type) const
{
    return getObservedTimeAtDistance(t, planet_, satellite, type);
}

EqEvalPhPredSat::Description EqEvalPhPredSat::getObservedTimeEquation3(JD t, NaifIdBody satellite,
                                                                       SatPlanetPhenomenaType type) const
{
    Description description = makeDescription(satellite, type);
    description.greatest.date = t;
    if (request_ == SatPlanetPhenomenaRequest::Minimal)
        return description;
    const JulianDay<double, TDB> tdb = toTdb(t);
    // t is already the observer's date, but getEquationLieskeTq counts its dates at the planet, so
    // it gets the moment the light left there. The half duration is then applied to t directly.
    const JulianDay<double, TDB> emitted = tdb - lightTime(planet_, lightObserver_, tdb, LightTimeTravel::ObserverReceives);
    const double h = std::abs(getEquationLieskeTq(emitted, satellite, type).data()) / 86400;
    description.begin.date = shift(t, -h);
    description.end.date = shift(t, h);
    fillSatPlanetPhenomenaDescription(description);
    return description;
}

// The event's date must be set beforehand; everything else is computed from it.
void EqEvalPhPredSat::fillSatPlanetPhenomenaEvent(NaifIdBody body, Event& event) const
{
    const JD d = event.date;
    event.combinedMagnitude = engine_.getAppMagnitude(d, Place(body), observer_, appliedModel_);
    event.visibility = true;
    engine_.getPosPlane(d, body, planet_, observer_, ProjTan<double>(), appliedModel_, event.planePosition);
    const double radius =
        engine_.getDataManager().getProvider<PosEphProvider>().getBodyRadius(planet_, Axis::Equatorial).data();
    const AppliedModel lightTimeOnly = appliedModel_.selectAstrometricModels().selectAirlessModels();
    const double distance = norm(engine_.getPos(d, Place(planet_), observer_, Km(), lightTimeOnly).getCartesianKm());
    // Apparent angular radius of the planet's equator, from the distance with light time as the
    // sole apparent effect.
    const double rho = std::asin(radius / distance);
    // For the planet itself the separation stays zero, and the ratio below becomes -1.
    double sigma = 0;
    if (!(Place(body) == Place(planet_))) {
        const AppliedModel airless = appliedModel_.selectAirlessModels();
        const Vec p = engine_.getPos(d, Place(body), observer_, Km(), airless).getCartesianKm();
        const Vec q = engine_.getPos(d, Place(planet_), observer_, Km(), airless).getCartesianKm();
        // Rounding can take the product of two unit vectors just past 1, where acos would give
        // NaN.
        const double c = std::clamp(dot(scaled(p, 1 / norm(p)), scaled(q, 1 / norm(q))), -1.0, 1.0);
        sigma = std::acos(c);
    }
    event.distanceLimbAngle = ScalarQuantity<double, Radian>(sigma - rho, Radian());
    // Distance from the limb in planet radii: 0 on the limb, -1 at the centre, and with rho = 20
    // and sigma = 25 arcseconds 0.25 outside it.
    event.distanceLimbRadiusPlanet = (sigma - rho) / rho;
}

// Needs the three dates in place, as the observed-time methods set them before the call.
void EqEvalPhPredSat::fillSatPlanetPhenomenaDescription(Description& description) const
{
    if (request_ == SatPlanetPhenomenaRequest::Minimal)
        return;
    const JD& b = description.begin.date;
    const JD& e = description.end.date;
    // Contacts 0.0025 days on either side of the middle give 0.005 * 1440 = 7.2 minutes.
    description.duration =
        ScalarQuantity<double, Minute>(((e.date1() - b.date1()) + (e.date2() - b.date2())) * 1440, Minute());
    fillSatPlanetPhenomenaEvent(description.satellite, description.begin);
    fillSatPlanetPhenomenaEvent(description.satellite, description.greatest);
    fillSatPlanetPhenomenaEvent(description.satellite, description.end);
    // A hidden satellite loses all its light, so the drop is its magnitude at the beginning; for
    // the other types the field is NaN, which callers must test for with std::isnan.
    description.deltaCombinedMagnitude =
        isSatelliteHidden(description.type) ? description.begin.combinedMagnitude : std::nan("not computed magnitude");
}

} // namespace ambrix

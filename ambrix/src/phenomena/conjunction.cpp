// The sought-longitude phenomena: conjunctions, oppositions, quadratures and
// stationary points (Ambrix::getConjunctionPhenomena, getOppositionPhenomena,
// getQuadraturePhenomena, getStationaryPhenomena) and the conjunctions of two
// satellites in the tangent plane of their planet
// (Ambrix::getConjunctionPhenomenaEqPlanet, getPosSatTanPlaneEqPlanet).
#include "phenomena/conjunction.h"

#include "base/projtan.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/searcheventlocalzero.h"
#include "phenomena/soughtlongitude.h"
#include "units/anglereduction.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace ambrix {

namespace {

using Time = JulianDay<double, TT>;
using Days = ScalarQuantity<double, Day>;
using internal::Deg180;
using internal::DirectionRad;
using internal::PlaneCartesianRad;
using DiffDeg =
    TupleAngleQuantity<double, DegreeRaw<9>, DegreeRaw<9>, SpecializeDiffLonLat<double, DegreeRaw<9>, DegreeRaw<9>>>;
using ConjunctionList = std::vector<std::tuple<Time, ConjunctionPhenomena>>;

constexpr double kRadianToDegree = 57.29577951308232;
// Conjunctions and stationary points are sampled daily; a satellite and its
// planet every 0.01 day (an inner satellite meets its planet every 0.9 day).
constexpr double kDailyStep = 1.0;
constexpr double kSatelliteStep = 0.01;

Deg180 degrees180(double value) { return Deg180(reduceIntoCenteredRange(value, 360.0), DegreeRaw<9>()); }

// The longitude of place minus that of body, seen from the centre of the
// observer's body with the airless models, minus the sought difference, in
// [-180, 180).
class SoughtLongitudeValue {
public:
    SoughtLongitudeValue(Ambrix& engine, const Place& place, NaifIdBody body, const Observer& observer,
                         const AppliedModel& airless, double sought)
        : engine_(engine), place_(place), body_(body), centre_(observer.getAtCenterOfBody()), airless_(airless),
          sought_(sought)
    {
    }

    Deg180 operator()(Time t) const
    {
        DiffDeg difference;
        engine_.getPosDiffDelta(t, place_, Place(body_), centre_, airless_, difference);
        return degrees180(difference.cvalue<0>() - sought_);
    }

private:
    Ambrix& engine_;
    const Place& place_;
    NaifIdBody body_;
    Observer centre_;
    const AppliedModel& airless_;
    double sought_;
};

// The change of the body's longitude over the two minutes around t (degrees
// in [-180, 180)), seen from the centre of the observer's body.
class StationaryValue {
public:
    StationaryValue(Ambrix& engine, NaifIdBody body, const Observer& observer, const AppliedModel& airless)
        : engine_(engine), body_(body), centre_(observer.getAtCenterOfBody()), airless_(airless)
    {
    }

    Deg180 operator()(Time t) const
    {
        const Days minute(1.0 / 1440.0, Day());
        DirectionRad before;
        DirectionRad after;
        engine_.getPos(t + Days(-minute.data(), Day()), Place(body_), centre_, airless_, before);
        engine_.getPos(t + minute, Place(body_), centre_, airless_, after);
        return degrees180((after.cvalue<0>() - before.cvalue<0>()) * kRadianToDegree);
    }

private:
    Ambrix& engine_;
    NaifIdBody body_;
    Observer centre_;
    const AppliedModel& airless_;
};

// X of satellite A minus X of satellite B on the planet's tangent plane, in
// degrees of [-180, 180).
class TangentPlaneValue {
public:
    TangentPlaneValue(Ambrix& engine, NaifIdBody a, NaifIdBody b, NaifIdBody planet, const Observer& observer,
                      const AppliedModel& airless)
        : engine_(engine), a_(a), b_(b), planet_(planet), observer_(observer), airless_(airless)
    {
    }

    Deg180 operator()(Time t) const
    {
        const PlaneCartesianRad pa = engine_.getPosSatTanPlaneEqPlanet(t, a_, planet_, observer_, Radian(), airless_);
        const PlaneCartesianRad pb = engine_.getPosSatTanPlaneEqPlanet(t, b_, planet_, observer_, Radian(), airless_);
        return degrees180((pa.cvalue<0>() - pb.cvalue<0>()) * kRadianToDegree);
    }

private:
    Ambrix& engine_;
    NaifIdBody a_;
    NaifIdBody b_;
    NaifIdBody planet_;
    const Observer& observer_;
    const AppliedModel& airless_;
};

} // namespace

namespace internal {

int checkSoughtLongitude(Deg180 a, Deg180 b)
{
    if (a.data() == 0)
        return 2;
    const double p = a.data() * b.data();
    return (p > -90.0 && p < 0.0) ? 1 : 0;
}

int checkStationary(Deg180 a, Deg180 b)
{
    if (a.data() == 0)
        return 2;
    return a.data() * b.data() < 0 ? 1 : 0;
}

std::vector<Time> findSoughtLongitude(const std::optional<execution::parallel_policy>& policy, Time t0, Time t1,
                                      ScalarQuantity<double, Second> precision, Days step,
                                      const std::function<int(Deg180, Deg180)>& check,
                                      const std::function<Deg180(Time)>& value, double rate,
                                      const std::function<double(Time)>& clearance)
{
    using Result = std::tuple<Time, Phenomena>;
    using Search = SearchEventLocalZero<double, Phenomena, Deg180, Result, Days, Time>;
    using F = Search::Functions;
    const std::function<Result(Time, Phenomena, Deg180)> toResult = &F::defaultConvertNoValueToResult;
    const std::function<double(Deg180)> toFloat = &F::defaultConvertToFloat;
    Search search(policy, Days(precision.data() / 86400.0, Day()));
    // The distance of a value to the sought one (0 modulo 360 degrees).
    const auto distance = [](double degrees) { return std::abs(degrees); };
    const auto cleared = [&clearance](const Time& t) { return clearance ? clearance(t) : std::nan(""); };
    search.findBounded(Phenomena{}, t0, t1, step, step, F{value, toResult, toFloat, check}, rate, distance, cleared);
    search.sortResult();
    std::vector<Time> dates;
    dates.reserve(search.getResult().size());
    for (const Result& r : search.getResult())
        dates.push_back(std::get<0>(r));
    return dates;
}

// Venus seen from the Earth (x = P - E, v = V_P - V_E, heliocentric): the
// angular speed w = |x ^ v| / r^2 <= |v| / r, and |v|^2 <= b r^2 + a with
// b = wP wE (the greatest orbital angular speeds |P ^ V_P| / R^2,
// 3.2826e-7 and 2.0623e-7 rad/s) and
// a = VP^2 + VE^2 - b (RP^2 + RE^2) + 2 (b - wP' wE' cos i) RP' RE'
//     + 2 (b RP' RE' sin^2 i + vrP VE + vrE VP + vrP vrE)
// (least distances RP, RE 1.0747e8 and 1.4705e8 km, greatest RP', RE'
// 1.0894e8 and 1.5215e8 km, least angular speeds wP', wE' 3.1914e-7 and
// 1.9226e-7 rad/s, i <= 3.5 deg between the orbits' planes, radial speeds
// vrP <= 0.263 and vrE <= 0.535 km/s, speeds VP <= 35.27, VE <= 30.31 km/s):
// V_P = wP ^ P + vrP P / RP, the product (wP ^ P).(wE ^ E) by Lagrange's
// identity, |wP.E| <= wP RE sin i. So w^2 <= b + a / r^2 <= 6.770e-14 +
// 193.1 / (3.95e7 km)^2 rad^2/s^2: w <= 2.166 deg/day (the true greatest
// 1.26), and the ecliptic longitude's speed |x y' - y x'| / rho^2 is at most
// w / cos^2(beta).
//
// Mercury, Mars and Venus by a tighter road: each body's state written by
// its distance R, angular momentum h = |P ^ V_P| and radial speed vr (w =
// h / R^2, V^2 = vr^2 + h^2 / R^2, |(w ^ P).E^| <= h / R) and |v|^2 - b r^2
// bounded by its greatest value T over the box of those ranges (DE405 1959-2060,
// widened by 1e-4 and the radial speeds by 1 %; Earth R 1.47071e8 to
// 1.52120e8 km, h 4.45245e9 to 4.45776e9 km^2/s, vr <= 0.5155 km/s):
// T = vrP^2 + hP^2 / RP^2 - b RP^2 + vrE^2 + hE^2 / RE^2 - b RE^2 + 2 b RP RE
//     - 2 hP hE (cos i - sin^2 i) / (RP RE) + 2 vrP hE / RE + 2 vrE hP / RP
//     + 2 vrP vrE,
// and w^2 <= b + max(T, 0) / r^2. Mercury (R 4.59949e7 to 6.98253e7 km, h
// 2.712694e9 to 2.713272e9, vr <= 10.161 km/s, i <= 7.06 deg, r >= 8.2125e7
// km): b = 2.6432e-13 s^-2, T = -681 km^2/s^2, w <= 2.5451 deg/day (the true
// greatest 2.208), over cos^2(5.1 deg). Mars (R 2.06591e8 to 2.49285e8 km,
// h 5.475180e9 to 5.476806e9, vr <= 2.291 km/s, i <= 1.90 deg, r >= 5.5752e7
// km): b = 2.6447e-14 s^-2, T = 101.4 km^2/s^2, w <= 1.2031 deg/day (the true
// greatest 0.791), over cos^2(7 deg). Venus (R 1.07458e8 to 1.08959e8 km, h
// 3.789060e9 to 3.789889e9, vr <= 0.2417 km/s, i <= 3.45 deg, r >= 3.9598e7
// km): b = 6.7641e-14 s^-2, T = -15.4 km^2/s^2, w <= 1.2875 deg/day (the true
// greatest 1.259), over cos^2(9 deg). T is the greatest of a grid of 2001 by
// 401 distances at the momenta's ends (the terms in h are convex, those in vr
// grow with |vr|): tests/phenomena/reference/make_longitude_rate_bounds.py.
std::optional<double> longitudeRateBound(int code)
{
    // (|v| + 30.29 km/s) / (r_min cos(beta_max)): the body's greatest
    // heliocentric (the Moon's geocentric) speed plus the Earth's, over its
    // least geocentric distance, then times 1.25 for what light time,
    // aberration, deflection, nutation and precession add to the geometric
    // speed (far less than 1 %). The Sun: the Earth's greatest heliocentric
    // h / R^2 (4.45776e9 km^2/s / (1.47071e8 km)^2, 1.02023 deg/day), times
    // 1.01: light time moves the Sun by less than 8 km, and aberration (the
    // Earth's acceleration over c, 0.35"/day), nutation (0.25"/day) and
    // precession (0.14"/day) add less than 1"/day, 0.03 % of it.
    switch (code) {
    case 10: return 1.0203 * 1.01;          // the Sun's latitude stays below 1"
    case 301: return 15.5 * 1.25;           // 1.083 / 356400 km, beta <= 5.3 deg
    case 1: case 199: return 2.566 * 1.25;  // Mercury's w above / cos^2(5.1 deg)
    case 2: case 299: return 1.320 * 1.25;  // Venus's w above / cos^2(9 deg)
    case 4: case 499: return 1.222 * 1.25;  // Mars's w above / cos^2(7 deg)
    case 5: case 599: return 0.38 * 1.25;   // (13.72 + 30.29) / 3.93 au
    case 6: case 699: return 0.18 * 1.25;   // (10.18 + 30.29) / 7.95 au, beta <= 3 deg
    case 7: case 799: return 0.075 * 1.25;  // (7.13 + 30.29) / 17.2 au
    case 8: case 899: return 0.043 * 1.25;  // (5.50 + 30.29) / 28.7 au
    case 9: case 999: return 0.050 * 1.25;  // (6.10 + 30.29) / 28.6 au, beta <= 18 deg
    default: return std::nullopt;
    }
}

std::optional<double> longitudeAccelerationBound(int code)
{
    // lambda = atan2(y, x) on the ecliptic, rho^2 = x^2 + y^2:
    // lambda'' = (x y'' - y x'') / rho^2 - 2 lambda' rho' / rho, so
    // |lambda''| <= |a| / rho + 2 v^2 / rho^2 with a and v the greatest
    // relative acceleration and speed of the planet and the Earth (the Sun's
    // pull at their least heliocentric distances, the satellites' and the
    // planets' pulls, their greatest speeds) and rho the least geocentric
    // distance times cos(beta_max); then times 1.25 for what light time,
    // aberration, deflection, nutation and precession add. Venus: with
    // |lambda'| <= 2.221 deg/day and |rho'| / rho <= |v| / (r cos(beta))
    // <= 2.166 / cos(9 deg) deg/day (the first road of longitudeRateBound;
    // its second is tighter), |a| / rho + 2 |lambda'| |rho'| / rho.
    switch (code) {
    case 1: case 199: return 1.385 * 1.25;     // beta <= 5 deg
    case 2: case 299: return 0.3640 * 1.25;    // above
    case 4: case 499: return 0.9787 * 1.25;    // beta <= 7 deg
    case 5: case 599: return 0.009549 * 1.25;  // beta <= 2 deg
    case 6: case 699: return 0.003253 * 1.25;  // beta <= 3 deg
    case 7: case 799: return 0.001213 * 1.25;  // beta <= 1 deg
    case 8: case 899: return 0.0006783 * 1.25; // beta <= 2 deg
    default: return std::nullopt;
    }
}

double stationaryRateBound(NaifIdBody body, const Observer& observer)
{
    const std::size_t frame = observer.getFrame().index();
    const bool ecliptic = frame == 7 || frame == 8 || frame == 9;
    const std::optional<double> acceleration = longitudeAccelerationBound(body.getCode());
    if (!ecliptic || observer.getPlace().getNaifIdBody().getCode() != 399 || !acceleration)
        return 0;
    // The value is lambda(t + 1 min) - lambda(t - 1 min): its rate is at most
    // two minutes of the longitude's acceleration.
    return 2.0 / 1440.0 * *acceleration;
}

double soughtLongitudeRateBound(const Place& place, NaifIdBody body, const Observer& observer, double step)
{
    const NaifIdBody* first = std::get_if<NaifIdBody>(&place.getPlace());
    const std::size_t frame = observer.getFrame().index();
    const bool ecliptic = frame == 7 || frame == 8 || frame == 9;
    if (!first || !ecliptic || observer.getPlace().getNaifIdBody().getCode() != 399)
        return 0;
    const std::optional<double> a = longitudeRateBound(first->getCode());
    const std::optional<double> b = longitudeRateBound(body.getCode());
    if (!a || !b)
        return 0;
    const double rate = *a + *b;
    // A step's path of at most 90 degrees keeps the wrap from +180 to -180
    // a product of the check below -90 square degrees.
    return rate * step <= 90 ? rate : 0;
}

std::vector<Time> findSoughtDifference(Ambrix& engine, Time t0, Time t1, const Place& place, NaifIdBody body,
                                       const Observer& observer, double sought,
                                       ScalarQuantity<double, Second> precision, const AppliedModel& models,
                                       double step, double rate)
{
    const AppliedModel airless = models.selectAirlessModels();
    const std::function<Deg180(Time)> value = SoughtLongitudeValue(engine, place, body, observer, airless, sought);
    // The true ecliptic and equinox of date is the mean one turned about
    // the ecliptic pole by the nutation in longitude: the difference of two
    // longitudes is the same in both but for rounding, and the mean frame
    // needs no nutation series. The geometric directions (no light time,
    // deflection or aberration) need no light-time iterations: each body's
    // apparent direction lies within |V_body| / c (light time, barycentric
    // speed at most 59.1 km/s) + |V_Earth| / c (aberration, 30.33 km/s) +
    // 1.76" (deflection, nothing inside the Sun's disk) of its geometric one,
    // 3.1e-4 rad, so the difference of two longitudes (latitudes within 18
    // degrees) moves by less than 0.038 degree.
    const Observer mean(observer.getPlace(), Frame(EclipticMeanOfDate{}));
    const AppliedModel geometric = models.selectGeometricModels();
    const SoughtLongitudeValue cheap(engine, place, body, mean, geometric, sought);
    constexpr double kRoundingDegrees = 1e-9;
    constexpr double kLightPathDegrees = 0.05;
    std::function<double(Time)> clearance;
    if (rate > 0 && observer.getFrame().index() == 9)
        clearance = [&cheap](Time t) {
            return std::abs(cheap(t).data()) - kLightPathDegrees - kRoundingDegrees;
        };
    return findSoughtLongitude(engine.getParallelPolicy(), t0, t1, precision, Days(step, Day()),
                               &checkSoughtLongitude, value, rate, clearance);
}

std::vector<Time> findStationary(Ambrix& engine, Time t0, Time t1, NaifIdBody body, const Observer& observer,
                                 ScalarQuantity<double, Second> precision, const AppliedModel& models, double rate)
{
    const AppliedModel airless = models.selectAirlessModels();
    const std::function<Deg180(Time)> value = StationaryValue(engine, body, observer, airless);
    return findSoughtLongitude(engine.getParallelPolicy(), t0, t1, precision, Days(kDailyStep, Day()),
                               &checkStationary, value, rate);
}

bool isClassifiedConjunction(const Place& place, NaifIdBody body, const Observer& observer)
{
    const NaifIdBody* first = std::get_if<NaifIdBody>(&place.getPlace());
    if (!first)
        return false;
    const bool onEarth = observer.getPlace().getNaifIdBody().getCode() == 399;
    const int c = first->getCode();
    const bool inner = c == 1 || c == 2 || c == 199 || c == 299;
    return onEarth && ((inner && body.getCode() == 10) || Ambrix::isSatelliteOfPlanet(*first, body));
}

ConjunctionPhenomena conjunctionKindByDistance(double placeDistance, double bodyDistance)
{
    return bodyDistance > placeDistance ? ConjunctionPhenomena::InferiorConjunction
                                        : ConjunctionPhenomena::SuperiorConjunction;
}

ConjunctionPhenomena conjunctionKindByPlaneY(double yA, double yB)
{
    return yA > yB ? ConjunctionPhenomena::SuperiorConjunction : ConjunctionPhenomena::InferiorConjunction;
}

PlaneCartesianRad tangentPlaneOnEquator(const DirectionRad& satellite, const DirectionRad& planet, double theta)
{
    static const ProjTan<double> gnomonic;
    const PlaneCartesianRad standard = gnomonic.toPlaneCartesian(planet, planet, satellite);
    const double xi = standard.cvalue<0>();
    const double eta = standard.cvalue<1>();
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    return PlaneCartesianRad(xi * c - eta * s, xi * s + eta * c);
}

} // namespace internal

std::vector<std::tuple<JulianDay<double, TT>, ConjunctionPhenomena>> LongitudePhenomenaQueries::getConjunctionPhenomena(
    JulianDay<double, TT> t0, JulianDay<double, TT> t1, Place place, NaifIdBody body, Observer observer,
    ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    const NaifIdBody* first = std::get_if<NaifIdBody>(&place.getPlace());
    const double step = (first && Ambrix::isSatelliteOfPlanet(*first, body)) ? kSatelliteStep : kDailyStep;
    const std::vector<Time> dates =
        internal::findSoughtDifference(engine(), t0, t1, place, body, observer, 0.0, precision, models, step,
                                       internal::soughtLongitudeRateBound(place, body, observer, step));
    ConjunctionList result;
    result.reserve(dates.size());
    if (!internal::isClassifiedConjunction(place, body, observer)) {
        for (const Time& t : dates)
            result.emplace_back(t, ConjunctionPhenomena::Conjunction);
        return result;
    }
    const AppliedModel airless = models.selectAirlessModels();
    for (const Time& t : dates) {
        PosLonLatDist<double, Radian, Radian, Km> a;
        PosLonLatDist<double, Radian, Radian, Km> b;
        engine().getPos(t, place, observer, airless, a);
        engine().getPos(t, Place(body), observer, airless, b);
        result.emplace_back(t, internal::conjunctionKindByDistance(a.cvalue<2>(), b.cvalue<2>()));
    }
    return result;
}

template <class JD>
std::vector<std::tuple<JD, ConjunctionPhenomena>> LongitudePhenomenaQueries::getConjunctionPhenomena(
    JD t0, JD t1, NaifIdBody first, NaifIdBody second, Observer observer, ScalarQuantity<double, Second> precision,
    const AppliedModel& models)
{
    static_assert(std::is_same_v<JD, JulianDay<double, TT>>);
    return getConjunctionPhenomena(t0, t1, Place(first), second, observer, precision, models);
}

std::vector<JulianDay<double, TT>> LongitudePhenomenaQueries::getOppositionPhenomena(
    JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody first, NaifIdBody second, Observer observer,
    ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    const Place place(first);
    return internal::findSoughtDifference(engine(), t0, t1, place, second, observer, -180.0, precision, models,
                                          kDailyStep,
                                          internal::soughtLongitudeRateBound(place, second, observer, kDailyStep));
}

std::vector<JulianDay<double, TT>> LongitudePhenomenaQueries::getQuadraturePhenomena(
    JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody first, NaifIdBody second, Observer observer,
    ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    const Place place(first);
    const double rate = internal::soughtLongitudeRateBound(place, second, observer, kDailyStep);
    std::vector<Time> dates = internal::findSoughtDifference(engine(), t0, t1, place, second, observer, -90.0, precision,
                                                             models, kDailyStep, rate);
    const std::vector<Time> east = internal::findSoughtDifference(engine(), t0, t1, place, second, observer, 90.0,
                                                                  precision, models, kDailyStep, rate);
    dates.insert(dates.end(), east.begin(), east.end());
    std::sort(dates.begin(), dates.end(), [](const Time& a, const Time& b) { return a < b; });
    return dates;
}

std::vector<JulianDay<double, TT>> LongitudePhenomenaQueries::getStationaryPhenomena(
    JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody body, Observer observer,
    ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    return internal::findStationary(engine(), t0, t1, body, observer, precision, models,
                                    internal::stationaryRateBound(body, observer));
}

template <class JD, class U>
TupleAngleQuantity<double, Radian, Radian, SpecializePosPlaneCartesian<double, Radian>>
LongitudePhenomenaQueries::getPosSatTanPlaneEqPlanet(JD date, NaifIdBody satellite, NaifIdBody planet,
                                                     Observer observer, U, const AppliedModel& models)
{
    static_assert(std::is_same_v<JD, JulianDay<double, TT>> && std::is_same_v<U, Radian>);
    DirectionRad p;
    DirectionRad s;
    engine().getPos(date, Place(planet), observer, models, p);
    engine().getPos(date, Place(satellite), observer, models, s);
    // The pole at the TDB instant of the date, on the observer's axes, its
    // position angle at the planet's direction in [0, 2 pi).
    const double theta =
        engine().getNorthPolePositionAngle(std::vector<JD>{date}, planet, observer, Radian(), models)[0].data();
    return internal::tangentPlaneOnEquator(s, p, theta);
}

std::vector<std::tuple<JulianDay<double, TT>, ConjunctionPhenomena>>
LongitudePhenomenaQueries::getConjunctionPhenomenaEqPlanet(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                           NaifIdBody a, NaifIdBody b, NaifIdBody planet,
                                                           Observer observer, ScalarQuantity<double, Second> precision,
                                                           const AppliedModel& models)
{
    const AppliedModel airless = models.selectAirlessModels();
    const std::function<Deg180(Time)> value = TangentPlaneValue(engine(), a, b, planet, observer, airless);
    const std::vector<Time> dates =
        internal::findSoughtLongitude(engine().getParallelPolicy(), t0, t1, precision, Days(kSatelliteStep, Day()),
                                      &internal::checkSoughtLongitude, value);
    ConjunctionList result;
    result.reserve(dates.size());
    for (const Time& t : dates) {
        const PlaneCartesianRad pa = getPosSatTanPlaneEqPlanet(t, a, planet, observer, Radian(), airless);
        const PlaneCartesianRad pb = getPosSatTanPlaneEqPlanet(t, b, planet, observer, Radian(), airless);
        result.emplace_back(t, internal::conjunctionKindByPlaneY(pa.cvalue<1>(), pb.cvalue<1>()));
    }
    return result;
}

template std::vector<std::tuple<JulianDay<double, TT>, ConjunctionPhenomena>>
LongitudePhenomenaQueries::getConjunctionPhenomena(JulianDay<double, TT>, JulianDay<double, TT>, NaifIdBody, NaifIdBody,
                                                   Observer, ScalarQuantity<double, Second>, const AppliedModel&);
template TupleAngleQuantity<double, Radian, Radian, SpecializePosPlaneCartesian<double, Radian>>
LongitudePhenomenaQueries::getPosSatTanPlaneEqPlanet(JulianDay<double, TT>, NaifIdBody, NaifIdBody, Observer, Radian,
                                                     const AppliedModel&);

} // namespace ambrix

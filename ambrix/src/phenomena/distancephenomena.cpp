// The local minima and maxima of a body's distance from an observer
// (Ambrix::getDistancePhenomena).
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/extremumsearch.h"

#include <cmath>
#include <optional>

namespace ambrix {

namespace internal {

namespace {

bool isMajorCode(int code) { return code >= 0 && (code % 100 == 99 || code <= 400); }

// km/s^2 to km/day^2.
constexpr double kPerSecond2ToPerDay2 = 86400.0 * 86400.0;
constexpr double kSunGM = 1.32712440018e11; // km^3/s^2
constexpr double kEarthMoonGM = 403503.24;  // km^3/s^2

// A body going round the Sun: the greatest osculating heliocentric
// eccentricity, the least heliocentric distance (km) and the greatest
// heliocentric speed (km/s) of 1900-2100, with margins; and a bound (km/day^2)
// of the accelerations beside the Sun's central pull: the planets' pull on
// the body and on the Sun (a few km/day^2), and for a planet's centre the
// pull of its satellites about the barycentre (the Moon's on the Earth:
// 4903 / 356400^2 km/s^2, 288 km/day^2; Io, Europa, Ganymede and Callisto's
// on Jupiter, under 400).
struct Orbit {
    double eccentricity, leastDistance, greatestSpeed, otherAcceleration;
};

std::optional<Orbit> heliocentricOrbit(int code)
{
    switch (code) {
    case 1: case 199: return Orbit{0.21, 4.59e7, 59.0, 10};
    case 2: case 299: return Orbit{0.0080, 1.074e8, 35.3, 10};
    case 3: return Orbit{0.0175, 1.470e8, 30.30, 10};
    case 399: return Orbit{0.019, 1.470e8, 30.31, 320};
    case 4: case 499: return Orbit{0.10, 2.06e8, 26.5, 10};
    case 5: return Orbit{0.055, 7.39e8, 13.72, 10};
    case 599: return Orbit{0.055, 7.39e8, 13.74, 410};
    case 6: return Orbit{0.07, 1.347e9, 10.18, 10};
    case 699: return Orbit{0.07, 1.347e9, 10.19, 70};
    case 7: return Orbit{0.055, 2.73e9, 7.14, 10};
    case 799: return Orbit{0.055, 2.73e9, 7.14, 20};
    case 8: return Orbit{0.02, 4.45e9, 5.51, 10};
    case 899: return Orbit{0.02, 4.45e9, 5.51, 110};
    default: return std::nullopt;
    }
}

// The least distance (km) of a planet from the Earth, 1900-2100.
std::optional<double> leastGeocentricDistance(int code)
{
    switch (code) {
    case 1: case 199: return 8.2e7;
    case 2: case 299: return 3.95e7;
    case 4: case 499: return 5.56e7;
    case 5: case 599: return 5.87e8;
    case 6: case 699: return 1.189e9;
    case 7: case 799: return 2.573e9;
    case 8: case 899: return 4.293e9;
    default: return std::nullopt;
    }
}

// The greatest acceleration (km/day^2) of a body going round the Sun.
double heliocentricAcceleration(const Orbit& orbit)
{
    return kSunGM / (orbit.leastDistance * orbit.leastDistance) * kPerSecond2ToPerDay2 + orbit.otherAcceleration;
}

} // namespace

double distanceCurvatureBound(NaifIdBody target, const Observer& observer)
{
    const NaifIdBody* centre = std::get_if<NaifIdBody>(&observer.getPlace().getPlace());
    if (!centre)
        return 0;
    const int t = target.getCode();
    const int o = centre->getCode();
    // The distance r of x (target minus observer, speed v, acceleration a)
    // has r'' = (|v|^2 - r'^2) / r + a.x / r. With a the central pull
    // -GM x / r^3 plus others, the first part and the pull make
    // (GM / r^2)(p / r - 1) of the osculating orbit, p / r - 1 = e cos(nu):
    // |r''| <= GM e / r^2 + |others|. Otherwise |r''| <= |v|^2 / r + |a|.
    // Light time changes the derivatives by parts of v / c (1e-4); the bounds
    // are taken 1.25 times.
    constexpr double kMargin = 1.25;
    if (t == 301 && o == 399) {
        // e <= 0.1 (osculating, 0.026-0.078), r >= 356400 km; the Sun's tide
        // 2 GM r / d^3 <= 3.5e-8 km/s^2 (260 km/day^2).
        const double kepler = kEarthMoonGM * 0.1 / (356400.0 * 356400.0) * kPerSecond2ToPerDay2;
        return kMargin * (kepler + 300.0);
    }
    const std::optional<Orbit> orbit = heliocentricOrbit(t);
    if (!orbit)
        return 0;
    if (o == 10) {
        const double kepler = kSunGM * orbit->eccentricity / (orbit->leastDistance * orbit->leastDistance) *
                              kPerSecond2ToPerDay2;
        return kMargin * (kepler + orbit->otherAcceleration);
    }
    const std::optional<double> least = leastGeocentricDistance(t);
    if (o != 399 || !least)
        return 0;
    const Orbit earth = *heliocentricOrbit(399);
    const double accelerations = heliocentricAcceleration(*orbit) + heliocentricAcceleration(earth);
    if (t == 2 || t == 299) {
        // Venus: |v|^2 <= b r^2 + a (the bound of its geocentric angular
        // speed, longitudeRateBound: b = 6.770e-14 s^-2, a = 193.1 km^2/s^2),
        // so |v|^2 / r <= b r_max + a / r_min, r_max = 1.0894e8 + 1.5215e8 km.
        const double speedTerm = (6.770e-14 * 2.6109e8 + 193.1 / *least) * kPerSecond2ToPerDay2;
        return kMargin * (accelerations + speedTerm);
    }
    const double speed = (orbit->greatestSpeed + earth.greatestSpeed) * 86400.0; // km/day
    return kMargin * (accelerations + speed * speed / *least);
}

double relativeSpeedBound(NaifIdBody target, const Observer& observer)
{
    const NaifIdBody* centre = std::get_if<NaifIdBody>(&observer.getPlace().getPlace());
    if (!centre)
        return 0;
    const int t = target.getCode();
    const int o = centre->getCode();
    constexpr double kMargin = 1.25;
    if (t == 301 && o == 399)
        return kMargin * 1.083 * 86400.0;
    const std::optional<Orbit> orbit = heliocentricOrbit(t);
    if (!orbit)
        return 0;
    if (o == 10)
        return kMargin * orbit->greatestSpeed * 86400.0;
    if (o == 399 && leastGeocentricDistance(t))
        return kMargin * (orbit->greatestSpeed + heliocentricOrbit(399)->greatestSpeed) * 86400.0;
    return 0;
}

double distanceSamplingStep(NaifIdBody target, NaifIdBody observerBody)
{
    const int t = target.getCode();
    const int b = observerBody.getCode();
    return (isMajorCode(b) && !isMajorCode(t) && t != b) ? 1.0 : 1.0 / 24.0;
}

} // namespace internal

std::vector<std::tuple<JulianDay<double, TT>, DistancePhenomena, ScalarQuantity<double, Km>>>
ExtremumNodeQueries::getDistancePhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody target,
                                          Observer observer, const std::vector<DistancePhenomena>& kinds,
                                          ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    using Time = JulianDay<double, TT>;
    using Kilometres = ScalarQuantity<double, Km>;
    const AppliedModel airless = models.selectAirlessModels();
    const auto kindList = internal::extremumKindList(kinds);
    const double step = internal::distanceSamplingStep(target, observer.getPlace().getNaifIdBody());
    const std::function<Kilometres(Time)> value = [&](Time t) {
        const PosCartesian<double, Km> p = engine().getPos(t, Place(target), observer, Km(), airless).getCartesianKm();
        return Kilometres(std::sqrt((p.x() * p.x() + p.y() * p.y()) + p.z() * p.z()), Km());
    };
    // The distances' rounding and light-time iterations stay far below 10 m.
    constexpr double kNoiseKm = 0.01;
    return internal::findExtrema<DistancePhenomena, Kilometres>(
        engine(), kindList, t0, t1, step, precision, value, {},
        internal::distanceCurvatureBound(target, observer), kNoiseKm);
}

} // namespace ambrix

// The visibility criterion "Visibility-Schaefer1993"
// (phenomena/visibilityschaefer1993.h).
#include "phenomena/visibilityschaefer1993.h"

#include "base/distanceunit.h"
#include "base/posforms.h"
#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/placeposition.h"
#include "phenomena/visibilityinputs.h"
#include "units/convertunitdyntostatic.h"

#include <cmath>
#include <utility>

namespace ambrix {

namespace {

using Degrees = ScalarQuantity<double, DegreeRaw<7>>;

// Degrees times this gives radians; the methods that take DegreeRaw values need it before each
// sine or cosine.
constexpr double kRad = visibility::kRadiansPerDegree;
// The doubles nearest to the powers of ten of the method.
constexpr double kTenTo5_36 = 229086.76527677747;
// The four constants from here on are two pairs used by computeTheoricalIntensity: 10^-8.35 with
// 10^-5.9 for a bright sky, 10^-9.8 with 10^-1.9 for a dark one. Changing one of a pair alone
// shifts the detection threshold.
constexpr double kTenToMinus5_9 = 1.2589254117941661e-6;
constexpr double kTenToMinus8_35 = 4.466835921509635e-9;
constexpr double kTenToMinus1_9 = 0.012589254117941675;
constexpr double kTenToMinus9_8 = 1.584893192461111e-10;

// Height (km) and latitude (rad) of the observer's place.
std::pair<double, double> heightAndLatitude(const Observer& observer, Ambrix& engine)
{
    PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance> held;
    getPosCelestiodetic(observer.getPlace(), engine.getDataManager(), held);
    double latitude = 0;
    Radian tag;
    // The latitude carries its unit at run time, so it is converted to radians here; the ozone
    // formula uses it both as a plain factor and inside a cosine.
    const Angle<double> north = held.getLatitude();
    convertUnitDynToStatic<double, Radian>(latitude, tag, north.getValue(), north.getUnit());
    const double height = convertDistanceUnit<double>(held.getHeight(), held.getHeightUnit(), Unit::eUnit::Km);
    return {height, latitude};
}

// The comparison is false for NaN, so NaN becomes 0 as well as negative values.
double positive(double x) { return x > 0 ? x : 0; }

// 1 - 10^(-0.4 k X): the part of the sky's light scattered towards the observer.
double scattered(double k, double x) { return 1 - std::pow(10.0, -0.4 * k * x); }

} // namespace

void VisibilitySchaefer1993::loadConfig(ConfigReader& reader)
{
    // Both values are read into locals first, so an exception from the reader leaves the members
    // as they were.
    double humidity = 0, city = 0;
    reader.get("relativeHumidity", humidity, "bCity", city);
    relativeHumidity_ = humidity;
    bCity_ = city;
}

void VisibilitySchaefer1993::saveConfig(ConfigWriter& writer) const
{
    writer.set("relativeHumidity", relativeHumidity_, "bCity", bCity_);
}

double VisibilitySchaefer1993::computeExtinctionRayleigh(Observer observer, Ambrix& engine) const
{
    const double h = heightAndLatitude(observer, engine).first;
    // At sea level this is 0.1066; at 8.2 km it has fallen by a factor e, to about 0.039.
    return 0.1066 * std::exp(-h / 8.2);
}

double VisibilitySchaefer1993::computeExtinctionMie(ScalarQuantity<double, Radian> sunRightAscension, Observer observer,
                                                    Ambrix& engine) const
{
    const double h = heightAndLatitude(observer, engine).first;
    // The stored humidity is a fraction and the logarithm wants percent, hence the 100. For 0.5,
    // ln 50 is about 3.91 and the humidity factor about 0.89, so at sea level with a right
    // ascension of 0 the result is about 0.107.
    return 0.12 * std::exp(-h / 1.5) * std::pow(1 - 0.32 / std::log(100 * relativeHumidity_), 4.0 / 3.0) *
           (1 + 0.33 * std::sin(sunRightAscension.data()));
}

double VisibilitySchaefer1993::computeExtinctionOzone(ScalarQuantity<double, Radian> sunRightAscension,
                                                      Observer observer, Ambrix& engine) const
{
    const double phi = heightAndLatitude(observer, engine).second;
    // On the equator phi is 0, the right ascension drops out, and the result is 0.031 * 2.6 / 3,
    // about 0.027.
    return 0.031 * (3 + 0.4 * (phi * std::cos(sunRightAscension.data()) - std::cos(3 * phi))) / 3;
}

double VisibilitySchaefer1993::computeTotalExtinction(double kR, double kA, double kO) const { return kR + kA + kO; }

double VisibilitySchaefer1993::computeExtinctionComponentAirMass(ScalarQuantity<double, DegreeRaw<7>> zenithDistance,
                                                                 ScalarQuantity<double, Km> scaleHeight) const
{
    const double c = std::cos(zenithDistance.data() * kRad);
    const double root = std::sqrt(scaleHeight.data());
    // The exponential term is negligible at the zenith (air mass about 1) but keeps the result
    // finite at the horizon: with c = 0 it is 100 / sqrt(H), about 34.9 for 8.2 km and 81.6 for
    // 1.5 km.
    return 1 / (c + 0.01 * root * std::exp(-30 * c / root));
}

double VisibilitySchaefer1993::computeExtinctionLayerAirMass(ScalarQuantity<double, Radian> zenithDistance,
                                                             ScalarQuantity<double, Km> layerHeight) const
{
    // A positive layer height makes the divisor exceed 1, so s stays below 1 and the root below is
    // never 0. For 20 km at the horizon, s is about 0.9969 and the air mass about 12.7.
    const double s = std::sin(zenithDistance.data()) / (1 + layerHeight.data() / 6378);
    return 1 / std::sqrt(1 - s * s);
}

double VisibilitySchaefer1993::computeLightLoss(double kR, double kA, double kO, double xR, double xA,
                                                double xO) const
{
    return kR * xR + kA * xA + kO * xO;
}

double VisibilitySchaefer1993::computeApparentIntensity(double lightLoss, double intensity) const
{
    // A loss of 2.5 magnitudes leaves a tenth of the intensity.
    return intensity * std::pow(10.0, -lightLoss / 2.5);
}

double VisibilitySchaefer1993::computeScatteringLight(ScalarQuantity<double, DegreeRaw<7>> distance) const
{
    const double rho = distance.data();
    const double c = std::cos(rho * kRad);
    // The distance enters in degrees except inside the cosine. At 90 degrees the terms are about
    // 7654, 242832 and 7943.
    return 6.2e7 / (rho * rho) + kTenTo5_36 * (1.06 + c * c) + std::pow(10.0, 6.15 - rho / 40);
}

double VisibilitySchaefer1993::computeBrightNight(ScalarQuantity<double, DegreeRaw<7>> zenithDistance, double k,
                                                  double x) const
{
    const double s = std::sin(zenithDistance.data() * kRad);
    // The first factor grows from 1 at the zenith to 3.4 at the horizon, where the root is 0.2, so
    // without extinction the result runs from 180 to 612.
    return (0.4 + 0.6 / std::sqrt(1 - 0.96 * (s * s))) * 180 * std::pow(10.0, -0.4 * k * x);
}

double VisibilitySchaefer1993::computeBrightMoon(ScalarQuantity<double, DegreeRaw<7>> moonDistance, double k, double x,
                                                 double moonAirMass, double moonMagnitude) const
{
    // Moonlight is dimmed along the Moon's own path (moonAirMass), while the share scattered
    // towards the observer depends on the target's air mass x.
    return computeScatteringLight(moonDistance) * std::pow(10.0, -0.4 * (16.57 + moonMagnitude + k * moonAirMass)) *
           scattered(k, x);
}

double VisibilitySchaefer1993::computeBrightTwilight(ScalarQuantity<double, DegreeRaw<7>> sunDistance, double k,
                                                     double x, ScalarQuantity<double, DegreeRaw<7>> sunElevation) const
{
    // The power exceeds 1 only when the Sun is more than 99 degrees from the target; at 180
    // degrees it is about 7.9.
    const double power = std::pow(10.0, sunDistance.data() / 90 - 1.1);
    const double first = power > 1 ? power : 1;
    // The brightness falls tenfold for each 2.5 degrees the Sun sinks.
    return first * std::pow(10.0, 0.4 * sunElevation.data() + 8.45) * scattered(k, x);
}

// The Sun's air mass comes before the target's here. Both are plain doubles, so the compiler does
// not notice swapped arguments.
double VisibilitySchaefer1993::computeBrightDay(ScalarQuantity<double, DegreeRaw<7>> sunDistance, double k,
                                                double sunAirMass, double x) const
{
    return computeScatteringLight(sunDistance) * 11700 * std::pow(10.0, -0.4 * k * sunAirMass) * scattered(k, x);
}

double VisibilitySchaefer1993::computeBrightSky(double night, double moon, double twilight, double day,
                                                double city) const
{
    const double t = positive(twilight);
    const double d = positive(day);
    // Twilight and daylight both stand for the Sun's light, so only the smaller one enters the
    // sum.
    return positive(night) + positive(moon) + (t < d ? t : d) + city;
}

double VisibilitySchaefer1993::computeTheoricalIntensity(double brightness) const
{
    // The switch lies at a brightness of about 1479. For a sky of 180 the dark pair gives about
    // 9.95e-10, the intensity of a target of magnitude 5.9.
    const bool bright = std::log10(brightness) > 3.17;
    const double c1 = bright ? kTenToMinus8_35 : kTenToMinus9_8;
    const double c2 = bright ? kTenToMinus5_9 : kTenToMinus1_9;
    const double root = 1 + std::sqrt(c2 * brightness);
    return c1 * (root * root);
}

// Gathers the inputs, turns them into light loss and sky brightness, and compares what is left of
// the target's light with the threshold for that sky.
bool VisibilitySchaefer1993::decide(JulianDay<double, TT> date, const Place& target, const Observer& observer,
                                    VisibilityInputs& inputs, const AppliedModel& models) const
{
    AppliedModel scratch;
    Ambrix::checkTerrestrialObserverLocalFrame(observer, "Ambrix::isVisible");
    const Place sun(NaifIdBody(10));
    const Place moon(NaifIdBody(301));
    const double hT = visibility::reduceDeg180(inputs.elevationDegrees(date, target, observer, models));
    // A NaN elevation would pass the hS > 0 test below and make the twilight term NaN, which
    // computeBrightSky counts as 0, as if the Sun gave no light; hence the second attempt with
    // airless models.
    double hS = visibility::reduceDeg180(inputs.elevationDegrees(date, sun, observer, models));
    if (std::isnan(hS))
        hS = visibility::reduceDeg180(inputs.elevationDegrees(date, sun, observer, models.airlessModels(scratch)));
    // Same place, but in the true-of-date frame, so that the longitude read next is the Sun's
    // right ascension and not an azimuth.
    const Observer ofDate(observer.getPlace(), Frame(TrueOfDate{}));
    const ScalarQuantity<double, Radian> alpha(inputs.longitudeLatitude(date, sun, ofDate, models).first, Radian());
    if (std::isnan(hT) || hT < 0 || hS > 0)
        return false;

    Ambrix& engine = inputs.engine();
    const double kR = computeExtinctionRayleigh(observer, engine);
    const double kA = computeExtinctionMie(alpha, observer, engine);
    const double kO = computeExtinctionOzone(alpha, observer, engine);
    const double k = computeTotalExtinction(kR, kA, kO);

    // The Moon's values are fetched even when it is below the horizon; its elevation decides only
    // later whether they count.
    const double mM = inputs.magnitude(date, moon, observer, models);
    const double xM = inputs.airMass(date, moon, observer, models);
    const double rhoM = inputs.elongationRadians(date, target, moon, observer, models) * visibility::kDegreesPerRadian;
    const double hM = visibility::reduceDeg180(inputs.elevationDegrees(date, moon, observer, models));

    const double m = inputs.magnitude(date, target, observer, models);
    // Magnitude 5.93 gives 10^-9, for example.
    const double i0 = std::pow(10.0, (16.57 + m) / -2.5);
    const double x = inputs.airMass(date, target, observer, models);
    const double z =
        (1.5707963267948966 - inputs.elevationRadians(date, target, observer, models)) * visibility::kDegreesPerRadian;

    const double xS = inputs.airMass(date, sun, observer, models);
    const double rhoS = inputs.elongationRadians(date, target, sun, observer, models) * visibility::kDegreesPerRadian;
    // A Sun above the horizon has already returned false, so xS counts only for an elevation of
    // exactly 0. Below the horizon the air mass is 0 and the daylight term is left undimmed.
    const double xSun = hS >= 0 ? xS : 0;

    const Degrees zenith(z, DegreeRaw<7>());
    // The scale heights 8.2 and 1.5 km are those in the exponentials of computeExtinctionRayleigh
    // and computeExtinctionMie; keep them in step. These air masses serve the light loss, while
    // the sky terms use x.
    const double xR = computeExtinctionComponentAirMass(zenith, ScalarQuantity<double, Km>(8.2, Km()));
    const double xA = computeExtinctionComponentAirMass(zenith, ScalarQuantity<double, Km>(1.5, Km()));
    // This method takes radians, unlike the component air mass above, so z is converted back.
    const double xO =
        computeExtinctionLayerAirMass(ScalarQuantity<double, Radian>(z * kRad, Radian()), ScalarQuantity<double, Km>(20, Km()));
    const double lightLoss = computeLightLoss(kR, kA, kO, xR, xA, xO);

    const double night = computeBrightNight(zenith, k, x);
    // A NaN elevation of the Moon fails the test too and gives no moonlight.
    const double moonlight = hM >= 0 ? computeBrightMoon(Degrees(rhoM, DegreeRaw<7>()), k, x, xM, mM) : 0;
    const double twilight =
        computeBrightTwilight(Degrees(rhoS, DegreeRaw<7>()), k, x, Degrees(hS, DegreeRaw<7>()));
    const double day = computeBrightDay(Degrees(rhoS, DegreeRaw<7>()), k, xSun, x);
    const double brightness = computeBrightSky(night, moonlight, twilight, day, bCity_);

    const double intensity = computeApparentIntensity(lightLoss, i0);
    const double threshold = computeTheoricalIntensity(brightness);
    return intensity >= threshold;
}

} // namespace ambrix

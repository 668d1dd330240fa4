/*
 * Computes refraction by numerical integration through an atmosphere of two layers, a troposphere
 * whose temperature falls linearly with height and a stratosphere of constant temperature.
 * computeRefraction turns the settings and the observer's site into one function per layer giving
 * the refractive index and its slope at a radius. The product of index, radius and sine of the
 * local zenith angle stays constant along the ray, which fixes the angles at the layer boundaries.
 * computeRefractionIntegral then integrates each layer over that angle, and the negated sum is the
 * refraction in radians.
 */
#include "engine/refractionhohenkerk1985.h"

#include "base/quadrature.h"
#include "engine/refractionsite.h"

#include <cmath>
#include <limits>

namespace ambrix {

// Units follow from computeRefraction: temperature in degrees Celsius, both heights in km and the
// lapse rate in kelvin per km. As the values are read into a default-constructed copy, an
// exception leaves data unchanged.
ConfigReader& operator>>(ConfigReader& reader, RefractionHohenkerk1985ConfigData& data)
{
    RefractionHohenkerk1985ConfigData read;
    reader.get("temperature", read.temperature, "pressure", read.pressure, "relativeHumidity",
               read.relativeHumidity, "waveLength", read.waveLength, "tropopauseHeight", read.tropopauseHeight,
               "negligibleRefractionHeight", read.negligibleRefractionHeight, "temperatureLapseRateKelvinPerKm",
               read.temperatureLapseRateKelvinPerKm, "exponentOfTemperature", read.exponentOfTemperature);
    data = read;
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const RefractionHohenkerk1985ConfigData& data)
{
    writer.set("temperature", data.temperature, "pressure", data.pressure, "relativeHumidity",
               data.relativeHumidity, "waveLength", data.waveLength, "tropopauseHeight", data.tropopauseHeight,
               "negligibleRefractionHeight", data.negligibleRefractionHeight, "temperatureLapseRateKelvinPerKm",
               data.temperatureLapseRateKelvinPerKm, "exponentOfTemperature", data.exponentOfTemperature);
    return writer;
}

void RefractionHohenkerk1985::loadConfig(ConfigReader& reader)
{
    Refraction::loadConfig(reader);
    reader >> atmosphere_;
}

void RefractionHohenkerk1985::saveConfig(ConfigWriter& writer) const
{
    Refraction::saveConfig(writer);
    writer << atmosphere_;
}

ScalarQuantity<double, DegreeRaw<7>> RefractionHohenkerk1985::getMaximumIncludedZenithDistance() const
{
    return ScalarQuantity<double, DegreeRaw<7>>(90.0, DegreeRaw<7>());
}

namespace {

// One minus the ratio of the molar masses of water vapour and dry air.
template <class T>
constexpr T vapourMassTerm = T(0.3780294137954845);
// The general form converts a double literal, so long double needs its own value to keep full
// precision.
template <>
constexpr long double vapourMassTerm<long double> = 0.37802941379548444498L;

constexpr double earthRadius = 6378137.0; // m
constexpr double zeroCelsius = 273.15;    // K
// Molar mass in kg/kmol and gas constant in J/(kmol K) belong together: only their ratio is used,
// and changing the unit of one alone would spoil gamma and k.
constexpr double dryAirMolarMass = 28.966;
constexpr double gasConstant = 8314.36;
constexpr double vapourRefractivity = 11.2684;
constexpr double simpsonPanels = 128;

} // namespace

// Integrates r n' / (n + r n') over the local zenith angle from zA to zB, n' being the slope of
// the index with radius. The radius belonging to each angle is not known in advance and is solved
// for at each node. The angles must not be 0, since sk0 is divided by their sine.
template <class T>
T RefractionHohenkerk1985::computeRefractionIntegral(T sk0, const Atmosphere<T>& atmosphere, T zA, T zB,
                                                     T rStart) const
{
    // Last radius found, shared by the integrand's calls: each node starts from its predecessor's
    // solution, usually close by, and only the first from rStart.
    T rho = rStart;
    const auto integrand = [&](T x) {
        const T w = sk0 / std::sin(x);
        T r = rho;
        T n = 0;
        T dndr = 0;
        bool found = false;
        // Newton's method on r n(r) = w, with n + r n' as the derivative. It stops once the
        // residual is below 0.001 m, before r is changed again, so n and dndr belong to the
        // accepted r.
        for (int i = 0; i < 50; ++i) {
            atmosphere(r, n, dndr);
            const T e = r * n - w;
            const T d = n + r * dndr;
            if (std::fabs(e) < T(0.001)) {
                found = true;
                break;
            }
            // A vanishing derivative would make the step blow up, so the search is given up as not
            // found.
            if (std::fabs(d) < T(1e-10))
                break;
            r = r - e / d;
        }
        if (found) {
            rho = r;
        } else {
            // Evaluating the layer at NaN makes n and dndr NaN as well, so a failed node shows in
            // the whole integral. rho keeps the last good radius.
            r = std::numeric_limits<T>::quiet_NaN();
            atmosphere(r, n, dndr);
        }
        return r * dndr / (n + r * dndr);
    };
    const IntegralSimpson<T> simpson(static_cast<std::uint64_t>(simpsonPanels));
    return simpson.integrateFunction(integrand, zA, zB);
}

template <class T>
ScalarQuantity<T, Radian> RefractionHohenkerk1985::computeRefraction(ScalarQuantity<T, Radian> zApparent,
                                                                     const Observer& observer, Ambrix& engine,
                                                                     const AppliedModel&) const
{
    const T z = zApparent.data();
    // A vertical ray is not bent. Leaving here also avoids 0 / sin(0) in the integrand.
    if (z == 0)
        return ScalarQuantity<T, Radian>(T(0), Radian());
    const internal::RefractionSite<T> site = internal::getRefractionSite<T>(observer, engine);
    const T phi = site.latitude;
    const T hm = 1000 * site.height;
    const RefractionHohenkerk1985ConfigData& c = atmosphere_;

    const T t0 = T(c.temperature) + T(zeroCelsius);
    const T delta = T(c.exponentOfTemperature);
    // The water-vapour pressure at the observer follows the same temperature law as the atmosphere.
    const T pw0 = T(c.relativeHumidity) * std::pow(t0 / T(247.1), delta);
    const T alpha = T(0.001) * T(c.temperatureLapseRateKelvinPerKm);
    const T g = T(9.784) * (1 - T(0.0026) * std::cos(2 * phi) - T(2.8e-7) * hm);
    // Radii are in metres from the centre of a sphere of fixed radius. The layers presume r0 < rt
    // < rs.
    const T r0 = T(earthRadius) + hm;
    const T rt = T(earthRadius) + 1000 * T(c.tropopauseHeight);
    const T rs = T(earthRadius) + 1000 * T(c.negligibleRefractionHeight);
    // Exponent of the pressure law; with g = 9.784 and a lapse rate of 6.5 K per km it is 5.244.
    // The lapse rate must not be zero, nor delta equal to gamma, which m divides by.
    const T gamma = g * T(dryAirMolarMass) / (T(gasConstant) * alpha);
    const T lambda2 = T(c.waveLength) * T(c.waveLength);
    const T a = (T(287.604) + T(1.6288) / lambda2 + T(0.0136) / (lambda2 * lambda2)) * T(0.2695780903034789);
    const T m = vapourMassTerm<T> * gamma / (delta - gamma);
    const T w = m * pw0;
    const T ptot = T(c.pressure) + w;
    // c3 and c4 are the constant parts of the derivative of troposphereIndex with respect to r,
    // where q falls by alpha / t0 per metre. A change to that formula has to be repeated here, or
    // Newton's steps and the integrand no longer fit the index.
    const T c3 = -(gamma - 1) * alpha * a * ptot * T(1e-6) / (t0 * t0);
    const T c4 = (delta - 1) * alpha * (a * m + T(vapourRefractivity)) * pw0 * T(1e-6) / (t0 * t0);

    const auto troposphereIndex = [=](T temperature) {
        const T q = temperature / t0;
        const T qDelta = std::pow(q, delta);
        return 1 + T(1e-6) * (a * (ptot * std::pow(q, gamma) - m * pw0 * qDelta) - T(vapourRefractivity) * pw0 * qDelta) /
                       temperature;
    };
    const Atmosphere<T> troposphere = [=](T r, T& n, T& dndr) {
        const T temperature = t0 - alpha * (r - r0);
        const T q = temperature / t0;
        n = troposphereIndex(temperature);
        dndr = c3 * std::pow(q, gamma - 2) + c4 * std::pow(q, delta - 2);
    };

    const T tt = t0 - alpha * (rt - r0);
    const T nt = troposphereIndex(tt);
    const T k = -g * T(dryAirMolarMass) / (T(gasConstant) * tt);
    // The excess of the index over 1 decays exponentially, k being negative. At r = rt the
    // exponential is 1 and n equals nt, so the index is continuous across the tropopause. At
    // 216.65 K and g = 9.784 the excess falls by a factor e in about 6.36 km.
    const Atmosphere<T> stratosphere = [=](T r, T& n, T& dndr) {
        const T e = std::exp(k * (r - rt));
        n = 1 + (nt - 1) * e;
        dndr = (nt - 1) * e * k;
    };

    // Equals troposphereIndex at t0: for q = 1 the m pw0 terms cancel and the observer's own
    // pressure remains.
    const T nObs = 1 + T(1e-6) * (a * T(c.pressure) - T(vapourRefractivity) * pw0) / t0;
    const T sk0 = nObs * r0 * std::sin(z);
    const T zt = std::asin(sk0 / (rt * nt));
    // The index is taken as 1 at the outer limit, hence no factor beside rs.
    const T zs = std::asin(sk0 / rs);
    const T i1 = computeRefractionIntegral<T>(sk0, troposphere, zt, z, r0);
    const T i2 = computeRefractionIntegral<T>(sk0, stratosphere, zs, zt, rt);
    // The index falls with height, so the integrals are negative and the sign is turned to give a
    // positive refraction.
    return ScalarQuantity<T, Radian>(-(i1 + i2), Radian());
}

template double RefractionHohenkerk1985::computeRefractionIntegral(double, const Atmosphere<double>&, double, double,
                                                                   double) const;
template long double RefractionHohenkerk1985::computeRefractionIntegral(long double, const Atmosphere<long double>&,
                                                                        long double, long double,
                                                                        long double) const;
template ScalarQuantity<double, Radian>
RefractionHohenkerk1985::computeRefraction(ScalarQuantity<double, Radian>, const Observer&, Ambrix&,
                                           const AppliedModel&) const;
template ScalarQuantity<long double, Radian>
RefractionHohenkerk1985::computeRefraction(ScalarQuantity<long double, Radian>, const Observer&, Ambrix&,
                                           const AppliedModel&) const;

} // namespace ambrix

/*
 * Finds refraction by tracing a light ray from the observer up through a layered model atmosphere
 * and measuring how far it bends. computeRefraction takes the observer's height and the stored
 * ground conditions, picks the integrator by name and calls refraction_num, which advances the
 * ray's height and slope in steps along the Earth's surface. Each derivative it evaluates asks
 * air_refrindex for the index at five heights. The ground conditions come from the configuration,
 * and reading one refuses an integrator that computeRefraction could not dispatch.
 */
#include "engine/refractionvrta2021numerical.h"

#include "base/odebulirsch1966.h"
#include "base/odedopri8.h"
#include "engine/refractionsite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace ambrix {

namespace {

[[noreturn]] void throwUnknownIntegrator(const std::string& name)
{
    throw std::runtime_error("VRTA2021NumericalComputer: Unknown integrator name '" + name + "'");
}

// The comparison is exact, so "dopri8" is refused. A new integrator needs its name here and a
// branch in computeRefraction.
bool isKnownIntegrator(const std::string& name) { return name == "Dopri8" || name == "Bulirsch1966"; }

} // namespace

ConfigReader& operator>>(ConfigReader& reader, RefractionVRTA2021NumericalConfigData& data)
{
    // Read into a local and assigned last, so a throw from the reader or the name check leaves
    // data as it was.
    RefractionVRTA2021NumericalConfigData read;
    reader.get("temperature", read.temperature, "pressure", read.pressure, "relativeHumidity",
               read.relativeHumidity, "waveLength", read.waveLength, "integrator", read.integrator);
    // Refused here rather than at every refraction but the zenith.
    if (!isKnownIntegrator(read.integrator))
        throwUnknownIntegrator(read.integrator);
    data = read;
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const RefractionVRTA2021NumericalConfigData& data)
{
    // The keys must stay those operator>> asks for, or a saved configuration no longer reads back.
    writer.set("temperature", data.temperature, "pressure", data.pressure, "relativeHumidity",
               data.relativeHumidity, "waveLength", data.waveLength, "integrator", data.integrator);
    return writer;
}

void RefractionVRTA2021Numerical::loadConfig(ConfigReader& reader)
{
    Refraction::loadConfig(reader);
    reader >> atmosphere_;
}

void RefractionVRTA2021Numerical::saveConfig(ConfigWriter& writer) const
{
    Refraction::saveConfig(writer);
    writer << atmosphere_;
}

ScalarQuantity<double, DegreeRaw<7>> RefractionVRTA2021Numerical::getMaximumIncludedZenithDistance() const
{
    // The full half circle: directions below the horizon are admitted too, and refraction_num
    // answers NaN for a ray that sinks too far.
    return ScalarQuantity<double, DegreeRaw<7>>(180.0, DegreeRaw<7>());
}

// A decimal constant in the precision of T (read as a long double literal for long double).
#define AMBRIX_C(x) (std::is_same_v<T, double> ? T(x) : T(x##L))

namespace {

template <class T>
struct NumericalConstants {
    static constexpr T rs = AMBRIX_C(287.066825487251212817); // specific gas constant of dry air, J/(kg K)
    static constexpr T zeroCelsius = AMBRIX_C(273.15);
    static constexpr T gravity = AMBRIX_C(9.80665);                         // m/s2
    // Equals 101325 Pa / (rs * 288.15 K).
    static constexpr T standardDensity = AMBRIX_C(1.22494046588551337912); // kg/m3
    static constexpr T vapourTerm = AMBRIX_C(0.378010254285566317143);
    static constexpr T dryCompressibility = AMBRIX_C(0.999592211535996666557);
    static constexpr T vapourCompressibility = AMBRIX_C(0.999282320418484148051);
    static constexpr T degreesPerRadian = AMBRIX_C(57.2957795130823208767);
    static constexpr T radiansPerDegree = AMBRIX_C(0.0174532925199432957691);
};

// Saturation vapour pressure over water (Pa) at tk kelvin; 0 at 150 K and below.
template <class T>
T saturationVapourPressure(T tk)
{
    // Keeps the division below away from 0 K. The formula gives only about 2e-5 Pa at 150 K,
    // against some 2340 Pa at 293.15 K, so the cut loses next to nothing.
    if (tk <= 150)
        return T(0);
    return std::exp(AMBRIX_C(1.2378847e-5) * tk * tk - AMBRIX_C(1.9121316e-2) * tk + AMBRIX_C(33.93711047) -
                    AMBRIX_C(6343.1645) / tk);
}

struct Layer {
    long double base;      // km
    long double top;       // km
    long double lapseRate; // K/km; 0 for an isothermal layer
};

// Bounds are geopotential heights, ascending and without gaps: air_refrindex carries temperature
// and pressure from one layer's top to the next one's base. The last top, 100, must agree with the
// cut-off in that function.
constexpr Layer standardAtmosphere[] = {
    {0, 11, -6.5L}, {11, 20, 0},      {20, 32, 1},   {32, 47, 2.8L},
    {47, 51, 0},     {51, 71, -2.8L}, {71, 84.8L, -2}, {84.8L, 100, 0},
};

} // namespace

// h is in km, t in Celsius, p in hPa, lambda in micrometres and rh a fraction from 0 to 1. t and p
// hold at height 0, not at the observer, because the walk through the layers starts there.
template <class T>
T VRTA2021NumericalComputer<T>::air_refrindex(T h, T t, T p, T lambda, T rh) const
{
    using C = NumericalConstants<T>;
    const T t0 = t + C::zeroCelsius;
    T pressure = 100 * p; // Pa
    const T pw0 = rh * saturationVapourPressure(t0);
    // With R = 6378.137, a height of 50 km gives about 49.61. The cut-off at 100 is reached near
    // 101.6 km, above which the ray runs straight.
    const T geopotential = h * (1 - h / R);
    if (geopotential > 100)
        return T(1);

    T temperature = t; // Celsius
    for (std::size_t k = 0; k < std::size(standardAtmosphere); ++k) {
        const Layer& layer = standardAtmosphere[k];
        const T top = T(layer.top);
        // Negative in the first layer for a point below sea level: -0.5 km makes the air 3.25 K
        // warmer.
        const T travelled = std::min(geopotential, top) - T(layer.base);
        if (layer.lapseRate != 0) {
            const T lapse = T(layer.lapseRate);
            const T next = temperature + lapse * travelled;
            const T q = (next + C::zeroCelsius) / (temperature + C::zeroCelsius);
            // About 5.256 for the lowest layer. In a layer that warms with height gamma is
            // negative while q exceeds 1, so pressure still falls.
            const T gamma = AMBRIX_C(9806.65) / (-lapse * C::rs);
            const T qGamma = std::pow(q, gamma);
            if (k == 0) {
                // Hydrostatic balance solved for moist air whose vapour pressure falls as q to the
                // power 20. At q = 1 the correction vanishes and the given ground pressure
                // remains.
                const T a = C::vapourTerm * gamma / (20 - gamma);
                pressure = pressure * qGamma - a * pw0 * (std::pow(q, T(20)) - qGamma);
            } else {
                pressure = pressure * qGamma;
            }
            // Updated after the pressure, which needs the temperature at the layer's base.
            temperature = next;
        } else {
            // The limit without a lapse rate, where gamma would divide by zero. Crossing 11 to 20
            // km at 216.65 K leaves about 0.242 of the pressure.
            pressure = pressure * std::exp(-C::gravity * 1000 * travelled / (C::rs * (temperature + C::zeroCelsius)));
        }
        if (top >= geopotential)
            break;
    }

    const T tk = temperature + C::zeroCelsius;
    const T v = pressure / 100; // hPa
    // Thin air: the index excess is simply proportional to density, and humidity is ignored. The
    // negated test sends a NaN pressure this way too.
    if (!(v > 10))
        return 1 + AMBRIX_C(0.000277117) * (pressure / (C::rs * tk)) / C::standardDensity;

    const T sigma2 = 1 / (lambda * lambda);
    // Refractivity of dry air at the reference state; lambda = 0.5 gives sigma2 = 4 and about
    // 2.79e-4.
    const T nsm1 = AMBRIX_C(1e-8) * (AMBRIX_C(5792105.0) / (AMBRIX_C(238.0185) - sigma2) +
                                     AMBRIX_C(167917.0) / (AMBRIX_C(57.362) - sigma2));
    const T tc = temperature;
    const T f = AMBRIX_C(1.00062) + AMBRIX_C(3.14e-6) * v + AMBRIX_C(5.6e-7) * tc * tc;
    // Molar fraction of water vapour; 100 * v turns hPa back into Pa to match the saturation
    // pressure.
    const T xw = f * rh * saturationVapourPressure(tk) / (100 * v);
    const T vt = v / tk;
    const T z = 1 -
                vt * (AMBRIX_C(0.000158123) - AMBRIX_C(2.9331e-6) * tc + AMBRIX_C(1.1043e-8) * tc * tc +
                      xw * (AMBRIX_C(0.0005707) - AMBRIX_C(2.051e-6) * tc) +
                      xw * xw * (AMBRIX_C(0.019898) - AMBRIX_C(0.0002376) * tc)) +
                vt * vt * (AMBRIX_C(1.83e-7) - AMBRIX_C(0.0000765) * xw * xw);
    // Density of the dry part relative to its reference state, which scales nsm1; dw does the same
    // for vapour and nwm1.
    const T da = (v * (1 - xw) / AMBRIX_C(1013.25)) * (AMBRIX_C(288.15) / tk) * C::dryCompressibility / z;
    const T nwm1 = AMBRIX_C(1.022) * AMBRIX_C(1e-8) *
                   (AMBRIX_C(295.235) + AMBRIX_C(2.6422) * sigma2 - AMBRIX_C(0.03238) * sigma2 * sigma2 +
                    AMBRIX_C(0.004028) * sigma2 * sigma2 * sigma2);
    const T dw = (v * xw / AMBRIX_C(13.33)) * (AMBRIX_C(293.15) / tk) * C::vapourCompressibility / z;
    return 1 + da * nsm1 + dw * nwm1;
}

template <class T>
template <class Integrator>
ScalarQuantity<T, DegreeRaw<7>> VRTA2021NumericalComputer<T>::refraction_num(T zd, T h, T p, T t, T lambda, T rh) const
{
    using C = NumericalConstants<T>;
    const T e0 = (90 - zd) * C::radiansPerDegree;
    const T r0 = R + h;
    const T index = air_refrindex(h, t, p, lambda, rh);
    // n * r * cos(elevation) stays constant along a ray in a spherically layered atmosphere. It
    // tends to 0 at the zenith, where the division by k2 fails.
    const T k = index * r0 * std::cos(e0);
    const T k2 = k * k;
    const T delta = AMBRIX_C(0.05); // km, the step of the index derivative
    const T radius2 = R * R;

    const OdeDerivative<T> derivative = [&](std::uint64_t, T, const std::vector<T>& y, std::vector<T>& dydx) {
        const T height = y[0];
        const T r = R + height;
        const T n = air_refrindex(height, t, p, lambda, rh);
        // Five-point central difference, reaching 0.1 km to either side of the height.
        const T dn = (8 * (air_refrindex(height + delta, t, p, lambda, rh) -
                           air_refrindex(height - delta, t, p, lambda, rh)) +
                      (air_refrindex(height - 2 * delta, t, p, lambda, rh) -
                       air_refrindex(height + 2 * delta, t, p, lambda, rh))) /
                     (12 * delta);
        dydx[0] = y[1];
        // Second derivative of height by surface distance s = R * angle, from differentiating the
        // constancy of k; it depends on height alone.
        dydx[1] = (r / radius2) * (r * r * r * n * dn / k2 + 2 * n * n * r * r / k2 - 1);
    };

    // Starting height and slope dh/ds; the line computing e1 inverts this slope formula.
    std::vector<T> y{h, r0 * std::tan(e0) / R};
    const T horizontal = r0 * std::cos(e0);
    // Straight-line distance to the shell 120 km up. From sea level at zd = 90 it is about 1243
    // km, hence 249 steps with ds = 5.
    const T path = std::sqrt((R + 120) * (R + 120) - horizontal * horizontal) - r0 * std::sin(e0);
    const T ds = 5 * std::sin(zd * C::radiansPerDegree);
    // A negative or undefined path (an observer above 120 km) makes no step.
    const T count = std::trunc(path / 5) + 1;
    // With no step e1 equals e0 and s is 0, so the refraction comes out as 0 up to rounding.
    const std::int64_t steps = count >= 1 ? static_cast<std::int64_t>(count) : 0;

    T s = 0;
    std::vector<T> work(2, T(0));
    if constexpr (std::is_same_v<Integrator, OdeDopri8>) {
        T step = ds;
        for (std::int64_t i = 1; i <= steps; ++i) {
            // The last entry is rebuilt from the counter, 15 for i = 3 and ds = 5, so rounding
            // does not pile up over the steps.
            std::vector<T> parameters{AMBRIX_C(1e-10), ds, T(i) * ds};
            OdeDopri8::integrateFunction<T>(derivative, 2, y, s, work, step, parameters);
            // The ray has gone more than 1 km below sea level; the caller receives NaN, not an
            // exception.
            if (y[0] < -1)
                return ScalarQuantity<T, DegreeRaw<7>>(std::numeric_limits<T>::quiet_NaN(), DegreeRaw<7>());
        }
    } else {
        static_assert(std::is_same_v<Integrator, OdeBulirsch1966>);
        T step = ds;
        std::vector<T> maxima(2, T(0));
        for (std::int64_t i = 1; i <= steps; ++i) {
            OdeBulirsch1966::integrateFunction<T>(derivative, 2, y, s, work, step, maxima);
            if (y[0] < -1)
                return ScalarQuantity<T, DegreeRaw<7>>(std::numeric_limits<T>::quiet_NaN(), DegreeRaw<7>());
        }
    }
    // A straight ray gains elevation equal to the angle s / R travelled about the Earth's centre,
    // so whatever is missing from that gain is the bending.
    const T e1 = std::atan(R * y[1] / (R + y[0]));
    return ScalarQuantity<T, DegreeRaw<7>>((s / R - e1 + e0) * C::degreesPerRadian, DegreeRaw<7>());
}

template <class T>
ScalarQuantity<T, Radian> RefractionVRTA2021Numerical::computeRefraction(ScalarQuantity<T, Radian> z,
                                                                         const Observer& observer, Ambrix& engine,
                                                                         const AppliedModel&) const
{
    using C = NumericalConstants<T>;
    const T zd = z.data() * C::degreesPerRadian;
    // Straight up there is no bending, and tan(e0) and 1 / k2 in refraction_num would blow up.
    if (zd == 0)
        return ScalarQuantity<T, Radian>(T(0), Radian());
    const T h = internal::getRefractionSite<T>(observer, engine).height;
    // One sphere serves every site; only the site's height is used, not its latitude.
    const VRTA2021NumericalComputer<T> computer{T(6378.137)};
    const RefractionVRTA2021NumericalConfigData& c = atmosphere_;
    ScalarQuantity<T, DegreeRaw<7>> degrees;
    if (c.integrator == "Dopri8")
        degrees = computer.template refraction_num<OdeDopri8>(zd, h, T(c.pressure), T(c.temperature),
                                                               T(c.waveLength), T(c.relativeHumidity));
    else if (c.integrator == "Bulirsch1966")
        degrees = computer.template refraction_num<OdeBulirsch1966>(zd, h, T(c.pressure), T(c.temperature),
                                                                    T(c.waveLength), T(c.relativeHumidity));
    else
        throwUnknownIntegrator(c.integrator);
    return ScalarQuantity<T, Radian>(degrees.data() * C::radiansPerDegree, Radian());
}

#undef AMBRIX_C

template struct VRTA2021NumericalComputer<double>;
template struct VRTA2021NumericalComputer<long double>;
// Instantiating the struct does not instantiate its member templates, so each integrator is named
// for each precision.
template ScalarQuantity<double, DegreeRaw<7>> VRTA2021NumericalComputer<double>::refraction_num<OdeDopri8>(
    double, double, double, double, double, double) const;
template ScalarQuantity<double, DegreeRaw<7>> VRTA2021NumericalComputer<double>::refraction_num<OdeBulirsch1966>(
    double, double, double, double, double, double) const;
template ScalarQuantity<long double, DegreeRaw<7>> VRTA2021NumericalComputer<long double>::refraction_num<OdeDopri8>(
    long double, long double, long double, long double, long double, long double) const;
template ScalarQuantity<long double, DegreeRaw<7>>
VRTA2021NumericalComputer<long double>::refraction_num<OdeBulirsch1966>(long double, long double, long double,
                                                                        long double, long double, long double) const;
template ScalarQuantity<double, Radian>
RefractionVRTA2021Numerical::computeRefraction(ScalarQuantity<double, Radian>, const Observer&, Ambrix&,
                                               const AppliedModel&) const;
template ScalarQuantity<long double, Radian>
RefractionVRTA2021Numerical::computeRefraction(ScalarQuantity<long double, Radian>, const Observer&, Ambrix&,
                                               const AppliedModel&) const;

} // namespace ambrix

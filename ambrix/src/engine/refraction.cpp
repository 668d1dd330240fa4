/*
 * Computes the bending of light by the air, in radians, from a zenith distance by five closed-form
 * models, and loads and saves their settings. Each model states in degrees the largest zenith
 * distance it covers, and that figure has to agree with the check inside its formula: three models
 * give NaN past the limit, while the horizon-only one throws. Observer, engine and applied models
 * are ignored, so a result depends on the zenith distance and, in the two models that hold an
 * atmosphere, on its settings.
 */
#include "engine/refraction.h"

#include "engine/refractionclosedforms.h"
#include "units/anglexm.h"

#include <erfa.h>

#include <stdexcept>

namespace ambrix {

// The tolerance is kept in the configuration as a bare number of arcseconds. The unit is attached
// here and dropped by the writer below, so the two must change together.
ConfigReader& operator>>(ConfigReader& reader, RefractionConfigData& data)
{
    int maxIteration = 0;
    double tolerance = 0.0;
    reader.get("maxIteration", maxIteration);
    data.maxIteration = maxIteration;
    reader.get("tolerance", tolerance);
    data.tolerance = ScalarQuantity<double, Arcsecond>(tolerance, Arcsecond());
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const RefractionConfigData& data)
{
    writer.set("maxIteration", data.maxIteration, "tolerance", data.tolerance.data());
    return writer;
}

void Refraction::loadConfig(ConfigReader& reader) { reader >> config_; }

void Refraction::saveConfig(ConfigWriter& writer) const { writer << config_; }

// Reading goes into a default-constructed copy that replaces data at the end. An exception from
// the reader therefore leaves data as it was, and a value the reader does not set gets the
// struct's default rather than data's earlier value.
ConfigReader& operator>>(ConfigReader& reader, RefractionSOFAConfigData& data)
{
    RefractionSOFAConfigData read;
    reader.get("temperature", read.temperature, "pressure", read.pressure, "relativeHumidity",
               read.relativeHumidity, "waveLength", read.waveLength);
    data = read;
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const RefractionSOFAConfigData& data)
{
    writer.set("temperature", data.temperature, "pressure", data.pressure, "relativeHumidity",
               data.relativeHumidity, "waveLength", data.waveLength);
    return writer;
}

ConfigReader& operator>>(ConfigReader& reader, RefractionVRTA2021AnalyticConfigData& data)
{
    RefractionVRTA2021AnalyticConfigData read;
    reader.get("temperature", read.temperature, "pressure", read.pressure);
    data = read;
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const RefractionVRTA2021AnalyticConfigData& data)
{
    writer.set("temperature", data.temperature, "pressure", data.pressure);
    return writer;
}

namespace {

// Declared without a body, so that a number type lacking its own specialisation fails to compile
// instead of running with constants of the wrong precision.
template <class T>
struct ClosedFormConstants;
template <>
struct ClosedFormConstants<double> {
    static constexpr double halfPi = 1.5707963267948966;
    // The limits are in radians because the models compare them with the zenith distance before
    // any conversion.
    static constexpr double deg80 = 1.3962634015954636;
    static constexpr double deg70 = 1.2217304763960306;
    static constexpr double radauScale = 0.9952314094307692;
    static constexpr double radauTan = 0.141736596532203;
    static constexpr double arcsecond = 4.84813681109536e-6;
    // Both coefficients are in radians: 57.085 and 0.0675 arcseconds times the arcsecond constant
    // above.
    static constexpr double vrtaLinear = 0.0002767558898613786;
    static constexpr double vrtaCubic = 3.272492347489368e-07;
};
template <>
struct ClosedFormConstants<long double> {
    static constexpr long double halfPi = 1.57079632679489661923L;
    static constexpr long double deg80 = 1.39626340159546366159L;
    static constexpr long double deg70 = 1.22173047639603070385L;
    static constexpr long double radauScale = 0.995231409430769311468L;
    static constexpr long double radauTan = 0.141736596532202992356L;
    static constexpr long double arcsecond = AngleConstants<long double>::piOver648000;
    static constexpr long double vrtaLinear = 0.000276755889861378626087L;
    static constexpr long double vrtaCubic = 3.27249234748936817224e-7L;
};

// Odd polynomial c[0] x + c[1] x^3 + ... by Horner's rule in x^2.
template <class T, std::size_t N>
T oddSeries(const double (&c)[N], T x)
{
    const T x2 = x * x;
    T sum = T(c[N - 1]);
    // The index is tested before it is decremented, so the unsigned k ends the loop after c[0]
    // without a wrapped value being used. With N = 11 the sum starts from c[10] and k runs from 9
    // down to 0.
    for (std::size_t k = N - 1; k-- > 0;)
        sum = sum * x2 + T(c[k]);
    return sum * x;
}

// Coefficients in arcseconds for zenith distances below 80 degrees, in powers of tan(z) / 10. At
// 45 degrees the argument is 0.1 and the series gives about 60.33, or 60.04 after radauScale.
constexpr double radauLow[] = {603.962, -66.8681, 21.1756, -10.8917, 7.7326, -7.0025,
                               7.7148,  -10.0161, 14.9753, -25.3374, 47.8551};
// Coefficients in arcseconds from 80 degrees to the horizon, in powers of the half-angle argument
// a. At the horizon a is 1, so the series is the plain sum of the coefficients, 2206.522, which
// radauScale brings to about 2196 arcseconds or 36.6 arcminutes.
constexpr double radauHigh[] = {852.184, 664.094, 406.547, 195.809, 72.323, 18.167, 1.039,
                                -1.881,  -1.243,  -0.46,   -0.091,  0.013,  0.021};

template <class T>
ScalarQuantity<T, Radian> radians(T value)
{
    return ScalarQuantity<T, Radian>(value, Radian());
}

} // namespace

// Has to match the deg80 check in computeModel, which still accepts exactly 80 degrees.
ScalarQuantity<double, DegreeRaw<7>> RefractionSOFA::getMaximumIncludedZenithDistance() const
{
    return ScalarQuantity<double, DegreeRaw<7>>(80.0, DegreeRaw<7>());
}

// The base class's iteration settings are read first, then the atmosphere. Without the base call
// maxIteration and tolerance would not be loaded; saveConfig keeps the same order.
void RefractionSOFA::loadConfig(ConfigReader& reader)
{
    Refraction::loadConfig(reader);
    reader >> sofa_;
}

void RefractionSOFA::saveConfig(ConfigWriter& writer) const
{
    Refraction::saveConfig(writer);
    writer << sofa_;
}

template <class T>
ScalarQuantity<T, Radian> RefractionSOFA::computeModel(ScalarQuantity<T, Radian> z, const Observer&, Ambrix&,
                                                       const AppliedModel&) const
{
    const T zd = z.data();
    // The formula grows with the cube of the tangent and diverges towards the horizon, so larger
    // angles give NaN rather than a huge number.
    if (zd > ClosedFormConstants<T>::deg80)
        return radians(std::numeric_limits<T>::quiet_NaN());
    // ERFA works in double only. In the long double form the two coefficients thus carry double
    // precision, and only the tangent and the sum are evaluated in T.
    double a = 0.0;
    double b = 0.0;
    eraRefco(sofa_.pressure, sofa_.temperature, sofa_.relativeHumidity, sofa_.waveLength, &a, &b);
    const T t = std::tan(zd);
    // The coefficients from eraRefco are already in radians, so no arcsecond factor is applied
    // here, unlike in the Radau model.
    return radians(T(a) * t + T(b) * t * t * t);
}

ScalarQuantity<double, DegreeRaw<7>> RefractionRadau::getMaximumIncludedZenithDistance() const
{
    return ScalarQuantity<double, DegreeRaw<7>>(90.0, DegreeRaw<7>());
}

// Chooses one of two series by zenith distance, both yielding arcseconds, and applies the common
// scale and the conversion to radians once at the end.
template <class T>
ScalarQuantity<T, Radian> RefractionRadau::computeModel(ScalarQuantity<T, Radian> z, const Observer&, Ambrix&,
                                                        const AppliedModel&) const
{
    using C = ClosedFormConstants<T>;
    const T zd = z.data();
    // Exactly pi/2 in the precision of T is still accepted and gets its own treatment below.
    if (zd > C::halfPi)
        return radians(std::numeric_limits<T>::quiet_NaN());
    const T t = std::tan(zd);
    T seconds;
    // At 80 degrees itself the second series is used. The two nearly meet there: each gives about
    // 331.4 arcseconds before scaling.
    if (zd < C::deg80) {
        seconds = oddSeries(radauLow, t / 10);
    } else {
        // Halving the angle squeezes a tangent that grows without bound into a range ending at 1:
        // a is about 0.352 at 80 degrees and 1 at 90. The horizon is set by hand because the
        // tangent of a rounded pi/2 is huge with either sign, and a negative one would turn a into
        // -1.
        const T a = zd == C::halfPi ? T(1) : std::tan(std::atan(C::radauTan * t) / 2);
        seconds = oddSeries(radauHigh, a);
    }
    return radians(seconds * C::radauScale * C::arcsecond);
}

ScalarQuantity<double, DegreeRaw<7>> RefractionBennettG::getMaximumIncludedZenithDistance() const
{
    return ScalarQuantity<double, DegreeRaw<7>>(90.0, DegreeRaw<7>());
}

// Works from the altitude h in degrees, the complement of the zenith distance. There is no range
// check here; the 90 degree limit is stated only by getMaximumIncludedZenithDistance.
template <class T>
ScalarQuantity<T, Radian> RefractionBennettG::computeModel(ScalarQuantity<T, Radian> z, const Observer&, Ambrix&,
                                                           const AppliedModel&) const
{
    using A = AngleConstants<T>;
    const T h = (A::pi / 2 - z.data()) * A::d180OverPi;
    // The constants 7.31 and 4.4 presume h in degrees, and only the finished sum is turned into
    // radians for the tangent. At the horizon h = 0, the sum is 7.31 / 4.4 = 1.661 degrees and the
    // result about 34.48 arcminutes.
    const T arcminutes = 1 / std::tan((h + T(7.31) / (h + T(4.4))) * A::piOver180);
    return radians(arcminutes * A::piOver10800);
}

ScalarQuantity<double, DegreeRaw<7>> RefractionNautical::getMaximumIncludedZenithDistance() const
{
    return ScalarQuantity<double, DegreeRaw<7>>(90.0, DegreeRaw<7>());
}

// Returns one fixed value instead of evaluating a formula. The comparison is exact, without
// tolerance, and anything else, NaN included, throws where the other models would return a number
// or NaN.
template <class T>
ScalarQuantity<T, Radian> RefractionNautical::computeModel(ScalarQuantity<T, Radian> z, const Observer&, Ambrix&,
                                                           const AppliedModel&) const
{
    // The long double form compares with the double value of pi/2 as well.
    if (!(z.data() == T(ClosedFormConstants<double>::halfPi)))
        throw std::runtime_error("The model Refraction-Nautical serves only the horizon (zenith distance pi/2)");
    // Zero whole degrees and 34 arcminutes, that is 0.5667 degrees or about 0.00989 radians.
    const AngleXMRaw horizontal(0, 34.0);
    const T degrees = T(horizontal.whole) + T(horizontal.minutes) / 60;
    return radians(degrees * AngleConstants<T>::piOver180);
}

ScalarQuantity<double, DegreeRaw<7>> RefractionVRTA2021Analytic::getMaximumIncludedZenithDistance() const
{
    // The largest double below 70: the model itself is NaN from 70 degrees on.
    return ScalarQuantity<double, DegreeRaw<7>>(69.99999999999999, DegreeRaw<7>());
}

// The base settings precede the atmosphere here and in saveConfig, as in the SOFA model.
void RefractionVRTA2021Analytic::loadConfig(ConfigReader& reader)
{
    Refraction::loadConfig(reader);
    reader >> atmosphere_;
}

void RefractionVRTA2021Analytic::saveConfig(ConfigWriter& writer) const
{
    Refraction::saveConfig(writer);
    writer << atmosphere_;
}

template <class T>
ScalarQuantity<T, Radian> RefractionVRTA2021Analytic::computeModel(ScalarQuantity<T, Radian> z, const Observer&,
                                                                   Ambrix&, const AppliedModel&) const
{
    using C = ClosedFormConstants<T>;
    const T zd = z.data();
    // Written as a negated less-than so that a NaN zenith distance takes this exit too, together
    // with 70 degrees itself.
    if (!(zd < C::deg70))
        return radians(std::numeric_limits<T>::quiet_NaN());
    const T t = std::tan(zd);
    // Scales the result with air density: 1 at 15 degrees Celsius and 1013.25 hPa, larger for
    // colder or denser air. At 10 degrees and 1010 hPa it is 1.01766 * 0.99679 = 1.0144.
    const T scale = (T(288.15) / (T(273.15) + T(atmosphere_.temperature))) * (T(atmosphere_.pressure) / T(1013.25));
    // The cubic term is subtracted. At 45 degrees and scale 1 this leaves 57.085 - 0.0675 =
    // 57.0175 arcseconds.
    return radians(scale * (C::vrtaLinear * t - C::vrtaCubic * t * t * t));
}

// The template bodies are in this source file, so each model is instantiated here for double and
// long double; a new model needs the same pair for code elsewhere to link.
template ScalarQuantity<double, Radian> RefractionSOFA::computeModel(ScalarQuantity<double, Radian>, const Observer&,
                                                                     Ambrix&, const AppliedModel&) const;
template ScalarQuantity<long double, Radian> RefractionSOFA::computeModel(ScalarQuantity<long double, Radian>,
                                                                          const Observer&, Ambrix&,
                                                                          const AppliedModel&) const;
template ScalarQuantity<double, Radian> RefractionRadau::computeModel(ScalarQuantity<double, Radian>,
                                                                      const Observer&, Ambrix&,
                                                                      const AppliedModel&) const;
template ScalarQuantity<long double, Radian> RefractionRadau::computeModel(ScalarQuantity<long double, Radian>,
                                                                           const Observer&, Ambrix&,
                                                                           const AppliedModel&) const;
template ScalarQuantity<double, Radian> RefractionBennettG::computeModel(ScalarQuantity<double, Radian>,
                                                                         const Observer&, Ambrix&,
                                                                         const AppliedModel&) const;
template ScalarQuantity<long double, Radian> RefractionBennettG::computeModel(ScalarQuantity<long double, Radian>,
                                                                              const Observer&, Ambrix&,
                                                                              const AppliedModel&) const;
template ScalarQuantity<double, Radian> RefractionNautical::computeModel(ScalarQuantity<double, Radian>,
                                                                         const Observer&, Ambrix&,
                                                                         const AppliedModel&) const;
template ScalarQuantity<long double, Radian> RefractionNautical::computeModel(ScalarQuantity<long double, Radian>,
                                                                              const Observer&, Ambrix&,
                                                                              const AppliedModel&) const;
template ScalarQuantity<double, Radian> RefractionVRTA2021Analytic::computeModel(ScalarQuantity<double, Radian>,
                                                                                 const Observer&, Ambrix&,
                                                                                 const AppliedModel&) const;
template ScalarQuantity<long double, Radian>
RefractionVRTA2021Analytic::computeModel(ScalarQuantity<long double, Radian>, const Observer&, Ambrix&,
                                         const AppliedModel&) const;

} // namespace ambrix

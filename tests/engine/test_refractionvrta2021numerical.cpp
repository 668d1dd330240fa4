// "Refraction-VRTA2021-Numerical": the traced ray against the Hohenkerk ray
// trace and PAL's palRefro, its two integrators against each other, the
// index of the standard atmosphere against the U.S. Standard Atmosphere 1976
// densities, the edge cases (zenith, rays below the horizon, observers above
// the atmosphere), the configuration keys with the refused integrator names,
// the registry and the inversion from true to apparent zenith distance.
#include "engine/refractionvrta2021numerical.h"

#include "engine/refractionhohenkerk1985.h"

#include "modeldoubles.h"
#include "refractionsites.h"
#include "longdoublenear.h"
#include "referencepackage.h"

#include <gtest/gtest.h>

#ifdef AMBRIX_HAVE_PAL
#include <star/pal.h>
#endif

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

// std::to_string writes six decimals, so 0.55 becomes 0.550000 and finer steps of the wavelength
// would be lost. The integrator name goes between the quotes without escaping, and the tolerance
// is pasted as text, so it has to be a valid JSON number.
std::string numericalSection(const std::string& integrator, double waveLength = 0.55, const char* tolerance = "1")
{
    return std::string(R"({"maxIteration": 10, "tolerance": )") + tolerance +
           R"(, "temperature": 15, "pressure": 1013.25, "relativeHumidity": 0.8, "waveLength": )" +
           std::to_string(waveLength) + R"(, "integrator": ")" + integrator + "\"}";
}

// Same weather and wavelength as numericalSection gives by default. The comparison of the two
// models means something only while both sections agree.
constexpr const char* hohenkerkSection =
    R"({"maxIteration": 10, "tolerance": 1, "temperature": 15, "pressure": 1013.25, "relativeHumidity": 0.8,
        "waveLength": 0.55, "tropopauseHeight": 11, "negligibleRefractionHeight": 80,
        "temperatureLapseRateKelvinPerKm": 6.5, "exponentOfTemperature": 18.36})";

class NumericalRefractionTest : public ::testing::Test {
protected:
    // A template because the same call serves both the numerical model and the Hohenkerk ray
    // trace. The latitude is fixed at 45 degrees and the height is in km.
    template <class M>
    double arcseconds(const M& model, double zDeg, double height = 0)
    {
        return model.compute(radiansOf(zDeg * degree), siteObserver(45, height), engine, none).data() *
               arcsecondsPerRadian;
    }
    Ambrix engine;
    AppliedModel none;
};

TEST_F(NumericalRefractionTest, SeaLevelRayAgreesWithTheRayTraceAndPal)
{
    const auto dopri = configuredModel<RefractionVRTA2021Numerical>(numericalSection("Dopri8"));
    const auto hohenkerk = configuredModel<RefractionHohenkerk1985>(hohenkerkSection);
    for (double z : {10.0, 30.0, 45.0, 60.0, 70.0, 75.0, 80.0, 85.0}) {
        // 0.02 arcseconds up to 80 degrees and 0.1 at 85, where the refraction grows quickly and
        // small differences between the atmospheres weigh more.
        const double limit = z <= 80 ? 0.02 : 0.1;
        const double ours = arcseconds(*dopri, z);
        const double trace = arcseconds(*hohenkerk, z);
        EXPECT_NEAR(ours, trace, limit) << z;
#ifdef AMBRIX_HAVE_PAL
        double ref = 0;
        // The weather of the two sections written out in the units of palRefro: 15 Celsius is
        // 288.15 K, and 6.5 K per km is 0.0065 K per metre. These numbers have to follow any
        // change of the sections.
        palRefro(z * degree, 0, 288.15, 1013.25, 0.8, 0.55, 45 * degree, 0.0065, 1e-10, &ref);
        EXPECT_NEAR(ours, ref * arcsecondsPerRadian, limit) << z;
        std::printf("z = %g deg: numerical %.4f\", minus ray trace %.4f\", minus palRefro %.4f\"\n", z, ours,
                    ours - trace, ours - ref * arcsecondsPerRadian);
#else
        std::printf("z = %g deg: numerical %.4f\", minus ray trace %.4f\"\n", z, ours, ours - trace);
#endif
    }
#ifndef AMBRIX_HAVE_PAL
    AMBRIX_SKIP_WITHOUT_REFERENCE("libstarlink-pal-dev is not installed: no comparison with palRefro (the "
                                  "comparison with the ray trace ran)");
#endif
}

// Both models trace the same ray through the same atmosphere and differ only in the integrator, so
// the 0.005 arcseconds bound their numerical errors, down to the horizon and also for an observer
// at 2.4 km.
TEST_F(NumericalRefractionTest, TheTwoIntegratorsAgree)
{
    const auto dopri = configuredModel<RefractionVRTA2021Numerical>(numericalSection("Dopri8"));
    const auto bulirsch = configuredModel<RefractionVRTA2021Numerical>(numericalSection("Bulirsch1966"));
    for (double height : {0.0, 2.4}) {
        for (double z : {1.0, 20.0, 45.0, 70.0, 80.0, 85.0, 88.0, 90.0}) {
            const double a = arcseconds(*dopri, z, height);
            const double b = arcseconds(*bulirsch, z, height);
            EXPECT_NEAR(a, b, 0.005) << z << " at " << height << " km";
        }
    }
    // A higher observer sees less refraction.
    EXPECT_LT(arcseconds(*dopri, 80, 2.4), 0.8 * arcseconds(*dopri, 80, 0));
}

// Run for both integrators, since each of them has to work in both precisions.
TEST_F(NumericalRefractionTest, LongDoubleFormFollowsTheDoubleForm)
{
    for (const char* integrator : {"Dopri8", "Bulirsch1966"}) {
        const auto model = configuredModel<RefractionVRTA2021Numerical>(numericalSection(integrator));
        const Observer observer = siteObserver(45, 0.3);
        for (double z : {0.2, 0.8, 1.3, 1.5}) {
            const double single = model->compute(radiansOf(z), observer, engine, none).data();
            const long double wide = model->compute(radiansOfL(z), observer, engine, none).data();
            // 1e-4 arcseconds are about 5e-10 radians. The long double result is narrowed to
            // double first, which costs nothing at this size.
            EXPECT_LE(std::fabs(double(wide) - single) * arcsecondsPerRadian, 1e-4) << integrator << " " << z;
        }
    }
}

TEST(NumericalRefractionIndex, StandardAtmosphereDensities)
{
    // Dry air, the sea-level state of the standard atmosphere: below 10 hPa
    // the index is that of standard air scaled by density. Densities (kg/m3)
    // of the U.S. Standard Atmosphere 1976 at geometric heights (km).
    const VRTA2021NumericalComputer<double> computer;
    // Geometric heights paired with densities. All of them lie in the region where the index
    // depends on density alone, so the expected value can be worked out from the table.
    const struct {
        double height;
        double density;
    } levels[] = {{32.0, 1.3555e-2}, {40.0, 3.9957e-3}, {50.0, 1.0269e-3}, {60.0, 3.0968e-4}, {80.0, 1.8458e-5}};
    for (const auto& level : levels) {
        const double n = computer.air_refrindex(level.height, 15, 1013.25, 0.55, 0);
        // At 32 km the density ratio is 1.3555e-2 / 1.22494, about 0.01107, so n - 1 should be
        // near 3.07e-6. Dividing by the expected value makes 5e-3 a relative bound of half a
        // percent at every height. At 80 km n - 1 is only about 4.2e-9, still far above the
        // rounding of a double near 1.
        EXPECT_NEAR((n - 1) / (0.000277117 * level.density / 1.2249404658855134), 1.0, 5e-3) << level.height;
    }
    // Exactly 1 above 100 km of geopotential height, h (1 - h / R).
    EXPECT_EQ(computer.air_refrindex(101.7, 15, 1013.25, 0.55, 0.8), 1.0);
    // The two heights enclose the limit: with R near 6370 km, h (1 - h / R) gives about 99.88 for
    // 101.5 km and about 100.08 for 101.7 km. Comparing 101.5 without the conversion would put it
    // above 100 and give exactly 1.
    EXPECT_GT(computer.air_refrindex(101.5, 15, 1013.25, 0.55, 0.8), 1.0);
    EXPECT_EQ(computer.air_refrindex(300.0, 15, 1013.25, 0.55, 0.8), 1.0);
    const VRTA2021NumericalComputer<long double> wide;
    // The suffix L keeps the decimal values from being rounded to double first; 15 is exact in
    // either type.
    EXPECT_EQ(wide.air_refrindex(101.7L, 15, 1013.25L, 0.55L, 0.8L), 1.0L);
    // The index falls with height and grows with humidity at the ground less
    // than with pressure.
    const double ground = computer.air_refrindex(0, 15, 1013.25, 0.55, 0.8);
    EXPECT_NEAR(ground - 1, 2.77e-4, 0.02e-4);
    EXPECT_LT(computer.air_refrindex(5, 15, 1013.25, 0.55, 0.8), ground);
    // The index at humidity 0.8 has to lie below that of dry air, so water vapour lowers it at
    // this wavelength.
    EXPECT_LT(ground, computer.air_refrindex(0, 15, 1013.25, 0.55, 0));
}

TEST_F(NumericalRefractionTest, EdgeCases)
{
    const auto model = configuredModel<RefractionVRTA2021Numerical>(numericalSection("Dopri8"));
    // The zenith: exactly 0, the position not read.
    const Observer centre(NaifIdBody(399), Frame(LocalCelestiodeticENU{}));
    // Exactly 0 and no error, although the observer at the Earth's centre has no celestiodetic
    // position. The call at 0.5 radians below fails for the same observer, which shows that the
    // zenith is answered before the position is read.
    EXPECT_EQ(model->compute(radiansOf(0), centre, engine, none).data(), 0.0);
    EXPECT_EQ(model->compute(radiansOfL(0), centre, engine, none).data(), 0.0L);
    EXPECT_EQ(runtimeErrorOf([&] { model->compute(radiansOf(0.5), centre, engine, none); }),
              "The observer should have a celestiodetic position");
    // The body is checked even at the zenith, so the early answer of 0 does not hide an observer
    // on another body.
    EXPECT_EQ(runtimeErrorOf([&] { model->compute(radiansOf(0), siteObserver(10, 0, NaifIdBody(301)), engine, none); }),
              "The observer should be located on Earth : computeRefraction");
    // A ray sent downwards ends below the sphere.
    EXPECT_TRUE(std::isnan(arcseconds(*model, 95)));
    EXPECT_TRUE(std::isnan(arcseconds(*model, 120)));
    // Above 120 km no step is made: nothing to refract.
    for (double height : {121.0, 130.0, 500.0})
        for (double z : {10.0, 60.0, 89.0})
            EXPECT_NEAR(arcseconds(*model, z, height), 0.0, 1e-6) << height << " " << z;
    // The stated limit is 180 degrees, so the rays at 95 and 120 degrees above lie within the
    // range of the model; they end as NaN and not as a refused argument.
    EXPECT_EQ(model->getMaximumIncludedZenithDistance().data(), 180.0);
}

TEST_F(NumericalRefractionTest, ConfigurationKeysAndIntegratorNames)
{
    // In the order loadConfig reads them, with the integrator last. For i = 6 the six numeric keys
    // are given and only the integrator is reported missing.
    const std::vector<std::string> keys = {"maxIteration", "tolerance",  "temperature", "pressure",
                                           "relativeHumidity", "waveLength", "integrator"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string section = "{";
        for (std::size_t k = 0; k < i; ++k)
            section += (k ? ", \"" : "\"") + keys[k] + "\": 1";
        section += "}";
        RefractionVRTA2021Numerical model;
        ConfigReader reader = readerOf({section.c_str()});
        EXPECT_EQ(runtimeErrorOf([&] { model.loadConfig(reader); }), missingKeyMessage(keys[i])) << section;
    }
    // Names have to match exactly: other capitals or a trailing blank are refused like an unknown
    // method, and the message quotes the name unchanged so that the blank can be seen.
    for (const char* name : {"dopri8", "Dopri8 ", "RK4", ""}) {
        RefractionVRTA2021Numerical model;
        ConfigReader reader = readerOf({numericalSection(name).c_str()});
        EXPECT_EQ(runtimeErrorOf([&] { model.loadConfig(reader); }),
                  std::string("VRTA2021NumericalComputer: Unknown integrator name '") + name + "'");
        // A refused name is not stored: the configuration still holds the value it had in the
        // newly built model.
        EXPECT_EQ(model.getAtmosphereConfig().integrator, "Dopri8");
    }
    // Bulirsch1966 and 0.7 are not the defaults, so the round trip cannot succeed by falling back
    // to Dopri8 or to the library wavelength.
    const auto model = configuredModel<RefractionVRTA2021Numerical>(numericalSection("Bulirsch1966", 0.7));
    ConfigWriter writer;
    model->saveConfig(writer);
    std::ostringstream text;
    text << writer;
    const auto again = configuredModel<RefractionVRTA2021Numerical>(text.str());
    EXPECT_EQ(again->getAtmosphereConfig().integrator, "Bulirsch1966");
    EXPECT_EQ(again->getAtmosphereConfig().waveLength, 0.7);
    // Equal to the last bit, which needs both the integrator and every number of the section to
    // survive saving.
    EXPECT_EQ(arcseconds(*again, 60), arcseconds(*model, 60));
}

TEST_F(NumericalRefractionTest, RegistryCreatesBothModelsFromTheLibrary)
{
    // The families not built here are stood in for by doubles.
    Ambrix loaded;
    // Has to come before loadConfig, because the library names models of those families too.
    registerLibraryDoubles(loaded);
    // No section is given for either refraction model, so the values checked below come from the
    // library chosen with "use".
    loaded.loadConfig(readerOf({R"({"use": "2021.0", "data": {}})"}));
    const auto& numerical =
        dynamic_cast<const RefractionVRTA2021Numerical&>(*loaded.getModel("Refraction-VRTA2021-Numerical").get());
    EXPECT_EQ(numerical.getAtmosphereConfig().integrator, "Dopri8");
    EXPECT_EQ(numerical.getAtmosphereConfig().waveLength, 100.0);
    const auto& trace =
        dynamic_cast<const RefractionHohenkerk1985&>(*loaded.getModel("Refraction-Hohenkerk-1985").get());
    EXPECT_EQ(trace.getAtmosphereConfig().exponentOfTemperature, 18.36);
    EXPECT_EQ(trace.getRefractionConfig().maxIteration, 10);

    // A second engine, so that the library models already loaded above play no part.
    Ambrix refused;
    registerLibraryDoubles(refused);
    EXPECT_EQ(runtimeErrorOf([&] {
                  // The section gives the integrator alone. The other keys have to come from the
                  // library, since maxIteration is read first and would otherwise be reported
                  // missing. The lambda covers both the load and getModel, so the test holds
                  // whichever of the two raises the error.
                  refused.loadConfig(readerOf(
                      {R"({"use": "2021.0", "data": {}, "Refraction-VRTA2021-Numerical": {"integrator": "Euler"}})"}));
                  refused.getModel("Refraction-VRTA2021-Numerical");
              }),
              "VRTA2021NumericalComputer: Unknown integrator name 'Euler'");
}

TEST_F(NumericalRefractionTest, ApparentFromTrueRoundTrips)
{
    for (const char* integrator : {"Dopri8", "Bulirsch1966"}) {
        // The same text goes into the section and through std::stod into the limit, so each model
        // is held to the tolerance it was given, in arcseconds.
        for (const char* tolerance : {"1", "1e-3"}) {
            const auto model =
                configuredModel<RefractionVRTA2021Numerical>(numericalSection(integrator, 0.55, tolerance));
            const double limit = std::stod(tolerance);
            const Observer observer = siteObserver(45, 0);
            for (double trueDeg : {0.0, 30.0, 60.0, 80.0, 86.0, 89.5}) {
                const double zTrue = trueDeg * degree;
                const double apparent =
                    model->computeApparentFromTrue(radiansOf(zTrue), observer, engine, none).data();
                // ASSERT ends the test at a value that is not finite, because the angle is put
                // back into compute right after.
                ASSERT_TRUE(std::isfinite(apparent)) << integrator << " " << trueDeg;
                // Going back through compute has to return the true angle. This is checked per
                // integrator, as the inversion relies on the refraction of that same integrator.
                const double back = apparent + model->compute(radiansOf(apparent), observer, engine, none).data();
                EXPECT_LE(std::fabs(back - zTrue) * arcsecondsPerRadian, limit) << integrator << " " << trueDeg;
            }
        }
    }
}

} // namespace
} // namespace ambrix::test

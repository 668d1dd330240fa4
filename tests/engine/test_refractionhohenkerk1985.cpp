// "Refraction-Hohenkerk-1985": against PAL's palRefro (the same ray trace with
// its own integration and vapour-pressure formula), the library-default
// values, the temperature exponent of the vapour pressure, the edge cases of
// the zenith and of an observer above the tropopause, the configuration keys
// and the inversion from true to apparent zenith distance.
#include "engine/refractionhohenkerk1985.h"

#include "refractionsites.h"
#include "longdoublenear.h"
#include "referencepackage.h"

#include <gtest/gtest.h>

#ifdef AMBRIX_HAVE_PAL
#include <star/pal.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

// The sites below fill this by position, so the order of the fields matters: {19.8, 4.2, -10, 620,
// 0.2} is latitude 19.8 degrees, 4.2 km, -10 Celsius, 620 hPa and 20 % humidity.
struct Weather {
    double latitude;    // degrees
    double height;      // km
    double temperature; // Celsius
    double pressure;    // hPa
    // Relative humidity as a fraction: 0.8 means 80 %, and 1.0 is saturated air.
    double humidity;
};

// Latitude and height are not part of the section; they reach the model through the observer of
// each call. The fixed lapse rate of 6.5 K per km has to match the 0.0065 K per metre given to
// palRefro. %.17g writes enough digits for a double to be read back unchanged.
std::string sectionOf(const Weather& w, double waveLength, double exponent = 18.36)
{
    // snprintf cuts a text that is too long instead of writing past the end, but a cut section is
    // no longer valid JSON, so the buffer has to grow if keys are added.
    char text[512];
    std::snprintf(text, sizeof text,
                  R"({"maxIteration": 10, "tolerance": 1, "temperature": %.17g, "pressure": %.17g,
                      "relativeHumidity": %.17g, "waveLength": %.17g, "tropopauseHeight": 11,
                      "negligibleRefractionHeight": 80, "temperatureLapseRateKelvinPerKm": 6.5,
                      "exponentOfTemperature": %.17g})",
                  w.temperature, w.pressure, w.humidity, waveLength, exponent);
    return text;
}

#ifdef AMBRIX_HAVE_PAL
// palRefro wants radians, metres, kelvin and a lapse rate per metre, so a site at 2.4 km and 5
// Celsius goes in as 2400 m and 278.15 K. Pressure, humidity and wavelength in micrometres pass
// unchanged. The result comes back in radians through the pointer.
double palArcseconds(const Weather& w, double waveLength, double zDeg)
{
    double ref = 0;
    palRefro(zDeg * degree, 1000 * w.height, w.temperature + 273.15, w.pressure, w.humidity, waveLength,
             w.latitude * degree, 0.0065, 1e-10, &ref);
    return ref * arcsecondsPerRadian;
}
#endif

// Weather shared by the tests of the library defaults. The expected arcseconds in
// LibraryDefaultsAtSeaLevel hold for these values only.
const Weather libraryWeather{45, 0, 15, 1013.25, 0.8};

class HohenkerkTest : public ::testing::Test {
protected:
    // Only latitude and height are taken from w. Temperature, pressure and humidity come from the
    // section the model was configured with, so a different w moves the observer but does not
    // change the weather.
    double arcseconds(const RefractionHohenkerk1985& model, const Weather& w, double zDeg)
    {
        return model.compute(radiansOf(zDeg * degree), siteObserver(w.latitude, w.height), engine, none).data() *
               arcsecondsPerRadian;
    }
    Ambrix engine;
    AppliedModel none;
};


// The largest difference to palRefro (arcseconds) at each zenith distance
// (degrees) over the sites and the optical wavelengths 0.4, 0.55 and 0.8 um.
// The two differ by their refractivity constants (287.604 against 287.6155,
// about 0.006" at 70 degrees in dry air) and by their vapour pressure at the
// observer (the temperature law against Gill's formula, up to 0.3 hPa more in
// cold saturated air).
void expectCloseToPal(const std::vector<Weather>& sites, const std::vector<std::pair<double, double>>& limits,
                      const char* title)
{
#ifndef AMBRIX_HAVE_PAL
    (void)sites;
    (void)limits;
    AMBRIX_SKIP_WITHOUT_REFERENCE("libstarlink-pal-dev is not installed: no comparison with palRefro (" << title
                                                                                                         << ")");
#else
    Ambrix engine;
    const AppliedModel none;
    // operator[] starts a missing entry at 0, so the first std::max works without a special case.
    // The double keys are taken unchanged from the limits table, so equal angles find the same
    // entry.
    std::map<double, double> largest;
    for (const Weather& w : sites) {
        for (double waveLength : {0.4, 0.55, 0.8}) {
            // Weather and wavelength belong to the configuration, so every pair of them needs its
            // own model; the zenith distances can share it.
            const auto model = configuredModel<RefractionHohenkerk1985>(sectionOf(w, waveLength));
            for (const auto& [z, limit] : limits) {
                const double ours =
                    model->compute(radiansOf(z * degree), siteObserver(w.latitude, w.height), engine, none).data() *
                    arcsecondsPerRadian;
                const double difference = ours - palArcseconds(w, waveLength, z);
                largest[z] = std::max(largest[z], std::fabs(difference));
                // EXPECT and not ASSERT: the whole grid runs even after a failure, and the maxima
                // printed below cover all of it.
                EXPECT_LE(std::fabs(difference), limit)
                    << "z " << z << " site h " << w.height << " T " << w.temperature << " P " << w.pressure
                    << " RH " << w.humidity << " lambda " << waveLength;
            }
        }
    }
    // Printed also when all limits hold, so that a growing difference can be seen before it
    // reaches its limit.
    for (const auto& [z, difference] : largest)
        std::printf("%s: largest difference to palRefro at z = %g deg: %.4f arcsec\n", title, z, difference);
#endif
}

TEST(HohenkerkAgainstPal, OpticalWavelengthsFromSeaLevelTo4km)
{
    // Nine sites from sea level to 4.2 km, with humidity from 0.2 to 1. With the three wavelengths
    // this makes 27 comparisons at each zenith distance. The limits widen towards the horizon,
    // where the refraction itself grows steeply.
    const std::vector<Weather> sites = {
        {0, 0, 30, 1020, 1.0},   {45, 0, 15, 1013.25, 0.8}, {-60, 0, -10, 1000, 0.2},  {20, 0.5, 25, 955, 0.6},
        {30, 1.5, 10, 850, 0.4}, {-30, 2.4, 5, 760, 0.3},   {19.8, 4.2, -10, 620, 0.2}, {-24.6, 2.6, 0, 745, 1.0},
        {52, 0.1, 5, 1015, 0.9},
    };
    expectCloseToPal(sites,
                     {{5, 0.01}, {20, 0.01}, {45, 0.01}, {60, 0.01}, {70, 0.01}, {75, 0.02}, {80, 0.02}, {85, 0.05}},
                     "sites");
}

// Kept apart from the other sites because the two vapour pressure formulas differ most here. From
// 70 degrees on the limits are wider than above, for example 0.035 instead of 0.02 arcseconds at
// 80 degrees.
TEST(HohenkerkAgainstPal, ColdSaturatedAir)
{
    const std::vector<Weather> sites = {{52, 0.1, -5, 1015, 0.9}, {45, 0, -10, 1013, 1.0}, {60, 1.0, -10, 900, 1.0}};
    expectCloseToPal(sites, {{20, 0.005}, {45, 0.01}, {70, 0.02}, {80, 0.035}, {85, 0.07}}, "cold saturated air");
}

TEST_F(HohenkerkTest, LibraryDefaultsAtSeaLevel)
{
    // The wavelength of 100 is the library default, which the registry test of the numerical model
    // reads back as well. The bound of 0.0005 fixes the two values below to their third decimal.
    const auto model = configuredModel<RefractionHohenkerk1985>(sectionOf(libraryWeather, 100));
    EXPECT_NEAR(arcseconds(*model, libraryWeather, 45), 55.985, 0.0005);
    EXPECT_NEAR(arcseconds(*model, libraryWeather, 80), 306.818, 0.0005);
    // Steep towards the horizon, and the integration still runs there.
    const double horizon = arcseconds(*model, libraryWeather, 90);
    // 1800 to 2400 arcseconds are 30 to 40 arcminutes, a wide bracket that only shows that the
    // value at the horizon is finite and of the right size.
    EXPECT_GT(horizon, 1800);
    EXPECT_LT(horizon, 2400);
#ifdef AMBRIX_HAVE_PAL
    // PAL takes its radio formulas from 100 micrometres on.
    for (double z : {10.0, 30.0, 45.0, 60.0, 70.0, 80.0})
        EXPECT_NEAR(arcseconds(*model, libraryWeather, z), palArcseconds(libraryWeather, 99.9, z), 0.003) << z;
#else
    AMBRIX_SKIP_WITHOUT_REFERENCE("libstarlink-pal-dev is not installed: no comparison with palRefro at the "
                                  "library defaults (the checks above ran)");
#endif
}

// The two models differ only in the exponent, 18.36 against 19. The difference is taken as steeper
// minus standard, so the negative sign is part of what is tested.
TEST_F(HohenkerkTest, TemperatureExponentAlsoSetsTheVapourPressure)
{
    const auto standard = configuredModel<RefractionHohenkerk1985>(sectionOf(libraryWeather, 100));
    const auto steeper = configuredModel<RefractionHohenkerk1985>(sectionOf(libraryWeather, 100, 19));
    // More vapour at the observer lowers the index: 0.065" less at 80 degrees.
    EXPECT_NEAR(arcseconds(*steeper, libraryWeather, 80) - arcseconds(*standard, libraryWeather, 80), -0.065, 0.002);
    // Without water vapour the exponent plays no part.
    Weather dry = libraryWeather;
    // At zero humidity both models have to give exactly the same number. EXPECT_EQ would show the
    // exponent entering the result anywhere else, even at the level of rounding.
    dry.humidity = 0;
    const auto dryStandard = configuredModel<RefractionHohenkerk1985>(sectionOf(dry, 0.55));
    const auto drySteeper = configuredModel<RefractionHohenkerk1985>(sectionOf(dry, 0.55, 19));
    EXPECT_EQ(arcseconds(*dryStandard, dry, 80), arcseconds(*drySteeper, dry, 80));
}

// The weather in the section and the observer built below both describe the site at latitude 30
// and 1.5 km, and have to be changed together.
TEST_F(HohenkerkTest, LongDoubleFormFollowsTheDoubleForm)
{
    const auto model = configuredModel<RefractionHohenkerk1985>(sectionOf({30, 1.5, 10, 850, 0.4}, 0.55));
    const Observer observer = siteObserver(30, 1.5);
    // Radians, up to the double nearest to a quarter turn, which is the horizon.
    for (double z : {0.1, 0.5, 1.0, 1.3, 1.5, 1.5707963267948966}) {
        const double single = model->compute(radiansOf(z), observer, engine, none).data();
        const long double wide = model->compute(radiansOfL(z), observer, engine, none).data();
        // The bound is 1e-13 radians for small refractions and grows with larger ones: a
        // refraction of 0.01 gives max(1, 10), so 1e-12.
        EXPECT_NEAR_LD(wide, (long double)single, 1e-13L * std::max(1.0, single * 1e3)) << z;
    }
}

TEST_F(HohenkerkTest, ZenithGivesZeroWithoutReadingThePosition)
{
    const auto model = configuredModel<RefractionHohenkerk1985>(sectionOf(libraryWeather, 0.55));
    // The Earth's centre passes the observer check but has no celestiodetic position.
    const Observer centre(NaifIdBody(399), Frame(LocalCelestiodeticENU{}));
    EXPECT_EQ(model->compute(radiansOf(0), centre, engine, none).data(), 0.0);
    EXPECT_EQ(model->compute(radiansOfL(0), centre, engine, none).data(), 0.0L);
    // The same observer fails at 0.5 radians, which proves that its position really is missing and
    // that the zeros above come from leaving before it is read.
    EXPECT_EQ(runtimeErrorOf([&] { model->compute(radiansOf(0.5), centre, engine, none); }),
              "The observer should have a celestiodetic position");
    // The observer check still comes first.
    EXPECT_EQ(runtimeErrorOf([&] { model->compute(radiansOf(0), siteObserver(10, 0, NaifIdBody(301)), engine, none); }),
              "The observer should be located on Earth : computeRefraction");
    // The body is right here and only the frame is wrong, so the second check is the one that
    // answers. Both checks run at zenith distance 0, ahead of the early return.
    EXPECT_EQ(runtimeErrorOf([&] {
                  model->compute(radiansOf(0), siteObserver(10, 0, NaifIdBody(399), Frame(BCRF{})), engine, none);
              }),
              "The frame of the observer should be a celestiodetic frame : computeRefraction");
}

// The section puts the tropopause at 11 km and the end of the refraction at 80 km, so the heights
// cover the layer between them and, with 90 km, the space above both. What is refused is an
// exception or an infinity; NaN is an accepted answer.
TEST_F(HohenkerkTest, ObserverAboveTheTropopauseGivesANumberOrNaN)
{
    const auto model = configuredModel<RefractionHohenkerk1985>(sectionOf({10, 12, -50, 190, 0.1}, 0.55));
    for (double height : {11.5, 12.0, 30.0, 90.0}) {
        for (double z : {0.3, 1.0, 1.5}) {
            double value = 0;
            // z is in radians here, while the helper takes degrees and multiplies by degree, hence
            // the division.
            EXPECT_NO_THROW(value = arcseconds(*model, {10, height, -50, 190, 0.1}, z / degree)) << height;
            EXPECT_TRUE(std::isfinite(value) || std::isnan(value)) << height << " " << z;
            long double wide = 0;
            EXPECT_NO_THROW(wide = model->compute(radiansOfL(z), siteObserver(10, height), engine, none).data());
            EXPECT_TRUE(std::isfinite(wide) || std::isnan(wide));
        }
    }
}

TEST_F(HohenkerkTest, MissingKeysFailInFieldOrder)
{
    // The order has to be the one in which loadConfig reads the keys. A new key belongs at its
    // reading position, otherwise the loop expects the wrong name.
    const std::vector<std::string> keys = {"maxIteration",
                                           "tolerance",
                                           "temperature",
                                           "pressure",
                                           "relativeHumidity",
                                           "waveLength",
                                           "tropopauseHeight",
                                           "negligibleRefractionHeight",
                                           "temperatureLapseRateKelvinPerKm",
                                           "exponentOfTemperature"};
    // Only the keys before the i-th one are given: the i-th is reported missing.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // For i = 2 this builds {"maxIteration": 1, "tolerance": 1}, and the error has to name
        // "temperature". For i = 0 the section is empty.
        std::string section = "{";
        for (std::size_t k = 0; k < i; ++k)
            section += (k ? ", \"" : "\"") + keys[k] + "\": 1";
        section += "}";
        RefractionHohenkerk1985 model;
        ConfigReader reader = readerOf({section.c_str()});
        EXPECT_EQ(runtimeErrorOf([&] { model.loadConfig(reader); }), missingKeyMessage(keys[i])) << section;
    }
}

TEST_F(HohenkerkTest, SavedSectionLoadsTheSameModel)
{
    // 0.65 and 19.5 differ from the library values 100 and 18.36, so a key lost on saving could
    // not pass unnoticed by falling back to its default.
    const auto model = configuredModel<RefractionHohenkerk1985>(sectionOf({30, 1.5, 10, 850, 0.4}, 0.65, 19.5));
    ConfigWriter writer;
    model->saveConfig(writer);
    std::ostringstream text;
    text << writer;
    const auto again = configuredModel<RefractionHohenkerk1985>(text.str());
    const RefractionHohenkerk1985ConfigData& a = model->getAtmosphereConfig();
    const RefractionHohenkerk1985ConfigData& b = again->getAtmosphereConfig();
    EXPECT_EQ(b.pressure, a.pressure);
    EXPECT_EQ(b.waveLength, 0.65);
    EXPECT_EQ(b.exponentOfTemperature, 19.5);
    const Weather w{30, 1.5, 10, 850, 0.4};
    // Exact equality: the saved text has to carry enough digits for every value that enters the
    // ray trace to be read back unchanged.
    EXPECT_EQ(arcseconds(*again, w, 70), arcseconds(*model, w, 70));
}

TEST_F(HohenkerkTest, ApparentFromTrueRoundTrips)
{
    // The tolerance is kept as text because it goes into the section as it stands; std::stod turns
    // the same text into the limit in arcseconds.
    for (const char* tolerance : {"1", "1e-3"}) {
        std::string section = sectionOf(libraryWeather, 0.55);
        // 14 is the length of the text "tolerance": 1 with its quotes, and it has to match the
        // spelling in sectionOf. If find gave npos, replace would throw std::out_of_range.
        section.replace(section.find("\"tolerance\": 1"), 14, std::string("\"tolerance\": ") + tolerance);
        const auto model = configuredModel<RefractionHohenkerk1985>(section);
        const double limit = std::stod(tolerance);
        const Observer observer = siteObserver(45, 0);
        // 90.4 degrees lies 1440 arcseconds below the horizon, less than the horizontal
        // refraction, so the body is still seen. At 91 degrees, 3600 arcseconds below, it is not,
        // and the result is NaN.
        for (double trueDeg : {0.0, 20.0, 45.0, 70.0, 80.0, 85.0, 89.0, 90.0, 90.4}) {
            const double zTrue = trueDeg * degree;
            const double apparent = model->computeApparentFromTrue(radiansOf(zTrue), observer, engine, none).data();
            ASSERT_TRUE(std::isfinite(apparent)) << trueDeg;
            // compute takes the apparent zenith distance, so adding its result to the apparent
            // angle has to give the true one back. This tests the inversion without a reference
            // value.
            const double back = apparent + model->compute(radiansOf(apparent), observer, engine, none).data();
            EXPECT_LE(std::fabs(back - zTrue) * arcsecondsPerRadian, limit) << trueDeg;
            const long double wide =
                model->computeApparentFromTrue(radiansOfL(zTrue), observer, engine, none).data();
            // Each form stops by the same tolerance and may end at a slightly different angle, so
            // they are compared within the limit and not for equality.
            EXPECT_LE(std::fabs(double(wide) - apparent) * arcsecondsPerRadian, limit) << trueDeg;
        }
        // Farther below the horizon than the horizontal refraction: not visible.
        EXPECT_TRUE(std::isnan(
            model->computeApparentFromTrue(radiansOf(91.0 * degree), observer, engine, none).data()));
    }
}

} // namespace
} // namespace ambrix::test

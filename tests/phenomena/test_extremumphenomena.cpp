// The distance, latitude, equation-of-time and elongation extrema on DE405
// against Skyfield on the same file (reference/make_extremum_references.py).
#include "extremumsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

// Each .inc file holds only the rows of its table and is pasted between the braces at compile
// time, so it must remain a valid initializer list of ReferenceExtremum.
const std::vector<ReferenceExtremum> kLunarApsides{
#include "reference/lunarapsidesreference.inc"
};
const std::vector<ReferenceExtremum> kSolarApsides{
#include "reference/solarapsidesreference.inc"
};
const std::vector<ReferenceExtremum> kSunDeclination{
#include "reference/sundeclinationreference.inc"
};
const std::vector<ReferenceExtremum> kMoonLatitude{
#include "reference/moonlatitudereference.inc"
};
const std::vector<ReferenceExtremum> kEquationOfTime{
#include "reference/equationoftimereference.inc"
};
const std::vector<ReferenceExtremum> kMercuryElongation{
#include "reference/mercuryelongationreference.inc"
};
const std::vector<ReferenceExtremum> kVenusElongation{
#include "reference/venuselongationreference.inc"
};

class ExtremumTest : public SuiteEngine<&makeExtremumEngine> {};

using D = DistancePhenomena;
using L = LatitudePhenomena;
using E = EquationOfTimePhenomena;
using G = ElongationPhenomena;

const Observer kGeocentre(NaifIdBody(399), Frame(BCRF{}));

// A range rate of zero marks the same instant as an extremum of the distance. Near it the distance
// changes only with the square of the time offset, so an event may be up to 3 s off while its
// distance still agrees to 1e-3 km.
TEST_F(ExtremumTest, LunarPerigeesAndApogeesAreSkyfieldsRangeRateZeros)
{
    const auto found = engine->getDistancePhenomena(k1960, k2060, NaifIdBody(301), kGeocentre, {D::Minimum, D::Maximum},
                                                    kPrecision, lightTimeModels(*engine));
    const Agreement worst = expectOneToOne(found, kLunarApsides, 3.0, 1e-3);
    // The worst differences go into the XML report of GoogleTest, where a drift towards the limits
    // can be seen while the test still passes.
    RecordProperty("worst_seconds", std::to_string(worst.seconds));
    RecordProperty("worst_km", std::to_string(worst.value));
}

TEST_F(ExtremumTest, PerihelionAndAphelionOfTheEarthAreSkyfieldsRangeRateZeros)
{
    // The target is the Sun seen from the Earth: the minima are the Earth's perihelia and the
    // maxima its aphelia.
    const auto found = engine->getDistancePhenomena(k1960, k2060, NaifIdBody(10), kGeocentre, {D::Minimum, D::Maximum},
                                                    kPrecision, lightTimeModels(*engine));
    // One perihelion and one aphelion a year over 100 years make 200 rows; this checks the
    // reference table, not the search.
    ASSERT_EQ(kSolarApsides.size(), 200u);
    const Agreement worst = expectOneToOne(found, kSolarApsides, 10.0, 1e-3);
    RecordProperty("worst_seconds", std::to_string(worst.seconds));
    RecordProperty("worst_km", std::to_string(worst.value));
}

TEST_F(ExtremumTest, DistanceIgnoresRefractionAndTheObserversFrame)
{
    const JulianDay<double, TT> t0 = ttDay(2459580.0, 0.5), t1 = ttDay(2459640.0, 0.5);
    const auto plain = engine->getDistancePhenomena(t0, t1, NaifIdBody(301), kGeocentre, {D::Minimum, D::Maximum},
                                                    kPrecision, eventModels(*engine));
    // Sixty days hold at least two perigees and two apogees, as the Moon takes some 27.6 days from
    // perigee to perigee. This list is not compared with the other two: at a place on the surface
    // the Earth's rotation also changes the distance during the day.
    ASSERT_GE(plain.size(), 4u);
    const Observer enu(Place(earthPlace(2.3, 48.8, 0.1)), Frame(LocalCelestiodeticENU{}));
    const Observer topocentre(Place(earthPlace(2.3, 48.8, 0.1)), Frame(GCRF{}));
    // This call and the next differ in both frame and refraction, while the place is the same.
    // Refraction bends the apparent direction and must not reach the distance.
    const auto inEnu = engine->getDistancePhenomena(t0, t1, NaifIdBody(301), enu, {D::Minimum, D::Maximum},
                                                    kPrecision, refractedModels(*engine));
    const auto inGcrf = engine->getDistancePhenomena(t0, t1, NaifIdBody(301), topocentre, {D::Minimum, D::Maximum},
                                                     kPrecision, eventModels(*engine));
    ASSERT_EQ(inEnu.size(), inGcrf.size());
    for (std::size_t i = 0; i < inEnu.size(); ++i) {
        EXPECT_EQ(std::get<1>(inEnu[i]), std::get<1>(inGcrf[i]));
        EXPECT_NEAR(secondsBetween(std::get<0>(inEnu[i]), std::get<0>(inGcrf[i])), 0.0, 0.2) << i;
        EXPECT_NEAR(std::get<2>(inEnu[i]).data(), std::get<2>(inGcrf[i]).data(), 1e-6) << i;
    }
}

TEST_F(ExtremumTest, DeclinationOfTheSunAndEclipticLatitudeOfTheMoonAsSkyfield)
{
    // The latitude is measured in the observer's frame: with GCRF it is the declination, and with
    // EclipticJ2000 below, the ecliptic latitude.
    const auto sun = engine->getLatitudePhenomena(k2000, k2010, NaifIdBody(10), Observer(NaifIdBody(399), Frame(GCRF{})),
                                                  {L::Minimum, L::Maximum}, kPrecision, eventModels(*engine));
    const Agreement s = expectOneToOne(sun, kSunDeclination, 60.0, 1e-8);
    // Two solstices a year over ten years give 20 events. The two values read below are the Sun's
    // greatest declinations, 0.409 rad or about 23.4 degrees either side of the equator.
    ASSERT_EQ(sun.size(), 20u);
    EXPECT_EQ(std::get<1>(sun[0]), L::Maximum); // the June solstice of 2000
    EXPECT_NEAR(std::get<2>(sun[0]).data(), 0.409, 1e-3);
    EXPECT_NEAR(std::get<2>(sun[1]).data(), -0.409, 1e-3);
    // The value limit for the Moon is 1e-6 rad against 1e-8 for the Sun, since a frame difference
    // of 0.04 arcseconds is already about 1.9e-7 rad.
    const auto moon =
        engine->getLatitudePhenomena(k2000, k2010, NaifIdBody(301), Observer(NaifIdBody(399), Frame(EclipticJ2000{})),
                                     {L::Minimum, L::Maximum}, kPrecision, eventModels(*engine));
    // Skyfield's J2000 ecliptic differs from the frame's by up to 0.04".
    const Agreement m = expectOneToOne(moon, kMoonLatitude, 60.0, 1e-6);
    RecordProperty("sun_worst_seconds", std::to_string(s.seconds));
    RecordProperty("moon_worst_seconds", std::to_string(m.seconds));
}

TEST_F(ExtremumTest, ElevationExtremaAreAirless)
{
    const Observer enu(Place(earthPlace(2.3, 48.8, 0.1)), Frame(LocalCelestiodeticENU{}));
    const JulianDay<double, TT> t1 = k2000 + ScalarQuantity<double, Day>(200.0, Day());
    const auto airless =
        engine->getLatitudePhenomena(k2000, t1, NaifIdBody(10), enu, {L::Minimum, L::Maximum}, kPrecision,
                                     eventModels(*engine));
    const auto refracted =
        engine->getLatitudePhenomena(k2000, t1, NaifIdBody(10), enu, {L::Minimum, L::Maximum}, kPrecision,
                                     refractedModels(*engine));
    ASSERT_FALSE(airless.empty());
    ASSERT_EQ(airless.size(), refracted.size());
    for (std::size_t i = 0; i < airless.size(); ++i) {
        // Dates and values are compared exactly. A trace of refraction in the searched function
        // would alter the elevation, so equality shows that the refraction model is left out, not
        // just that its effect is small.
        EXPECT_TRUE(std::get<0>(airless[i]) == std::get<0>(refracted[i])) << i;
        EXPECT_EQ(std::get<2>(airless[i]).data(), std::get<2>(refracted[i]).data()) << i;
        EXPECT_LE(std::abs(std::get<2>(airless[i]).data()), M_PI / 2);
    }
}

// The equation of time is compared as an angle: the value limit of 1e-5 rad is about 0.14 s of
// time (1e-5 x 86400 / 2 pi).
TEST_F(ExtremumTest, EquationOfTimeExtremaAsSkyfield)
{
    const AppliedModel models =
        namedModels(*engine, {"OrientationBody-Collection", kTTmTDB, kUT1mTT, "Aberration-LightTime-Newton",
                              "Aberration-LightDeflection-Relativity1", "Aberration-ProperDirection-Relativity1",
                              "EquationOfTime-Hughes1989"});
    // One to one: no event at UT1 midnight or at the wrap of the right ascension.
    const auto found = engine->getEquationOfTimePhenomena(k1960, k2060, Observer(NaifIdBody(399), Frame(GCRF{})),
                                                          {E::Minimum, E::Maximum}, kPrecision, models);
    // The values differ by up to 7e-6 rad: the test engine's UT1-TT is a
    // fixed difference, Skyfield's follows the Earth's rotation.
    const Agreement worst = expectOneToOne(found, kEquationOfTime, 60.0, 1e-5);
    RecordProperty("worst_seconds", std::to_string(worst.seconds));
}

TEST_F(ExtremumTest, EquationOfTimeNamesTheMissingModelsInOrder)
{
    const std::vector<std::string> all{"EquationOfTime-Hughes1989", "OrientationBody-Collection", kUT1mTT,
                                       "Aberration-ProperDirection-Relativity1"};
    const char* messages[] = {"A EquationOfTime model should be provided.", "A OrientationBody model should be provided.",
                              "A TimeScale-UT1mTT model should be provided.",
                              "A Light Aberration model is required for the equation of time."};
    for (std::size_t missing = 0; missing < all.size(); ++missing) {
        std::vector<std::string> names{kTTmTDB, "Aberration-LightTime-Newton"};
        for (std::size_t j = 0; j < all.size(); ++j)
            if (j > missing)
                names.push_back(all[j]);
        // The models before the missing one are present, those after absent:
        // the first missing one is named.
        std::vector<std::string> present{kTTmTDB, "Aberration-LightTime-Newton"};
        // With missing = 2 the first two names are present, while kUT1mTT and the proper direction
        // are absent, and messages[2] about UT1mTT is expected. With missing = 0 all four are
        // absent.
        for (std::size_t j = 0; j < missing; ++j)
            present.push_back(all[j]);
        try {
            engine->getEquationOfTimePhenomena(k2000, k2000 + ScalarQuantity<double, Day>(30.0, Day()),
                                               Observer(NaifIdBody(399), Frame(GCRF{})), {E::Minimum}, kPrecision,
                                               namedModels(*engine, present));
            ADD_FAILURE() << "no failure without " << all[missing];
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), messages[missing]);
        }
    }
}

TEST_F(ExtremumTest, GreatestElongationsOfMercuryAndVenusAsSkyfield)
{
    const ScalarQuantity<double, Day> oneDay(1.0, Day());
    const Observer geocentre(NaifIdBody(399), Frame(GCRF{}));
    for (const auto& [code, reference] : {std::pair{199, &kMercuryElongation}, std::pair{299, &kVenusElongation}}) {
        // Only maxima are asked for, so the conjunctions, where the elongation is least, do not
        // appear. The one-day step comes from the caller, whereas the distance and latitude calls
        // take none.
        const auto found = engine->getElongationPhenomena(k1960, k2060, Place(NaifIdBody(code)), Place(NaifIdBody(10)),
                                                          geocentre, {G::Maximum}, oneDay, kPrecision,
                                                          eventModels(*engine));
        // The elongations are in degrees, so 0.1 / 3600 allows a tenth of an arcsecond, and the
        // factor 3600 below turns the worst value back into arcseconds.
        const Agreement worst = expectOneToOne(found, *reference, 10.0, 0.1 / 3600);
        RecordProperty(std::to_string(code) + "_worst_seconds", std::to_string(worst.seconds));
        RecordProperty(std::to_string(code) + "_worst_arcsec", std::to_string(worst.value * 3600));
    }
}

TEST_F(ExtremumTest, ElongationIgnoresTheOrderOfThePlacesAndTheObserversFrame)
{
    const ScalarQuantity<double, Day> oneDay(1.0, Day());
    const JulianDay<double, TT> t1 = k2000 + ScalarQuantity<double, Day>(800.0, Day());
    const AppliedModel models = eventModels(*engine);
    const Place mercury(NaifIdBody(199)), sun(NaifIdBody(10));
    const auto reference = engine->getElongationPhenomena(k2000, t1, mercury, sun, Observer(NaifIdBody(399), GCRF{}),
                                                          {G::Minimum, G::Maximum}, oneDay, kPrecision, models);
    // Mercury returns to the same place relative to the Sun and the Earth after about 116 days, so
    // 800 days cover nearly seven rounds, with two maxima and two minima in each.
    ASSERT_GT(reference.size(), 10u);
    const auto swapped = engine->getElongationPhenomena(k2000, t1, sun, mercury, Observer(NaifIdBody(399), GCRF{}),
                                                        {G::Minimum, G::Maximum}, oneDay, kPrecision, models);
    ASSERT_EQ(swapped.size(), reference.size());
    // Swapping the places must give the same bits, so the angle has to be computed in a way that
    // is symmetric in its two arguments.
    for (std::size_t i = 0; i < reference.size(); ++i) {
        EXPECT_TRUE(std::get<0>(swapped[i]) == std::get<0>(reference[i])) << i;
        EXPECT_EQ(std::get<2>(swapped[i]).data(), std::get<2>(reference[i]).data()) << i;
    }
    for (const Frame& frame : {Frame(EclipticJ2000{}), Frame(TrueOfDate{}), Frame(BCRF{})}) {
        const auto other = engine->getElongationPhenomena(k2000, t1, mercury, sun, Observer(NaifIdBody(399), frame),
                                                          {G::Minimum, G::Maximum}, oneDay, kPrecision, models);
        ASSERT_EQ(other.size(), reference.size());
        for (std::size_t i = 0; i < reference.size(); ++i) {
            EXPECT_EQ(std::get<1>(other[i]), std::get<1>(reference[i])) << i;
            // A rotation of the axes changes the rounding of the angle. Since the curve is flat at
            // an extremum, a tiny change in value moves the located date much more, so the dates
            // are allowed 1 s but the values only 1e-9.
            EXPECT_NEAR(secondsBetween(std::get<0>(other[i]), std::get<0>(reference[i])), 0.0, 1.0) << i;
            EXPECT_NEAR(std::get<2>(other[i]).data(), std::get<2>(reference[i]).data(), 1e-9) << i;
        }
    }
}

} // namespace
} // namespace ambrix::test

// The Sun-depression criterion and the Schaefer criterion on given
// elevations, magnitudes, air masses and elongations: the limit table, the
// rules in their order (which question fails first), every photometric
// number of the method, and the configuration.
#include "visibilitysupport.h"

#include "../support/exceptiontext.h"
#include "config/configwriter.h"
#include "engine/refractionclosedforms.h"
#include "phenomena/visibilitybelokrylov2011.h"
#include "phenomena/visibilityschaefer1993.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace ambrix::test {
namespace {

// The same NAIF numbers, as strings, key the stub's tables: "499" for a single body and "499-10"
// for an elongation, target first.
const Place kMars(NaifIdBody(499));
const Place kSun(NaifIdBody(10));
const Place kMoon(NaifIdBody(301));

// The tolerance scales with the expected value, so an expected 0 would demand an exact match. A
// NaN result fails. The 1e-15 used below leaves room for just a few rounding steps of a double.
void expectRelative(double value, double expected, double tolerance, const std::string& what)
{
    EXPECT_NEAR(value, expected, std::abs(expected) * tolerance) << what;
}

// ---- Sun depression from magnitude

constexpr const char* kBelokrylovLibrary = R"({"extinctionCoefficient": 0.25})";

// hT and hS are the elevations of target and Sun in degrees, m is the target's magnitude, and the
// elongation is the angle between target and Sun.
struct DepressionCase {
    const char* layer;
    double hT, hS, m, airMass, elongation;
    bool visible;
};

TEST(VisibilityBelokrylov2011, FollowsTheLimitTable)
{
    const char* k35 = R"({"extinctionCoefficient": 0.35})";
    // Most rows come in pairs that bracket the limit L, which the Sun's elevation must not exceed.
    // Up to magnitude 4.2, L = -2.47 - 1.23 * m; just above it L drops from -7.636 to about
    // -12.142. Below 40 degrees of target elevation m first grows by k * X - 0.25: with k = 0.35
    // and X = 1.5 that is 0.275, so L = -2.47 - 1.23 * 1.275 = -4.03825. Below 58 degrees of
    // elongation L falls by 0.0338 per degree: 28 * 0.0338 = 0.9464 at E = 30.
    const DepressionCase cases[] = {
        {"{}", 50, -7.635, 4.2, 1, 90, false}, // L = -7.636
        {"{}", 50, -7.637, 4.2, 1, 90, true},
        {"{}", 50, -12.14, 4.2000001, 1, 90, false}, // L ~ -12.142
        {"{}", 50, -12.15, 4.2000001, 1, 90, true},
        {"{}", 50, -3.69, 1, 1, 90, false}, // L = -3.7
        {"{}", 50, -3.71, 1, 1, 90, true},
        {"{}", 50, -17.42, 5, 1, 90, false}, // L ~ -17.43
        {"{}", 50, -17.44, 5, 1, 90, true},
        {"{}", 50, -17.99, 30, 1, 90, false}, // L ~ -182.68: only astronomical night
        {"{}", 50, -18, 30, 1, 90, true},
        {"{}", 50, -2.46, 0, 1, 58, false}, // E = 58 leaves L = -2.47
        {"{}", 50, -2.48, 0, 1, 58, true},
        {"{}", 50, -4.64, 1, 1, 30, false}, // L ~ -4.6464
        {"{}", 50, -4.65, 1, 1, 30, true},
        {"{}", 50, -3.71, 1, 1, 180, true}, // opposite the Sun: not lowered
        {"{}", 0, -10, -4, 1, 90, false},   // on the horizon
        {"{}", 5, 0, -4, 1, 90, true},      // the Sun on the horizon, L ~ 2.45
        {"{}", 5, 0.01, -4, 1, 90, false},
        {"{}", 40, -3.9, 1, 3, 90, true},   // at 40 degrees no extinction: L = -3.7
        {"{}", 39.9, -3.9, 1, 3, 90, false}, // m + 0.5: L = -4.315
        {k35, 39.9, -4.03, 1, 1.5, 90, false}, // m + 0.275: L = -4.03825
        {k35, 39.9, -4.04, 1, 1.5, 90, true},
        {k35, 39.9, -3.82, 1, 1, 90, false}, // m + 0.1: L = -3.823
        {k35, 39.9, -3.83, 1, 1, 90, true},
    };
    for (const DepressionCase& c : cases) {
        StubInputs inputs;
        inputs.elevation = {{"499", c.hT}, {"10", c.hS}};
        inputs.magnitudes = {{"499", c.m}};
        inputs.airMasses = {{"499", c.airMass}};
        inputs.elongations = {{"499-10", c.elongation}};
        EXPECT_EQ(configured<VisibilityBelokrylov2011>(kBelokrylovLibrary, c.layer)
                      .decide(j2000(), kMars, berlin(), inputs, refracted()),
                  c.visible)
            << c.layer << " hT " << c.hT << " hS " << c.hS << " m " << c.m << " X " << c.airMass << " E "
            << c.elongation;
    }
}

TEST(VisibilityBelokrylov2011, AsksTheMagnitudeOnlyWhenTheFirstRulesLeaveItOpen)
{
    // The magnitude is set to fail, so an answer of visible or not visible proves that it was not
    // asked. A Sun at -18 settles the matter as visible, a target below the horizon or a Sun above
    // it as not visible; at -17 the limit is needed and the failure comes through.
    const auto model = configured<VisibilityBelokrylov2011>(kBelokrylovLibrary, "{}");
    struct Open {
        double hT, hS;
        const char* outcome;
    };
    for (const Open& o : {Open{10, -18, "visible"}, Open{-1, -10, "not visible"}, Open{10, 1, "not visible"},
                          Open{10, -17, "no magnitude"}}) {
        StubInputs inputs;
        inputs.elevation = {{"499", o.hT}, {"10", o.hS}};
        inputs.elongations = {{"499-10", 90}};
        inputs.failures = {{"magnitude 499", "no magnitude"}};
        std::string outcome;
        // Folding the exception text into the outcome lets one table hold both decisions and
        // failures.
        try {
            outcome = model.decide(j2000(), kMars, berlin(), inputs, refracted()) ? "visible" : "not visible";
        } catch (const std::exception& e) {
            outcome = e.what();
        }
        EXPECT_EQ(outcome, o.outcome) << o.hT << " " << o.hS;
        // The elongation is asked on every call, before any rule.
        EXPECT_EQ(inputs.log.at(2), "elongation 499-10");
    }
    // The air mass only below 40 degrees.
    StubInputs high;
    // The air mass is set to fail, so success at exactly 40 degrees shows that it was not
    // requested: magnitude 1 gives L = -3.7 and the Sun at -10 is below it. At 39 the same stub
    // has to fail.
    high.elevation = {{"499", 40}, {"10", -10}};
    high.magnitudes = {{"499", 1}};
    high.elongations = {{"499-10", 90}};
    high.failures = {{"airmass 499", "no air mass"}};
    EXPECT_TRUE(model.decide(j2000(), kMars, berlin(), high, refracted()));
    high.elevation["499"] = 39;
    EXPECT_EQ(errorOf([&] { model.decide(j2000(), kMars, berlin(), high, refracted()); }), "no air mass");
}

TEST(VisibilityBelokrylov2011, TakesTheAirlessSunWithoutItsHorizonRule)
{
    const auto model = configured<VisibilityBelokrylov2011>(kBelokrylovLibrary, "{}");
    StubInputs inputs;
    // No magnitude is supplied: the airless Sun at -20 lies below -18, which decides before the
    // magnitude matters.
    inputs.elevation = {{"499", 10}, {"10", kNaN}};
    inputs.airlessElevation = {{"10", -20}};
    inputs.elongations = {{"499-10", 90}};
    EXPECT_TRUE(model.decide(j2000(), kMars, berlin(), inputs, refracted()));
    // A target without an elevation is not visible, even though the Sun at -20 would satisfy the
    // night rule.
    StubInputs lost;
    lost.elevation = {{"499", kNaN}, {"10", -20}};
    lost.elongations = {{"499-10", 90}};
    EXPECT_FALSE(model.decide(j2000(), kMars, berlin(), lost, refracted()));
    // The Sun as target: no elongation asked, never visible.
    StubInputs sun;
    sun.elevation = {{"10", -5}};
    EXPECT_FALSE(model.decide(j2000(), kSun, berlin(), sun, refracted()));
    EXPECT_EQ(sun.log.size(), 2u);
    // The observer stands in the right place, so the frame alone causes the refusal.
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  model.decide(j2000(), kMars, Observer(berlin().getPlace(), Frame(BCRF{})), sun, refracted());
              }),
              "The frame of the observer should be a celestiodetic frame : Ambrix::isVisible");
}

TEST(VisibilityBelokrylov2011, ReadsAndWritesItsRecord)
{
    // A layer of 0.35 over a library of 0.25 must save the same text as a library of 0.35 alone,
    // so nothing of the overridden value remains.
    EXPECT_EQ(saved(configured<VisibilityBelokrylov2011>(kBelokrylovLibrary, R"({"extinctionCoefficient": 0.35})")),
              saved(configured<VisibilityBelokrylov2011>(R"({"extinctionCoefficient": 0.35})", "{}")));
    // The record is read and written here without the model around it. A negative coefficient
    // passes both ways unchanged, so the record itself applies no range check.
    VisibilityBelokrylov2011ConfigData data;
    ConfigReader reader = readerOf(R"({"extinctionCoefficient": -2})");
    reader >> data;
    EXPECT_EQ(data.extinctionCoefficient, -2);
    ConfigWriter writer;
    writer << data;
    std::ostringstream text;
    text << writer;
    EXPECT_NE(text.str().find("\"extinctionCoefficient\" : -2"), std::string::npos) << text.str();
    VisibilityBelokrylov2011 empty;
    ConfigReader none = readerOf("{}");
    EXPECT_EQ(errorOf([&] { empty.loadConfig(none); }), "ConfigReader::get(): missing key 'extinctionCoefficient'");
}

// ---- Schaefer: the photometric operations

constexpr const char* kSchaeferLibrary = R"({"relativeHumidity": 0.5, "bCity": 0})";

using Degrees = ScalarQuantity<double, DegreeRaw<7>>;
// These helpers attach the unit to a bare number, because the photometric methods take typed
// angles and heights.
Degrees deg(double d) { return Degrees(d, DegreeRaw<7>()); }
ScalarQuantity<double, Km> km(double h) { return ScalarQuantity<double, Km>(h, Km()); }
const ScalarQuantity<double, Radian> kRightAscension0(0.0, Radian());

TEST(VisibilitySchaefer1993, GivesTheExtinctionOfTheWorkedSite)
{
    // At height 0 and right ascension 0 the site factors drop out. The aerosol part is then 0.12 *
    // (1 - 0.32 / ln 50)^(4/3) = 0.10709, the humidity 0.5 entering as 50 percent, and the total
    // is the plain sum of the three coefficients.
    const auto model = configured<VisibilitySchaefer1993>(kSchaeferLibrary, "{}");
    Ambrix engine;
    const Observer equator = surfaceAt(0, 0, 0);
    const double kR = model.computeExtinctionRayleigh(equator, engine);
    const double kA = model.computeExtinctionMie(kRightAscension0, equator, engine);
    const double kO = model.computeExtinctionOzone(kRightAscension0, equator, engine);
    expectRelative(kR, 0.1066, 1e-12, "k_R");
    expectRelative(kA, 0.1070939306, 1e-9, "k_A");
    expectRelative(kO, 2.6 * 0.031 / 3, 1e-12, "k_O");
    expectRelative(model.computeTotalExtinction(kR, kA, kO), 0.2405605973, 1e-9, "k");
    // Being on the Earth is not enough here: the observer is given as body 399 without a
    // celestiodetic position, and that is refused with an exception.
    EXPECT_EQ(messageOf<std::runtime_error>(
                  [&] { model.computeExtinctionRayleigh(Observer(NaifIdBody(399), Frame(LocalCelestiodeticENU{})), engine); }),
              "The observer should have a celestiodetic position");
    // A humidity that makes the base of the power negative gives no aerosol coefficient.
    EXPECT_TRUE(std::isnan(configured<VisibilitySchaefer1993>(kSchaeferLibrary, R"({"relativeHumidity": 0.012})")
                               .computeExtinctionMie(kRightAscension0, equator, engine)));
}

TEST(VisibilitySchaefer1993, GivesTheAirMassesAndTheScatteringFunction)
{
    const VisibilitySchaefer1993 model;
    // The second argument is the scale height of the component. On the horizon the cosine vanishes
    // and 1 / (0.01 * sqrt(H)) remains: 34.92 for 8.2 km and 81.65 for 1.5 km, so the thinner
    // layer has the longer path.
    expectRelative(model.computeExtinctionComponentAirMass(deg(0), km(8.2)), 0.9999991927, 1e-9, "zenith");
    expectRelative(model.computeExtinctionComponentAirMass(deg(90), km(8.2)), 34.92151479, 1e-9, "horizon 8.2");
    expectRelative(model.computeExtinctionComponentAirMass(deg(90), km(1.5)), 81.64965809, 1e-9, "horizon 1.5");
    // The layer formula takes its angle in radians, unlike the component formula above. The value
    // passed is 90 degrees.
    expectRelative(model.computeExtinctionLayerAirMass(ScalarQuantity<double, Radian>(1.5707963267948966, Radian()),
                                                       km(20)),
                   12.65702933, 1e-9, "ozone layer");
    // The function contains a division by the squared separation, so 0 degrees gives infinity. The
    // Moon as its own target relies on this in a later test.
    EXPECT_EQ(model.computeScatteringLight(deg(0)), std::numeric_limits<double>::infinity());
    expectRelative(model.computeScatteringLight(deg(90)), 258429.5745, 1e-9, "f(90)");
    // Each coefficient is multiplied by its own air mass, so the two groups of arguments must keep
    // the same order: 0.1 * 2 + 0.2 * 3 + 0.03 * 4 = 0.92.
    expectRelative(model.computeLightLoss(0.1, 0.2, 0.03, 2, 3, 4), 0.2 + 0.6 + 0.12, 1e-15, "light loss");
    // 2.5 magnitudes of loss are a factor of ten: 1e-7 becomes 1e-8.
    expectRelative(model.computeApparentIntensity(2.5, 1e-7), 1e-8, 1e-15, "intensity");
}

TEST(VisibilitySchaefer1993, GivesTheSkyBrightnessTerms)
{
    const VisibilitySchaefer1993 model;
    const double k = 0.25, x = 2;
    // The share of light scattered out of the path, here 1 - 10^(-0.2), about 0.369. The twilight,
    // moon and day terms below carry this factor; the night term is dimmed by 10^(-0.2) instead.
    const double scattered = 1 - std::pow(10.0, -0.4 * k * x);
    // The twilight term's first factor is 1 up to 99 degrees and grows above.
    const double base = model.computeBrightTwilight(deg(0), k, x, deg(-10));
    expectRelative(base, std::pow(10.0, 0.4 * -10 + 8.45) * scattered, 1e-15, "twilight");
    EXPECT_EQ(model.computeBrightTwilight(deg(99), k, x, deg(-10)), base);
    EXPECT_GT(model.computeBrightTwilight(deg(100), k, x, deg(-10)), base);
    // A NaN angle leaves the first factor at 1, so the term stays finite.
    EXPECT_EQ(model.computeBrightTwilight(deg(kNaN), k, x, deg(-10)), base);
    expectRelative(model.computeBrightNight(deg(0), 0, 1), 180, 1e-15, "night at the zenith");
    // On the horizon the root is sqrt(1 - 0.96) = 0.2, so the sky is 0.4 + 3 = 3.4 times as bright
    // as at the zenith before extinction: 3.4 * 180 * 0.631 is about 386.
    expectRelative(model.computeBrightNight(deg(90), k, x), (0.4 + 0.6 / std::sqrt(0.04)) * 180 * std::pow(10.0, -0.2),
                   1e-14, "night at the horizon");
    // The two methods take their air masses in opposite order: here the target's comes third and
    // the Moon's fourth, in the day term below the target's is last. A swap would compile and give
    // wrong values.
    expectRelative(model.computeBrightMoon(deg(90), k, x, 1.5, -12),
                   258429.5745 * std::pow(10.0, -0.4 * (16.57 - 12 + k * 1.5)) * scattered, 1e-9, "moon");
    expectRelative(model.computeBrightDay(deg(90), k, 0, x), 258429.5745 * 11700 * scattered, 1e-9, "day");
    // Negative and NaN terms count as 0; the city light is added unclamped.
    EXPECT_EQ(model.computeBrightSky(100, kNaN, 30, 20, 0), 120);
    EXPECT_EQ(model.computeBrightSky(-5, 10, kNaN, 20, 0), 10);
    EXPECT_EQ(model.computeBrightSky(100, 0, 30, 20, -150), -30);
}

TEST(VisibilitySchaefer1993, StepsTheThresholdAtThreePointOneSeven)
{
    const VisibilitySchaefer1993 model;
    // The threshold is C * (1 + sqrt(K * B))^2, and the pair C, K changes where log10(B) passes
    // 3.17, near B = 1479.1. Hence 1479 and 1480 lie on different sides, and the threshold jumps
    // from 4.48e-9 to 4.86e-9 between them.
    expectRelative(model.computeTheoricalIntensity(180), 9.947989732e-10, 1e-9, "180");
    expectRelative(model.computeTheoricalIntensity(1479), 4.477255e-9, 1e-6, "1479");
    expectRelative(model.computeTheoricalIntensity(1480), 4.860780e-9, 1e-6, "1480");
    // With no brightness the root vanishes and C alone remains, compared exactly.
    EXPECT_EQ(model.computeTheoricalIntensity(0), 1.584893192461111e-10);
    EXPECT_TRUE(std::isnan(model.computeTheoricalIntensity(-1)));
    // The powers of ten are the doubles nearest to them.
    const double low = 1.584893192461111e-10 * std::pow(1 + std::sqrt(0.012589254117941675 * 1479), 2);
    const double high = 4.466835921509635e-9 * std::pow(1 + std::sqrt(1.2589254117941661e-6 * 1480), 2);
    expectRelative(model.computeTheoricalIntensity(1479), low, 1e-15, "1479 exact");
    expectRelative(model.computeTheoricalIntensity(1480), high, 1e-15, "1480 exact");
    // A brightness whose logarithm is exactly 3.17 keeps the low constants.
    double b = std::pow(10.0, 3.17);
    while (std::log10(b) > 3.17)
        b = std::nextafter(b, 0.0);
    while (std::log10(std::nextafter(b, 1e9)) <= 3.17)
        b = std::nextafter(b, 1e9);
    if (std::log10(b) == 3.17)
        expectRelative(model.computeTheoricalIntensity(b),
                       1.584893192461111e-10 * std::pow(1 + std::sqrt(0.012589254117941675 * b), 2), 1e-15, "3.17");
}

// ---- Schaefer: the decision

// A dark, moonless sky with a bright target well above the horizon.
StubInputs darkSky(double targetMagnitude)
{
    // Returned by value, so each test changes its own copy. The Sun and the Moon are below the
    // horizon and have NaN air masses; the sky terms built from them then count as 0. The lonlat
    // entry supplies the Sun's right ascension.
    StubInputs inputs;
    inputs.elevation = {{"499", 45}, {"10", -30}, {"301", -10}};
    inputs.lonLat = {{"10", {1.0, 0.0}}};
    inputs.magnitudes = {{"499", targetMagnitude}, {"301", -12}};
    inputs.airMasses = {{"499", 1.41}, {"301", kNaN}, {"10", kNaN}};
    inputs.elongations = {{"499-301", 80}, {"499-10", 120}};
    return inputs;
}

TEST(VisibilitySchaefer1993, AsksInItsOrderAndDecides)
{
    const auto model = configured<VisibilitySchaefer1993>(kSchaeferLibrary, "{}");
    StubInputs bright = darkSky(1);
    EXPECT_TRUE(model.decide(j2000(), kMars, berlin(), bright, refracted()));
    // The target's elevation is asked twice, first for the horizon test and again for the
    // photometry. The Moon's magnitude, air mass and elongation are asked before its elevation, so
    // they are needed even while it is below the horizon.
    EXPECT_EQ(bright.log,
              (std::vector<std::string>{"elevation 499", "elevation 10", "lonlat 10", "magnitude 301", "airmass 301",
                                        "elongation 499-301", "elevation 301", "magnitude 499", "airmass 499",
                                        "elevation 499", "airmass 10", "elongation 499-10"}));
    StubInputs faint = darkSky(9);
    EXPECT_FALSE(model.decide(j2000(), kMars, berlin(), faint, refracted()));

    // The horizon test ends the decision after the right ascension.
    for (const auto& [hT, hS] : {std::pair(-0.1, -30.0), std::pair(kNaN, -30.0), std::pair(10.0, 0.1)}) {
        StubInputs low = darkSky(-4);
        low.elevation["499"] = hT;
        low.elevation["10"] = hS;
        EXPECT_FALSE(model.decide(j2000(), kMars, berlin(), low, refracted()));
        EXPECT_EQ(low.log.size(), 3u);
    }
    // On the horizon with the Sun on it: evaluated, the Sun's air mass enters.
    StubInputs edge = darkSky(-4);
    edge.elevation["499"] = 0;
    edge.elevation["10"] = 0;
    edge.airMasses["10"] = 38;
    edge.airMasses["499"] = 38;
    EXPECT_FALSE(model.decide(j2000(), kMars, berlin(), edge, refracted()));
    EXPECT_EQ(edge.log.size(), 12u);
    // A set that cannot give the Moon's magnitude fails whatever the target.
    StubInputs noMoon = darkSky(1);
    noMoon.failures = {{"magnitude 301", "no Moon magnitude"}};
    EXPECT_EQ(errorOf([&] { model.decide(j2000(), kMars, berlin(), noMoon, refracted()); }), "no Moon magnitude");
}

TEST(VisibilitySchaefer1993, AddsTheMoonOnlyAboveTheHorizon)
{
    const auto model = configured<VisibilitySchaefer1993>(kSchaeferLibrary, "{}");
    // A target of magnitude 5.5 is seen in a dark sky, not beside a full Moon 5 degrees away.
    StubInputs dark = darkSky(5.5);
    dark.elongations["499-301"] = 5;
    EXPECT_TRUE(model.decide(j2000(), kMars, berlin(), dark, refracted()));
    StubInputs moonlit = darkSky(5.5);
    moonlit.elongations["499-301"] = 5;
    moonlit.elevation["301"] = 40;
    moonlit.airMasses["301"] = 1.5;
    EXPECT_FALSE(model.decide(j2000(), kMars, berlin(), moonlit, refracted()));
    // The Moon as target: its distance from itself makes the sky infinitely bright.
    StubInputs moon = darkSky(-12);
    moon.elevation["301"] = 40;
    moon.airMasses["301"] = 1.5;
    moon.elongations["301-301"] = 0;
    moon.elongations["301-10"] = 120;
    EXPECT_FALSE(model.decide(j2000(), kMoon, berlin(), moon, refracted()));
}

TEST(VisibilitySchaefer1993, TurnsNumericalTroubleIntoNotVisible)
{
    // The city term is added unclamped, so -1e6 makes the total brightness negative and the
    // threshold NaN. The decision must come out as not visible, without an exception.
    StubInputs city = darkSky(-4);
    EXPECT_FALSE(configured<VisibilitySchaefer1993>(kSchaeferLibrary, R"({"bCity": -1e6})")
                     .decide(j2000(), kMars, berlin(), city, refracted()));
    // A humidity of -1 has no real logarithm, so the aerosol coefficient and the total extinction
    // become NaN.
    StubInputs humid = darkSky(-4);
    EXPECT_FALSE(configured<VisibilitySchaefer1993>(kSchaeferLibrary, R"({"relativeHumidity": -1})")
                     .decide(j2000(), kMars, berlin(), humid, refracted()));
    // In contrast to numerical trouble, an observer off the Earth is an error and throws.
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  configured<VisibilitySchaefer1993>(kSchaeferLibrary, "{}")
                      .decide(j2000(), kMars, Observer(NaifIdBody(301), Frame(LocalCelestiodeticENU{})), humid,
                              refracted());
              }),
              "The observer should be located on Earth : Ambrix::isVisible");
}

TEST(VisibilitySchaefer1993, ReadsAndWritesItsSection)
{
    const auto model = configured<VisibilitySchaefer1993>(kSchaeferLibrary, R"({"bCity": -3})");
    VisibilitySchaefer1993 again;
    // The saved text is read back without a library beneath it, so it has to contain both keys by
    // itself.
    ConfigReader back = readerOf(saved(model));
    again.loadConfig(back);
    EXPECT_EQ(saved(again), saved(model));
    VisibilitySchaefer1993 empty;
    ConfigReader none = readerOf("{}");
    EXPECT_EQ(errorOf([&] { empty.loadConfig(none); }), "ConfigReader::get(): missing key 'relativeHumidity'");
    // The model whose load has just failed is used again; a value of the wrong type must be
    // reported as such, not as a missing key.
    ConfigReader text = readerOf(R"({"relativeHumidity": "wet", "bCity": 0})");
    EXPECT_NE(errorOf([&] { empty.loadConfig(text); }).find("double"), std::string::npos);
}

} // namespace
} // namespace ambrix::test

// Refraction: the closed forms against ERFA (eraRefco, eraAtco13), Bennett's
// published formula and the series' own values, the inversion's edge cases and
// the observer checks.
#include "engine/refractionclosedforms.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include "../config/confighelpers.h"
#include "longdoublenear.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

// The double nearest to pi/2, slightly below the true value. Tests compare with it exactly, so it
// must not be replaced by an expression that could round differently.
constexpr double halfPi = 1.5707963267948966;
// One arcsecond in radians, pi / 648000.
constexpr double arcsecond = 4.84813681109536e-6;

// An observer that passes both checks made before a refraction is evaluated: on the Earth, and
// with a local celestiodetic frame.
Observer earthLocal() { return Observer(NaifIdBody(399), Frame(LocalCelestiodeticENU{})); }

ScalarQuantity<double, Radian> rad(double z) { return ScalarQuantity<double, Radian>(z, Radian()); }
ScalarQuantity<long double, Radian> radL(long double z) { return ScalarQuantity<long double, Radian>(z, Radian()); }

// Builds a model straight from one JSON section, without an engine. The section must hold every
// key the model reads, since loadConfig throws on a missing one.
template <class M>
std::shared_ptr<M> configured(const char* section)
{
    auto model = std::make_shared<M>();
    ConfigReader reader = readerOf({section});
    model->loadConfig(reader);
    return model;
}

// The two keys every refraction model needs; they steer the inversion, while compute() evaluates
// the formula directly.
constexpr const char* common = R"({"maxIteration": 10, "tolerance": 1})";
// These values must stay equal to the arguments 990, 10, 0.6 and 0.55 passed to ERFA below, or the
// comparisons no longer describe the same air. The tolerance is finer than in the common section
// because the inverted angle is checked to a thousandth of an arcsecond.
constexpr const char* sofaSection =
    R"({"maxIteration": 10, "tolerance": 1E-6, "temperature": 10.0, "pressure": 990.0, "relativeHumidity": 0.6,
        "waveLength": 0.55})";

// The engine has no configuration loaded and the applied models are empty, so results here depend
// only on the model's own section, the zenith distance and the observer.
class RefractionTest : public ::testing::Test {
protected:
    Ambrix engine;
    AppliedModel none;
};

TEST_F(RefractionTest, SofaIsATanZPlusBTanCubedWithErfaConstants)
{
    const auto sofa = configured<RefractionSOFA>(sofaSection);
    double a = 0;
    double b = 0;
    // ERFA returns the two coefficients in radians for the same pressure, temperature, humidity
    // and wavelength as the section, so the expected value needs no further scaling.
    eraRefco(990, 10, 0.6, 0.55, &a, &b);
    for (double deg : {0.0, 10.0, 30.0, 45.0, 60.0, 75.0, 80.0}) {
        const double z = deg * 0.017453292519943295;
        const double t = std::tan(z);
        EXPECT_NEAR(sofa->compute(rad(z), earthLocal(), engine, none).data(), a * t + b * t * t * t, 1e-18) << deg;
        // The tangent and both coefficients come from double arithmetic, so the long double form
        // is held to a wider bound than the double one.
        EXPECT_NEAR_LD(sofa->compute(radL(z), earthLocal(), engine, none).data(),
                       (long double)a * t + (long double)b * t * t * t, 1e-16L);
    }
    // 80 degrees is inside, the next double above is not.
    const double bound = 1.3962634015954636;
    EXPECT_TRUE(std::isfinite(sofa->compute(rad(bound), earthLocal(), engine, none).data()));
    // Beyond the bound the answer is NaN, not an exception, so callers must test the result.
    EXPECT_TRUE(std::isnan(sofa->compute(rad(std::nextafter(bound, 2.0)), earthLocal(), engine, none).data()));
    // A relative step of 1e-18 vanishes when rounded to double. The NaN therefore shows that the
    // long double form tests its argument before any narrowing.
    EXPECT_TRUE(std::isnan(sofa->compute(radL(1.39626340159546366159L * (1 + 1e-18L)), earthLocal(), engine, none)
                               .data()));
    // The bound is reported in degrees, although compute() takes radians.
    EXPECT_EQ(sofa->getMaximumIncludedZenithDistance().data(), 80.0);
}

TEST_F(RefractionTest, SofaApparentFromTrueMatchesTheRefractionOfAtco13)
{
    // The same star through eraAtco13 with and without air: the airless zenith
    // distance is the true one, the other the observed one.
    const auto sofa = configured<RefractionSOFA>(sofaSection);
    // ERFA takes the UTC date as a two-part Julian date, which keeps the fraction of the day
    // precise.
    const double utc1 = 2456384.5;
    const double utc2 = 0.969254051;
    const double elong = 0.3;
    const double phi = 0.7;
    int cases = 0;
    // A coarse grid over the sky gives many zenith distances at one instant, instead of the same
    // star at many dates.
    for (double ra = 0.0; ra < 6.28; ra += 0.37) {
        for (double dec = -0.8; dec < 1.5; dec += 0.23) {
            double aob, zob, hob, dob, rob, eo;
            double aob0, zob0, hob0, dob0, rob0, eo0;
            // Negative status values are errors, while a positive one is only a warning about the
            // date, so the test accepts zero and above.
            ASSERT_GE(eraAtco13(ra, dec, 0, 0, 0, 0, utc1, utc2, 0.1, elong, phi, 100, 0, 0, 990, 10, 0.6, 0.55,
                                &aob, &zob, &hob, &dob, &rob, &eo),
                      0);
            // The same call with the pressure set to zero, which switches refraction off.
            // Everything else must stay identical so that the two zenith distances differ by
            // refraction alone.
            ASSERT_GE(eraAtco13(ra, dec, 0, 0, 0, 0, utc1, utc2, 0.1, elong, phi, 100, 0, 0, 0, 10, 0.6, 0.55,
                                &aob0, &zob0, &hob0, &dob0, &rob0, &eo0),
                      0);
            // This also drops the stars below the horizon. The limit leaves a margin of 10 degrees
            // to the model's bound of 80.
            if (zob0 >= 70 * 0.017453292519943295)
                continue;
            ++cases;
            // The inversion solves apparent = true - R(apparent), because R is a function of the
            // apparent angle. Subtracting R(true) once would not be enough.
            const double apparent = sofa->computeApparentFromTrue(rad(zob0), earthLocal(), engine, none).data();
            EXPECT_NEAR(apparent, zob, 1e-3 * arcsecond) << "true zenith distance " << zob0;
            EXPECT_NEAR_LD(sofa->computeApparentFromTrue(radL(zob0), earthLocal(), engine, none).data(),
                           (long double)apparent, 1e-12L);
        }
    }
    // Guards against a grid or limit change that skips nearly every star and leaves the loop
    // passing without testing anything.
    EXPECT_GT(cases, 40);
}

TEST_F(RefractionTest, RadauSeries)
{
    const auto radau = configured<RefractionRadau>(common);
    // Exact equality is possible because the series variable is zero at the zenith, and with it
    // each term.
    EXPECT_EQ(radau->compute(rad(0.0), earthLocal(), engine, none).data(), 0.0);
    // At the horizon a = 1: the signed sum of the coefficients, in arcseconds.
    const double sum = 852.184 + 664.094 + 406.547 + 195.809 + 72.323 + 18.167 + 1.039 - 1.881 - 1.243 - 0.46 -
                       0.091 + 0.013 + 0.021;
    // The coefficients add up to 2206.522, and the scale factor brings that to about 2196.0
    // arcseconds, or 36.6 arcminutes.
    EXPECT_NEAR(radau->compute(rad(halfPi), earthLocal(), engine, none).data(),
                sum * 0.9952314094307692 * arcsecond, 1e-17);
    // The horizon itself belongs to the domain; the next double above it already gives NaN.
    EXPECT_TRUE(std::isnan(radau->compute(rad(std::nextafter(halfPi, 2.0)), earthLocal(), engine, none).data()));
    // The two series meet at 80 degrees to a few milliarcseconds; 80 degrees
    // belongs to the second.
    const double z80 = 1.3962634015954636;
    // Adjacent doubles on either side of 80 degrees, so the difference measures the gap between
    // the two series and not the change of refraction with angle.
    const double below = radau->compute(rad(std::nextafter(z80, 0.0)), earthLocal(), engine, none).data();
    const double at = radau->compute(rad(z80), earthLocal(), engine, none).data();
    EXPECT_NEAR(below, at, 0.05 * arcsecond);
    EXPECT_NE(below, at);
    // The variable of the second series. As z nears 90 degrees the inner arctangent tends to pi/2
    // and its half to pi/4, so a tends to 1, which is why the horizon value above is a plain sum.
    const double a = std::tan(std::atan(0.141736596532203 * std::tan(z80)) / 2);
    // Dividing by the arcsecond and the scale factor recovers the bare series. With a near 0.352
    // the two terms are about 300.0 and 29.0 arcseconds; the 5 arcsecond tolerance leaves room for
    // the higher terms left out here.
    EXPECT_NEAR(at / arcsecond / 0.9952314094307692, 852.184 * a + 664.094 * a * a * a, 5.0);
    // Near 45 degrees the mean refraction is close to a minute of arc (eraRefco's
    // standard atmosphere gives 58.3"): within two arcseconds.
    double ra = 0;
    double rb = 0;
    // At 45 degrees the tangent and its cube are both 1, so ERFA's refraction is simply the sum of
    // its two coefficients.
    eraRefco(1013.25, 10, 0, 0.574, &ra, &rb);
    EXPECT_NEAR(radau->compute(rad(0.7853981633974483), earthLocal(), engine, none).data(), ra + rb,
                2 * arcsecond);
    // The angles cover both series, as 1.45 and 1.55 lie beyond the change at about 1.396. The
    // last one is the double pi/2, which is still inside the long double domain.
    for (double z : {0.1, 0.7, 1.2, 1.45, 1.55, halfPi})
        EXPECT_NEAR_LD(radau->compute(radL(z), earthLocal(), engine, none).data(),
                       (long double)radau->compute(rad(z), earthLocal(), engine, none).data(), 1e-16L)
            << z;
}

TEST_F(RefractionTest, BennettAsPublished)
{
    const auto bennett = configured<RefractionBennettG>(common);
    const double arcminute = 0.0002908882086657216;
    // Bennett (1982): R' = cot(h + 7.31 / (h + 4.4)); about 34.5' at the horizon.
    struct Case {
        // Elevation in degrees, expected refraction and tolerance in arcminutes. The tolerance is
        // set per case because some references are rounded figures and others are the formula
        // itself.
        double elevationDeg;
        double arcminutes;
        double tolerance;
    };
    // At the horizon 7.31 / 4.4 is 1.6614 degrees, whose cotangent is 34.478. At the zenith the
    // argument is 90.077 degrees, so the formula gives about -0.00135 arcminutes: slightly
    // negative, not zero.
    const Case cases[] = {{0, 34.478, 0.001}, {0, 34.5, 0.05}, {10, 1 / std::tan((10 + 7.31 / 14.4) * M_PI / 180), 1e-9},
                          {45, 0.99, 0.02},   {90, 1 / std::tan((90 + 7.31 / 94.4) * M_PI / 180), 1e-9}};
    for (const Case& c : cases) {
        // The formula is written in elevation but the model takes a zenith distance, so each case
        // is converted first.
        const double z = halfPi - c.elevationDeg * M_PI / 180;
        EXPECT_NEAR(bennett->compute(rad(z), earthLocal(), engine, none).data() / arcminute, c.arcminutes,
                    c.tolerance)
            << c.elevationDeg;
    }
    // No domain test: below the horizon it still answers.
    EXPECT_TRUE(std::isfinite(bennett->compute(rad(halfPi + 0.03), earthLocal(), engine, none).data()));
    // The argument 1.0 is exact in both types, so any difference comes from the arithmetic alone.
    EXPECT_NEAR_LD(bennett->compute(radL(1.0L), earthLocal(), engine, none).data(),
                   (long double)bennett->compute(rad(1.0), earthLocal(), engine, none).data(), 1e-16L);
}

TEST_F(RefractionTest, NauticalServesOnlyTheHorizon)
{
    // Its refraction is a constant, 34 arcminutes or 0.00989 radians, and the section only
    // supplies the settings of the inversion.
    const auto nautical = configured<RefractionNautical>(common);
    EXPECT_EQ(nautical->compute(rad(halfPi), earthLocal(), engine, none).data(), 0.009890199094634533);
    EXPECT_NEAR(nautical->compute(rad(halfPi), earthLocal(), engine, none).data(), 34 * M_PI / 10800, 2e-18);
    const std::string message = "The model Refraction-Nautical serves only the horizon (zenith distance pi/2)";
    // The comparison with pi/2 is exact: one step above is refused, and so is NaN, which equals
    // nothing. Refusal here is an exception, unlike the NaN returned by the models with a domain
    // limit.
    for (double z : {std::nextafter(halfPi, 2.0), 0.0, 1.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(runtimeErrorOf([&] { nautical->compute(rad(z), earthLocal(), engine, none); }), message) << z;
    // The long double form compares with the double pi/2.
    EXPECT_NEAR_LD(nautical->compute(radL((long double)halfPi), earthLocal(), engine, none).data(),
                   34 * 3.14159265358979323846L / 10800, 1e-19L);
    // The long double pi/2 differs from the double one by about 6e-17, enough for the exact
    // comparison to refuse it.
    EXPECT_EQ(runtimeErrorOf([&] { nautical->compute(radL(1.57079632679489661923L), earthLocal(), engine, none); }),
              message);
    // The inversion answers only 34' below the horizon; the long double
    // inversion, whose bound is the long double pi/2, never.
    const double below = halfPi + 0.009890199094634533;
    // The true angle exceeds the bound by just R(pi/2), so the iteration starts at pi/2.
    // Subtracting 34 arcminutes leads back there, and the loop settles without evaluating any
    // other angle.
    EXPECT_NEAR(nautical->computeApparentFromTrue(rad(below), earthLocal(), engine, none).data(), halfPi, 1e-15);
    // Below the bound the iteration starts at the true angle itself, so the first evaluation is at
    // 1.0 and the model's exception passes through the inversion.
    EXPECT_EQ(runtimeErrorOf([&] { nautical->computeApparentFromTrue(rad(1.0), earthLocal(), engine, none); }),
              message);
    EXPECT_EQ(runtimeErrorOf([&] { nautical->computeApparentFromTrue(radL(below), earthLocal(), engine, none); }),
              message);
}

TEST_F(RefractionTest, VrtaAnalytic)
{
    const auto vrta = configured<RefractionVRTA2021Analytic>(
        R"({"maxIteration": 10, "tolerance": 1, "temperature": 0, "pressure": 900})");
    // Density relative to 15 degrees Celsius and 1013.25 hPa: (288.15 / 273.15) * (900 / 1013.25)
    // is about 0.9370. At 45 degrees this turns 57.0175 into about 53.43 arcseconds.
    const double scale = (288.15 / 273.15) * (900 / 1013.25);
    // 45 degrees: t = 1.
    EXPECT_NEAR(vrta->compute(rad(0.7853981633974483), earthLocal(), engine, none).data() / arcsecond,
                scale * (57.085 - 0.0675), 1e-9);
    // At 45 degrees every power of the tangent is 1, so a wrong exponent would go unnoticed; this
    // second angle tells the linear and cubic terms apart.
    EXPECT_NEAR(vrta->compute(rad(0.5), earthLocal(), engine, none).data() / arcsecond,
                scale * (57.085 * std::tan(0.5) - 0.0675 * std::pow(std::tan(0.5), 3)), 1e-9);
    // The limit of 70 degrees is exclusive, so the largest included value is the double just below
    // it.
    EXPECT_EQ(vrta->getMaximumIncludedZenithDistance().data(), std::nextafter(70.0, 0.0));
    EXPECT_TRUE(std::isfinite(vrta->compute(rad(1.2217304763960304), earthLocal(), engine, none).data()));
    // This is the double next to the one above. The pair fixes where the domain ends to the last
    // bit.
    EXPECT_TRUE(std::isnan(vrta->compute(rad(1.2217304763960306), earthLocal(), engine, none).data()));
    // A NaN argument gives NaN, not an exception.
    EXPECT_TRUE(std::isnan(vrta->compute(rad(std::nan("")), earthLocal(), engine, none).data()));
    // The bound converted lies just below the NaN limit: above it the
    // inversion starts from a finite R(zmax).
    const double zTrue = 1.2217304763960304 + 1e-5;
    // R at the bound is about 146 arcseconds, or 7e-4 radians, so a true angle only 1e-5 radians
    // beyond the bound still has a solution.
    const double apparent = vrta->computeApparentFromTrue(rad(zTrue), earthLocal(), engine, none).data();
    EXPECT_TRUE(std::isfinite(apparent));
    EXPECT_LE(apparent, 1.2217304763960304);
}

// A refraction given by a function, counting its evaluations.
class FunctionRefraction : public RefractionChild<FunctionRefraction> {
public:
    // Takes and returns radians. It must be set before the first evaluation, because calling an
    // empty std::function throws.
    std::function<double(double)> function;
    // The bound used by the inversion, in degrees. computeModel() does not enforce it, so the
    // function can be evaluated at any angle the inversion chooses.
    double maximumDegrees = 80;
    // Mutable because evaluation is const. Tests reset it between calls on the same model, as it
    // counts from construction onwards.
    mutable std::atomic<int> calls{0};

    ScalarQuantity<double, DegreeRaw<7>> getMaximumIncludedZenithDistance() const override
    {
        return ScalarQuantity<double, DegreeRaw<7>>(maximumDegrees, DegreeRaw<7>());
    }
    // One template serves both precisions, as the base class offers compute() in double and long
    // double.
    template <class T>
    ScalarQuantity<T, Radian> computeModel(ScalarQuantity<T, Radian> z, const Observer&, Ambrix&,
                                           const AppliedModel&) const
    {
        ++calls;
        // The function works in double, so a long double result carries no more than double
        // accuracy.
        return ScalarQuantity<T, Radian>(T(function(double(z.data()))), Radian());
    }
};

// The default section allows ten evaluations with a tolerance of 1; tests of the stopping rule
// pass their own where that matters.
std::shared_ptr<FunctionRefraction> functionRefraction(std::function<double(double)> f, const char* section = common)
{
    auto model = configured<FunctionRefraction>(section);
    model->function = std::move(f);
    return model;
}

TEST_F(RefractionTest, InversionBounds)
{
    // Must equal the model's bound after its conversion to radians. If it came out one step
    // higher, the inversion would take the branch above the bound and the call counts below would
    // change.
    const double zmax = 80 * 0.017453292519943295;
    const double r = 0.01;
    auto model = functionRefraction([r](double) { return r; });
    // At the bound itself the iteration starts at zTrue.
    EXPECT_NEAR(model->computeApparentFromTrue(rad(zmax), earthLocal(), engine, none).data(), zmax - r, 1e-16);
    // The first evaluation moves the estimate by 0.01 and the second repeats it, which ends the
    // loop. A step of 0.01 radians does not meet the tolerance of 1, so that setting is not in
    // radians.
    EXPECT_EQ(model->calls, 2);
    // Above it but within zmax + R(zmax): a finite result no larger than zmax.
    model->calls = 0;
    const double inside = model->computeApparentFromTrue(rad(zmax + 0.005), earthLocal(), engine, none).data();
    EXPECT_NEAR(inside, zmax + 0.005 - r, 1e-16);
    // One evaluation for R(zmax), to decide whether a solution can exist, then two for the
    // iteration.
    EXPECT_EQ(model->calls, 3);
    // Above zmax + R(zmax): NaN after one evaluation.
    model->calls = 0;
    // The excess of 0.02 is larger than the refraction of 0.01 at the bound, so no apparent angle
    // within the domain could correspond to it.
    EXPECT_TRUE(std::isnan(model->computeApparentFromTrue(rad(zmax + 0.02), earthLocal(), engine, none).data()));
    EXPECT_EQ(model->calls, 1);
    // A negative refraction would push an iterate above zmax: it is capped.
    auto lowering = functionRefraction([](double) { return -0.01; });
    // Uncapped, the estimate would be zmax - 0.001 + 0.01, which is 0.009 above the bound. The cap
    // assigns zmax itself, hence the exact comparison.
    EXPECT_EQ(lowering->computeApparentFromTrue(rad(zmax - 0.001), earthLocal(), engine, none).data(), zmax);
}

TEST_F(RefractionTest, InversionStops)
{
    // R(z) = 0.3 (z - 0.5) + 0.001: a contraction converging to its fixed point;
    // the returned value is the latest estimate.
    auto contraction = functionRefraction([](double z) { return 0.3 * (z - 0.5) + 0.001; },
                                          R"({"maxIteration": 50, "tolerance": 1E-9})");
    const double zTrue = 0.6;
    // Solving z = zTrue - 0.3 (z - 0.5) - 0.001 for z gives (zTrue + 0.149) / 1.3, about 0.57615.
    // Each pass shrinks the error by a factor of 0.3.
    const double fixed = (zTrue + 0.15 - 0.001) / 1.3;
    EXPECT_NEAR(contraction->computeApparentFromTrue(rad(zTrue), earthLocal(), engine, none).data(), fixed, 1e-14);
    // A map with slope below -1 oscillates ever wider: NaN after the tenth
    // evaluation, not the tenth estimate.
    auto diverging = functionRefraction([](double z) { return 1.5 * (z - 0.5); });
    // The estimates run 0.6, 0.45, 0.675 and so on, each 1.5 times farther from the fixed point at
    // 0.54, so the tolerance is never met before the limit of ten.
    EXPECT_TRUE(std::isnan(diverging->computeApparentFromTrue(rad(0.6), earthLocal(), engine, none).data()));
    EXPECT_EQ(diverging->calls, 10);
    // A NaN refraction ends the loop at once.
    auto nanModel = functionRefraction([](double) { return std::nan(""); });
    EXPECT_TRUE(std::isnan(nanModel->computeApparentFromTrue(rad(0.6), earthLocal(), engine, none).data()));
    // Comparisons with NaN are false, so without a separate stop the loop would run through all
    // ten evaluations.
    EXPECT_EQ(nanModel->calls, 1);
    // A NaN R(zmax) fails the bound test: the iteration starts at zmax.
    auto nanAtBound = functionRefraction([](double z) { return z > 1.39 ? std::nan("") : 0.001; });
    // The true angle 1.5 lies above the bound of about 1.396, where the function already gives
    // NaN. The comparison with zmax + NaN is false, so the early exit is not taken.
    EXPECT_TRUE(std::isnan(nanAtBound->computeApparentFromTrue(rad(1.5), earthLocal(), engine, none).data()));
    // One evaluation at the bound and one in the loop, which then ends on the NaN.
    EXPECT_EQ(nanAtBound->calls, 2);
    // "maxIteration" 0: no evaluation, NaN, even for an observer the check refuses.
    auto never = functionRefraction([](double) { return 0.0; }, R"({"maxIteration": 0, "tolerance": 1})");
    const Observer moon(NaifIdBody(301), Frame(LocalCelestiodeticENU{}));
    // The observer is checked as part of an evaluation, so with no evaluation allowed even one on
    // the Moon gets NaN and no exception.
    EXPECT_TRUE(std::isnan(never->computeApparentFromTrue(rad(0.0), moon, engine, none).data()));
    EXPECT_TRUE(std::isnan(never->computeApparentFromTrue(radL(0.0L), moon, engine, none).data()));
    EXPECT_EQ(never->calls, 0);
}

TEST_F(RefractionTest, ObserverChecks)
{
    const auto radau = configured<RefractionRadau>(common);
    // The text after the colon names the operation. The inversion reports the same name, since it
    // reaches the check through the same evaluation.
    const std::string onEarth = "The observer should be located on Earth : computeRefraction";
    const std::string localFrame = "The frame of the observer should be a celestiodetic frame : computeRefraction";
    const Observer moon(NaifIdBody(301), Frame(LocalCelestiodeticENU{}));
    const Observer earthBcrf(NaifIdBody(399), Frame(BCRF{}));
    const Observer moonBcrf(NaifIdBody(301), Frame(BCRF{}));
    EXPECT_EQ(runtimeErrorOf([&] { radau->compute(rad(0.0), moon, engine, none); }), onEarth);
    // This observer breaks both rules. The message shows that the body is checked before the
    // frame.
    EXPECT_EQ(runtimeErrorOf([&] { radau->compute(radL(0.0L), moonBcrf, engine, none); }), onEarth);
    EXPECT_EQ(runtimeErrorOf([&] { radau->computeApparentFromTrue(rad(0.0), earthBcrf, engine, none); }), localFrame);
    // The check can also be called on its own; its second argument becomes the end of the message.
    EXPECT_EQ(runtimeErrorOf([&] { Ambrix::checkTerrestrialObserverLocalFrame(earthBcrf, "x"); }),
              "The frame of the observer should be a celestiodetic frame : x");
    EXPECT_NO_THROW(radau->compute(rad(0.0), earthLocal(), engine, none));
    // An observatory code names no body, yet it must count as a place on the Earth.
    const Observer observatory(ObservatoryCode{"500"}, Frame(LocalCelestiodeticENU{}));
    EXPECT_NO_THROW(radau->compute(rad(0.3), observatory, engine, none));
}

TEST_F(RefractionTest, Configuration)
{
    // maxIteration is present here, so the error names the second of the two common keys, and in
    // the next case the first.
    ConfigReader partial = readerOf({R"({"maxIteration": 3})"});
    RefractionRadau radau;
    EXPECT_EQ(runtimeErrorOf([&] { radau.loadConfig(partial); }), missingKeyMessage("tolerance"));
    ConfigReader noIteration = readerOf({R"({"tolerance": 3})"});
    EXPECT_EQ(runtimeErrorOf([&] { radau.loadConfig(noIteration); }), missingKeyMessage("maxIteration"));
    RefractionSOFA sofa;
    // Each section adds one key to the one before, so the expected error moves on to the next key.
    // This fixes the reading order: the common keys, then temperature, pressure, relative humidity
    // and wavelength.
    for (const auto& [section, key] :
         std::vector<std::pair<const char*, const char*>>{
             {R"({"maxIteration": 1, "tolerance": 1})", "temperature"},
             {R"({"maxIteration": 1, "tolerance": 1, "temperature": 1})", "pressure"},
             {R"({"maxIteration": 1, "tolerance": 1, "temperature": 1, "pressure": 1})", "relativeHumidity"},
             {R"({"maxIteration": 1, "tolerance": 1, "temperature": 1, "pressure": 1, "relativeHumidity": 1})",
              "waveLength"}}) {
        // The same object goes through all four failed loads. Three of them contain a temperature
        // of 1, which must not replace the default of 15 checked after the loop.
        ConfigReader reader = readerOf({section});
        EXPECT_EQ(runtimeErrorOf([&] { sofa.loadConfig(reader); }), missingKeyMessage(key));
    }
    // The atmosphere changes only once all four keys are read.
    EXPECT_EQ(sofa.getSOFAConfig().temperature, 15.0);
    // Saving writes back exactly the keys read, the common ones first.
    const auto loaded = configured<RefractionSOFA>(sofaSection);
    ConfigWriter writer;
    loaded->saveConfig(writer);
    std::ostringstream text;
    text << writer;
    // Compared as parsed JSON, so spacing and the way numbers are printed do not matter, while a
    // missing or extra key does.
    EXPECT_EQ(jsonOf(text.str()), jsonOf(sofaSection));
    EXPECT_TRUE(jsonOf(text.str())["maxIteration"].isInt());
    ConfigReader back = readerOf({text.str().c_str()});
    RefractionSOFA again;
    again.loadConfig(back);
    // Reads the saved text into a new object, with one value checked from the model's own keys and
    // one from the common ones.
    EXPECT_EQ(again.getSOFAConfig().waveLength, 0.55);
    EXPECT_EQ(again.getRefractionConfig().tolerance.data(), 1e-6);
}

TEST_F(RefractionTest, RegisteredUnderTheirNames)
{
    // A separate engine, because the fixture's one must stay without configuration for the other
    // tests.
    Ambrix configuredEngine;
    const std::string document = std::string(R"({"data": {}, "Refraction-SOFA": )") + sofaSection +
                                 R"(, "Refraction-Radau": )" + common + R"(, "Refraction-Bennett-G": )" + common +
                                 R"(, "Refraction-Nautical": )" + common +
                                 R"(, "Refraction-VRTA2021-Analytic": {"maxIteration": 10, "tolerance": 1,
                                     "temperature": 15, "pressure": 1013.25}})";
    // The models are looked up by section name, so each name in the loop below needs its section
    // in this document.
    configuredEngine.loadConfig(readerOf({document.c_str()}));
    // A null cast means the name produced something that is not a refraction model. Only this loop
    // covers all five names.
    for (const char* name :
         {"Refraction-SOFA", "Refraction-Radau", "Refraction-Bennett-G", "Refraction-Nautical",
          "Refraction-VRTA2021-Analytic"})
        EXPECT_NE(dynamic_cast<const Refraction*>(configuredEngine.getModel(name).get().get()), nullptr) << name;
    // The base class cast cannot tell the models apart, so two names are also checked for their
    // concrete type.
    EXPECT_NE(dynamic_cast<const RefractionSOFA*>(configuredEngine.getModel("Refraction-SOFA").get().get()), nullptr);
    EXPECT_NE(dynamic_cast<const RefractionVRTA2021Analytic*>(
                  configuredEngine.getModel("Refraction-VRTA2021-Analytic").get().get()),
              nullptr);
}

} // namespace
} // namespace ambrix::test

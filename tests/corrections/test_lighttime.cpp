// Light time against straight-line motion, where tau solves
// |D + s w tau|^2 = (c tau)^2 in closed form (D the moving end minus the fixed
// end at t, w the moving end's velocity, s = -1 when it is taken at t - tau).
#include "engine/lighttimetravel.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include "../config/confighelpers.h"
#include "linearephemeris.h"
#include "longdoublenear.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ambrix::test {
namespace {

// LinearEphemeris::c is in km/s, so a distance in km divided by this constant gives a light time
// in days, the unit in which the tests read compute().
constexpr double kmPerDay = LinearEphemeris::c * 86400.0;

// Earth and Mars need different velocities. The closed form takes the velocity of whichever end
// moves, so equal ones would hide a mode that moved the wrong end.
const LinearMotion earth{{1.2e8, 9.0e7, 3.9e7}, {-18.6, 21.4, 9.3}};
const LinearMotion mars{{2.0e8, -1.0e8, -5.0e7}, {12.0, 20.0, 9.0}};

// The closed-form light time in days.
double exactLightTime(const std::array<double, 3>& d, const std::array<double, 3>& w, double s)
{
    // Squaring out gives (c^2 - w^2) tau^2 - 2 s (D.w) tau - D^2 = 0, with a, b and dd as its
    // coefficients. For speeds below c, a is positive and the square root is at least |b|, so the
    // plus sign picks the root that is not negative.
    const double c = LinearEphemeris::c;
    const double a = c * c - (w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    const double b = d[0] * w[0] + d[1] * w[1] + d[2] * w[2];
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // The root is in seconds until the division by 86400. With w = 0 it reduces to |D| / c,
    // whatever s is.
    return (s * b + std::sqrt(b * b + a * dd)) / a / 86400.0;
}

// Holds one engine with the Newton light-time model and the two moving bodies. Tests go through
// model() and read provider for the exact positions and for the number of position queries per
// body.
class LightTimeTest : public ::testing::Test {
protected:
    // Only SetUp assigns provider. A test that calls load() again must use the reference it
    // returns, because the engine behind the old pointer has been replaced.
    void SetUp() override { provider = &load(R"({"maxIteration": 4, "tolerance": 1E-20})"); }
    LinearEphemeris& load(const char* section)
    {
        // Each call starts from a new engine, so settings of an earlier section cannot remain as a
        // lower layer under the new one.
        engine = std::make_unique<Ambrix>();
        LinearEphemeris& p =
            loadLinearEngine(*engine, std::string(R"(, "Aberration-LightTime-Newton": )") + section);
        // The bodies are set again on every load, so positions computed before a reload still hold
        // for the new provider.
        p.bodies = {{399, earth}, {499, mars}};
        models = AppliedModel(engine->getModels({"Aberration-LightTime-Newton"}));
        return p;
    }
    // Valid only after load() has filled models, since the pointer is dereferenced without a test.
    const LightTimeTravel& model() const { return *models.lightTimeTravel; }

    std::unique_ptr<Ambrix> engine;
    LinearEphemeris* provider = nullptr;
    AppliedModel models;
    // The date is split into a day and a fraction, which keeps more digits for the small
    // light-time shifts than one large number would.
    const JulianDay<double, TDB> date{{2451600.0, 0.25}, TDB()};
    const Observer observer{NaifIdBody(399), Frame(BCRF{})};
};

// In the observer modes the observer is fixed at the date and the target moves; in the target
// modes the roles swap. Receiving puts the moving end at t - tau (s = -1), emitting at t + tau (s
// = +1).
TEST_F(LightTimeTest, FourModesAgainstTheClosedForm)
{
    const auto e = provider->at(399, date);
    const auto m = provider->at(499, date);
    const std::array<double, 3> marsFromEarth{m[0] - e[0], m[1] - e[1], m[2] - e[2]};
    const std::array<double, 3> earthFromMars{e[0] - m[0], e[1] - m[1], e[2] - m[2]};
    struct Case {
        LightTimeTravel::Mode mode;
        std::array<double, 3> d;
        std::array<double, 3> w;
        double s;
    };
    // Each row pairs a mode with D taken as moving end minus fixed end, and with the velocity of
    // that same moving end. Swapping only one of the two would change the sign of D.w and so the
    // expected time.
    const Case cases[] = {{LightTimeTravel::ObserverReceives, marsFromEarth, mars.v, -1},
                          {LightTimeTravel::ObserverEmits, marsFromEarth, mars.v, +1},
                          {LightTimeTravel::TargetReceives, earthFromMars, earth.v, -1},
                          {LightTimeTravel::TargetEmits, earthFromMars, earth.v, +1}};
    for (const Case& c : cases) {
        const double expected = exactLightTime(c.d, c.w, c.s);
        const double tau = model().compute(date, Place(NaifIdBody(499)), observer, *engine, models, c.mode).data();
        // The tolerance is relative, a few units in the last place of a double, so the iteration
        // must have converged fully within its four passes.
        EXPECT_NEAR(tau, expected, 1e-15 * expected) << c.mode;
        const long double tauL =
            model()
                .compute(JulianDay<long double, TDB>({2451600.0L, 0.25L}, TDB()), Place(NaifIdBody(499)), observer,
                         *engine, models, c.mode)
                .data();
        // The expected value was computed in double, so the long double result can only be held to
        // a looser bound than its own precision.
        EXPECT_NEAR_LD(tauL, (long double)expected, 1e-14L * expected);
        // The target given as an observer, in any frame, gives the same.
        const Observer targetObserver(NaifIdBody(499), Frame(TrueOfDate{}));
        EXPECT_EQ(model().compute(date, targetObserver, observer, *engine, models, c.mode).data(), tau);
    }
    // The two ends' roles differ: the receive modes are not the emit modes.
    EXPECT_NE(model().compute(date, Place(NaifIdBody(499)), observer, *engine, models, LightTimeTravel::ObserverReceives)
                  .data(),
              model().compute(date, Place(NaifIdBody(499)), observer, *engine, models, LightTimeTravel::ObserverEmits)
                  .data());
}

// Counts position queries to pin down when the iteration stops. Doubles near 0.01 day are more
// than 1e-18 apart, so a tolerance of 1E-20 is met only when two successive estimates are
// identical; otherwise the limit of four passes decides.
TEST_F(LightTimeTest, PositionsComputedPerCall)
{
    // Defaults with a moving target: the fixed end once, the moving end four times.
    provider->positionQueries.clear();
    model().compute(date, Place(NaifIdBody(499)), observer, *engine, models, LightTimeTravel::ObserverReceives);
    EXPECT_EQ(provider->positionQueries[499], 4);
    EXPECT_EQ(provider->positionQueries[399], 1);
    // A target at rest: the second pass repeats the first value.
    provider->bodies[499].v = {0, 0, 0};
    provider->positionQueries.clear();
    const double receives =
        model().compute(date, Place(NaifIdBody(499)), observer, *engine, models, LightTimeTravel::ObserverReceives).data();
    // The first pass gives |D| / c and the second finds the target at the same place, hence the
    // same value and the stop.
    EXPECT_EQ(provider->positionQueries[499], 2);
    // With the target at rest its place at t - tau and at t + tau is the same, so both modes must
    // agree to the last bit.
    EXPECT_EQ(receives,
              model().compute(date, Place(NaifIdBody(499)), observer, *engine, models, LightTimeTravel::ObserverEmits).data());
    // The target at the observer: 0 after one pass.
    provider->positionQueries.clear();
    EXPECT_EQ(model().compute(date, Place(NaifIdBody(399)), observer, *engine, models, LightTimeTravel::ObserverReceives)
                  .data(),
              0.0);
    // Both ends are body 399 here, so the count adds one query for the fixed end and one for the
    // single pass of the moving end.
    EXPECT_EQ(provider->positionQueries[399], 2);
}

TEST_F(LightTimeTest, SinglePassSettings)
{
    const auto e = provider->at(399, date);
    const auto m = provider->at(499, date);
    // The first pass takes the moving end at the date itself, so a single pass must return the
    // plain distance at t divided by c.
    const double atT = std::sqrt((m[0] - e[0]) * (m[0] - e[0]) + (m[1] - e[1]) * (m[1] - e[1]) +
                                 (m[2] - e[2]) * (m[2] - e[2])) /
                       kmPerDay;
    // Limits of 1, 0 and -3 all give one pass, so the limit cannot prevent the first one. In the
    // last section the limit is 10, but the first estimate is already within the tolerance of 1.
    for (const char* section : {R"({"maxIteration": 1, "tolerance": 1E-20})", R"({"maxIteration": 0, "tolerance": 1E-20})",
                                R"({"maxIteration": -3, "tolerance": 1E-20})", R"({"maxIteration": 10, "tolerance": 1})"}) {
        // The new provider starts with no queries counted, which is why the count below needs no
        // clearing.
        LinearEphemeris& p = load(section);
        EXPECT_EQ(model().compute(date, Place(NaifIdBody(499)), observer, *engine, models,
                                  LightTimeTravel::ObserverReceives)
                      .data(),
                  atT)
            << section;
        EXPECT_EQ(p.positionQueries[499], 1) << section;
    }
    // A model created but not configured makes a single pass as well.
    const LightTimeTravelNewton fresh;
    // A limit of -1 stops after the first pass, like the -3 above. The NaN tolerance could not
    // stop anything, as comparisons with NaN are false.
    EXPECT_EQ(fresh.getConfig().maxIteration, -1);
    EXPECT_TRUE(std::isnan(fresh.getConfig().tolerance));
    EXPECT_EQ(fresh.compute(date, Place(NaifIdBody(499)), observer, *engine, models, LightTimeTravel::ObserverReceives)
                  .data(),
              atT);
}

TEST_F(LightTimeTest, Refusals)
{
    const Observer fixedFrame(NaifIdBody(399), Frame(BodyFixed{}));
    EXPECT_THROW(model().compute(date, Place(NaifIdBody(499)), fixedFrame, *engine, models,
                                 LightTimeTravel::ObserverReceives),
                 std::logic_error);
    // EXPECT_THROW checks only the type, so the call is repeated to read the message. If nothing
    // were thrown this block would pass silently; the check above is what catches that.
    try {
        model().compute(date, Place(NaifIdBody(499)), fixedFrame, *engine, models, LightTimeTravel::ObserverReceives);
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Create an observer with a frame attached to another body");
    }
    // Body 301 is not among those set in load(), so the failure to find its position must come out
    // of compute().
    EXPECT_EQ(runtimeErrorOf([&] {
                  model().compute(date, Place(NaifIdBody(301)), observer, *engine, models,
                                  LightTimeTravel::ObserverReceives);
              }),
              "no motion for this body");
    // An engine without data loads its configuration normally; the lack of a provider shows only
    // when compute() asks for a position.
    Ambrix empty;
    empty.loadConfig(readerOf({R"({"data": {}, "Aberration-LightTime-Newton": {"maxIteration": 4, "tolerance": 1E-20}})"}));
    const AppliedModel emptyModels(empty.getModels({"Aberration-LightTime-Newton"}));
    EXPECT_EQ(runtimeErrorOf([&] {
                  emptyModels.lightTimeTravel->compute(date, Place(NaifIdBody(499)), observer, empty, emptyModels,
                                                       LightTimeTravel::ObserverReceives);
              }),
              "No available provider  (DataManager::getProvider)");
}

TEST(LightTimeSettings, ReadAndWrite)
{
    // The model's section over the library's: each key from the highest layer holding it.
    const char* library = R"({"maxIteration": 4, "tolerance": 1E-20})";
    LightTimeTravelNewton newton;
    // Layers are listed from lowest to highest. The upper one holds only the tolerance, so
    // maxIteration must still come from the library layer.
    ConfigReader onlyTolerance = readerOf({library, R"({"tolerance": 1E-9})"});
    newton.loadConfig(onlyTolerance);
    EXPECT_EQ(newton.getConfig().maxIteration, 4);
    EXPECT_EQ(newton.getConfig().tolerance, 1e-9);
    LightTimeTravelNewton ten;
    ConfigReader onlyIteration = readerOf({library, R"({"maxIteration": 10})"});
    ten.loadConfig(onlyIteration);
    EXPECT_EQ(ten.getConfig().maxIteration, 10);
    EXPECT_EQ(ten.getConfig().tolerance, 1e-20);

    // Written and read back, with an integer and a real.
    ConfigWriter writer;
    // The values differ from both the defaults and the library layer, so a field that was not
    // written or read back would show.
    writer << LightTimeTravelNewtonConfigData{7, 2.5e-12};
    std::ostringstream text;
    text << writer;
    const Json::Value written = jsonOf(text.str());
    EXPECT_TRUE(written["maxIteration"].isInt());
    EXPECT_TRUE(written["tolerance"].isDouble());
    ConfigReader back = readerOf({text.str().c_str()});
    LightTimeTravelNewtonConfigData read;
    back >> read;
    EXPECT_EQ(read.maxIteration, 7);
    EXPECT_EQ(read.tolerance, 2.5e-12);

    // Missing keys and a wrong type on "tolerance" (maxIteration already replaced).
    LightTimeTravelNewtonConfigData partial;
    // maxIteration is read and stored before tolerance is looked up, so a failed read leaves the
    // object half updated: 2 is kept although the call throws.
    ConfigReader noTolerance = readerOf({R"({"maxIteration": 2})"});
    EXPECT_EQ(runtimeErrorOf([&] { noTolerance >> partial; }), missingKeyMessage("tolerance"));
    EXPECT_EQ(partial.maxIteration, 2);
    // Here the first key fails, so nothing is assigned and the default of -1 remains.
    LightTimeTravelNewtonConfigData untouched;
    ConfigReader noIteration = readerOf({R"({"tolerance": 2})"});
    EXPECT_EQ(runtimeErrorOf([&] { noIteration >> untouched; }), missingKeyMessage("maxIteration"));
    EXPECT_EQ(untouched.maxIteration, -1);
    LightTimeTravelNewtonConfigData typed;
    ConfigReader wrongType = readerOf({R"({"maxIteration": 3, "tolerance": "small"})"});
    EXPECT_THROW(wrongType >> typed, std::runtime_error);
    EXPECT_EQ(typed.maxIteration, 3);
}

} // namespace
} // namespace ambrix::test

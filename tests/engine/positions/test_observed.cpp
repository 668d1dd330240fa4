// Observed positions with correction doubles: the light time taken at t - tau
// for the target and t for the observer, the models each correction receives,
// the order deflection then aberration, the aberration's need of a light-time
// model, refraction only in the local frame, the typed forms, the date-list
// form with the parallel switch on and off.
#include "positionsupport.h"

#include "base/geodesy.h"
#include "engine/ambrix.h"
#include "engine/lightdeflection.h"
#include "engine/lighttimetravel.h"
#include "engine/properdirection.h"
#include "engine/refraction.h"
#include "engine/subobserverpointmodel.h"
#include "frames/coordinatetransformation.h"

#include "budgetscope.h"

#include <cmath>
#include <mutex>

namespace ambrix::test {
namespace {

// What the doubles saw, guarded for the date-list runs.
struct Seen {
    // The mutex makes Seen impossible to assign, so reset() clears it field by field.
    std::mutex lock;
    // Both flags start as true, so a test that expects false also proves that the light-time
    // double was called and wrote to them.
    bool lightTimeHadLightTime = true;
    bool lightTimeHadDeflection = true;
    int lightTimeCalls = 0;
    // reset() leaves these two vectors as they were. Read them only after a call in the same test
    // that ran the double versions of the corrections.
    PosCartesian<double, Km> deflectionInput, aberrationInput;
    std::vector<std::string> order;
    void reset()
    {
        std::lock_guard<std::mutex> guard(lock);
        lightTimeHadLightTime = lightTimeHadDeflection = true;
        lightTimeCalls = 0;
        order.clear();
    }
};
// The doubles are registered by type and a test holds no instance of them, so what they record
// goes through this global.
Seen seen;

// 0.01 day is 864 s, against a real light time from the Moon of little more than one second.
// Taking a position at the wrong date then shifts it far beyond rounding.
constexpr double kTau = 0.01; // days

// Stands in for a light-time model with a constant answer. Its four overloads, for double and long
// double and for a Place or an Observer as target, go through answer(), so calls are counted the
// same way whichever one the engine picks.
struct FixedLightTime : LightTimeTravel {
    template <class T>
    ScalarQuantity<T, Day> answer(const AppliedModel& models) const
    {
        std::lock_guard<std::mutex> guard(seen.lock);
        ++seen.lightTimeCalls;
        // A null pointer means that the set handed to this model has no model of that kind. This
        // is how tests tell the caller's full set from a reduced one.
        seen.lightTimeHadLightTime = models.lightTimeTravel != nullptr;
        seen.lightTimeHadDeflection = models.lightDeflection != nullptr;
        seen.order.push_back("lighttime");
        return ScalarQuantity<T, Day>(T(kTau), Day());
    }
    ScalarQuantity<double, Day> compute(JulianDay<double, TDB>, const Place&, const Observer&, Ambrix&,
                                        const AppliedModel& m, Mode mode) const override
    {
        // The light is received by the observer at t, so the target belongs at t - tau. Only this
        // overload checks the mode.
        EXPECT_EQ(mode, Mode::ObserverReceives);
        return answer<double>(m);
    }
    ScalarQuantity<long double, Day> compute(JulianDay<long double, TDB>, const Place&, const Observer&, Ambrix&,
                                             const AppliedModel& m, Mode) const override
    {
        return answer<long double>(m);
    }
    ScalarQuantity<double, Day> compute(JulianDay<double, TDB>, const Observer&, const Observer&, Ambrix&,
                                        const AppliedModel& m, Mode) const override
    {
        return answer<double>(m);
    }
    ScalarQuantity<long double, Day> compute(JulianDay<long double, TDB>, const Observer&, const Observer&, Ambrix&,
                                             const AppliedModel& m, Mode) const override
    {
        return answer<long double>(m);
    }
};

// Adds 1 km in x.
struct ShiftDeflection : LightDeflection {
    // The input is stored before the shift, so a test can check what the previous step delivered.
    // The long double overload records nothing, so tests of the order must use double dates.
    PosCartesian<double, Km> compute(JulianDay<double, TDB>, PosCartesian<double, Km> p, const Place&,
                                     const Observer&, Ambrix&, const AppliedModel&) const override
    {
        std::lock_guard<std::mutex> guard(seen.lock);
        seen.deflectionInput = p;
        seen.order.push_back("deflection");
        return PosCartesian<double, Km>(p.x() + 1.0, p.y(), p.z());
    }
    PosCartesian<long double, Km> compute(JulianDay<long double, TDB>, PosCartesian<long double, Km> p,
                                          const Place&, const Observer&, Ambrix&, const AppliedModel&) const override
    {
        return PosCartesian<long double, Km>(p.x() + 1.0L, p.y(), p.z());
    }
};

// Adds 1 km in y.
struct ShiftAberration : ProperDirection {
    // The shift is in y while the deflection's is in x, which keeps the two traceable: (x, y, z)
    // becomes (x+1, y, z) and then (x+1, y+1, z).
    PosCartesian<double, Km> compute(JulianDay<double, TDB>, PosCartesian<double, Km> p, const Observer&, Ambrix&,
                                     const AppliedModel&) const override
    {
        std::lock_guard<std::mutex> guard(seen.lock);
        seen.aberrationInput = p;
        seen.order.push_back("aberration");
        return PosCartesian<double, Km>(p.x(), p.y() + 1.0, p.z());
    }
    PosCartesian<long double, Km> compute(JulianDay<long double, TDB>, PosCartesian<long double, Km> p,
                                          const Observer&, Ambrix&, const AppliedModel&) const override
    {
        return PosCartesian<long double, Km>(p.x(), p.y() + 1.0L, p.z());
    }
};

// These names must match the keys in kDoubles and the names the tests pass to modelsOf, or the
// doubles cannot be selected.
void registerDoubles(Ambrix& engine)
{
    engine.checkInModel<FixedLightTime>("Aberration-LightTime-FixedDouble");
    engine.checkInModel<ShiftDeflection>("Aberration-LightDeflection-ShiftDouble");
    engine.checkInModel<ShiftAberration>("Aberration-ProperDirection-ShiftDouble");
}

// A fragment of JSON, not a document: the leading comma and the absence of outer braces mean it
// must be joined to entries that are already there.
const char* kDoubles = R"(,
    "Aberration-LightTime-FixedDouble": {},
    "Aberration-LightDeflection-ShiftDouble": {},
    "Aberration-ProperDirection-ShiftDouble": {},
    "Refraction-Bennett-G": {"maxIteration": 10, "tolerance": 1},
    "SubObserverPoint-Center": {})";

// Two engines with the same doubles differ in the first argument of makeEngine, which decides
// whether a parallel policy is set. Most tests use the first, and the date-list test compares
// both. The engines live for the whole suite, while the global record is cleared before each test.
class Observed : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        engine = makeEngine(true, kDoubles, registerDoubles).release();
        sequential = makeEngine(false, kDoubles, registerDoubles).release();
    }
    static void TearDownTestSuite()
    {
        delete engine;
        delete sequential;
        engine = sequential = nullptr;
    }
    // Without this, calls recorded by an earlier test would remain in the order list and in the
    // counter.
    void SetUp() override { seen.reset(); }
    static inline Ambrix* engine = nullptr;
    static inline Ambrix* sequential = nullptr;
};

// Shared epoch, 0.3 day after JD 2451545.0. With kTau taken off, targets are expected at 0.29 day.
const JulianDay<double, TDB> kDate = tdb(2451545.0, 0.3);

TEST_F(Observed, LightTimeTakesTheTargetAtTMinusTau)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine, {"Aberration-LightTime-FixedDouble"});
    const Place site(earthPlace<double>(2.0, 48.0, 0.1));
    const Pos<double> p = engine->getPos(kDate, NaifIdBody(301), bcrf(site), Km(), models);
    EXPECT_EQ(seen.lightTimeCalls, 1);
    EXPECT_FALSE(seen.lightTimeHadLightTime); // the geometric subset
    const Observer barycentre = bcrf(NaifIdBody(0));
    // The Moon at 0.29 day and the site at 0.3 day are both taken from the solar system
    // barycentre. Positions at two dates can be subtracted only if their origin does not move
    // between them.
    const PosCartesian<double, Km> moon =
        engine->getPosGeometric(kDate - ScalarQuantity<double, Day>(kTau, Day()), NaifIdBody(301), barycentre, Km(), models);
    const PosCartesian<double, Km> observer = engine->getPosGeometric(kDate, site, barycentre, Km(), models);
    // Exact equality: the engine has to form the same difference, target minus observer, from the
    // same two barycentric vectors.
    EXPECT_EQ(p.getCartesianKm().vector(), (moon - observer).vector());
    EXPECT_EQ(p.getFrame().index(), Frame(BCRF{}).index());
    // Not t + tau: the Moon moves about 880 km in 0.01 day.
    const PosCartesian<double, Km> later =
        engine->getPosGeometric(kDate + ScalarQuantity<double, Day>(kTau, Day()), NaifIdBody(301), barycentre, Km(), models);
    // The observer term cancels in this difference. What remains is the Moon's shift relative to
    // the barycentre over two tau, 0.02 day, measured along x.
    EXPECT_GT(std::fabs((later - observer).x() - p.getCartesianKm().x()), 100.0);

    // getLightTimeFrom hands the caller's own set and returns seconds.
    seen.reset();
    // The TT form also accepts an observer in the local frame. The double's 0.01 day must come
    // back as 864 s.
    const ScalarQuantity<double, Second> s = engine->getLightTimeFrom(
        JulianDay<double, TT>({2451545.0, 0.3}, TT()), NaifIdBody(301), Observer(site, LocalCelestiodeticENU{}), models);
    EXPECT_EQ(s.data(), 86400.0 * kTau);
    EXPECT_TRUE(seen.lightTimeHadLightTime);
}

TEST_F(Observed, CorrectionsInOrder)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine, {"Aberration-LightTime-FixedDouble", "Aberration-LightDeflection-ShiftDouble",
                                                   "Aberration-ProperDirection-ShiftDouble"});
    const Observer observer = bcrf(NaifIdBody(399));
    const Pos<double> p = engine->getPos(kDate, NaifIdBody(301), observer, Km(), models);
    EXPECT_EQ(seen.order, (std::vector<std::string>{"lighttime", "deflection", "aberration"}));
    // Rebuilds the vector after light time alone, before any shift: the Moon at t - tau minus the
    // Earth's centre at t.
    const PosCartesian<double, Km> light =
        engine->getPosGeometric(kDate - ScalarQuantity<double, Day>(kTau, Day()), NaifIdBody(301), bcrf(NaifIdBody(0)), Km(), models) -
        engine->getPosGeometric(kDate, NaifIdBody(399), bcrf(NaifIdBody(0)), Km(), models);
    // Follows the 1 km shifts from step to step. The deflection gets the light-time vector
    // untouched, the aberration gets it with x raised by 1, and the final y is raised by 1. With
    // the two corrections swapped, the first two checks would fail.
    EXPECT_EQ(seen.deflectionInput.vector(), light.vector());
    EXPECT_EQ(seen.aberrationInput.x(), light.x() + 1.0);
    EXPECT_EQ(p.getCartesianKm().y(), light.y() + 1.0);
    EXPECT_FALSE(seen.lightTimeHadDeflection);
}

TEST_F(Observed, AberrationNeedsLightTimeExceptAtTheBarycentre)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine, {"Aberration-ProperDirection-ShiftDouble"});
    // Aberration is selected without light time, which is refused for an observer at the Earth's
    // centre.
    EXPECT_EQ(messageOf<std::runtime_error>([&] { engine->getPos(kDate, NaifIdBody(301), bcrf(NaifIdBody(399)), Km(), models); }),
              "A light-Time Model is required for the Light Aberration model");
    // At body 0 the same set is accepted. The empty order list shows that the aberration double
    // was not even called, and the result is the plain geometric position.
    const Pos<double> p = engine->getPos(kDate, NaifIdBody(301), bcrf(NaifIdBody(0)), Km(), models);
    EXPECT_TRUE(seen.order.empty());
    EXPECT_EQ(p.getCartesianKm().vector(),
              engine->getPosGeometric(kDate, NaifIdBody(301), bcrf(NaifIdBody(0)), Km(), models).vector());
    // The TDB form takes observers in the BCRF only. The local frame goes through the TT form, as
    // in the tests below.
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine->getPos(kDate, NaifIdBody(301), Observer(NaifIdBody(399), Frame(LocalCelestiodeticENU{})), Km(), models);
              }),
              "The observer in the function getPos (TDB...) should be in the frame BCRF");
}

TEST_F(Observed, RefractionOnlyInTheLocalFrame)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel airless = modelsOf(*engine);
    const AppliedModel refracted = modelsOf(*engine, {"Refraction-Bennett-G"});
    const Place site(earthPlace<double>(2.0, 48.0, 0.1));
    const JulianDay<double, TT> t({2451545.0, 0.3}, TT());
    // Hourly steps over one day take the Moon above and below the horizon, so both the numeric and
    // the NaN branch below are reached.
    for (int k = 0; k < 24; ++k) {
        const JulianDay<double, TT> date = t + ScalarQuantity<double, Day>(k / 24.0, Day());
        const Observer enu(site, LocalCelestiodeticENU{});
        const Pos<double> plain = engine->getPos(date, NaifIdBody(301), enu, Km(), airless);
        // Index 0 is the Cartesian form and 3 the azimuth-elevation form. Refraction changes the
        // kind of result, so callers cannot assume Cartesian.
        ASSERT_EQ(plain.index(), 0u);
        const Pos<double> apparent = engine->getPos(date, NaifIdBody(301), enu, Km(), refracted);
        ASSERT_EQ(apparent.index(), 3u);
        const PosCartesian<double, Km> v = plain.getCartesianKm();
        // x points east, y north and z up, so the elevation is the angle between the vector and
        // its horizontal part.
        const double trueEl = std::atan2(v.z(), std::hypot(v.x(), v.y()));
        PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> azEl;
        engine->getPos(date, NaifIdBody(301), enu, refracted, azEl);
        // Azimuth runs from north through east: a vector due east has atan2 equal to 0 and azimuth
        // pi/2. std::remainder removes whole turns, so 350 and -10 degrees count as equal.
        EXPECT_NEAR(std::remainder(azEl.cvalue<0>() - (1.5707963267948966 - std::atan2(v.y(), v.x())), 2 * M_PI), 0.0,
                    1e-12);
        // The refraction model works with zenith distances, so the true elevation goes in as pi/2
        // minus itself and the answer is turned back the same way.
        const double z = refracted.getSafeRefraction()
                             .computeApparentFromTrue(ScalarQuantity<double, Radian>(1.5707963267948966 - trueEl, Radian()),
                                                      enu, *engine, refracted)
                             .data();
        // The model may return NaN, which getPos must pass on as the elevation. This needs its own
        // branch because EXPECT_NEAR fails on NaN.
        if (std::isnan(z)) {
            EXPECT_TRUE(std::isnan(azEl.cvalue<1>())) << k;
        } else {
            EXPECT_NEAR(azEl.cvalue<1>(), 1.5707963267948966 - z, 1e-15) << k;
            // Refraction lifts the image, so the apparent elevation cannot be below the true one.
            EXPECT_GE(azEl.cvalue<1>(), trueEl);
        }
        // Any other frame: Cartesian, unrefracted.
        const Pos<double> gcrf = engine->getPos(date, NaifIdBody(301), Observer(site, GCRF{}), Km(), refracted);
        EXPECT_EQ(gcrf.index(), 0u);
        const Pos<double> bcrfPos = engine->getPos(date, NaifIdBody(301), Observer(site, BCRF{}), Km(), refracted);
        EXPECT_EQ(bcrfPos.getCartesianKm().vector(),
                  engine->getPosGeometric(date, NaifIdBody(301), bcrf(site), Km(), refracted).vector());
        // The typed Cartesian form refuses the azimuth-elevation result.
        PosCartesian<double, Km> xyz;
        // A refracted result has two angles and no distance. Neither xyz nor longitude, latitude
        // and distance can be made from it, so both typed calls throw.
        EXPECT_EQ(messageOf<std::runtime_error>([&] { engine->getPos(date, NaifIdBody(301), enu, refracted, xyz); }),
                  "Conversion to cartesian coordinates is not supported");
        PosLonLatDist<double, Radian, Radian, Km> lld;
        EXPECT_EQ(messageOf<std::runtime_error>([&] { engine->getPos(date, NaifIdBody(301), enu, refracted, lld); }),
                  "Conversion from (Longitude, Latitude) or (Azimuth, Elevation) or (Hour angle, Declination) to "
                  "(Longitude, Latitude, Distance) is not supported");
    }
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine->getPosApparentFromTrue(PosDirLonLat<double, Radian, Radian, SpecializePosAzEl>(0.1, 0.2),
                                                 Observer(site, LocalCelestiodeticENU{}), airless);
              }),
              "A Refraction model should be provided.");
    // An elevation of -0.5 rad is about 29 degrees below the horizon. The azimuth passes through
    // unchanged and the elevation becomes NaN.
    const auto app = engine->getPosApparentFromTrue(PosDirLonLat<double, Radian, Radian, SpecializePosAzEl>(0.1, -0.5),
                                                    Observer(site, LocalCelestiodeticENU{}), refracted);
    EXPECT_EQ(app.cvalue<0>(), 0.1);
    EXPECT_TRUE(std::isnan(app.cvalue<1>()));
}

TEST_F(Observed, TypedForms)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine);
    const Observer enu(Place(ObservatoryCode{"005"}), LocalCelestiodeticENU{});
    const JulianDay<double, TT> t({2451545.0, 0.3}, TT());
    const PosCartesian<double, Km> v = engine->getPos(t, NaifIdBody(10), enu, Km(), models).getCartesianKm();
    PosCartesian<double, Km> xyz;
    engine->getPos(t, NaifIdBody(10), enu, models, xyz);
    // Without refraction the result stays Cartesian, so the typed form only hands over the same
    // numbers and can be compared exactly.
    EXPECT_EQ(xyz.vector(), v.vector());
    const double az = 1.5707963267948966 - std::atan2(v.y(), v.x());
    const double el = std::atan2(v.z(), std::hypot(v.x(), v.y()));
    PosDirLonLat<double, DegreeRaw<8>, DegreeRaw<9>, SpecializePosAzEl> deg;
    engine->getPos(t, NaifIdBody(10), enu, models, deg);
    // The typed azimuth must lie in [0, 360), whereas az from atan2 may be negative: -45 degrees
    // here corresponds to 315 there. The check below therefore compares them modulo 360.
    EXPECT_GE(deg.cvalue<0>(), 0.0);
    EXPECT_LT(deg.cvalue<0>(), 360.0);
    EXPECT_NEAR(std::remainder(deg.cvalue<0>() - az * 180 / M_PI, 360.0), 0.0, 1e-9);
    EXPECT_NEAR(deg.cvalue<1>(), el * 180 / M_PI, 1e-9);
    PosLonLatDist<double, Radian, Radian, Km> lld;
    engine->getPos(t, NaifIdBody(10), enu, models, lld);
    // The tolerance is one metre on the distance to the Sun, about 1.5e8 km.
    EXPECT_NEAR(lld.cvalue<2>(), std::sqrt(v.x() * v.x() + v.y() * v.y() + v.z() * v.z()), 1e-3);
    PosCartesian<long double, Km> xyzL;
    engine->getPos(JulianDay<long double, TT>({2451545.0L, 0.3L}, TT()), NaifIdBody(10), enu, models, xyzL);
    EXPECT_NEAR(static_cast<double>(xyzL.x()), v.x(), 1e-3);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { engine->getPos(t, NaifIdBody(10), enu, AppliedModel(), xyz); }),
              "A TimeScale-GeocentricTTmTDB model should be provided.");
}

TEST_F(Observed, DateListsIdenticalWithTheSwitchOnAndOff)
{
    ASSERT_SHARED_DATA(de405Spk());
    // Confirms that the two engines really differ in the switch. If they did not, the comparison
    // below would prove nothing.
    ASSERT_TRUE(engine->getParallelPolicy().has_value());
    ASSERT_FALSE(sequential->getParallelPolicy().has_value());
    // Four blocks of 125 dates.
    const testing::BudgetScope budget(4);
    std::vector<JulianDay<double, TT>> dates;
    for (int k = 0; k < 500; ++k)
        dates.push_back(JulianDay<double, TT>({2451545.0 + k, 0.125}, TT()));
    const Observer enu(Place(ObservatoryCode{"005"}), LocalCelestiodeticENU{});
    const std::vector<Pos<double>> a = engine->getPos(dates, NaifIdBody(301), enu, Km(), modelsOf(*engine));
    const std::vector<Pos<double>> b = sequential->getPos(dates, NaifIdBody(301), enu, Km(), modelsOf(*sequential));
    ASSERT_EQ(a.size(), dates.size());
    ASSERT_EQ(b.size(), dates.size());
    // Result k must belong to date k and match exactly, so splitting the list may change neither
    // the order nor the last bits.
    for (std::size_t k = 0; k < dates.size(); ++k)
        EXPECT_EQ(a[k].getCartesianKm().vector(), b[k].getCartesianKm().vector()) << k;
    const AppliedModel withLight = modelsOf(*engine, {"Aberration-LightTime-FixedDouble"});
    const auto la = engine->getLightTimeFrom(dates, NaifIdBody(301), enu, withLight);
    ASSERT_EQ(la.size(), dates.size());
    // Looking at the last element shows that the list was filled to its end.
    EXPECT_EQ(la.back().data(), 86400.0 * kTau);
    // An empty date list is valid input and gives an empty result, not an exception.
    EXPECT_TRUE(engine->getPos(std::vector<JulianDay<double, TT>>{}, NaifIdBody(301), enu, Km(), withLight).empty());
}

TEST_F(Observed, FailureOrder)
{
    ASSERT_SHARED_DATA(de405Spk());
    const Observer site(Place(ObservatoryCode{"005"}), LocalCelestiodeticENU{});
    const JulianDay<double, TT> t({2451545.0, 0.3}, TT());
    // getLightTimeFrom: the TT-TDB model is asked before the light-time model.
    EXPECT_EQ(messageOf<std::runtime_error>([&] { engine->getLightTimeFrom(t, NaifIdBody(301), site, AppliedModel()); }),
              "A TimeScale-GeocentricTTmTDB model should be provided.");
    // modelsOf without extra names supplies the TT-TDB model, so the call gets past the first
    // check and stops at the missing light-time model.
    EXPECT_EQ(messageOf<std::runtime_error>([&] { engine->getLightTimeFrom(t, NaifIdBody(301), site, modelsOf(*engine)); }),
              "A Aberration-LightTime model should be provided.");
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine->getPos(t, NaifIdBody(301), Observer(Place(ObservatoryCode{"005"}), Frame()), Km(), modelsOf(*engine));
              }),
              "First frame not initialized");
    // A body centre has no vertical and no horizon, so a local east-north-up frame cannot be set
    // up there.
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine->getPos(t, NaifIdBody(301), Observer(NaifIdBody(399), LocalCelestiodeticENU{}), Km(), modelsOf(*engine));
              }),
              "The observer should have a celestiodetic position");
}

// The sub-observer point at the centre: light time only, the body and its
// frame at t - tau, the observer at t; the other corrections are ignored.
TEST_F(Observed, SubObserverPointWithLightTime)
{
    ASSERT_SHARED_DATA(de405Spk());
    const Place site(earthPlace<double>(2.0, 48.0, 0.1));
    const AppliedModel plain = modelsOf(*engine, {"SubObserverPoint-Center"});
    const AppliedModel corrected = modelsOf(*engine, {"SubObserverPoint-Center", "Aberration-LightDeflection-ShiftDouble",
                                                      "Aberration-ProperDirection-ShiftDouble", "Refraction-Bennett-G"});
    const SubObserverPointModel& sop = plain.getSafeSubObserverPoint();
    const Observer enu(site, LocalCelestiodeticENU{});
    const auto a = sop.compute(kDate, 399, enu, *engine, plain);
    // The second call changes the observer's frame and adds three corrections. Equal results in
    // all three components and an empty order list show that neither matters to this model.
    const auto b = sop.compute(kDate, 399, Observer(site, BCRF{}), *engine, corrected);
    EXPECT_EQ(a.cvalue<0>(), b.cvalue<0>());
    EXPECT_EQ(a.cvalue<1>(), b.cvalue<1>());
    EXPECT_EQ(a.cvalue<2>(), b.cvalue<2>());
    EXPECT_TRUE(seen.order.empty());

    const AppliedModel light = modelsOf(*engine, {"SubObserverPoint-Center", "Aberration-LightTime-FixedDouble",
                                                  "Aberration-LightDeflection-ShiftDouble"});
    const auto c = sop.compute(kDate, 399, enu, *engine, light);
    EXPECT_EQ(seen.order, (std::vector<std::string>{"lighttime"}));
    EXPECT_TRUE(seen.lightTimeHadLightTime);   // the astrometric subset keeps light time
    EXPECT_FALSE(seen.lightTimeHadDeflection); // and drops the deflection
    const JulianDay<double, TDB> te = kDate - ScalarQuantity<double, Day>(kTau, Day());
    // The expected value uses the same reduced set that the flags above show the light-time double
    // receiving.
    const AppliedModel m = light.selectAstrometricModels();
    // Observer minus body centre, so v points from the Earth's centre at t - tau to the site at t.
    const PosCartesian<double, Km> v = engine->getPosGeometric(kDate, site, bcrf(NaifIdBody(0)), Km(), m) -
                                       engine->getPosGeometric(te, NaifIdBody(399), bcrf(NaifIdBody(0)), Km(), m);
    // The rotation to body-fixed axes is also taken at te, because the point wanted is the one
    // below the observer when the light left the body.
    const PosCartesian<double, Km> w =
        engine->getCoordinateTransformationMatrix<JulianDay<double, TDB>, BCRF, BodyFixed>(te, Observer(NaifIdBody(399), BodyFixed{}), m) * v;
    std::tuple<double, double, double> expected;
    // The WGS84 equatorial radius in km and flattening. The point is where the direction w from
    // the centre crosses that ellipsoid.
    intersectDirectionWithEllipsoid(w, 6378.137, 0.0033528106647474805, expected);
    EXPECT_EQ(c.cvalue<0>(), std::get<0>(expected));
    EXPECT_EQ(c.cvalue<1>(), std::get<1>(expected));
    EXPECT_EQ(c.cvalue<2>(), std::get<2>(expected));
    // The Earth turns about 3.6 degrees in 0.01 day, so the point must move once light time is
    // applied. Equality would mean that tau had been dropped.
    EXPECT_NE(c.cvalue<0>(), a.cvalue<0>());
}

} // namespace
} // namespace ambrix::test

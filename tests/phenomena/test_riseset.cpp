// Rising and setting of the Sun and the Moon with the three rise/set models,
// against Skyfield on DE405; the per-interval records of the grid query and
// the search value at one date.
#include "risesetsupport.h"

#include "config/appliedmodel.h"
#include "exceptiontext.h"
#include "phenomena/modelfamilies.h"
#include "phenomena/risesetfixedsize.h"
#include "phenomena/risesetsearchzero.h"
#include "data/tabulixprovider.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ambrix::test {
namespace {

using R = RiseSetPhenomena;
using Events = std::vector<std::tuple<JulianDay<double, TT>, R, ScalarQuantity<double, Radian>>>;
using RiseSetEngines = SuiteEngines<&makeRiseSetEngine>;

// The tolerance given to the searches below. Where two separate searches are compared, the allowed
// difference is this value or twice it.
const ScalarQuantity<double, Second> kPrecision(0.1, Second());

// One body seen from one site. The longitude comes before the latitude, both in degrees, in the
// order surfaceObserver takes them.
struct SkyCase {
    int index;
    NaifIdBody body;
    double lon, lat;
};
// The index selects the rows of kSkyfieldRiseSet with the same group number, so entries cannot be
// renumbered without the reference table. Cases 0 to 3 are the Sun and 4 to 7 the Moon at the same
// four sites; 8 to 10 take the Moon to high latitudes, where it meets the horizon at a shallow
// angle.
const std::vector<SkyCase> kCases{{0, NaifIdBody(10), -81.0, 29.0},   {1, NaifIdBody(10), 0.0, 60.0},
                                  {2, NaifIdBody(10), -150.0, -60.0}, {3, NaifIdBody(10), 150.0, -45.0},
                                  {4, NaifIdBody(301), -81.0, 29.0},  {5, NaifIdBody(301), 0.0, 60.0},
                                  {6, NaifIdBody(301), -150.0, -60.0}, {7, NaifIdBody(301), 150.0, -45.0},
                                  {8, NaifIdBody(301), 0.0, 80.0},    {9, NaifIdBody(301), 0.0, 82.5},
                                  {10, NaifIdBody(301), 0.0, 85.0}};

class RiseSetTest : public RiseSetEngines {
protected:
    // The engine's events of one case against Skyfield's, one to one.
    static void expectSkyfieldCase(Ambrix& engine, const std::string& model, const SkyCase& c)
    {
        // The assertion on the sizes further down returns from this helper alone, so the caller's
        // loop still goes on to the next case after a mismatch.
        const AppliedModel models = riseSetModels(engine, model);
        const Events found = engine.getRiseSet(k2021, k2022, Place(c.body), surfaceObserver(c.lon, c.lat),
                                               {R::Rising, R::Setting}, RiseSetDisk::UpperLimb, kPrecision, models);
        std::vector<ReferenceCaseEvent> expected;
        // The copy keeps the table's order, and the events are then paired by index, so the table
        // has to list each group by date.
        std::copy_if(kSkyfieldRiseSet.begin(), kSkyfieldRiseSet.end(), std::back_inserter(expected),
                     [&](const ReferenceCaseEvent& r) { return r.group == c.index; });
        // The altitude changes by at most about 15 x cos(latitude) degrees an hour: 7.5 at 60
        // degrees but 1.3 at 85, and far less when the Moon grazes the horizon. A tiny difference
        // in altitude then becomes many seconds, hence one minute instead of one second above 60
        // degrees.
        const double tolerance = std::abs(c.lat) <= 60 ? 1.0 : 60.0;
        ASSERT_EQ(found.size(), expected.size()) << model << " case " << c.index;
        double worst = 0;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(static_cast<int>(std::get<1>(found[i])), expected[i].kind) << model << " case " << c.index << " " << i;
            const double s = secondsBetween(std::get<0>(found[i]), ttDay(expected[i].whole, expected[i].fraction));
            EXPECT_LE(std::abs(s), tolerance) << model << " case " << c.index << " event " << i;
            worst = std::max(worst, std::abs(s));
        }
        // The key holds the model and the case, so that the cases run in one test do not overwrite
        // each other's record.
        RecordProperty(model + "_case_" + std::to_string(c.index) + "_worst_s", std::to_string(worst));
    }
};

TEST_F(RiseSetTest, SearchZeroUpperLimbAgainstSkyfield2021)
{
    for (const SkyCase& c : kCases)
        expectSkyfieldCase(*parallel, "RiseSet-SearchZero", c);
}

// The same cases and tolerances as for SearchZero, so both models are held to the outside
// reference and not merely to each other.
TEST_F(RiseSetTest, CacheUpperLimbAgainstSkyfield2021)
{
    for (const SkyCase& c : kCases)
        expectSkyfieldCase(*parallel, "RiseSet-Cache", c);
}

TEST_F(RiseSetTest, ParallelSwitchGivesTheSameEvents)
{
    for (const char* model : {"RiseSet-SearchZero", "RiseSet-Cache"}) {
        const Observer observer = surfaceObserver(13.4, 52.5);
        const std::vector<R> all = RiseSetStatus<JulianDay<double, TT>>::getAllPhenomena();
        const JulianDay<double, TT> t1 = ttDay(2459245.0, 0.5);
        const Events a = parallel->getRiseSet(k2021, t1, Place(NaifIdBody(10)), observer, all, RiseSetDisk::UpperLimb,
                                              kPrecision, riseSetModels(*parallel, model));
        // The models are built anew from the sequential engine, so that each engine runs with
        // models taken from itself.
        const Events b = sequential->getRiseSet(k2021, t1, Place(NaifIdBody(10)), observer, all,
                                                RiseSetDisk::UpperLimb, kPrecision, riseSetModels(*sequential, model));
        ASSERT_EQ(a.size(), b.size()) << model;
        // Thirty days of all kinds give well over 200 events. The floor keeps the loop below from
        // passing on two short or empty lists that happen to agree.
        ASSERT_GT(a.size(), 200u);
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(std::get<1>(a[i]), std::get<1>(b[i])) << model << i;
            // The kinds must match one to one, but the dates may differ by the search precision:
            // this test does not ask for equality to the bit.
            EXPECT_LE(std::abs(secondsBetween(std::get<0>(a[i]), std::get<0>(b[i]))), 0.1) << model << i;
        }
    }
}

TEST_F(RiseSetTest, FixedSizeAndCacheGiveTheSearchZeroEvents)
{
    // FixedSize with 16' for the Sun against SearchZero's computed semi-diameter
    // (15.7' to 16.3' over the year: about 2 s of time at 52.5 N).
    const Observer observer = surfaceObserver(13.4, 52.5);
    // Setting stands before rising and dawn before dusk on purpose: the results are compared by
    // index, so the listing order must not matter to any of the three models.
    const std::vector<R> kinds{R::Setting, R::Rising, R::CivilDawn, R::CivilDusk};
    const Events zero = parallel->getRiseSet(k2021, k2022, Place(NaifIdBody(10)), observer, kinds,
                                             RiseSetDisk::UpperLimb, kPrecision, riseSetModels(*parallel, "RiseSet-SearchZero"));
    const Events cache = parallel->getRiseSet(k2021, k2022, Place(NaifIdBody(10)), observer, kinds,
                                              RiseSetDisk::UpperLimb, kPrecision, riseSetModels(*parallel, "RiseSet-Cache"));
    const Events fixed = parallel->getRiseSet(k2021, k2022, Place(NaifIdBody(10)), observer, kinds,
                                              RiseSetDisk::UpperLimb, kPrecision, riseSetModels(*parallel, "RiseSet-FixedSize"));
    ASSERT_EQ(zero.size(), cache.size());
    ASSERT_EQ(zero.size(), fixed.size());
    for (std::size_t i = 0; i < zero.size(); ++i) {
        EXPECT_EQ(std::get<1>(zero[i]), std::get<1>(cache[i])) << i;
        // Two searches, each good to 0.1 s, may lie 0.2 s apart.
        EXPECT_LE(std::abs(secondsBetween(std::get<0>(zero[i]), std::get<0>(cache[i]))), 0.2) << i;
        EXPECT_EQ(std::get<1>(zero[i]), std::get<1>(fixed[i])) << i;
        // The fixed 16' misses the true semi-diameter by up to 0.3', or 18 arcseconds. At 52.5 N
        // the Sun climbs at most 15 x cos(52.5) = 9.1 arcseconds per second of time, which makes
        // about 2 s at the equinoxes and somewhat more at the solstices; 5 s leaves room for that.
        EXPECT_LE(std::abs(secondsBetween(std::get<0>(zero[i]), std::get<0>(fixed[i]))), 5.0) << i;
    }
}

TEST_F(RiseSetTest, KindsSearchedTogetherGiveTheDatesOfEachKindSearchedAlone)
{
    // The kinds of one depression share their samples: each kind's events
    // must be those it finds alone, to the bit, on threads or not.
    const Observer observer = surfaceObserver(2.3522, 48.8566);
    const AppliedModel models = riseSetModels(*parallel, "RiseSet-SearchZero");
    const std::vector<std::pair<int, std::vector<R>>> cases{
        {10, {R::Rising, R::Setting, R::NauticalDawn, R::NauticalDusk}}, {301, {R::Setting, R::Rising}}};
    for (const auto& [body, kinds] : cases) {
        // This search runs on the parallel engine and the single-kind ones on the sequential
        // engine, so one comparison covers both the sharing of samples and the threads.
        const Events together = parallel->getRiseSet(k2021, k2022, Place(NaifIdBody(body)), observer, kinds,
                                                     RiseSetDisk::UpperLimb, kPrecision, models);
        Events apart;
        for (R kind : kinds) {
            const Events alone = sequential->getRiseSet(k2021, k2022, Place(NaifIdBody(body)), observer, {kind},
                                                        RiseSetDisk::UpperLimb, kPrecision, models);
            apart.insert(apart.end(), alone.begin(), alone.end());
        }
        // The single-kind lists were appended one after the other and must be put in date order
        // before pairing. The date alone is the key, which is enough as long as two kinds do not
        // fall on the same instant.
        std::sort(apart.begin(), apart.end(),
                  [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
        ASSERT_EQ(together.size(), apart.size()) << body;
        // The Moon sets this floor: it rises about every 1.035 days, so a year holds some 353
        // risings and as many settings, about 705 events. The Sun's four kinds give about 1460.
        EXPECT_GT(together.size(), 700u) << body;
        for (std::size_t i = 0; i < together.size(); ++i) {
            // The raw values are compared without a tolerance: a shared sample that differed in
            // its last bit from one computed for a single kind would show up here.
            EXPECT_EQ(std::get<0>(together[i]).data(), std::get<0>(apart[i]).data()) << body << " " << i;
            EXPECT_EQ(std::get<1>(together[i]), std::get<1>(apart[i])) << body << " " << i;
            EXPECT_EQ(std::get<2>(together[i]).data(), std::get<2>(apart[i]).data()) << body << " " << i;
        }
    }
}

// At sunrise the upper limb appears on the horizon, so the centre stands 34' of refraction plus
// the fixed 16' below it: -50'. The test recomputes the position at each date found and checks
// that sum.
TEST_F(RiseSetTest, FixedSizeSixteenArcminutesPutsTheSunsCentreAtMinusFiftyAtSunrise)
{
    const Observer observer = surfaceObserver(13.4, 52.5);
    const AppliedModel models = riseSetModels(*parallel, "RiseSet-FixedSize");
    const Events events = parallel->getRiseSet(k2021, ttDay(2459225.0, 0.5), Place(NaifIdBody(10)), observer,
                                               {R::Rising}, RiseSetDisk::UpperLimb, kPrecision, models);
    ASSERT_EQ(events.size(), 10u);
    // The elevation must be taken without refraction. With it the 34' would already be in the
    // position and the centre would not read -50'.
    const AppliedModel airless = models.selectAirlessModels();
    for (const auto& event : events) {
        PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> azEl;
        parallel->getPos(std::get<0>(event), Place(NaifIdBody(10)), observer, airless, azEl);
        // Multiplying radians by 10800 / pi gives arcminutes, so the tolerance is 0.6 arcseconds.
        EXPECT_NEAR(azEl.template cvalue<1>() * 10800 / 3.141592653589793, -50.0, 0.01);
        // The third member of an event is the azimuth of the body at that date, in the observer's
        // local frame.
        EXPECT_NEAR(std::get<2>(event).data(), azEl.template cvalue<0>(), 1e-9);
    }
}

// A value callback counting its evaluations: the partner's search of
// "RiseSet-Cache" is answered from the first search's values.
class CountingCache : public RiseSetCache {
public:
    // Mutable because getLimbDistance is const, and atomic so that the count stays right if
    // searches on several threads share the model.
    mutable std::atomic<int> evaluations{0};
    ScalarQuantity<double, Radian> getLimbDistance(Ambrix& engine, JulianDay<double, TT> date, NaifIdBody body,
                                                   Observer observer, const AppliedModel& models,
                                                   const PosCartesian<double, Km>* astrometric) const override
    {
        // The call is counted and then passed on unchanged, so the counting model finds the same
        // events as its base class.
        ++evaluations;
        return RiseSetCache::getLimbDistance(engine, date, body, observer, models, astrometric);
    }
};
// The same counter on the model without the cache, whose count is the yardstick for the cached
// one.
class CountingSearchZero : public RiseSetSearchZero {
public:
    mutable std::atomic<int> evaluations{0};
    ScalarQuantity<double, Radian> getLimbDistance(Ambrix& engine, JulianDay<double, TT> date, NaifIdBody body,
                                                   Observer observer, const AppliedModel& models,
                                                   const PosCartesian<double, Km>* astrometric) const override
    {
        ++evaluations;
        return RiseSetSearchZero::getLimbDistance(engine, date, body, observer, models, astrometric);
    }
};

TEST_F(RiseSetTest, CachePartnerIsAnsweredFromTheFirstSearchValues)
{
    const Observer observer = surfaceObserver(13.4, 52.5);
    // The empty name leaves the rise/set model out, so that the counting models can be assigned
    // below. The sequential engine keeps the counts independent of how the work is cut for
    // threads.
    AppliedModel models = riseSetModels(*sequential, "");
    auto cache = std::make_shared<CountingCache>();
    auto zero = std::make_shared<CountingSearchZero>();
    const JulianDay<double, TT> t1 = ttDay(2459225.0, 0.5);
    models.assign<RiseSetModel>(zero);
    const Events a = sequential->getRiseSet(k2021, t1, Place(NaifIdBody(10)), observer, {R::Rising, R::Setting},
                                            RiseSetDisk::UpperLimb, kPrecision, models);
    models.assign<RiseSetModel>(cache);
    const Events b = sequential->getRiseSet(k2021, t1, Place(NaifIdBody(10)), observer, {R::Rising, R::Setting},
                                            RiseSetDisk::UpperLimb, kPrecision, models);
    // Ten days with one sunrise and one sunset each. The counts below assume this number of
    // events, so a different one stops the test.
    ASSERT_EQ(a.size(), 20u);
    ASSERT_EQ(b.size(), 20u);
    // Each kind searched alone samples every date once per kind; the cached
    // partner pays only for its own refinements (about 20 per event).
    const int together = zero->evaluations.exchange(0);
    // The counter has just been read and set back to zero, so the two single-kind searches that
    // follow are counted from a fresh start.
    models.assign<RiseSetModel>(zero);
    for (R kind : {R::Rising, R::Setting})
        EXPECT_EQ(sequential
                      ->getRiseSet(k2021, t1, Place(NaifIdBody(10)), observer, {kind}, RiseSetDisk::UpperLimb,
                                   kPrecision, models)
                      .size(),
                  10u);
    // The cost of the two kinds searched in separate calls, with nothing shared between them.
    const int apart = zero->evaluations.load();
    // Two kinds times four samples a day times ten days is 80 evaluations for the grids alone; the
    // refinements come on top.
    EXPECT_GT(apart, 2 * 4 * 10);
    // Answering the second kind from stored values saves at least one grid of 4 x 10 samples; the
    // 5 is slack for a few additional evaluations.
    EXPECT_LT(cache->evaluations.load(), apart - 4 * 10 + 5);
    // SearchZero's rising and setting share their samples: the grid of the
    // ten days (4 a day) and its derivative dates are evaluated once.
    EXPECT_LE(together, apart - 4 * 10);
    models.assign<RiseSetModel>(cache);
    // The setting must also be found when no rising is requested in the same call to go before it.
    const Events setOnly = [&] {
        return sequential->getRiseSet(k2021, t1, Place(NaifIdBody(10)), observer, {R::Setting},
                                      RiseSetDisk::UpperLimb, kPrecision, models);
    }();
    EXPECT_EQ(setOnly.size(), 10u);
}

TEST_F(RiseSetTest, TwilightKindsOfAnotherBodyAreDroppedAndNeedNoRefraction)
{
    const Observer observer = surfaceObserver(13.4, 52.5);
    const JulianDay<double, TT> t1 = ttDay(2459217.0, 0.5);
    for (const char* model : {"RiseSet-SearchZero", "RiseSet-Cache"}) {
        // The last argument names the refraction model; the empty string leaves it out.
        const AppliedModel noRefraction = riseSetModels(*parallel, model, "");
        // For the Moon the twilight kinds are discarded and nothing is left to search, so the
        // answer is an empty list and not the missing-refraction error.
        EXPECT_TRUE(parallel->getRiseSet(k2021, t1, Place(NaifIdBody(301)), observer, {R::CivilDawn, R::NauticalDusk},
                                         RiseSetDisk::UpperLimb, kPrecision, noRefraction).empty());
        // A twilight is defined by a fixed depression of the Sun, so it is found without a
        // refraction model: two kinds on two days make four events.
        const Events twilights = parallel->getRiseSet(k2021, t1, Place(NaifIdBody(10)), observer,
                                                      {R::CivilDusk, R::CivilDawn}, RiseSetDisk::UpperLimb,
                                                      kPrecision, noRefraction);
        EXPECT_EQ(twilights.size(), 4u) << model;
        // Rising is measured at the refracted horizon, so the same models that served the
        // twilights must now be refused.
        EXPECT_EQ(errorOf([&] {
                      parallel->getRiseSet(k2021, t1, Place(NaifIdBody(10)), observer, {R::Rising},
                                           RiseSetDisk::UpperLimb, kPrecision, noRefraction);
                  }),
                  "A Refraction model should be provided.");
    }
}

TEST_F(RiseSetTest, RefractionWithoutHorizonValueFailsNamingTheModel)
{
    // "Refraction-SOFA" answers NaN beyond 80 degrees: the horizon kinds
    // cannot be searched with it (rather than reporting "always below").
    const Observer observer = surfaceObserver(13.4, 52.5);
    // The model is present, so the check for a missing one passes. What has to fail is the test of
    // its value at the horizon.
    const AppliedModel models = riseSetModels(*parallel, "RiseSet-SearchZero", "Refraction-SOFA");
    const std::string expected = "The refraction model 'Refraction-SOFA' gives no finite refraction at the horizon "
                                 "(zenith distance pi/2): rising and setting cannot be searched with it";
    EXPECT_EQ(errorOf([&] {
                  parallel->getRiseSet(k2021, ttDay(2459217.0, 0.5), Place(NaifIdBody(10)), observer, {R::Rising},
                                       RiseSetDisk::UpperLimb, kPrecision, models);
              }),
              expected);
    // The grid query must refuse with the same text as the span query. Asking for the disc's
    // centre does not help, since the refraction enters whichever part of the disc is sought.
    EXPECT_EQ(errorOf([&] {
                  parallel->getRiseSet(std::vector<JulianDay<double, TT>>{k2021, ttDay(2459216.0, 0.5)},
                                       Place(NaifIdBody(301)), observer, {R::Rising, R::Setting}, RiseSetDisk::Center,
                                       kPrecision, models);
              }),
              expected);
    // The twilights do not use it.
    EXPECT_EQ(parallel->getRiseSet(k2021, ttDay(2459217.0, 0.5), Place(NaifIdBody(10)), observer, {R::CivilDawn},
                                   RiseSetDisk::UpperLimb, kPrecision, models).size(),
              2u);
}

TEST_F(RiseSetTest, ObserverAndModelChecks)
{
    // The models are complete here, so the first two errors can only come from the observer.
    const AppliedModel models = riseSetModels(*parallel, "RiseSet-SearchZero");
    const Place sun{NaifIdBody(10)};
    // The frame is a local one and the body is not the Earth, which isolates the check on the
    // body.
    EXPECT_EQ(errorOf([&] {
                  parallel->getRiseSet(k2021, k2022, sun, Observer(NaifIdBody(301), Frame(LocalCelestiodeticENU{})),
                                       {R::Rising}, RiseSetDisk::UpperLimb, kPrecision, models);
              }),
              "The observer should be located on Earth : Ambrix::getRiseSet");
    // Here the body is the Earth and the frame is not a local one, which isolates the check on the
    // frame.
    EXPECT_EQ(errorOf([&] {
                  parallel->getRiseSet(k2021, k2022, sun, Observer(NaifIdBody(399), Frame(BCRF{})), {R::Rising},
                                       RiseSetDisk::UpperLimb, kPrecision, models);
              }),
              "The frame of the observer should be a celestiodetic frame : Ambrix::getRiseSet");
    EXPECT_EQ(errorOf([&] {
                  parallel->getRiseSet(k2021, k2022, sun, surfaceObserver(0, 0), {R::Rising}, RiseSetDisk::UpperLimb,
                                       kPrecision, riseSetModels(*parallel, ""));
              }),
              "A RiseSet model should be provided.");
    // An empty list of kinds is no error: there is nothing to search and the result is empty.
    EXPECT_TRUE(parallel->getRiseSet(k2021, k2022, sun, surfaceObserver(0, 0), {}, RiseSetDisk::UpperLimb, kPrecision,
                                     models).empty());
}

TEST_F(RiseSetTest, FixedSizeConfiguration)
{
    // Wraps the given radii in the one key the model reads and loads them the way a configuration
    // would be. An exception from loadConfig passes through to the caller, which the first check
    // relies on.
    const auto load = [](const std::string& radii) {
        RiseSetFixedSize model;
        ConfigReader reader = readerOfText(R"({"apparentRadii": )" + radii + "}");
        model.loadConfig(reader);
        return model;
    };
    EXPECT_EQ(messageOf<std::invalid_argument>([&] { load(R"({"Moon": 15.5})"); }),
              "invalid id 'Moon'for the model RiseSet-FixedSize ");
    // "010", "10" and "10abc" all begin with the number 10 and lead to the same body. The first of
    // them, both as written and in alphabetical order, provides the radius, so body 10 gets 16.5
    // and neither 16 nor 1.
    const RiseSetFixedSize model = load(R"({"010": 16.5, "10": 16, "10abc": 1, "301": 15.5})");
    // One arcminute in radians, pi / 10800.
    const double arcmin = 0.0002908882086657216;
    // The radius comes from the configured table, so an empty set of models is enough. The result
    // must equal the product exactly.
    EXPECT_EQ(model.getLimbDistance(*parallel, k2021, NaifIdBody(10), surfaceObserver(0, 0), AppliedModel()).data(),
              16.5 * arcmin);
    EXPECT_EQ(model.getLimbDistance(*parallel, k2021, NaifIdBody(301), surfaceObserver(0, 0), AppliedModel()).data(),
              15.5 * arcmin);
    // A body not in the table is an error naming its id; no default radius takes its place.
    EXPECT_EQ(errorOf([&] {
                  model.getLimbDistance(*parallel, k2021, NaifIdBody(599), surfaceObserver(0, 0), AppliedModel());
              }),
              "Radius of the body 599 is not available in the model RiseSet-FixedSize");
    // Saving must write the keys back as they were read, including those that lost to an earlier
    // key for the same body, so that loading the text again gives the same choice.
    ConfigWriter writer;
    model.saveConfig(writer);
    std::ostringstream text;
    text << writer;
    EXPECT_EQ(readerOfText(text.str()).getKeyNames(), std::vector<std::string>{"apparentRadii"});
    EXPECT_NE(text.str().find("\"10abc\""), std::string::npos);
    EXPECT_NE(text.str().find("\"010\""), std::string::npos);
}

TEST_F(RiseSetTest, SearchValueOfTheKinds)
{
    const Observer observer = surfaceObserver(13.4, 52.5);
    const AppliedModel models = riseSetModels(*parallel, "RiseSet-SearchZero");
    const AppliedModel airless = models.selectAirlessModels();
    const JulianDay<double, TT> t = ttDay(2459215.0, 0.8);
    PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> sun, moon;
    // Both positions are computed without refraction, so that what the search value adds to the
    // elevation can be checked term by term.
    parallel->getPos(t, Place(NaifIdBody(10)), observer, airless, sun);
    parallel->getPos(t, Place(NaifIdBody(301)), observer, airless, moon);
    // The refraction at the horizon, 34 arcminutes in radians: 34 / 60 x 0.01745 = 0.00989.
    const double r = 34.0 / 60 * 0.017453292519943295;
    const auto value = [&](const Place& place, RiseSetDisk disk, double depression) {
        return parallel->getRiseSetElevationData(t, place, observer, disk, R::Rising,
                                                 ScalarQuantity<double, Radian>(depression, Radian()), models).data();
    };
    // With a depression of zero the search value is the elevation plus the horizon refraction, so
    // it passes zero when the centre is 34' below the horizon.
    EXPECT_NEAR(value(Place(NaifIdBody(10)), RiseSetDisk::Center, 0.0), sun.template cvalue<1>() + r, 1e-15);
    // A depression other than zero takes the place of the refraction and is not added to it: 0.1
    // appears here without r.
    EXPECT_NEAR(value(Place(NaifIdBody(10)), RiseSetDisk::Center, 0.1), sun.template cvalue<1>() + 0.1, 1e-15);
    // The Moon's semi-diameter from pck00010's 1737.4 km: about a quarter of a degree.
    const double limb = value(Place(NaifIdBody(301)), RiseSetDisk::UpperLimb, 0.0) - moon.template cvalue<1>() - r;
    // Taking away the elevation and the refraction leaves the semi-diameter. For a radius of
    // 1737.4 km the bounds 0.24 and 0.28 degrees stand for distances of about 415000 and 356000
    // km, which enclose the Moon's usual range.
    EXPECT_GT(limb, 0.24 * 0.017453292519943295);
    EXPECT_LT(limb, 0.28 * 0.017453292519943295);
    // A surface place gets no limb angle.
    const Place fixed(earthPlace<double>(14.0, 52.0, 0.0));
    EXPECT_EQ(value(fixed, RiseSetDisk::UpperLimb, 0.0), value(fixed, RiseSetDisk::Center, 0.0));
}

TEST_F(RiseSetTest, GridRecordsAboveBelowAndNotComputed)
{
    using Status = RiseSetStatus<JulianDay<double, TT>>;
    const AppliedModel models = riseSetModels(*parallel, "RiseSet-SearchZero");
    // Daily grid over June 2021 at 70 N: midnight Sun, the Moon rising and setting.
    std::vector<JulianDay<double, TT>> grid;
    for (int d = 0; d <= 10; ++d)
        grid.push_back(ttDay(2459366.0 + d, 0.5));
    const Observer north = surfaceObserver(20.0, 70.0);
    const std::vector<R> all = Status::getAllPhenomena();
    const std::vector<Status> sun = parallel->getRiseSet(grid, Place(NaifIdBody(10)), north, all,
                                                         RiseSetDisk::UpperLimb, kPrecision, models);
    // A record belongs to an interval between neighbouring dates, so eleven dates give ten
    // records.
    ASSERT_EQ(sun.size(), 10u);
    for (const Status& s : sun) {
        EXPECT_EQ(s.count(R::Rising) + s.count(R::Setting), 0u);
        // With no crossing in the interval the record must still tell which side the Sun is on. In
        // early June it stands about 70 + 22 - 90 = 2 degrees above the horizon at midnight.
        EXPECT_TRUE(s.isAlwaysAbove(RiseSetElevation::Horizon));
        EXPECT_FALSE(s.isAlwaysBelow(RiseSetElevation::Horizon));
        // Above the horizon implies above the deeper twilight limits, for which there is no event
        // either.
        EXPECT_TRUE(s.isAlwaysAbove(RiseSetElevation::Astronomical));
    }
    // December at 70 N: polar night, twilights still happen.
    std::vector<JulianDay<double, TT>> winter;
    for (int d = 0; d <= 3; ++d)
        winter.push_back(ttDay(2459554.0 + d, 0.5));
    const std::vector<Status> dark = parallel->getRiseSet(winter, Place(NaifIdBody(10)), north, all,
                                                          RiseSetDisk::UpperLimb, kPrecision, models);
    // In early December the noon altitude is about 90 - 70 - 22.5 = -2.5 degrees: below the
    // horizon all day, but above the nautical limit of -12 for part of it. The record therefore
    // holds a nautical dawn and is neither wholly above nor wholly below that limit.
    for (const Status& s : dark) {
        EXPECT_TRUE(s.isAlwaysBelow(RiseSetElevation::Horizon));
        EXPECT_TRUE(s.isComputed(RiseSetElevation::Nautical));
        EXPECT_EQ(s.count(R::NauticalDawn), 1u);
        EXPECT_FALSE(s.isAlwaysAbove(RiseSetElevation::Nautical));
        EXPECT_FALSE(s.isAlwaysBelow(RiseSetElevation::Nautical));
    }
    // The Moon: twilight records never computed; Rising alone leaves the horizon not computed.
    const std::vector<Status> moon = parallel->getRiseSet(grid, Place(NaifIdBody(301)), surfaceObserver(13.4, 52.5),
                                                          all, RiseSetDisk::UpperLimb, kPrecision, models);
    EXPECT_FALSE(moon[0].isComputed(RiseSetElevation::Civil));
    // Asking about an elevation that was not searched is an error, so that "not computed" cannot
    // be mistaken for "not above". isComputed has to be asked first.
    EXPECT_EQ(errorOf([&] { moon[0].isAlwaysAbove(RiseSetElevation::Civil); }),
              "The phenomena has not been computed for the class RiseSetStatus");
    // One kind of a pair is not enough to tell above from below: a day without a rising might
    // still hold a setting. The events found are counted all the same, but the horizon stays not
    // computed.
    const std::vector<Status> risingOnly = parallel->getRiseSet(
        grid, Place(NaifIdBody(10)), surfaceObserver(13.4, 52.5), {R::Rising}, RiseSetDisk::UpperLimb, kPrecision, models);
    for (const Status& s : risingOnly) {
        EXPECT_FALSE(s.isComputed(RiseSetElevation::Horizon));
        EXPECT_EQ(s.count(R::Rising), 1u);
        EXPECT_EQ(s.count(R::Setting), 0u);
    }
    // Empty and single-date grids.
    EXPECT_TRUE(parallel->getRiseSet(std::vector<JulianDay<double, TT>>{}, Place(NaifIdBody(10)), north, all,
                                     RiseSetDisk::UpperLimb, kPrecision, models).empty());
    // A single date bounds no interval, so there is no record to fill.
    EXPECT_TRUE(parallel->getRiseSet(std::vector<JulianDay<double, TT>>{k2021}, Place(NaifIdBody(10)), north, all,
                                     RiseSetDisk::UpperLimb, kPrecision, models).empty());
}

TEST_F(RiseSetTest, GridEventAtTheFirstDateGoesIntoTheFirstInterval)
{
    using Status = RiseSetStatus<JulianDay<double, TT>>;
    const AppliedModel models = riseSetModels(*parallel, "RiseSet-SearchZero");
    const Observer observer = surfaceObserver(13.4, 52.5);
    const Events days = parallel->getRiseSet(k2021, ttDay(2459217.0, 0.5), Place(NaifIdBody(10)), observer,
                                             {R::Rising}, RiseSetDisk::UpperLimb, kPrecision, models);
    // front() is called next and requires a non-empty list.
    ASSERT_FALSE(days.empty());
    // A grid starting at an exact sunrise found by the span search.
    const JulianDay<double, TT> start = std::get<0>(days.front());
    const std::vector<Status> records = parallel->getRiseSet(
        std::vector<JulianDay<double, TT>>{start, start + ScalarQuantity<double, Day>(0.5, Day())},
        Place(NaifIdBody(10)), observer, {R::Rising, R::Setting}, RiseSetDisk::UpperLimb, kPrecision, models);
    ASSERT_EQ(records.size(), 1u);
    // The sunrise lies right on the edge of the grid, and the refinement may place it on either
    // side, so one or none is accepted. Twice would mean that the boundary was counted double.
    EXPECT_LE(records[0].count(R::Rising), 1u);
    // Filing: an event exactly at the first date goes to record 0, an inner
    // date's event to the interval ending there, one after the last date fails.
    std::vector<JulianDay<double, TT>> grid{ttDay(1.0, 0.0), ttDay(2.0, 0.0), ttDay(3.0, 0.0)};
    // Filing needs one record fewer than there are dates. The events are handmade, so this part
    // checks the rule without any search.
    std::vector<TransitStatus<JulianDay<double, TT>>> status(2);
    const std::vector<Ambrix::TransitEvent> events{
        {ttDay(1.0, 0.0), TransitPhenomena::UpperTransit, ScalarQuantity<double, Radian>(0.1, Radian())},
        {ttDay(2.0, 0.0), TransitPhenomena::LowerTransit, ScalarQuantity<double, Radian>(0.2, Radian())},
        {ttDay(2.0, 0.5), TransitPhenomena::UpperTransit, ScalarQuantity<double, Radian>(0.3, Radian())}};
    // The dates 1.0 and 2.0 both go into record 0, the first by the exception for the grid's start
    // and the second as the end of its interval; 2.5 goes into record 1.
    Ambrix::getPhenomenaStatus(grid, events, status);
    EXPECT_EQ(status[0].count(TransitPhenomena::UpperTransit), 1u);
    EXPECT_EQ(status[0].count(TransitPhenomena::LowerTransit), 1u);
    EXPECT_EQ(status[1].count(TransitPhenomena::UpperTransit), 1u);
    const std::vector<Ambrix::TransitEvent> late{
        {ttDay(3.0, 0.25), TransitPhenomena::UpperTransit, ScalarQuantity<double, Radian>(0.1, Radian())}};
    // 3.25 lies after the last date 3.0 and belongs to no interval, so it raises an exception
    // instead of being dropped.
    EXPECT_EQ(messageOf<std::logic_error>([&] { Ambrix::getPhenomenaStatus(grid, late, status); }),
              "Internal error. bad time returned by fnFill in Ambrix::getPhenomenaStatus");
    const std::vector<Ambrix::TransitEvent> early{
        {ttDay(0.0, 0.75), TransitPhenomena::UpperTransit, ScalarQuantity<double, Radian>(0.1, Radian())}};
    // The same holds before the grid: 0.75 is earlier than 1.0, and the exception for the first
    // date covers that date exactly and nothing before it.
    EXPECT_EQ(messageOf<std::logic_error>([&] { Ambrix::getPhenomenaStatus(grid, early, status); }),
              "Internal error. bad time returned by fnFill in Ambrix::getPhenomenaStatus");
}

TEST(RiseSetConstants, ReopeningOnOtherConstantsChangesTheLimbAndTheDeflection)
{
    // The test has an engine of its own because it replaces the constants of the data provider,
    // which would change the results of other tests using the same engine.
    auto engine = makeRiseSetEngine(false);
    const AppliedModel models = riseSetModels(*engine, "RiseSet-SearchZero");
    const Observer observer = surfaceObserver(13.4, 52.5);
    const JulianDay<double, TT> t = ttDay(2459215.0, 0.8);
    const ScalarQuantity<double, Radian> horizon(0.0, Radian());
    // The upper-limb value minus the centre value at one date cancels the elevation and the
    // refraction and leaves the Moon's semi-diameter alone.
    const auto limb = [&] {
        return engine->getRiseSetElevationData(t, Place(NaifIdBody(301)), observer, RiseSetDisk::UpperLimb, R::Rising,
                                               horizon, models).data() -
               engine->getRiseSetElevationData(t, Place(NaifIdBody(301)), observer, RiseSetDisk::Center, R::Rising,
                                               horizon, models).data();
    };
    // One coordinate of Venus with the full models, light deflection by the Sun included, so it
    // depends on the Sun's GM.
    const auto venus = [&] {
        PosCartesian<double, Km> p;
        engine->getPos(t, Place(NaifIdBody(299)), Observer(NaifIdBody(399), Frame(BCRF{})), models, p);
        return p.template cvalue<0>();
    };
    const double limbBefore = limb();
    const auto venusBefore = venus();
    TempDir dir;
    // A small constants file that overrides the Sun's radii and GM and the Moon's radii. The
    // Moon's equatorial and polar radii differ on purpose, to show which one the limb uses.
    const std::string other = dir.write("other.tpc", "KPL/PCK\n\\begindata\nBODY10_RADII = ( 700000.0 700000.0 690000.0 )\n"
                                                     "BODY10_GM = 1.4E+11\nBODY301_RADII = ( 1800.0 1800.0 1700.0 )\n"
                                                     "\\begintext\n");
    auto& provider = dynamic_cast<TabulixProvider&>(engine->getDataManager().getProvider<PosEphProvider>());
    // The new file comes last, because among constants files a later value replaces an earlier one
    // of the same name.
    provider.open({de405Spk(), pck00010(), authoredConstants(), other});
    const double limbAfter = limb();
    // The ratio is that of the polar radius 1700 to 1737.4, about 0.9785; the equatorial 1800
    // would give 1.036. It also shows that the limb is not taken from a value kept since before
    // the reopening.
    EXPECT_NEAR(limbAfter / limbBefore, 1700.0 / 1737.4, 1e-6);
    const auto venusAfter = venus();
    // A larger GM bends the light more, so the coordinate has to move. How far is not checked,
    // merely that the old constant is no longer in use.
    EXPECT_NE(venusAfter, venusBefore);
}

} // namespace
} // namespace ambrix::test

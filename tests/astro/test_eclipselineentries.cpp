// The engine's ground-line entries of one Earth-wide solar eclipse
// (2024-04-08, DE405) and occultation (Mars by the Moon, 2022-12-08): each
// returns what its ground-line search gives, the central-limit speed is
// taken on the side of C2 the entries promise, and the published width and
// greatest point of the 2024 path are met.
#include "eclipsesupport.h"

#include "astro/solareclipse/distancegreatarc.h"
#include "astro/solareclipse/eclipselineentries.h"
#include "astro/solareclipse/solareclipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>
#include <numbers>
#include <stdexcept>

namespace ambrix::test {
namespace {

using Date = JulianDay<double, TT>;
using EclipseRecord = EclipseLineSearch<SolarEclipseSearch>::Record;
using OccultationRecord = EclipseLineSearch<OccultationSearch>::Record;
constexpr double kPi = std::numbers::pi;
// The step handed to the line and outline entries and, with the same value, to the searches they
// are compared with. Results are matched point for point, so both sides must use the same step.
const ScalarQuantity<double, Radian> kOneDegree(kPi / 180, Radian());
// The distance between two central points this far apart in time is numerically the speed per
// second, so the tests compare it with the speed without dividing.
const ScalarQuantity<double, Second> kOneSecond(1.0, Second());

// Compares bit for bit, with no tolerance, because both sides should come from the same
// computation. A NaN latitude marks a point without a position: since NaN is unequal even to
// itself, such points match when both latitudes are NaN, and their other coordinates are not
// looked at.
void expectSamePoint(const GroundPoint& a, const GroundPoint& b)
{
    if (std::isnan(a.cvalue<1>()) || std::isnan(b.cvalue<1>())) {
        EXPECT_EQ(std::isnan(a.cvalue<1>()), std::isnan(b.cvalue<1>()));
        return;
    }
    EXPECT_EQ(a.cvalue<0>(), b.cvalue<0>());
    EXPECT_EQ(a.cvalue<1>(), b.cvalue<1>());
    EXPECT_EQ(a.cvalue<2>(), b.cvalue<2>());
}

// The size check must come first, as the loop indexes b by a's size. A failed ASSERT leaves this
// helper but not its caller, so the calling test goes on to its next check.
template <class Line>
void expectSameLine(const Line& a, const Line& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        expectSamePoint(a[i], b[i]);
}

// Walks both maps in step, which works because ordered maps with the same keys iterate in the same
// order. The loop tests the end of the first map alone; the size assertion is what keeps j from
// running past the second. The same holds for the pieces inside each entry.
template <class Map>
void expectSameLineMap(const Map& a, const Map& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        ASSERT_TRUE(i->first == j->first);
        ASSERT_EQ(i->second.size(), j->second.size());
        for (auto p = i->second.begin(), q = j->second.begin(); p != i->second.end(); ++p, ++q)
            expectSameLine(*p, *q);
    }
}

// The engine and the eclipse record are built once and shared by the tests of this suite, since
// the eclipse search need not be repeated. A test that needs a changed record must work on a copy,
// or later tests would see the change.
class EclipseLineEntriesDE405 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Leaving early keeps both pointers null; SetUp checks for the file again before a test
        // body can use them.
        if (!std::filesystem::exists(de405Spk()))
            return;
        engine = makeDefaultEclipseEngine().release();
        const auto records =
            engine->getSolarEclipse(ttJd(2460405.0), ttJd(2460412.0), kWgs84, ScalarQuantity<double, Second>(0.1, Second()),
                                    Frame(TrueOfDate{}), eclipseModels(*engine));
        // With no eclipse or several in the seven-day window the record stays null, and SetUp then
        // fails each test instead of letting it dereference a null pointer.
        if (records.size() == 1)
            record = new EclipseRecord(records.front());
    }
    static void TearDownTestSuite()
    {
        // The suite owns both objects through raw pointers, the engine since release() above.
        // Deleting null is harmless, so this also works when the setup left early, and resetting
        // the pointers leaves none dangling if the suite is set up again.
        delete record;
        delete engine;
        record = nullptr;
        engine = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use the
        // engine and record without checking them.
        ASSERT_SHARED_DATA(de405Spk());
        ASSERT_NE(record, nullptr);
    }

    // The search of the eclipse made by hand, as the entries must make it.
    static EclipseLineSearch<SolarEclipseSearch> makeSearch(const EclipseRecord& eclipse,
                                                            ScalarQuantity<double, Radian> step)
    {
        const AppliedModel models = eclipseModels(*engine);
        // Built just to obtain the occulting body. The search below is then made from its separate
        // parts, with 10 as the NAIF number of the Sun.
        const SolarEclipseSearch plain = createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), models);
        return EclipseLineSearch<SolarEclipseSearch>(*engine, Place(NaifIdBody(10)), plain.getOcculting(), eclipse,
                                                     step, kWgs84, Frame(TrueOfDate{}), models);
    }
    // Throws std::out_of_range if the record lacks the event, which ends the test with a failure
    // and not with a made-up date.
    static Date eventDate(EclipseEvent e) { return record->events.at(e).first; }

    static inline Ambrix* engine = nullptr;
    static inline EclipseRecord* record = nullptr;
};

// The lines and paths of the entry are those of the search's
// computeDateStampLines, point for point, without the dated lines.
TEST_F(EclipseLineEntriesDE405, VisibilityLimitIsTheSearchsLines)
{
    const EclipseLines got = engine->getSolarEclipseVisibilityLimit(*record, kOneDegree, kWgs84, Frame(TrueOfDate{}),
                                                                    eclipseModels(*engine));
    const auto want = makeSearch(*record, kOneDegree).computeDateStampLines();
    ASSERT_FALSE(got.lines.empty());
    // One area for each of the two shadows, penumbra and umbra.
    ASSERT_EQ(got.areas.size(), 2u);
    expectSameLineMap(got.lines, want.lines);
    // Equal sizes together with at(), which throws on a missing key, prove that both maps hold the
    // same shadows; the loop over the wanted areas alone would miss an extra one.
    ASSERT_EQ(got.areas.size(), want.areas.size());
    for (const auto& [shadow, ring] : want.areas)
        expectSameLine(got.areas.at(shadow), ring);
}

// The outline and the split outline at three dates are the search's; the
// split outline always holds the four keys.
TEST_F(EclipseLineEntriesDE405, OutlinesAreTheSearchs)
{
    const auto search = makeSearch(*record, kOneDegree);
    const AppliedModel models = eclipseModels(*engine);
    // Three different stages: the umbra's first contact with the Earth, greatest eclipse, and a
    // date shortly before the penumbra leaves.
    for (const Date& t : {eventDate(EclipseEvent::U1), eventDate(EclipseEvent::Greatest),
                         eventDate(EclipseEvent::P4) - ScalarQuantity<double, Minute>(10.0, Minute())}) {
        SCOPED_TRACE(t.date2());
        const auto outline = engine->getSolarEclipseShadowOutline(t, *record, kOneDegree, kWgs84,
                                                                  Frame(TrueOfDate{}), models);
        const auto wantOutline = search.computeShadowOutline(t);
        ASSERT_EQ(outline.size(), wantOutline.size());
        for (const auto& [shadow, ring] : wantOutline)
            expectSameLine(outline.at(shadow), ring);
        const auto split = engine->getSolarEclipseSplitShadowOutline(t, *record, kOneDegree, kWgs84,
                                                                     Frame(TrueOfDate{}), models);
        EXPECT_EQ(split.size(), 4u);
        expectSameLineMap(split, search.computeSplitShadowOutline(t));
    }
}

// At greatest eclipse: the published width of the path (197.5 km) and point
// of greatest eclipse (25.29 N, 104.14 W, NASA), both limits present, and
// the speed the distance to the central point one second later.
TEST_F(EclipseLineEntriesDE405, CentralLimitAtGreatest)
{
    const Date t = eventDate(EclipseEvent::Greatest);
    const EclipseCentralLimit got =
        engine->getSolarEclipseCentralLimit(t, *record, kWgs84, Frame(TrueOfDate{}), eclipseModels(*engine));
    // The central-limit entry takes no step, so the search for comparison gets zero.
    const auto search = makeSearch(*record, ScalarQuantity<double, Radian>(0.0, Radian()));
    expectSamePoint(got.centralPosition, search.computeUmbraCentralPosition(t));
    // The published degrees and minutes as decimals: 25 + 17.4/60 = 25.29 north, and 104 + 8.3/60
    // = 104.14 west, negative because longitudes count positive to the east. The tolerance of 0.05
    // degrees is about 5.5 km in latitude.
    EXPECT_NEAR(got.centralPosition.cvalue<1>() * 180 / kPi, 25.0 + 17.4 / 60, 0.05);
    EXPECT_NEAR(got.centralPosition.cvalue<0>() * 180 / kPi, -(104.0 + 8.3 / 60), 0.05);
    EXPECT_NEAR(got.width.data(), 197.5, 2.0);
    ASSERT_TRUE(got.northPosition.has_value());
    ASSERT_TRUE(got.southPosition.has_value());
    EXPECT_GT(got.northPosition->cvalue<1>(), got.centralPosition.cvalue<1>());
    EXPECT_LT(got.southPosition->cvalue<1>(), got.centralPosition.cvalue<1>());
    const double forward = distanceGreatArc(got.centralPosition, search.computeUmbraCentralPosition(t + kOneSecond)).data();
    // Exact equality holds only if the entry measures between the same two points in the same way;
    // a speed from a shorter interval scaled up would differ in the last bits.
    EXPECT_EQ(got.speed, forward);
    // A wide range around the plausible speed in kilometres per second. It would expose a wrong
    // unit, as metres would give a value a thousand times larger.
    EXPECT_GT(got.speed, 0.3);
    EXPECT_LT(got.speed, 3.0);
}

// The second date of the speed: one second later up to one second before
// C2, one second earlier after it (C2 - 0.5 s and C2 itself); one second
// later always for a record without C2.
TEST_F(EclipseLineEntriesDE405, CentralLimitSpeedSideOfC2)
{
    const Date c2 = eventDate(EclipseEvent::C2);
    const AppliedModel models = eclipseModels(*engine);
    // A copy, because the record is shared by the suite and erasing C2 from it would break the
    // other tests.
    EclipseRecord withoutC2 = *record;
    withoutC2.events.erase(EclipseEvent::C2);
    struct Case {
        const char* name;
        const EclipseRecord* eclipse;
        Date t;
        bool backward;
    };
    const ScalarQuantity<double, Second> half(0.5, Second());
    // One second before C2, lowered by the least steps of its day fraction
    // until one second later is not past C2 (the date arithmetic rounds).
    Date oneSecondBefore = c2 - kOneSecond;
    // Subtracting a second and adding it again can land just above C2, and the case would then
    // fall on the backward side. Each pass moves the fraction down by one representable value; if
    // the first sum is not past C2, the loop does not run.
    while (oneSecondBefore + kOneSecond > c2) {
        const auto [day, fraction] = oneSecondBefore.data();
        oneSecondBefore = Date({day, std::nextafter(fraction, -1.0)}, TT());
    }
    // The side depends on whether t + 1 s passes C2. From C2 - 2 s it reaches C2 - 1 s, so the
    // second date is later. From C2 - 0.5 s it would reach C2 + 0.5 s, so C2 - 1.5 s is used
    // instead. Without C2 in the record there is no such bound, and the same date goes forward to
    // C2 + 0.5 s.
    const Case cases[] = {
        {"C2 - 2 s", record, c2 - kOneSecond - kOneSecond, false},
        {"C2 - 1 s", record, oneSecondBefore, false},
        {"C2 - 0.5 s", record, c2 - half, true},
        {"C2", record, c2, true},
        {"C2 - 0.5 s without C2", &withoutC2, c2 - half, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EclipseCentralLimit got =
            engine->getSolarEclipseCentralLimit(c.t, *c.eclipse, kWgs84, Frame(TrueOfDate{}), models);
        // Built from the case's own record, so that the comparison for the last case also runs
        // without C2.
        const auto search = makeSearch(*c.eclipse, ScalarQuantity<double, Radian>(0.0, Radian()));
        const GroundPoint other = search.computeUmbraCentralPosition(c.backward ? c.t - kOneSecond : c.t + kOneSecond);
        const double want = distanceGreatArc(got.centralPosition, other).data();
        // The second point may have no position, which makes the distance NaN. EXPECT_EQ would
        // fail on two NaNs, so the entry's speed is then required to be NaN too.
        if (std::isnan(want))
            EXPECT_TRUE(std::isnan(got.speed));
        else
            EXPECT_EQ(got.speed, want);
        // Whatever becomes of the speed, the position and width at the date itself must be
        // numbers, even exactly at C2.
        EXPECT_FALSE(std::isnan(got.centralPosition.cvalue<1>()));
        EXPECT_FALSE(std::isnan(got.width.data()));
    }
}

// Without a solar-eclipse model every line entry fails as the models do.
TEST_F(EclipseLineEntriesDE405, FailWithoutSolarEclipseModel)
{
    // The record is still the valid one of the fixture, so the exceptions below come from the
    // models and not from the eclipse.
    const AppliedModel bare(engine->getModels({"OrientationBody-Collection", kTTmTDB, kUT1mTT}));
    const Date t = eventDate(EclipseEvent::Greatest);
    const Frame frame(TrueOfDate{});
    EXPECT_THROW(engine->getSolarEclipseVisibilityLimit(*record, kOneDegree, kWgs84, frame, bare), std::runtime_error);
    EXPECT_THROW(engine->getSolarEclipseShadowOutline(t, *record, kOneDegree, kWgs84, frame, bare), std::runtime_error);
    EXPECT_THROW(engine->getSolarEclipseSplitShadowOutline(t, *record, kOneDegree, kWgs84, frame, bare),
                 std::runtime_error);
    EXPECT_THROW(engine->getSolarEclipseCentralLimit(t, *record, kWgs84, frame, bare), std::runtime_error);
}

// ---- Sky brightness of occultation lines.

using Light = OccultationLineLight;
using LightKey = std::tuple<EclipseShadow, OccultationLineType, OccultationLineLight>;

TEST(OccultationLineLight, ThresholdsOfTheSunsElevation)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Both limits belong to the darker side: -18 is still night and 0 still twilight. Finite
    // angles outside the usual range count by their equivalent within a turn: 342 - 360 = -18 is
    // night, -350 + 360 = 10 is daylight. NaN gives daylight, and the infinities go by their sign.
    const std::pair<double, Light> cases[] = {
        {-90.0, Light::Night},     {-18.0, Light::Night},     {-17.999, Light::Twilight}, {0.0, Light::Twilight},
        {1e-9, Light::Daylight},   {45.0, Light::Daylight},   {nan, Light::Daylight},     {-inf, Light::Night},
        {inf, Light::Daylight},    {342.0, Light::Night},     {-350.0, Light::Daylight},
    };
    for (const auto& [e, light] : cases)
        EXPECT_EQ(OccultationLineSearch::findSkyBrightness(e), light) << e;
}

// Lines of points whose light is their longitude's integer (0 night, 1
// twilight, 2 daylight): the pieces under each light, by point longitude.
TEST(OccultationLineLight, CutIntoPiecesSharingTheirBoundaryPoints)
{
    // The longitude carries the light and the latitude the point's number; the date is the same
    // for each point, since neither helper below reads it.
    const auto point = [](double lon, double lat) {
        return DatedGroundPoint(ttJd(2460409.0),
                                GroundPoint(PosCelestiodeticRaw<double, Radian, Radian, Km>(lon, lat, 0.0), kWgs84));
    };
    const auto classify = [](const DatedGroundPoint& p) {
        return static_cast<Light>(static_cast<int>(std::get<1>(p).cvalue<0>()));
    };
    // The pieces under one key as lists of point indices of the lines, by latitude.
    const auto indices = [](const OccultationLineSearch::LightLineMap& map, const LightKey& key) {
        std::vector<std::vector<int>> result;
        // A missing key gives an empty list, so a light without pieces can be written as {} in the
        // cases.
        const auto found = map.find(key);
        if (found == map.end())
            return result;
        for (const auto& piece : found->second) {
            result.emplace_back();
            // The latitudes come from adding 0.01 repeatedly and are not exact multiples, so the
            // quotient is rounded: the third point gives about 3 and becomes index 3, where
            // truncation could yield 2.
            for (const GroundPoint& p : piece)
                result.back().push_back(static_cast<int>(std::lround(p.cvalue<1>() / 0.01)));
        }
        return result;
    };
    using Pieces = std::vector<std::vector<int>>;
    struct Case {
        const char* name;
        std::vector<std::vector<int>> lines;
        Pieces night, twilight, daylight;
    };
    // A change of light closes a piece with the first point of the new light, and that point also
    // opens the next piece. In night night twilight twilight night, point 3 ends night {1, 2, 3}
    // and starts twilight {3, 4, 5}; point 5 ends that and, being last, stands alone as night {5}.
    // Numbering restarts with each line, hence {1, 2} twice under night in the last case.
    const Case cases[] = {
        {"all night", {{0, 0, 0}}, {{1, 2, 3}}, {}, {}},
        {"night night twilight twilight night", {{0, 0, 1, 1, 0}}, {{1, 2, 3}, {5}}, {{3, 4, 5}}, {}},
        {"last point alone", {{2, 2, 1}}, {}, {{3}}, {{1, 2, 3}}},
        {"one point", {{1}}, {}, {{1}}, {}},
        {"empty line", {{}}, {}, {}, {}},
        {"two lines never joined", {{0, 0}, {0, 2}}, {{1, 2}, {1, 2}}, {}, {{2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EclipseLineSearch<OccultationSearch>::DatedLines lines;
        for (const auto& l : c.lines) {
            EclipseLineSearch<OccultationSearch>::DatedLine points;
            double lat = 0;
            // The latitude is raised before use, so the first point of a line gets 0.01 and index
            // 1.
            for (int light : l)
                points.push_back(point(light, lat += 0.01));
            lines.push_back(points);
        }
        OccultationLineSearch::LightLineMap map;
        OccultationLineSearch::cutLines(OccultationLineType::LimitNorth, lines, classify, map);
        const auto key = [](Light light) {
            return LightKey(EclipseShadow::Penumbra, OccultationLineType::LimitNorth, light);
        };
        EXPECT_EQ(indices(map, key(Light::Night)), c.night);
        EXPECT_EQ(indices(map, key(Light::Twilight)), c.twilight);
        EXPECT_EQ(indices(map, key(Light::Daylight)), c.daylight);
        // Counts the expected keys that are present. If the map is larger, cutLines has filed
        // something under another shadow or line kind, which the three lookups above would not
        // notice.
        std::size_t keys = 0;
        for (const Light light : {Light::Night, Light::Twilight, Light::Daylight})
            keys += map.count(key(light));
        EXPECT_EQ(map.size(), keys);
    }
}

TEST(OccultationLineLight, CentralLineUnderTheUmbraOtherKindsUnderThePenumbra)
{
    EXPECT_EQ(OccultationLineSearch::getShadowType(OccultationLineType::Central), EclipseShadow::Umbra);
    // Goes through the kinds by number, so a kind numbered above 10 would not be covered until the
    // bound is raised.
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(OccultationLineSearch::getShadowType(static_cast<OccultationLineType>(k)), EclipseShadow::Penumbra);
}

// ---- Occultation entries (Mars by the Moon, 2022-12-08).

using OccultationLineEngine = SuiteEngine<makeParallelOccultationEngine>;

TEST_F(OccultationLineEngine, EntriesAreTheSearchs)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = occultationModels(*engine);
    const Place mars(NaifIdBody(499));
    const Place moon(NaifIdBody(301));
    const Frame frame(TrueOfDate{});
    const auto records = engine->getOccultation(ttJd(2459921.5), ttJd(2459922.0), mars, moon, kWgs84,
                                                ScalarQuantity<double, Second>(0.1, Second()), frame, models);
    ASSERT_EQ(records.size(), 1u);
    // Refers into records, which must therefore stay alive and unchanged to the end of the test.
    const OccultationRecord& occultation = records.front();
    const Date t = occultation.events.at(EclipseEvent::Greatest).first;
    // Made with the same bodies, frame, models and step as the entries get below; the exact
    // comparisons depend on that.
    const OccultationLineSearch search(*engine, createOccultationSearch(*engine, mars, moon, kWgs84, frame, models),
                                       occultation, kOneDegree, models);

    const auto outline = engine->getOccultationShadowOutline(t, mars, moon, occultation, kOneDegree, kWgs84, frame, models);
    const auto wantOutline = search.computeShadowOutline(t);
    ASSERT_EQ(outline.size(), wantOutline.size());
    for (const auto& [shadow, ring] : wantOutline)
        expectSameLine(outline.at(shadow), ring);

    const auto split = engine->getOccultationSplitShadowOutline(t, mars, moon, occultation, kOneDegree, kWgs84, frame, models);
    EXPECT_EQ(split.size(), 4u);
    EXPECT_TRUE(split.count({EclipseShadow::Umbra, OccultationLineType::BeginOccultedRiseSet}));
    EXPECT_TRUE(split.count({EclipseShadow::Penumbra, OccultationLineType::EndOccultedRiseSet}));
    expectSameLineMap(split, search.computeSplitShadowOutline(t));

    const EclipseCentralLimit limit = engine->getOccultationCentralLimit(t, mars, moon, occultation, kWgs84, frame, models);
    expectSamePoint(limit.centralPosition, search.computeUmbraCentralPosition(t));
    const auto [north, south] = search.computeUmbraNorthSouthPosition(t);
    // Must be fatal: the optionals are dereferenced afterwards on the strength of one side alone
    // having a value.
    ASSERT_EQ(limit.northPosition.has_value(), north.has_value());
    ASSERT_EQ(limit.southPosition.has_value(), south.has_value());
    if (north)
        expectSamePoint(*limit.northPosition, *north);
    // The width is computed at the entry's own central position, already shown equal to the
    // search's, so exact equality can be asked for.
    EXPECT_EQ(limit.width.data(), search.computeUmbraWidth(t, limit.centralPosition).data());
    const double forward = distanceGreatArc(limit.centralPosition, search.computeUmbraCentralPosition(t + kOneSecond)).data();
    EXPECT_EQ(limit.speed, forward);
    EXPECT_GT(limit.speed, 0.0);

    // The lines of the whole search under the occultation kinds of the same
    // numbers; only the umbra's central line and the penumbra's other kinds
    // are cut by sky brightness, every piece made of the line's own points.
    const OccultationLines all =
        engine->getOccultationVisibilityLimit(mars, moon, occultation, kOneDegree, kWgs84, frame, models);
    const auto stamped = OccultationLineSearch(*engine, createOccultationSearch(*engine, mars, moon, kWgs84, frame, models),
                                               occultation, kOneDegree, models)
                             .computeDateStampLines();
    ASSERT_FALSE(all.lines.empty());
    ASSERT_EQ(all.lines.size(), stamped.lines.size());
    auto j = stamped.lines.begin();
    // The keys use different enumerations, occultation kinds here and eclipse kinds in the search,
    // so expectSameLineMap cannot compare them. Because the kinds keep their numbers, both maps
    // have the same order and can be walked in step, comparing the kinds as integers.
    for (auto i = all.lines.begin(); i != all.lines.end(); ++i, ++j) {
        EXPECT_EQ(i->first.first, j->first.first);
        EXPECT_EQ(static_cast<int>(i->first.second), static_cast<int>(j->first.second));
        ASSERT_EQ(i->second.size(), j->second.size());
        for (auto p = i->second.begin(), q = j->second.begin(); p != i->second.end(); ++p, ++q)
            expectSameLine(*p, *q);
    }
    EXPECT_EQ(all.areas.size(), stamped.areas.size());
    ASSERT_FALSE(all.lightLines.empty());
    for (const auto& [key, pieces] : all.lightLines) {
        const auto [shadow, kind, light] = key;
        EXPECT_EQ(shadow, kind == OccultationLineType::Central ? EclipseShadow::Umbra : EclipseShadow::Penumbra);
        // The at() call also requires that each line cut by brightness exists uncut under the same
        // shadow and kind.
        const auto& lines = all.lines.at({shadow, kind});
        for (const auto& piece : pieces) {
            ASSERT_FALSE(piece.empty());
            for (const GroundPoint& p : piece) {
                // A piece does not say which line it was cut from, so its points are looked for in
                // all lines of that kind. The match is exact on longitude and latitude: an
                // interpolated point at a change of light would not be found, nor would a NaN one.
                bool found = false;
                for (const auto& line : lines)
                    for (const GroundPoint& q : line)
                        found = found || (p.cvalue<0>() == q.cvalue<0>() && p.cvalue<1>() == q.cvalue<1>());
                EXPECT_TRUE(found);
            }
        }
    }

    // An occulting Moon needs the occultation model.
    const AppliedModel bare(engine->getModels({"OrientationBody-Collection", kTTmTDB, kUT1mTT}));
    EXPECT_THROW(engine->getOccultationShadowOutline(t, mars, moon, occultation, kOneDegree, kWgs84, frame, bare),
                 std::runtime_error);
    EXPECT_THROW(engine->getOccultationCentralLimit(t, mars, moon, occultation, kWgs84, frame, bare), std::runtime_error);
}

} // namespace
} // namespace ambrix::test

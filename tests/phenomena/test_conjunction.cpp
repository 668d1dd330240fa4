// Conjunctions, oppositions, quadratures, stationary points and the
// elongation-threshold visibility on DE405 with light time, deflection and
// aberration, geocentric in the true ecliptic and equinox of date, against
// Skyfield's dates on the same file (reference/make_longitude_references.py);
// the tangent-plane conjunctions of Jupiter's satellites on the Galilean file
// against Skyfield with ERFA's gnomonic projection and position angle; the
// same results with the parallel switch on and off.
#include "eventenginesupport.h"
#include "phenomena/conjunction.h"
#include "phenomena/visibilityphenomena.h"
#include "threadsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using Kind = ConjunctionPhenomena;
using Seconds = ScalarQuantity<double, Second>;
using Dates = std::vector<JulianDay<double, TT>>;
using Conjunctions = std::vector<std::tuple<JulianDay<double, TT>, ConjunctionPhenomena>>;

// One reference row. The rows are filled by position, so the order of the fields is the column
// order of the included table. The search column holds a Search value, whole and fraction are the
// two parts of the TT date, and kind is the integer value of the enumerator the engine should
// return.
struct LongitudeEvent {
    int search, body;
    double whole, fraction;
    int kind;
};
// The included text lands between the braces, so it may contain nothing but initializer rows and
// comments.
const std::vector<LongitudeEvent> kLongitudeReference{
#include "reference/longitudereference.inc"
};

// The search column here is not a Search value: 0 marks tangent-plane conjunctions of two
// satellites and 1 conjunctions of a satellite with the planet. Frame 0 means the true ecliptic of
// date, 1 means BCRF.
struct PlaneEvent {
    int search, first, second, frame;
    double whole, fraction;
    int kind;
};
const std::vector<PlaneEvent> kPlaneReference{
#include "reference/tangentplanereference.inc"
};

// These numbers are the ones in the search column of the longitude table. Renumbering them without
// the table would select the rows of another phenomenon.
enum Search { kConjunction = 0, kOpposition = 1, kQuadrature = 2, kStationary = 3, kVisibility = 4 };

// Ten times finer than the 1 s tolerance of most comparisons, so the search precision takes up
// only a small part of it.
const Seconds kPrecision(0.1, Second());
const Observer kGeocentre(NaifIdBody(399), Frame(EclipticTrueOfDate{}));

// The reference of one search and body: (date, kind).
std::vector<std::tuple<JulianDay<double, TT>, int>> reference(int search, int body)
{
    // The rows keep the order of the table. Found and expected events are later paired by index,
    // so the rows of a search and body must already stand in date order there.
    std::vector<std::tuple<JulianDay<double, TT>, int>> out;
    for (const LongitudeEvent& e : kLongitudeReference)
        if (e.search == search && e.body == body)
            out.emplace_back(ttDay(e.whole, e.fraction), e.kind);
    return out;
}

// One to one in date order within the given seconds; returns the worst.
template <class Found>
double expectOneToOne(const Found& found, const std::vector<std::tuple<JulianDay<double, TT>, int>>& expected,
                      double seconds, const std::string& what)
{
    EXPECT_EQ(found.size(), expected.size()) << what;
    double worst = 0;
    // A wrong count is reported but does not stop the function, which has to return a value, so
    // the loop runs to the shorter list. Pairing is by index: one missed early event shifts every
    // later pair and shows up as a long run of failures.
    for (std::size_t i = 0; i < std::min(found.size(), expected.size()); ++i) {
        const double d = secondsBetween(eventDate(found[i]), std::get<0>(expected[i]));
        EXPECT_LT(std::abs(d), seconds) << what << " " << i;
        worst = std::max(worst, std::abs(d));
    }
    return worst;
}

// The fixture offers two engines from the given maker, parallel and sequential. The comparisons
// with the reference use the parallel one; the thread test needs both.
class ConjunctionTest : public SuiteEngines<&makeEventEngine> {};

TEST_F(ConjunctionTest, ConjunctionsWithTheSunAndOppositions1960To2059AgainstSkyfield)
{
    const AppliedModel models = eventModels(*parallel);
    double worst = 0;
    // Jupiter and Saturn are given by their NAIF barycentre numbers 5 and 6, the others by the
    // planet's own number. The reference rows are selected by the same numbers.
    for (const int body : {199, 299, 499, 5, 6}) {
        const std::string what = "conjunctions of " + std::to_string(body);
        const Conjunctions found = parallel->getConjunctionPhenomena(k1960, k2060, NaifIdBody(body), NaifIdBody(10),
                                                                     kGeocentre, kPrecision, models);
        const auto expected = reference(kConjunction, body);
        worst = std::max(worst, expectOneToOne(found, expected, 1.0, what));
        for (std::size_t i = 0; i < std::min(found.size(), expected.size()); ++i)
            EXPECT_EQ(static_cast<int>(std::get<1>(found[i])), std::get<1>(expected[i])) << what << " " << i;
        // Only Mercury and Venus pass between the Earth and the Sun. The counts agree with their
        // synodic periods: 36525 days / 115.88 gives about 315 for Mercury, and 36525 / 583.92
        // gives about 62.5 for Venus, of which 62 fall in the span.
        if (body == 199 || body == 299) {
            const auto inferior = std::count_if(found.begin(), found.end(), [](const auto& c) {
                return std::get<1>(c) == Kind::InferiorConjunction;
            });
            EXPECT_EQ(inferior, body == 199 ? 315 : 62) << what;
        }
    }
    // Only bodies outside the Earth's orbit come to opposition, so Mercury and Venus are left out.
    // The search returns bare dates, so there is no kind to compare.
    for (const int body : {499, 5, 6}) {
        const Dates found = parallel->getOppositionPhenomena(k1960, k2060, NaifIdBody(body), NaifIdBody(10),
                                                             kGeocentre, kPrecision, models);
        worst = std::max(worst, expectOneToOne(found, reference(kOpposition, body), 1.0,
                                               "oppositions of " + std::to_string(body)));
    }
    RecordProperty("worst_seconds", std::to_string(worst));
}

TEST_F(ConjunctionTest, QuadraturesAndStationaryPoints1960To2059AgainstSkyfield)
{
    const AppliedModel models = eventModels(*parallel);
    double worstQuadrature = 0, worstStationary = 0;
    for (const int body : {499, 5}) {
        const Dates found = parallel->getQuadraturePhenomena(k1960, k2060, NaifIdBody(body), NaifIdBody(10),
                                                             kGeocentre, kPrecision, models);
        worstQuadrature = std::max(worstQuadrature, expectOneToOne(found, reference(kQuadrature, body), 1.0,
                                                                   "quadratures of " + std::to_string(body)));
    }
    // The tolerance is 10 s here against 1 s for quadratures. Around a station the longitude
    // changes only with the square of the time, so a tiny difference in position moves the date
    // much further than it would at an ordinary crossing.
    for (const int body : {199, 299, 499, 5}) {
        const Dates found =
            parallel->getStationaryPhenomena(k1960, k2060, NaifIdBody(body), kGeocentre, kPrecision, models);
        worstStationary = std::max(worstStationary, expectOneToOne(found, reference(kStationary, body), 10.0,
                                                                   "stationary points of " + std::to_string(body)));
    }
    RecordProperty("worst_quadrature_seconds", std::to_string(worstQuadrature));
    RecordProperty("worst_stationary_seconds", std::to_string(worstStationary));
}

TEST_F(ConjunctionTest, MarsStationaryIn2020AndAQuadratureOfEachSide)
{
    const AppliedModel models = eventModels(*parallel);
    // 2020-08-01 to 2020-12-01 TT.
    const Dates found = parallel->getStationaryPhenomena(ttDay(2459062.0, 0.5), ttDay(2459184.0, 0.5),
                                                         NaifIdBody(499), kGeocentre, kPrecision, models);
    // Both elements are read below, so any other count must end the test here.
    ASSERT_EQ(found.size(), 2u);
    // 2020-09-09 22:22 and 2020-11-14 00:36 UTC, TT = UTC + 69.184 s.
    EXPECT_NEAR(secondsBetween(found[0], ttDay(2459102.0, (22 * 60 + 22) / 1440.0 - 0.5 + 69.184 / 86400.0)), 0.0, 60.0);
    // A Julian day begins at noon. 2459167.0 is noon of 2020-11-13, so 0.5 leads to midnight and
    // 36 / 1440 to 00:36 on the 14th. For 22:22 on September 9 the day number is noon of the same
    // date, hence the -0.5. The quoted times are whole minutes, which is why 60 s is allowed.
    EXPECT_NEAR(secondsBetween(found[1], ttDay(2459167.0, 0.5 + 36 / 1440.0 + 69.184 / 86400.0)), 0.0, 60.0);

    // One year of Jupiter holds one quadrature of each side, in date order.
    const Dates quadratures = parallel->getQuadraturePhenomena(ttDay(2459215.0, 0.5), ttDay(2459580.0, 0.5),
                                                               NaifIdBody(5), NaifIdBody(10), kGeocentre, kPrecision,
                                                               models);
    // The result holds dates without the side of the Sun, so the count and the strict order are
    // what can be checked.
    ASSERT_EQ(quadratures.size(), 2u);
    EXPECT_TRUE(quadratures[0] < quadratures[1]);
}

TEST_F(ConjunctionTest, VisibilityAtFifteenDegrees1960To2059AgainstSkyfield)
{
    const AppliedModel models = eventModels(*parallel);
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    const std::vector<VisibilityPhenomena> both{VisibilityPhenomena::StartBeingVisible,
                                                VisibilityPhenomena::StartBeingInvisible};
    // 15 degrees in radians, about 0.2618.
    const ScalarQuantity<double, Radian> threshold(15.0 / 57.29577951308232, Radian());
    double worst = 0;
    for (const int body : {199, 299, 499}) {
        const std::string what = "visibility of " + std::to_string(body);
        const auto found = parallel->getVisibilityPhenomena(k1960, k2060, NaifIdBody(body), geocentre, threshold, both,
                                                            ScalarQuantity<double, Day>(0.1, Day()),
                                                            Seconds(1.0, Second()), models);
        const auto expected = reference(kVisibility, body);
        worst = std::max(worst, expectOneToOne(found, expected, 1.0, what));
        // The kinds are compared as integers, so the numeric values of VisibilityPhenomena are
        // part of the table's format. The same holds for ConjunctionPhenomena in the other tests.
        for (std::size_t i = 0; i < std::min(found.size(), expected.size()); ++i)
            EXPECT_EQ(static_cast<int>(std::get<1>(found[i])), std::get<1>(expected[i])) << what << " " << i;
    }
    RecordProperty("worst_seconds", std::to_string(worst));
    // The Sun itself never leaves the Sun.
    EXPECT_TRUE(parallel
                    ->getVisibilityPhenomena(k1960, k1960 + ScalarQuantity<double, Day>(30.0, Day()), NaifIdBody(10),
                                             geocentre, threshold, both, ScalarQuantity<double, Day>(0.1, Day()),
                                             Seconds(1.0, Second()), models)
                    .empty());
}

// ---- Jupiter's satellites on the Galilean file, light time only.

std::unique_ptr<Ambrix> makeGalileanEngine(bool parallel)
{
    // The text continues a JSON object that has already begun, so the leading comma must stay.
    // Light time is the only apparent-position correction named in it, to match a reference
    // computed without deflection or stellar aberration.
    return makeEngine(parallel, R"(,
        "Aberration-LightTime-Newton": {"maxIteration": 4, "tolerance": 1E-20})" + kOrientationCollection,
                      {}, {sharedDataPath("ephemeris/jup_galilean_1959_2060.bsp")});
}

// Models are fetched by name, so the light-time name must equal the key configured in
// makeGalileanEngine. The two time-scale models and the orientation collection go with it.
AppliedModel lightTimeModels(const Ambrix& engine)
{
    return AppliedModel(
        engine.getModels({"OrientationBody-Collection", kTTmTDB, kUT1mTT, "Aberration-LightTime-Newton"}));
}

// 2021-06-01 and 2021-07-31 00:00 TT.
const JulianDay<double, TT> kJune2021 = ttDay(2459366.0, 0.5);
// This is 60 days after kJune2021, a span of about 34 revolutions of Io and 17 of Europa.
const JulianDay<double, TT> kAugust2021 = ttDay(2459426.0, 0.5);

// The pair is matched in the order given: rows for 501 and 502 are not found by asking for 502 and
// 501. Such a request returns an empty list, which the callers guard against.
std::vector<std::tuple<JulianDay<double, TT>, int>> planeReference(int search, int first, int second, int frame)
{
    std::vector<std::tuple<JulianDay<double, TT>, int>> out;
    for (const PlaneEvent& e : kPlaneReference)
        if (e.search == search && e.first == first && e.second == second && e.frame == frame)
            out.emplace_back(ttDay(e.whole, e.fraction), e.kind);
    return out;
}

class SatelliteConjunctionTest : public SuiteEngines<&makeGalileanEngine> {};

TEST_F(SatelliteConjunctionTest, TangentPlaneConjunctionsAgainstSkyfieldAndErfa)
{
    const AppliedModel models = lightTimeModels(*parallel);
    struct Case {
        int a, b, frame;
    };
    double worst = 0;
    // The pair 501 and 502 appears twice because a conjunction depends on the direction of the
    // axes in the tangent plane. The same two satellites have other dates in BCRF than in the
    // ecliptic of date, so each frame has its own reference rows.
    for (const Case& c : {Case{501, 502, 0}, Case{501, 503, 0}, Case{503, 504, 0}, Case{501, 502, 1}}) {
        const std::string what = std::to_string(c.a) + "-" + std::to_string(c.b) + " frame " + std::to_string(c.frame);
        const Observer observer(NaifIdBody(399), c.frame == 0 ? Frame(EclipticTrueOfDate{}) : Frame(BCRF{}));
        const Conjunctions found = parallel->getConjunctionPhenomenaEqPlanet(
            kJune2021, kAugust2021, NaifIdBody(c.a), NaifIdBody(c.b), NaifIdBody(599), observer, kPrecision, models);
        const auto expected = planeReference(0, c.a, c.b, c.frame);
        // Without this an empty reference and an empty result would agree, and the case would pass
        // without testing anything.
        ASSERT_FALSE(expected.empty()) << what;
        worst = std::max(worst, expectOneToOne(found, expected, 1.0, what));
        for (std::size_t i = 0; i < std::min(found.size(), expected.size()); ++i)
            EXPECT_EQ(static_cast<int>(std::get<1>(found[i])), std::get<1>(expected[i])) << what << " " << i;
    }
    RecordProperty("worst_seconds", std::to_string(worst));
}

TEST_F(SatelliteConjunctionTest, ExchangingTheSatellitesExchangesTheKinds)
{
    const AppliedModel models = lightTimeModels(*parallel);
    const JulianDay<double, TT> t1 = kJune2021 + ScalarQuantity<double, Day>(10.0, Day());
    const Conjunctions ab = parallel->getConjunctionPhenomenaEqPlanet(kJune2021, t1, NaifIdBody(501), NaifIdBody(502),
                                                                      NaifIdBody(599), kGeocentre, kPrecision, models);
    const Conjunctions ba = parallel->getConjunctionPhenomenaEqPlanet(kJune2021, t1, NaifIdBody(502), NaifIdBody(501),
                                                                      NaifIdBody(599), kGeocentre, kPrecision, models);
    ASSERT_FALSE(ab.empty());
    ASSERT_EQ(ab.size(), ba.size());
    for (std::size_t i = 0; i < ab.size(); ++i) {
        // Each search may be off by its own precision of 0.1 s, so two of them may differ by 0.2
        // s.
        EXPECT_NEAR(secondsBetween(std::get<0>(ab[i]), std::get<0>(ba[i])), 0.0, 0.2) << i;
        // The kind describes the first satellite relative to the second, so swapping the arguments
        // has to change it at every date.
        EXPECT_NE(std::get<1>(ab[i]), std::get<1>(ba[i])) << i;
    }
    // The planet itself lies at the tangent point: (0, 0) without the projection.
    const auto self = parallel->getPosSatTanPlaneEqPlanet(kJune2021, NaifIdBody(599), NaifIdBody(599), kGeocentre,
                                                          Radian(), models);
    EXPECT_EQ(self.cvalue<0>(), 0.0);
    EXPECT_EQ(self.cvalue<1>(), 0.0);
}

TEST_F(SatelliteConjunctionTest, EveryConjunctionOfIoAndEuropaWithJupiterIsFound)
{
    const AppliedModel models = lightTimeModels(*parallel);
    double worst = 0;
    for (const int satellite : {501, 502}) {
        const std::string what = std::to_string(satellite) + " with Jupiter";
        // The planet takes the place that the Sun has in the planetary tests, and the expected
        // rows are those with search 1 and frame 0.
        const Conjunctions found = parallel->getConjunctionPhenomena(
            kJune2021, kAugust2021, NaifIdBody(satellite), NaifIdBody(599), kGeocentre, kPrecision, models);
        const auto expected = planeReference(1, satellite, 599, 0);
        // A satellite passes its planet twice in each revolution, once in front and once behind.
        // In 60 days that makes about 68 events for Io and 34 for Europa, so the limits of 60 and
        // 30 show that the reference covers the whole span.
        ASSERT_GT(expected.size(), 60u / (satellite == 501 ? 1 : 2)) << what;
        worst = std::max(worst, expectOneToOne(found, expected, 1.0, what));
        for (std::size_t i = 0; i < std::min(found.size(), expected.size()); ++i)
            EXPECT_EQ(static_cast<int>(std::get<1>(found[i])), std::get<1>(expected[i])) << what << " " << i;
    }
    RecordProperty("worst_seconds", std::to_string(worst));
}

TEST_F(SatelliteConjunctionTest, NeedsTheTimeScaleAndOrientationModels)
{
    // Only the orientation model is left out, so the error can be traced to it alone.
    const AppliedModel noOrientation(parallel->getModels({kTTmTDB, kUT1mTT, "Aberration-LightTime-Newton"}));
    try {
        parallel->getPosSatTanPlaneEqPlanet(kJune2021, NaifIdBody(501), NaifIdBody(599), kGeocentre, Radian(),
                                            noOrientation);
        // Reached only when the call returns normally. An exception of a type other than
        // std::runtime_error is not caught here and fails the test as well.
        ADD_FAILURE() << "no orientation model was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "A OrientationBody model should be provided.");
    }
}

// ---- Threads.

const JulianDay<double, TT> k2020 = ttDay(2458849.0, 0.5);
// 731 days after k2020, since 2020 is a leap year.
const JulianDay<double, TT> k2022 = ttDay(2459580.0, 0.5);

TEST_F(ConjunctionTest, SameResultsWithAndWithoutThreads)
{
    const AppliedModel models = eventModels(*parallel);
    // The models come from the parallel engine and are applied to both, so the two runs differ
    // only in the engine that is passed in.
    expectSameEverywhere(*parallel, *sequential, [&](Ambrix& e) {
        return e.getConjunctionPhenomena(k2020, k2022, NaifIdBody(199), NaifIdBody(10), kGeocentre, kPrecision, models);
    });
    expectSameEverywhere(*parallel, *sequential, [&](Ambrix& e) {
        return e.getQuadraturePhenomena(k2020, k2022, NaifIdBody(499), NaifIdBody(10), kGeocentre, kPrecision, models);
    });
    expectSameEverywhere(*parallel, *sequential, [&](Ambrix& e) {
        return e.getStationaryPhenomena(k2020, k2022, NaifIdBody(299), kGeocentre, kPrecision, models);
    });
    // The threshold of 0.25 rad, about 14.3 degrees, differs from the reference test, which does
    // no harm because the two engines are compared with each other and not with a table.
    expectSameEverywhere(*parallel, *sequential, [&](Ambrix& e) {
        return e.getVisibilityPhenomena(
            k2020, k2022, NaifIdBody(199), kGeocentre, ScalarQuantity<double, Radian>(0.25, Radian()),
            {VisibilityPhenomena::StartBeingVisible, VisibilityPhenomena::StartBeingInvisible},
            ScalarQuantity<double, Day>(0.1, Day()), kPrecision, models);
    });
}

TEST_F(SatelliteConjunctionTest, SameResultsWithAndWithoutThreads)
{
    const AppliedModel models = lightTimeModels(*parallel);
    // Twenty days keep the doubled search short, as here too only the two engines are compared.
    const JulianDay<double, TT> t1 = kJune2021 + ScalarQuantity<double, Day>(20.0, Day());
    expectSameEverywhere(*parallel, *sequential, [&](Ambrix& e) {
        return e.getConjunctionPhenomenaEqPlanet(kJune2021, t1, NaifIdBody(501), NaifIdBody(503), NaifIdBody(599),
                                                 kGeocentre, kPrecision, models);
    });
}

} // namespace
} // namespace ambrix::test

// The longitude searches with the longitude-rate bound (the steps proven
// free of a crossing passed over) against the same searches sampling every
// day, 1960-2059 on DE405 with light time, deflection and aberration,
// geocentric in the true ecliptic and equinox of date: the conjunctions with
// the Sun and with the Moon, the oppositions, the quadratures and the
// stationary points of the shipped tables' bodies, and the Earth's seasons,
// the same dates one to one, to the bit.
#include "base/evaluationmemo.h"
#include "eventenginesupport.h"
#include "phenomena/equinoxsolstice.h"
#include "phenomena/longitudetargetsearch.h"
#include "phenomena/soughtlongitude.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using Dates = std::vector<JulianDay<double, TT>>;

const ScalarQuantity<double, Second> kPrecision(0.1, Second());
const Observer kGeocentre(NaifIdBody(399), Frame(EclipticTrueOfDate{}));

struct Case {
    int first, second;
    double sought;
};

class SoughtLongitudeCenturyTest : public SuiteEngines<&makeEventEngine> {};

TEST_F(SoughtLongitudeCenturyTest, BoundedRoadGivesTheDailyRoadsDates1960To2059)
{
    std::vector<Case> cases;
    for (const int body : {199, 299, 499, 5, 6, 7, 8, 9, 301})
        cases.push_back({body, 10, 0.0});
    for (const int body : {10, 199, 299, 499, 5, 6, 7, 8, 9})
        cases.push_back({body, 301, 0.0});
    for (const int body : {499, 5, 6, 7, 8, 9})
        for (const double sought : {-180.0, -90.0, 90.0})
            cases.push_back({body, 10, sought});
    const AppliedModel models = eventModels(*parallel);
    std::size_t events = 0;
    for (const Case& c : cases) {
        const std::string what =
            std::to_string(c.first) + " - " + std::to_string(c.second) + " at " + std::to_string(c.sought);
        const Place place{NaifIdBody(c.first)};
        const double rate = internal::soughtLongitudeRateBound(place, NaifIdBody(c.second), kGeocentre, 1.0);
        ASSERT_GT(rate, 0) << what;
        const Dates daily = internal::findSoughtDifference(*parallel, k1960, k2060, place, NaifIdBody(c.second),
                                                           kGeocentre, c.sought, kPrecision, models, 1.0, 0.0);
        const Dates bounded = internal::findSoughtDifference(*parallel, k1960, k2060, place, NaifIdBody(c.second),
                                                             kGeocentre, c.sought, kPrecision, models, 1.0, rate);
        ASSERT_EQ(bounded.size(), daily.size()) << what;
        EXPECT_FALSE(daily.empty()) << what;
        for (std::size_t i = 0; i < daily.size(); ++i) {
            EXPECT_EQ(bounded[i].date1(), daily[i].date1()) << what << " " << i;
            EXPECT_EQ(bounded[i].date2(), daily[i].date2()) << what << " " << i;
        }
        events += daily.size();
    }
    EXPECT_GT(events, 0u);
}

// The stationary points of the shipped table's planets, the longitude's
// acceleration bounding the speed of its two-minute change.
TEST_F(SoughtLongitudeCenturyTest, BoundedStationaryPointsGiveTheDailyRoadsDates1960To2059)
{
    const AppliedModel models = eventModels(*parallel);
    std::size_t events = 0;
    for (const int body : {199, 299, 499, 5, 6, 7, 8}) {
        const std::string what = std::to_string(body);
        const double rate = internal::stationaryRateBound(NaifIdBody(body), kGeocentre);
        ASSERT_GT(rate, 0) << what;
        const Dates daily =
            internal::findStationary(*parallel, k1960, k2060, NaifIdBody(body), kGeocentre, kPrecision, models, 0.0);
        const Dates bounded =
            internal::findStationary(*parallel, k1960, k2060, NaifIdBody(body), kGeocentre, kPrecision, models, rate);
        ASSERT_EQ(bounded.size(), daily.size()) << what;
        EXPECT_FALSE(daily.empty()) << what;
        for (std::size_t i = 0; i < daily.size(); ++i) {
            EXPECT_EQ(bounded[i].date1(), daily[i].date1()) << what << " " << i;
            EXPECT_EQ(bounded[i].date2(), daily[i].date2()) << what << " " << i;
        }
        events += daily.size();
    }
    EXPECT_GT(events, 500u);
    // None off the Earth or outside an ecliptic frame.
    EXPECT_EQ(internal::stationaryRateBound(NaifIdBody(5), Observer(NaifIdBody(399), Frame(TrueOfDate{}))), 0);
    EXPECT_EQ(internal::stationaryRateBound(NaifIdBody(5), Observer(NaifIdBody(499), Frame(EclipticTrueOfDate{}))),
              0);
    EXPECT_EQ(internal::stationaryRateBound(NaifIdBody(301), kGeocentre), 0);
}

// The speed bounds of the Sun and the inner planets above the apparent
// longitudes' speed over the century (the mean speed of quarter-day steps).
TEST_F(SoughtLongitudeCenturyTest, RateBoundsExceedTheApparentSpeed1960To2059)
{
    const AppliedModel airless = eventModels(*parallel).selectAirlessModels();
    constexpr double kStep = 0.25;
    for (const int body : {10, 199, 299, 499}) {
        double fastest = 0;
        double previous = std::nan("");
        for (JulianDay<double, TT> t = k1960; t < k2060; t = t + ScalarQuantity<double, Day>(kStep, Day())) {
            PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> p;
            parallel->getPos(t, Place(NaifIdBody(body)), kGeocentre, airless, p);
            const double degrees = p.cvalue<0>() * 57.29577951308232;
            if (previous == previous)
                fastest = std::max(fastest, std::abs(std::remainder(degrees - previous, 360.0)) / kStep);
            previous = degrees;
        }
        const double bound = *internal::longitudeRateBound(body);
        EXPECT_GT(bound, fastest) << body << ": " << fastest << " deg/day";
    }
}

// The Earth's equinoxes and solstices: the query (bounded by the Sun's
// longitude speed) against the same search over the Sun's apparent
// longitude sampled every day.
TEST_F(SoughtLongitudeCenturyTest, BoundedSeasonsGiveTheDailyRoadsDates1960To2059)
{
    using Radians = ScalarQuantity<double, Radian>;
    const AppliedModel models = eventModels(*parallel);
    const AppliedModel airless = models.selectAirlessModels();
    const std::map<EquinoxSolstice, double> targets{{EquinoxSolstice::VernalEquinox, 0.0},
                                                    {EquinoxSolstice::SummerSolstice, 1.5707963267948966},
                                                    {EquinoxSolstice::AutumnalEquinox, 3.141592653589793},
                                                    {EquinoxSolstice::WinterSolstice, 4.71238898038469}};
    const std::vector<EquinoxSolstice> kinds{EquinoxSolstice::VernalEquinox, EquinoxSolstice::SummerSolstice,
                                             EquinoxSolstice::AutumnalEquinox, EquinoxSolstice::WinterSolstice};
    const auto daily = internal::findLongitudeTargets(
        *parallel, kinds, targets, k1960, k2060, 1.0, 85.0, ScalarQuantity<double, Day>(0.1 / 86400, Day()),
        [&](double target) {
            return [&, target](JulianDay<double, TT> t) {
                PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> sun;
                parallel->getPos(t, Place(NaifIdBody(10)), kGeocentre, airless, sun);
                return Radians(internal::offsetFromTarget(sun.cvalue<0>(), target), Radian());
            };
        });
    const auto bounded =
        parallel->getEquinoxSolstice(k1960, k2060, NaifIdBody(399), ScalarQuantity<double, Day>(0.1 / 86400, Day()),
                                     models);
    EXPECT_EQ(daily.size(), 400u);
    ASSERT_EQ(bounded.size(), daily.size());
    for (std::size_t i = 0; i < daily.size(); ++i) {
        EXPECT_EQ(std::get<1>(bounded[i]), std::get<1>(daily[i])) << i;
        EXPECT_EQ(std::get<0>(bounded[i]).date1(), std::get<0>(daily[i]).date1()) << i;
        EXPECT_EQ(std::get<0>(bounded[i]).date2(), std::get<0>(daily[i]).date2()) << i;
    }
}

// The memos alone off (every ecliptic matrix, orientation and position
// computed where it is asked, the Chebyshev segments kept): the same dates,
// to the bit, as through the memos, which share one ecliptic matrix between
// the two bodies of a date and between the mean ecliptic and the true one.
TEST_F(SoughtLongitudeCenturyTest, MemoRingsChangeNoDateOfTheConjunctionsOrSeasons1960To2059)
{
    struct RingSwitch {
        explicit RingSwitch(bool on) : before(isEvaluationMemoRingsEnabled()) { setEvaluationMemoRingsEnabled(on); }
        ~RingSwitch() { setEvaluationMemoRingsEnabled(before); }
        bool before;
    };
    const AppliedModel models = eventModels(*parallel);
    const ScalarQuantity<double, Day> precision(0.1 / 86400, Day());
    const auto search = [&] {
        std::vector<double> parts;
        const auto add = [&parts](const JulianDay<double, TT>& t) { parts.insert(parts.end(), {t.date1(), t.date2()}); };
        for (const Case& c : std::vector<Case>{{199, 10, 0.0}, {299, 10, 0.0}, {499, 10, 0.0}, {5, 10, 0.0},
                                               {6, 10, 0.0}, {499, 10, -180.0}, {5, 10, -180.0}, {6, 10, -180.0}}) {
            const Place place{NaifIdBody(c.first)};
            const double rate = internal::soughtLongitudeRateBound(place, NaifIdBody(c.second), kGeocentre, 1.0);
            for (const JulianDay<double, TT>& t :
                 internal::findSoughtDifference(*parallel, k1960, k2060, place, NaifIdBody(c.second), kGeocentre,
                                                c.sought, kPrecision, models, 1.0, rate))
                add(t);
        }
        for (const auto& event : parallel->getEquinoxSolstice(k1960, k2060, NaifIdBody(399), precision, models))
            add(std::get<0>(event));
        return parts;
    };
    std::vector<double> through, without;
    {
        const RingSwitch on(true);
        through = search();
    }
    {
        const RingSwitch off(false);
        without = search();
    }
    // 1225 conjunctions and oppositions and 400 seasons, two parts each.
    EXPECT_EQ(through.size(), 2u * (1225 + 400));
    ASSERT_EQ(without.size(), through.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < through.size(); ++i)
        differing += std::memcmp(&through[i], &without[i], sizeof(double)) != 0;
    EXPECT_EQ(differing, 0u);
}

// The distance of a season's offset from the target and from the wrap.
TEST(LongitudeTargetDistance, NearestOfTheTargetAndTheWrap)
{
    constexpr double kPi = 3.141592653589793;
    struct Row {
        double v, target, distance;
    };
    for (const Row& r : std::vector<Row>{{0.1, 0.0, 0.1},
                                         {-0.2, 0.0, 0.2},
                                         {kPi - 0.3, 0.0, 0.3},
                                         {-kPi + 0.01, 0.0, 0.01},
                                         {-kPi / 2 + 0.2, kPi / 2, 0.2},
                                         {1.5 * kPi - 0.1, kPi / 2, 0.1},
                                         {1.0, kPi / 2, 1.0}})
        EXPECT_NEAR(internal::distanceFromTargetOrWrap(r.v, r.target), r.distance, 1e-12) << r.v << " " << r.target;
    EXPECT_TRUE(std::isnan(internal::distanceFromTargetOrWrap(std::nan(""), 0.0)));
}

// Where no bound holds (a frame not ecliptic, an observer off the Earth, a
// body without a bound), every step is sampled.
TEST(SoughtLongitudeRateBound, OnlyEclipticGeocentricBodiesWithABound)
{
    const Place venus{NaifIdBody(299)};
    EXPECT_DOUBLE_EQ(internal::soughtLongitudeRateBound(venus, NaifIdBody(10), kGeocentre, 1.0),
                     *internal::longitudeRateBound(299) + *internal::longitudeRateBound(10));
    EXPECT_EQ(internal::soughtLongitudeRateBound(venus, NaifIdBody(10), Observer(NaifIdBody(399), Frame(TrueOfDate{})),
                                                 1.0),
              0);
    EXPECT_EQ(internal::soughtLongitudeRateBound(venus, NaifIdBody(10),
                                                 Observer(NaifIdBody(499), Frame(EclipticTrueOfDate{})), 1.0),
              0);
    EXPECT_EQ(internal::soughtLongitudeRateBound(venus, NaifIdBody(501), kGeocentre, 1.0), 0);
    // A step whose path may pass 90 degrees.
    EXPECT_EQ(internal::soughtLongitudeRateBound(Place(NaifIdBody(301)), NaifIdBody(299), kGeocentre, 5.0), 0);
}

} // namespace
} // namespace ambrix::test

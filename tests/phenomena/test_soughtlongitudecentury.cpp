// The sought-longitude searches with the longitude-rate bound (the steps
// proven free of a crossing passed over) against the same searches sampling
// every day, 1960-2059 on DE405 with light time, deflection and aberration,
// geocentric in the true ecliptic and equinox of date: the conjunctions with
// the Sun and with the Moon, the oppositions and the quadratures of the
// shipped tables' bodies, the same dates one to one, to the bit.
#include "eventenginesupport.h"
#include "phenomena/soughtlongitude.h"

#include <gtest/gtest.h>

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

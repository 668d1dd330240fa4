// The set-up shared by the extremum searches and the small pure parts of the
// extremum and node searches, without ephemeris: the comparators, the kind
// list, the distance search's step, the node check, the elongation angle,
// and the entries' behaviour before any position is computed.
#include "phenomena/extremumphenomena.h"
#include "phenomena/extremumsearch.h"
#include "phenomena/nodephenomena.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using Time = JulianDay<double, TT>;
using Radians = ScalarQuantity<double, Radian>;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

Time day(double whole, double fraction = 0.0) { return Time({whole, fraction}, TT()); }
ScalarQuantity<double, Second> seconds(double s) { return ScalarQuantity<double, Second>(s, Second()); }

TEST(ExtremumComparators, StrictAndFalseOnNaNForEveryStatus)
{
    const auto check = [](auto map) {
        ASSERT_EQ(map.size(), 2u);
        const auto& minimum = map.at(static_cast<decltype(map.begin()->first)>(0));
        const auto& maximum = map.at(static_cast<decltype(map.begin()->first)>(1));
        EXPECT_TRUE(minimum(1.0, 2.0));
        EXPECT_FALSE(minimum(2.0, 1.0));
        EXPECT_FALSE(minimum(1.0, 1.0));
        EXPECT_TRUE(maximum(2.0, 1.0));
        EXPECT_FALSE(maximum(1.0, 2.0));
        EXPECT_FALSE(maximum(1.0, 1.0));
        for (const auto& comp : {minimum, maximum}) {
            EXPECT_FALSE(comp(kNaN, 1.0));
            EXPECT_FALSE(comp(1.0, kNaN));
        }
    };
    check(DistanceStatus<Time>::getAllComparator());
    check(LatitudeStatus<Time>::getAllComparator());
    check(ElongationStatus<Time>::getAllComparator());
    check(EquationOfTimeStatus<Time>::getAllComparator());
}

// A cosine of period 10 days counting its evaluations: minima at 5 + 10 k,
// maxima at 10 k (days after the epoch 2451545.0).
class CountedCosine : public ::testing::Test {
protected:
    std::vector<std::tuple<Time, LatitudePhenomena, Radians>> run(const std::vector<LatitudePhenomena>& kinds)
    {
        const Ambrix engine;
        const std::function<Radians(Time)> value = [this](Time t) {
            ++evaluations;
            return Radians(std::cos(2 * M_PI * (t - day(2451545.0)).data() / 10.0), Radian());
        };
        return internal::findExtrema<LatitudePhenomena, Radians>(engine, internal::extremumKindList(kinds),
                                                                 day(2451545.0, 0.25), day(2451575.0, 0.25), 1.0,
                                                                 seconds(1.0), value);
    }
    std::atomic<int> evaluations{0};
};

TEST_F(CountedCosine, KindsOutsideTheMapFailBeforeAnySample)
{
    for (const int kind : {2, -1}) {
        try {
            run({LatitudePhenomena::Minimum, static_cast<LatitudePhenomena>(kind)});
            ADD_FAILURE() << "kind " << kind << " was accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "map::at");
        }
        EXPECT_EQ(evaluations, 0) << kind;
    }
}

TEST_F(CountedCosine, NoKindSamplesAndFindsNothingATwiceListedKindIsFoundTwice)
{
    EXPECT_TRUE(run({}).empty());
    EXPECT_EQ(evaluations, 30 + 7); // every sample, no refinement

    const auto once = run({LatitudePhenomena::Minimum});
    const auto twice = run({LatitudePhenomena::Minimum, LatitudePhenomena::Minimum});
    ASSERT_EQ(once.size(), 3u); // days 5, 15, 25
    ASSERT_EQ(twice.size(), 2 * once.size());
    for (std::size_t i = 0; i < once.size(); ++i) {
        EXPECT_NEAR((std::get<0>(once[i]) - day(2451545.0, 5.0 + 10.0 * i)).data() * 86400, 0.0, 1.0) << i;
        for (std::size_t j : {2 * i, 2 * i + 1}) {
            EXPECT_EQ(std::get<0>(twice[j]), std::get<0>(once[i])) << j;
            EXPECT_EQ(std::get<1>(twice[j]), LatitudePhenomena::Minimum);
        }
    }
    const auto both = run({LatitudePhenomena::Maximum, LatitudePhenomena::Minimum});
    ASSERT_EQ(both.size(), 6u); // maxima at 10, 20, 30 and the three minima, in date order
    for (std::size_t i = 0; i < both.size(); ++i) {
        EXPECT_EQ(std::get<1>(both[i]), i % 2 == 0 ? LatitudePhenomena::Minimum : LatitudePhenomena::Maximum) << i;
        EXPECT_NEAR(std::get<2>(both[i]).data(), i % 2 == 0 ? -1.0 : 1.0, 1e-12);
    }
}

TEST(DistanceSamplingStep, HourlyUnlessAMinorTargetIsSeenFromAMajorBody)
{
    struct Row {
        int target, observer;
        double step;
    };
    const Row rows[] = {{301, 399, 1.0 / 24}, {10, 399, 1.0 / 24},   {499, 399, 1.0 / 24},
                        {401, 399, 1.0},      {501, 399, 1.0},       {401, 499, 1.0},
                        {2000001, 10, 1.0},   {399, 501, 1.0 / 24},  {399, -82, 1.0 / 24}};
    for (const Row& r : rows)
        EXPECT_EQ(internal::distanceSamplingStep(NaifIdBody(r.target), NaifIdBody(r.observer)), r.step)
            << r.target << " from " << r.observer;
    // The same code twice, and a negative target, stay hourly; an observatory
    // code is the Earth.
    EXPECT_EQ(internal::distanceSamplingStep(NaifIdBody(501), NaifIdBody(501)), 1.0 / 24);
    EXPECT_EQ(internal::distanceSamplingStep(NaifIdBody(-82), NaifIdBody(399)), 1.0);
    EXPECT_EQ(internal::distanceSamplingStep(NaifIdBody(501), Place(ObservatoryCode{"005"}).getNaifIdBody()), 1.0);
}

TEST(NodeCheck, CodesPerKindAndPair)
{
    struct Row {
        NodePhenomena kind;
        double a, b;
        int code;
    };
    const NodePhenomena up = NodePhenomena::Ascending, down = NodePhenomena::Descending;
    const Row rows[] = {{up, -1, 1, 1},   {up, 1, -1, 0},   {up, 0, 1, 2},     {up, 0, -1, 2},  {up, -1, 0, 0},
                        {up, 1, 2, 0},    {up, kNaN, 1, 0}, {up, -1, kNaN, 0}, {down, 1, -1, 1}, {down, -1, 1, 0},
                        {down, 0, 1, 2},  {down, 1, 0, 0},  {down, -2, -1, 0}, {down, 1, kNaN, 0},
                        {static_cast<NodePhenomena>(2), -1, 1, 0}, {static_cast<NodePhenomena>(2), 0, 1, 2}};
    for (const Row& r : rows)
        EXPECT_EQ(internal::nodeCheck(r.kind, r.a, r.b), r.code)
            << static_cast<int>(r.kind) << " " << r.a << " " << r.b;
}

TEST(ElongationAngle, ClampedCosineOppositeAndZeroVectors)
{
    // Equal directions whose rounded cosine exceeds 1 still give exactly 0.
    bool above = false;
    for (const double y : {1.0, 2.0, 3.0, 0.1, 7.0, 1e-3, 0.3, 5.0, 11.0, 0.7}) {
        const PosCartesian<double, Km> p(1.0, y, 1.0 / 3);
        const double n = std::sqrt((p.x() * p.x() + p.y() * p.y()) + p.z() * p.z());
        const double c = ((p.x() / n) * (p.x() / n) + (p.y() / n) * (p.y() / n)) + (p.z() / n) * (p.z() / n);
        const double angle = internal::elongationDegrees(p, p);
        if (c > 1.0) {
            above = true;
            EXPECT_EQ(angle, 0.0) << y;
        } else {
            EXPECT_LT(angle, 2e-6) << y; // a cosine just below 1 is left as it is
        }
    }
    EXPECT_TRUE(above) << "no case rounds the cosine above 1";
    EXPECT_EQ(internal::elongationDegrees(PosCartesian<double, Km>(1, 2, 3), PosCartesian<double, Km>(-1, -2, -3)),
              180.0);
    EXPECT_NEAR(internal::elongationDegrees(PosCartesian<double, Km>(1, 0, 0), PosCartesian<double, Km>(0, 5, 0)), 90.0,
                1e-12);
    EXPECT_TRUE(std::isnan(internal::elongationDegrees(PosCartesian<double, Km>(0, 0, 0),
                                                       PosCartesian<double, Km>(1, 0, 0))));
    // Small angles keep their precision (an arc cosine resolves 1.5e-8 rad at
    // best near 0, which a close approach's minimum cannot do with).
    for (const double angle : {1e-9, 3e-8, 1e-6}) {
        const PosCartesian<double, Km> a(4e5, 0, 0), b(4e5 * std::cos(angle), 4e5 * std::sin(angle), 0);
        EXPECT_NEAR(internal::elongationDegrees(a, b), angle * 57.29577951308232, angle * 57.29577951308232 * 1e-9)
            << angle;
    }
}

// An engine without data: the entries fail or answer before any position.
TEST(ExtremumEntries, WhatIsDecidedBeforeAnyPosition)
{
    Ambrix engine;
    const AppliedModel none;
    const Observer geocentre(NaifIdBody(399), Frame(GCRF{}));
    const Time t0 = day(2451545.0), t1 = day(2451645.0);
    const ScalarQuantity<double, Day> oneDay(1.0, Day());
    using E = ElongationPhenomena;

    // Equal places are 0 everywhere: equal neighbours better than the sample
    // before them do not exist, so nothing is found.
    EXPECT_TRUE(engine
                    .getElongationPhenomena(t0, t1, Place(NaifIdBody(10)), Place(NaifIdBody(10)), geocentre,
                                            {E::Minimum, E::Maximum}, oneDay, seconds(1.0), none)
                    .empty());
    // Two star identifiers cannot be compared: the first evaluation fails,
    // and no evaluation happens on an empty span.
    const Place star1(StarId(HIPStar{1})), star2(StarId(HIPStar{2}));
    try {
        engine.getElongationPhenomena(t0, t1, star1, star2, geocentre, {E::Minimum}, oneDay, seconds(1.0), none);
        ADD_FAILURE() << "two stars were compared";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Comparison of two places not supported :", 0), 0u) << e.what();
    }
    EXPECT_TRUE(
        engine.getElongationPhenomena(t1, t0, star1, star2, geocentre, {E::Minimum}, oneDay, seconds(1.0), none).empty());

    EXPECT_THROW(engine.getDistancePhenomena(t0, t1, NaifIdBody(301), geocentre, {static_cast<DistancePhenomena>(2)},
                                             seconds(1.0), none),
                 std::out_of_range);
    EXPECT_THROW(engine.getLatitudePhenomena(t0, t1, NaifIdBody(301), geocentre, {static_cast<LatitudePhenomena>(-1)},
                                             seconds(1.0), none),
                 std::out_of_range);
    EXPECT_THROW(engine.getEquationOfTimePhenomena(t0, t1, geocentre, {static_cast<EquationOfTimePhenomena>(2)},
                                                   seconds(1.0), none),
                 std::out_of_range);
    // A star observer has no body code for the distance step.
    EXPECT_THROW(engine.getDistancePhenomena(t0, t1, NaifIdBody(301), Observer(star1, Frame(GCRF{})),
                                             {DistancePhenomena::Minimum}, seconds(1.0), none),
                 std::bad_variant_access);
    // An empty span evaluates nothing.
    EXPECT_TRUE(engine.getDistancePhenomena(t1, t0, NaifIdBody(301), geocentre, {DistancePhenomena::Minimum},
                                            seconds(1.0), none)
                    .empty());
    EXPECT_TRUE(engine.getNodePhenomena(t1, t0, NaifIdBody(301), geocentre, {NodePhenomena::Ascending}, seconds(1.0),
                                        none)
                    .empty());
}

// A precision that is not positive and finite is refused before any
// evaluation (a zero would never end a refinement).
TEST(ExtremumEntries, RefuseAPrecisionThatIsNotPositiveAndFinite)
{
    Ambrix engine;
    const AppliedModel none;
    const Observer geocentre(NaifIdBody(399), Frame(GCRF{}));
    const Time t0 = day(2451545.0), t1 = day(2451645.0);
    for (const double p : {0.0, -1.0, kNaN}) {
        try {
            engine.getNodePhenomena(t0, t1, NaifIdBody(301), geocentre, {NodePhenomena::Ascending}, seconds(p), none);
            ADD_FAILURE() << "node precision " << p << " accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("The tolerance of an event search should be positive and finite", 0),
                      0u)
                << e.what();
        }
        try {
            engine.getElongationPhenomena(t0, t1, Place(NaifIdBody(10)), Place(NaifIdBody(10)), geocentre,
                                          {ElongationPhenomena::Minimum}, ScalarQuantity<double, Day>(1.0, Day()),
                                          seconds(p), none);
            ADD_FAILURE() << "elongation precision " << p << " accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("The tolerance of an event search should be positive and finite", 0),
                      0u)
                << e.what();
        }
    }
}

} // namespace
} // namespace ambrix::test

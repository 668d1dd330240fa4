// The extremum and node searches passing over the grid samples that a proven
// bound shows cannot hold an event, against the same searches on every grid
// sample, 1960-2059 on DE405, for the bodies of the shipped tables (the
// outer planets by their barycentres, which the test engine holds): the
// lunar apsides, the planets' distances from the Sun and from the Earth, the
// nodes of the planets on the ecliptic of J2000 seen from the Sun; the same
// events one to one, to the bit. And the bounded walk on small functions of
// its own.
#include "eventenginesupport.h"
#include "phenomena/extremumsearch.h"
#include "phenomena/searcheventlocalminmax.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using Time = JulianDay<double, TT>;
using Kilometres = ScalarQuantity<double, Km>;
using Days = ScalarQuantity<double, Day>;
using Search = SearchEventLocalMinMax<int, double, Days>;

const ScalarQuantity<double, Second> kPrecision(0.1, Second());

// The two searches' results, one to one and to the bit.
template <class Result>
void expectSameEvents(const std::vector<Result>& bounded, const std::vector<Result>& full, const std::string& what)
{
    ASSERT_EQ(bounded.size(), full.size()) << what;
    for (std::size_t i = 0; i < full.size(); ++i) {
        EXPECT_EQ(std::get<0>(bounded[i]).date1(), std::get<0>(full[i]).date1()) << what << " " << i;
        EXPECT_EQ(std::get<0>(bounded[i]).date2(), std::get<0>(full[i]).date2()) << what << " " << i;
        EXPECT_EQ(std::get<1>(bounded[i]), std::get<1>(full[i])) << what << " " << i;
        EXPECT_EQ(std::get<2>(bounded[i]).data(), std::get<2>(full[i]).data()) << what << " " << i;
    }
}

class ExtremumCenturyTest : public SuiteEngines<&makeEventEngine> {};

// Light time, as the shipped distance tables ("ASTROMETRIC").
TEST_F(ExtremumCenturyTest, BoundedDistancesGiveTheFullGridsExtrema1960To2059)
{
    struct Case {
        int target, observer;
    };
    std::vector<Case> cases{{301, 399}};
    for (const int body : {199, 299, 399, 499, 5, 6, 7, 8})
        cases.push_back({body, 10});
    for (const int body : {199, 299, 499, 5, 6, 7, 8})
        cases.push_back({body, 399});
    const AppliedModel models(parallel->getModels({"OrientationBody-Collection", kTTmTDB, kUT1mTT,
                                                   "Aberration-LightTime-Newton"}));
    const std::vector<DistancePhenomena> kinds{DistancePhenomena::Minimum, DistancePhenomena::Maximum};
    std::size_t events = 0;
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.target) + " from " + std::to_string(c.observer);
        const Observer observer(NaifIdBody(c.observer), Frame(c.observer == 10 ? Frame(EclipticJ2000{})
                                                                                : Frame(TrueOfDate{})));
        ASSERT_GT(internal::distanceCurvatureBound(NaifIdBody(c.target), observer), 0) << what;
        const auto bounded =
            parallel->getDistancePhenomena(k1960, k2060, NaifIdBody(c.target), observer, kinds, kPrecision, models);
        // The query's value function on every sample of its grid.
        const std::function<Kilometres(Time)> value = [&](Time t) {
            const PosCartesian<double, Km> p =
                parallel->getPos(t, Place(NaifIdBody(c.target)), observer, Km(), models).getCartesianKm();
            return Kilometres(std::sqrt((p.x() * p.x() + p.y() * p.y()) + p.z() * p.z()), Km());
        };
        const auto full = internal::findExtrema<DistancePhenomena, Kilometres>(
            *parallel, internal::extremumKindList(kinds), k1960, k2060,
            internal::distanceSamplingStep(NaifIdBody(c.target), NaifIdBody(c.observer)), kPrecision, value);
        EXPECT_FALSE(full.empty()) << what;
        expectSameEvents(bounded, full, what);
        events += full.size();
    }
    EXPECT_GT(events, 2000u);
}

// Geometric, as the shipped node tables ("GEOMETRIC"); on both engines, the
// one-thread walk resuming 10 days after each crossing.
TEST_F(ExtremumCenturyTest, BoundedNodesGiveTheDailyGridsCrossings1960To2059)
{
    struct Case {
        int target, observer;
    };
    std::vector<Case> cases{{301, 399}};
    for (const int body : {199, 299, 399, 499, 5, 6, 7, 8})
        cases.push_back({body, 10});
    const std::vector<NodePhenomena> kinds{NodePhenomena::Ascending, NodePhenomena::Descending};
    std::size_t events = 0;
    for (Ambrix* engine : {parallel, sequential}) {
        const AppliedModel models(engine->getModels({"OrientationBody-Collection", kTTmTDB, kUT1mTT}));
        for (const Case& c : cases) {
            const std::string what = std::to_string(c.target) + " from " + std::to_string(c.observer) +
                                     (engine == parallel ? " threads" : "");
            const Observer observer(NaifIdBody(c.observer), c.observer == 10 ? Frame(EclipticJ2000{})
                                                                              : Frame(EclipticTrueOfDate{}));
            const double rate = internal::nodeRateBound(NaifIdBody(c.target), observer);
            ASSERT_GT(rate, 0) << what;
            const auto bounded = internal::findNodes(*engine, k1960, k2060, NaifIdBody(c.target), observer, kinds,
                                                     kPrecision, models, rate);
            const auto daily = internal::findNodes(*engine, k1960, k2060, NaifIdBody(c.target), observer, kinds,
                                                   kPrecision, models, 0.0);
            EXPECT_FALSE(daily.empty()) << what;
            expectSameEvents(bounded, daily, what);
            events += daily.size();
        }
    }
    EXPECT_GT(events, 5000u);
}

// A bound only for a body's centre as the observer and for the pairs it
// knows.
TEST(DistanceCurvatureBound, OnlyKnownPairsSeenFromABodysCentre)
{
    const Frame frame{TrueOfDate{}};
    EXPECT_GT(internal::distanceCurvatureBound(NaifIdBody(301), Observer(NaifIdBody(399), frame)), 0);
    EXPECT_GT(internal::distanceCurvatureBound(NaifIdBody(5), Observer(NaifIdBody(10), frame)), 0);
    EXPECT_EQ(internal::distanceCurvatureBound(NaifIdBody(301), Observer(NaifIdBody(10), frame)), 0);
    EXPECT_EQ(internal::distanceCurvatureBound(NaifIdBody(501), Observer(NaifIdBody(399), frame)), 0);
    EXPECT_EQ(internal::distanceCurvatureBound(NaifIdBody(399), Observer(NaifIdBody(399), frame)), 0);
    EXPECT_EQ(internal::distanceCurvatureBound(NaifIdBody(499), Observer(NaifIdBody(599), frame)), 0);
    // The node search: none in a frame turning with a body.
    EXPECT_GT(internal::nodeRateBound(NaifIdBody(299), Observer(NaifIdBody(10), Frame(EclipticJ2000{}))), 0);
    EXPECT_EQ(internal::nodeRateBound(NaifIdBody(301), Observer(NaifIdBody(399), Frame(BodyFixed{}))), 0);
}

// Small functions with a known bound of F'': the bounded walk finds the
// extrema of the full grid, to the bit, with fewer evaluations.
TEST(SearchEventLocalMinMaxBounded, SameExtremaAsTheFullGridWithFewerSamples)
{
    struct Row {
        const char* name;
        double (*f)(double);
        double curvature;
        double step;
    };
    const std::vector<Row> rows{
        {"sine", [](double t) { return std::sin(t); }, 1.0, 0.01},
        {"two periods", [](double t) { return std::sin(t) + 0.3 * std::sin(7.3 * t); }, 1.0 + 0.3 * 7.3 * 7.3, 0.01},
        // A plateau of equal values between a fall and a rise: the equal pairs
        // are candidates of the full grid.
        {"plateau", [](double t) { return t < 3 ? (t - 3) * (t - 3) : (t > 5 ? (t - 5) * (t - 5) : 0.0); }, 2.0,
         0.05},
        {"parabola", [](double t) { return 0.5 * (t - 7.25) * (t - 7.25); }, 1.0, 0.1},
    };
    const Time t0({2451545.0, 0.0}, TT());
    const Time t1({2451545.0 + 40.0, 0.0}, TT());
    for (const Row& row : rows) {
        for (const bool threads : {false, true}) {
            std::optional<execution::parallel_policy> policy;
            if (threads)
                policy = execution::parallel_policy{};
            // Counted from the search's threads too.
            std::atomic<std::size_t> evaluations{0};
            const std::function<double(Time)> value = [&](Time t) {
                ++evaluations;
                return row.f((t - t0).data());
            };
            using F = Search::Functions;
            const F functions{value, &F::defaultConvertToResult, &F::defaultConvertToFloat, &F::defaultCheck};
            const std::vector<Search::KindEntry> kinds{{0, [](double a, double b) { return a < b; }},
                                                       {1, [](double a, double b) { return a > b; }}};
            Search full(policy, Days(1e-6, Day()));
            full.find(kinds, t0, t1, Days(row.step, Day()), functions);
            const std::size_t fullCount = evaluations.load();
            evaluations = 0;
            Search bounded(policy, Days(1e-6, Day()));
            bounded.findBounded(kinds, t0, t1, Days(row.step, Day()), functions, row.curvature, 1e-15);
            const std::string what = std::string(row.name) + (threads ? " threads" : "");
            ASSERT_EQ(bounded.getResult().size(), full.getResult().size()) << what;
            EXPECT_FALSE(full.getResult().empty()) << what;
            for (std::size_t i = 0; i < full.getResult().size(); ++i) {
                const auto& [tb, kb, vb] = bounded.getResult()[i];
                const auto& [tf, kf, vf] = full.getResult()[i];
                EXPECT_EQ(tb.date1(), tf.date1()) << what << " " << i;
                EXPECT_EQ(tb.date2(), tf.date2()) << what << " " << i;
                EXPECT_EQ(kb, kf) << what << " " << i;
                EXPECT_EQ(vb, vf) << what << " " << i;
            }
            if (!threads) {
                EXPECT_LT(evaluations.load(), fullCount) << what;
            }
        }
    }
}

} // namespace
} // namespace ambrix::test

// The node crossings on DE405: the Moon's nodes on the true ecliptic of date
// against Skyfield's ecliptic_frame (reference/make_extremum_references.py),
// the Sun on the GCRF equator, the geometric selection, and the same
// crossings with threads or without.
#include "budgetscope.h"
#include "extremumsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

const std::vector<ReferenceExtremum> kMoonNodes{
#include "reference/moonnodesreference.inc"
};

class NodeTest : public SuiteEngines<&makeExtremumEngine> {};

using N = NodePhenomena;
using Nodes = std::vector<std::tuple<JulianDay<double, TT>, NodePhenomena, ScalarQuantity<double, Radian>>>;

TEST_F(NodeTest, MoonNodesOnTheTrueEclipticAsSkyfield)
{
    const Observer geocentre(NaifIdBody(399), Frame(EclipticTrueOfDate{}));
    const Nodes found = parallel->getNodePhenomena(k1960, k2060, NaifIdBody(301), geocentre, {N::Ascending, N::Descending},
                                                   kPrecision, eventModels(*parallel));
    const Agreement worst = expectOneToOne(found, kMoonNodes, 2.0, 1e-5, 1.0, 2 * M_PI);
    for (const auto& node : found) {
        EXPECT_GT(std::get<2>(node).data(), -M_PI);
        EXPECT_LE(std::get<2>(node).data(), M_PI);
    }
    RecordProperty("worst_seconds", std::to_string(worst.seconds));
}

TEST_F(NodeTest, TheSunCrossesTheEquatorAtTheEquinoxes)
{
    const Observer geocentre(NaifIdBody(399), Frame(GCRF{}));
    const JulianDay<double, TT> t0 = ttDay(2459580.0, 0.5), t1 = ttDay(2459945.0, 0.5); // 2022
    const Nodes found = parallel->getNodePhenomena(t0, t1, NaifIdBody(10), geocentre, {N::Ascending, N::Descending},
                                                   kPrecision, eventModels(*parallel));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(std::get<1>(found[0]), N::Ascending);
    // Near the equinoxes of date (2022-03-20 15:33 and 09-23 01:04 UTC): the
    // GCRF equator is J2000's, precession moves the crossings by about 7 h.
    EXPECT_NEAR((std::get<0>(found[0]) - ttDay(2459659.0, 0.1488)).data(), 0.3, 0.05);
    EXPECT_NEAR(std::get<2>(found[0]).data(), 0.0, 1e-4);
    EXPECT_EQ(std::get<1>(found[1]), N::Descending);
    EXPECT_NEAR((std::get<0>(found[1]) - ttDay(2459845.5, 0.0452)).data(), 0.3, 0.05);
    EXPECT_NEAR(std::abs(std::get<2>(found[1]).data()), M_PI, 1e-4);

    // Light time, aberration and refraction change no date: the position is
    // geometric (on one thread, where the walk does not depend on the budget).
    const auto onOneThread = [&](const AppliedModel& models) {
        return sequential->getNodePhenomena(t0, t1, NaifIdBody(10), geocentre, {N::Ascending, N::Descending},
                                            kPrecision, models);
    };
    const Nodes apparent = onOneThread(eventModels(*sequential));
    const Nodes plain = onOneThread(namedModels(*sequential, {"OrientationBody-Collection", kTTmTDB, kUT1mTT}));
    const Nodes refracted = onOneThread(refractedModels(*sequential));
    ASSERT_EQ(apparent.size(), found.size());
    ASSERT_EQ(plain.size(), found.size());
    ASSERT_EQ(refracted.size(), found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_NEAR(secondsBetween(std::get<0>(apparent[i]), std::get<0>(found[i])), 0.0, 0.1) << i;
        EXPECT_TRUE(std::get<0>(plain[i]) == std::get<0>(apparent[i])) << i;
        EXPECT_TRUE(std::get<0>(refracted[i]) == std::get<0>(apparent[i])) << i;
        EXPECT_EQ(std::get<2>(refracted[i]).data(), std::get<2>(apparent[i]).data()) << i;
    }

    // Listed kinds: one, twice, none.
    const Nodes descending =
        parallel->getNodePhenomena(t0, t1, NaifIdBody(10), geocentre, {N::Descending}, kPrecision, eventModels(*parallel));
    ASSERT_EQ(descending.size(), 1u);
    EXPECT_EQ(std::get<1>(descending[0]), N::Descending);
    EXPECT_EQ(parallel
                  ->getNodePhenomena(t0, t1, NaifIdBody(10), geocentre, {N::Ascending, N::Ascending}, kPrecision,
                                     eventModels(*parallel))
                  .size(),
              2u);
    EXPECT_TRUE(parallel->getNodePhenomena(t0, t1, NaifIdBody(10), geocentre, {}, kPrecision, eventModels(*parallel))
                    .empty());
}

// Io crosses the BCRF equator seen from Jupiter every 0.9 day, and the daily
// samples show a crossing of each kind every 2 to 3 days: each search keeps
// one, skips 10 days, keeps the next. With chunks on threads (each chunk
// starting on its own) the same crossings are kept.
TEST_F(NodeTest, CrossingsWithinTheSkipDoNotDependOnTheThreads)
{
    const Observer jupiter(NaifIdBody(599), Frame(BCRF{}));
    const JulianDay<double, TT> t0 = ttDay(2459580.0, 0.5), t1 = t0 + ScalarQuantity<double, Day>(200.0, Day());
    const auto search = [&](Ambrix& engine) {
        return engine.getNodePhenomena(t0, t1, NaifIdBody(501), jupiter, {N::Ascending, N::Descending}, kPrecision,
                                       refractedModels(engine));
    };
    const Nodes one = search(*sequential);
    ASSERT_GE(one.size(), 24u);
    for (const N kind : {N::Ascending, N::Descending}) {
        std::optional<JulianDay<double, TT>> last;
        for (const auto& node : one) {
            if (std::get<1>(node) != kind)
                continue;
            if (last) {
                EXPECT_GE((std::get<0>(node) - *last).data(), 10.0);
                EXPECT_LT((std::get<0>(node) - *last).data(), 14.0);
            }
            last = std::get<0>(node);
        }
    }
    for (const int budget : {1, 16}) {
        testing::BudgetScope scope(budget);
        const Nodes many = search(*parallel);
        ASSERT_EQ(many.size(), one.size()) << budget;
        for (std::size_t i = 0; i < one.size(); ++i) {
            EXPECT_EQ(std::get<1>(many[i]), std::get<1>(one[i])) << budget << " " << i;
            EXPECT_NEAR(secondsBetween(std::get<0>(many[i]), std::get<0>(one[i])), 0.0, 0.2) << budget << " " << i;
        }
    }
}

} // namespace
} // namespace ambrix::test

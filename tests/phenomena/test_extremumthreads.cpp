// The extremum and node searches over threads: with the parallel switch off
// and on, budgets 1 and 16, the extremum searches give identical events and
// the node search the same crossings within the precision (its chunks sample
// from their own starts), the same to the bit at every budget of 2 or more.
#include "budgetscope.h"
#include "extremumsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace ambrix::test {
namespace {

// Each test runs one search on both engines of the fixture, sequential and parallel, and compares
// the event lists entry by entry: date, kind and value. The sequential result is the reference,
// and a BudgetScope sets the thread budget around the parallel runs. Extremum searches must match
// it to the bit, while node searches match it within a tolerance and match each other to the bit
// on the chunked road. The last test checks that an exception raised during a threaded search
// comes back to the calling thread.
class ExtremumThreadsTest : public SuiteEngines<&makeExtremumEngine> {};

// JD 2459580.5 and 2460310.5 are 0h TT on 2022-01-01 and 2024-01-01, a span of 730 days.
const JulianDay<double, TT> k2022 = ttDay(2459580.0, 0.5);
const JulianDay<double, TT> k2024 = ttDay(2460310.0, 0.5);

// The search takes the engine as its argument, so that each caller's lambda builds its models from
// the engine that runs them. A failed ASSERT leaves only this helper: the calling test goes on
// with its next search.
template <class Search>
void expectIdenticalEverywhere(Ambrix& parallel, Ambrix& sequential, Search search, const std::string& what)
{
    const auto reference = search(sequential);
    // With an empty reference the loops below would compare nothing and pass.
    ASSERT_FALSE(reference.empty()) << what;
    for (const int budget : {1, 16}) {
        // Scoped to the loop body, so that one budget ends before the next is set.
        testing::BudgetScope scope(budget);
        const auto found = search(parallel);
        // Fatal, because the loop below indexes both lists with the same i.
        ASSERT_EQ(found.size(), reference.size()) << what << " budget " << budget;
        for (std::size_t i = 0; i < found.size(); ++i) {
            // Exact equality on purpose: a tolerance would hide a date that depends on how the
            // work was divided.
            EXPECT_TRUE(std::get<0>(found[i]) == std::get<0>(reference[i])) << what << " " << budget << " " << i;
            EXPECT_EQ(std::get<1>(found[i]), std::get<1>(reference[i])) << what << " " << budget << " " << i;
            EXPECT_EQ(std::get<2>(found[i]).data(), std::get<2>(reference[i]).data()) << what << " " << i;
        }
    }
}

TEST_F(ExtremumThreadsTest, ExtremumSearchesGiveIdenticalEvents)
{
    const Observer geocentre(NaifIdBody(399), Frame(GCRF{}));
    const Observer ecliptic(NaifIdBody(399), Frame(EclipticJ2000{}));
    expectIdenticalEverywhere(
        *parallel, *sequential,
        [&](Ambrix& e) {
            return e.getDistancePhenomena(k2022, k2024, NaifIdBody(301), geocentre,
                                          {DistancePhenomena::Minimum, DistancePhenomena::Maximum}, kPrecision,
                                          lightTimeModels(e));
        },
        "distance");
    expectIdenticalEverywhere(
        *parallel, *sequential,
        [&](Ambrix& e) {
            return e.getLatitudePhenomena(k2022, k2024, NaifIdBody(301), ecliptic,
                                          {LatitudePhenomena::Maximum, LatitudePhenomena::Minimum}, kPrecision,
                                          eventModels(e));
        },
        "latitude");
    expectIdenticalEverywhere(
        *parallel, *sequential,
        [&](Ambrix& e) {
            const AppliedModel models =
                namedModels(e, {"OrientationBody-Collection", kTTmTDB, kUT1mTT, "Aberration-LightTime-Newton",
                                "Aberration-ProperDirection-Relativity1", "EquationOfTime-Hughes1989"});
            return e.getEquationOfTimePhenomena(k2022, k2024, geocentre,
                                                {EquationOfTimePhenomena::Minimum, EquationOfTimePhenomena::Maximum},
                                                kPrecision, models);
        },
        "equation of time");
    expectIdenticalEverywhere(
        *parallel, *sequential,
        [&](Ambrix& e) {
            // Unlike the three searches above, this one takes two places and a sampling step from
            // the caller, here one day.
            return e.getElongationPhenomena(k2022, k2024, Place(NaifIdBody(199)), Place(NaifIdBody(10)), geocentre,
                                            {ElongationPhenomena::Minimum, ElongationPhenomena::Maximum},
                                            ScalarQuantity<double, Day>(1.0, Day()), kPrecision, eventModels(e));
        },
        "elongation");
}

TEST_F(ExtremumThreadsTest, NodeSearchGivesTheSameCrossingsWithinThePrecision)
{
    const Observer ecliptic(NaifIdBody(399), Frame(EclipticTrueOfDate{}));
    const auto search = [&](Ambrix& e) {
        return e.getNodePhenomena(k2022, k2024, NaifIdBody(301), ecliptic,
                                  {NodePhenomena::Ascending, NodePhenomena::Descending}, kPrecision, eventModels(e));
    };
    const auto reference = search(*sequential);
    // The Moon crosses the ecliptic twice in a draconic month of about 27.2 days, so 730 days hold
    // some 53 crossings. The bound of 50 catches a search that loses a few of them.
    ASSERT_GE(reference.size(), 50u);
    for (const int budget : {1, 16}) {
        testing::BudgetScope scope(budget);
        const auto found = search(*parallel);
        ASSERT_EQ(found.size(), reference.size()) << budget;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(std::get<1>(found[i]), std::get<1>(reference[i])) << budget << " " << i;
            EXPECT_NEAR(secondsBetween(std::get<0>(found[i]), std::get<0>(reference[i])), 0.0, 0.2) << budget << " " << i;
        }
    }
    // The chunked road (a budget of 2 or more) the same to the bit at every
    // budget: its chunks, and the (kind, chunk) work items, follow the span only.
    std::decay_t<decltype(reference)> chunked;
    // Budget 1 is left out because it does not take the chunked road. The run at 16 comes first
    // and becomes the reference for 2, 3 and 30.
    for (const int budget : {16, 2, 3, 30}) {
        testing::BudgetScope scope(budget);
        const auto found = search(*parallel);
        // True only on the first pass: the loop above has already required budget 16 to find as
        // many events as the non-empty reference.
        if (chunked.empty()) {
            chunked = found;
            continue;
        }
        ASSERT_EQ(found.size(), chunked.size()) << budget;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_TRUE(std::get<0>(found[i]) == std::get<0>(chunked[i])) << budget << " " << i;
            EXPECT_EQ(std::get<1>(found[i]), std::get<1>(chunked[i])) << budget << " " << i;
            EXPECT_EQ(std::get<2>(found[i]).data(), std::get<2>(chunked[i]).data()) << budget << " " << i;
        }
    }
}

TEST_F(ExtremumThreadsTest, AFailureOnAWorkerThreadReachesTheCaller)
{
    testing::BudgetScope scope(16);
    // Without a TT-TDB model every position fails.
    const AppliedModel none = namedModels(*parallel, {"Aberration-LightTime-Newton"});
    const Observer geocentre(NaifIdBody(399), Frame(GCRF{}));
    // An exception that escapes a thread's own function ends the process through std::terminate,
    // so this passes only if the failure is carried over to the calling thread.
    EXPECT_THROW(parallel->getDistancePhenomena(k2022, k2024, NaifIdBody(301), geocentre,
                                                {DistancePhenomena::Minimum, DistancePhenomena::Maximum}, kPrecision,
                                                none),
                 std::runtime_error);
    EXPECT_THROW(parallel->getNodePhenomena(k2022, k2024, NaifIdBody(301), geocentre,
                                            {NodePhenomena::Ascending, NodePhenomena::Descending}, kPrecision, none),
                 std::runtime_error);
    // Two failed searches must leave the budget of the enclosing scope as it was.
    EXPECT_EQ(execution::getConcurrency(), 16);
}

} // namespace
} // namespace ambrix::test

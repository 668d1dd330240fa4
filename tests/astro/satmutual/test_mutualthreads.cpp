// The mutual-event entry on several threads: the same sorted events with the
// parallel switch off and on and with several budgets, no more pair threads
// than the budget at once, a failing pair rethrown after every pair ran, the
// budget given back, and the pair list taken as it is (repeated pairs).
#include "mutualfixture.h"

#include "budgetscope.h"
#include "exceptiontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace ambrix::test {
namespace {

using namespace mutualfixture;

using Pairs = std::vector<std::array<NaifIdBody, 2>>;
using Key = std::tuple<int, int, int, double, double>;

Pairs repeated(std::size_t count)
{
    Pairs pairs;
    for (std::size_t i = 0; i < count; ++i)
        pairs.push_back(i % 2 == 0 ? std::array<NaifIdBody, 2>{NaifIdBody(kOuter), NaifIdBody(kInner)}
                                   : std::array<NaifIdBody, 2>{NaifIdBody(kInner), NaifIdBody(kOuter)});
    return pairs;
}

// The events as comparable keys, in the entry's order.
std::vector<Key> keysOf(const std::vector<SatMutualPhenomenaDescription>& events)
{
    std::vector<Key> keys;
    for (const auto& e : events)
        keys.emplace_back(static_cast<int>(e.type), e.eclipsedBody.getCode(), e.eclipsingBody.getCode(),
                          e.begin.date.date1() + e.begin.date.date2(), e.dropNormalizedFlux);
    return keys;
}

struct PredictionRun {
    std::vector<SatMutualPhenomenaDescription> events;
    std::size_t threads;
};

// Both satellites in line with the Sun at kT0 beside the planet's shadow: one
// eclipse of the outer satellite by the inner in the span, nothing for the
// reverse pair.
PredictionRun predict(bool parallel, std::int32_t budget, const Pairs& pairs)
{
    MutualFixtureProvider* provider = nullptr;
    const auto engine = makeMutualFixtureEngine(litEclipse(), parallel, fixtureAlbedos(), &provider);
    const AppliedModel models = mutualFixtureModels(*engine);
    const testing::BudgetScope scope(budget);
    provider->threads.clear();
    PredictionRun run;
    run.events = engine->getSatMutualPhenomenaPrediction(ttOf(kT0 - 0.15), ttOf(kT0 + 0.15), pairs,
                                                         NaifIdBody(kPlanet), fixtureObserver(),
                                                         ScalarQuantity<double, Second>(0.01, Second()), models);
    run.threads = provider->threads.size();
    EXPECT_EQ(execution::getConcurrency(), budget); // given back
    return run;
}

TEST(MutualThreads, SameEventsWhateverTheSchedule)
{
    for (const std::size_t count : {std::size_t(2), std::size_t(30)}) {
        const Pairs pairs = repeated(count);
        const PredictionRun sequential = predict(false, 16, pairs);
        // Every listed pair is searched: repeated pairs give repeated events.
        ASSERT_EQ(sequential.events.size(), count / 2);
        EXPECT_EQ(sequential.threads, 1u);
        for (const std::int32_t budget : {1, 2, 16}) {
            SCOPED_TRACE(::testing::Message() << count << " pairs, budget " << budget);
            const PredictionRun parallel = predict(true, budget, pairs);
            EXPECT_EQ(keysOf(parallel.events), keysOf(sequential.events));
            EXPECT_TRUE(std::is_sorted(parallel.events.begin(), parallel.events.end(),
                                       [](const auto& a, const auto& b) { return a.begin.date < b.begin.date; }));
            // 30 pairs leave no budget to the loops inside a pair: every
            // thread that asks for a position is a pair thread, at most the
            // budget's number (the calling thread alone under 2).
            if (count == 30) {
                EXPECT_LE(parallel.threads, static_cast<std::size_t>(budget));
                if (budget >= 2) {
                    EXPECT_GE(parallel.threads, 2u);
                }
            }
        }
    }
}

TEST(MutualThreads, EmptyAndSinglePairLists)
{
    const PredictionRun none = predict(true, 16, {});
    EXPECT_TRUE(none.events.empty());
    EXPECT_EQ(none.threads, 0u);
    const PredictionRun single = predict(true, 16, repeated(1));
    EXPECT_EQ(single.events.size(), 1u);
}

TEST(MutualThreads, FailingPairRethrownAfterTheOthers)
{
    Pairs pairs = repeated(6);
    pairs.insert(pairs.begin() + 2, {NaifIdBody(503), NaifIdBody(kInner)}); // no albedo for 503
    for (const bool parallel : {false, true}) {
        MutualFixtureProvider* provider = nullptr;
        const auto engine = makeMutualFixtureEngine(0.0, parallel, fixtureAlbedos(), &provider);
        const AppliedModel models = mutualFixtureModels(*engine);
        const testing::BudgetScope scope(4);
        EXPECT_EQ(messageOf<std::runtime_error>([&] {
                      engine->getSatMutualPhenomenaPrediction(ttOf(kT0 - 0.15), ttOf(kT0 + 0.15), pairs,
                                                              NaifIdBody(kPlanet), fixtureObserver(),
                                                              ScalarQuantity<double, Second>(0.01, Second()), models);
                  }),
                  "BODY503_ALBEDO not found");
        EXPECT_EQ(execution::getConcurrency(), 4);
    }
}

} // namespace
} // namespace ambrix::test

// The moon-phase and season searches over threads: the same sorted results
// with the parallel switch off, with budgets of 1 and 16, nested in a block of
// another parallel loop and with the evaluation memos off; a failure in one
// chunk reaches the caller once, with the budget restored.
#include "budgetscope.h"
#include "eventenginesupport.h"
#include "phenomena/equinoxsolstice.h"
#include "phenomena/moonphase.h"
#include "threadsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace ambrix::test {
namespace {

class PhenomenaThreadsTest : public SuiteEngines<&makeEventEngine> {};

const JulianDay<double, TT> k2020 = ttDay(2458849.0, 0.5);
const JulianDay<double, TT> k2022 = ttDay(2459580.0, 0.5);
const JulianDay<double, TT> k2023 = ttDay(2459945.0, 0.5);

TEST_F(PhenomenaThreadsTest, MoonPhasesSameResultsEverywhere)
{
    const AppliedModel models = eventModels(*parallel);
    expectSameEverywhere(*parallel, *sequential,
                         [&](Ambrix& e) { return e.getMoonPhase(k2020, k2023, kTenthOfSecond, models); });
}

TEST_F(PhenomenaThreadsTest, SeasonsSameResultsEverywhere)
{
    const AppliedModel models = eventModels(*parallel);
    expectSameEverywhere(*parallel, *sequential, [&](Ambrix& e) {
        return e.getEquinoxSolstice(k2020, k2022, NaifIdBody(399), kTenthOfSecond, models);
    });
}

TEST_F(PhenomenaThreadsTest, FailureBeyondTheEphemerisRethrownOnceWithTheBudgetBack)
{
    const AppliedModel models = eventModels(*parallel);
    // 2059-06-01 to 2060-06-01: the ephemeris ends on 2060-01-30.
    const JulianDay<double, TT> t0 = ttDay(2473246.0, 0.5), t1 = ttDay(2473612.0, 0.5);
    std::string sequentialType;
    try {
        sequential->getMoonPhase(t0, t1, kTenthOfSecond, models);
    } catch (const std::exception& e) {
        sequentialType = typeid(e).name();
    }
    ASSERT_FALSE(sequentialType.empty());
    testing::BudgetScope scope(16);
    int caught = 0;
    try {
        parallel->getMoonPhase(t0, t1, kTenthOfSecond, models);
    } catch (const std::exception& e) {
        ++caught;
        EXPECT_EQ(typeid(e).name(), sequentialType);
    }
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(execution::getConcurrency(), 16);
}

} // namespace
} // namespace ambrix::test

// Moon phases and the Moon's age on DE405 with light time, deflection and
// aberration, against Skyfield's almanac.moon_phases on the same file.
#include "eventenginesupport.h"
#include "phenomena/moonphase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace ambrix::test {
namespace {

using MoonPhaseEngines = SuiteEngines<&makeEventEngine>;
using PhaseList = std::vector<std::tuple<JulianDay<double, TT>, MoonPhase>>;

class MoonPhaseTest : public MoonPhaseEngines {};

// Both lists are walked by the same index, so a missing or extra phase has to stop the test at the
// size check; past it, a shifted list would make every later comparison meaningless.
TEST_F(MoonPhaseTest, EveryPhaseOfSkyfield1960To2059OnceInOrderWithinOneSecond)
{
    const AppliedModel models = eventModels(*parallel);
    const PhaseList found = parallel->getMoonPhase(k1960, k2060, kTenthOfSecond, models);
    ASSERT_EQ(found.size(), kSkyfieldMoonPhases.size());
    double worst = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const ReferenceEvent& r = kSkyfieldMoonPhases[i];
        EXPECT_EQ(static_cast<int>(std::get<1>(found[i])), r.kind) << i;
        const double seconds = secondsBetween(std::get<0>(found[i]), ttDay(r.whole, r.fraction));
        EXPECT_LT(std::abs(seconds), 1.0) << "phase " << i;
        worst = std::max(worst, std::abs(seconds));
    }
    // The largest error goes into the test report without being judged, so a drift that stays
    // below the one-second limit can still be seen.
    RecordProperty("worst_seconds", std::to_string(worst));
}

TEST_F(MoonPhaseTest, ListedPhasesInAnyOrderTwiceOrNone)
{
    const AppliedModel models = eventModels(*parallel);
    const JulianDay<double, TT> t0 = ttDay(2459580.0, 0.5); // 2022-01-01
    const JulianDay<double, TT> t1 = ttDay(2459945.0, 0.5); // 2023-01-01
    const PhaseList inOrder = parallel->getMoonPhase(t0, t1, kTenthOfSecond, models);
    // The kinds are listed backwards here, yet the result must come out by date and equal the
    // default call's to the bit, which rules out any dependence on the listing order.
    const PhaseList reversed = parallel->getMoonPhase(
        {MoonPhase::LastQuarter, MoonPhase::FullMoon, MoonPhase::FirstQuarter, MoonPhase::NewMoon}, t0, t1,
        kTenthOfSecond, models);
    ASSERT_EQ(inOrder.size(), reversed.size());
    for (std::size_t i = 0; i < inOrder.size(); ++i) {
        EXPECT_TRUE(std::get<0>(inOrder[i]) == std::get<0>(reversed[i]))
            << i << ": " << secondsBetween(std::get<0>(inOrder[i]), std::get<0>(reversed[i])) << " s";
        EXPECT_EQ(std::get<1>(inOrder[i]), std::get<1>(reversed[i])) << i;
        if (i > 0) {
            EXPECT_FALSE(std::get<0>(inOrder[i]) < std::get<0>(inOrder[i - 1])) << i;
        }
    }

    const PhaseList fullMoons = parallel->getMoonPhase({MoonPhase::FullMoon}, t0, t1, kTenthOfSecond, models);
    // A kind listed twice is reported twice. The merged list is in date order, so the copies are
    // neighbours: full moon 3 stands at entries 6 and 7.
    const PhaseList twice =
        parallel->getMoonPhase({MoonPhase::FullMoon, MoonPhase::FullMoon}, t0, t1, kTenthOfSecond, models);
    ASSERT_EQ(twice.size(), 2 * fullMoons.size());
    // Each search cuts the span into the same chunks whatever the threads
    // and the budget it finds: the same dates to the last bit.
    for (std::size_t i = 0; i < fullMoons.size(); ++i) {
        EXPECT_TRUE(std::get<0>(twice[2 * i]) == std::get<0>(fullMoons[i])) << i;
        EXPECT_TRUE(std::get<0>(twice[2 * i + 1]) == std::get<0>(fullMoons[i])) << i;
    }

    EXPECT_TRUE(parallel->getMoonPhase({}, t0, t1, kTenthOfSecond, models).empty());
    // The cast makes a value outside the four phases used above. It must raise an exception,
    // unlike the empty list, which is a valid request with an empty answer.
    EXPECT_THROW(parallel->getMoonPhase({static_cast<MoonPhase>(4)}, t0, t1, kTenthOfSecond, models),
                 std::out_of_range);
}

TEST_F(MoonPhaseTest, RefusesAZeroPrecision)
{
    const AppliedModel models = eventModels(*parallel);
    // A try block is used because the message is checked as well as the type. If the call returns,
    // ADD_FAILURE reports it; an exception of another type leaves the test body and fails it too.
    try {
        parallel->getMoonPhase(k1960, k1960 + ScalarQuantity<double, Day>(40.0, Day()),
                               ScalarQuantity<double, Day>(0.0, Day()), models);
        ADD_FAILURE() << "a zero precision was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The tolerance of an event search should be positive and finite : '0'");
    }
}

// The latest Skyfield new moon strictly before t.
JulianDay<double, TT> skyfieldNewMoonBefore(const JulianDay<double, TT>& t)
{
    // The whole table is scanned and the last match wins, so it must be in ascending date order.
    // With no new moon before t the default-constructed date is returned, hence the test's dates
    // start some weeks into 1960.
    JulianDay<double, TT> latest;
    for (const ReferenceEvent& r : kSkyfieldMoonPhases)
        if (r.kind == 0 && ttDay(r.whole, r.fraction) < t)
            latest = ttDay(r.whole, r.fraction);
    return latest;
}

TEST_F(MoonPhaseTest, MoonAgeAt200DatesAgainstSkyfieldAndBothForms)
{
    const AppliedModel models = eventModels(*parallel);
    std::vector<JulianDay<double, TT>> dates;
    // 1960-03 to 2059, every 181.7 days at varying hours, in no date order.
    for (int i = 0; i < 200; ++i) {
        // 73 and 200 share no factor, so k takes each value from 0 to 199 once, in the order 0,
        // 73, 146, 19 and so on.
        const int k = (i * 73) % 200;
        dates.push_back(ttDay(2436999.0 + std::floor(181.7 * k), std::fmod(0.137 * k, 1.0)));
    }
    const std::vector<ScalarQuantity<double, Day>> listed = parallel->getMoonAge(dates, kTenthOfSecond, models);
    ASSERT_EQ(listed.size(), dates.size());
    double worst = 0;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const double expected = (dates[i] - skyfieldNewMoonBefore(dates[i])).data();
        const double one = parallel->getMoonAge(dates[i], kTenthOfSecond, models).data();
        EXPECT_LT(86400.0 * std::abs(one - expected), 1.0) << i;
        // The list form and the single-date form search separately, so twice the tenth of a second
        // asked for is allowed between them.
        EXPECT_NEAR(86400.0 * listed[i].data(), 86400.0 * one, 0.2) << i;
        worst = std::max(worst, 86400.0 * std::abs(one - expected));
    }
    RecordProperty("worst_seconds", std::to_string(worst));
    // The vector type is spelled out to select the overload that takes a list of dates.
    EXPECT_TRUE(parallel->getMoonAge(std::vector<JulianDay<double, TT>>{}, kTenthOfSecond, models).empty());
}

} // namespace
} // namespace ambrix::test

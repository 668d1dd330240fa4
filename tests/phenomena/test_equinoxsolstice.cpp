// Equinoxes and solstices on DE405: the Earth's against Skyfield's
// almanac.seasons on the same file, the vernal equinoxes of Mars, and the
// preconditions in their order.
#include "eventenginesupport.h"
#include "phenomena/equinoxsolstice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace ambrix::test {
namespace {

using SeasonList = std::vector<std::tuple<JulianDay<double, TT>, EquinoxSolstice>>;

class EquinoxSolsticeTest : public SuiteEngines<&makeEventEngine> {};

// The result must come as one list ordered by date, with the kinds interleaved rather than
// grouped, because each event is compared with the reference at the same index.
TEST_F(EquinoxSolsticeTest, EarthSeasons1960To2059AgainstSkyfieldInterleavedByDate)
{
    const AppliedModel models = eventModels(*parallel);
    const SeasonList found = parallel->getEquinoxSolstice(k1960, k2060, NaifIdBody(399), kTenthOfSecond, models);
    // A different count ends the test here, before the loop uses one index for both lists.
    ASSERT_EQ(found.size(), kSkyfieldSeasons.size());
    double worst = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const ReferenceEvent& r = kSkyfieldSeasons[i];
        EXPECT_EQ(static_cast<int>(std::get<1>(found[i])), r.kind) << i;
        // The kinds count 0 to 3 from the vernal equinox, the first event of a calendar year:
        // index 5 gives 5 % 4 = 1, the second event of the second year. A missing or doubled event
        // would shift the ones after it.
        EXPECT_EQ(static_cast<int>(std::get<1>(found[i])), static_cast<int>(i % 4)) << i;
        const double seconds = secondsBetween(std::get<0>(found[i]), ttDay(r.whole, r.fraction));
        EXPECT_LT(std::abs(seconds), 1.0) << "event " << i;
        worst = std::max(worst, std::abs(seconds));
    }
    RecordProperty("worst_seconds", std::to_string(worst));
}

TEST_F(EquinoxSolsticeTest, SeasonsOf2059EndingNearTheEndOfTheEphemeris)
{
    // 2059: the December solstice plus the skip lies past the end of DE405
    // (2060-01-30); the restart there is not evaluated.
    const AppliedModel models = eventModels(*parallel);
    // The interval is 365 days long, from 2473094.5 to 2473459.5, and both engines must return the
    // whole year.
    for (Ambrix* engine : {parallel, sequential}) {
        const SeasonList found = engine->getEquinoxSolstice(ttDay(2473094.0, 0.5), ttDay(2473459.0, 0.5),
                                                            NaifIdBody(399), kTenthOfSecond, models);
        ASSERT_EQ(found.size(), 4u);
        EXPECT_EQ(std::get<1>(found[3]), EquinoxSolstice::WinterSolstice);
    }
}

TEST_F(EquinoxSolsticeTest, MarsVernalEquinoxes)
{
    const AppliedModel models = eventModels(*parallel);
    // 2018-06-01 to 2023-06-01.
    const SeasonList found = parallel->getEquinoxSolstice(ttDay(2458270.0, 0.5), ttDay(2460096.0, 0.5),
                                                          NaifIdBody(499), kTenthOfSecond, models);
    std::vector<double> vernal;
    for (const auto& [date, kind] : found)
        if (kind == EquinoxSolstice::VernalEquinox)
            vernal.push_back(static_cast<double>(date));
    // 2019-03-23, 2021-02-07, 2022-12-26 at 00:00.
    const std::vector<double> expected{2458565.5, 2459252.5, 2459939.5};
    ASSERT_EQ(vernal.size(), expected.size());
    // The references are dates at midnight, so a limit of one day is as fine as they allow. They
    // lie 687 days apart, one Martian year.
    for (std::size_t i = 0; i < vernal.size(); ++i)
        EXPECT_NEAR(vernal[i], expected[i], 1.0) << i;
    // One Martian year holds each kind once, in the order 0, 1, 2, 3 from a vernal equinox.
    std::vector<int> kinds;
    // The window is half open and 687 days long. It starts and ends half a day before two
    // successive expected equinoxes, so the first is counted and the second is not; otherwise a
    // fifth entry, 0, would follow the 3.
    for (const auto& [date, kind] : found)
        if (!(date < ttDay(2458565.0, 0.0)) && date < ttDay(2459252.0, 0.0))
            kinds.push_back(static_cast<int>(kind));
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(EquinoxSolsticeTest, PreconditionsInTheirOrder)
{
    const AppliedModel withoutAberration = eventModels(*parallel, false);
    const AppliedModel models = eventModels(*parallel);
    const char* aberration =
        "A model Aberration-ProperDirection-... should be provided for the computation of equinoxes and soltices";
    const char* planet = "The target for the equinox/solstice should be a planet";
    struct Case {
        int body;
        bool withAberration;
        const char* message;
    };
    // Body 10 without aberration breaks both rules, so its message shows that the models are
    // checked before the target. Body 399 breaks only the first; the last three have the model, so
    // only the target can be refused.
    const Case cases[] = {{10, false, aberration}, {399, false, aberration}, {10, true, planet},
                          {301, true, planet},     {501, true, planet}};
    for (const Case& c : cases) {
        // A call that returns is a failure too, and an exception of another type passes this
        // handler and is reported by GoogleTest.
        try {
            parallel->getEquinoxSolstice(k1960, k2060, NaifIdBody(c.body), kTenthOfSecond,
                                         c.withAberration ? models : withoutAberration);
            ADD_FAILURE() << "body " << c.body << " accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.body;
        }
    }
}

} // namespace
} // namespace ambrix::test

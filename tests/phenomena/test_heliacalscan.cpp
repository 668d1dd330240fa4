// The day scans of "HeliacalRiseSet-Gadre2008" on crafted merged lists with a
// visibility stub true on chosen minute ranges, and the probe windows.
#include "phenomena/heliacaldayscan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {
namespace {

using Time = JulianDay<double, TT>;
using Model = HeliacalRiseSetGadre2008;
using Label = Model::HeliacalRiseSetPhenomena;
using Kind = HeliacalPhenomena;

// 2000-01-01 18:00 TT; events are placed at whole minutes after it.
const Time kBase({2451544.0, 0.75}, TT());
// One addition to kBase. A date reached by two additions, such as at(1000) + minutes(10), can
// differ from at(1010) in its last bits, so expected dates below are spelt with the same steps as
// the scan: the window's begin plus the sample's offset.
Time at(int minute) { return kBase + ScalarQuantity<double, Minute>(minute, Minute()); }
ScalarQuantity<double, Minute> minutes(double m) { return ScalarQuantity<double, Minute>(m, Minute()); }
// Rounds to the nearest minute, so that last-bit differences between dates do not matter to the
// stub: 1000 minutes are 0.69444 day, and times 1440 that gives 1000 again.
int minuteOf(const Time& t) { return static_cast<int>(std::lround((t - kBase).data() * 1440.0)); }

// Visible on the closed minute ranges; records every window probed.
struct VisibilityStub {
    // Pairs of first and last visible minute, both included. Tests that give {0, 9999} make every
    // minute of their lists visible.
    std::vector<std::pair<int, int>> visible;
    // Begin, end and search direction of each window, in the order the scan asked for them, so
    // that tests can check which windows were probed and which were not.
    std::vector<std::tuple<Time, Time, bool>> probes{};
    // Counts calls of the visibility function, not windows: a window probed in several blocks adds
    // more than one.
    int queries = 0;

    // The returned probe holds a pointer to this stub, so the stub must outlive it and must not be
    // moved meanwhile. Only the visibility is faked: the sampling and the choice of the sample go
    // through the real probeWindow.
    heliacal::DayProbe probe()
    {
        return [this](const Time& begin, const Time& end, bool first) {
            probes.emplace_back(begin, end, first);
            return heliacal::probeWindow(begin, end, first, [this](const std::vector<Time>& dates) {
                ++queries;
                std::vector<bool> flags;
                for (const Time& t : dates) {
                    const int m = minuteOf(t);
                    bool seen = false;
                    for (const auto& [a, b] : visible)
                        seen = seen || (a <= m && m <= b);
                    // One flag per date in the order given, since the answer is an index into the
                    // samples.
                    flags.push_back(seen);
                }
                return flags;
            });
        };
    }
};

// Keeps the order given and does not sort. The caller lists the events by ascending date, with the
// Sun before the target at equal dates, as mergeSortPhenomena would.
Model::MergedEvents merged(std::vector<std::pair<int, Label>> events)
{
    Model::MergedEvents list;
    for (const auto& [minute, label] : events)
        list.emplace_back(at(minute), label);
    return list;
}

// Dates are compared to the bit, so an expected date must be built by the same additions as the
// found one. A size mismatch ends only this helper, not the calling test.
void expectEvents(const HeliacalEvents& found, const HeliacalEvents& expected)
{
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_TRUE(std::get<0>(found[i]) == std::get<0>(expected[i]))
            << i << ": " << std::get<0>(found[i]) << " vs " << std::get<0>(expected[i]);
        EXPECT_EQ(std::get<1>(found[i]), std::get<1>(expected[i])) << i;
    }
}

TEST(HeliacalScan, FindsTheFourPhenomenaAtTheirSampleDates)
{
    // Morning: the target rises at 1000 before the sunrise at 1030, then sets
    // at 2000 before the sunrise at 2400. Evening: a sunset at 4000 before the
    // target rises at 4050, a sunset at 5000 before it sets at 5100.
    const auto list = merged({{1000, Label::TargetRising}, {1030, Label::SunRising}, {2000, Label::TargetSetting},
                              {2400, Label::SunRising}, {4000, Label::SunSetting}, {4050, Label::TargetRising},
                              {5000, Label::SunSetting}, {5100, Label::TargetSetting}});
    // Each range picks one sample. In the window from 1000 to 1030 the first visible minute is
    // 1010, sample 10. The morning setting's window from 1999 to 2000 is seen at its sample 0. In
    // the evening the last visible minute counts: 4051 in the window from 4050 to 4051, and 5060,
    // sample 60, in the one from 5000 to 5100.
    VisibilityStub stub{{{1010, 1020}, {1999, 1999}, {4050, 4051}, {5050, 5060}}};
    const HeliacalEvents found = heliacal::scanDayPhenomena(list, stub.probe());
    expectEvents(found, {{at(1000) + minutes(10), Kind::MorningRising},
                         {at(2000) - minutes(1) + minutes(0), Kind::MorningSetting},
                         {at(4050) + minutes(1), Kind::EveningRising},
                         {at(5000) + minutes(60), Kind::EveningSetting}});
    // One probe per phenomenon, morning and evening taking turns.
    ASSERT_EQ(stub.probes.size(), 4u);
    // The morning scan goes forward through the sunrises and asks for the first visible sample
    // (true). The evening scan goes backward through the sunsets and asks for the last (false), so
    // the sunset at 5000 is probed before the one at 4000, although the events come back in date
    // order.
    const std::vector<std::tuple<Time, Time, bool>> windows{{at(1000), at(1030), true},
                                                            {at(5000), at(5100), false},
                                                            {at(2000) - minutes(1), at(2000), true},
                                                            {at(4050), at(4050) + minutes(1), false}};
    for (std::size_t i = 0; i < windows.size(); ++i) {
        EXPECT_TRUE(std::get<0>(stub.probes[i]) == std::get<0>(windows[i])) << i;
        EXPECT_TRUE(std::get<1>(stub.probes[i]) == std::get<1>(windows[i])) << i;
        EXPECT_EQ(std::get<2>(stub.probes[i]), std::get<2>(windows[i])) << i;
    }
}

TEST(HeliacalScan, EdgeSamplesOfTheOneMinuteWindows)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> visible;
        HeliacalEvents expected;
    };
    // A morning setting at 200 (sunrise 300), an evening rising at 1100
    // after the sunset at 1000.
    const auto list = merged({{200, Label::TargetSetting}, {300, Label::SunRising}, {1000, Label::SunSetting},
                              {1100, Label::TargetRising}});
    // The setting's window is 199 to 200 and takes its first visible sample, the rising's is 1100
    // to 1101 and takes its last. With both samples seen the dates are therefore 199 and 1101, and
    // with only the event's own minute 200 and 1100. The range from 201 to 1099 touches neither
    // window.
    const std::vector<Case> cases{
        {"both samples", {{199, 200}, {1100, 1101}},
         {{at(200) - minutes(1), Kind::MorningSetting}, {at(1100) + minutes(1), Kind::EveningRising}}},
        {"only the event's own sample", {{200, 200}, {1100, 1100}},
         {{at(200) - minutes(1) + minutes(1), Kind::MorningSetting}, {at(1100), Kind::EveningRising}}},
        {"none", {{201, 1099}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VisibilityStub stub{c.visible};
        expectEvents(heliacal::scanDayPhenomena(list, stub.probe()), c.expected);
    }
}

// The sample at the sunrise or sunset instant itself (the Sun on the horizon)
// seen alone is no morning rising or evening setting: the scan goes on to the
// next sunrise or the sunset before. Seen with later minutes it changes nothing.
TEST(HeliacalScan, ASunInstantSeenAloneIsPassedOver)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> visible;
        HeliacalEvents expected;
    };
    // Morning: the target rises at 1000, the Sun at 1030 (dated as the
    // window's sample 30, so that the window ends on a sample). Evening:
    // sunsets at 5000 and 6440 before target settings at 5100 and 6500.
    auto list = merged({{1000, Label::TargetRising}, {1030, Label::SunRising}, {5000, Label::SunSetting},
                        {5100, Label::TargetSetting}, {6440, Label::SunSetting}, {6500, Label::TargetSetting}});
    // at(1030) might differ from this sum in the last bits and fall just before sample 30, which
    // would then drop out of the window and leave the case untested.
    std::get<0>(list[1]) = at(1000) + minutes(30);
    // In the first case the sunrise at 1030 is passed over and no other follows. The evening scan
    // passes over 6440 too and goes back to the sunset at 5000, where the last visible minute is
    // 5060, sample 60. In the second case minute 1029 is the first seen and 6441 the last, so the
    // Sun's own instants do not decide the result.
    const std::vector<Case> cases{
        {"the instants alone", {{1030, 1030}, {5050, 5060}, {6440, 6440}},
         {{at(5000) + minutes(60), Kind::EveningSetting}}},
        {"the instants and the minutes beside them", {{1029, 1030}, {6440, 6441}},
         {{at(1000) + minutes(29), Kind::MorningRising}, {at(6440) + minutes(1), Kind::EveningSetting}}},
        {"the instants alone, nothing else", {{1030, 1030}, {5000, 5000}, {6440, 6440}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VisibilityStub stub{c.visible};
        expectEvents(heliacal::scanDayPhenomena(list, stub.probe()), c.expected);
    }
}

TEST(HeliacalScan, OnlyTheFirstSunriseAndTheLastSunsetCount)
{
    // Everything is visible, so each sunrise and sunset could give an event, but only 130 and 2440
    // do. The setting at 1050 makes no morning setting, because the rising at 1540 is the nearest
    // target event before the sunrise at 1570. In the same way the setting at 1050 stands between
    // the sunset at 1000 and the rising at 1540.
    const auto list = merged({{100, Label::TargetRising}, {130, Label::SunRising}, {1000, Label::SunSetting},
                              {1050, Label::TargetSetting}, {1540, Label::TargetRising}, {1570, Label::SunRising},
                              {2440, Label::SunSetting}, {2500, Label::TargetSetting}});
    VisibilityStub stub{{{0, 9999}}};
    expectEvents(heliacal::scanDayPhenomena(list, stub.probe()),
                 {{at(100), Kind::MorningRising}, {at(2440) + minutes(60), Kind::EveningSetting}});
}

TEST(HeliacalScan, KeepsTheNearestTargetEventOverFailedProbes)
{
    // Nothing visible before the second sunrise: the rising at 100 serves
    // again there, its window reaching back over the whole day.
    const auto list = merged({{100, Label::TargetRising}, {130, Label::SunRising}, {600, Label::SunSetting},
                              {1570, Label::SunRising}});
    // The first window, 100 to 130, sees nothing. The second runs from 100 to 1570, and minute
    // 1500 is its sample 1400.
    VisibilityStub stub{{{1500, 1500}}};
    const HeliacalEvents found = heliacal::scanDayPhenomena(list, stub.probe());
    expectEvents(found, {{at(100) + minutes(1400), Kind::MorningRising}});
    // The sunset at 600 has no target event after it: never probed.
    ASSERT_EQ(stub.probes.size(), 2u);
    EXPECT_TRUE(std::get<0>(stub.probes[1]) == at(100));
    EXPECT_TRUE(std::get<1>(stub.probes[1]) == at(1570));
}

TEST(HeliacalScan, AFinishedScanProbesNoMore)
{
    // The sunrises at 130 and 230 settle the morning rising and the morning setting. The pairs at
    // 300 and 400 would qualify as well, but both kinds are already found.
    const auto list = merged({{100, Label::TargetRising}, {130, Label::SunRising}, {200, Label::TargetSetting},
                              {230, Label::SunRising}, {300, Label::TargetRising}, {330, Label::SunRising},
                              {400, Label::TargetSetting}, {430, Label::SunRising}});
    VisibilityStub stub{{{0, 9999}}};
    const HeliacalEvents found = heliacal::scanDayPhenomena(list, stub.probe());
    expectEvents(found, {{at(100), Kind::MorningRising}, {at(200) - minutes(1), Kind::MorningSetting}});
    EXPECT_EQ(stub.probes.size(), 2u);
    // The first window has 31 samples, yet its first one is visible, so a single block answers it.
    // The second window has two samples and needs one query as well.
    EXPECT_EQ(stub.queries, 2);
}

TEST(HeliacalScan, ListsWithoutQualifyingPairs)
{
    struct Case {
        const char* what;
        Model::MergedEvents list;
    };
    // A sunrise needs a target event before it and a sunset one after it. With every minute
    // visible, an empty result with no probe shows that the pairing alone ruled these lists out.
    const std::vector<Case> cases{
        {"empty", {}},
        {"a single sunrise", merged({{100, Label::SunRising}})},
        {"a single target rising", merged({{100, Label::TargetRising}})},
        {"sunrises before the first target event, sunsets after the last",
         merged({{100, Label::SunRising}, {200, Label::SunRising}, {300, Label::TargetRising},
                 {400, Label::TargetSetting}, {500, Label::SunSetting}, {600, Label::SunSetting}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VisibilityStub stub{{{0, 9999}}};
        EXPECT_TRUE(heliacal::scanDayPhenomena(c.list, stub.probe()).empty());
        EXPECT_TRUE(stub.probes.empty());
    }
}

TEST(HeliacalScan, TheEveningScanReachesTheFirstEventAndAOneEventListIsScanned)
{
    VisibilityStub stub{{{0, 9999}}};
    // The sunset is the first entry, so a backward scan that stopped one entry early would miss
    // it. Minute 200 is the window's last sample and visible, hence the event is dated at the
    // target's setting itself.
    expectEvents(heliacal::scanDayPhenomena(merged({{100, Label::SunSetting}, {200, Label::TargetSetting}}),
                                            stub.probe()),
                 {{at(200), Kind::EveningSetting}});
    // One event has no partner, whatever its label, so the visibility is not asked.
    for (const Label label : {Label::SunRising, Label::SunSetting, Label::TargetRising, Label::TargetSetting}) {
        VisibilityStub one{{{0, 9999}}};
        EXPECT_TRUE(heliacal::scanDayPhenomena(merged({{100, label}}), one.probe()).empty());
        EXPECT_TRUE(one.probes.empty());
    }
}

TEST(HeliacalMerge, SunBeforeTargetAtEqualDatesAndTheRisingAtSunriseCountsFromTheNextSunrise)
{
    const Model model;
    using Events = Model::RiseSetEvents;
    // A rise/set event carries an azimuth as its third element. The merged list keeps only the
    // date and the label, so its value does not matter here.
    const ScalarQuantity<double, Radian> azimuth(0.0, Radian());
    const Events target{{at(100), RiseSetPhenomena::Rising, azimuth}, {at(700), RiseSetPhenomena::Setting, azimuth}};
    const Events sun{{at(100), RiseSetPhenomena::Rising, azimuth}, {at(600), RiseSetPhenomena::Setting, azimuth},
                     {at(1540), RiseSetPhenomena::Rising, azimuth}};
    // The target's list is passed first, yet at minute 100 the Sun's event must come out first:
    // the order at equal dates follows the label, not the order of the arguments.
    const Model::MergedEvents list = model.mergeSortPhenomena(target, sun);
    const Model::MergedEvents expected = merged({{100, Label::SunRising}, {100, Label::TargetRising},
                                                 {600, Label::SunSetting}, {700, Label::TargetSetting},
                                                 {1540, Label::SunRising}});
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_TRUE(std::get<0>(list[i]) == std::get<0>(expected[i])) << i;
        EXPECT_EQ(std::get<1>(list[i]), std::get<1>(expected[i])) << i;
    }
    // A target rising at the instant of a sunrise is met after it, so it
    // counts from the next sunrise on.
    const Events risingOnly{{at(100), RiseSetPhenomena::Rising, azimuth}};
    VisibilityStub stub{{{0, 9999}}};
    // The sunrise at 100 is met while no target event is known yet. The rising at 100 is then held
    // until the sunrise at 1540, whose window begins at the rising, and its sample 0 is visible.
    expectEvents(heliacal::scanDayPhenomena(model.mergeSortPhenomena(risingOnly, sun), stub.probe()),
                 {{at(100), Kind::MorningRising}});
    ASSERT_EQ(stub.probes.size(), 1u);
    EXPECT_TRUE(std::get<1>(stub.probes[0]) == at(1540));
}

TEST(HeliacalMerge, TransformLabelsRisingsAndEverythingElse)
{
    const Model model;
    const ScalarQuantity<double, Radian> azimuth(0.0, Radian());
    const Model::RiseSetEvents events{{at(1), RiseSetPhenomena::Setting, azimuth},
                                      {at(2), RiseSetPhenomena::Rising, azimuth},
                                      {at(3), RiseSetPhenomena::CivilDawn, azimuth}};
    // Only a Rising takes the first label. The CivilDawn entry takes the second like a real
    // setting, so an event of another kind left in the input would count as a sunset in the scan.
    const auto labelled = model.transform(events, Label::SunRising, Label::SunSetting);
    ASSERT_EQ(labelled.size(), 3u);
    EXPECT_EQ(std::get<1>(labelled[0]), Label::SunSetting);
    EXPECT_EQ(std::get<1>(labelled[1]), Label::SunRising);
    EXPECT_EQ(std::get<1>(labelled[2]), Label::SunSetting);
}

TEST(HeliacalMerge, SortDayPhenomenaPutsTheEveningFirstAtEqualDates)
{
    // Hands back the list it is given, so the order checked below comes from sortDayPhenomena
    // itself.
    const auto identity = [](HeliacalEvents list) { return list; };
    const HeliacalEvents morning{{at(10), Kind::MorningRising}, {at(20), Kind::MorningSetting}};
    const HeliacalEvents evening{{at(10), Kind::EveningSetting}, {at(30), Kind::EveningRising}};
    // The morning list is passed first, but at minute 10 the evening event leads.
    expectEvents(sortDayPhenomena(identity, morning, evening), {{at(10), Kind::EveningSetting},
                                                                {at(10), Kind::MorningRising},
                                                                {at(20), Kind::MorningSetting},
                                                                {at(30), Kind::EveningRising}});
    // Two entries of one list with equal dates keep the order found.
    const HeliacalEvents twice{{at(10), Kind::MorningSetting}, {at(10), Kind::MorningRising}};
    // This holds only with a stable order inside one list: both entries share a date, and neither
    // may overtake the other.
    expectEvents(sortDayPhenomena(identity, twice, {}), twice);
}

TEST(HeliacalProbe, WindowSamples)
{
    const Time begin = at(0);
    // An end before the begin is an empty window, not an error, and a default-constructed end is
    // expected to give no samples either.
    EXPECT_TRUE(heliacal::probeWindowSamples(begin, begin - minutes(1)).empty());
    EXPECT_TRUE(heliacal::probeWindowSamples(begin, Time()).empty());
    // Both ends belong to the window, so a window of zero length still has one sample.
    const auto one = heliacal::probeWindowSamples(begin, begin);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0] == begin);
    // The end sample is included when it falls on a minute, not otherwise.
    EXPECT_EQ(heliacal::probeWindowSamples(begin, begin + minutes(3)).size(), 4u);
    // Minutes 0, 1 and 2 fit into 2.5 minutes. The end itself is not added as an extra sample.
    EXPECT_EQ(heliacal::probeWindowSamples(begin, begin + minutes(2.5)).size(), 3u);
    // A whole day: sample 1439 is begin + 1439/1440 day in one addition.
    const auto day = heliacal::probeWindowSamples(begin, begin + ScalarQuantity<double, Day>(1.0, Day()));
    // 1440 steps of one minute have 1441 ends.
    ASSERT_EQ(day.size(), 1441u);
    // Adding one minute 1439 times would gather a rounding error at each step and miss the exact
    // comparison below.
    const Time expected = begin + ScalarQuantity<double, Day>(1439.0 / 1440.0, Day());
    EXPECT_TRUE(day[1439] == expected);
    // The evening-rising window [R, R + 1'] holds R and R + 1' exactly.
    const auto two = heliacal::probeWindowSamples(begin, begin + minutes(1));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_TRUE(two[1] == begin + minutes(1));
}

TEST(HeliacalProbe, FirstOrLastVisibleSample)
{
    const std::vector<bool> flags{false, true, false, true, false};
    // The result is a pair of index and found flag. Samples 1 and 3 are visible: the first search
    // gives 1, the last gives 3, counted from the start in both directions.
    EXPECT_EQ(heliacal::visibleSampleIndex(flags, true), std::make_pair(std::int32_t(1), true));
    EXPECT_EQ(heliacal::visibleSampleIndex(flags, false), std::make_pair(std::int32_t(3), true));
    // Index 0 also stands for nothing found, so a caller must read the flag before using the
    // index.
    EXPECT_EQ(heliacal::visibleSampleIndex({false, false}, true), std::make_pair(std::int32_t(0), false));
    EXPECT_EQ(heliacal::visibleSampleIndex({}, false), std::make_pair(std::int32_t(0), false));
    int queries = 0;
    const auto never = [&](const std::vector<Time>& dates) {
        ++queries;
        return std::vector<bool>(dates.size(), false);
    };
    // The end lies before the begin, so the window has no samples and is answered without asking
    // the visibility.
    EXPECT_EQ(heliacal::probeWindow(at(10), at(9), true, never), std::make_pair(std::int32_t(0), false));
    EXPECT_EQ(queries, 0);
    EXPECT_EQ(heliacal::probeWindow(at(10), at(20), false, never), std::make_pair(std::int32_t(0), false));
    // Minutes 10 to 20 are 11 samples, few enough for one block. The counter still held 0 from the
    // empty window above.
    EXPECT_EQ(queries, 1);
}

// A window of 301 samples (minutes 0 to 300 from at(0)) probed with the
// visible minutes in chosen ranges: the answer is that of one query over all
// samples, and no sample beyond the block holding the answer is asked.
TEST(HeliacalProbe, BlocksAnswerAsOneQueryOverTheWindow)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> visible;
        bool first;
        // Upper limit on the samples asked: 16 when the first block holds the answer, 48 when the
        // next one does (16 and at most 32 more), and 301 when the whole window may be needed.
        std::size_t maxAsked;
    };
    // Looking for the first visible sample, the first block is minutes 0 to 15, so 15 and 16 test
    // the two sides of its edge. Looking for the last, blocks are taken from the end: the first is
    // minutes 285 to 300, which holds 290 to 292 but not 284.
    const std::vector<Case> cases{
        {"first in the first block", {{3, 4}, {200, 210}}, true, 16},
        {"first at the first block's end", {{15, 15}}, true, 16},
        {"first just past the first block", {{16, 16}}, true, 48},
        {"first in the last sample", {{300, 300}}, true, 301},
        {"last in the last block from the end", {{3, 4}, {290, 292}}, false, 16},
        {"last at the start", {{0, 0}}, false, 301},
        {"last just past the first block", {{284, 284}}, false, 48},
        {"none visible", {}, true, 301},
        {"none visible, last", {}, false, 301},
        {"all visible, last", {{0, 300}}, false, 16},
    };
    for (const Case& c : cases) {
        std::vector<int> asked;
        const auto stub = [&](const std::vector<Time>& dates) {
            std::vector<bool> flags;
            for (const Time& t : dates) {
                const int m = minuteOf(t);
                // Records each minute asked, over all blocks, for the checks on the amount and on
                // repeats.
                asked.push_back(m);
                bool seen = false;
                for (const auto& [a, b] : c.visible)
                    seen = seen || (a <= m && m <= b);
                flags.push_back(seen);
            }
            return flags;
        };
        const auto samples = heliacal::probeWindowSamples(at(0), at(300));
        ASSERT_EQ(samples.size(), 301u);
        // The reference: flags for the whole window at once, computed without the blocks.
        std::vector<bool> all;
        for (const Time& t : samples) {
            bool seen = false;
            for (const auto& [a, b] : c.visible)
                seen = seen || (a <= minuteOf(t) && minuteOf(t) <= b);
            all.push_back(seen);
        }
        // The index must count from the window's begin, not from the block's: with only minute 16
        // visible the answer is 16, although it is the first sample of its block.
        EXPECT_EQ(heliacal::probeWindow(at(0), at(300), c.first, stub), heliacal::visibleSampleIndex(all, c.first))
            << c.what;
        EXPECT_LE(asked.size(), c.maxAsked) << c.what;
        // Sorting brings equal minutes side by side, where adjacent_find can see them. Blocks that
        // overlapped by one sample would show up here even when the count stays within its limit.
        std::sort(asked.begin(), asked.end());
        EXPECT_TRUE(std::adjacent_find(asked.begin(), asked.end()) == asked.end()) << c.what << ": a sample asked twice";
    }
}

} // namespace

} // namespace ambrix

// The event-output bases: the grab list, the grab filter, the reading of
// "grabEvent" over the reader's layers, the filing of an event under a table
// date, and the date-and-text base.
#include "requestsupport.h"

#include "tablegenerator/output/outputdatestring.h"
#include "tablegenerator/output/outputgrab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::OutputGrab;
using tablegenerator::VectorDates;

JulianDay<double, TT> day(double whole, double fraction = 0.0) { return JulianDay<double, TT>(whole, fraction); }

// A grab output read from the given layers (lowest first).
class GrabProbe : public OutputGrab {
public:
    GrabProbe() : OutputGrab({"YMDhms"}, {}, {"Date"}, {1}) {}
};

// Needs at least one layer: an empty vector would make back() undefined and size() - 1 wrap round.
// The reader starts from the last, highest layer and takes the lower ones at its front, so the
// loop walks downwards.
GrabProbe probeOf(const std::vector<std::string>& layers)
{
    ConfigReader reader = readerOfText(layers.back());
    // The test compares k before decrementing it, so the body sees size() - 2 down to 0. With
    // three layers it pushes index 1, then 0; with a single layer it does not run.
    for (std::size_t k = layers.size() - 1; k-- > 0;)
        reader.pushFront(readerOfText(layers[k]));
    GrabProbe probe;
    probe.loadConfig(reader);
    return probe;
}

// Joins the two parts of each date into one double, so grids can be compared with plain numbers.
// How a date is split is lost here and has to be checked on the dates themselves.
std::vector<double> asNumbers(const VectorDates& dates)
{
    std::vector<double> numbers;
    for (const auto& d : dates)
        numbers.push_back(static_cast<double>(d));
    return numbers;
}

TEST(OutputGrab, GrabLists)
{
    // The grid is the requested dates plus one closing date, step days after the last. Without a
    // step the last interval is repeated, so 1, 2, 4 closes at 4 + (4 - 2) = 6, and a lone date
    // closes one day later. Step 0 repeats the last date, and an empty request stays empty.
    const struct {
        const char* grab;
        std::vector<double> dates;
        std::vector<double> expected;
    } cases[] = {
        {"{}", {2459215.5}, {2459215.5, 2459216.5}},
        {"{}", {1.0, 2.0, 4.0}, {1.0, 2.0, 4.0, 6.0}},
        {R"({"step": 0.5})", {2459215.5, 2459216.5}, {2459215.5, 2459216.5, 2459217.0}},
        {R"({"step": 0})", {2459215.5, 2459216.5}, {2459215.5, 2459216.5, 2459216.5}},
        {"{}", {}, {}},
    };
    for (const auto& c : cases) {
        const GrabProbe probe = probeOf({std::string(R"({"type": "X", "grabEvent": )") + c.grab + "}"});
        VectorDates dates;
        for (double d : c.dates)
            dates.push_back(day(d));
        const VectorDates grid = probe.generateGrab(dates);
        // Exact equality works because these whole and half days, and their sums, are exact in a
        // double.
        EXPECT_EQ(asNumbers(grid), c.expected) << c.grab << " " << c.dates.size();
        for (const auto& g : grid) // normalised two-part days
            EXPECT_TRUE(g.date2() >= 0.0 && g.date2() < 1.0) << c.grab;
    }
}

TEST(OutputGrab, Filter)
{
    const JulianDay<double, TT> date = day(2459215.0, 0.5);
    // The step limit is inclusive: 0.5 days after the date is kept, 0.5 + 1e-6 is not. With
    // firstOnly true, only rank 0 passes. The two conditions are joined, so the last case has rank
    // 0 but is dropped because 0.7 exceeds 0.5.
    const struct {
        const char* grab;
        double after; // days after the date
        unsigned long long rank;
        bool kept;
    } cases[] = {
        {"{}", 3.0, 5, true},
        {R"({"step": 0.5})", 0.5, 0, true},
        {R"({"step": 0.5})", 0.5 + 1e-6, 0, false},
        {R"({"step": 0})", 1e-9, 0, false},
        {R"({"firstOnly": true})", 0.2, 0, true},
        {R"({"firstOnly": true})", 0.2, 1, false},
        {R"({"firstOnly": false})", 0.2, 1, true},
        {R"({"step": 0.5, "firstOnly": true})", 0.7, 0, false},
    };
    for (const auto& c : cases) {
        const GrabProbe probe = probeOf({std::string(R"({"type": "X", "grabEvent": )") + c.grab + "}"});
        const JulianDay<double, TT> event = date + ScalarQuantity<double, Day>(c.after, Day());
        EXPECT_EQ(probe.shouldKeepEvent(event, date, c.rank), c.kept) << c.grab << " " << c.after << " " << c.rank;
    }
}

TEST(OutputGrab, ReadingAndLayers)
{
    // Absent and empty behave alike; the top layer's object is taken whole.
    EXPECT_FALSE(probeOf({R"({"type": "X"})"}).getGrab().step);
    const GrabProbe empty = probeOf({R"({"type": "X", "grabEvent": {}})"});
    // These members are optionals, so EXPECT_FALSE asks whether they are unset; a firstOnly
    // holding false would fail the check.
    EXPECT_FALSE(empty.getGrab().step);
    EXPECT_FALSE(empty.getGrab().firstOnly);
    // The upper object has no firstOnly, and the lower layer's true must not show through, since
    // members are not merged.
    const GrabProbe layered =
        probeOf({R"({"grabEvent": {"step": 2, "firstOnly": true}})", R"({"type": "X", "grabEvent": {"step": 0.5}})"});
    EXPECT_EQ(layered.getGrab().step, std::optional<double>(0.5));
    EXPECT_FALSE(layered.getGrab().firstOnly);
    // The upper layer has no grabEvent at all, so the lower one's object applies.
    const GrabProbe lower = probeOf({R"({"grabEvent": {"firstOnly": true}})", R"({"type": "X"})"});
    EXPECT_EQ(lower.getGrab().firstOnly, std::optional<bool>(true));

    // Saved: the members that are set, an empty object otherwise.
    ConfigWriter saved;
    empty.saveConfig(saved);
    EXPECT_TRUE(saved["grabEvent"].isObject());
    EXPECT_EQ(saved["grabEvent"].size(), 0u);
    ConfigWriter savedLayered;
    layered.saveConfig(savedLayered);
    EXPECT_EQ(savedLayered["grabEvent"]["step"].asDouble(), 0.5);
    EXPECT_FALSE(savedLayered["grabEvent"].isMember("firstOnly"));

    // Wrong types and a step that would make the grab list descend.
    EXPECT_NE(messageOf([] { probeOf({R"({"type": "X", "grabEvent": 3})"}); }).find("json object"),
              std::string::npos);
    EXPECT_NE(messageOf([] { probeOf({R"({"type": "X", "grabEvent": {"firstOnly": 1}})"}); }).find("bool"),
              std::string::npos);
    // A result of 0 from find means the message starts with the quoted key. The -1e-9 case shows
    // that no tolerance is given below zero.
    for (const char* step : {"-0.5", "-1e-9", "-1e300"})
        EXPECT_EQ(messageOf([step] { probeOf({std::string(R"({"type": "X", "grabEvent": {"step": )") + step + "}}"}); })
                      .find("'grabEvent.step'"),
                  0u)
            << step;
    // Zero is the lowest accepted step, and it is stored as a set value, distinct from an absent
    // one.
    EXPECT_EQ(probeOf({R"({"type": "X", "grabEvent": {"step": 0}})"}).getGrab().step, std::optional<double>(0.0));
}

TEST(OutputGrab, Filing)
{
    // Three dates need four grid entries, the last one closing the third interval. Date i takes
    // events after t_i up to and including t_(i+1), and date 0 also takes its own start: 11.0 goes
    // to 0, 11 + 1e-9 to 1, 13.0 to 2.
    const VectorDates grid = {day(10.0), day(11.0), day(12.0), day(13.0)}; // three requested dates
    const struct {
        JulianDay<double, TT> event;
        std::optional<std::uint64_t> index;
    } cases[] = {
        {day(10.0), 0},      // at the first date: date 0
        {day(9.5), std::nullopt}, // before it: dropped
        {day(10.0, 0.25), 0}, {day(11.0), 0}, // at t_1: under t_0
        {day(11.0, 1e-9), 1}, {day(13.0), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputGrab::fileEvent(grid, 3, c.event), c.index) << static_cast<double>(c.event.date1()) << "+"
                                                                  << c.event.date2();
    // An event past the closing date throws, unlike one before the first date, which gives an
    // empty index.
    EXPECT_THROW(OutputGrab::fileEvent(grid, 3, day(13.5)), std::out_of_range);
}

TEST(OutputDateString, Columns)
{
    // The constructor's text becomes the name of the second column, after the date. Names and
    // units pair up by position, and the column count covers both.
    const tablegenerator::OutputDateString output("MoonPhase");
    EXPECT_EQ(output.getNames(), (std::vector<std::string>{"Date", "MoonPhase"}));
    EXPECT_EQ(output.getUnits(), (std::vector<std::string>{"YMDhms", "String"}));
    EXPECT_EQ(output.getResultColumnCount(), 2u);
}

} // namespace
} // namespace ambrix::test

// Time scale and time span of a kernel set from the list of its segments.
#include "errorcapture.h"
#include "spicerecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tabulix_impl;
using namespace tabulixtest;

constexpr double kDay = 86400.0;
constexpr double kYear = 365.25 * kDay;

// Builds a record whose frame is fixed at 1, so the cases differ only in pair, dates and type.
SegmentRecord seg(int target, int centre, double begin, double end, int type = 2)
{
    SegmentRecord r;
    r.target = target;
    r.centre = centre;
    r.begin = begin;
    r.end = end;
    r.frame = 1;
    r.type = type;
    return r;
}

// The dates are the earliest begin and the latest end over the whole set, cut down to a whole
// Julian date: JD 2455197.5 gives 2455197.0, and -1.5 days gives 2451543.5, then 2451543.0. Code 1
// means every pair covers the span without a hole, 2 that a pair has a gap, 3 that the pairs cover
// different dates. In the second case the end stays that of the longer pair.
TEST(SpiceRecords, ContinuityCodes)
{
    struct Case {
        const char* what;
        std::vector<SegmentRecord> records;
        double first, last;
        int continuous;
    } cases[] = {
        {"two pairs over the same dates", {seg(399, 3, 0, 10 * kYear), seg(301, 3, 0, 10 * kYear)}, 2451545.0,
         2455197.0, 1},
        {"one pair stops a year earlier", {seg(399, 3, 0, 10 * kYear), seg(301, 3, 0, 9 * kYear)}, 2451545.0,
         2455197.0, 3},
        {"a month between two segments of a pair",
         {seg(399, 3, 0, 10 * kYear), seg(301, 3, 0, 4 * kYear), seg(301, 3, 4 * kYear + 30 * kDay, 10 * kYear)},
         2451545.0, 2455197.0, 2},
        {"segments of a pair joined but listed out of date order",
         {seg(301, 3, 5 * kYear, 10 * kYear), seg(301, 3, 0, 5 * kYear)}, 2451545.0, 2455197.0, 1},
        {"overlapping segments", {seg(301, 3, 0, 6 * kYear), seg(301, 3, 5 * kYear, 10 * kYear)}, 2451545.0,
         2455197.0, 1},
        {"the end is truncated, not rounded", {seg(10, 0, 0, kDay - 1)}, 2451545.0, 2451545.0, 1},
        {"dates before J2000", {seg(10, 0, -kDay * 1.5, -kDay * 0.25)}, 2451543.0, 2451544.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double first = 0, last = 0;
        int continuous = 0;
        ASSERT_EQ(tabulix_spice_records_timespan(c.records, first, last, continuous), 1);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(continuous, c.continuous);
    }
}

TEST(SpiceRecords, NoSegment)
{
    ErrorCapture capture;
    // Starting from 5, which is none of the expected results, shows that a failed call still
    // overwrites all three outputs, leaving an empty span whose end precedes its start.
    double first = 5, last = 5;
    int continuous = 5;
    EXPECT_EQ(tabulix_spice_records_timespan({}, first, last, continuous), 0);
    EXPECT_EQ(capture.take(), "The SPICE kernels do not contain any segment with a time span.\n");
    EXPECT_EQ(first, 0.0);
    EXPECT_EQ(last, -1.0);
    EXPECT_EQ(continuous, -1);
    EXPECT_EQ(tabulix_spice_records_timescale({}), 0);
    EXPECT_EQ(capture.count(), 0u);
}

// Types 18 and 21 give scale 1 and type 102 gives 2. A result of 0 covers both a mixture and a
// list with no classed type, and only the message tells them apart. In the four-record mixture
// each record after the first adds a message, hence 3.
TEST(SpiceRecords, TimeScales)
{
    struct Case {
        const char* what;
        std::vector<int> types;
        int scale;
        std::size_t messages;
    } cases[] = {
        {"type 18 only", {18, 18}, 1, 0},   {"type 102 only", {102}, 2, 0},
        {"types 2 and 103", {2, 103}, 0, 1}, {"mixed, then more", {120, 3, 13, 102}, 0, 3},
        {"unclassed types", {4, 7}, 0, 0},  {"classed among unclassed", {4, 21, 7}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SegmentRecord> records;
        for (int type : c.types)
            records.push_back(seg(1, 0, 0, kDay, type));
        ErrorCapture capture;
        EXPECT_EQ(tabulix_spice_records_timescale(records), c.scale);
        EXPECT_EQ(capture.count(), c.messages);
        if (c.messages > 0) {
            EXPECT_EQ(capture.messages().front(), "Mix the time scale TDB and TCB in the same kernel");
        }
    }
}

} // namespace

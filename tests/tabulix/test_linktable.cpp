// The body link table on its own: direct links, the Earth-Moon links, chains through
// intermediate bodies, the choice of a link at a date, and the refusals. Segments are
// stood in for by distinct addresses; only the spans and factors matter here.
#include "errorcapture.h"
#include "linktable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tabulix_impl;
using namespace tabulixtest;

constexpr double kDay = 86400.0;

// Distinct stand-in segment addresses.
const SPKSegment* seg(int k)
{
    static char storage[64];
    return reinterpret_cast<const SPKSegment*>(storage + k);
}

// The factor of each segment in a link (0 when the segment is absent).
std::map<const SPKSegment*, double> factors(const SPICElinktime& link)
{
    std::map<const SPKSegment*, double> result;
    for (const LinkElement& e : link.elements)
        result[e.segment] += e.factor;
    return result;
}

class LinkTable : public ::testing::Test {
protected:
    void SetUp() override { tabulix_spice_tablelinkbody_init(table_); }
    void TearDown() override { tabulix_spice_tablelinkbody_close(table_); }

    const SPICElinktime* at(double days, int target, int centre)
    {
        const SPICElinktime* link = nullptr;
        tabulix_spice_tablelinkbody_locate(table_, 2451545.0, days, target, centre, link);
        return link;
    }

    SPICEtablelinkbody table_;
};

TEST_F(LinkTable, ChainThroughTheBarycentres)
{
    // Earth relative to the Earth-Moon barycentre, that relative to the solar-system
    // barycentre, and the Sun relative to it.
    tabulix_spice_tablelinkbody_addsegment(table_, 399, 3, -100 * kDay, 100 * kDay, seg(1), nullptr);
    tabulix_spice_tablelinkbody_addsegment(table_, 3, 0, -100 * kDay, 100 * kDay, seg(2), nullptr);
    tabulix_spice_tablelinkbody_addsegment(table_, 10, 0, -50 * kDay, 200 * kDay, seg(3), nullptr);
    ASSERT_EQ(tabulix_spice_tablelinkbody_createinitiallink(table_, 0.0), 1);

    ErrorCapture capture;
    const SPICElinktime* link = at(10.0, 399, 10);
    ASSERT_NE(link, nullptr) << capture.take();
    EXPECT_EQ(link->count(), 3);
    EXPECT_EQ(factors(*link), (std::map<const SPKSegment*, double>{{seg(1), 1.0}, {seg(2), 1.0}, {seg(3), -1.0}}));
    // Only the common part of the spans.
    EXPECT_EQ(link->begin, -50 * kDay);
    EXPECT_EQ(link->end, 100 * kDay);
    for (const LinkElement& e : link->elements)
        EXPECT_EQ(table_.ids[static_cast<std::size_t>(e.cacheIndex)], e.cacheKey);

    // The reverse pair was made together, and nothing is built twice.
    const LinkList* reverse = tabulix_spice_tablelinkbody_locatelinktime(table_, 10, 399);
    ASSERT_NE(reverse, nullptr);
    const std::size_t lists = table_.lists.size();
    const SPICElinktime* again = at(20.0, 399, 10);
    EXPECT_EQ(again, link);
    const SPICElinktime* sun = at(20.0, 10, 399);
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(factors(*sun), (std::map<const SPKSegment*, double>{{seg(1), -1.0}, {seg(2), -1.0}, {seg(3), 1.0}}));
    EXPECT_EQ(table_.lists.size(), lists);

    // Outside the common span.
    EXPECT_EQ(at(150.0, 399, 10), nullptr);
    EXPECT_EQ(capture.take(), "Can't find the time  2.4516950000000000E+06 in the ephemeris files for the target 399 "
                              "and the center 10\n");
}

TEST_F(LinkTable, EarthMoonLinksCarryTheSegmentsDirection)
{
    const double e = 81.3;
    struct Case {
        const char* what;
        int target, centre;
        double sign;  // of the Moon relative to the Earth in the segment's state
    } cases[] = {{"Moon relative to Earth", 301, 399, 1.0}, {"Earth relative to Moon", 399, 301, -1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tabulix_spice_tablelinkbody_init(table_);
        tabulix_spice_tablelinkbody_addsegment(table_, c.target, c.centre, 0.0, 10 * kDay, seg(1), nullptr);
        ASSERT_EQ(tabulix_spice_tablelinkbody_createinitiallink(table_, e), 1);
        EXPECT_TRUE(table_.earthMoon);
        struct Expected {
            int target, centre;
            double factor;  // applied to the Moon relative to the Earth
        } expected[] = {{399, 3, -1.0 / (e + 1)}, {3, 399, 1.0 / (e + 1)}, {301, 3, e / (e + 1)}, {3, 301, -e / (e + 1)}};
        for (const Expected& x : expected) {
            const SPICElinktime* link = at(1.0, x.target, x.centre);
            ASSERT_NE(link, nullptr);
            ASSERT_EQ(link->count(), 1);
            EXPECT_EQ(link->elements[0].cacheKey, 399);
            EXPECT_DOUBLE_EQ(link->elements[0].factor, c.sign * x.factor) << x.target << " " << x.centre;
        }
    }
}

TEST_F(LinkTable, NoEarthMoonLinksWithoutTheMassRatio)
{
    tabulix_spice_tablelinkbody_addsegment(table_, 301, 399, 0.0, 10 * kDay, seg(1), nullptr);
    ASSERT_EQ(tabulix_spice_tablelinkbody_createinitiallink(table_, 0.0), 1);
    EXPECT_FALSE(table_.earthMoon);
    ErrorCapture capture;
    EXPECT_EQ(at(1.0, 399, 3), nullptr);
    EXPECT_EQ(capture.take(), "Can't find enough data to compute the vector (center=3, target=399) in the ephemeris "
                              "files at the time  2.4515460000000000E+06\n");
}

TEST_F(LinkTable, DirectLinksBeatChainsAndTheFirstOfEqualsWins)
{
    tabulix_spice_tablelinkbody_addsegment(table_, 5, 0, 0.0, 10 * kDay, seg(1), nullptr);
    tabulix_spice_tablelinkbody_addsegment(table_, 599, 5, 0.0, 10 * kDay, seg(2), nullptr);
    tabulix_spice_tablelinkbody_addsegment(table_, 599, 0, 5 * kDay, 10 * kDay, seg(3), nullptr);
    tabulix_spice_tablelinkbody_addsegment(table_, 599, 0, 0.0, 10 * kDay, seg(4), nullptr);
    ASSERT_EQ(tabulix_spice_tablelinkbody_createinitiallink(table_, 0.0), 1);
    // A date at a span's end belongs to it; the first kernel's segment wins.
    const SPICElinktime* link = at(10.0, 599, 0);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(factors(*link), (std::map<const SPKSegment*, double>{{seg(3), 1.0}}));
    link = at(2.0, 599, 0);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(factors(*link), (std::map<const SPKSegment*, double>{{seg(4), 1.0}}));
    link = at(2.0, 0, 599);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(factors(*link), (std::map<const SPKSegment*, double>{{seg(4), -1.0}}));
}

TEST_F(LinkTable, LongChainsAndUnconnectedBodies)
{
    // -143 relative to 499, 499 to 4, 4 to 0, 3 to 0, 399 to 3: five segments, and an
    // island 1000 -> 2000 connected to nothing.
    tabulix_spice_tablelinkbody_addsegment(table_, -143, 499, 0.0, kDay, seg(1), nullptr);
    tabulix_spice_tablelinkbody_addsegment(table_, 499, 4, 0.0, kDay, seg(2), nullptr);
    tabulix_spice_tablelinkbody_addsegment(table_, 4, 0, 0.0, kDay, seg(3), nullptr);
    tabulix_spice_tablelinkbody_addsegment(table_, 3, 0, 0.0, kDay, seg(4), nullptr);
    tabulix_spice_tablelinkbody_addsegment(table_, 399, 3, 0.0, kDay, seg(5), nullptr);
    tabulix_spice_tablelinkbody_addsegment(table_, 1000, 2000, 0.0, kDay, seg(6), nullptr);
    ASSERT_EQ(tabulix_spice_tablelinkbody_createinitiallink(table_, 0.0), 1);
    ErrorCapture capture;
    const SPICElinktime* link = at(0.5, -143, 399);
    ASSERT_NE(link, nullptr) << capture.take();
    EXPECT_EQ(factors(*link), (std::map<const SPKSegment*, double>{
                                  {seg(1), 1.0}, {seg(2), 1.0}, {seg(3), 1.0}, {seg(4), -1.0}, {seg(5), -1.0}}));
    EXPECT_EQ(at(0.5, 1000, 399), nullptr);
    EXPECT_EQ(capture.take(), "Can't find the time  2.4515455000000000E+06 in the ephemeris files for the target 1000 "
                              "and the center 399\n");
    EXPECT_EQ(at(0.5, 77, 399), nullptr);
    EXPECT_EQ(capture.take(), "Can't find enough data to compute the vector (center=399, target=77) in the ephemeris "
                              "files at the time  2.4515455000000000E+06\n");
}

TEST_F(LinkTable, OrientationLinksNeverJoinChains)
{
    // The Moon has an orientation segment and a position segment; the Earth has only a
    // position. Neither a chain from the Earth to -1 nor one through -1 is made.
    tabulix_spice_tablelinkbody_addsegment(table_, 301, kOrientationCentre, 0.0, kDay, seg(1), nullptr);
    tabulix_spice_tablelinkbody_addsegment(table_, 301, 399, 0.0, kDay, seg(2), nullptr);
    tabulix_spice_tablelinkbody_addsegment(table_, 31006, kOrientationCentre, 0.0, kDay, seg(3), nullptr);
    ASSERT_EQ(tabulix_spice_tablelinkbody_createinitiallink(table_, 0.0), 1);
    ErrorCapture capture;
    EXPECT_EQ(at(0.5, 399, kOrientationCentre), nullptr);
    EXPECT_EQ(at(0.5, 31006, 301), nullptr);
    EXPECT_EQ(capture.count(), 2u);
    const SPICElinktime* moon = at(0.5, 301, kOrientationCentre);
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(factors(*moon), (std::map<const SPKSegment*, double>{{seg(1), 1.0}}));
}

TEST_F(LinkTable, ChainsBuiltFromManyThreadsAgree)
{
    // A star of 40 bodies around the barycentre 0: every pair needs a chain.
    for (int b = 1; b <= 40; ++b)
        tabulix_spice_tablelinkbody_addsegment(table_, 100 + b, 0, 0.0, kDay, seg(b), nullptr);
    ASSERT_EQ(tabulix_spice_tablelinkbody_createinitiallink(table_, 0.0), 1);
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (int i = 1; i <= 40; ++i) {
                    const int target = 100 + i, centre = 100 + (i * 7 + t) % 40 + 1;
                    if (target == centre)
                        continue;
                    const SPICElinktime* link = nullptr;
                    if (!tabulix_spice_tablelinkbody_locate(table_, 2451545.0, 0.5, target, centre, link) ||
                        link->count() != 2)
                        ++failures[static_cast<std::size_t>(t)];
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(8, 0));
}

TEST_F(LinkTable, ReadersNeverSeeAPairHalfBuilt)
{
    // The planets' barycentres, the Sun, the Moon and the planets as in a DE file. After
    // the chains towards the Sun, building those towards Mars (499) gives the Moon a
    // chain of eight elements (through bodies met twice) before the four-element one
    // through 3, 0 and 4; a reader must see the Moon's list either empty or with both.
    const int segments[][2] = {{1, 0},   {2, 0},   {3, 0},   {4, 0},   {5, 0},   {6, 0},   {7, 0},   {8, 0},
                               {9, 0},   {10, 0},  {301, 3}, {399, 3}, {199, 1}, {299, 2}, {499, 4}};
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        tabulix_spice_tablelinkbody_init(table_);
        int k = 0;
        for (const auto& s : segments)
            tabulix_spice_tablelinkbody_addsegment(table_, s[0], s[1], 0.0, kDay, seg(++k), nullptr);
        ASSERT_EQ(tabulix_spice_tablelinkbody_createinitiallink(table_, 0.0), 1);
        ASSERT_NE(at(0.5, 399, 10), nullptr);

        std::atomic<bool> stop{false};
        std::atomic<int> started{0};
        std::vector<std::vector<const LinkList*>> seen(4);
        std::vector<std::thread> readers;
        for (std::size_t r = 0; r < seen.size(); ++r)
            readers.emplace_back([&, r] {
                started.fetch_add(1);
                while (!stop.load()) {
                    const LinkList* list = tabulix_spice_tablelinkbody_locatelinktime(table_, 301, 499);
                    if (list != nullptr && std::find(seen[r].begin(), seen[r].end(), list) == seen[r].end())
                        seen[r].push_back(list);
                }
            });
        while (started.load() < static_cast<int>(readers.size()))
            std::this_thread::yield();
        const SPICElinktime* moon = at(0.5, 301, 499);
        stop.store(true);
        for (std::thread& reader : readers)
            reader.join();

        ASSERT_NE(moon, nullptr);
        EXPECT_EQ(moon->count(), 4);
        const LinkList* built = tabulix_spice_tablelinkbody_locatelinktime(table_, 301, 499);
        for (const std::vector<const LinkList*>& lists : seen)
            for (const LinkList* list : lists)
                EXPECT_EQ(list, built) << "a list of " << list->size() << " links, the first of "
                                       << list->front().count() << " elements";
    }
}

} // namespace

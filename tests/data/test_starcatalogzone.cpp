/*
 * Checks how a zone catalogue sorts star records into cells of the sky and filters a cell by
 * magnitude, then the small text and lookup helpers around it. Positions are written in degrees
 * and reach a catalogue in radians. Tests that need a catalogue build their own, so no state
 * passes between them.
 */
#include "data/hipparcos311.h"
#include "data/starcatalog.h"
#include "data/starcatalogzone.h"
#include "data/starnamedata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace ambrix {
namespace {

constexpr double degree = 0.017453292519943295;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// NaN and infinity pass through the conversion to radians, so callers can use them as bad input.
HIPStarCatalogData record(double raDegrees, double decDegrees, double magnitude, int number = 1)
{
    HIPStarCatalogData data;
    data.rightAscension.data() = raDegrees * degree;
    data.declination.data() = decDegrees * degree;
    data.magnitude = magnitude;
    data.star = HIPStar{number};
    return data;
}

using Zone = std::tuple<int, int>;

TEST(StarCatalogZone, RecordsAreFiledByRightAscensionAndDeclination)
{
    struct Case {
        double ra, dec; // degrees
        Zone zone;
    };
    // The row is the whole part of dec + 90, held within 0 to 179: 20.5 gives 110, -45.5 gives 44,
    // and 100 gives 179. The column wraps instead, so 370 gives 10 and -10 gives 350.
    const Case cases[] = {
        {0, 0, {0, 90}},          {10.5, 20.5, {10, 110}},  {0, 90, {0, 179}},    {0, -90, {0, 0}},
        {359.9999, 0, {359, 90}}, {-10, 0, {350, 90}},      {370, -45.5, {10, 44}}, {-1e-12, 0, {359, 90}},
        {-1e-14, 0, {0, 90}}, // rounds to 360, brought to 0
        {0, 100, {0, 179}},       {0, nan, {0, 0}},         {45, -89.99, {45, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((StarCatalogZone<HIPStarCatalogData, 360, 180>::zoneOf(c.ra * degree, c.dec * degree)), c.zone)
            << c.ra << " " << c.dec;
        // A fresh catalogue for each case, so a size of 1 can only come from this record.
        Hipparcos311 catalog;
        catalog.push_back(record(c.ra, c.dec, 1));
        EXPECT_EQ(catalog.cell(c.zone).size(), 1u) << c.ra << " " << c.dec;
    }
    // A tenth-degree grid scales the same way.
    EXPECT_EQ((StarCatalogZone<HIPStarCatalogData, 3600, 1800>::zoneOf(10.55 * degree, -0.05 * degree)),
              (Zone{105, 899}));

    Hipparcos311 catalog;
    // Unlike a NaN declination, which falls into row 0, a right ascension that is not finite is
    // refused.
    for (double ra : {nan, std::numeric_limits<double>::infinity()})
        EXPECT_THROW(catalog.push_back(record(ra, 0, 1)), std::out_of_range);
    // The sum over all zones shows that the refused records were not stored anywhere.
    std::size_t stored = 0;
    for (const auto& zone : catalog.cells)
        stored += zone.size();
    EXPECT_EQ(stored, 0u);
    EXPECT_THROW((void)catalog.cell(Zone{360, 0}), std::out_of_range);
    EXPECT_THROW((void)catalog.cell(Zone{0, -1}), std::out_of_range);
}

TEST(StarCatalogZone, MemoryFilterKeepsOrderAndTheLimitItself)
{
    Hipparcos311 catalog;
    catalog.push_back(record(10.2, 5.5, 6.0, 1));
    catalog.push_back(record(10.7, 5.1, nan, 2));
    catalog.push_back(record(10.1, 5.9, 4.0, 3));
    catalog.push_back(record(10.5, 5.5, 6.5, 4));
    catalog.push_back(record(11.5, 5.5, 1.0, 5)); // another zone
    const auto work = catalog.createStarFieldData();
    ASSERT_TRUE(work);
    EXPECT_TRUE(work->stars.empty() && work->directions.empty() && work->planePositions.empty());
    // Declinations 5.1 to 5.9 give row 95. Of the four stars there, 6.0 and 4.0 pass in insertion
    // order; 6.5 is too faint and NaN fails the comparison.
    catalog.filterByMagnitude(Zone{10, 95}, 6.0, *work);
    ASSERT_EQ(work->stars.size(), 2u);
    EXPECT_EQ(work->stars[0].magnitude, 6.0);
    EXPECT_EQ(work->stars[1].magnitude, 4.0);
    catalog.filterByMagnitude(Zone{10, 95}, nan, *work); // appends, NaN limit passes nothing
    EXPECT_EQ(work->stars.size(), 2u);
    // The two stars already held plus 6.0, 4.0 and 6.5 make five; the NaN star stays out under a
    // high limit too.
    catalog.filterByMagnitude(Zone{10, 95}, 100, *work);
    EXPECT_EQ(work->stars.size(), 5u);
    EXPECT_THROW(catalog.filterByMagnitude(Zone{-1, 95}, 100, *work), std::out_of_range);
}

TEST(StarCatalog, TrimAndSupportedOperations)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Blanks and tabs are cut from the end only; leading ones stay.
    const Case cases[] = {{"Sirius \t ", "Sirius"}, {"  lead", "  lead"}, {" \t ", ""}, {"", ""}, {"a b", "a b"}};
    for (const Case& c : cases)
        EXPECT_EQ(StarCatalog::trim(c.in), c.out) << c.in;

    const Hipparcos311 catalog;
    EXPECT_TRUE(catalog.support(StarCatalog::SearchPosition));
    EXPECT_TRUE(catalog.support(StarCatalog::SearchMagnitude));
    EXPECT_FALSE(catalog.support(StarCatalog::SearchName));
    EXPECT_EQ(catalog.supportedOperations,
              (std::vector<StarCatalog::SearchOperation>{StarCatalog::SearchPosition, StarCatalog::SearchMagnitude}));
}

TEST(StarCatalog, BaseMagnitudeIsThePositionRecordsMagnitude)
{
    Hipparcos311 catalog;
    EXPECT_FALSE(catalog.getStarMagnitudeData(HIPStar{1}));
    EXPECT_FALSE(catalog.getStarNameData(HIPStar{1}));
    std::vector<StarNameData> names;
    catalog.getStarNameData(20.0, names);
    EXPECT_TRUE(names.empty());
}

TEST(StarNameData, TextFormPutsTheConstellationBeforeTheGreekLetter)
{
    const StarNameData sirius{"Sirius", "alf", "α", "CMA", "", HIPStar{32349}};
    std::ostringstream text;
    text << sirius;
    EXPECT_EQ(text.str(), "Sirius(alf,CMA,α,,HIP-32349)");
    std::ostringstream empty;
    empty << StarNameData{};
    // An unset star identifier prints as nothing, yet the four commas remain, so the positions of
    // the parts stay fixed.
    EXPECT_EQ(empty.str(), "(,,,,)");
}

} // namespace
} // namespace ambrix

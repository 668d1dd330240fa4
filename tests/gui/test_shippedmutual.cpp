// The shipped table of the mutual events of Jupiter's satellites over 2027,
// computed through the window's road: every row one event of the independent
// reference (reference/mutual_magnitudes_2027.inc, made by
// reference/make_mutual_magnitudes.py from the events of
// reference/skyfield_mutual_2027.inc), its combined magnitude, the change of
// it at the greatest phase and the flux drop as the satellites' magnitude laws
// and the disc overlap give them (for an eclipse the change is the light its
// flux drop takes from the eclipsed satellite), to the printed digits; and
// no row of Ganymede eclipsed by Io while Ganymede lies in Jupiter's shadow
// (on 2027-01-03 and 03-09).
#include "interface.h"
#include "menu.h"
#include "shippedtreesupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct MutualMagnitude {
    int type, eclipsed, eclipsing;
    double greatest;               // observer's JD TT
    double combined, change, drop; // magnitude, magnitude, fraction
};
const MutualMagnitude kReference[]{
#include "reference/mutual_magnitudes_2027.inc"
};

struct ShippedMutualFixture : guitest::ShippedTreeFixture {};

std::string columnOf(const Results& record, const std::string& prefix)
{
    for (const std::string& name : record.name)
        if (name.rfind(prefix, 0) == 0)
            return name;
    ADD_FAILURE() << "no column " << prefix;
    return prefix;
}

TEST_F(ShippedMutualFixture, CombinedMagnitudesAndFluxDropsOf2027AreTheReferences)
{
    QSettings().setValue("Interface/Language", "en");
    Interface window;
    const std::vector<QTreeWidgetItem*> leaves =
        guitest::leavesWhere(window, [](const std::string& name) { return name == "phen_sat_mutual_planet"; });
    ASSERT_EQ(leaves.size(), 1u);
    window.setStartDate(GregorianDateTT(2027, 1, 1, 0, 0, 0.0));
    window.setStopDate(GregorianDateTT(2028, 1, 1, 0, 0, 0.0));
    window.setEpochPreferences("TT", "1", "day");
    window.menu()->isoDateAction()->setChecked(true);
    const std::vector<Results> records = guitest::computeLeaf(window, leaves.front());
    ASSERT_EQ(records.size(), 1u);
    const Results& record = records.front();
    const std::string greatest = columnOf(record, "DateGreatest"), type = columnOf(record, "Phenomena"),
                      eclipsed = columnOf(record, "EclipsedSatellite"),
                      eclipsing = columnOf(record, "EclipsingSatellite"),
                      combined = columnOf(record, "CombinedMagnitude"), change = columnOf(record, "DeltaCombined"),
                      drop = columnOf(record, "DropNormalizedFlux");
    ASSERT_GT(record.table.size(), 50u);
    double worstCombined = 0, worstChange = 0, worstDrop = 0;
    std::size_t matched = 0, ganymedeByIo = 0, ganymedeUnlit = 0;
    for (const auto& row : record.table) {
        const double date = guitest::julianDayOfPrinted(row.at(greatest));
        const int kind = row.at(type) == "Eclipse" ? 0 : 1;
        // Io eclipsing Ganymede in Jupiter's shadow: 2027-01-03 23:27:43 to 23:34:32 and
        // 2027-03-09 13:33:35 to 13:55:47 UTC (greatest phases at these JD TT).
        if (kind == 0 && row.at(eclipsed) == "503" && row.at(eclipsing) == "501" &&
            (std::abs(date - 2461409.4807) < 0.01 || std::abs(date - 2461474.0735) < 0.01))
            ++ganymedeUnlit;
        const MutualMagnitude* found = nullptr;
        for (const MutualMagnitude& r : kReference)
            if (r.type == kind && r.eclipsed == std::stoi(row.at(eclipsed)) &&
                r.eclipsing == std::stoi(row.at(eclipsing)) && std::abs(date - r.greatest) < 0.01)
                found = &r;
        if (found == nullptr) {
            ADD_FAILURE() << "no reference event for " << row.at(type) << " " << row.at(eclipsed) << " by "
                          << row.at(eclipsing) << " at " << row.at(greatest);
            continue;
        }
        ++matched;
        const std::string where = row.at(type) + " " + row.at(eclipsed) + " by " + row.at(eclipsing) + " at " +
                                  row.at(greatest);
        ASSERT_FALSE(row.at(combined).empty()) << where;
        ASSERT_FALSE(row.at(change).empty()) << where;
        // Printed to 0.01 mag, 0.001 mag and 0.1 %; the differences of the two geometries
        // (light time, radii) stay below a tenth of the last digit.
        const double dCombined = std::stod(row.at(combined)) - found->combined;
        const double dChange = std::stod(row.at(change)) - found->change;
        const double dDrop = std::stod(row.at(drop)) - 100 * found->drop;
        worstCombined = std::max(worstCombined, std::abs(dCombined));
        worstChange = std::max(worstChange, std::abs(dChange));
        worstDrop = std::max(worstDrop, std::abs(dDrop));
        EXPECT_NEAR(dCombined, 0, 0.0051) << where << " " << row.at(combined) << " " << found->combined;
        EXPECT_NEAR(dChange, 0, 0.0006) << where << " " << row.at(change) << " " << found->change;
        EXPECT_NEAR(dDrop, 0, 0.1) << where << " " << row.at(drop) << " " << found->drop;
        // Ganymede eclipsed by Io on 2027-01-11, in sunlight: the umbra and penumbra
        // take 49.3 % of Ganymede's light, 0.375 mag of the pair's.
        if (kind == 0 && found->eclipsed == 503 && found->eclipsing == 501 &&
            std::abs(found->greatest - 2461416.593) < 0.01) {
            ++ganymedeByIo;
            EXPECT_EQ(row.at(drop), "49.3") << where;
            EXPECT_NEAR(std::stod(row.at(change)), 0.3746, 0.0011) << where;
        }
    }
    EXPECT_EQ(ganymedeByIo, 1u);
    EXPECT_EQ(ganymedeUnlit, 0u);
    EXPECT_EQ(matched, record.table.size());
    // And every event of the reference is a row.
    for (const MutualMagnitude& r : kReference) {
        bool shown = false;
        for (const auto& row : record.table)
            shown = shown || (std::abs(guitest::julianDayOfPrinted(row.at(greatest)) - r.greatest) < 0.01 &&
                              std::stoi(row.at(eclipsed)) == r.eclipsed && std::stoi(row.at(eclipsing)) == r.eclipsing);
        EXPECT_TRUE(shown) << r.type << " " << r.eclipsed << " by " << r.eclipsing << " at " << std::to_string(r.greatest);
    }
    RecordProperty("worstCombinedMagnitude", std::to_string(worstCombined));
    RecordProperty("worstMagnitudeChange", std::to_string(worstChange));
    RecordProperty("worstFluxDropPercent", std::to_string(worstDrop));
    std::printf("%zu events; worst differences: combined magnitude %.4f, change %.4f, flux drop %.3f %%\n", matched,
                worstCombined, worstChange, worstDrop);
}

} // namespace

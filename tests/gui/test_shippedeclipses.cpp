// The shipped eclipse and occultation tables: each leaf computes over
// 2024-2026 through the window's road in both languages with its type column
// translated; the solar eclipses on the Earth and the lunar eclipses are
// those of Astronomy Engine, its searches run at test time
// (tests/support/astronomyengine.h), at the printed second, and the eclipse of 2024-04-08 is not seen from the
// window's place (Paris) while that of 2025-03-29 is.
#include "astronomyengine.h"
#include "ephemeridetree.h"
#include "guitestsupport.h"
#include "interface.h"
#include "menu.h"
#include "shippedtreesupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Skyfield's lunar occultations seen from Paris in 2020-2029 (kind 0, value 1
// when the Sun-up rule keeps them), tests/tablegenerator/output/reference/.
struct SkyfieldListing {
    int kind, code;
    double whole, fraction, value;
};
const SkyfieldListing kSkyfieldListing[]{
#include "../tablegenerator/output/reference/listingreference.inc"
};

// The name of the first column whose name starts with prefix.
std::string columnOf(const Results& record, const std::string& prefix)
{
    for (const std::string& name : record.name)
        if (name.rfind(prefix, 0) == 0)
            return name;
    ADD_FAILURE() << "no column " << prefix;
    return "";
}

bool isEclipseTable(const std::string& name) { return name.rfind("ecl_", 0) == 0 || name.rfind("occ_", 0) == 0; }

struct ShippedEclipsesFixture : guitest::ShippedTreeFixture {};

TEST_F(ShippedEclipsesFixture, EveryEclipseTableComputesOverThreeYearsInBothLanguages)
{
    const std::map<std::string, std::set<std::string>> typeTexts = {
        {"en", {"Partial", "Total", "Annular", "Hybrid", "Penumbral", "Total penumbral", "Total, not central",
                "Annular, not central", "Hybrid, not central", "None"}},
        {"fr", {"Partielle", "Totale", "Annulaire", "Hybride", "Par la pénombre", "Totale par la pénombre",
                "Totale non centrale", "Annulaire non centrale", "Hybride non centrale", "Aucune"}}};
    ambrix::test::NumberRows solar, lunar;
    ASSERT_TRUE(ambrix::test::astronomyEngineEclipses("solar", 2024, 2026, 2, solar));
    ASSERT_TRUE(ambrix::test::astronomyEngineEclipses("lunar", 2024, 2026, 5, lunar));
    std::vector<double> solarPeaks, lunarPeaks;
    for (const auto& e : solar)
        solarPeaks.push_back(e[0]);
    for (const auto& e : lunar)
        lunarPeaks.push_back(e[0]);
    ASSERT_EQ(solarPeaks.size(), 6u);
    ASSERT_EQ(lunarPeaks.size(), 6u);
    for (const char* language : {"en", "fr"}) {
        QSettings().setValue("Interface/Language", language);
        Interface window;
        const std::vector<QTreeWidgetItem*> leaves = guitest::leavesWhere(window, isEclipseTable);
        // Three tables of the Sun, one of the Moon, the occultations of seven planets and their
        // listing.
        ASSERT_EQ(leaves.size(), 12u) << language;
        window.setStartDate(GregorianDateTT(2024, 1, 1, 0, 0, 0.0));
        window.setStopDate(GregorianDateTT(2026, 12, 31, 0, 0, 0.0));
        window.setEpochPreferences("TT", "1", "day");
        window.menu()->isoDateAction()->setChecked(true);
        for (QTreeWidgetItem* leaf : leaves) {
            const EphemerideTreeItemData item = leaf->data(0, Qt::UserRole).value<EphemerideTreeItemData>();
            const std::string where = std::string(language) + " " + item.tableName + " " + std::to_string(item.id);
            const std::vector<Results> records = guitest::computeLeaf(window, leaf);
            ASSERT_EQ(records.size(), 1u) << where;
            const Results& record = records.front();
            ASSERT_EQ(record.name.size(), record.header.size() + 1) << where;
            if (item.tableName == "ecl_solar_visibility_geocentric") {
                ASSERT_EQ(record.table.size(), 6u) << where;
                const std::string date = columnOf(record, "Date"), seen = columnOf(record, "Visibility");
                std::map<long, std::string> byDay;
                for (const auto& row : record.table)
                    byDay[std::lround(guitest::julianDayOfPrinted(row.at(date)))] = row.at(seen);
                EXPECT_EQ(byDay.at(2460409), "0") << where; // 2024-04-08
                EXPECT_EQ(byDay.at(2460764), "1") << where; // 2025-03-29
                continue;
            }
            if (item.tableName == "occ_listing_planets_moon") {
                // Saturn on 2024-08-21 and 2025-01-04, the bodies by their names.
                const std::string occulting = columnOf(record, "Occulting"), occulted = columnOf(record, "Occulted");
                ASSERT_EQ(record.table.size(), 2u) << where;
                for (const auto& row : record.table) {
                    EXPECT_EQ(row.at(occulting), language == std::string("en") ? "Moon" : "Lune") << where;
                    EXPECT_EQ(row.at(occulted), language == std::string("en") ? "Saturn" : "Saturne") << where;
                }
                continue;
            }
            const std::string type = columnOf(record, "Type");
            for (const auto& row : record.table)
                EXPECT_EQ(typeTexts.at(language).count(row.at(type)), 1u) << where << " " << row.at(type);
            const std::vector<double>* peaks = item.tableName == "ecl_solar_geocentric"   ? &solarPeaks
                                               : item.tableName == "ecl_lunar_topocentric" ? &lunarPeaks
                                                                                            : nullptr;
            if (peaks == nullptr)
                continue;
            ASSERT_EQ(record.table.size(), peaks->size()) << where;
            const std::string greatest = columnOf(record, "Greatest-Date");
            for (std::size_t k = 0; k < peaks->size(); ++k)
                EXPECT_NEAR((guitest::julianDayOfPrinted(record.table[k].at(greatest)) - (*peaks)[k]) * 86400, 0,
                            item.tableName == "ecl_solar_geocentric" ? 15.5 : 60.5)
                    << where << " " << record.table[k].at(greatest);
        }
    }
}

TEST_F(ShippedEclipsesFixture, PlanetOccultationListingOfADecadeIsSkyfields)
{
    // The window's first-start place (Paris Observatory, 2 km from the
    // reference's Paris) over 2020-2029: the occultations of Venus to Saturn
    // are those that Skyfield finds and the Sun-up rule keeps, P1 at the
    // within 2 s.
    QSettings().setValue("Interface/Language", "en");
    Interface window;
    const std::vector<QTreeWidgetItem*> leaves = guitest::leavesWhere(
        window, [](const std::string& name) { return name == "occ_listing_planets_moon"; });
    ASSERT_EQ(leaves.size(), 1u);
    window.setStartDate(GregorianDateTT(2020, 1, 1, 0, 0, 0.0));
    window.setStopDate(GregorianDateTT(2029, 12, 31, 0, 0, 0.0));
    window.setEpochPreferences("TT", "1", "day");
    window.menu()->isoDateAction()->setChecked(true);
    const std::vector<Results> records = guitest::computeLeaf(window, leaves.front());
    ASSERT_EQ(records.size(), 1u);
    const Results& record = records.front();
    const std::string p1 = columnOf(record, "P1-Date"), occulted = columnOf(record, "Occulted");
    const std::map<std::string, int> codes = {{"Venus", 299}, {"Mars", 499}, {"Jupiter", 599}, {"Saturn", 699}};
    std::vector<std::pair<int, double>> listed;
    for (const auto& row : record.table)
        if (codes.count(row.at(occulted)) != 0)
            listed.emplace_back(codes.at(row.at(occulted)), guitest::julianDayOfPrinted(row.at(p1)));
    std::vector<std::pair<int, double>> expected;
    for (const SkyfieldListing& r : kSkyfieldListing)
        if (r.kind == 0 && r.value == 1 && r.code >= 299 && r.code <= 699 && r.code % 100 == 99)
            expected.emplace_back(r.code, r.whole + r.fraction);
    ASSERT_EQ(expected.size(), 3u);
    ASSERT_EQ(listed.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(listed[k].first, expected[k].first) << k;
        EXPECT_NEAR((listed[k].second - expected[k].second) * 86400, 0, 2.0) << k; // measured: 1.6 s at most
    }
}

} // namespace

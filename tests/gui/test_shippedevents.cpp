// The shipped event tables (moon phases, equinoxes and solstices, planetary
// phenomena, extrema and nodes, the extrema of the equation of time): each
// leaf computes over 2024 through the window's road in both languages, its
// phenomenon column translated, its dates inside the year, the counts that
// the year holds, and the 2024 phases and seasons as Skyfield's
// (tests/phenomena/reference/) to the printed second; the phenomena and the
// mutual events of Jupiter's satellites as their references.
#include "../phenomena/satellites/galileanreference.h"

#include "appenvironment.h"
#include "ephemeridetree.h"
#include "guitestsupport.h"
#include "helper.h"
#include "interface.h"
#include "menu.h"
#include "shippedtreesupport.h"
#include "startup.h"

#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct ReferenceEvent {
    double whole, fraction;
    int kind;
};
const std::vector<ReferenceEvent> kSkyfieldMoonPhases{
#include "../phenomena/reference/moonphasesreference.inc"
};
const std::vector<ReferenceEvent> kSkyfieldSeasons{
#include "../phenomena/reference/seasonsreference.inc"
};

// The printed dates of a 2024 table against the reference events of 2024,
// one to one and within the printed second.
void expectAsReference(const std::vector<std::string>& printed, const std::vector<ReferenceEvent>& all,
                       const std::string& where)
{
    std::vector<double> reference;
    for (const auto& e : all)
        if (e.whole + e.fraction >= 2460310.5 && e.whole + e.fraction < 2460675.5)
            reference.push_back(e.whole + e.fraction);
    ASSERT_EQ(printed.size(), reference.size()) << where;
    for (std::size_t i = 0; i < printed.size(); ++i)
        EXPECT_NEAR((guitest::julianDayOfPrinted(printed[i]) - reference[i]) * 86400.0, 0.0, 0.6) << where << " " << printed[i];
}

struct ShippedEventsFixture : guitest::ShippedTreeFixture {};

bool isEventTable(const std::string& name)
{
    return name.rfind("phen_", 0) == 0 || name == "time_equation_of_time_extrema";
}

std::vector<QTreeWidgetItem*> eventLeaves(Interface& window) { return guitest::leavesWhere(window, isEventTable); }

// The results of the one leaf of a table, computed over [start, stop] in TT
// with a step of one day and ISO dates.
Results computeOnlyLeaf(Interface& window, const std::string& table, const GregorianDateTT& start,
                        const GregorianDateTT& stop)
{
    const std::vector<QTreeWidgetItem*> leaves =
        guitest::leavesWhere(window, [&](const std::string& name) { return name == table; });
    EXPECT_EQ(leaves.size(), 1u) << table;
    window.setStartDate(start);
    window.setStopDate(stop);
    window.setEpochPreferences("TT", "1", "day");
    window.menu()->isoDateAction()->setChecked(true);
    const std::vector<Results> records = leaves.empty() ? std::vector<Results>{}
                                                        : guitest::computeLeaf(window, leaves.front());
    EXPECT_EQ(records.size(), 1u) << table;
    return records.empty() ? Results{} : records.front();
}

TEST_F(ShippedEventsFixture, EveryEventTableComputesOverAYearInBothLanguages)
{
    // The translated texts of each language, by the engine's text.
    const std::map<std::string, std::map<std::string, std::string>> texts = {
        {"en", {{"SuperiorConjunction", "Superior conjunction"}, {"Opposition", "Opposition"},
                {"AscendingNode", "Ascending node"}, {"MaximalDistance", "Maximum distance"},
                {"FullMoon", "Full moon"}, {"SummerSolstice", "June solstice"}}},
        {"fr", {{"SuperiorConjunction", "Conjonction supérieure"}, {"Opposition", "Opposition"},
                {"AscendingNode", "Nœud ascendant"}, {"MaximalDistance", "Distance maximale"},
                {"FullMoon", "Pleine lune"}, {"SummerSolstice", "Solstice de juin"}}}};
    for (const char* language : {"en", "fr"}) {
        QSettings().setValue("Interface/Language", language);
        Interface window;
        const std::vector<QTreeWidgetItem*> leaves = eventLeaves(window);
        // Planetary phenomena: 2 x 5 + 5 x 6; extrema and nodes: 3 + 2 x 3 + 2 + 5 x 3; the equation
        // of time; the two tables of phases; the seasons of six planets; the phenomena of Jupiter's
        // satellites and their mutual events; the conjunctions of each satellite with the planet.
        ASSERT_EQ(leaves.size(), 40u + 26u + 1u + 2u + 6u + 2u + 4u) << language;
        window.setStartDate(GregorianDateTT(2024, 1, 1, 0, 0, 0.0));
        window.setStopDate(GregorianDateTT(2024, 12, 31, 0, 0, 0.0));
        window.setEpochPreferences("TT", "1", "day");
        window.menu()->isoDateAction()->setChecked(true);
        std::set<std::string> shown;
        std::map<std::string, std::size_t> rowsOf;
        std::map<std::string, std::vector<std::string>> datesOf;
        for (QTreeWidgetItem* leaf : leaves) {
            const EphemerideTreeItemData item = leaf->data(0, Qt::UserRole).value<EphemerideTreeItemData>();
            const std::string where = std::string(language) + " " + item.tableName + " " + std::to_string(item.id);
            const std::vector<Results> records = guitest::computeLeaf(window, leaf);
            ASSERT_EQ(records.size(), 1u) << where;
            const Results& record = records.front();
            ASSERT_EQ(record.name.size(), record.header.size() + 1) << where;
            rowsOf[item.tableName + " " + std::to_string(item.id)] = record.table.size();
            const std::string& eventDate = record.name[1];
            const bool noBody = item.tableName == "time_equation_of_time_extrema" ||
                                item.tableName.rfind("phen_moon_phases", 0) == 0 || item.tableName == "phen_seasons";
            const std::string& phenomenon = record.name[noBody ? 2 : 3];
            for (const auto& row : record.table) {
                const std::string& date = row.at(eventDate);
                ASSERT_EQ(date.size(), 19u) << where << " '" << date << "'";
                EXPECT_EQ(date.substr(0, 4), "2024") << where;
                const std::string& text = row.at(phenomenon);
                EXPECT_FALSE(text.empty()) << where;
                shown.insert(text);
                datesOf[item.tableName + " " + std::to_string(item.id)].push_back(date);
                if (item.tableName == "phen_moon_phases_distance") {
                    const double km = std::stod(row.at(record.name.back()));
                    EXPECT_GT(km, 356000.0) << where;
                    EXPECT_LT(km, 407000.0) << where;
                }
            }
        }
        for (const auto& [engineText, translated] : texts.at(language))
            EXPECT_EQ(shown.count(translated), 1u) << language << " " << engineText;
        // Counts of 2024: Jupiter's one opposition, Mercury's six to seven
        // greatest elongations, thirteen to fourteen lunar perigees and
        // apogees each, the four extrema of the equation of time.
        EXPECT_EQ(rowsOf.at("phen_opposition_sun 599"), 1u);
        EXPECT_GE(rowsOf.at("phen_elongation_sun 199"), 6u);
        EXPECT_LE(rowsOf.at("phen_elongation_sun 199"), 7u);
        EXPECT_GE(rowsOf.at("phen_moon_apsides 301"), 26u);
        EXPECT_LE(rowsOf.at("phen_moon_apsides 301"), 28u);
        EXPECT_EQ(rowsOf.at("time_equation_of_time_extrema -1"), 4u);
        // The Earth's perihelion of 2024-01-03 and aphelion of 07-05.
        EXPECT_EQ(rowsOf.at("phen_helio_distance 399"), 2u);
        // The phases and seasons of 2024 as Skyfield's, to the printed second (TT).
        expectAsReference(datesOf.at("phen_moon_phases -1"), kSkyfieldMoonPhases, language);
        expectAsReference(datesOf.at("phen_moon_phases_distance -1"), kSkyfieldMoonPhases, language);
        expectAsReference(datesOf.at("phen_seasons 399"), kSkyfieldSeasons, language);
        // Mars's seasons, 142 to 199 days apart.
        EXPECT_GE(rowsOf.at("phen_seasons 499"), 2u);
        EXPECT_LE(rowsOf.at("phen_seasons 499"), 3u);
    }
}

// Skyfield's mutual events of the Galilean satellites seen from the geocentre,
// 2021-03-01 to 2021-06-02 (tests/astro/satmutual/reference/, naming the
// command that made it).
struct SkyfieldMutual {
    int type, eclipsed, eclipsing;
    double greatest, begin, end, drop;
};
const SkyfieldMutual kSkyfieldMutual[]{
#include "../astro/satmutual/reference/skyfield_mutual.inc"
};

TEST_F(ShippedEventsFixture, MutualEventsOfJupitersSatellitesAreSkyfieldsInBothLanguages)
{
    const std::map<std::string, std::map<int, std::string>> typeTexts = {{"en", {{0, "Eclipse"}, {1, "Occultation"}}},
                                                                         {"fr", {{0, "Éclipse"}, {1, "Occultation"}}}};
    const std::map<std::string, std::set<std::string>> subTypeTexts = {
        {"en", {"Penumbral", "Partial", "Total", "Annular"}},
        {"fr", {"Par la pénombre", "Partielle", "Totale", "Annulaire"}}};
    // The events with their greatest phase in 2021-03-10 .. 2021-05-20, away from the span's edges.
    constexpr double kFrom = 2459283.5, kTo = 2459354.5;
    for (const char* language : {"en", "fr"}) {
        QSettings().setValue("Interface/Language", language);
        Interface window;
        const Results record = computeOnlyLeaf(window, "phen_sat_mutual_planet", GregorianDateTT(2021, 3, 9, 0, 0, 0.0),
                                               GregorianDateTT(2021, 5, 22, 0, 0, 0.0));
        ASSERT_EQ(record.name.size(), record.header.size() + 1);
        const auto column = [&](const std::string& prefix) {
            for (const std::string& name : record.name)
                if (name.rfind(prefix, 0) == 0)
                    return name;
            ADD_FAILURE() << "no column " << prefix;
            return std::string();
        };
        const std::string greatest = column("DateGreatest"), begin = column("DateBegin"), end = column("DateEnd"),
                          type = column("Phenomena"), subType = column("SubType"),
                          eclipsed = column("EclipsedSatellite"), eclipsing = column("EclipsingSatellite"),
                          drop = column("DropNormalizedFlux");
        std::size_t inSpan = 0;
        double worst = 0;
        for (const auto& row : record.table) {
            EXPECT_EQ(subTypeTexts.at(language).count(row.at(subType)), 1u) << language << " '" << row.at(subType) << "'";
            if (guitest::julianDayOfPrinted(row.at(greatest)) < kFrom ||
                guitest::julianDayOfPrinted(row.at(greatest)) >= kTo)
                continue;
            ++inSpan;
            int found = 0;
            for (const SkyfieldMutual& r : kSkyfieldMutual) {
                if (row.at(type) != typeTexts.at(language).at(r.type) || std::stoi(row.at(eclipsed)) != r.eclipsed ||
                    std::stoi(row.at(eclipsing)) != r.eclipsing ||
                    std::abs(guitest::julianDayOfPrinted(row.at(greatest)) - r.greatest) > 0.01)
                    continue;
                ++found;
                // The engine's own bounds to Skyfield (the greatest phase within 0.03 s, the contacts
                // within 5 s) plus half the printed second (the dates are rounded).
                const double seconds = (guitest::julianDayOfPrinted(row.at(greatest)) - r.greatest) * 86400;
                worst = std::max(worst, std::abs(seconds));
                EXPECT_NEAR(seconds, 0, 1.0);
                EXPECT_NEAR((guitest::julianDayOfPrinted(row.at(begin)) - r.begin) * 86400, 0, 6.0);
                EXPECT_NEAR((guitest::julianDayOfPrinted(row.at(end)) - r.end) * 86400, 0, 6.0);
                // The drop in percent, printed to 0.1.
                EXPECT_NEAR(std::stod(row.at(drop)), 100 * r.drop, 1.05) << row.at(drop);
            }
            EXPECT_EQ(found, 1) << language << " " << row.at(type) << " " << row.at(eclipsed) << " by "
                                << row.at(eclipsing) << " at " << row.at(greatest);
        }
        std::size_t expected = 0;
        for (const SkyfieldMutual& r : kSkyfieldMutual)
            expected += r.greatest >= kFrom && r.greatest < kTo;
        EXPECT_GT(expected, 50u);
        EXPECT_EQ(inSpan, expected) << language;
        RecordProperty(std::string("worstGreatestSeconds_") + language, std::to_string(worst));
    }
}

// The ray-geometry phenomena of the Galilean satellites (tests/phenomena/
// satellites/reference/, naming the command that made it) in [from, to) (TDB).
struct ReferencePhenomenon {
    std::string code;
    int satellite;
    double date;
};

std::vector<ReferencePhenomenon> galileanPhenomena(double from, double to)
{
    std::vector<ReferencePhenomenon> events;
    for (const ambrix::test::GalileanReferenceEvent& e : ambrix::test::readGalileanPhenomena())
        if (e.whole + e.fraction >= from && e.whole + e.fraction < to)
            events.push_back({e.code, e.satellite, e.whole + e.fraction});
    return events;
}

// January 2024 in both languages: the satellites shown by name and the
// phenomena by their translated texts, every row one phenomenon of the
// reference within 2 s (the engine's 0.3 s and the printed second), Io's
// eclipses (its reappearances: the disappearances happen behind the disc)
// all there.
TEST_F(ShippedEventsFixture, PhenomenaOfJupitersSatellitesAreTheReferencesInBothLanguages)
{
    const std::map<std::string, std::map<std::string, int>> satellites = {
        {"en", {{"Io", 501}, {"Europa", 502}, {"Ganymede", 503}, {"Callisto", 504}}},
        {"fr", {{"Io", 501}, {"Europe", 502}, {"Ganymède", 503}, {"Callisto", 504}}}};
    const std::map<std::string, std::map<std::string, std::string>> codes = {
        {"en",
         {{"Eclipse, disappearance", "ECD"}, {"Eclipse, reappearance", "ECR"},
          {"Occultation, disappearance", "OCD"}, {"Occultation, reappearance", "OCR"}, {"Transit, ingress", "TRI"},
          {"Transit, egress", "TRE"}, {"Shadow transit, ingress", "SHI"}, {"Shadow transit, egress", "SHE"}}},
        {"fr",
         {{"Éclipse, disparition", "ECD"}, {"Éclipse, réapparition", "ECR"}, {"Occultation, disparition", "OCD"},
          {"Occultation, réapparition", "OCR"}, {"Passage, entrée", "TRI"}, {"Passage, sortie", "TRE"},
          {"Passage de l'ombre, entrée", "SHI"}, {"Passage de l'ombre, sortie", "SHE"}}}};
    // 2024-01-01 to 2024-02-01 (TT), the phenomena 2 s inside it.
    constexpr double kFrom = 2460310.5, kTo = 2460341.5, kEdge = 2.0 / 86400;
    const std::vector<ReferencePhenomenon> reference = galileanPhenomena(kFrom + kEdge, kTo - kEdge);
    std::size_t ioEclipses = 0;
    for (const ReferencePhenomenon& e : reference)
        ioEclipses += e.satellite == 501 && (e.code == "ECD" || e.code == "ECR");
    ASSERT_EQ(ioEclipses, 18u);
    for (const char* language : {"en", "fr"}) {
        QSettings().setValue("Interface/Language", language);
        Interface window;
        const Results record = computeOnlyLeaf(window, "phen_sat_phenomena_planet",
                                               GregorianDateTT(2024, 1, 1, 0, 0, 0.0),
                                               GregorianDateTT(2024, 2, 1, 0, 0, 0.0));
        ASSERT_EQ(record.name.size(), 4u);
        std::vector<ReferencePhenomenon> shown;
        for (const auto& row : record.table) {
            const std::string& satellite = row.at(record.name[2]);
            const std::string& phenomenon = row.at(record.name[3]);
            ASSERT_EQ(satellites.at(language).count(satellite), 1u) << language << " '" << satellite << "'";
            ASSERT_EQ(codes.at(language).count(phenomenon), 1u) << language << " '" << phenomenon << "'";
            const double date = guitest::julianDayOfPrinted(row.at(record.name[1]));
            if (date >= kFrom + kEdge && date < kTo - kEdge)
                shown.push_back({codes.at(language).at(phenomenon), satellites.at(language).at(satellite), date});
        }
        ASSERT_EQ(shown.size(), reference.size()) << language;
        std::size_t ioShown = 0;
        double worst = 0;
        for (const ReferencePhenomenon& e : reference) {
            int found = 0;
            for (const ReferencePhenomenon& s : shown)
                if (s.code == e.code && s.satellite == e.satellite && std::abs(s.date - e.date) * 86400 < 2.0) {
                    ++found;
                    worst = std::max(worst, std::abs(s.date - e.date) * 86400);
                }
            EXPECT_EQ(found, 1) << language << " " << e.code << " " << e.satellite << " " << e.date;
            ioShown += found == 1 && e.satellite == 501 && (e.code == "ECD" || e.code == "ECR");
        }
        EXPECT_EQ(ioShown, ioEclipses) << language;
        RecordProperty(std::string("worstSeconds_") + language, std::to_string(worst));
    }
}

TEST_F(ShippedEventsFixture, SatelliteConjunctionsFollowTheSynodicPeriods)
{
    // Over January 2024 each satellite meets the planet's centre twice a
    // synodic period, superior and inferior conjunctions in turn; the
    // satellites' orbits lie within 0.5 degree of the planet's equator and the
    // Earth within 4 degrees of it, so at a conjunction the satellite stands
    // within 0.07 of its orbital radius (at most 600 arcseconds for Callisto)
    // from the centre: Io within 10 arcseconds.
    const std::map<int, double> synodicDays = {{501, 1.76986}, {502, 3.55409}, {503, 7.16639}, {504, 16.75355}};
    for (const char* language : {"en", "fr"}) {
        QSettings().setValue("Interface/Language", language);
        Interface window;
        const std::vector<QTreeWidgetItem*> leaves = guitest::leavesWhere(
            window, [](const std::string& name) { return name == "phen_sat_conjunctions_planet"; });
        ASSERT_EQ(leaves.size(), 4u);
        window.setStartDate(GregorianDateTT(2024, 1, 1, 0, 0, 0.0));
        window.setStopDate(GregorianDateTT(2024, 2, 1, 0, 0, 0.0));
        window.setEpochPreferences("TT", "1", "day");
        window.menu()->isoDateAction()->setChecked(true);
        const std::string superior = language == std::string("en") ? "Superior conjunction" : "Conjonction supérieure";
        const std::string inferior = language == std::string("en") ? "Inferior conjunction" : "Conjonction inférieure";
        std::map<int, std::vector<std::pair<double, std::string>>> bySatellite;
        for (QTreeWidgetItem* leaf : leaves) {
            const std::vector<Results> records = guitest::computeLeaf(window, leaf);
            ASSERT_EQ(records.size(), 1u);
            const Results& record = records.front();
            ASSERT_EQ(record.name.size(), 5u);
            for (const auto& row : record.table) {
                const int satellite = std::stoi(row.at(record.name[2]));
                const std::string& phenomenon = row.at(record.name[3]);
                EXPECT_TRUE(phenomenon == superior || phenomenon == inferior) << phenomenon;
                if (satellite == 501) {
                    EXPECT_LT(std::stod(row.at(record.name[4])), 10.0) << row.at(record.name[1]);
                }
                bySatellite[satellite].emplace_back(guitest::julianDayOfPrinted(row.at(record.name[1])), phenomenon);
            }
        }
        for (const auto& [satellite, days] : synodicDays) {
            const auto& events = bySatellite[satellite];
            const std::size_t halves = static_cast<std::size_t>(31.0 / (days / 2));
            EXPECT_GE(events.size(), halves) << satellite;
            EXPECT_LE(events.size(), halves + 1) << satellite;
            for (std::size_t k = 1; k < events.size(); ++k) {
                EXPECT_NE(events[k].second, events[k - 1].second) << satellite << " " << k;
                // Half a synodic period, within the eccentricities' and the perturbations' share.
                EXPECT_NEAR(events[k].first - events[k - 1].first, days / 2, 0.03 * days) << satellite << " " << k;
            }
        }
    }
}

} // namespace

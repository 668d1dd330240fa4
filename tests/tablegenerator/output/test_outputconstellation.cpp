// The constellation output and the engine's constellation lookups on the
// shipped J2000 boundary file, against Skyfield's constellation map of the
// B1875 boundaries (constellationdirections.inc, constellationsun2024.inc);
// directions within 30 arcseconds of a boundary are left out, since the file's
// J2000 points joined by straight lines in right ascension and declination
// depart from the precessed B1875 boundaries by up to about 24 arcseconds.
#include "constellationengine.h"
#include "requestsupport.h"

#include "base/execution.h"
#include "base/starposdata.h"
#include "data/constellationboundaryprovider.h"
#include "tablegenerator/output/outputconstellation.h"
#include "tablegenerator/tablegenerator.h"
#include "tablegenerator/tablegeneratorfactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::ResultCell;
using tablegenerator::VectorDates;
using tablegenerator::VectorResultComputation;
using Direction = PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>;

// ra and dec go unconverted into contains() and Direction, so the table has to be in radians with
// ra in [0, 2 pi). A nonzero nearBoundary only drops the comparison with name; such a row must
// still lie in exactly one polygon.
struct DirectionReference {
    double ra, dec;
    const char* name;
    int nearBoundary;
};
const DirectionReference kDirections[] = {
#include "reference/constellationdirections.inc"
};

// tt is a Julian date in TT, the form in which constellationRequest() announces its dates to the
// table generator.
struct SunReference {
    double tt;
    const char* name;
    int nearBoundary;
};
const SunReference kSun[] = {
#include "reference/constellationsun2024.inc"
};

// Built on the first call and then shared by the tests, so they must not change it. Tests ask for
// it only after ASSERT_SHARED_DATA, which keeps the engine from being built before that check.
Ambrix& engine()
{
    static std::unique_ptr<Ambrix> shared = constellationEngine(true);
    return *shared;
}

// Skyfield's map names the constellation once for Serpens.
std::string asMapName(std::string name)
{
    // Applied to the engine's name only; the reference tables already hold "SER". Other names pass
    // through unchanged.
    if (name == "SER1" || name == "SER2")
        return "SER";
    return name;
}

TEST(ConstellationOutput, RandomDirectionsLieInExactlyOneConstellationAsSkyfieldSays)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto& provider = engine().getDataManager().getProvider<ConstellationBoundaryProvider>();
    int compared = 0, skipped = 0;
    for (const DirectionReference& d : kDirections) {
        SCOPED_TRACE(std::to_string(d.ra) + " " + std::to_string(d.dec));
        // Every polygon holding the direction (longitude in [0, 2 pi)).
        std::vector<std::string> holders;
        // The search does not stop at the first hit: a gap between polygons gives no holder and an
        // overlap gives two, and both fail the size check. That check also protects the
        // dereference of begin() further down.
        for (const auto& [name, polygon] : provider.getPolygons())
            if (ConstellationBoundaryProvider::contains(polygon, d.ra, d.dec))
                holders.push_back(name);
        ASSERT_EQ(holders.size(), 1u);
        const std::string name = engine().getConstellationShortNameFromPosition(Direction(d.ra, d.dec));
        // The engine must agree with this search even close to a boundary, since both use the same
        // polygons; only the comparison with Skyfield needs the nearBoundary exception.
        EXPECT_EQ(name, *holders.begin());
        if (d.nearBoundary) {
            ++skipped;
            continue;
        }
        ++compared;
        EXPECT_EQ(asMapName(name), d.name);
    }
    // Each direction is counted in one of the two counters, so the sum fixes the size of the
    // table. Fewer than 60 skipped means that over 99 percent of the 6000 directions are really
    // compared.
    EXPECT_EQ(compared + skipped, 6000);
    EXPECT_LT(skipped, 60);
}

// One table part of the Constellation output for target at the dates.
std::string constellationRequest(const std::string& target, const std::string& frame, const std::string& observer,
                                 const std::vector<double>& dates)
{
    // target is pasted as a complete key and value, such as "id": [301], and observer as bare
    // JSON, so that it can be the number 399 or an object. Only frame gets its quotes here.
    return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference", "Aberration-LightTime-Newton"], "aliasModels": {},
        "setDate": {"value": [)" + jsonDates(dates) + R"(], "unit": "JD", "timescale": "TT"},
        "outputFormat": {"date": "JD"},
        "table": {)" + target + R"(, "content": [{"frame": ")" + frame + R"(", "observer": )" + observer +
           R"(, "output": [{"type": "Constellation"}]}]}})";
}

std::vector<std::string> texts(const TableGenerator::Result& result)
{
    // The date column comes first and the constellation is the only output requested, so the last
    // column is the one wanted. std::get throws if a cell holds anything but text.
    std::vector<std::string> out;
    for (const ResultCell& cell : result.columns.back())
        out.push_back(std::get<std::string>(cell));
    return out;
}

std::vector<std::string> computeTexts(Ambrix& eng, const std::string& request)
{
    return texts(computeRequest(eng, request));
}

TEST(ConstellationOutput, SunThrough2024AgreesWithSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    std::vector<double> dates;
    // The dates keep the order of kSun, so names[i] belongs to kSun[i]; the size check below
    // guards that index.
    for (const SunReference& s : kSun)
        dates.push_back(s.tt);
    const auto names = computeTexts(engine(), constellationRequest(R"("id": [10])", "BCRF", "399", dates));
    ASSERT_EQ(names.size(), std::size(kSun));
    std::set<std::string> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Dates near a boundary count here too, although their names are not compared. The set
        // holds the engine's own names, so SER1 and SER2 would be two entries.
        seen.insert(names[i]);
        // Four characters are needed for SER1 and SER2; the other abbreviations have three.
        EXPECT_LE(names[i].size(), 4u);
        if (!kSun[i].nearBoundary) {
            EXPECT_EQ(asMapName(names[i]), kSun[i].name) << kSun[i].tt;
        }
    }
    // The thirteen of the ecliptic, Ophiuchus included.
    EXPECT_EQ(seen.size(), 13u);
    EXPECT_EQ(seen.count("OPH"), 1u);
}

TEST(ConstellationOutput, ObserverFrameAndParallelSwitchDoNotChangeTheTexts)
{
    ASSERT_SHARED_DATA(de405Spk());
    std::vector<double> dates;
    // The number of dates grows with the concurrency, so that a parallel run has some thirty dates
    // for each thread: a concurrency of 8 gives 30 * 8 + 5 = 245.
    const std::size_t count =
        30 * static_cast<std::size_t>(std::max(2, static_cast<int>(execution::getConcurrency()))) + 5;
    for (std::size_t i = 0; i < count; ++i)
        dates.push_back(2460310.5 + 0.2 * static_cast<double>(i));
    // The reference for the three comparisons below, computed with the parallel engine.
    const auto geocentric = computeTexts(engine(), constellationRequest(R"("id": [301])", "BCRF", "399", dates));
    ASSERT_EQ(geocentric.size(), count);
    const char* site = R"({"body": 399, "longitude": "2.5", "latitude": "48", "altitude": "0.1",
        "celestiodeticFrame": "WGS84"})";
    // Seen from a site on the ground the Moon is displaced by up to about a degree. Texts equal to
    // the geocentric ones mean that neither this parallax nor the local frame enters the lookup.
    EXPECT_EQ(computeTexts(engine(), constellationRequest(R"("id": [301])", "LocalCelestiodeticENU", site, dates)),
              geocentric);
    // The boundaries are in BCRF, so ecliptic coordinates of the request's frame must not reach
    // the polygons.
    EXPECT_EQ(computeTexts(engine(), constellationRequest(R"("id": [301])", "EclipticJ2000", R"({"observatoryCode": "000"})", dates)),
              geocentric);
    // The two policy checks make sure that one run is sequential and the other parallel; without
    // them the equality could compare the same path with itself.
    const auto sequentialEngine = constellationEngine(false);
    ASSERT_FALSE(sequentialEngine->getParallelPolicy().has_value());
    ASSERT_TRUE(engine().getParallelPolicy().has_value());
    EXPECT_EQ(computeTexts(*sequentialEngine, constellationRequest(R"("id": [301])", "BCRF", "399", dates)),
              geocentric);
    // The Moon passes the zodiac about four times in these 90 days.
    EXPECT_GE(std::set<std::string>(geocentric.begin(), geocentric.end()).size(), 12u);
}

TEST(ConstellationOutput, ObserverRuleEmptyListsAndFailures)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(engine());
    const tablegenerator::BoundDates bounds{JulianDay<double, TT>({2460310.0, 0.5}, TT()),
                                            JulianDay<double, TT>({2460310.0, 0.5}, TT())};
    const VectorDates one{bounds.first};
    const std::string rule = "The observer for the position of a body in a constellation should be 399 (Earth)";
    const tablegenerator::OutputConstellation output;
    for (const Observer& observer : {Observer(NaifIdBody(10), Frame(BCRF{})), Observer(NaifIdBody(301), Frame(BCRF{}))}) {
        // The empty list is refused as well, so the observer is checked before the dates are
        // looked at.
        for (const VectorDates& dates : {VectorDates{}, one}) {
            VectorResultComputation result;
            EXPECT_EQ(errorOf([&] { output.vcomputeobs(engine(), dates, bounds, Place(NaifIdBody(499)), observer,
                                                       models, result); }),
                      rule);
            // A refused call must leave the caller's result as it was, without a half-made column.
            EXPECT_TRUE(result.columns.empty());
        }
    }
    // Without a boundary provider: an empty list still succeeds, a date fails.
    const auto bare = constellationEngine(true, false);
    const AppliedModel bareModels = modelsOf(*bare);
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    VectorResultComputation empty;
    // With no dates the missing provider is not noticed: the call appends its one column, without
    // cells but with its invalidCell already set.
    output.vcomputeobs(*bare, {}, bounds, Place(NaifIdBody(499)), geocentre, bareModels, empty);
    ASSERT_EQ(empty.columns.size(), 1u);
    EXPECT_TRUE(empty.columns[0].cells.empty());
    EXPECT_EQ(std::get<std::string>(empty.columns[0].invalidCell), "...");
    VectorResultComputation failed;
    EXPECT_EQ(errorOf([&] { output.vcomputeobs(*bare, one, bounds, Place(NaifIdBody(499)), geocentre, bareModels,
                                               failed); }),
              "No available provider  (DataManager::getProvider)");
    EXPECT_TRUE(failed.columns.empty());
    // A date outside the ephemeris ends the whole column.
    VectorDates dates(40, bounds.first);
    // The bad date sits in the middle of 40, with good ones on both sides, so a column filled up
    // to the failure would be seen in the check below.
    dates[20] = JulianDay<double, TT>({2500000.0, 0.5}, TT());
    // errorOf() answers "no error" when nothing is thrown; the wording of the ephemeris error is
    // left open here.
    EXPECT_NE(errorOf([&] { output.vcomputeobs(engine(), dates, bounds, Place(NaifIdBody(499)), geocentre, models,
                                               failed); }),
              "no error");
    EXPECT_TRUE(failed.columns.empty());
    // No target.
    EXPECT_EQ(errorOf([&] { output.vcompute(engine(), one, bounds, models, failed); }),
              "type '' should be related to an observer");
}

TEST(ConstellationOutput, StarTargetGivesOneTextPerDate)
{
    ASSERT_SHARED_DATA(de405Spk());
    // HIP 677, alpha Andromedae (0 h 08 m, +29 degrees), and HIP 8832,
    // gamma Arietis; both in the catalogue excerpt.
    const tablegenerator::OutputConstellation output;
    const tablegenerator::BoundDates bounds{JulianDay<double, TT>({2460310.0, 0.5}, TT()),
                                            JulianDay<double, TT>({2460310.0, 0.5}, TT())};
    // The two dates are 190 days apart, and the star has to keep its constellation at both.
    const VectorDates dates{bounds.first, JulianDay<double, TT>({2460500.0, 0.5}, TT())};
    const struct {
        int hip;
        const char* name;
    } stars[] = {{677, "AND"}, {8832, "ARI"}};
    for (const auto& star : stars) {
        VectorResultComputation result;
        output.vcomputeobs(engine(), dates, bounds, Place(StarPosData::decodeStar("HIP-" + std::to_string(star.hip))),
                           Observer(NaifIdBody(399), Frame(BCRF{})), modelsOf(engine()), result);
        ASSERT_EQ(result.columns.size(), 1u);
        ASSERT_EQ(result.columns[0].cells.size(), 2u);
        for (const ResultCell& cell : result.columns[0].cells)
            EXPECT_EQ(std::get<std::string>(cell), star.name) << star.hip;
    }
}

TEST(ConstellationOutput, ColumnAndEngineBoundaryAccess)
{
    ASSERT_SHARED_DATA(de405Spk());
    // The output is made from its "type" key, as in a request, and not constructed directly as in
    // the tests above.
    ConfigReader reader = readerOfText(R"({"type": "Constellation"})");
    std::shared_ptr<tablegenerator::OutputBase> output;
    reader >> output;
    EXPECT_EQ(output->getUnits(), std::vector<std::string>{"String"});
    EXPECT_EQ(output->getFormats(), std::vector<std::string>{"%s"});
    EXPECT_EQ(output->getNames(), std::vector<std::string>{"Phenomena"});
    EXPECT_EQ(engine().getConstellationBoundaryFrame(), Frame(BCRF{}));
    // There are 88 constellations, but Serpens has two separate parts, SER1 and SER2, which gives
    // 89 polygons.
    EXPECT_EQ(engine().getConstellationBoundaryPos().size(), 89u);
    EXPECT_EQ(engine().getConstellationBoundaryPos("ORI").size(),
              engine().getConstellationBoundaryPos().at("ORI").size());
    // Names are matched with their case, so "Ori" is unknown although "ORI" exists.
    EXPECT_NE(errorOf([] { engine().getConstellationBoundaryPos("Ori"); }).find("Unknown constellation name : 'Ori'"),
              std::string::npos);
    // The overload for a list of dates takes an empty one and returns an empty list rather than
    // failing.
    const auto list = engine().getConstellationShortNameFromPosition(
        std::vector<JulianDay<double, TT>>{}, Place(NaifIdBody(10)), modelsOf(engine()));
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace ambrix::test

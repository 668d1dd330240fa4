// "SatMutualPhenomenaPrediction" on the analytic two-satellite fixture: the
// pairs of the two lists, the fourteen columns (padding, percent, the unit of
// the limb distance), the row of an event by its begin contact, the
// structured tree without null, and the lists written back as stored.
#include "../../astro/satmutual/mutualfixture.h"

#include "requestsupport.h"

#include "tablegenerator/output/outputsatmutualphenomenaprediction.h"
#include "tablegenerator/resultcomputation.h"
#include "tablegenerator/structuredwriter.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <functional>
#include <sstream>

namespace ambrix::test {
namespace {

using namespace mutualfixture;
using tablegenerator::OutputSatMutualPhenomenaPrediction;

// The braces hold two iterators, so the vector is built from the range: one NaifIdBody per code,
// in the order given and with repeats kept.
std::vector<NaifIdBody> bodies(std::initializer_list<int> codes) { return {codes.begin(), codes.end()}; }

TEST(OutputSatMutual, PairsOfTheTwoLists)
{
    using Pairs = std::vector<std::array<int, 2>>;
    struct Case {
        std::vector<NaifIdBody> first, second;
        Pairs pairs;
    };
    // The expected pairs follow from walking the first list and, for each entry, the second,
    // skipping a body paired with itself. For {503, 501} against {501, 502, 503}, 503 gives 501
    // and 502, then 501 gives 502 and 503. Pairs are ordered, so (501, 502) and (502, 501) both
    // stay, and a repeated entry repeats its pairs.
    const Case cases[] = {
        {bodies({501, 502}), bodies({501, 502}), {{501, 502}, {502, 501}}},
        {bodies({501, 501}), bodies({502}), {{501, 502}, {501, 502}}},
        {bodies({501, 502}), {}, {}},
        {{}, bodies({501}), {}},
        {bodies({503, 501}), bodies({501, 502, 503}), {{503, 501}, {503, 502}, {501, 502}, {501, 503}}},
    };
    for (const Case& c : cases) {
        Pairs pairs;
        for (const auto& [a, b] : OutputSatMutualPhenomenaPrediction::formPairs(c.first, c.second))
            pairs.push_back({a.getCode(), b.getCode()});
        // Comparing whole vectors checks the order and the repeats as well as the membership.
        EXPECT_EQ(pairs, c.pairs);
    }
}

TEST(OutputSatMutual, ListsReadAndWrittenBack)
{
    // The repeated 502 and the unsorted order would expose a reader or writer that sorts the list
    // or drops duplicates.
    const auto output = readOutput(
        R"({"type": "SatMutualPhenomenaPrediction", "listSatellites1": [502, 501, 502], "listSatellites2": [501]})");
    ConfigWriter writer;
    output->saveConfig(writer);
    std::ostringstream text;
    text << writer;
    Json::Value document;
    ASSERT_TRUE(parseJson(text.str(), document));
    EXPECT_EQ(document["listSatellites1"].size(), 3u);
    EXPECT_EQ(document["listSatellites1"][0].asInt(), 502);
    EXPECT_EQ(document["listSatellites1"][1].asInt(), 501);
    EXPECT_EQ(document["listSatellites1"][2].asInt(), 502);
    EXPECT_EQ(document["listSatellites2"][0].asInt(), 501);
    // A missing list is an error and is not treated as empty, although formPairs accepts an empty
    // list.
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "SatMutualPhenomenaPrediction", "listSatellites1": [501]})"); }),
              "ConfigReader::get(): missing key 'listSatellites2'");
}

// Every member of a JSON tree, recursively, is something other than null.
bool hasNull(const Json::Value& value)
{
    // True means that a null was found here or deeper, and the search stops at the first one. A
    // caller that wants a fully filled tree therefore expects false.
    if (value.isNull())
        return true;
    if (value.isObject() || value.isArray())
        for (const Json::Value& member : value)
            if (hasNull(member))
                return true;
    return false;
}

// A JSON fragment without braces, to be spliced into an element. The fourteen units match the
// columns by position: index 7, "Deg", is the one that the limb distance cell is checked against.
const char* kUnits = R"("unit": ["YMDhms", "YMDhms", "YMDhms", "Integer", "String", "Integer", "String", "Deg",
    "Arcsec", "Deg360", "Scalar", "Scalar", "Scalar", "Scalar"])";

TEST(OutputSatMutual, ColumnsAndStructuredTreeOfAnEclipse)
{
    const auto engine = makeMutualFixtureEngine(litEclipse()); // the outer satellite eclipsed by the inner near kT0
    const AppliedModel models = mutualFixtureModels(*engine);
    // The middle date lies between the begin contact and the greatest phase. Filing by the
    // greatest phase would give row 1 instead of the expected 0.
    const std::vector<JulianDay<double, TT>> dates{ttOf(kT0 - 0.15), ttOf(kT0 - 0.005), ttOf(kT0 + 0.15)};
    const tablegenerator::BoundDates bounds{dates.front(), dates.back()};
    // With both lists equal, the pairs (501, 502) and (502, 501) are both searched, yet a single
    // event is expected: only one satellite is eclipsed by the other in this interval.
    const std::string element = std::string(R"({"type": "SatMutualPhenomenaPrediction", "accuracy": 0.01,
        "listSatellites1": [501, 502], "listSatellites2": [501, 502], )") + kUnits + "}";
    const auto output = readOutput(element);
    output->setTimeScale("TT");
    tablegenerator::VectorResultComputation result;
    output->vcomputeobs(*engine, dates, bounds, NaifIdBody(kPlanet), fixtureObserver(), models, result);
    // Fatal on failure, because the checks below index columns up to 13.
    ASSERT_EQ(result.columns.size(), 14u);
    for (const auto& column : result.columns) {
        ASSERT_EQ(column.cells.size(), 1u);
        // Filed under the row before its begin contact, though the greatest phase comes after the next row date.
        EXPECT_EQ(column.dateIndexes->at(0), 0u);
    }
    // The cell is a variant, so each std::get below also checks the stored type: it throws if the
    // column holds another one.
    const auto cell = [&](int k) -> const tablegenerator::ResultCell { return result.columns[k].cells.cell(0); };
    EXPECT_EQ(std::get<int>(cell(3)), kInner);
    EXPECT_EQ(std::get<int>(cell(5)), kOuter);
    // Table texts are padded to a fixed width: 11 characters here, the length of "Occultation",
    // and 9 for the subtype, so "Total" takes four spaces. The structured tree carries the same
    // words without padding.
    EXPECT_EQ(std::get<std::string>(cell(4)), "Eclipse    ");
    EXPECT_EQ(std::get<std::string>(cell(6)), "Total    ");
    EXPECT_NEAR(std::get<double>(cell(13)), 100.0, 1e-9);

    // The limb distance in degrees as the unit asks; the same in arcseconds in the tree.
    const auto prediction = static_cast<const OutputSatMutualPhenomenaPrediction&>(*output).computePrediction(
        *engine, bounds, NaifIdBody(kPlanet), fixtureObserver(), models);
    ASSERT_EQ(prediction.size(), 1u);
    const double limb = prediction[0].greatest.distanceLimbAngle.data();
    // The factor is 180/π, so the prediction holds radians: a limb distance of 0.001 would show as
    // about 0.0573 in the cell.
    EXPECT_NEAR(std::get<double>(std::get<Angle<double>>(cell(7)).getValue()), limb * 57.29577951308232, 1e-12);

    tablegenerator::StructuredWriter writer;
    output->generateobsStructured(*engine, dates, bounds, NaifIdBody(kPlanet), fixtureObserver(), models, writer);
    std::ostringstream text;
    text << writer.writer;
    Json::Value document;
    ASSERT_TRUE(parseJson(text.str(), document)) << text.str();
    const Json::Value& events = document["satMutualPhenomena"];
    ASSERT_EQ(events.size(), 1u);
    const Json::Value& e = events[0];
    EXPECT_FALSE(hasNull(document)) << text.str();
    EXPECT_EQ(e["type"].asString(), "Eclipse");
    EXPECT_EQ(e["subType"].asString(), "Total");
    EXPECT_TRUE(e["mutualPhenomena"].asBool());
    EXPECT_EQ(e["eclipsedBody"].asInt(), kOuter);
    EXPECT_EQ(e["eclipsingBody"].asInt(), kInner);
    EXPECT_EQ(e["countLocalGreatest"].asInt(), 1);
    EXPECT_NEAR(e["dropNormalizedFlux"].asDouble(), 100.0, 1e-6);
    // JsonCpp returns member names sorted, so the expected lists are alphabetical, not
    // chronological. Equality also rejects a missing or an extra key.
    EXPECT_EQ(e["events"].getMemberNames(), (std::vector<std::string>{"begin", "end", "greatest"}));
    const Json::Value& greatest = e["events"]["greatest"];
    EXPECT_EQ(greatest.getMemberNames(), (std::vector<std::string>{"S", "combinedMagnitude", "date", "distanceLimb",
                                                                   "positionAngle", "visibility"}));
    // The factor is 3600 × 180/π, radians to arcseconds. The "Deg" asked for in the unit list
    // changes the table cell but not this value.
    EXPECT_NEAR(greatest["distanceLimb"]["angle"].asDouble(), limb * 206264.80624709636, 1e-6);
    EXPECT_TRUE(greatest["visibility"].asBool());
}

TEST(OutputSatMutual, OccultationCells)
{
    const auto engine = makeMutualFixtureEngine(-kPi / 2);
    const AppliedModel models = mutualFixtureModels(*engine);
    const std::vector<JulianDay<double, TT>> dates{ttOf(kT0 - 0.15), ttOf(kT0 + 0.15)};
    // The second list is reversed, but skipping equal bodies leaves the same two ordered pairs as
    // in the eclipse test. No units are given, and fourteen columns are still expected.
    const auto output = readOutput(R"({"type": "SatMutualPhenomenaPrediction", "accuracy": 0.01,
        "listSatellites1": [501, 502], "listSatellites2": [502, 501]})");
    output->setTimeScale("TT");
    tablegenerator::VectorResultComputation result;
    output->vcomputeobs(*engine, dates, {dates.front(), dates.back()}, NaifIdBody(kPlanet), fixtureObserver(),
                        models, result);
    ASSERT_EQ(result.columns.size(), 14u);
    ASSERT_EQ(result.columns[4].cells.size(), 1u);
    EXPECT_EQ(std::get<std::string>(result.columns[4].cells.cell(0)), "Occultation");
    EXPECT_EQ(std::get<std::string>(result.columns[6].cells.cell(0)), "Annular  ");
    // Column 3 is the body in front, the "eclipsingBody" of the tree. Here it is the outer
    // satellite, the reverse of the eclipse test.
    EXPECT_EQ(std::get<int>(result.columns[3].cells.cell(0)), kOuter);
    // The combined magnitudes without a magnitude law: not a number.
    EXPECT_TRUE(std::isnan(std::get<double>(result.columns[11].cells.cell(0))));
}

} // namespace
} // namespace ambrix::test

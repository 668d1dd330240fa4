// "SatPhenomenaPrediction" on the analytic satellite system: its keys, its
// table rows (always the minimal level), its structured objects at both
// levels and the fifteen-key unit map.
#include "tablegenerator/output/outputsatplanetphenomenaprediction.h"

#include "../../phenomena/satellites/satellitefixture.h"
#include "requestsupport.h"

#include "tablegenerator/outputdate.h"
#include "tablegenerator/structuredwriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::BoundDates;
using tablegenerator::OutputSatPlanetPhenomenaPrediction;
using tablegenerator::VectorDates;
using tablegenerator::VectorResultComputation;

// Body 399 is the Earth's centre in the NAIF numbering. The table, the structured form and the
// direct engine call share this observer, so their results can be compared.
const Observer kGeocentre(NaifIdBody(399), Frame(BCRF{}));

// Sets the time scale before handing the object over, so the tests that compute go through here.
// The key test calls readOutput directly, since it only reads and saves.
std::shared_ptr<tablegenerator::OutputBase> output(const std::string& element)
{
    auto out = readOutput(element);
    out->setTimeScale("TT");
    return out;
}

// Row dates every quarter day over two days.
VectorDates rowDates()
{
    // Nine dates, both ends included: i = 8 gives an offset of 2.0 days. Multiples of 0.25 are
    // exact in binary, so the spacing carries no rounding.
    VectorDates dates;
    for (int i = 0; i <= 8; ++i)
        dates.emplace_back(2451545.0, 0.25 * i);
    return dates;
}

// Runs one element through generateobsStructured and returns only the array of phenomena. An
// exception from the computation passes through to the caller, which the missing magnitude check
// relies on.
Json::Value structured(CircularEngine& e, const std::string& element, const AppliedModel& models)
{
    const VectorDates dates = rowDates();
    tablegenerator::StructuredWriter writer;
    output(element)->generateobsStructured(*e.engine, dates, BoundDates{dates.front(), dates.back()}, NaifIdBody(599),
                                           kGeocentre, models, writer);
    std::ostringstream text;
    text << writer.writer;
    Json::Value document;
    // A non-fatal check, because the fatal ASSERT macros of GoogleTest need a function returning
    // void.
    EXPECT_TRUE(parseJson(text.str(), document)) << text.str();
    return document["satPlanetPhenomena"];
}

TEST(OutputSatPlanetPhenomena, KeysReadAndWritten)
{
    struct Case {
        const char* element;
        const char* outcome; // the saved "satellites" and "details", or the error
    };
    // Without "details" the saved value is "Minimal". The value is case-sensitive, so "minimal" is
    // refused. An empty satellite list is accepted while a missing one is not, and a unit map that
    // holds only "S" is rejected with the name of a missing key.
    const std::vector<Case> cases{
        {R"({"type": "SatPhenomenaPrediction", "satellites": [502, 501]})", "[502,501] Minimal"},
        {R"({"type": "SatPhenomenaPrediction", "satellites": [], "details": "DetailedContact"})",
         "[] DetailedContact"},
        {R"({"type": "SatPhenomenaPrediction", "satellites": [501], "details": "minimal"})",
         "Possible values for 'details' are : [ 'DetailedContact', 'Minimal' ]"},
        {R"({"type": "SatPhenomenaPrediction"})", "ConfigReader::get(): missing key 'satellites'"},
        {R"({"type": "SatPhenomenaPrediction", "satellites": [501], "mapUnit": {"S": "Deg"}})",
         "'combinedMagnitude' is missing in the array 'mapUnit'  of 'SatPhenomenaPrediction'"},
    };
    for (const Case& c : cases) {
        std::string outcome;
        // Success and failure both end up in one string, so a case that should fail but reads
        // normally shows up as a mismatch, and so does the reverse.
        try {
            const auto out = readOutput(c.element);
            ConfigWriter writer;
            out->saveConfig(writer);
            std::ostringstream text;
            text << writer;
            Json::Value saved;
            parseJson(text.str(), saved);
            Json::StreamWriterBuilder builder;
            // An empty indentation writes the array on one line, as in "[502,501]", which the
            // expected texts depend on.
            builder["indentation"] = "";
            outcome = Json::writeString(builder, saved["satellites"]) + " " + saved["details"].asString();
        } catch (const std::exception& error) {
            outcome = error.what();
        }
        EXPECT_EQ(outcome, c.outcome) << c.element;
    }
}

// The table asks for the minimal level even with "DetailedContact": it
// computes without any magnitude model, which the detailed level needs.
TEST(OutputSatPlanetPhenomena, TableRowsAtTheMinimalLevel)
{
    CircularEngine e;
    const AppliedModel noMagnitude(e.engine->getModels(
        {"Aberration-LightTime-Newton", "TimeScale-GeocentricTTmTDB-SOFA", "OrientationBody-Tabulixprovider"}));
    const VectorDates dates = rowDates();
    // The reference list comes straight from the engine at the minimal level, with the same
    // satellites, bounds, observer and models. The table must match it entry by entry, in the same
    // order.
    const auto engineList = e.engine->getSatPlanetPhenomenaPrediction(
        dates.front(), dates.back(), {501, 502}, 599, kGeocentre, SatPlanetPhenomenaRequest::Minimal,
        ScalarQuantity<double, Second>(0.001, Second()), noMagnitude);
    // Guards against an empty reference list, with which the row loop would check nothing.
    ASSERT_GT(engineList.size(), 4u);
    for (const char* details : {"Minimal", "DetailedContact"}) {
        VectorResultComputation result;
        // The raw string stops inside the opened "details" value; the loop's text and the closing
        // quote and brace complete the element.
        output(std::string(R"({"type": "SatPhenomenaPrediction", "satellites": [501, 502], "details": ")") + details +
               "\"}")
            ->vcomputeobs(*e.engine, dates, BoundDates{dates.front(), dates.back()}, NaifIdBody(599), kGeocentre,
                          noMagnitude, result);
        ASSERT_EQ(result.columns.size(), 3u);
        EXPECT_FALSE(result.datesOfEventsSet);
        ASSERT_EQ(result.columns[0].cells.size(), engineList.size());
        for (std::size_t i = 0; i < engineList.size(); ++i) {
            const auto& d = engineList[i];
            EXPECT_TRUE(std::holds_alternative<Date<double>>(result.columns[0].cells.cell(i)));
            EXPECT_EQ(std::get<int>(result.columns[1].cells.cell(i)), d.satellite.getCode());
            EXPECT_EQ(std::get<std::string>(result.columns[2].cells.cell(i)), getSatPlanetPhenomenaCode(d.type));
            const auto index = static_cast<std::int64_t>((*result.columns[0].dateIndexes)[i]);
            // The row is chosen by the date of the greatest event, the one event date that the
            // minimal level fills in the structured form.
            EXPECT_EQ(index, tablegenerator::OutputBase::findIndexOfTime(dates, d.greatest.date));
            // The three cells of an event must land in the same row, so each column has to carry
            // the same index.
            for (const auto& column : result.columns)
                EXPECT_EQ((*column.dateIndexes)[i], (*result.columns[0].dateIndexes)[i]);
        }
        EXPECT_TRUE(result.columns[0].roundValues);
        EXPECT_TRUE(result.columns[1].roundValues);
        // The filler for a row without an event must fit the column's type: the largest int for
        // the satellite code, three dots for the text.
        EXPECT_EQ(std::get<int>(result.columns[1].invalidCell), std::numeric_limits<int>::max());
        EXPECT_EQ(std::get<std::string>(result.columns[2].invalidCell), "...");
    }
    // The structured form follows "details" and needs the magnitudes.
    EXPECT_NE(messageOf([&] {
                  // The same models that were enough for the table must fail here, because this
                  // path honours "DetailedContact". Only a part of the message is compared.
                  structured(e, R"({"type": "SatPhenomenaPrediction", "satellites": [501], "details": "DetailedContact"})",
                             noMagnitude);
              }).find("No magnitude model could compute"),
              std::string::npos);
}

TEST(OutputSatPlanetPhenomena, StructuredObjectsAtBothLevels)
{
    CircularEngine e;
    const Json::Value minimal = structured(e, R"({"type": "SatPhenomenaPrediction", "satellites": [501]})", e.models);
    const Json::Value detailed = structured(
        e, R"({"type": "SatPhenomenaPrediction", "satellites": [501], "details": "DetailedContact"})", e.models);
    ASSERT_TRUE(minimal.isArray());
    ASSERT_GT(minimal.size(), 4u);
    // Equal sizes let one index address the same event in both arrays below.
    ASSERT_EQ(detailed.size(), minimal.size());
    // Both key lists are sorted, as JsonCpp returns them. A value that the level does not compute
    // is still written, as null, so the set of keys stays the same.
    const std::vector<std::string> phenomenonKeys{"countLocalGreatest", "deltaCombinedMagnitude", "dropNormalizedFlux",
                                                  "duration", "eclipsedBody", "eclipsingBody", "events",
                                                  "impactFactor", "mutualPhenomena", "subType", "type"};
    const std::vector<std::string> eventKeys{"S", "combinedMagnitude", "date", "distanceLimb", "positionAngle",
                                             "visibility"};
    // The flag tells which body is hidden. In an eclipse or occultation the planet hides the
    // satellite; in a transit or shadow the satellite is in front. "Transit Ingress" thus expects
    // 599 as the eclipsed body and 501 as the eclipsing one.
    struct Texts {
        const char *type, *subType;
        bool satelliteEclipsed;
    };
    const std::map<std::string, Texts> kinds{
        {"Eclipse Disappearance", {"Eclipse", "Disappearance", true}},
        {"Eclipse Reappearance", {"Eclipse", "Reappearance", true}},
        {"Occultation Disappearance", {"Occultation", "Disappearance", true}},
        {"Occultation Reappearance", {"Occultation", "Reappearance", true}},
        {"Transit Ingress", {"Transit", "Ingress", false}},
        {"Transit Egress", {"Transit", "Egress", false}},
        {"Shadow Ingress", {"Shadow", "Ingress", false}},
        {"Shadow Egress", {"Shadow", "Egress", false}},
    };
    for (Json::ArrayIndex i = 0; i < minimal.size(); ++i) {
        const Json::Value& m = minimal[i];
        const Json::Value& d = detailed[i];
        EXPECT_EQ(m.getMemberNames(), phenomenonKeys);
        const std::string kind = m["type"].asString() + " " + m["subType"].asString();
        // Must stop the test on an unknown combination, since the lookup with at() on the next
        // line would throw.
        ASSERT_TRUE(kinds.count(kind)) << kind;
        const bool hidden = kinds.at(kind).satelliteEclipsed;
        EXPECT_EQ(m["eclipsedBody"].asInt(), hidden ? 501 : 599);
        EXPECT_EQ(m["eclipsingBody"].asInt(), hidden ? 599 : 501);
        // The planet is one of the two bodies, so the flag is false; for a pair of satellites the
        // tree writes true.
        EXPECT_FALSE(m["mutualPhenomena"].asBool());
        EXPECT_EQ(m["countLocalGreatest"].asInt(), 1);
        for (const Json::Value* object : {&m, &d}) {
            EXPECT_TRUE((*object)["impactFactor"].isNull());
            EXPECT_TRUE((*object)["dropNormalizedFlux"].isNull());
        }
        // Minimal: only the greatest event's date.
        EXPECT_TRUE(m["duration"].isNull());
        EXPECT_TRUE(m["deltaCombinedMagnitude"].isNull());
        EXPECT_TRUE(m["events"]["begin"].isNull());
        EXPECT_TRUE(m["events"]["end"].isNull());
        const Json::Value& greatest = m["events"]["greatest"];
        EXPECT_EQ(greatest.getMemberNames(), eventKeys);
        // One comparison covers both directions: "date" must be filled, and the other five keys
        // must be null.
        for (const std::string& key : eventKeys)
            EXPECT_EQ(greatest[key].isNull(), key != "date") << key;
        // Detailed: every event filled; the drop only where the satellite is hidden.
        EXPECT_EQ(d["type"], m["type"]);
        EXPECT_FALSE(d["duration"].isNull());
        // With the satellite in front of the planet the drop in magnitude stays null even at the
        // detailed level.
        EXPECT_EQ(d["deltaCombinedMagnitude"].isNull(), !hidden) << kind;
        for (const char* which : {"begin", "greatest", "end"}) {
            const Json::Value& event = d["events"][which];
            EXPECT_EQ(event.getMemberNames(), eventKeys) << which;
            EXPECT_TRUE(event["visibility"].asBool());
            // The limb distance is an object with two forms, an angle and a value named after the
            // planet's radius, and both keys must be there.
            EXPECT_EQ(event["distanceLimb"].getMemberNames(), (std::vector<std::string>{"angle", "radiusPlanet"}));
        }
    }
}

TEST(OutputSatPlanetPhenomena, NoSatelliteGivesEmptyColumnsAndArray)
{
    CircularEngine e;
    const VectorDates dates = rowDates();
    VectorResultComputation result;
    output(R"({"type": "SatPhenomenaPrediction", "satellites": []})")
        ->vcomputeobs(*e.engine, dates, BoundDates{dates.front(), dates.back()}, NaifIdBody(599), kGeocentre, e.models,
                      result);
    ASSERT_EQ(result.columns.size(), 3u);
    for (const auto& column : result.columns) {
        EXPECT_EQ(column.cells.size(), 0u);
        // The index list must exist and be empty; the first operand rejects an absent list before
        // the second reads it.
        EXPECT_TRUE(column.dateIndexes && column.dateIndexes->empty());
    }
    const Json::Value array = structured(e, R"({"type": "SatPhenomenaPrediction", "satellites": []})", e.models);
    // The size alone would not be enough: a missing key reads as null, whose size is also 0. The
    // type check proves that an empty array was really written.
    EXPECT_TRUE(array.isArray());
    EXPECT_EQ(array.size(), 0u);
}

} // namespace
} // namespace ambrix::test

// The structured results of the eclipse and occultation outputs on
// fabricated records: which members are null or absent, the GeoJSON ground
// points and lines, and the completeness rule of "mapUnit".
#include "referencepackage.h"
#include "eclipseoutputsupport.h"
#include "tempdir.h"

#include "astro/solareclipse/eclipselines.h"
#include "engine/ambrix.h"
#include "tablegenerator/output/outputlunareclipse.h"
#include "tablegenerator/output/outputoccultation.h"
#include "tablegenerator/output/outputsolareclipse.h"
#include "tablegenerator/structuredwriter.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using namespace ambrix::tablegenerator;

JulianDay<double, TT> day(double jd) { return ttDay(jd); }

// T appears only in the return type, so it cannot be deduced and a caller has to name the output
// class that matches the "type" in the element.
template <class T>
std::shared_ptr<T> load(const std::string& element)
{
    return loadOutput<T>(element);
}

// Takes degrees and kilometres, while the position itself holds radians. The longitude is not
// wrapped here: the tests pass 190, -200 and 350 as they stand, and expect the output code to
// bring such values into the range of -180 to 180 degrees.
GroundPoint ground(double lonDeg, double latDeg, double heightKm)
{
    // 57.29577951308232 is the number of degrees in a radian, so 190 degrees is stored as about
    // 3.3161 radians. The height stays in kilometres; the 0.25 used below is expected as 250
    // metres in the GeoJSON.
    return GroundPoint(PosCelestiodeticRaw<double, Radian, Radian, Km>(lonDeg / 57.29577951308232,
                                                                       latDeg / 57.29577951308232, heightKm),
                       {});
}

// Both angles are radians and the second one is fixed at 0.1. Pass true for offsets to give the
// body a centre of figure; with false it stays unset, which is the case where the written body
// must lack the member altogether.
EclipseEventBodyData body(double ra, bool offsets)
{
    EclipseEventBodyData data;
    data.raDec = PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>(ra, 0.1);
    data.apparentRadius = ScalarQuantity<double, Radian>(0.0045, Radian());
    if (offsets)
        data.centerOfFigure.emplace(1e-6, -2e-6);
    return data;
}

// Fills either kind of solar record, local or Earth-wide, with the same numbers, so differences
// between the written documents come from the kind of record, the type and the contacts. Pass the
// contacts in order of time, because the dates are handed out in the order of the vector.
template <class Record>
Record solarRecord(SolarEclipseType type, const std::vector<EclipseEvent>& contacts)
{
    Record record;
    record.type = type;
    // The local documents are expected to show the 0.5 as an obscuration of 50.0, that is, in
    // percent.
    record.characteristics = {0.75, 0.5};
    // The umbral 3.5 minutes are set for partial eclipses too. A null umbral duration in the
    // document therefore follows from the eclipse type and not from a duration missing in the
    // record.
    record.durations = {ScalarQuantity<double, Minute>(3.5, Minute()), ScalarQuantity<double, Minute>(150.0, Minute())};
    // The last value is the flattening of the WGS84 ellipsoid, 1 / 298.257223563. The test reads
    // it back as its inverse, so the two numbers have to change together.
    record.physicalData = {ScalarQuantity<double, Km>(696000.0, Km()), ScalarQuantity<double, Km>(1737.4, Km()),
                           ScalarQuantity<double, Km>(6378.137, Km()), 0.0033528106647474805};
    double jd = 2460409.2;
    // The first contact falls on 2460409.2 and each later one 0.01 day, or 14.4 minutes, after the
    // one before. With P1, Greatest, P4 the dates are 2460409.20, 2460409.21 and 2460409.22.
    for (EclipseEvent event : contacts) {
        // The type of the event data is read from the record's own map, since local and Earth-wide
        // records hold different ones. The braces value-initialise it, so members not assigned
        // below do not hold random content.
        typename decltype(record.events)::mapped_type::second_type data{};
        data.sun = body(0.3, false);
        data.moon = body(0.31, true);
        // Local event data has no location member. The check depends on the template parameter, so
        // for such a record the assignment is discarded without being compiled; an ordinary if
        // would not build.
        if constexpr (requires { data.location; })
            data.location = ground(190.0, 10.0, 0.25);
        record.events.emplace(event, std::make_pair(day(jd), data));
        jd += 0.01;
    }
    return record;
}

// Runs four records, two local and two Earth-wide, through one set of checks driven by two flags.
// On a const Json::Value, isNull is true for a null member and for a missing one alike, whereas
// isMember is true for a member that is present but null. That is why both kinds of check appear.
TEST(OutputSolarEclipseStructured, NullAndAbsentMembersOfLocalAndEarthWideEclipses)
{
    using E = EclipseEvent;
    Ambrix engine;
    const auto output = load<OutputSolarEclipse>(R"({"type": "SolarEclipse"})");
    const FormatStructuredTextJsonOptions options;
    // The flags state what is expected of the tree: local selects the observer's members against
    // the ground location, and partial says that the umbral duration must be null.
    struct Case {
        ConfigWriter tree;
        bool local;
        bool partial;
    };
    // The null pointer in each call stands for no lines at all, which must leave both visibility
    // collections null. The order matters, because the check after the loop picks the third case
    // by its index.
    const std::vector<Case> cases = {
        {output->generateJsonEclipse(options, solarRecord<OutputSolarEclipse::LocalEclipse>(SolarEclipseType::ObserverPartialEclipse, {E::P1, E::Greatest, E::P4}), nullptr, engine, {}), true, true},
        {output->generateJsonEclipse(options, solarRecord<OutputSolarEclipse::LocalEclipse>(SolarEclipseType::ObserverTotalEclipse, {E::P1, E::U1, E::Greatest, E::U4, E::P4}), nullptr, engine, {}), true, false},
        {output->generateJsonEclipse(options, solarRecord<OutputSolarEclipse::EarthWideEclipse>(SolarEclipseType::NonCentralPartialEclipse, {E::P1, E::C1, E::Greatest, E::P4}), nullptr, engine, {}), false, true},
        {output->generateJsonEclipse(options, solarRecord<OutputSolarEclipse::EarthWideEclipse>(SolarEclipseType::CentralTotalEclipse, {E::P1, E::Greatest, E::P4}), nullptr, engine, {}), false, false},
    };
    for (const Case& c : cases) {
        const Json::Value tree = documentOf(c.tree);
        EXPECT_EQ(tree["obscuration"].isNull(), !c.local);
        if (c.local) {
            EXPECT_DOUBLE_EQ(tree["obscuration"].asDouble(), 50.0);
        }
        // Depends on the type alone: all four records carry the same 3.5 minutes, yet the two
        // partial ones must show null here. The penumbral duration is written for every case.
        EXPECT_EQ(tree["duration"]["umbral"].isNull(), c.partial);
        EXPECT_DOUBLE_EQ(tree["duration"]["penumbral"].asDouble(), 150.0);
        EXPECT_TRUE(tree["visibilityPaths"].isNull());
        EXPECT_TRUE(tree["visibilityLines"].isNull());
        EXPECT_TRUE(tree.isMember("calendarDate"));
        // The document gives the inverse of the stored flattening: 1 / 0.0033528106647474805 is
        // 298.257223563.
        EXPECT_DOUBLE_EQ(tree["physicalData"]["Earth"]["inverseFlattening"].asDouble(), 298.257223563);
        for (const std::string& name : tree["events"].getMemberNames()) {
            const Json::Value& event = tree["events"][name];
            // Location is the counterpart of p and zenith: an Earth-wide event has a ground point
            // and no observer's values, a local event the reverse. The event name is added to the
            // message because the loop would otherwise hide which contact failed.
            EXPECT_EQ(event["location"].isNull(), c.local) << name;
            EXPECT_EQ(event["p"].isNull(), !c.local) << name;
            EXPECT_EQ(event["zenith"].isNull(), !c.local) << name;
            // The Sun was built without offsets and the Moon with them. An unset centre of figure
            // is left out rather than written as null, hence isMember.
            EXPECT_FALSE(event["Sun"].isMember("centerOfFigure"));
            EXPECT_TRUE(event["Moon"].isMember("centerOfFigure"));
            if (!c.local) {
                // 190 degrees east is written 170 degrees west; the height in metres.
                const Json::Value& where = event["location"]["geometry"]["coordinates"];
                // GeoJSON puts longitude before latitude, with the height third. The longitude is
                // 190 - 360 = -170 and the height 0.25 km * 1000 = 250.
                EXPECT_NEAR(where[0].asDouble(), -170.0, 1e-9);
                EXPECT_NEAR(where[1].asDouble(), 10.0, 1e-9);
                EXPECT_NEAR(where[2].asDouble(), 250.0, 1e-9);
            }
        }
    }
    // "events" holds the contacts of the record, C1 included.
    EXPECT_EQ(documentOf(cases[2].tree)["events"].getMemberNames(),
              std::vector<std::string>({"C1", "P1", "P4", "greatest"}));
}

// Checks the static writers of lines and areas first, then how the whole eclipse document chooses
// between null and a collection. Of the eight line entries built here four must be written.
TEST(OutputSolarEclipseStructured, PathsAndLinesFilteredInOrder)
{
    EclipseLines lines;
    const std::list<std::vector<GroundPoint>> piece = {{ground(0, 0, 0), ground(1, 1, 0)}};
    using S = EclipseShadow;
    using T = EclipseLineType;
    // Seven keys get the same piece, so only the key can decide what is written. Three of them
    // must vanish: the northern limit of the umbra, the combined BeginSunRiseSet, and one of the
    // two central lines, as "central" is expected once. The southern limit is inserted before
    // BeginSunRise although it must come out after it, which shows that insertion order has no
    // influence.
    for (const auto& key : {EclipseLineKey{S::Umbra, T::Central}, EclipseLineKey{S::Umbra, T::LimitNorth},
                            EclipseLineKey{S::Penumbra, T::Central}, EclipseLineKey{S::Penumbra, T::BeginSunRiseSet},
                            EclipseLineKey{S::Penumbra, T::MaximumSunSet}, EclipseLineKey{S::Penumbra, T::LimitSouth},
                            EclipseLineKey{S::Penumbra, T::BeginSunRise}})
        lines.lines[key] = piece;
    // A key that is present but has no pieces must not yield a feature with empty geometry, so
    // this line is absent from the expected names.
    lines.lines[{S::Penumbra, T::EndSunSet}] = {};
    // The ring repeats its first point at the end, as a GeoJSON polygon ring has to be closed.
    lines.areas[S::Penumbra] = {ground(0, 0, 0), ground(10, 0, 0), ground(10, 10, 0), ground(0, 0, 0)};
    const Json::Value written = documentOf(OutputSolarEclipse::generateJsonLines(lines));
    EXPECT_EQ(written["type"].asString(), "FeatureCollection");
    std::vector<std::string> names;
    for (const Json::Value& feature : written["features"]) {
        names.push_back(feature["properties"]["name"].asString());
        EXPECT_EQ(feature["geometry"]["type"].asString(), "MultiLineString");
    }
    // The comparison fixes both the choice and the order of the features: central line, rise and
    // set curves, then the limit.
    EXPECT_EQ(names, std::vector<std::string>({"central", "beginSunRise", "maximumSunSet", "limitSouth"}));
    const Json::Value paths = documentOf(OutputSolarEclipse::generateJsonPath(lines));
    ASSERT_EQ(paths["features"].size(), 1u);
    EXPECT_EQ(paths["features"][0]["properties"]["name"].asString(), "penumbra");
    EXPECT_EQ(paths["features"][0]["geometry"]["type"].asString(), "MultiPolygon");

    // Paths decide whether both collections are written.
    Ambrix engine;
    const auto output = load<OutputSolarEclipse>(R"({"type": "SolarEclipse"})");
    const auto record = solarRecord<OutputSolarEclipse::EarthWideEclipse>(SolarEclipseType::CentralTotalEclipse, {EclipseEvent::Greatest});
    EXPECT_EQ(documentOf(output->generateJsonEclipse({}, record, &lines, engine, {}))["visibilityLines"]["features"].size(), 4u);
    // Copies the filled lines but leaves the areas empty. The lines collection must then be null
    // although there are four lines that could be written.
    EclipseLines onlyLines;
    onlyLines.lines = lines.lines;
    EXPECT_TRUE(documentOf(output->generateJsonEclipse({}, record, &onlyLines, engine, {}))["visibilityLines"].isNull());
    EclipseLines onlyPaths;
    onlyPaths.areas = lines.areas;
    EXPECT_EQ(documentOf(output->generateJsonEclipse({}, record, &onlyPaths, engine, {}))["visibilityLines"]["features"].size(), 0u);
}

// The Earth-wide lines come from the engine's ground-line entry, which
// needs a solar-eclipse model among the applied models.
TEST(OutputSolarEclipseStructured, EarthWideLinesComeFromTheEngine)
{
    Ambrix engine;
    const auto output = load<OutputSolarEclipse>(R"({"type": "SolarEclipse"})");
    // Starts from the engine's own callbacks and replaces just the search for eclipses. The
    // callback for the lines stays the engine's, so its error can be provoked without a real
    // eclipse search.
    OutputSolarEclipse::Search search = OutputSolarEclipse::engineSearch(engine);
    // One record is enough to make the output ask for lines. An empty vector would leave nothing
    // to draw, and the expected message would not appear.
    search.earthWide = [](const BoundDates&, const CelestiodeticFrameProperty<double>&, ScalarQuantity<double, Second>,
                          const Frame&, const AppliedModel&) {
        return std::vector<OutputSolarEclipse::EarthWideEclipse>{
            solarRecord<OutputSolarEclipse::EarthWideEclipse>(SolarEclipseType::CentralTotalEclipse, {EclipseEvent::Greatest})};
    };
    StructuredWriter writer;
    // The observer sits at the centre of the Earth, NAIF body 399, which selects the Earth-wide
    // search. Body 10 is the Sun. The applied model is left at its default and brings no solar
    // eclipse model, so the call must fail with exactly this message.
    EXPECT_EQ(messageOf([&] {
                  output->generateStructured(search, engine, {day(2460400), day(2460420)}, NaifIdBody(10),
                                             Observer(Place(NaifIdBody(399)), Frame(GCRF{})), {}, writer);
              }),
              "A SolarEclipse model should be provided.");
    search.local = [](const BoundDates&, const Observer&, ScalarQuantity<double, Second>, const Frame&, const AppliedModel&) {
        return std::vector<OutputSolarEclipse::LocalEclipse>{};
    };
    // The observer is now a place on the ground, so the local search is used and no ground lines
    // are needed; the same default model raises no error.
    output->generateStructured(search, engine, {day(2460400), day(2460420)}, NaifIdBody(10),
                               Observer(Place(earthPlace<double>(2.35, 48.86, 0.0)), Frame(GCRF{})), {}, writer);
    // No eclipse found still gives an empty array. Json::Value compares types as well, so a null
    // would not be equal to it.
    EXPECT_EQ(documentOf(writer.writer)["solareclipse"], Json::Value(Json::arrayValue));
}

// Builds one local and one body-wide occultation by hand. The Sun's data is left at its defaults
// while the occulted body gets some values, so the same members can be seen in both the set and
// the unset state.
TEST(OutputOccultationStructured, NullAndAbsentMembers)
{
    Ambrix engine;
    const auto output = load<OutputOccultation>(R"({"type": "Occultation", "occulting": "301", "produceGeoJsonLines": false})");
    OutputOccultation::LocalOccultation local;
    local.type = OccultationType::ObserverPartialOccultation;
    local.physicalData.targetFlattening = 0.5;
    OccultationEventDataLocal contact{};
    contact.occultedBody.magnitude = -2.5;
    // Given in radians and expected in degrees: 4.0 * 57.29577951308232 is about 229.183.
    contact.occultedBody.defectIlluminationPositionAngle = ScalarQuantity<double, Radian>(4.0, Radian());
    contact.cuspAngle.pole = 'N';
    local.events.emplace(EclipseEvent::Greatest, std::make_pair(day(2460405.5), contact));
    // The occulted body is passed as a place, 599 for Jupiter in the NAIF numbering, while the
    // occulting one, 301 for the Moon, comes from the element, where it is a string. Both must be
    // written as integers.
    const Json::Value tree = documentOf(output->generateJsonOccultation({}, Place(NaifIdBody(599)), local, nullptr, engine, {}));
    // A partial occultation has no total phase, so its total duration is null, while the partial
    // duration must be present as a member.
    EXPECT_TRUE(tree["duration"]["total"].isNull());
    EXPECT_TRUE(tree["duration"].isMember("partial"));
    EXPECT_TRUE(tree["visibilityPaths"].isNull());
    EXPECT_EQ(tree["bodies"]["occulting"]["body"].asInt(), 301);
    EXPECT_EQ(tree["bodies"]["occulted"]["body"].asInt(), 599);
    const Json::Value& event = tree["events"]["greatest"];
    EXPECT_TRUE(event["location"].isNull());
    EXPECT_EQ(event["cuspAngle"]["pole"].asString(), "N");
    // Two ways of showing an unset value meet here: an unset magnitude reads as null, but an unset
    // defect angle must have no member at all.
    EXPECT_TRUE(event["Sun"]["magnitude"].isNull());
    EXPECT_DOUBLE_EQ(event["occultedBody"]["magnitude"].asDouble(), -2.5);
    EXPECT_FALSE(event["Sun"].isMember("defectIlluminationPositionAngle"));
    EXPECT_NEAR(event["occultedBody"]["defectIlluminationPositionAngle"].asDouble(), 4.0 * 57.29577951308232, 1e-9);

    OutputOccultation::EarthWideOccultation wide;
    // The type None is not treated as partial: the total duration must be written and not null.
    wide.type = OccultationType::None;
    wide.physicalData.targetFlattening = 0.5;
    wide.events.emplace(EclipseEvent::P1, std::make_pair(day(2460405.4), OccultationEventData{}));
    const Json::Value wideTree = documentOf(output->generateJsonOccultation({}, Place(NaifIdBody(599)), wide, nullptr, engine, {}));
    EXPECT_FALSE(wideTree["duration"]["total"].isNull());
    const Json::Value& first = wideTree["events"]["P1"];
    EXPECT_TRUE(first["p"].isNull());
    EXPECT_TRUE(first["zenith"].isNull());
    EXPECT_TRUE(first["cuspAngle"].isNull());
    // The location of this event was never assigned, yet a body-wide event must still be written
    // with a ground point, in contrast to the null of the local record above.
    EXPECT_EQ(first["location"]["geometry"]["type"].asString(), "Point");
}

// Lines and light pieces of a fabricated occultation: only the nine written
// (shadow, kind) pairs, the lines first, then the pieces by light (Night,
// Twilight, Daylight) with the light's name appended.
OccultationLines fabricatedOccultationLines()
{
    using S = EclipseShadow;
    using T = OccultationLineType;
    using L = OccultationLineLight;
    OccultationLines lines;
    const std::list<std::vector<GroundPoint>> piece = {{ground(190, 10, 0.25), ground(195, 11, 0.25)}};
    // Same pattern as for the solar lines: seven filled keys, of which four survive. One central
    // line, the northern limit of the umbra and the combined rise and set curve must be dropped.
    for (const auto& key : {std::pair{S::Umbra, T::Central}, std::pair{S::Umbra, T::LimitNorth},
                            std::pair{S::Penumbra, T::Central}, std::pair{S::Penumbra, T::BeginOccultedRiseSet},
                            std::pair{S::Penumbra, T::MaximumOccultedSet}, std::pair{S::Penumbra, T::LimitSouth},
                            std::pair{S::Penumbra, T::BeginOccultedRise}})
        lines.lines[key] = piece;
    lines.lines[{S::Penumbra, T::EndOccultedSet}] = {};
    // Six filled light pieces, of which four survive. They are inserted with Daylight before
    // Night, so the expected order by light cannot come from the order of insertion.
    for (const auto& key : {std::tuple{S::Umbra, T::Central, L::Daylight}, std::tuple{S::Umbra, T::Central, L::Night},
                            std::tuple{S::Penumbra, T::LimitNorth, L::Night},
                            std::tuple{S::Penumbra, T::LimitSouth, L::Twilight},
                            std::tuple{S::Umbra, T::LimitNorth, L::Night},
                            std::tuple{S::Penumbra, T::EndOccultedRiseSet, L::Twilight}})
        lines.lightLines[key] = piece;
    // An empty piece list must be skipped among the light pieces too.
    lines.lightLines[{S::Penumbra, T::EndOccultedRise, L::Daylight}] = {};
    lines.areas[S::Umbra] = {ground(0, 0, 0), ground(10, 0, 0), ground(10, 10, 0), ground(0, 0, 0)};
    return lines;
}

// A body-wide central occultation with its greatest phase only.
OutputOccultation::EarthWideOccultation centralOccultation()
{
    OutputOccultation::EarthWideOccultation record;
    record.type = OccultationType::CentralTotalOccultation;
    record.physicalData.targetFlattening = 0.0033528106647474805;
    record.events.emplace(EclipseEvent::Greatest, std::make_pair(day(2460405.5), OccultationEventData{}));
    return record;
}

// The expected eight names are four plain lines followed by four light pieces. Changing the keys
// of the fabricated lines changes this list and the feature counts of the test below.
TEST(OutputOccultationStructured, LinesThenLightPiecesFilteredInOrder)
{
    const OccultationLines lines = fabricatedOccultationLines();
    const Json::Value written = documentOf(OutputOccultation::generateJsonLines(lines));
    EXPECT_EQ(written["type"].asString(), "FeatureCollection");
    std::vector<std::string> names;
    for (const Json::Value& feature : written["features"]) {
        names.push_back(feature["properties"]["name"].asString());
        EXPECT_EQ(feature["geometry"]["type"].asString(), "MultiLineString");
        // 190 degrees east is written 170 degrees west; the height in metres.
        const Json::Value& first = feature["geometry"]["coordinates"][0][0];
        // This holds for every feature because all the fabricated lines share one piece, which
        // starts at 190 degrees east, 10 degrees north and 0.25 km.
        EXPECT_NEAR(first[0].asDouble(), -170.0, 1e-9);
        EXPECT_NEAR(first[1].asDouble(), 10.0, 1e-9);
        EXPECT_NEAR(first[2].asDouble(), 250.0, 1e-9);
    }
    // The central line is split by light, and its two parts are not neighbours: "centralNight"
    // opens the light pieces and "centralDaylight" closes them, as light ranks above the kind of
    // line. "limitNorthNight" appears once although both shadows supply such a piece.
    EXPECT_EQ(names, std::vector<std::string>({"central", "beginOccultedRise", "maximumOccultedSet", "limitSouth",
                                               "centralNight", "limitNorthNight", "limitSouthTwilight",
                                               "centralDaylight"}));
    const Json::Value paths = documentOf(OutputOccultation::generateJsonPath(lines));
    ASSERT_EQ(paths["features"].size(), 1u);
    EXPECT_EQ(paths["features"][0]["properties"]["name"].asString(), "umbra");
    EXPECT_EQ(paths["features"][0]["geometry"]["type"].asString(), "MultiPolygon");
}

// Each collection of an occultation is null on its own map's emptiness (a
// solar eclipse's paths decide both).
TEST(OutputOccultationStructured, EachCollectionNullWithoutItsMap)
{
    Ambrix engine;
    const auto output = load<OutputOccultation>(R"({"type": "Occultation", "occulting": "301", "produceGeoJsonLines": true})");
    const OutputOccultation::EarthWideOccultation record = centralOccultation();
    const OccultationLines full = fabricatedOccultationLines();
    const OccultationLines empty;
    // Each of these three holds one map of the full set, so a case shows what that map alone
    // brings about.
    OccultationLines onlyPaths, onlyLines, onlyLight;
    onlyPaths.areas = full.areas;
    onlyLines.lines = full.lines;
    onlyLight.lightLines = full.lightLines;
    // The flag paths says whether the paths collection is expected, and written says the same of
    // the lines collection. The count of features is compared only where written is true.
    struct Case {
        const char* name;
        const OccultationLines* lines;
        bool paths, written;
        unsigned features;
    };
    // The full set gives 4 lines + 4 light pieces = 8 features, the lines alone 4. Light pieces
    // without lines must not produce a collection, and a null pointer must give the same result as
    // an empty set.
    for (const Case& c : {Case{"none", nullptr, false, false, 0}, Case{"all", &full, true, true, 8},
                          Case{"paths", &onlyPaths, true, false, 0}, Case{"lines", &onlyLines, false, true, 4},
                          Case{"light only", &onlyLight, false, false, 0}, Case{"empty", &empty, false, false, 0}}) {
        const Json::Value tree = documentOf(output->generateJsonOccultation({}, Place(NaifIdBody(499)), record, c.lines, engine, {}));
        EXPECT_EQ(tree["visibilityPaths"].isNull(), !c.paths) << c.name;
        EXPECT_EQ(tree["visibilityLines"].isNull(), !c.written) << c.name;
        if (c.written) {
            EXPECT_EQ(tree["visibilityLines"]["features"].size(), c.features) << c.name;
        }
    }
}

// The lines are asked of the search only for a body-wide occultation with
// "produceGeoJsonLines" true, with the occulted and occulting places and the
// "stepLine" step in radians.
TEST(OutputOccultationStructured, LinesAskedOnlyWhenRequestedForBodyWideOccultations)
{
    Ambrix engine;
    OutputOccultation::Search search;
    // Returns two records on purpose: the expected two calls then show that the lines are asked
    // once for each occultation and not once for the whole table.
    search.earthWide = [](const BoundDates&, const Place&, const Place&, const CelestiodeticFrameProperty<double>&,
                          ScalarQuantity<double, Second>, const Frame&, const AppliedModel&) {
        return std::vector<OutputOccultation::EarthWideOccultation>{centralOccultation(), centralOccultation()};
    };
    search.local = [](const BoundDates&, const Place&, const Place&, const Observer&, ScalarQuantity<double, Second>,
                      const Frame&, const AppliedModel&) {
        OutputOccultation::LocalOccultation record;
        record.type = OccultationType::ObserverTotalOccultation;
        record.physicalData.targetFlattening = 0.0033528106647474805;
        record.events.emplace(EclipseEvent::Greatest, std::make_pair(day(2460405.5), OccultationEventDataLocal{}));
        return std::vector<OutputOccultation::LocalOccultation>{record};
    };
    // Echoes the requested body into the ellipsoid, so the lines callback can check for which body
    // it was asked.
    search.ellipsoid = [](NaifIdBody body) {
        return CelestiodeticFrameProperty<double>(6378.137, 0.0033528106647474805, "WGS84", body);
    };
    int calls = 0;
    // The counter is captured by reference, so the loop below can reset it between cases without
    // building the search anew.
    search.lines = [&calls](const Place& occulted, const Place& occulting,
                            const OutputOccultation::EarthWideOccultation&, ScalarQuantity<double, Radian> step,
                            const CelestiodeticFrameProperty<double>& ellipsoid, const Frame&, const AppliedModel&) {
        ++calls;
        EXPECT_EQ(occulted.getNaifIdBody().getCode(), 499);
        EXPECT_EQ(occulting.getNaifIdBody().getCode(), 301);
        // The element gives 0.25 degree, about 0.0043633 radian. The tolerance leaves room for no
        // more than one rounding step of a double of this size.
        EXPECT_NEAR(step.data(), 0.25 * 0.017453292519943295, 1e-18);
        // The ellipsoid is that of the observer's body, the Earth, on which the lines are drawn,
        // and not that of the occulted or occulting body.
        EXPECT_EQ(ellipsoid.body.getCode(), 399);
        return fabricatedOccultationLines();
    };
    const Observer centre(Place(NaifIdBody(399)), Frame(GCRF{}));
    const Observer place(Place(earthPlace<double>(2.35, 48.86, 0.0)), Frame(GCRF{}));
    struct Case {
        bool produce;
        const Observer* observer;
        int calls;
    };
    // The first case is the one that asks for lines. The second switches them off in the element,
    // and the third has them on but puts the observer at a place on the ground.
    for (const Case& c : {Case{true, &centre, 2}, Case{false, &centre, 0}, Case{true, &place, 0}}) {
        calls = 0;
        const auto output = load<OutputOccultation>(std::string(R"({"type": "Occultation", "occulting": "301", "stepLine": 0.25, "produceGeoJsonLines": )") +
                                                    (c.produce ? "true" : "false") + "}");
        StructuredWriter writer;
        output->generateStructured(search, engine, {day(2460400.5), day(2460420.5)}, Place(NaifIdBody(499)), *c.observer, {}, writer);
        EXPECT_EQ(calls, c.calls) << c.produce;
        // The callback returns lines and areas together, so both collections are filled when it
        // was called and both are null when it was not.
        for (const Json::Value& occultation : documentOf(writer.writer)["occultation"]) {
            EXPECT_EQ(occultation["visibilityLines"].isNull(), c.calls == 0);
            EXPECT_EQ(occultation["visibilityPaths"].isNull(), c.calls == 0);
        }
    }
}

// A lunar document takes its members from what the record holds: phases without a duration and a
// missing greatest phase leave their members out.
TEST(OutputLunarEclipseStructured, WritesWhatTheEclipseHas)
{
    Ambrix engine;
    const auto output = load<OutputLunarEclipse>(R"({"type": "LunarEclipse"})");
    OutputLunarEclipse::Eclipse eclipse{};
    eclipse.type = LunarEclipseType::Penumbral;
    eclipse.characteristics.magnitude = 0.8;
    LunarEclipseEventData data{};
    data.penumbraRadius = ScalarQuantity<double, Radian>(0.02, Radian());
    data.zenith = ground(-200.0, 5.0, 0.0);
    eclipse.events.emplace(LunarEclipseEvent::P1, std::make_pair(day(2460405.4), data));
    eclipse.events.emplace(LunarEclipseEvent::Greatest, std::make_pair(day(2460405.5), data));
    eclipse.phaseDurations = {{LunarEclipsePhase::Penumbral, ScalarQuantity<double, Minute>(240.0, Minute())}};
    const Json::Value tree = documentOf(output->generateJsonEclipse({}, eclipse, engine, {}));
    EXPECT_EQ(tree["type"].asString(), "PenumbralEclipse");
    EXPECT_EQ(tree["events"].getMemberNames(), std::vector<std::string>({"P1", "greatest"}));
    // One phase has a duration in the record, so one member is expected; the other phases are
    // absent, not null.
    EXPECT_EQ(tree["duration"].getMemberNames(), std::vector<std::string>({"penumbral"}));
    EXPECT_NEAR(tree["radius"]["penumbra"].asDouble(), 0.02 * 57.29577951308232, 1e-12);
    // The zenith was given at -200 degrees, which wraps upwards: -200 + 360 = 160.
    EXPECT_NEAR(tree["events"]["P1"]["zenith"]["geometry"]["coordinates"][0].asDouble(), 160.0, 1e-9);
    // The shadow radii at the top of the document come from the greatest eclipse. P1 still carries
    // the same radius, but without the greatest event the member "radius" must be absent.
    eclipse.events.erase(LunarEclipseEvent::Greatest);
    EXPECT_FALSE(documentOf(output->generateJsonEclipse({}, eclipse, engine, {})).isMember("radius"));
}

// For each type, takes the default unit map, removes one key and expects the reduced map to be
// refused. A new key in an output's maps means a new count in the table below.
TEST(EclipseStructuredMaps, MapUnitMustNameEveryKey)
{
    // The extra text is pasted directly after the type, so it has to begin with a comma when it is
    // not empty.
    struct Case {
        const char* type;
        const char* extra;
        std::size_t keys;
    };
    for (const Case& c : {Case{"SolarEclipse", "", 19}, Case{"LunarEclipse", "", 12},
                          Case{"Occultation", R"(, "occulting": "301", "produceGeoJsonLines": false)", 23}}) {
        const auto output = readOutput(R"({"type": ")" + std::string(c.type) + "\"" + c.extra + "}");
        const std::map<std::string, std::string> units = output->getMapUnit();
        // A fatal check, because the code below takes the first key and would step past the end of
        // an empty map. It ends the whole test, so the remaining types are not tried after a
        // failure.
        ASSERT_EQ(units.size(), c.keys) << c.type;
        EXPECT_EQ(output->getMapFormat().size(), c.keys);
        // Without its first key, the map is refused naming that key.
        std::string mapUnit;
        // std::map is sorted by key, so the key left out is the smallest one. With keys a, b and c
        // the text names b and c, and the message must name a.
        for (auto it = std::next(units.begin()); it != units.end(); ++it)
            mapUnit += (mapUnit.empty() ? "\"" : ", \"") + it->first + "\": \"" + it->second + "\"";
        EXPECT_EQ(messageOf([&] {
                      readOutput(R"({"type": ")" + std::string(c.type) + "\"" + c.extra + R"(, "mapUnit": {)" + mapUnit + "}}");
                  }),
                  "'" + units.begin()->first + "' is missing in the array 'mapUnit'  of '" + c.type + "'");
    }
}

// ---- Whole documents: small goldens, and their GeoJSON checked by
// python3-geojson and python3-shapely (reference/check_eclipse_geojson.py).

struct Document {
    // Serves as the stem of the golden file's name and as the key by which the GeoJSON test knows
    // the local documents. Renaming one means changing those places as well.
    const char* name;
    Json::Value value;
};

// Builds six documents: two solar eclipses, three occultations and one lunar eclipse. The search
// callbacks it uses return fixed records, so no ephemeris computation affects the result and the
// goldens stay stable. Both tests at the end of the file call it.
std::vector<Document> eclipseDocuments()
{
    using E = EclipseEvent;
    Ambrix engine;
    const BoundDates span = {day(2460400.5), day(2460420.5)};
    const Observer centre(Place(NaifIdBody(399)), Frame(GCRF{}));
    const Observer place(Place(earthPlace<double>(2.35, 48.86, 0.0)), Frame(GCRF{}));
    std::vector<Document> documents;

    const auto solar = load<OutputSolarEclipse>(R"({"type": "SolarEclipse", "stepLine": 0.5})");
    OutputSolarEclipse::Search solarSearch;
    solarSearch.local = [](const BoundDates&, const Observer&, ScalarQuantity<double, Second>, const Frame&,
                           const AppliedModel&) {
        return std::vector<OutputSolarEclipse::LocalEclipse>{solarRecord<OutputSolarEclipse::LocalEclipse>(
            SolarEclipseType::ObserverPartialEclipse, {E::P1, E::Greatest, E::P4})};
    };
    solarSearch.earthWide = [](const BoundDates&, const CelestiodeticFrameProperty<double>&,
                               ScalarQuantity<double, Second>, const Frame&, const AppliedModel&) {
        return std::vector<OutputSolarEclipse::EarthWideEclipse>{solarRecord<OutputSolarEclipse::EarthWideEclipse>(
            SolarEclipseType::CentralTotalEclipse, {E::P1, E::U1, E::Greatest, E::U4, E::P4})};
    };
    // Set from inside the lines callback. It stays empty if the callback never runs, and the check
    // after the loop then compares against 0 and fails.
    std::optional<double> step;
    solarSearch.lines = [&step](const OutputSolarEclipse::EarthWideEclipse&, ScalarQuantity<double, Radian> s,
                                const CelestiodeticFrameProperty<double>&, const Frame&, const AppliedModel&) {
        step = s.data();
        EclipseLines lines;
        // The central line crosses the anti-meridian.
        lines.lines[{EclipseShadow::Umbra, EclipseLineType::Central}] = {
            {ground(170, 10, 0), ground(-175, 12, 0), ground(-160, 15, 0)}};
        // From 160 to -150 degrees is 50 degrees across the anti-meridian but 310 the other way,
        // so this limit needs splitting just like the central line.
        lines.lines[{EclipseShadow::Penumbra, EclipseLineType::LimitNorth}] = {
            {ground(160, 40, 0), ground(-150, 45, 0)}};
        // A closed ring 60 degrees wide that straddles the anti-meridian, so the polygon writer
        // has to handle the crossing too.
        lines.areas[EclipseShadow::Penumbra] = {ground(150, 0, 0), ground(-150, 0, 0), ground(-150, 30, 0),
                                                ground(150, 30, 0), ground(150, 0, 0)};
        return lines;
    };
    for (const auto& [name, observer] : {std::pair{"solareclipse-local", &place}, std::pair{"solareclipse-earth", &centre}}) {
        // Each document needs a fresh writer, otherwise the second eclipse would be written into
        // the tree of the first.
        StructuredWriter writer;
        solar->generateStructured(solarSearch, engine, span, NaifIdBody(10), *observer, {}, writer);
        documents.push_back({name, documentOf(writer.writer)});
    }
    // 0.5 degree is about 0.0087266 radian. Neighbouring doubles of this size lie further apart
    // than the tolerance, so the step has to match exactly.
    EXPECT_NEAR(step.value_or(0), 0.5 * 0.017453292519943295, 1e-18);

    const auto occultation =
        load<OutputOccultation>(R"({"type": "Occultation", "occulting": "301", "produceGeoJsonLines": false})");
    // The lines callback is left unset at first. That is allowed because the element above has
    // "produceGeoJsonLines" false, so these two documents do not ask for lines.
    OutputOccultation::Search occultationSearch;
    occultationSearch.local = [](const BoundDates&, const Place&, const Place&, const Observer&,
                                 ScalarQuantity<double, Second>, const Frame&, const AppliedModel&) {
        OutputOccultation::LocalOccultation record;
        record.type = OccultationType::ObserverTotalOccultation;
        record.physicalData.targetFlattening = 0.0033528106647474805;
        OccultationEventDataLocal contact{};
        // The position angle is held in degrees but the cusp angle in radians, so the two values
        // are not comparable as they stand.
        contact.positionAngle = ScalarQuantity<double, DegreeRaw<8>>(250.0, DegreeRaw<8>());
        contact.cuspAngle = {ScalarQuantity<double, Radian>(-0.5, Radian()), 'S'};
        contact.occultedBody.magnitude = -2.0;
        record.events.emplace(EclipseEvent::P1, std::make_pair(day(2460405.25), contact));
        record.events.emplace(EclipseEvent::Greatest, std::make_pair(day(2460405.5), contact));
        return std::vector<OutputOccultation::LocalOccultation>{record};
    };
    occultationSearch.earthWide = [](const BoundDates&, const Place&, const Place&,
                                     const CelestiodeticFrameProperty<double>&, ScalarQuantity<double, Second>,
                                     const Frame&, const AppliedModel&) {
        OutputOccultation::EarthWideOccultation record;
        record.type = OccultationType::NonCentralPartialOccultation;
        record.physicalData.targetFlattening = 0.0033528106647474805;
        OccultationEventData contact{};
        // Lies at -190 + 360 = 170 degrees east once wrapped.
        contact.location = ground(-190, -20, 0);
        record.events.emplace(EclipseEvent::Greatest, std::make_pair(day(2460405.5), contact));
        return std::vector<OutputOccultation::EarthWideOccultation>{record};
    };
    occultationSearch.ellipsoid = [](NaifIdBody body) {
        return CelestiodeticFrameProperty<double>(6378.137, 0.0033528106647474805, "WGS84", body);
    };
    for (const auto& [name, observer] : {std::pair{"occultation-local", &place}, std::pair{"occultation-earth", &centre}}) {
        StructuredWriter writer;
        occultation->generateStructured(occultationSearch, engine, span, Place(NaifIdBody(599)), *observer, {}, writer);
        documents.push_back({name, documentOf(writer.writer)});
    }
    // The same body-wide occultation with its ground lines.
    occultationSearch.lines = [](const Place&, const Place&, const OutputOccultation::EarthWideOccultation&,
                                 ScalarQuantity<double, Radian>, const CelestiodeticFrameProperty<double>&,
                                 const Frame&, const AppliedModel&) { return fabricatedOccultationLines(); };
    {
        // A second output is needed, since the switch for the lines is read from the element. The
        // search is the same one, now with its lines callback set.
        const auto withLines =
            load<OutputOccultation>(R"({"type": "Occultation", "occulting": "301", "produceGeoJsonLines": true})");
        StructuredWriter writer;
        withLines->generateStructured(occultationSearch, engine, span, Place(NaifIdBody(599)), centre, {}, writer);
        documents.push_back({"occultation-earth-lines", documentOf(writer.writer)});
    }

    const auto lunar = load<OutputLunarEclipse>(R"({"type": "LunarEclipse"})");
    OutputLunarEclipse::Search lunarSearch;
    lunarSearch.eclipses = [](const BoundDates&, ScalarQuantity<double, Second>, const Frame&, const AppliedModel&) {
        OutputLunarEclipse::Eclipse eclipse{};
        eclipse.type = LunarEclipseType::Partial;
        eclipse.characteristics.magnitude = 0.25;
        LunarEclipseEventData data{};
        data.umbraRadius = ScalarQuantity<double, Radian>(0.0125, Radian());
        data.penumbraRadius = ScalarQuantity<double, Radian>(0.0215, Radian());
        data.zenith = ground(350, -5, 0);
        // The contacts lie symmetrically around the greatest phase and agree with the durations
        // below: P1 to P2 is 0.2 day = 288 minutes, U1 to U4 is 0.1 day = 144 minutes. Move the
        // dates and durations together.
        for (const auto& [event, jd] : {std::pair{LunarEclipseEvent::P1, 2460405.4}, std::pair{LunarEclipseEvent::U1, 2460405.45},
                                        std::pair{LunarEclipseEvent::Greatest, 2460405.5}, std::pair{LunarEclipseEvent::U4, 2460405.55},
                                        std::pair{LunarEclipseEvent::P2, 2460405.6}})
            eclipse.events.emplace(event, std::make_pair(day(jd), data));
        eclipse.phaseDurations = {{LunarEclipsePhase::Penumbral, ScalarQuantity<double, Minute>(288.0, Minute())},
                                  {LunarEclipsePhase::Partial, ScalarQuantity<double, Minute>(144.0, Minute())}};
        return std::vector<OutputLunarEclipse::Eclipse>{eclipse};
    };
    StructuredWriter writer;
    // The lunar search callback takes no observer, so one document is enough here, where the other
    // two kinds have a local and an Earth-wide one.
    lunar->generateStructured(lunarSearch, engine, span, NaifIdBody(301), place, {}, writer);
    documents.push_back({"lunareclipse", documentOf(writer.writer)});
    return documents;
}

// Compares parsed values, so spacing and the order of members in a golden do not matter. Numbers
// are compared without tolerance, and a change in the last digit of a written value fails the
// test.
TEST(EclipseStructuredDocuments, AsTheirGoldens)
{
    Json::StreamWriterBuilder builder;
    // Used for the failure message alone; it has no part in the comparison.
    builder["indentation"] = "  ";
    for (const Document& document : eclipseDocuments()) {
        const std::string path =
            std::string(AMBRIX_SOURCE_DIR) + "/tests/tablegenerator/output/golden/eclipses/" + document.name + ".json";
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        Json::Value golden;
        // A golden that cannot be opened leaves the text empty. The check is not fatal, so the
        // comparison below still runs and prints the whole document.
        EXPECT_TRUE(parseJson(text.str(), golden)) << path;
        EXPECT_EQ(document.value, golden) << document.name << ":\n" << Json::writeString(builder, document.value);
    }
}

// Hands the same six documents to the external Python check, which judges the geometry itself
// rather than its equality with a stored text.
TEST(EclipseStructuredDocuments, GeoJsonCheckedWithPythonGeojsonAndShapely)
{
    if (!pythonImports("geojson, shapely"))
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-geojson or python3-shapely is not installed (/usr/bin/python3 -c "
                                      "'import geojson, shapely' fails): no check of the documents");
    // Declared outside the loop so that one directory serves all the documents and lives until the
    // last one is checked.
    const TempDir dir;
    for (const Document& document : eclipseDocuments()) {
        // The name is a character pointer, so it is turned into a string first; comparing it
        // directly with a literal would compare addresses.
        const bool noGeoJson = std::string(document.name) == "solareclipse-local" ||
                               std::string(document.name) == "occultation-local";
        const auto [status, report] = checkEclipseGeoJson(dir, document.name, document.value);
        // Status 2 is expected for the two local documents, which carry no GeoJSON to check, and 0
        // for the other four. The local ones are run as well, so GeoJSON turning up there by
        // mistake would be noticed.
        EXPECT_EQ(status, noGeoJson ? 2 : 0) << report;
    }
}

} // namespace
} // namespace ambrix::test

// The Earth-wide structured documents with their ground lines on DE405: the
// "SolarEclipse" of 2024-04-08 and the "Occultation" of Mars by the Moon of
// 2022-12-08, against their goldens (golden/eclipses/*-de405.json: the whole
// document, but each line or ring of a geometry given by its count and its
// first, middle and last positions, as the full lines weigh 0.5 to 1 MB), their
// GeoJSON checked by python3-geojson and python3-shapely
// (reference/check_eclipse_geojson.py), and a few points against
// independent values: NASA's central point and path width of 2024-04-08,
// Skyfield's view of the contact points at their dates
// (tests/astro/reference/skyfield_ground_check.py) and of points of the
// lines over the event (reference/skyfield_line_minimum.py).
#include "../../astro/eclipsesupport.h"
#include "../../astro/skyfieldground.h"
#include "eclipseoutputsupport.h"
#include "referencepackage.h"
#include "tempdir.h"

#include "tablegenerator/output/outputoccultation.h"
#include "tablegenerator/output/outputsolareclipse.h"
#include "tablegenerator/structuredwriter.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ambrix::test {
namespace {

using namespace ambrix::tablegenerator;

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kArcsec = kDegree / 3600.0;

class EclipseGeoJsonDE405 : public SuiteEngine<makeDefaultEclipseEngine> {
protected:
    static AppliedModel models()
    {
        return AppliedModel(engine->getModels({"OrientationBody-Collection", kTTmTDB, kUT1mTT,
                                               "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
                                               "Aberration-ProperDirection-Relativity1",
                                               "SolarEclipse-VRTA2021-CenterOfMass",
                                               "Occultation-VRTA2021-CenterOfMass"}));
    }
    static const Observer& centre()
    {
        static const Observer observer(Place(NaifIdBody(399)), Frame(TrueOfDate{}));
        return observer;
    }
    // The Earth-wide "SolarEclipse" document of 2024-04-08, lines at the default step of 1 degree.
    static const Json::Value& solarDocument()
    {
        static const Json::Value document = [] {
            const auto output = loadOutput<OutputSolarEclipse>(R"({"type": "SolarEclipse"})");
            StructuredWriter writer;
            output->generateobsStructured(*engine, {}, {ttJd(2460408.5), ttJd(2460409.5)}, NaifIdBody(10), centre(),
                                          models(), writer);
            return documentOf(writer.writer);
        }();
        return document;
    }
    // The Earth-wide "Occultation" document of Mars by the Moon, 2022-12-08, lines at the default step of 1 degree.
    static const Json::Value& occultationDocument()
    {
        static const Json::Value document = [] {
            const auto output = loadOutput<OutputOccultation>(
                R"({"type": "Occultation", "occulting": "301", "produceGeoJsonLines": true})");
            StructuredWriter writer;
            output->generateobsStructured(*engine, {}, {ttJd(2459921.5), ttJd(2459922.0)}, Place(NaifIdBody(499)),
                                          centre(), models(), writer);
            return documentOf(writer.writer);
        }();
        return document;
    }
    struct Named {
        const char* name;
        const Json::Value* document;
    };
    static std::vector<Named> documents()
    {
        return {{"solareclipse-earth-de405", &solarDocument()}, {"occultation-earth-de405", &occultationDocument()}};
    }
};

// The document with the coordinates of every MultiLineString and
// MultiPolygon summed up: each line or ring as {"count", "first", "middle",
// "last"} (the middle position at count / 2).
Json::Value summary(const Json::Value& node)
{
    const auto line = [](const Json::Value& positions) {
        Json::Value brief(Json::objectValue);
        brief["count"] = static_cast<Json::Int>(positions.size());
        if (!positions.empty()) {
            brief["first"] = positions[0];
            brief["middle"] = positions[positions.size() / 2];
            brief["last"] = positions[positions.size() - 1];
        }
        return brief;
    };
    if (node.isArray()) {
        Json::Value out(Json::arrayValue);
        for (const Json::Value& item : node)
            out.append(summary(item));
        return out;
    }
    if (!node.isObject())
        return node;
    Json::Value out(Json::objectValue);
    for (const std::string& key : node.getMemberNames())
        out[key] = summary(node[key]);
    const std::string type = node.isMember("type") && node["type"].isString() ? node["type"].asString() : "";
    if (node.isMember("coordinates") && (type == "MultiLineString" || type == "MultiPolygon")) {
        Json::Value lines(Json::arrayValue);
        for (const Json::Value& item : node["coordinates"]) {
            if (type == "MultiLineString") {
                lines.append(line(item));
            } else {
                Json::Value rings(Json::arrayValue);
                for (const Json::Value& ring : item)
                    rings.append(line(ring));
                lines.append(rings);
            }
        }
        out["coordinates"] = lines;
    }
    return out;
}

std::string goldenPath(const std::string& name)
{
    return std::string(AMBRIX_SOURCE_DIR) + "/tests/tablegenerator/output/golden/eclipses/" + name + ".json";
}

TEST_F(EclipseGeoJsonDE405, DocumentsAsTheirGoldens)
{
    ASSERT_SHARED_DATA(de405Spk());
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    for (const Named& named : documents()) {
        std::ifstream file(goldenPath(named.name));
        std::stringstream text;
        text << file.rdbuf();
        Json::Value golden;
        EXPECT_TRUE(parseJson(text.str(), golden)) << goldenPath(named.name);
        const Json::Value brief = summary(*named.document);
        if (brief != golden) {
            // The summary as written, for a look at the difference.
            const std::filesystem::path written =
                std::filesystem::temp_directory_path() / (std::string(named.name) + ".json");
            std::ofstream(written) << Json::writeString(builder, brief) << '\n';
            ADD_FAILURE() << named.name << " differs from its golden; written to " << written;
        }
    }
}

TEST_F(EclipseGeoJsonDE405, GeoJsonCheckedWithPythonGeojsonAndShapely)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!pythonImports("geojson, shapely"))
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-geojson or python3-shapely is not installed (/usr/bin/python3 -c "
                                      "'import geojson, shapely' fails): no check of the documents");
    const TempDir dir;
    for (const Named& named : documents()) {
        const auto [status, report] = checkEclipseGeoJson(dir, named.name, *named.document);
        EXPECT_EQ(status, 0) << report;
    }
}

std::vector<std::string> featureNames(const Json::Value& collection)
{
    std::vector<std::string> names;
    for (const Json::Value& feature : collection["features"])
        names.push_back(feature["properties"]["name"].asString());
    return names;
}

// Local east and north offsets (km) of a position from a centre on a sphere
// of the Earth's mean radius: enough for distances of a few hundred km.
struct Offset {
    double east, north;
};
Offset offsetKm(double lonDeg, double latDeg, double lon0Deg, double lat0Deg)
{
    constexpr double kRadius = 6371.0;
    double dlon = lonDeg - lon0Deg;
    dlon -= 360.0 * std::round(dlon / 360.0);
    return {dlon * kDegree * kRadius * std::cos(lat0Deg * kDegree), (latDeg - lat0Deg) * kDegree * kRadius};
}

// The least distance (km) from the centre to the segments of a ring.
double distanceToRing(const Json::Value& ring, double lon0Deg, double lat0Deg)
{
    double least = INFINITY;
    for (Json::ArrayIndex k = 0; k + 1 < ring.size(); ++k) {
        const Offset a = offsetKm(ring[k][0].asDouble(), ring[k][1].asDouble(), lon0Deg, lat0Deg);
        const Offset b = offsetKm(ring[k + 1][0].asDouble(), ring[k + 1][1].asDouble(), lon0Deg, lat0Deg);
        const double dx = b.east - a.east, dy = b.north - a.north;
        const double length2 = dx * dx + dy * dy;
        const double s = length2 > 0 ? std::clamp(-(a.east * dx + a.north * dy) / length2, 0.0, 1.0) : 0.0;
        least = std::min(least, std::hypot(a.east + s * dx, a.north + s * dy));
    }
    return least;
}

// NASA (Espenak, Five Millennium Canon): greatest eclipse at 25 deg 17.4' N,
// 104 deg 08.3' W, path width 197.5 km. The greatest contact lies on the
// central line, and the umbra's path is about half that width away on each
// side (measured: 0.008 deg from NASA's point, 197.3 km across the ring in
// this flat approximation; the engine's own width there is 199.05 km with
// the pck00010 Moon radius).
TEST_F(EclipseGeoJsonDE405, SolarCentralPointAndWidthAsNasa)
{
    ASSERT_SHARED_DATA(de405Spk());
    const Json::Value& list = solarDocument()["solareclipse"];
    ASSERT_EQ(list.size(), 1u);
    const Json::Value& eclipse = list[0];
    EXPECT_EQ(eclipse["type"].asString(), "CentralTotalEclipse");
    const double lat0 = 25.0 + 17.4 / 60.0, lon0 = -(104.0 + 8.3 / 60.0);
    const Json::Value& greatest = eclipse["events"]["greatest"]["location"]["geometry"]["coordinates"];
    EXPECT_NEAR(greatest[0].asDouble(), lon0, 0.02);
    EXPECT_NEAR(greatest[1].asDouble(), lat0, 0.02);

    EXPECT_EQ(featureNames(eclipse["visibilityPaths"]), std::vector<std::string>({"umbra", "penumbra"}));
    const Json::Value& umbra = eclipse["visibilityPaths"]["features"][0]["geometry"]["coordinates"];
    ASSERT_EQ(umbra.size(), 1u);
    const double halfWidth = distanceToRing(umbra[0][0], lon0, lat0);
    EXPECT_NEAR(2 * halfWidth, 197.5, 4.0);

    const Json::Value& lines = eclipse["visibilityLines"];
    const std::vector<std::string> names = featureNames(lines);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "central");
    // The central line passes through NASA's point.
    double least = INFINITY;
    for (const Json::Value& piece : lines["features"][0]["geometry"]["coordinates"])
        least = std::min(least, distanceToRing(piece, lon0, lat0));
    EXPECT_LT(least, 2.0);
}

// Skyfield at the dates of the Earth-wide contacts of 2024-04-08, from their
// ground points: P1 and P4 touch the Sun's disc externally with the Sun on
// the horizon; U1 and U4 (total eclipse: the Moon larger) internally, also on
// the horizon; the greatest eclipse has the Moon centred on the Sun.
TEST_F(EclipseGeoJsonDE405, SolarContactPointsSeenBySkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!skyfieldAvailable())
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield is not installed: no check of the contact points");
    const Json::Value& events = solarDocument()["solareclipse"][0]["events"];
    const std::vector<std::string> names = {"P1", "U1", "greatest", "U4", "P4"};
    std::vector<DatedGroundPoint> points;
    const OutputSolarEclipse::EarthWideEclipse eclipse = [] {
        const auto found = engine->getSolarEclipse(ttJd(2460408.5), ttJd(2460409.5), kWgs84,
                                                   ScalarQuantity<double, Second>(1.0, Second()), Frame(TrueOfDate{}),
                                                   models());
        return found.at(0);
    }();
    for (const std::string& name : names) {
        const Json::Value& where = events[name]["location"]["geometry"]["coordinates"];
        ASSERT_TRUE(where.isArray()) << name;
        EXPECT_NEAR(where[2].asDouble(), 0.0, 1e-6) << name;
        // The dates of the record (the document's are printed to the hundredth of a second).
        const EclipseEvent event = name == "P1" ? EclipseEvent::P1
                                   : name == "U1" ? EclipseEvent::U1
                                   : name == "greatest" ? EclipseEvent::Greatest
                                   : name == "U4" ? EclipseEvent::U4
                                                  : EclipseEvent::P4;
        points.emplace_back(eclipse.events.at(event).first,
                            GroundPoint(PosCelestiodeticRaw<double, Radian, Radian, Km>(
                                            where[0].asDouble() * kDegree, where[1].asDouble() * kDegree, 0.0),
                                        {}));
    }
    const std::vector<SkyfieldGroundView> views = skyfieldGroundViews(points);
    ASSERT_EQ(views.size(), points.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        const SkyfieldGroundView& v = views[k];
        if (names[k] == "greatest") {
            EXPECT_LT(v.separation / kArcsec, 0.1) << names[k];
            continue;
        }
        const bool umbral = names[k][0] == 'U';
        const double edge = umbral ? v.moonRadius - v.sunRadius : v.moonRadius + v.sunRadius;
        EXPECT_NEAR((v.separation - edge) / kArcsec, 0.0, 0.1) << names[k];
        EXPECT_NEAR(v.sunAltitude / kDegree, 0.0, 0.01) << names[k];
    }
}

// Skyfield's view of points of the written lines over the event
// (reference/skyfield_line_minimum.py): at the date of the least separation
// of the Moon's centre from the Sun's or Mars's ("least"), or of the first
// ("begin") or last ("end") external contact, the separation, both apparent
// radii and the body's altitude (radians; NaN when no contact is found); an
// empty list when the script fails.
struct LineView {
    double separation, bodyRadius, moonRadius, altitude;
};
// One request of the script: a kind, a body and its span (TT) for a point.
struct LineRequest {
    std::string kind;
    int body;
    double start, end, lon, lat;
};
std::vector<LineView> skyfieldLineViews(const std::vector<LineRequest>& requests)
{
    const TempDir dir;
    std::ostringstream text;
    text.precision(17);
    for (const LineRequest& r : requests)
        text << r.kind << ' ' << r.body << ' ' << r.start << ' ' << r.end << ' ' << r.lon << ' ' << r.lat << '\n';
    const std::string input = dir.write("points.txt", text.str());
    const std::string command = "/usr/bin/python3 " + std::string(AMBRIX_SOURCE_DIR) +
                                "/tests/tablegenerator/output/reference/skyfield_line_minimum.py " + de405Spk() + " " +
                                input;
    std::vector<LineView> views;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            std::istringstream line(buffer);
            std::string fields[4];
            if (line >> fields[0] >> fields[1] >> fields[2] >> fields[3])
                views.push_back({std::strtod(fields[0].c_str(), nullptr), std::strtod(fields[1].c_str(), nullptr),
                                 std::strtod(fields[2].c_str(), nullptr), std::strtod(fields[3].c_str(), nullptr)});
        }
        ::pclose(pipe);
    }
    if (views.size() != requests.size())
        views.clear();
    return views;
}

// About count positions spread evenly over the named line features, without
// the positions the anti-meridian cuts add (longitude +-180).
std::vector<std::pair<double, double>> linePositions(const Json::Value& lines, const std::string& name, unsigned count)
{
    std::size_t total = 0;
    for (const Json::Value& feature : lines["features"])
        if (feature["properties"]["name"].asString() == name)
            for (const Json::Value& piece : feature["geometry"]["coordinates"])
                total += piece.size();
    const std::size_t step = std::max<std::size_t>(1, total / count);
    std::vector<std::pair<double, double>> positions;
    std::size_t index = 0;
    for (const Json::Value& feature : lines["features"]) {
        if (feature["properties"]["name"].asString() != name)
            continue;
        for (const Json::Value& piece : feature["geometry"]["coordinates"])
            for (const Json::Value& position : piece)
                if (index++ % step == step / 2 && std::fabs(position[0].asDouble()) < 179.999)
                    positions.emplace_back(position[0].asDouble(), position[1].asDouble());
    }
    return positions;
}

// Seen by Skyfield from points of the written lines:
// - the central lines: the Moon centred on the Sun (2024-04-08) or on Mars
//   (2022-12-08) at some moment;
// - the penumbra's limits of 2024-04-08: the two discs just touch;
// - the curves of the beginning and end at rise and set: the body (the Sun,
//   or Mars for the occultation) on the horizon at the first or last contact;
//   the curves of the maximum at rise and set: on the horizon at the least
//   separation.
// Measured on five points a line: 0.004" on the central lines, 0.02" (0.054"
// on denser samples) on the
// limits, 0.0015 deg of altitude on the curves of the beginning and end and
// 0.043 deg on those of the maximum, whose date (the greatest phase on the
// shadow plane) is not exactly that of the least topocentric separation.
TEST_F(EclipseGeoJsonDE405, LinePointsSeenBySkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!skyfieldAvailable())
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield is not installed: no check of the line points");
    const Json::Value& solar = solarDocument()["solareclipse"][0]["visibilityLines"];
    const Json::Value& occultation = occultationDocument()["occultation"][0]["visibilityLines"];
    enum class Expect { Centred, Touching, OnHorizon };
    struct Case {
        const char* line;
        const char* kind;
        bool mars;
        Expect expect;
        double limit; // arcseconds, or degrees of altitude
    };
    const std::vector<Case> cases = {
        {"central", "least", false, Expect::Centred, 0.2},
        {"limitNorth", "least", false, Expect::Touching, 0.2},
        {"limitSouth", "least", false, Expect::Touching, 0.2},
        {"beginSunRise", "begin", false, Expect::OnHorizon, 0.01},
        {"beginSunSet", "begin", false, Expect::OnHorizon, 0.01},
        {"endSunRise", "end", false, Expect::OnHorizon, 0.01},
        {"endSunSet", "end", false, Expect::OnHorizon, 0.01},
        {"maximumSunRise", "least", false, Expect::OnHorizon, 0.1},
        {"maximumSunSet", "least", false, Expect::OnHorizon, 0.1},
        {"central", "least", true, Expect::Centred, 0.2},
        {"beginOccultedRise", "begin", true, Expect::OnHorizon, 0.01},
        {"endOccultedSet", "end", true, Expect::OnHorizon, 0.01},
        {"maximumOccultedRise", "least", true, Expect::OnHorizon, 0.1},
    };
    // All points in one run of the script; the spans hold P1 to P4 of each event (TT).
    std::vector<LineRequest> requests;
    std::vector<std::size_t> caseOf;
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        const std::vector<std::pair<double, double>> points = linePositions(c.mars ? occultation : solar, c.line, 5);
        EXPECT_GT(points.size(), 2u) << c.line;
        for (const auto& [lon, lat] : points) {
            requests.push_back(c.mars ? LineRequest{c.kind, 499, 2459921.59, 2459921.765, lon, lat}
                                      : LineRequest{c.kind, 10, 2460409.15, 2460409.375, lon, lat});
            caseOf.push_back(n);
        }
    }
    const std::vector<LineView> views = skyfieldLineViews(requests);
    ASSERT_EQ(views.size(), requests.size());
    for (std::size_t k = 0; k < views.size(); ++k) {
        const Case& c = cases[caseOf[k]];
        const LineView& v = views[k];
        const std::string where = std::string(c.line) + (c.mars ? " (Mars)" : " (2024)") + " at " +
                                  std::to_string(requests[k].lon) + ", " + std::to_string(requests[k].lat);
        switch (c.expect) {
        case Expect::Centred:
            EXPECT_NEAR(v.separation / kArcsec, 0.0, c.limit) << where;
            break;
        case Expect::Touching:
            EXPECT_NEAR((v.separation - v.bodyRadius - v.moonRadius) / kArcsec, 0.0, c.limit) << where;
            break;
        case Expect::OnHorizon:
            EXPECT_NEAR(v.altitude / kDegree, 0.0, c.limit) << where;
            break;
        }
    }
}

// The occultation document: one central total occultation, its paths, its
// lines and their pieces by sky brightness under the suffixed names.
TEST_F(EclipseGeoJsonDE405, OccultationLinesWithTheirLightPieces)
{
    ASSERT_SHARED_DATA(de405Spk());
    const Json::Value& list = occultationDocument()["occultation"];
    ASSERT_EQ(list.size(), 1u);
    const Json::Value& occultation = list[0];
    EXPECT_EQ(occultation["type"].asString(), "CentralTotalOccultation");
    EXPECT_FALSE(occultation["visibilityPaths"].isNull());
    const std::vector<std::string> names = featureNames(occultation["visibilityLines"]);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "central");
    std::size_t plain = 0, light = 0;
    for (const std::string& name : names) {
        const bool suffixed = name.ends_with("Night") || name.ends_with("Twilight") || name.ends_with("Daylight");
        (suffixed ? light : plain) += 1;
        // The plain features come first.
        EXPECT_TRUE(suffixed || light == 0) << name;
    }
    EXPECT_GT(plain, 0u);
    EXPECT_GT(light, 0u);
}

} // namespace
} // namespace ambrix::test

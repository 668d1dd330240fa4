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

// Skyfield's least separation of the Moon's centre from the Sun's or Mars's
// over the event, seen from points of the written lines
// (reference/skyfield_line_minimum.py); an empty list when the script fails.
struct LineMinimum {
    double separation, bodyRadius, moonRadius;
};
std::vector<LineMinimum> skyfieldLineMinima(int body, const std::vector<std::pair<double, double>>& points,
                                            double start, double end)
{
    const TempDir dir;
    std::ostringstream text;
    text.precision(17);
    for (const auto& [lon, lat] : points)
        text << body << ' ' << lon << ' ' << lat << '\n';
    const std::string input = dir.write("points.txt", text.str());
    std::ostringstream command;
    command.precision(17);
    command << "/usr/bin/python3 " << AMBRIX_SOURCE_DIR << "/tests/tablegenerator/output/reference/skyfield_line_minimum.py "
            << de405Spk() << ' ' << start << ' ' << end << ' ' << input;
    std::vector<LineMinimum> minima;
    if (FILE* pipe = ::popen(command.str().c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            std::istringstream line(buffer);
            LineMinimum m{};
            if (line >> m.separation >> m.bodyRadius >> m.moonRadius)
                minima.push_back(m);
        }
        ::pclose(pipe);
    }
    if (minima.size() != points.size())
        minima.clear();
    return minima;
}

// Every step-th position of the named line features, without the positions
// the anti-meridian cuts add (longitude +-180).
std::vector<std::pair<double, double>> linePositions(const Json::Value& lines, const std::string& name, unsigned step)
{
    std::vector<std::pair<double, double>> positions;
    for (const Json::Value& feature : lines["features"]) {
        if (feature["properties"]["name"].asString() != name)
            continue;
        for (const Json::Value& piece : feature["geometry"]["coordinates"])
            for (Json::ArrayIndex k = 0; k < piece.size(); k += step)
                if (std::fabs(piece[k][0].asDouble()) < 179.999)
                    positions.emplace_back(piece[k][0].asDouble(), piece[k][1].asDouble());
    }
    return positions;
}

// Points of the central lines see the Moon centred on the Sun (2024-04-08)
// or on Mars (2022-12-08) at some moment; points of the penumbra's limits of
// 2024-04-08 see the two discs just touch (measured: within 0.005" on the
// central lines, 0.055" on the limits).
TEST_F(EclipseGeoJsonDE405, LinePointsSeenBySkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!skyfieldAvailable())
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield is not installed: no check of the line points");
    const Json::Value& solar = solarDocument()["solareclipse"][0]["visibilityLines"];
    const Json::Value& occultation = occultationDocument()["occultation"][0]["visibilityLines"];
    struct Case {
        const char* name;
        int body;
        std::vector<std::pair<double, double>> points;
        double start, end;
        bool touching;
    };
    // The spans hold P1 to P4 of each event (TT).
    const std::vector<Case> cases = {
        {"central 2024", 10, linePositions(solar, "central", 50), 2460409.15, 2460409.375, false},
        {"limitNorth 2024", 10, linePositions(solar, "limitNorth", 25), 2460409.15, 2460409.375, true},
        {"limitSouth 2024", 10, linePositions(solar, "limitSouth", 60), 2460409.15, 2460409.375, true},
        {"central Mars", 499, linePositions(occultation, "central", 50), 2459921.59, 2459921.765, false},
    };
    for (const Case& c : cases) {
        ASSERT_GT(c.points.size(), 5u) << c.name;
        const std::vector<LineMinimum> minima = skyfieldLineMinima(c.body, c.points, c.start, c.end);
        ASSERT_EQ(minima.size(), c.points.size()) << c.name;
        for (std::size_t k = 0; k < minima.size(); ++k) {
            const LineMinimum& m = minima[k];
            const double edge = c.touching ? m.bodyRadius + m.moonRadius : 0.0;
            EXPECT_NEAR((m.separation - edge) / kArcsec, 0.0, 0.2)
                << c.name << " at " << c.points[k].first << ", " << c.points[k].second;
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

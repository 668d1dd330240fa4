// The GeoJSON Point feature: the written document and its sexagesimal texts
// (checked against ERFA's eraA2af), reading with its refusals in their order,
// and reading back what was written.
#include "format/geojson.h"

#include "../config/confighelpers.h"
#include "../units/throwtext.h"
#include "casename.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using test::throwsWithText;

// The height is taken in kilometres, as the record holds it, while GeoJSON coordinates carry
// metres. Tests that compare the two must apply the factor of 1000.
GeoJsonGeometryPoint pointOf(double longitude, double latitude, double heightKm)
{
    GeoJsonGeometryPoint point;
    point.longitude = ScalarQuantity<double, DegreeRaw<7>>(longitude, DegreeRaw<7>());
    point.latitude = ScalarQuantity<double, DegreeRaw<7>>(latitude, DegreeRaw<7>());
    point.height = ScalarQuantity<double, Km>(heightKm, Km());
    return point;
}

// Writes the point as the whole document and parses the printed text, so the checks see numbers
// and strings as they are after printing.
Json::Value written(const GeoJsonGeometryPoint& point)
{
    ConfigWriter writer;
    writer << point;
    std::ostringstream text;
    text << writer;
    return test::jsonOf(text.str());
}

// Compared character by character, so indentation, key order and the form of zeros ("0.0") are
// pinned here; the other tests look at parsed values. A change of the writer's layout shows up in
// this test first. The longitude 2.5 appears twice, as the number and as 2:30:00.0.
TEST(GeoJsonPointWriter, WholeDocument)
{
    ConfigWriter writer;
    writer << pointOf(2.5, 0.0, 0.0);
    std::ostringstream text;
    text << writer;
    EXPECT_EQ(text.str(), "{\n"
                          "  \"geometry\" : \n"
                          "  {\n"
                          "    \"coordinates\" : \n"
                          "    [\n"
                          "      2.5,\n"
                          "      0.0,\n"
                          "      0.0\n"
                          "    ],\n"
                          "    \"type\" : \"Point\"\n"
                          "  },\n"
                          "  \"properties\" : \n"
                          "  {\n"
                          "    \"coordinatesDMS\" : \n"
                          "    [\n"
                          "      \"2:30:00.0\",\n"
                          "      \"0:00:00.0\",\n"
                          "      \"0.0\"\n"
                          "    ]\n"
                          "  },\n"
                          "  \"type\" : \"Feature\"\n"
                          "}\n");
}

// The inputs in the units of pointOf, then the three expected texts. heightText is in metres with
// one decimal, so 1.5 km is "1500.0".
struct PointCase {
    double longitude, latitude, heightKm;
    std::string lonText, latText, heightText;
};

// Lets GoogleTest print a failing case by its inputs instead of raw bytes; the expected texts are
// left out.
std::ostream& operator<<(std::ostream& out, const PointCase& c)
{
    return out << c.longitude << ' ' << c.latitude << ' ' << c.heightKm;
}

class PointTexts : public ::testing::TestWithParam<PointCase> {};

// The numbers are compared exactly, as neither the rounding nor the wrapping of the texts may
// touch them. With longitude 190 the coordinate stays 190 while its text reads -170:00:00.0.
TEST_P(PointTexts, CoordinatesAsStoredAndRoundedTexts)
{
    const PointCase& c = GetParam();
    const Json::Value document = written(pointOf(c.longitude, c.latitude, c.heightKm));
    const Json::Value& coordinates = document["geometry"]["coordinates"];
    ASSERT_EQ(coordinates.size(), 3u);
    EXPECT_EQ(coordinates[0].asDouble(), c.longitude);
    EXPECT_EQ(coordinates[1].asDouble(), c.latitude);
    EXPECT_EQ(coordinates[2].asDouble(), c.heightKm * 1000.0);
    const Json::Value& texts = document["properties"]["coordinatesDMS"];
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].asString(), c.lonText);
    EXPECT_EQ(texts[1].asString(), c.latText);
    EXPECT_EQ(texts[2].asString(), c.heightText);
    // The texts are the one member of properties; a further member would fail here.
    EXPECT_EQ(document["properties"].size(), 1u);
}

// 179.99999 degrees is 0.036 seconds of arc short of 180, so its seconds round to 60.0 and carry
// to 180, which wraps to -180. -0.0001 degrees is -0.36 seconds and keeps its minus before a zero
// degree field, whereas a latitude of -0.0 prints none. A height of 0.00006 km is 0.06 m and
// rounds to 0.1.
INSTANTIATE_TEST_SUITE_P(
    Points, PointTexts,
    ::testing::Values(
        PointCase{2.5, 0.0, 0.0, "2:30:00.0", "0:00:00.0", "0.0"},
        // Rounding carries up to the degrees, then wraps into [-180, 180).
        PointCase{179.99999, -0.5, 1.5, "-180:00:00.0", "-0:30:00.0", "1500.0"},
        PointCase{-179.99999, 89.999999, 8.848, "-180:00:00.0", "90:00:00.0", "8848.0"},
        PointCase{10.2, -10.2, -0.01, "10:12:00.0", "-10:12:00.0", "-10.0"},
        // Texts in [-180, 180), coordinates as stored.
        PointCase{190.0, 45.25, 0.0, "-170:00:00.0", "45:15:00.0", "0.0"},
        PointCase{359.5, -0.0, 0.00006, "-0:30:00.0", "0:00:00.0", "0.1"},
        PointCase{-0.0001, 0.0001, 0.0, "-0:00:00.4", "0:00:00.4", "0.0"},
        PointCase{123.456789, -33.8688, 0.0584, "123:27:24.4", "-33:52:07.7", "58.4"}),
    test::StreamedCaseName{});

// The texts of a grid of angles against ERFA's split into sign, degrees,
// minutes, seconds and tenths (eraA2af rounds the whole angle to the tenth of a
// second first, as the writer's carries do), the height against printf.
TEST(GeoJsonPointWriter, TextsAgreeWithErfaAndPrintf)
{
    int checked = 0;
    for (int k = 0; k < 2000; ++k) {
        // The last step, k = 1999, reaches about 179.786 degrees. The grid thus stays inside the
        // range of the texts, which matters because eraA2af does not wrap an angle as the writer
        // does.
        const double degrees = -179.9 + k * 0.17993317; // irregular steps across the range
        // Heights run from -400 m to about 8239 m, so both signs are covered.
        const double heightKm = -0.4 + k * 0.0043217;
        char sign = '+';
        int idmsf[4];
        // The first argument asks for one decimal of a second. The result is degrees, minutes,
        // seconds and that decimal as four whole numbers, with the sign apart, so that -0.5
        // degrees does not lose it.
        eraA2af(1, degrees * ERFA_DD2R, &sign, idmsf);
        char expected[64];
        // The minus is written by hand because the degrees come without a sign. They are not
        // padded, while minutes and seconds take two digits, as in the writer's texts.
        std::snprintf(expected, sizeof expected, "%s%d:%02d:%02d.%d", sign == '-' ? "-" : "", idmsf[0], idmsf[1],
                      idmsf[2], idmsf[3]);
        char metres[64];
        std::snprintf(metres, sizeof metres, "%.1f", heightKm * 1000.0);
        const Json::Value texts = written(pointOf(degrees, 0.0, heightKm))["properties"]["coordinatesDMS"];
        ASSERT_EQ(texts[0].asString(), expected) << degrees;
        ASSERT_EQ(texts[2].asString(), metres) << heightKm;
        ++checked;
    }
    EXPECT_EQ(checked, 2000);
}

// Streaming through FormatData does not round first: 4.25 is an exact tie in binary and prints as
// 4.2, where rounding halves away from zero would give 4.3. The sign stands once, at the left of
// the degree field.
TEST(GeoJsonPointWriter, DMS180QuantityPrintsThroughTheSexagesimalPrinter)
{
    std::ostringstream out;
    out << FormatData<ScalarQuantity<AngleXMSRaw, DMS180>>("%+4dd %02dm %04.1fs",
                                                           makeAngleDMS180(-12, -3, -4.25));
    EXPECT_EQ(out.str(), "- 12 03 04.2");
}

// The plain geometry record takes a list of two numbers and gives back the same list.
TEST(GeoJsonGeometryRecord, WriterAndReader)
{
    ConfigWriter writer;
    writer << GeoJsonGeometry{"Point", {1.5, -2.0}};
    std::ostringstream text;
    text << writer;
    const Json::Value document = test::jsonOf(text.str());
    EXPECT_EQ(document["type"].asString(), "Point");
    ASSERT_EQ(document["coordinates"].size(), 2u);
    EXPECT_EQ(document["coordinates"][1].asDouble(), -2.0);

    ConfigReader reader(document);
    GeoJsonGeometry geometry;
    reader >> geometry;
    EXPECT_EQ(geometry.type, "Point");
    EXPECT_EQ(geometry.coordinates, (std::vector<double>{1.5, -2.0}));
}

// A document and the values expected from it. The coordinates in the JSON are in metres for the
// height, heightKm is what the record must hold.
struct ReadCase {
    const char* json;
    double longitude, latitude, heightKm;
};

std::ostream& operator<<(std::ostream& out, const ReadCase& c) { return out << c.json; }

class PointReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PointReading, Values)
{
    const ReadCase& c = GetParam();
    ConfigReader reader = test::readerOf({c.json});
    // Starting from -1 shows whether each field is really assigned. With two coordinates the
    // height must become 0, not keep its old value.
    GeoJsonGeometryPoint point = pointOf(-1, -1, -1);
    reader >> point;
    EXPECT_EQ(point.longitude.data(), c.longitude);
    EXPECT_EQ(point.latitude.data(), c.latitude);
    EXPECT_EQ(point.height.data(), c.heightKm);
}

// Metres become kilometres: 500 reads as 0.5 and -1500 as -1.5. Longitudes such as 370.5 and -725
// are not wrapped, and a latitude of exactly 90 or -90 is accepted.
INSTANTIATE_TEST_SUITE_P(
    Points, PointReading,
    ::testing::Values(
        ReadCase{R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [10, 20]}})", 10, 20, 0},
        ReadCase{R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [10, 20, 500]}})", 10, 20, 0.5},
        // Longitudes kept as given, latitudes up to the poles; properties not read.
        ReadCase{R"({"type": "Feature", "properties": 7,
                     "geometry": {"type": "Point", "coordinates": [370.5, -90, -1500]}})",
                 370.5, -90, -1.5},
        ReadCase{R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [-725, 90, 0]}})", -725, 90, 0}),
    test::StreamedCaseName{});

struct RefusedCase {
    const char* json;
    std::string message;
};

// Cuts the message to 40 characters to keep the printed case short, so cases that expect the same
// message print alike.
std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.message.substr(0, 40); }

class PointRefusals : public ::testing::TestWithParam<RefusedCase> {};

// Many of the documents break several rules at once; the message then tells which check comes
// first. Moving a check in the reader changes the message for such a document.
TEST_P(PointRefusals, MessagesInTheirOrder)
{
    const RefusedCase& c = GetParam();
    ConfigReader reader = test::readerOf({c.json});
    GeoJsonGeometryPoint point;
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { reader >> point; }, c.message));
}

const std::string notFeature = "GeoJson data should be : {\"type\" : \"Feature\", \"geometry\" : {...} }";
const std::string notPoint = "GeoJson data should be a \"Point\"";
const std::string badCount = "The coordinates of the GeoJson data must contain only 2 or 3 coordinates";
// Left open at the end: each case adds the received value and the closing bracket, as in "90.5)".
const std::string latitudeRange = "The latitude of the GeoJson data must be between -90 and 90 degrees (received: ";

// Builds the expected text with the library's own message function. The wording of type errors is
// therefore not pinned here, just the kind, the key and the value they report.
std::string typeError(const char* kind, const char* key, const char* valueJson)
{
    return internal::configmessages::invalidType(kind, key, test::jsonOf(valueJson));
}

// The order that the cases fix is: both keys and the contents of the geometry, then the feature
// type, the geometry type, the number of coordinates and last the latitude range. The document
// with "Collection", "Line" and one coordinate breaks three of these rules and is refused for the
// first. Errors raised while reading inside the geometry get the suffix "-> in array: geometry";
// refusals of the point itself do not.
INSTANTIATE_TEST_SUITE_P(
    Points, PointRefusals,
    ::testing::Values(
        RefusedCase{R"({"geometry": {"type": "Point", "coordinates": [1, 2]}})", "ConfigReader::get(): missing key 'type'"},
        RefusedCase{R"({"type": "Feature"})", "ConfigReader::get(): missing key 'geometry'"},
        // Both keys are read before the feature type is looked at.
        RefusedCase{R"({"type": "Collection"})", "ConfigReader::get(): missing key 'geometry'"},
        RefusedCase{R"({"type": "Collection", "geometry": {"type": "Line", "coordinates": [1]}})", notFeature},
        RefusedCase{R"({"type": "feature", "geometry": {"type": "Point", "coordinates": [1, 2]}})", notFeature},
        RefusedCase{R"({"type": "Feature", "geometry": {"type": "Line", "coordinates": [1]}})", notPoint},
        RefusedCase{R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": []}})", badCount},
        RefusedCase{R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [1]}})", badCount},
        RefusedCase{R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [1, 2, 3, 4]}})", badCount},
        RefusedCase{R"({"type": "Feature", "geometry": {"coordinates": [1, 2]}})",
                    "ConfigReader::get(): missing key 'type'-> in array: geometry"},
        RefusedCase{R"({"type": "Feature", "geometry": {"type": "Point"}})",
                    "ConfigReader::get(): missing key 'coordinates'-> in array: geometry"},
        RefusedCase{R"({"type": "Feature", "geometry": [1, 2]})", typeError("json object", "geometry", "[1, 2]")},
        RefusedCase{R"({"type": 3, "geometry": {"type": "Point", "coordinates": [1, 2]}})",
                    typeError("string", "type", "3")},
        RefusedCase{R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": 5}})",
                    typeError("json array", "coordinates", "5") + "-> in array: geometry"},
        RefusedCase{R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [1, "2"]}})",
                    typeError("double", "coordinates", "\"2\"") + "-> in array: geometry"},
        // A place off the sphere or not finite is refused after the other checks.
        RefusedCase{R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [10, 90.5]}})",
                    latitudeRange + "90.5)"},
        RefusedCase{R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [10, -95, 20]}})",
                    latitudeRange + "-95)"},
        RefusedCase{R"({"type": "Feature", "geometry": {"type": "Line", "coordinates": [10, 95]}})", notPoint}),
    test::StreamedCaseName{});

// Under a key the error names that key, "observer", and shows the whole refused value, before any
// member such as 'type' is looked for.
TEST(GeoJsonPointReader, FeatureThatIsNotAnObjectWhenReadUnderAKey)
{
    ConfigReader reader = test::readerOf({R"({"observer": [2.5, 0]})"});
    GeoJsonGeometryPoint point;
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { reader.get("observer", point); },
                                                   typeError("json object", "observer", "[2.5, 0]")));
}

// JSON texts cannot hold non-finite numbers (the parser refuses 1e400), but a
// document built in code can.
TEST(GeoJsonPointReader, NonFiniteCoordinatesOfADocumentBuiltInCode)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // The cases also fix an order. Four coordinates are refused for their count even with a NaN
    // among them, the longitude is checked before the latitude, and an infinite height is reported
    // although the latitude of 95 is out of range, so the finiteness checks all come before the
    // range check.
    const struct {
        std::vector<double> coordinates;
        std::string message;
    } cases[] = {
        {{nan, 95}, "The longitude of the GeoJson data must be a finite number (received: nan)"},
        {{10, -inf}, "The latitude of the GeoJson data must be a finite number (received: -inf)"},
        {{10, 95, inf}, "The height of the GeoJson data must be a finite number (received: inf)"},
        {{10, 20, nan}, "The height of the GeoJson data must be a finite number (received: nan)"},
        {{nan, 95, 1, 2}, badCount},
    };
    for (const auto& c : cases) {
        Json::Value document = test::jsonOf(R"({"type": "Feature", "geometry": {"type": "Point"}})");
        // A reference into the document: the appended values land in it directly, so it has to be
        // filled before the reader is made from it.
        Json::Value& coordinates = document["geometry"]["coordinates"];
        coordinates = Json::Value(Json::arrayValue);
        for (double value : c.coordinates)
            coordinates.append(value);
        ConfigReader reader(document);
        GeoJsonGeometryPoint point;
        EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { reader >> point; }, c.message)) << c.message;
    }
}

// Longitude 190 must come back as 190. Its text in properties says -170:00:00.0, so the match
// shows that the point is restored from the coordinates. The heights go from kilometres to metres
// and back, -0.375 by way of -375, and are compared exactly.
TEST(GeoJsonPoint, WrittenPointReadsBack)
{
    for (const GeoJsonGeometryPoint& original :
         {pointOf(2.5, 0.0, 0.0), pointOf(-123.25, 45.5, 1.5), pointOf(190.0, -89.75, -0.375)}) {
        ConfigWriter writer;
        writer.set("observer", original);
        ConfigReader reader;
        // Passes the document straight from writer to reader, without printing and parsing a text
        // in between as written() does.
        writer >> reader;
        GeoJsonGeometryPoint back;
        reader.get("observer", back);
        EXPECT_EQ(back.longitude.data(), original.longitude.data());
        EXPECT_EQ(back.latitude.data(), original.latitude.data());
        EXPECT_EQ(back.height.data(), original.height.data());
    }
}

} // namespace
} // namespace ambrix

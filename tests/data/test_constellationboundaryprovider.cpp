// The constellation-boundary provider: its file layout (fixed abbreviation
// columns, point type in column 29), the polygons across 0 h and around the
// poles, the refusals, and the real J2000 boundary file.
#include "data/constellationboundaryprovider.h"

#include "exceptiontext.h"
#include "readerof.h"
#include "shareddata.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using Direction = ConstellationBoundaryProvider::Direction;
constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

// One data line in the VI/49 columns: RA F10.7 (hours, columns 1-10), a
// blank, Dec F11.7 (degrees, 12-22), a blank, the abbreviation in columns
// 24-27, a blank, the type in column 29.
std::string line(double raHours, double decDegrees, const std::string& name, char type = 'O')
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%10.7f %+11.7f %-4s %c", raHours, decDegrees, name.c_str(), type);
    return std::string(buffer) + "\n";
}

std::string squareOf(const std::string& name, double ra0, double ra1, double dec0, double dec1)
{
    return line(ra0, dec0, name) + line(ra1, dec0, name) + line(ra1, dec1, name) + line(ra0, dec1, name);
}

ConstellationBoundaryProvider load(const TempDir& dir, const std::string& content)
{
    const std::string path = dir.write("bounds.dat", content);
    ConstellationBoundaryProvider provider;
    ConfigReader reader = readerOf(R"({"file": ")" + path + R"("})");
    provider.loadConfig(reader);
    return provider;
}

std::string nameAt(const ConstellationBoundaryProvider& provider, double lonRad, double latRad)
{
    return provider.getShortNameFromPosition(Direction(lonRad, latRad));
}

TEST(ConstellationBoundaryProvider, AbbreviationComesFromColumns24To27)
{
    TempDir dir;
    // AND, ARA and CRA would lose or share letters if the abbreviation were
    // read as the word after the first character of column 23.
    const auto provider = load(dir, "# header line\n" + squareOf("AND", 0.5, 1.0, 20.0, 30.0) +
                                        squareOf("ARA", 2.0, 3.0, 20.0, 30.0) + squareOf("CRA", 4.0, 5.0, 20.0, 30.0) +
                                        squareOf("SER1", 6.0, 7.0, 20.0, 30.0));
    std::set<std::string> names;
    for (const auto& [name, points] : provider.getBoundaries()) {
        names.insert(name);
        EXPECT_EQ(points.size(), 4u) << name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"AND", "ARA", "CRA", "SER1"}));
    EXPECT_EQ(nameAt(provider, 0.75 * 15 * kDeg, 25 * kDeg), "AND");
    EXPECT_EQ(nameAt(provider, 4.5 * 15 * kDeg, 25 * kDeg), "CRA");
    EXPECT_EQ(nameAt(provider, 6.5 * 15 * kDeg, 25 * kDeg), "SER1");
    EXPECT_EQ(provider.getFrame(), Frame(BCRF{}));
}

TEST(ConstellationBoundaryProvider, BoundaryIsKeptAsRead)
{
    TempDir dir;
    // Lines of another type, short lines and non-contiguous lines of one name.
    const std::string content = line(1.0, 10.0, "TRI") + line(2.0, 10.0, "TRI") + line(5.0, 5.0, "XYZ", 'M') +
                                "short line\n" + line(3.0, 40.0, "PEG") + line(4.0, 40.0, "PEG") +
                                line(1.5, 20.0, "TRI") + line(3.5, 50.0, "PEG", 'I');
    const auto provider = load(dir, content);
    EXPECT_EQ(provider.getBoundaries().size(), 2u);
    const std::vector<Direction>& tri = provider.getBoundary("TRI");
    ASSERT_EQ(tri.size(), 3u);
    EXPECT_DOUBLE_EQ(tri[0].cvalue<0>(), 15.0 * kDeg);
    EXPECT_DOUBLE_EQ(tri[0].cvalue<1>(), 10.0 * kDeg);
    EXPECT_DOUBLE_EQ(tri[2].cvalue<0>(), 1.5 * 15.0 * kDeg);
    // The polygon is closed, the boundary is not.
    ASSERT_EQ(provider.getPolygons().size(), 2u);
    EXPECT_EQ(provider.getPolygons()[1].first, "TRI");
    EXPECT_EQ(provider.getPolygons()[1].second.size(), 4u);
    EXPECT_EQ(nameAt(provider, 1.5 * 15 * kDeg, 15 * kDeg), "TRI");
    EXPECT_EQ(errorOf([&] { provider.getBoundary("XYZ"); }),
              "Unknown constellation name : 'XYZ'. Possible values : [ 'PEG', 'TRI' ]");
}

TEST(ConstellationBoundaryProvider, PolygonsAcrossZeroHoursAndAroundThePoles)
{
    TempDir dir;
    // ACR straddles 0 h; NPO runs once around the north pole above +80
    // degrees, SPO around the south pole below -80 degrees.
    std::string content = line(23.0, 0.0, "ACR") + line(1.0, 0.0, "ACR") + line(1.0, 10.0, "ACR") +
                          line(23.0, 10.0, "ACR");
    for (int h = 0; h < 24; h += 4)
        content += line(h, 80.0, "NPO");
    for (int h = 20; h >= 0; h -= 4)
        content += line(h, -80.0, "SPO");
    content += squareOf("MID", 6.0, 8.0, -10.0, 10.0) + squareOf("LOW", 2.0, 3.5, -10.0, 10.0);
    const auto provider = load(dir, content);
    const struct {
        double lonRad, latRad;
        const char* name;
    } cases[] = {
        {2 * kPi - 0.01, 5 * kDeg, "ACR"}, // the raised first polygon
        {0.01, 5 * kDeg, "ACR"},           // its lowered copy
        {-0.01, 5 * kDeg, "ACR"},          // -0.01 rad is tested as 2 pi - 0.01
        {7.0, 5 * kDeg, "LOW"},            // 7 rad is tested as 7 - 2 pi (2.74 h)
        {0.0, kPi / 2, "NPO"},
        {3.0, 85 * kDeg, "NPO"},
        {5.9, 81 * kDeg, "NPO"},
        {1.0, -kPi / 2, "SPO"},
        {4.0, -85 * kDeg, "SPO"},
        {7 * 15 * kDeg, 0.0, "MID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lonRad);
        EXPECT_EQ(nameAt(provider, c.lonRad, c.latRad), c.name);
    }
    // Two polygons for ACR, one each for the polar caps (four points inserted).
    int acr = 0;
    for (const auto& [name, polygon] : provider.getPolygons()) {
        if (name == "ACR")
            ++acr;
        if (name == "NPO") {
            EXPECT_EQ(polygon.size(), 6u + 1u + 4u);
        }
    }
    EXPECT_EQ(acr, 2);
}

TEST(ConstellationBoundaryProvider, RefusalsAndTheirTexts)
{
    TempDir dir;
    const auto provider = load(dir, squareOf("MID", 6.0, 8.0, -10.0, 10.0));
    EXPECT_EQ(errorOf([&] { nameAt(provider, 0.0, kPi / 2 + 1e-12); }),
              "Position latitude must be normalized in the [-pi/2, pi/2] interval");
    EXPECT_EQ(errorOf([&] { nameAt(provider, 0.0, -kPi / 2 - 1e-12); }),
              "Position latitude must be normalized in the [-pi/2, pi/2] interval");
    // The longitude as passed, not reduced.
    EXPECT_EQ(errorOf([&] { nameAt(provider, -0.5, 0.25); }),
              "No constellation contains the location (-0.50000000 rad ,0.25000000 rad)");
    EXPECT_EQ(errorOf([&] { nameAt(provider, 0.0, std::nan("")); }),
              "No constellation contains the location (0.00000000 rad ,nan rad)");
    // An unconfigured provider holds no polygon.
    EXPECT_NE(errorOf([] { ConstellationBoundaryProvider().getShortNameFromPosition(Direction(1.0, 0.0)); })
                  .find("No constellation contains the location"),
              std::string::npos);

    const struct {
        std::string content;
        std::string message;
    } files[] = {
        {line(1.0, 1.0, "TWO") + line(2.0, 1.0, "TWO"), "Malformed constellation with less than 3 points"},
        {"       abc  +1.0000000 AND  O\n", "Malformed constellation boundary line 1 : '       abc  +1.0000000 AND  O'"},
        {line(1.0, 1.0, "AND") + " 2.0000000  +1.0000000      O\n",
         "Malformed constellation boundary line 2 : ' 2.0000000  +1.0000000      O'"},
        {std::string(600, ' ') + "\n", "Open data"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.message);
        const std::string message = errorOf([&] { load(dir, f.content); });
        EXPECT_EQ(message.substr(0, f.message.size()), f.message) << message;
    }
    EXPECT_EQ(errorOf([] {
                  ConstellationBoundaryProvider provider;
                  ConfigReader reader = readerOf("{}");
                  provider.loadConfig(reader);
              }),
              "ConfigReader::get(): missing key 'file'");
    // The configuration is written back as read.
    ConfigWriter writer;
    provider.saveConfig(writer);
    std::ostringstream text;
    text << writer;
    EXPECT_NE(text.str().find("bounds.dat"), std::string::npos) << text.str();
}

// What a cut or corrupted file would lose silently is refused, naming the file
// and the line: a record cut short, a boundary that no longer closes (a file
// cut at a line end), a line over the length limit (saying so).
TEST(ConstellationBoundaryProvider, CutFilesAreRefusedNamingFileAndLine)
{
    TempDir dir;
    const std::string path = dir.file("bounds.dat");
    std::string square = squareOf("MID", 6.0, 8.0, -10.0, 10.0);
    const std::string cutRecord = line(9.0, 5.0, "LOW").substr(0, 17);
    std::string unreadable = "     +.x  " + line(9.0, 5.0, "LOW").substr(10);
    unreadable.pop_back();
    const struct {
        const char* label;
        std::string content;
        std::string message;
    } cases[] = {
        {"a record cut short", "# header\n" + square + cutRecord + "\n",
         "Malformed constellation boundary line 6 : '" + cutRecord +
             "' (a record holds at least 29 characters, its type in column 29) in the file '" + path + "'"},
        {"a file cut inside its last record", square + cutRecord,
         "Malformed constellation boundary line 5 : '" + cutRecord +
             "' (a record holds at least 29 characters, its type in column 29) in the file '" + path + "'"},
        {"a boundary without its last corner", square.substr(0, square.rfind(line(6.0, 10.0, "MID"))),
         "The boundary of the constellation 'MID' does not close in the file '" + path +
             "': its last point lies 35.927720 degrees from its first, farther than any two consecutive points (at "
             "most 29.533779 degrees)"},
        {"a line over 500 characters", square + std::string(501, '#') + "\n",
         "Open data, of the file: '" + path + "', fails : line 5 is longer than 500 characters"},
        {"an unreadable record", square + unreadable + "\n",
         "Malformed constellation boundary line 5 : '" + unreadable + "' in the file '" + path + "'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string message = errorOf([&] { load(dir, c.content); });
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << message;
    }
    // Comments, blank lines, text lines and records of another type stay ignored.
    const auto provider = load(dir, "# comment\n\n   \nsome text\n" + square + line(1.0, 1.0, "LOW", 'M'));
    EXPECT_EQ(provider.getBoundaries().size(), 1u);
}

TEST(ConstellationBoundaryProvider, TheRealFileCutShortIsRefused)
{
    const std::string real = sharedDataPath("constellations/constellation_boundaries_vi49_j2000.dat");
    ASSERT_SHARED_DATA(real);
    std::ifstream in(real, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    TempDir dir;
    const std::string path = dir.file("bounds.dat");
    // The last lines are VUL's: three whole lines dropped, then a cut in the last one.
    std::size_t end = bytes.size() - 1;
    for (int k = 0; k < 3; ++k)
        end = bytes.rfind('\n', end - 1);
    EXPECT_EQ(errorOf([&] { load(dir, bytes.substr(0, end + 1)); })
                  .rfind("The boundary of the constellation 'VUL' does not close in the file '" + path + "'", 0),
              0u);
    EXPECT_EQ(errorOf([&] { load(dir, bytes.substr(0, bytes.size() - 12)); })
                  .rfind("Malformed constellation boundary line 12950 : '", 0),
              0u);
}

// The reader on a stream that raises no exceptions (not opened by the
// provider): the end of the data ends the list, the last line kept without its
// line feed; a line over 500 characters is still refused.
TEST(ConstellationBoundaryProvider, ReaderOnAStreamWithoutExceptions)
{
    std::string last = line(3.0, 12.0, "TRI");
    last.pop_back();
    std::istringstream stream(line(1.0, 10.0, "TRI") + line(2.0, 10.0, "TRI") + "short line\n" + last);
    ConstellationBoundaryProvider::BoundaryMap boundaries;
    readConstellationBoundaryList(stream, boundaries);
    ASSERT_EQ(boundaries.size(), 1u);
    ASSERT_EQ(boundaries.at("TRI").size(), 3u);
    EXPECT_DOUBLE_EQ(boundaries.at("TRI")[2].cvalue<1>(), 12.0 * kDeg);

    std::istringstream overlong(line(1.0, 10.0, "TRI") + std::string(600, ' ') + "\n" + line(2.0, 10.0, "TRI"));
    boundaries.clear();
    EXPECT_THROW(readConstellationBoundaryList(overlong, boundaries), std::ios_base::failure);
    EXPECT_EQ(boundaries.at("TRI").size(), 1u);
}

TEST(ConstellationBoundaryProvider, RealFileHoldsTheEightyNineBoundaries)
{
    const std::string path = sharedDataPath("constellations/constellation_boundaries_vi49_j2000.dat");
    ASSERT_SHARED_DATA(path);
    ConstellationBoundaryProvider provider;
    ConfigReader reader = readerOf(R"({"file": ")" + path + R"("})");
    provider.loadConfig(reader);
    EXPECT_EQ(provider.getBoundaries().size(), 89u);
    std::size_t points = 0;
    for (const auto& [name, list] : provider.getBoundaries()) {
        EXPECT_GE(name.size(), 3u) << name;
        EXPECT_LE(name.size(), 4u) << name;
        points += list.size();
    }
    EXPECT_EQ(points, 12946u);
    EXPECT_EQ(provider.getBoundaries().count("SER1"), 1u);
    EXPECT_EQ(provider.getBoundaries().count("SER2"), 1u);
    // Published positions (J2000): Polaris in Ursa Minor, Sirius in Canis
    // Major, Acrux in Crux, sigma Octantis in Octans, Alpheratz (0 h 08 m)
    // in Andromeda, the south celestial pole in Octans.
    const struct {
        double raHours, decDegrees;
        const char* name;
    } stars[] = {
        {2.5303, 89.2641, "UMI"}, {6.7525, -16.7161, "CMA"}, {12.4433, -63.0991, "CRU"},
        {21.1465, -88.9565, "OCT"}, {0.1398, 29.0904, "AND"}, {0.0, -90.0, "OCT"}, {0.0, 90.0, "UMI"},
    };
    for (const auto& s : stars)
        EXPECT_EQ(nameAt(provider, s.raHours * 15 * kDeg, s.decDegrees * kDeg), s.name) << s.name;
}

} // namespace
} // namespace ambrix::test

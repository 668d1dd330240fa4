// Elevation raster: the cell search, the wrap in longitude and the polar
// edges on a 1440 x 720 map at 4 px/deg whose grid value of row r, column c
// is 1440 r + c (row 0 southernmost); the bilinear distance; the opening
// errors in the label's order; the image's line order and value count; and
// GDAL's reading of the same fixture (when python3-gdal is installed).
#include "data/pdsimagegdr.h"

#include "base/exceptions.h"
#include "pdsfixtures.h"
#include "referencepackage.h"
#include "tempdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using test::GdrFixture;
using test::TempDir;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs the action and returns the what() text of a std::exception, so a test can compare a whole
// message with EXPECT_EQ. An action that succeeds returns "(no error)", which then shows up as a
// plain mismatch. An exception not derived from std::exception passes through and fails the test
// in GoogleTest itself.
template <class F>
std::string errorOf(F&& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// Expected grid value of a cell. The largest, cell(719, 1439) = 1036799, is below 2^24, so a float
// holds these integers exactly and the tests can compare with EXPECT_EQ.
double cell(int r, int c) { return 1440.0 * r + c; }
// Mean of a whole row, since the columns 0 to 1439 average 719.5. The polar cases expect it in
// place of the row that would lie beyond the pole.
double rowMean(int r) { return 1440.0 * r + 719.5; }

// The global 4 px/deg raster, opened once for the suite.
class GlobalRaster : public ::testing::Test {
protected:
    // The directory has to exist before the fixture writes into it. The scaling of 0.5 differs
    // from 1, so a distance computed without the factor would not match in BilinearDistance.
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<TempDir>();
        GdrFixture fixture;
        fixture.scaling = 0.5;
        raster_ = std::make_unique<PdsImageGdr>();
        raster_->open(fixture.write(*dir_));
    }
    // Static members outlive the tests, so they are released here: the raster first, then the
    // directory its files were read from.
    static void TearDownTestSuite()
    {
        raster_.reset();
        dir_.reset();
    }

    // The eight arguments the interpolation hands to its functor, in the same order: four
    // neighbouring values, k, d, the normalised latitude and the latitude of the southern row's
    // centre.
    struct Arguments {
        double sw, se, nw, ne, k, d, lat, latc;
    };
    // Exposes the cell search without any interpolation: the functor packs its arguments into a
    // struct and returns them, so a test sees which cells were picked. Errors thrown by the search
    // pass through to the caller.
    static Arguments argumentsAt(double lon, double lat)
    {
        return raster_->getRaster().computeBilinearInterpolation<Arguments>(
            SurfaceDirectionDeg(lon, lat),
            [](double sw, double se, double nw, double ne, double k, double d, double la, double lc) {
                return Arguments{sw, se, nw, ne, k, d, la, lc};
            });
    }

    static std::unique_ptr<TempDir> dir_;
    static std::unique_ptr<PdsImageGdr> raster_;
};
std::unique_ptr<TempDir> GlobalRaster::dir_;
std::unique_ptr<PdsImageGdr> GlobalRaster::raster_;

TEST_F(GlobalRaster, Geometry)
{
    const RasterMapData<float>& grid = raster_->getRaster();
    EXPECT_EQ(grid.rowCount, 720);
    EXPECT_EQ(grid.columnCount, 1440);
    EXPECT_EQ(grid.rowStride, 1440);
    EXPECT_EQ(grid.values.size(), 1440u * 720u);
    // One pixel is 1 / 4 px/deg = 0.25 degrees, and 1440 columns of that size span 360 degrees.
    // The origin is the south-west corner of cell (0, 0), whose centre therefore lies at 0.125,
    // -89.875.
    EXPECT_EQ(grid.pixelSize, 0.25);
    EXPECT_EQ(grid.centerLongitude, 180.0);
    EXPECT_EQ(grid.centerLatitude, 0.0);
    EXPECT_EQ(grid.originLongitude, 0.0);
    EXPECT_EQ(grid.originLatitude, -90.0);
    EXPECT_EQ(raster_->getOffset(), 1737.4);
    EXPECT_EQ(raster_->getScalingFactor(), 0.5);
    EXPECT_EQ(raster_->getMaximum(), 10.0);
    EXPECT_EQ(raster_->getMinimum(), -9.0);
    EXPECT_EQ(raster_->getBody(), 301);
}

struct CellCase {
    const char* name;
    double lon, lat;
    double sw, se, nw, ne, d, latc;
};

// The southern and western neighbours come from the floor of the pixel coordinate less half a
// pixel. For 100.2, -45.3 the column is floor(400.8 - 0.5) = 400 and the row floor(178.8 - 0.5) =
// 178. Column 400 has its centre at 100.125, hence d = 0.075 degrees, and row 178 has its centre
// at -45.375, which is latc. At the poles one of the two rows falls outside the grid and its two
// values become the row mean.
TEST_F(GlobalRaster, FourValuesAroundThePoint)
{
    const CellCase cases[] = {
        {"centre of row 0, column 0", 0.125, -89.875, cell(0, 0), cell(0, 1), cell(1, 0), cell(1, 1), 0, -89.875},
        {"west of column 0 wraps", 0.05, 0.125, cell(360, 1439), cell(360, 0), cell(361, 1439), cell(361, 0), 0.175,
         0.125},
        {"east of column 1439 wraps", 359.9, 0.125, cell(360, 1439), cell(360, 0), cell(361, 1439), cell(361, 0),
         0.025, 0.125},
        {"-10 is 350", -10, 0.125, cell(360, 1399), cell(360, 1400), cell(361, 1399), cell(361, 1400), 0.125, 0.125},
        {"370 is 10", 370, 0.125, cell(360, 39), cell(360, 40), cell(361, 39), cell(361, 40), 0.125, 0.125},
        {"south pole", 10.3, -90, rowMean(0), rowMean(0), cell(0, 40), cell(0, 41), 0.175, -90.125},
        {"north pole", 10.3, 90, cell(719, 40), cell(719, 41), rowMean(719), rowMean(719), 0.175, 89.875},
        {"latitude -190 is 170, beyond the north pole", 10.3, -190, 0, 0, 0, 0, 0, 0},
        {"inside a cell", 100.2, -45.3, cell(178, 400), cell(178, 401), cell(179, 400), cell(179, 401), 0.075,
         -45.375},
    };
    for (const CellCase& c : cases) {
        // This case throws, so the zeros in its table row are never compared. Latitude 170 gives
        // the row floor(260 * 4 - 0.5) = 1039, far above the last row 719. The message lists the
        // column before the row.
        if (std::string(c.name).starts_with("latitude -190")) {
            EXPECT_EQ(errorOf([&] { argumentsAt(c.lon, c.lat); }),
                      "computeBilinearInterpolation : trying to access at 40,1039 and 41,1040 in a 1440x720raster map");
            continue;
        }
        const Arguments a = argumentsAt(c.lon, c.lat);
        EXPECT_EQ(a.sw, c.sw) << c.name;
        EXPECT_EQ(a.se, c.se) << c.name;
        EXPECT_EQ(a.nw, c.nw) << c.name;
        EXPECT_EQ(a.ne, c.ne) << c.name;
        // k is the number of pixels per degree, the inverse of the pixel size, so d * k is the
        // fraction of a cell: 0.075 * 4 = 0.3 in the last case.
        EXPECT_EQ(a.k, 4.0) << c.name;
        EXPECT_NEAR(a.d, c.d, 1e-12) << c.name;
        EXPECT_NEAR(a.latc, c.latc, 1e-12) << c.name;
        // The latitude reaches the functor brought into [-180, 180): -90 gives fmod(450, 360) -
        // 180 = -90, and 90 gives 270 - 180 = 90. Both poles thus keep their value.
        EXPECT_NEAR(a.lat, std::fmod(c.lat + 540.0, 360.0) - 180.0, 1e-12) << c.name;
    }
}

TEST_F(GlobalRaster, OutsideTheGrid)
{
    // Only the one row next to each pole is replaced by a mean. Latitude 100 gives the row
    // floor(190 * 4 - 0.5) = 759, which is neither in the grid nor next to it, so the search
    // throws.
    EXPECT_THROW(argumentsAt(10.3, 100), std::logic_error);
    EXPECT_EQ(errorOf([&] { argumentsAt(10.3, 100); }),
              "computeBilinearInterpolation : trying to access at 40,759 and 41,760 in a 1440x720raster map");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and infinite coordinates have to end in the same error instead of reading some cell.
    // Just the start of the message is compared, because the indices printed for such input are
    // not part of the expectation.
    for (const auto& [lon, lat] : {std::pair{nan, 0.0}, {0.0, nan}, {inf, 0.0}, {0.0, -inf}})
        EXPECT_THAT(errorOf([&, lon = lon, lat = lat] { argumentsAt(lon, lat); }),
                    StartsWith("computeBilinearInterpolation : trying to access at "))
            << lon << " " << lat;
    // The raster stays usable; a huge finite longitude is brought into [0, 360).
    EXPECT_EQ(argumentsAt(0.125, -89.875).sw, 0.0);
    // std::fmod is exact, so this is the true remainder of 1e300. Both calls must then find the
    // same western column.
    const double wrapped = std::fmod(1e300, 360.0);
    EXPECT_EQ(argumentsAt(1e300, 0.125).sw, argumentsAt(wrapped, 0.125).sw);
}

// The distance is offset + scaling * interpolated value. For 25.2, 10.275 the pixel coordinates
// less one half are 100.3 and 400.6, so the value is 576100 + 0.3 + 0.6 * 1440 = 576964.3 and the
// distance 1737.4 + 288482.15. A cell's centre returns that cell's own value, and the corner
// shared by four cells returns their mean, 720.5 in the second case.
TEST_F(GlobalRaster, BilinearDistance)
{
    struct Case {
        double lon, lat, value;
    } const cases[] = {
        {0.125, -89.875, cell(0, 0)},
        {0.25, -89.75, (cell(0, 0) + cell(0, 1) + cell(1, 0) + cell(1, 1)) / 4},
        // tx = 0.3, ty = 0.6 inside the cell of row 400, column 100.
        {25.2, 10.275, cell(400, 100) + 0.3 + 0.6 * 1440},
        // Half way between the mean of row 0 and row 0 itself.
        {0.125, -90, (rowMean(0) + cell(0, 0)) / 2},
        {359.875, 89.875, cell(719, 1439)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(raster_->computeDistanceToCenter(SurfaceDirectionDeg(c.lon, c.lat)).data(),
                    1737.4 + 0.5 * c.value, 1e-7)
            << c.lon << " " << c.lat;
}

TEST(PdsImageGdr, ImageLinesRunFromNorthToSouth)
{
    TempDir dir;
    GdrFixture fixture;
    fixture.lines = 3;
    fixture.samples = 4;
    fixture.resolution = 0.0125; // 80 degrees per pixel, only the layout matters
    PdsImageGdr raster;
    raster.open(fixture.write(dir));
    // The image's first four values are the northern line: grid row 2.
    std::vector<float> image;
    std::istringstream stream(fixture.image());
    readBinaryFile(stream, image);
    ASSERT_EQ(image.size(), 12u);
    EXPECT_EQ(image[0], fixture.value(2, 0));
    // The last value, 2 * 4 + 3 = 11, belongs to the last line and so to the southernmost row.
    EXPECT_EQ(image[11], fixture.value(0, 3));
    const std::vector<float>& grid = raster.getRaster().values;
    ASSERT_EQ(grid.size(), 12u);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(grid[static_cast<std::size_t>(r * 4 + c)], image[static_cast<std::size_t>((2 - r) * 4 + c)]);
}

// A float takes four bytes, so tails of zero to three bytes never complete a third value and are
// dropped. The vector's earlier content must be replaced, not appended to: it starts with three
// values and ends with two, and an empty stream leaves it empty.
TEST(PdsImageGdr, ReadBinaryFileIgnoresAPartialValue)
{
    const float values[] = {1.5f, -2.25f};
    std::string bytes(reinterpret_cast<const char*>(values), sizeof values);
    for (const std::string tail : {"", "\x01", "\x01\x02", "\x01\x02\x03"}) {
        std::istringstream stream(bytes + tail);
        std::vector<float> out{9.0f, 9.0f, 9.0f};
        readBinaryFile(stream, out);
        EXPECT_EQ(out, (std::vector<float>{1.5f, -2.25f})) << tail.size();
    }
    std::istringstream empty("");
    std::vector<float> out{1.0f};
    readBinaryFile(empty, out);
    EXPECT_TRUE(out.empty());
}

// An image may be longer than the grid needs: neither three stray bytes nor two whole extra values
// change the 2 x 4 = 8 values kept.
TEST(PdsImageGdr, ExtraBytesAndValues)
{
    TempDir dir;
    GdrFixture fixture;
    fixture.lines = 2;
    fixture.samples = 4;
    fixture.resolution = 0.01;
    fixture.extraBytes = std::string("\x01\x02\x03", 3);
    PdsImageGdr raster;
    raster.open(fixture.write(dir, "a"));
    EXPECT_EQ(raster.getRaster().values.size(), 8u);
    fixture.extraBytes = std::string(8, '\0'); // two more values than the grid: ignored
    PdsImageGdr longer;
    longer.open(fixture.write(dir, "b"));
    EXPECT_EQ(longer.getRaster().values, raster.getRaster().values);
}

// The label's target name is translated to the NAIF id of the body. A raster that was never opened
// reports the smallest int32 as its body, NaN as its pixel size and no values.
TEST(PdsImageGdr, Targets)
{
    TempDir dir;
    for (const auto& [name, body] : {std::pair{"VENUS", 299}, {"MOON", 301}, {"MARS", 499}}) {
        GdrFixture fixture;
        fixture.lines = 2;
        fixture.samples = 2;
        fixture.target = name;
        PdsImageGdr raster;
        raster.open(fixture.write(dir, name));
        EXPECT_EQ(raster.getBody(), body) << name;
    }
    const PdsImageGdr unopened;
    EXPECT_EQ(unopened.getBody(), std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE(std::isnan(unopened.getPixelSize()));
    EXPECT_TRUE(unopened.getRaster().values.empty());
}

// Breaking the keywords from the k-th on shows the k-th keyword's error: the
// label is checked in the table's order.
TEST(PdsImageGdr, LabelErrorsInOrder)
{
    // raw is the text put in place of the keyword's value in the label; nullopt asks for none.
    struct Case {
        const char* keyword;
        std::optional<std::string> raw;
        const char* message;
    };
    // The bare "stoi" and "stod" are the texts libstdc++ gives its conversion errors, so these
    // expectations are tied to that library. OFFSET with a unit is expected to end in "stod" as
    // well, although std::stod alone would accept the leading number. A new keyword has to be
    // inserted at the place where open() checks it.
    const Case cases[] = {
        {"UNIT", "METER", "LblReader::getAndCheck : invalid value for UNIT: got:METER but expected: KILOMETER"},
        {"SAMPLE_BITS", "16", "LblReader::getAndCheck : invalid value for SAMPLE_BITS: got:16 but expected: 32"},
        {"LINES", std::nullopt, "stoi"},
        {"LINE_SAMPLES", "many", "stoi"},
        {"MAP_RESOLUTION", "4", "LblReader::getAndCheck : no unit for MAP_RESOLUTION, expected: pix/deg"},
        {"SCALING_FACTOR", std::nullopt, "stod"},
        {"OFFSET", "1737.4 <KM>", "stod"},
        {"CENTER_LONGITUDE", "180 <rad>",
         "LblReader::getAndCheck : invalid unit for CENTER_LONGITUDE: got: rad but expected: deg"},
        {"CENTER_LATITUDE", "0", "LblReader::getAndCheck : no unit for CENTER_LATITUDE, expected: deg"},
        {"MINIMUM_LATITUDE", "-90 <km>",
         "LblReader::getAndCheck : invalid unit for MINIMUM_LATITUDE: got: km but expected: deg"},
        {"WESTERNMOST_LONGITUDE", std::nullopt, "stod"},
        {"MAXIMUM", "\"\"", "stod"},
        {"MINIMUM", "low", "stod"},
        {"TARGET_NAME", "EARTH", "TARGET_NAME = 'EARTH' is not supported by PdsImageGdr"},
    };
    TempDir dir;
    const std::size_t n = std::size(cases);
    for (std::size_t k = 0; k < n; ++k) {
        GdrFixture fixture;
        fixture.lines = 2;
        fixture.samples = 2;
        // Keywords before the k-th stay valid and the rest are broken together. With k = 4, for
        // example, MAP_RESOLUTION must be reported although the ten keywords after it are broken
        // too... a check made too early would surface its own message instead.
        for (std::size_t m = k; m < n; ++m)
            fixture.overrides[cases[m].keyword] = cases[m].raw;
        PdsImageGdr raster;
        EXPECT_EQ(errorOf([&] { raster.open(fixture.write(dir)); }), cases[k].message) << cases[k].keyword;
    }
    // A label without a target is refused like an unknown one, with an empty name in the message.
    GdrFixture noTarget;
    noTarget.overrides["TARGET_NAME"] = std::nullopt;
    PdsImageGdr raster;
    EXPECT_EQ(errorOf([&] { raster.open(noTarget.write(dir)); }),
              "TARGET_NAME = '' is not supported by PdsImageGdr");
}

// open() takes a path without extension and adds ".lbl" itself; the image's name comes from the
// label. In the second half the label exists and names an image that does not, so the error must
// carry the image's path.
TEST(PdsImageGdr, FileErrors)
{
    TempDir dir;
    PdsImageGdr raster;
    EXPECT_THROW(raster.open(dir.file("none")), internal::IORecusiveError);
    EXPECT_THAT(errorOf([&] { raster.open(dir.file("none")); }),
                HasSubstr("Open data, of the file: '" + dir.file("none.lbl") + "'"));
    GdrFixture fixture;
    fixture.lines = 2;
    fixture.samples = 2;
    dir.write("noimage.lbl", fixture.label("noimage.img"));
    EXPECT_THROW(raster.open(dir.file("noimage")), internal::IORecusiveError);
    EXPECT_THAT(errorOf([&] { raster.open(dir.file("noimage")); }),
                HasSubstr("Open data, of the file: '" + dir.file("noimage.img") + "'"));
}

TEST(PdsImageGdr, ImageShorterThanTheGridOrCountsNotPositive)
{
    TempDir dir;
    GdrFixture shortImage;
    shortImage.lines = 3;
    shortImage.samples = 4;
    // The label still announces 3 * 4 = 12 values while the image holds 11.
    shortImage.droppedValues = 1;
    PdsImageGdr raster;
    EXPECT_THROW(raster.open(shortImage.write(dir, "short")), std::runtime_error);
    EXPECT_EQ(errorOf([&] { raster.open(shortImage.write(dir, "short")); }),
              "PdsImageGdr: the image '" + dir.file("short.img") +
                  "' holds 11 values, LINES = 3 and LINE_SAMPLES = 4 need 12");
    // Counts far beyond an empty image are refused before anything is allocated.
    GdrFixture huge;
    huge.lines = 2;
    huge.samples = 2;
    // The overrides change the label alone, so the image keeps its 2 x 2 values. Each count still
    // fits a 32-bit int, but the product 4e18 does not and needs 64-bit arithmetic to appear
    // correctly in the message.
    huge.overrides["LINES"] = "2000000000";
    huge.overrides["LINE_SAMPLES"] = "2000000000";
    EXPECT_EQ(errorOf([&] { raster.open(huge.write(dir, "huge")); }),
              "PdsImageGdr: the image '" + dir.file("huge.img") +
                  "' holds 4 values, LINES = 2000000000 and LINE_SAMPLES = 2000000000 need 4000000000000000000");
    // One pair has a zero count and the other a negative one; the counts are checked before the
    // image's length is compared with them.
    for (const auto& [lines, samples] : {std::pair{"0", "4"}, {"3", "-4"}}) {
        GdrFixture fixture;
        fixture.lines = 3;
        fixture.samples = 4;
        fixture.overrides["LINES"] = lines;
        fixture.overrides["LINE_SAMPLES"] = samples;
        EXPECT_EQ(errorOf([&] { raster.open(fixture.write(dir, "zero")); }),
                  "PdsImageGdr: the image '" + dir.file("zero.img") + "' cannot be read with LINES = " + lines +
                      " and LINE_SAMPLES = " + samples + ": both must be positive");
    }
}

// GDAL reads the same fixture: every pixel's value, and the longitude and
// latitude of its centre, agree with the raster's cell.
TEST(PdsImageGdr, GdalReadsTheSameCells)
{
    // std::system returns non-zero when python3 or its GDAL module is missing, and the test is
    // then skipped instead of failing.
    if (std::system("/usr/bin/python3 -c 'from osgeo import gdal' >/dev/null 2>&1") != 0)
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-gdal is not installed (/usr/bin/python3 -c 'from osgeo import gdal' "
                                      "fails): no comparison with GDAL");
    TempDir dir;
    GdrFixture fixture;
    fixture.scaling = 0.5;
    // The value varies differently along rows and columns, so reversed lines or swapped axes would
    // produce mismatches.
    fixture.value = [](int r, int c) { return static_cast<float>(std::sin(0.37 * r) * 7.0 + std::cos(0.11 * c) * 3.0); };
    const std::string prefix = fixture.write(dir);
    PdsImageGdr raster;
    raster.open(prefix);

    const std::string bin = dir.file("gdal.bin");
    const std::string out = dir.file("gdal.txt");
    // The script leaves the pixel values in the binary file, and its standard output, redirected
    // to the text file, carries the size, the scale and offset, and the pixel centres.
    const std::string command = "/usr/bin/python3 " + std::string(AMBRIX_TEST_DATA_DIR) +
                                "/reference/gdal_read_raster.py '" + prefix + ".lbl' '" + bin + "' > '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream text(out);
    std::string word;
    int samples = 0, lines = 0;
    double scale = 0, offset = 0;
    text >> word >> samples >> lines;
    ASSERT_EQ(word, "size");
    text >> word >> scale >> offset;
    ASSERT_EQ(samples, 1440);
    ASSERT_EQ(lines, 720);
    EXPECT_DOUBLE_EQ(scale, 0.5);
    EXPECT_DOUBLE_EQ(offset, 1737.4);
    std::vector<double> lon(1440), lat(720);
    // The text is read strictly in the order it was printed: the longitudes first, then the
    // latitudes. Checking the index on each line stops the test as soon as the reading gets out of
    // step.
    for (int s = 0; s < samples; ++s) {
        int index;
        text >> word >> index >> lon[static_cast<std::size_t>(s)];
        ASSERT_EQ(index, s);
    }
    for (int l = 0; l < lines; ++l) {
        int index;
        text >> word >> index >> lat[static_cast<std::size_t>(l)];
        ASSERT_EQ(index, l);
    }
    std::vector<float> gdal;
    {
        std::ifstream values(bin, std::ios::binary);
        readBinaryFile(values, gdal);
    }
    ASSERT_EQ(gdal.size(), 1440u * 720u);

    // The raster's cell under each of GDAL's pixel centres.
    const auto cellOf = [](double degrees, double origin) {
        const double x = (degrees - origin) * 4.0;
        const double c = std::floor(x);
        // A pixel centre lies half a cell from the cell's edge, so the fraction must be 0.5:
        // latitude 89.875 gives 179.875 * 4 = 719.5 and row 719. Another fraction would mean that
        // the two grids are shifted against each other.
        EXPECT_NEAR(x - c, 0.5, 1e-6) << degrees;
        return static_cast<int>(c);
    };
    std::vector<int> column(1440), row(720);
    for (int s = 0; s < 1440; ++s)
        column[static_cast<std::size_t>(s)] = cellOf(std::fmod(lon[static_cast<std::size_t>(s)] + 360.0, 360.0), 0.0);
    for (int l = 0; l < 720; ++l)
        row[static_cast<std::size_t>(l)] = cellOf(lat[static_cast<std::size_t>(l)], -90.0);
    EXPECT_EQ(row.front(), 719); // GDAL's first line is the northernmost
    EXPECT_EQ(row.back(), 0);

    // Mismatches are counted so that a systematic error gives one failure, not up to 1036800 of
    // them.
    long mismatches = 0;
    for (int l = 0; l < 720; ++l)
        for (int s = 0; s < 1440; ++s) {
            const int r = row[static_cast<std::size_t>(l)];
            const int c = column[static_cast<std::size_t>(s)];
            // At a cell's centre the south-western neighbour is the cell itself, so returning sw
            // reads the raw grid value without scaling or offset. The coordinates are multiples of
            // 1/8 and exact in binary, so rounding cannot move the search to a neighbouring cell.
            const double value = raster.getRaster().computeBilinearInterpolation<double>(
                SurfaceDirectionDeg((c + 0.5) / 4.0, -90.0 + (r + 0.5) / 4.0),
                [](double sw, double, double, double, double, double, double, double) { return sw; });
            if (value != static_cast<double>(gdal[static_cast<std::size_t>(l) * 1440 + static_cast<std::size_t>(s)]))
                ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace ambrix

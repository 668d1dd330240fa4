// The Gaia DR2 catalogue in its zone files: a short index and row files
// written here in the published layout (index entries of two little-endian
// int32, records of 160 bytes with the six doubles at bytes 8 to 88), the
// seeks and records they give, the open row file kept within a row, the
// failures of a missing row file, a short row file and a short index, star
// fields against a scan of the written stars, and a full-size index whose
// northern row is read from "_1800.bin".
#include "data/gaiadr2audela.h"

#include "base/exceptions.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/starcatalogprovider.h"
#include "starfieldsupport.h"
#include "tempdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ambrix {
namespace {

using test::TempDir;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr double degree = 0.017453292519943295;
// One arcsecond in radians, which is the degree above divided by 3600.
constexpr double arcsecond = 4.84813681109536e-6;
// This is the epoch J2000.0, used by the field queries.
const JulianDay<double, TT> date(2451545.0, 0.0);

ConfigReader readerOf(const std::string& json)
{
    std::istringstream stream(json);
    ConfigReader reader;
    stream >> reader;
    return reader;
}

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

struct GaiaStar {
    double ra, dec, parallax, pmRA, pmDec, magnitude; // deg, deg, as read, mas / yr, mas / yr, mag
};

// Copies the value in the machine's own byte order, so the files have the little-endian layout
// only on a little-endian machine. The string must already be long enough; the last value ends at
// byte 96 of 160.
template <class T>
void put(std::string& bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

std::string recordBytes(const GaiaStar& s)
{
    // With the filler 0xab, a value read from a wrong offset comes out as nonsense and not as a
    // plausible zero. The doubles start 16 bytes apart, so filler also lies between neighbours.
    std::string bytes(160, '\xab'); // the bytes that are not read
    put(bytes, 8, s.ra);
    put(bytes, 24, s.dec);
    put(bytes, 40, s.parallax);
    put(bytes, 56, s.pmRA);
    put(bytes, 72, s.pmDec);
    put(bytes, 88, s.magnitude);
    return bytes;
}

// The stars of rows 1 to rowCount, written as an index and row files.
struct GaiaFixture {
    // Rows are 180 / 1800 = 0.1 degree high, so 60 of them cover declinations -90 to -84, the
    // range of the random stars below.
    int rowCount = 60;
    // Holds only zones that received a star. Row indices start at 0, while the row files are
    // numbered from 1.
    std::map<std::pair<int, int>, std::vector<GaiaStar>> zones; // (column, row index) -> stars

    GaiaFixture()
    {
        // The fixed seed repeats the same stars from run to run. The order of the draws is part of
        // that: braced initializers are evaluated from left to right, so the values of a star are
        // drawn in a defined order.
        std::mt19937_64 random(2018);
        std::uniform_real_distribution<double> unit(0, 1);
        for (int k = 0; k < 30000; ++k) {
            const double dec = -90 + 6 * unit(random);
            const double ra = 360 * unit(random);
            // One star in 40, hence 750 of the 30000, gets a NaN magnitude, which no magnitude
            // limit may let through. The others lie between 6 and 18.
            const double magnitude = k % 40 == 3 ? std::nan("") : 6 + 12 * unit(random);
            const GaiaStar s{ra, dec, 0.1 + unit(random), 10 * unit(random) - 5, 10 * unit(random) - 5, magnitude};
            add(s);
        }
        // A cluster inside a field of a few hundredths of a degree.
        for (int k = 0; k < 20; ++k)
            add({123.4 + (unit(random) - 0.5) * 0.3, -88.2 + (unit(random) - 0.5) * 0.01, 1, 0, 0, 10 + unit(random)});
    }
    void add(const GaiaStar& s)
    {
        // zoneOf takes radians. Using the catalogue's own function files the stars under the zone
        // numbers that its queries use.
        const auto zone = StarCatalogZone<GaiaDR2IndexCatalog, 3600, 1800>::zoneOf(s.ra * degree, s.dec * degree);
        zones[{std::get<0>(zone), std::get<1>(zone)}].push_back(s);
    }

    // Returns the prefix.
    std::string write(const TempDir& dir, const std::string& extraIndexBytes = "") const
    {
        // Entries run through the 3600 columns of a row before the next row begins, so a row takes
        // 28800 bytes of the index.
        std::string index;
        for (int r = 0; r < rowCount; ++r) {
            std::string row;
            // Counts records, not bytes, and starts again at 0 for each row because each row has
            // its own file. Counts of 2, 0 and 3 give first records 0, 2 and 2.
            std::int32_t first = 0;
            for (int c = 0; c < 3600; ++c) {
                const auto found = zones.find({c, r});
                // A zone without stars still needs an entry, because the position in the index is
                // what identifies the zone.
                const std::int32_t count = found == zones.end() ? 0 : static_cast<std::int32_t>(found->second.size());
                char entry[8];
                std::memcpy(entry, &count, 4);
                std::memcpy(entry + 4, &first, 4);
                index.append(entry, 8);
                if (found != zones.end())
                    for (const GaiaStar& s : found->second)
                        row += recordBytes(s);
                first += count;
            }
            char name[32];
            // Row index 10 is written to "gaia_0011.bin".
            std::snprintf(name, sizeof name, "gaia_%04d.bin", r + 1);
            dir.write(name, row);
        }
        dir.write("gaia.index", index + extraIndexBytes);
        return dir.file("gaia");
    }
};

std::unique_ptr<GaiaDR2Audela> load(const std::string& prefix)
{
    auto catalog = std::make_unique<GaiaDR2Audela>();
    // The prefix goes into the JSON text without escaping, so it must not contain quotes or
    // backslashes. Loading reads the index; row files are opened by the queries.
    ConfigReader reader = readerOf(R"({"prefixFile": ")" + prefix + R"("})");
    catalog->loadConfig(reader);
    return catalog;
}

// The files and the loaded catalogue are built once and shared by the tests of this suite. A test
// that removes or shortens a file must therefore write its own copy, or it would disturb the
// others.
class GaiaFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<TempDir>();
        fixture_ = std::make_unique<GaiaFixture>();
        prefix_ = fixture_->write(*dir_, "\x01\x02\x03\x04\x05"); // a partial entry at the end is not read
        catalog_ = load(prefix_);
    }
    static void TearDownTestSuite()
    {
        // The catalogue is released before the directory that holds its files.
        catalog_.reset();
        fixture_.reset();
        dir_.reset();
    }
    static std::unique_ptr<TempDir> dir_;
    static std::unique_ptr<GaiaFixture> fixture_;
    static std::string prefix_;
    static std::unique_ptr<GaiaDR2Audela> catalog_;
};
std::unique_ptr<TempDir> GaiaFiles::dir_;
std::unique_ptr<GaiaFixture> GaiaFiles::fixture_;
std::string GaiaFiles::prefix_;
std::unique_ptr<GaiaDR2Audela> GaiaFiles::catalog_;

TEST_F(GaiaFiles, IndexEntries)
{
    // 216000 entries: the five extra bytes at the end of the index have not added another one.
    EXPECT_EQ(catalog_->indexSize(), 60u * 3600u);
    // The entries of row index 10 point at consecutive runs of its row file.
    std::int32_t first = 0;
    for (int c = 0; c < 3600; ++c) {
        const GaiaDR2IndexCatalog& entry = catalog_->getIndexEntry({c, 10});
        const auto found = fixture_->zones.find({c, 10});
        const std::int32_t count = found == fixture_->zones.end() ? 0 : static_cast<std::int32_t>(found->second.size());
        ASSERT_EQ(entry.starCount, count) << c;
        ASSERT_EQ(entry.firstRecord, first) << c;
        // The entry carries the number of the row file, which is the row index plus one.
        ASSERT_EQ(entry.zoneNumber, 11) << c;
        first += count;
    }
    EXPECT_EQ(catalog_->getIndexEntry({3599, 59}).zoneNumber, 60);
    EXPECT_EQ(catalog_->rowFilePath(1), prefix_ + "_0001.bin");
    EXPECT_EQ(catalog_->rowFilePath(1800), prefix_ + "_1800.bin");
}

TEST_F(GaiaFiles, RecordsOfAZone)
{
    auto work = catalog_->createStarFieldData();
    const auto& zone = fixture_->zones.begin()->second.empty() ? fixture_->zones.rbegin()->second
                                                                : fixture_->zones.begin()->second;
    const auto key = fixture_->zones.begin()->first;
    catalog_->filterByMagnitude({key.first, key.second}, 99, *work);
    std::size_t expected = 0;
    for (const GaiaStar& s : zone)
        expected += s.magnitude <= 99 ? 1 : 0;
    ASSERT_EQ(work->stars.size(), expected);
    std::size_t k = 0;
    for (const GaiaStar& s : zone) {
        // The negated form also skips NaN: NaN <= 99 is false, so such a star is not expected in
        // the result.
        if (!(s.magnitude <= 99))
            continue;
        const StarPosData& p = work->stars[k++];
        // Exact equality is possible because the expected products use the same factors in the
        // same order; another grouping could change the last bit.
        EXPECT_EQ(p.rightAscension.data(), s.ra * degree);
        EXPECT_EQ(p.declination.data(), s.dec * degree);
        ASSERT_TRUE(p.parallax);
        EXPECT_EQ(p.parallax->data(), s.parallax * arcsecond);
        ASSERT_TRUE(p.properMotionRACosDec);
        // Proper motions go from milliarcseconds to arcseconds to radians, whereas the parallax is
        // scaled directly as arcseconds.
        EXPECT_EQ(p.properMotionRACosDec->data(), s.pmRA * 0.001 * arcsecond);
        // The motion in right ascension is given with its cos(dec) factor, so the field for the
        // plain motion stays unset.
        EXPECT_FALSE(p.properMotionRA);
        EXPECT_EQ(p.properMotionDec.data(), s.pmDec * 0.001 * arcsecond);
        EXPECT_EQ(p.magnitude, s.magnitude);
        EXPECT_TRUE(std::isnan(p.colorIndexBV));
        EXPECT_EQ(p.epoch, 2015.5);
    }
}

TEST_F(GaiaFiles, MagnitudeLimit)
{
    TempDir dir;
    GaiaFixture fixture;
    fixture.zones.clear();
    fixture.rowCount = 2;
    // With zones of 0.1 degree, 100.05 falls in column 1000 and -89.85, which is 0.15 above the
    // pole, in row index 1. The limit 7.25 keeps 5, 7.25 and 3 and drops 7.2500001 and NaN.
    for (double m : {5.0, 7.25, 7.2500001, std::nan(""), 3.0})
        fixture.add({100.05, -89.85, 1, 0, 0, m}); // zone (1000, 1)
    const auto catalog = load(fixture.write(dir));
    auto work = catalog->createStarFieldData();
    catalog->filterByMagnitude({1000, 1}, 7.25, *work);
    ASSERT_EQ(work->stars.size(), 3u);
    EXPECT_EQ(work->stars[1].magnitude, 7.25); // equal to the limit, in file order
    work->stars.clear();
    catalog->filterByMagnitude({1000, 1}, std::numeric_limits<double>::infinity(), *work);
    EXPECT_EQ(work->stars.size(), 4u); // never the NaN magnitude
}

TEST_F(GaiaFiles, OpenRowFileKeptWithinARow)
{
    TempDir dir;
    const std::string prefix = fixture_->write(dir);
    const auto catalog = load(prefix);
    auto work = catalog->createStarFieldData();
    auto& gaia = dynamic_cast<GaiaDR2Audela::Gaia2StarFieldData&>(*work);
    // Row files are numbered from 1, so 0 stands for no file opened yet.
    EXPECT_EQ(gaia.zoneNumber, 0);
    EXPECT_FALSE(gaia.stream);
    catalog->filterByMagnitude({5, 10}, 99, *work);
    EXPECT_EQ(gaia.zoneNumber, 11);
    const std::ifstream* opened = gaia.stream.get();
    ASSERT_NE(opened, nullptr);
    // The row file removed, the open one still serves the row.
    std::filesystem::remove(prefix + "_0011.bin");
    work->stars.clear();
    // On POSIX systems a removed file stays readable through a stream that is still open. This
    // query for another column of the same row can succeed only if that stream is reused.
    catalog->filterByMagnitude({3000, 10}, 99, *work);
    EXPECT_EQ(gaia.stream.get(), opened);
    EXPECT_EQ(work->stars.size(), fixture_->zones.count({3000, 10}) ? fixture_->zones.at({3000, 10}).size() -
                                                                        std::count_if(fixture_->zones.at({3000, 10}).begin(),
                                                                                      fixture_->zones.at({3000, 10}).end(),
                                                                                      [](const GaiaStar& s) { return std::isnan(s.magnitude); })
                                                                  : 0u);
    // Another row opens its file; a zone without stars opens it too.
    std::vector<GaiaStar> none;
    int emptyColumn = -1;
    // Finds the first column of the last row without stars. With about 500 stars spread over 3600
    // columns there are many, and the assertion below guards the assumption.
    for (int c = 0; c < 3600 && emptyColumn < 0; ++c)
        if (!fixture_->zones.count({c, 59}))
            emptyColumn = c;
    ASSERT_GE(emptyColumn, 0);
    catalog->filterByMagnitude({emptyColumn, 59}, 99, *work);
    EXPECT_EQ(gaia.zoneNumber, 60);
    EXPECT_NE(gaia.stream.get(), nullptr);
    // Back to the removed row: it cannot be opened again.
    const std::string message = errorOf([&] { catalog->filterByMagnitude({5, 10}, 99, *work); });
    EXPECT_THAT(message, StartsWith("Open data, of the file: '" + prefix + "_0011.bin', fails : "));
    // A second attempt must fail as well: a failed open must not leave the work record claiming
    // that the row is available.
    EXPECT_THROW(catalog->filterByMagnitude({5, 10}, 99, *work), std::ios_base::failure);
}

TEST_F(GaiaFiles, Failures)
{
    auto work = catalog_->createStarFieldData();
    // The exact texts are those of libstdc++, so these comparisons hold only with that standard
    // library.
    EXPECT_EQ(errorOf([&] { catalog_->filterByMagnitude({3600, 0}, 99, *work); }),
              "array::at: __n (which is 3600) >= _Nm (which is 3600)");
    // The column -1 becomes 2^64 - 1 when converted to an unsigned index, so the same upper bound
    // check refuses it.
    EXPECT_EQ(errorOf([&] { catalog_->filterByMagnitude({-1, 0}, 99, *work); }),
              "array::at: __n (which is 18446744073709551615) >= _Nm (which is 3600)");
    EXPECT_EQ(errorOf([&] { catalog_->filterByMagnitude({0, 1800}, 99, *work); }),
              "array::at: __n (which is 1800) >= _Nm (which is 1800)");
    // A zone that the short index does not cover.
    EXPECT_THROW(catalog_->filterByMagnitude({0, 60}, 99, *work), std::out_of_range);
    // Row index 60 is below 1800, so the arrays accept it; the failure comes from the vector of a
    // zone that the index did not fill.
    EXPECT_EQ(errorOf([&] { catalog_->filterByMagnitude({0, 60}, 99, *work); }),
              "vector::_M_range_check: __n (which is 0) >= this->size() (which is 0)");
    // A work record of another catalogue.
    StarCatalogZone<GaiaDR2IndexCatalog, 3600, 1800>::StarFieldData plain;
    // The work record is cast to the catalogue's own type as a reference, so a record of another
    // type gives std::bad_cast.
    EXPECT_THROW(catalog_->filterByMagnitude({0, 0}, 99, plain), std::bad_cast);

    // A row file shorter than the index says: the stream's failure.
    TempDir dir;
    const std::string prefix = fixture_->write(dir);
    const auto catalog = load(prefix);
    // Leaves 337 bytes: two whole records and 17 bytes of a third.
    std::filesystem::resize_file(prefix + "_0003.bin", 160 * 2 + 17);
    auto short_work = catalog->createStarFieldData();
    int last = -1;
    // Searches from the right for the last zone with stars, whose records stand at the end of the
    // row file and so lie beyond the cut.
    for (int c = 3599; c >= 0 && last < 0; --c)
        if (fixture_->zones.count({c, 2}))
            last = c;
    ASSERT_GE(last, 0);
    EXPECT_THROW(catalog->filterByMagnitude({last, 2}, 99, *short_work), std::ios_base::failure);
    // A missing row file fails even for a zone without stars.
    std::filesystem::remove(prefix + "_0004.bin");
    int emptyColumn = -1;
    for (int c = 0; c < 3600 && emptyColumn < 0; ++c)
        if (!fixture_->zones.count({c, 3}))
            emptyColumn = c;
    // Row index 3 belongs to file 0004. The work record last used for row file 0003 has to open
    // another file, even though there is no record to read.
    EXPECT_THAT(errorOf([&] { catalog->filterByMagnitude({emptyColumn < 0 ? 0 : emptyColumn, 3}, 99, *short_work); }),
                StartsWith("Open data, of the file: '" + prefix + "_0004.bin'"));
}

TEST_F(GaiaFiles, NoIdentifiers)
{
    // The lookups by identifier give an empty result for a default identifier as well as for the
    // three kinds of star number, without an exception.
    for (const StarId& id : {StarId{}, StarId{HIPStar{1}}, StarId{TYCStar{1, 2, 3}}, StarId{WDSStar("00000+0000")}}) {
        EXPECT_FALSE(catalog_->getStarPosData(id));
        EXPECT_FALSE(catalog_->getStarMagnitudeData(id));
        EXPECT_FALSE(catalog_->getStarNameData(id));
    }
    std::vector<StarNameData> names;
    catalog_->getStarNameData(99, names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(catalog_->supportedOperations,
              (std::vector<StarCatalog::SearchOperation>{StarCatalog::SearchPosition, StarCatalog::SearchMagnitude}));
}

// The written stars inside a field, as the query should find them.
std::vector<test::StarKey> scan(const GaiaFixture& fixture, double limit, const FieldProjSphere<double>& field)
{
    // Goes through all the written stars instead of choosing zones, so a zone missed by the query
    // shows up as a missing key.
    std::vector<test::StarKey> keys;
    for (const auto& [zone, stars] : fixture.zones)
        for (const GaiaStar& s : stars) {
            if (!(s.magnitude <= limit))
                continue;
            // The identity matrix leaves the direction unchanged and no proper motion is applied:
            // stars are expected at their catalogue positions.
            const auto p = field.toPlaneCartesian(test::rotated(test::Matrix3::identity(), s.ra * degree, s.dec * degree));
            const double xi = p.cvalue<0>(), eta = p.cvalue<1>();
            // The field is centred on the origin of the plane, so half the width and height are
            // the limits, edges included.
            if (std::abs(xi) <= field.width.data() / 2 && std::abs(eta) <= field.height.data() / 2)
                keys.emplace_back(xi, eta, s.magnitude, std::nan(""));
        }
    // Sorting makes the comparison independent of the order in which zones are visited.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Compares both plane coordinates and the magnitude exactly. The fourth element is left out
// because it is NaN here, and NaN != NaN would make equal lists differ.
bool sameKeys(const std::vector<test::StarKey>& a, const std::vector<test::StarKey>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::get<0>(a[k]) != std::get<0>(b[k]) || std::get<1>(a[k]) != std::get<1>(b[k]) ||
            std::get<2>(a[k]) != std::get<2>(b[k]))
            return false;
    return true;
}

TEST_F(GaiaFiles, StarFields)
{
    const ProjTan<double> gnomonic;
    // The fields stay below declination -84, where the written rows end. The second lies across
    // right ascension 0, so it needs columns from both ends of a row. The last is turned by a
    // quarter, pi / 2, which exchanges the directions of its width and height.
    struct Case {
        double ra, dec, width, height, angle, limit; // degrees but the angle
    } const cases[] = {
        {0, -90, 4, 4, 0, 14},        // the south pole: the whole polar row
        {0, -87, 1, 0.6, 0, 18},      // right ascension 0
        {123.4, -88.2, 0.05, 0.04, 0, 99}, // smaller than a zone
        {250, -86.5, 2, 0.5, 1.5707963267948966, 12},
    };
    for (const Case& c : cases) {
        const test::Direction centre(c.ra * degree, c.dec * degree);
        const FieldProjSphere<double> field{gnomonic, centre, centre, ScalarQuantity<double, Radian>(c.angle, Radian()),
                                            ScalarQuantity<double, Radian>(c.width * degree, Radian()),
                                            ScalarQuantity<double, Radian>(c.height * degree, Radian())};
        std::vector<Star> stars;
        catalog_->getStarFieldPlane(date, c.limit, field, test::directionCallback(test::Matrix3::identity()),
                                    test::Matrix3::identity(), stars);
        const auto expected = scan(*fixture_, c.limit, field);
        EXPECT_TRUE(sameKeys(test::sortedKeys(stars), expected)) << c.ra << " " << c.dec << ": " << stars.size()
                                                                 << " found, " << expected.size() << " expected";
        // Two empty lists would also compare equal, so the field must contain stars for the
        // comparison to mean anything.
        EXPECT_GT(expected.size(), 0u) << c.ra << " " << c.dec;
    }
    // A field reaching beyond the rows of the short index fails there.
    const test::Direction far(10 * degree, -80 * degree);
    const FieldProjSphere<double> field{gnomonic, far, far, ScalarQuantity<double, Radian>(0, Radian()),
                                        ScalarQuantity<double, Radian>(1 * degree, Radian()),
                                        ScalarQuantity<double, Radian>(1 * degree, Radian())};
    std::vector<Star> stars;
    EXPECT_THROW(catalog_->getStarFieldPlane(date, 99, field, test::directionCallback(test::Matrix3::identity()),
                                             test::Matrix3::identity(), stars),
                 std::out_of_range);
}

// Queries on several threads at once, each with its own work record and files.
TEST_F(GaiaFiles, ManyThreadsAtOnce)
{
    const ProjTan<double> gnomonic;
    const test::Direction pole(0, -90 * degree);
    const FieldProjSphere<double> field{gnomonic, pole, pole, ScalarQuantity<double, Radian>(0, Radian()),
                                        ScalarQuantity<double, Radian>(2 * degree, Radian()),
                                        ScalarQuantity<double, Radian>(2 * degree, Radian())};
    const auto expected = scan(*fixture_, 13, field);
    // The threads only count their mismatches; the check itself is made by the main thread after
    // the joins.
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            std::vector<Star> stars;
            catalog_->getStarFieldPlane(date, 13, field, test::directionCallback(test::Matrix3::identity()),
                                        test::Matrix3::identity(), stars);
            if (!sameKeys(test::sortedKeys(stars), expected))
                ++mismatches;
        });
    // The threads use local variables by reference, so they must end before the counter is read
    // and before the function returns.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
    // Requires a field with enough stars to give the threads real reading work.
    EXPECT_GT(expected.size(), 100u);
}

TEST(GaiaDR2Audela, Configuration)
{
    GaiaDR2Audela catalog;
    ConfigReader none = readerOf("{}");
    EXPECT_EQ(errorOf([&] { catalog.loadConfig(none); }), "ConfigReader::get(): missing key 'prefixFile'");
    TempDir dir;
    ConfigReader missing = readerOf(R"({"prefixFile": ")" + dir.file("nothing") + R"("})");
    // The name in the message shows that ".index" is appended to the configured prefix.
    EXPECT_THAT(errorOf([&] { catalog.loadConfig(missing); }),
                HasSubstr("Open data, of the file: '" + dir.file("nothing.index") + "'"));

    GaiaFixture fixture;
    fixture.zones.clear();
    fixture.rowCount = 1;
    // This star lies in column 0 of row index 0, so one written row is enough.
    fixture.add({0.05, -89.95, 1, 0, 0, 5});
    const std::string prefix = fixture.write(dir);
    StarCatalogProvider provider;
    // Goes through the provider, which must know the catalogue by this name both in the list of
    // catalogues and in the search order.
    ConfigReader reader = readerOf(R"({"catalogs": {"GAIA-DR2-AUDELA": {"prefixFile": ")" + prefix +
                                   R"("}}, "searchorder": {"position": ["GAIA-DR2-AUDELA"],
                                   "magnitude": ["GAIA-DR2-AUDELA"], "name": []}})");
    provider.loadConfig(reader);
    EXPECT_FALSE(provider.getStarPosData(HIPStar{1}));
    ConfigWriter writer;
    provider.getCatalogs().at("GAIA-DR2-AUDELA")->saveConfig(writer);
    std::ostringstream text;
    text << writer;
    std::string saved;
    // The written configuration is parsed again, so the prefix must survive a full round trip.
    readerOf(text.str()).get("prefixFile", saved);
    EXPECT_EQ(saved, prefix);
}

// A whole index of 1800 rows (51 840 000 bytes, zeros but one entry) loads
// every zone; a field at the north pole reads row 1800 from "_1800.bin".
TEST(GaiaDR2Audela, FullIndexReachesRow1800)
{
    TempDir dir;
    const std::string prefix = dir.file("full");
    {
        // The enclosing block closes the stream, which writes out its buffer before the index is
        // loaded.
        std::ofstream index(prefix + ".index", std::ios::binary);
        const std::string zeros(8 * 3600, '\0');
        for (int r = 1; r <= 1800; ++r) {
            std::string row = zeros;
            if (r == 1800) {
                const std::int32_t count = 1, first = 0;
                // Right ascension 123.45 divided by 0.1 gives column 1234, whose entry starts at
                // byte 9872 of the row; the first record follows the count after four bytes.
                std::memcpy(row.data() + 8 * 1234, &count, 4); // column 1234
                std::memcpy(row.data() + 8 * 1234 + 4, &first, 4);
            }
            index.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
    }
    // A query opens the row file even for a zone without stars, so the rows near the pole need
    // files, though empty ones will do. Twenty rows cover 2 degrees, more than the field reaches.
    for (int r = 1781; r <= 1800; ++r) {
        char name[32];
        std::snprintf(name, sizeof name, "full_%04d.bin", r);
        dir.write(name, r == 1800 ? recordBytes({123.45, 89.95, 1, 0, 0, 4}) : "");
    }
    const auto catalog = load(prefix);
    EXPECT_EQ(catalog->indexSize(), 1800u * 3600u);
    EXPECT_EQ(catalog->getIndexEntry({3599, 1799}).zoneNumber, 1800);
    const ProjTan<double> gnomonic;
    const test::Direction pole(0, 90 * degree);
    const FieldProjSphere<double> field{gnomonic, pole, pole, ScalarQuantity<double, Radian>(0, Radian()),
                                        ScalarQuantity<double, Radian>(0.5 * degree, Radian()),
                                        ScalarQuantity<double, Radian>(0.5 * degree, Radian())};
    std::vector<Star> stars;
    catalog->getStarFieldPlane(date, 10, field, test::directionCallback(test::Matrix3::identity()),
                               test::Matrix3::identity(), stars);
    // The star is 0.05 degree from the pole and the field extends 0.25 degree to either side, so
    // it must be found, whatever its right ascension.
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0].magnitude, 4);
}

} // namespace
} // namespace ambrix

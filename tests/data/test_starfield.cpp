// Star fields of the zone catalogues: the flood fill returns exactly what a
// brute-force scan of every record returns, for fields centred at right
// ascension 0, at both poles, smaller than a zone, of the whole sky, rotated
// by pi/2 and seen through a rotation of axes, on the Hipparcos excerpt
// (1-degree zones) and on an all-sky fixture of the 0.1-degree grid; the edge
// cases of the query; two catalogues giving a star twice; many threads at once.
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/hipparcos311.h"
#include "data/starcatalogprovider.h"
#include "frames/matrixrotation.h"
#include "shareddata.h"
#include "starfieldsupport.h"
#include "starfixtures.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ambrix {
namespace {

using test::Direction;
using test::Matrix3;

constexpr double pi = std::numbers::pi;
constexpr double degree = pi / 180;
constexpr double huge = std::numeric_limits<double>::max();
const JulianDay<double, TT> date(2451545.0, 0.0);
const ProjTan<double> gnomonic;

ConfigReader readerOf(const std::string& json)
{
    std::istringstream stream(json);
    ConfigReader reader;
    stream >> reader;
    return reader;
}

// A test catalogue on the 0.1-degree grid, filled directly.
struct GridRecord : StarPosData {};
class TenthDegreeSky : public MemoryStarCatalogZone<GridRecord, 3600, 1800> {
public:
    TenthDegreeSky() : MemoryStarCatalogZone({SearchPosition}) {}
    void loadConfig(ConfigReader&) override {}
    void saveConfig(ConfigWriter&) const override {}
};

GridRecord gridStar(double ra, double dec, double magnitude, double bv)
{
    GridRecord r;
    r.rightAscension.data() = ra;
    r.declination.data() = dec;
    r.magnitude = magnitude;
    r.colorIndexBV = bv;
    return r;
}

// 60000 stars uniform on the sphere, 40 in a cluster of a few hundredths of a
// degree, 4000 more within 3 degrees of each pole and of (0, 0); one in fifty
// without magnitude.
std::unique_ptr<TenthDegreeSky> makeSky()
{
    auto sky = std::make_unique<TenthDegreeSky>();
    std::mt19937_64 random(20260101);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto magnitude = [&](int k) { return k % 50 == 7 ? std::nan("") : 12 * unit(random); };
    for (int k = 0; k < 60000; ++k)
        sky->push_back(gridStar(2 * pi * unit(random), std::asin(2 * unit(random) - 1), magnitude(k), unit(random)));
    // A cluster inside the field smaller than a zone.
    for (int k = 0; k < 40; ++k)
        sky->push_back(gridStar((10.43 + (unit(random) - 0.5) * 0.04) * degree,
                                (20.47 + (unit(random) - 0.5) * 0.03) * degree, magnitude(k), unit(random)));
    for (const double centre : {pi / 2, -pi / 2, 0.0})
        for (int k = 0; k < 4000; ++k) {
            const double dec = centre + (unit(random) - 0.5) * 6 * degree;
            const double clamped = std::max(-pi / 2, std::min(pi / 2, dec));
            sky->push_back(gridStar(2 * pi * unit(random) - pi, clamped, magnitude(k), unit(random)));
        }
    return sky;
}

struct FieldCase {
    const char* name;
    double ra, dec;        // field centre, degrees, in the field's axes
    double width, height;  // degrees (huge: the whole sky)
    double angle;          // radians
    double limit;
    bool eclipticAxes;     // field axes turned by Rx(-23.44 deg) from the catalogue's
    bool tangentOffset;    // tangent point 0.5 degree north of the centre
};

const FieldCase fieldCases[] = {
    {"right ascension 0", 0, 0, 6, 4, 0, 9, false, false},
    {"right ascension 0, south of the equator", 0.05, -1.3, 1.5, 1, 0, 11, false, false},
    {"north pole", 0, 90, 20, 20, 0, 9, false, false},
    {"south pole, rotated plane", 57, -90, 12, 8, 0.3, 10, false, false},
    {"near the north pole", 200, 88.7, 4, 6, 0, 12, false, false},
    {"smaller than a zone", 10.43, 20.47, 0.05, 0.04, 0, 12, false, false},
    {"rotated by pi/2", 100, -30, 8, 2, pi / 2, 9, false, false},
    {"ecliptic axes", 250, 10, 10, 7, 0, 8, true, false},
    {"tangent point off the centre", 300, 45, 5, 5, 0, 10, false, true},
    {"whole sky", 30, 20, huge, huge, 0, 6, false, false},
};

Matrix3 axesOf(const FieldCase& c)
{
    return c.eclipticAxes ? matrixRx(-23.44 * degree) : Matrix3::identity();
}

FieldProjSphere<double> fieldOf(const FieldCase& c)
{
    const Direction centre(c.ra * degree, c.dec * degree);
    const Direction tangent = c.tangentOffset ? Direction(c.ra * degree, (c.dec + 0.5) * degree) : centre;
    const double w = c.width == huge ? huge : c.width * degree;
    const double h = c.height == huge ? huge : c.height * degree;
    return FieldProjSphere<double>{gnomonic, tangent, centre, ScalarQuantity<double, Radian>(c.angle, Radian()),
                                   ScalarQuantity<double, Radian>(w, Radian()),
                                   ScalarQuantity<double, Radian>(h, Radian())};
}

template <class Catalog>
void expectFloodFillEqualsBruteForce(const Catalog& catalog, const FieldCase& c, bool skipWholeSky = false,
                                     std::size_t* found = nullptr)
{
    if (skipWholeSky && c.width == huge)
        return;
    const FieldProjSphere<double> field = fieldOf(c);
    const Matrix3 r = axesOf(c);
    std::vector<Star> stars;
    catalog.getStarFieldPlane(date, c.limit, field, test::directionCallback(r), r, stars);
    const auto expected = test::bruteForce(catalog, c.limit, field, r);
    EXPECT_EQ(test::sortedKeys(stars), expected) << c.name;
    if (found)
        *found = expected.size();
}

class HipparcosExcerpt : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        catalog_ = std::make_unique<Hipparcos311>();
        ConfigReader reader = readerOf(R"({"file": ")" + test::sharedDataPath("stars/hip2_excerpt.dat") + R"("})");
        catalog_->loadConfig(reader);
    }
    static void TearDownTestSuite() { catalog_.reset(); }
    static std::unique_ptr<Hipparcos311> catalog_;
};
std::unique_ptr<Hipparcos311> HipparcosExcerpt::catalog_;

TEST_F(HipparcosExcerpt, FloodFillEqualsBruteForce)
{
    ASSERT_SHARED_DATA(test::sharedDataPath("stars/hip2_excerpt.dat"));
    std::size_t total = 0;
    for (const FieldCase& c : fieldCases) {
        std::size_t found = 0;
        expectFloodFillEqualsBruteForce(*catalog_, c, false, &found);
        total += found;
    }
    EXPECT_GT(total, 300u); // the cases are not all empty
}

TEST_F(HipparcosExcerpt, SmallFieldOnAStarTouchesFewZones)
{
    // A field of 0.2 degree centred on the first star of zone (10, 110) or of
    // the first non-empty zone after it.
    const HIPStarCatalogData* star = nullptr;
    for (std::size_t z = 10 * 180 + 110; z < catalog_->cells.size() && !star; ++z)
        if (!catalog_->cells[z].empty())
            star = &catalog_->cells[z].front();
    ASSERT_NE(star, nullptr);
    const Direction centre(star->rightAscension.data(), star->declination.data());
    const FieldProjSphere<double> field{gnomonic, centre, centre, ScalarQuantity<double, Radian>(0, Radian()),
                                        ScalarQuantity<double, Radian>(0.2 * degree, Radian()),
                                        ScalarQuantity<double, Radian>(0.2 * degree, Radian())};
    std::atomic<long> calls = 0;
    std::vector<Star> stars;
    catalog_->getStarFieldPlane(date, 99, field, test::directionCallback(Matrix3::identity(), &calls),
                                Matrix3::identity(), stars);
    ASSERT_GE(stars.size(), 1u);
    EXPECT_EQ(test::sortedKeys(stars), test::bruteForce(*catalog_, 99, field, Matrix3::identity()));
    // The start zone, its eight neighbours and at most a ring beyond them
    // (more only near a pole).
    EXPECT_GE(calls.load(), 9);
    EXPECT_LE(calls.load(), 25);
}

// The field of the largest width and height: zones more than 90 degrees
// from the tangent point project to infinity and do not spread, so the fill
// covers the near hemisphere and one ring beyond it, each zone once.
TEST_F(HipparcosExcerpt, WholeSkyVisitsEachZoneOnce)
{
    std::atomic<long> calls = 0;
    std::vector<Star> stars;
    catalog_->getStarFieldPlane(date, 99, fieldOf(fieldCases[9]),
                                test::directionCallback(Matrix3::identity(), &calls), Matrix3::identity(), stars);
    EXPECT_GE(calls.load(), 360 * 180 / 2);
    EXPECT_LE(calls.load(), 360 * 180 / 2 + 4 * 360);
    EXPECT_EQ(test::sortedKeys(stars), test::bruteForce(*catalog_, 99, fieldOf(fieldCases[9]), Matrix3::identity()));
    EXPECT_GT(stars.size(), 4000u); // about half the excerpt
}

TEST_F(HipparcosExcerpt, ManyThreadsAtOnce)
{
    std::vector<std::vector<test::StarKey>> expected;
    for (const FieldCase& c : fieldCases) {
        std::vector<Star> stars;
        catalog_->getStarFieldPlane(date, c.limit, fieldOf(c), test::directionCallback(axesOf(c)), axesOf(c), stars);
        expected.push_back(test::sortedKeys(stars));
    }
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 2; ++round)
                for (std::size_t k = 0; k < std::size(fieldCases); ++k) {
                    const FieldCase& c = fieldCases[(k + static_cast<std::size_t>(t)) % std::size(fieldCases)];
                    std::vector<Star> stars;
                    catalog_->getStarFieldPlane(date, c.limit, fieldOf(c), test::directionCallback(axesOf(c)),
                                                axesOf(c), stars);
                    if (test::sortedKeys(stars) != expected[(k + static_cast<std::size_t>(t)) % std::size(fieldCases)])
                        ++mismatches;
                }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

class TenthDegreeGrid : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sky_ = makeSky(); }
    static void TearDownTestSuite() { sky_.reset(); }
    static std::unique_ptr<TenthDegreeSky> sky_;
};
std::unique_ptr<TenthDegreeSky> TenthDegreeGrid::sky_;

// Every field but the whole sky, which has a test of its own (the fill then
// visits about half of the 6 480 000 zones).
TEST_F(TenthDegreeGrid, FloodFillEqualsBruteForce)
{
    std::size_t total = 0;
    for (const FieldCase& c : fieldCases) {
        std::size_t found = 0;
        expectFloodFillEqualsBruteForce(*sky_, c, true, &found);
        if (c.width != huge) {
            EXPECT_GT(found, 0u) << c.name;
        }
        total += found;
    }
    EXPECT_GT(total, 1000u);
}

TEST_F(TenthDegreeGrid, WholeSky)
{
    expectFloodFillEqualsBruteForce(*sky_, fieldCases[9]);
}

TEST_F(TenthDegreeGrid, PoleFieldQueuesThePolarRow)
{
    // Only the polar row holds stars inside a field of 0.15 degree about the
    // pole: all around the pole they are found.
    const FieldCase c{"pole", 0, 90, 0.15, 0.15, 0, 99, false, false};
    std::vector<Star> stars;
    sky_->getStarFieldPlane(date, c.limit, fieldOf(c), test::directionCallback(Matrix3::identity()),
                            Matrix3::identity(), stars);
    const auto expected = test::bruteForce(*sky_, c.limit, fieldOf(c), Matrix3::identity());
    EXPECT_EQ(test::sortedKeys(stars), expected);
    EXPECT_GT(expected.size(), 3u);
}

// A zone catalogue of a few hand-placed stars on the 1-degree grid.
struct FewRecord : StarPosData {};
class FewStars : public MemoryStarCatalogZone<FewRecord, 360, 180> {
public:
    FewStars() : MemoryStarCatalogZone({SearchPosition}) {}
    void loadConfig(ConfigReader&) override {}
    void saveConfig(ConfigWriter&) const override {}
    void add(double raDeg, double decDeg, double magnitude, double bv = 0.5)
    {
        FewRecord r;
        r.rightAscension.data() = raDeg * degree;
        r.declination.data() = decDeg * degree;
        r.magnitude = magnitude;
        r.colorIndexBV = bv;
        push_back(r);
    }
};

FieldProjSphere<double> fieldAt(const Direction& centre, double width, double height, double angle = 0)
{
    return FieldProjSphere<double>{gnomonic, centre, centre, ScalarQuantity<double, Radian>(angle, Radian()),
                                   ScalarQuantity<double, Radian>(width, Radian()),
                                   ScalarQuantity<double, Radian>(height, Radian())};
}

std::vector<Star> query(const StarCatalog& catalog, double limit, const FieldProjSphere<double>& field,
                        const StarFieldCallback& callback = test::directionCallback(Matrix3::identity()))
{
    std::vector<Star> stars;
    catalog.getStarFieldPlane(date, limit, field, callback, Matrix3::identity(), stars);
    return stars;
}

TEST(StarField, LimitAndEdgeInclusiveNaNMagnitudes)
{
    FewStars catalog;
    catalog.add(10.2, 5.3, 6.0, 0.1);
    catalog.add(10.6, 5.1, 6.0000001, 0.2);
    catalog.add(10.4, 5.5, std::nan(""), 0.3);
    const Direction centre(10.4 * degree, 5.2 * degree);
    const auto wide = fieldAt(centre, 2 * degree, 2 * degree);
    EXPECT_EQ(query(catalog, 6.0, wide).size(), 1u); // magnitude equal to the limit
    EXPECT_EQ(query(catalog, 7.0, wide).size(), 2u);
    EXPECT_EQ(query(catalog, std::numeric_limits<double>::infinity(), wide).size(), 2u); // never NaN
    EXPECT_EQ(query(catalog, std::nan(""), wide).size(), 0u);

    // The first star exactly on the corner of the field: returned; a hair
    // smaller field: not.
    const auto p = wide.toPlaneCartesian(Direction(10.2 * degree, 5.3 * degree));
    const double w = 2 * std::abs(p.cvalue<0>()), h = 2 * std::abs(p.cvalue<1>());
    const std::vector<Star> onEdge = query(catalog, 6.0, fieldAt(centre, w, h));
    ASSERT_EQ(onEdge.size(), 1u);
    EXPECT_EQ(onEdge[0].magnitude, 6.0);
    EXPECT_EQ(onEdge[0].colorIndexBV, 0.1);
    EXPECT_EQ(std::get<0>(test::keyOf(onEdge[0])), p.cvalue<0>());
    EXPECT_EQ(onEdge[0].planePosition.getFrame().index(), 0u); // not initialised
    EXPECT_EQ(query(catalog, 6.0, fieldAt(centre, std::nextafter(w, 0.0), h)).size(), 0u);
    EXPECT_EQ(query(catalog, 6.0, fieldAt(centre, w, std::nextafter(h, 0.0))).size(), 0u);
}

TEST(StarField, RightAscensionZeroCollectsBothSides)
{
    FewStars catalog;
    catalog.add(359.8, 0.2, 5);
    catalog.add(0.3, -0.4, 5);
    catalog.add(2.5, 0, 5); // outside
    const std::vector<Star> stars = query(catalog, 9, fieldAt(Direction(0, 0), 2 * degree, 2 * degree));
    ASSERT_EQ(stars.size(), 2u);
    const auto keys = test::sortedKeys(stars);
    EXPECT_LT(std::get<0>(keys[0]), 0); // the star of column 359 lies west of the centre
    EXPECT_GT(std::get<0>(keys[1]), 0);
}

TEST(StarField, PlaneRotation)
{
    // angle pi/2 maps (1e-3, 0) to about (0, 1e-3).
    const auto field = fieldAt(Direction(0, 0), 1, 1, pi / 2);
    const auto p = field.toPlaneCartesian(Direction(std::atan(1e-3), 0));
    EXPECT_NEAR(p.cvalue<0>(), 0, 1e-18);
    EXPECT_NEAR(p.cvalue<1>(), 1e-3, 1e-15);
    // The list form rotates every entry and replaces the list.
    std::vector<FieldProjSphere<double>::PlaneCartesian> out(5);
    field.toPlaneCartesian({Direction(std::atan(1e-3), 0), Direction(0, std::atan(2e-3))}, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[1].cvalue<0>(), -2e-3, 1e-15);
    EXPECT_NEAR(out[1].cvalue<1>(), 0, 1e-18);
    // A star at (1e-3, 0) in a field 0.5e-3 wide and 3e-3 high is in only once the plane turns.
    FewStars catalog;
    catalog.add(std::atan(1e-3) / degree, 0, 1);
    EXPECT_EQ(query(catalog, 9, fieldAt(Direction(0, 0), 0.5e-3, 3e-3)).size(), 0u);
    EXPECT_EQ(query(catalog, 9, fieldAt(Direction(0, 0), 0.5e-3, 3e-3, pi / 2)).size(), 1u);
}

TEST(StarField, Failures)
{
    FewStars catalog;
    catalog.add(10, 10, 1);
    const double nan = std::nan("");
    std::vector<Star> stars{Star{Pos<double>(Pos<double>::Cartesian(1, 2, 3, UnitSignedDistance()), Frame()), 1, 2}};
    EXPECT_THROW(catalog.getStarFieldPlane(date, 9, fieldAt(Direction(nan, 0), 1, 1),
                                           test::directionCallback(Matrix3::identity()), Matrix3::identity(), stars),
                 std::out_of_range);
    EXPECT_EQ(stars.size(), 1u); // out is not cleared, and nothing was added
    EXPECT_THROW(query(catalog, 9, fieldAt(Direction(0, 0), 1, 1), StarFieldCallback()), std::bad_function_call);
    // A callback appending more directions than records is refused.
    const StarFieldCallback tooMany = [](JulianDay<double, TT>, const std::vector<StarPosData>& s,
                                         std::vector<Direction>& out) {
        for (std::size_t k = 0; k <= s.size(); ++k)
            out.push_back(Direction(10 * degree, 10 * degree));
    };
    EXPECT_THROW(query(catalog, 9, fieldAt(Direction(10 * degree, 10 * degree), 1, 1), tooMany), std::out_of_range);
    // A callback error passes through; the stars of earlier zones stay.
    int calls = 0;
    const StarFieldCallback failing = [&](JulianDay<double, TT> d, const std::vector<StarPosData>& s,
                                          std::vector<Direction>& out) {
        if (++calls == 2)
            throw std::runtime_error("callback failed");
        test::directionCallback(Matrix3::identity())(d, s, out);
    };
    std::vector<Star> partial;
    EXPECT_THROW(catalog.getStarFieldPlane(date, 9, fieldAt(Direction(10.5 * degree, 10.5 * degree), 1, 1), failing,
                                           Matrix3::identity(), partial),
                 std::runtime_error);
    EXPECT_EQ(partial.size(), 1u);
}

TEST(StarField, ZoneOutline)
{
    FewStars catalog;
    // A field of 0.05 degree in zone (10, 110), right ascensions 10.945 to
    // 10.995: the zone's outline surrounds it, the next zone's outline
    // enlarged by 0.1 degree (from 10.9) meets it, the one after (from 11.9)
    // does not, and a zone on the far side of the sphere projects to infinity.
    const auto field = fieldAt(Direction(10.97 * degree, 20.5 * degree), 0.05 * degree, 0.05 * degree);
    const Matrix3 id = Matrix3::identity();
    EXPECT_TRUE(catalog.detectIntersectionZoneWithView({10, 110}, field, id));
    EXPECT_TRUE(catalog.detectIntersectionZoneWithView({11, 110}, field, id));
    EXPECT_FALSE(catalog.detectIntersectionZoneWithView({12, 110}, field, id));
    EXPECT_FALSE(catalog.detectIntersectionZoneWithView({10, 112}, field, id));
    EXPECT_FALSE(catalog.detectIntersectionZoneWithView({190, 69}, field, id));
    const auto whole = fieldAt(Direction(10.5 * degree, 20.5 * degree), huge, huge);
    EXPECT_TRUE(catalog.detectIntersectionZoneWithView({12, 110}, whole, id));
}

TEST(StarField, TwoCataloguesGiveAStarTwice)
{
    test::TempDir dir;
    const std::string hip =
        dir.write("hip2.dat", test::hipparcosLine({1397, 0.0762, 0.0056, 12.5, -32, -9, 8.5, 0.6}) + "\n");
    dir.write("tyc2.dat", test::tycho2MainLine({"0002 01127 2", ' ', 4.36837, 0.319488, -32.1, -9.1, "10.500",
                                                " 9.750", "  1397"}) +
                              "\n");
    StarCatalogProvider provider;
    ConfigReader reader = readerOf(R"({"catalogs": {"HIPPARCOS-311": {"file": ")" + hip +
                                   R"("}, "TYCHO-2": {"prefixFile": ")" + dir.path().string() +
                                   R"(/", "mainTycho2": "tyc2.dat", "supplementFiles": []}},
                                   "searchorder": {"position": ["HIPPARCOS-311", "TYCHO-2"], "magnitude": [],
                                   "name": []}})");
    provider.loadConfig(reader);
    const auto field = fieldAt(Direction(0.0762, 0.0056), 1 * degree, 1 * degree);
    const std::vector<Star> stars =
        provider.getStarFieldPlane(date, 12, field, test::directionCallback(Matrix3::identity()), Matrix3::identity());
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_EQ(stars[0].magnitude, 8.5); // Hipparcos first, in the position order
}

} // namespace
} // namespace ambrix

// Surface elevation provider: configuration through the data manager, the
// surface distance, the tangent direction, the limb search on a constant
// sphere (theta = asin(R / D)) and on a sphere raised by h over a wide patch
// around the limb point (theta = asin((R + h) / D)), the centre of the surface
// and the rotation into the surface frame against the frame dispatch.
#include "data/pdsgdrdemprovider.h"

#include "../frames/framesupport.h"
#include "base/observer.h"
#include "data/datamanager.h"
#include "engine/ambrix.h"
#include "engine/surfacecentre.h"
#include "frames/coordinatetransformation.h"
#include "pdsfixtures.h"
#include "posephstub.h"
#include "tempdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>

namespace ambrix {
namespace {

using test::GdrFixture;
using test::TempDir;
using ::testing::StartsWith;

constexpr double pi = std::numbers::pi;
// Kilometres. With the observer at D = 300 R = 521220 km, R / D is exactly 1/300 and the limb is
// seen about 0.00333 rad from the centre.
constexpr double R = 1737.4;
constexpr double D = 300 * R;
// A quarter of a 0.25 degree grid cell in radians: 0.0625 degree, or about 0.00109 rad. It is the
// tolerance for where the limb point lies on the surface; the angular distance is held to far
// tighter limits.
constexpr double quarterPixel = 0.25 * 0.25 * pi / 180;

// Returns a fixed text when nothing is thrown, so a missing error shows up as a failed comparison.
// Only exceptions derived from std::exception are caught.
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

ConfigReader readerOf(const std::string& json)
{
    std::istringstream stream(json);
    ConfigReader reader;
    stream >> reader;
    return reader;
}

// Builds the provider's own section, without the outer key that the data manager needs. The
// strings are inserted unescaped, so they must not contain quotes or backslashes.
std::string section(const std::string& prefix, const std::string& comcof = "", const std::string& frame = "BodyFixed")
{
    return R"({"prefixFile": ")" + prefix + R"(", "COMCOFVectorName": ")" + comcof + R"(", "frame": ")" + frame +
           R"("})";
}

// The sphere of radius R (grid 0, offset R, scaling 1, maximum 10, minimum -9),
// optionally raised by h where inPatch(latitude, longitude of the cell centre).
GdrFixture sphere(float h = 0, std::function<bool(double, double)> inPatch = nullptr)
{
    GdrFixture fixture;
    // The radius of a cell is the offset plus its grid value, so a grid of zeros gives the sphere
    // R and a value of h gives R + h.
    fixture.offset = R;
    // Both captures are by value because the function object is stored in the fixture and used
    // after this function has returned.
    fixture.value = [h, inPatch](int r, int c) {
        // Four cells per degree, with rows counted from the south pole and columns from longitude
        // 0. Row 0, column 0 therefore has its centre at latitude -89.875 and longitude 0.125.
        const double lat = -90 + (r + 0.5) / 4, lon = (c + 0.5) / 4;
        // The predicate is tested first because calling an empty std::function would throw;
        // without one the whole sphere stays flat.
        return inPatch && inPatch(lat, lon) ? h : 0.0f;
    };
    return fixture;
}

// The caller owns the directory and keeps it alive. Several fixtures can share one directory as
// long as their names differ.
std::unique_ptr<PdsGdrDemProvider> providerOn(const TempDir& dir, const GdrFixture& fixture,
                                              const std::string& name = "ldem")
{
    auto provider = std::make_unique<PdsGdrDemProvider>();
    ConfigReader reader = readerOf(section(fixture.write(dir, name)));
    provider->loadConfig(reader);
    return provider;
}

// The longitude difference a - b brought into [-pi, pi).
double lonDiff(double a, double b) { return std::remainder(a - b, 2 * pi); }

// Loads the grid once for the whole suite, since the tests only query it. A test that reloaded or
// changed the provider would affect the tests after it.
class ConstantSphere : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<TempDir>();
        provider_ = providerOn(*dir_, sphere());
    }
    // Released in the reverse order of creation, so the provider is gone before the directory it
    // was loaded from.
    static void TearDownTestSuite()
    {
        provider_.reset();
        dir_.reset();
    }
    static std::unique_ptr<TempDir> dir_;
    static std::unique_ptr<PdsGdrDemProvider> provider_;
};
std::unique_ptr<TempDir> ConstantSphere::dir_;
std::unique_ptr<PdsGdrDemProvider> ConstantSphere::provider_;

TEST_F(ConstantSphere, DistanceToCenter)
{
    // Directions outside the usual ranges are brought back first: longitude into 0 to 360, so -10
    // becomes 350 and 720.5 becomes 0.5, and latitude 359.5 becomes -0.5. Latitudes 90 and -89.99
    // reach the edge of the grid, where no cell centre lies beyond the point.
    struct Case {
        double lon, lat, lonOut, latOut;
    } const cases[] = {
        {0, 0, 0, 0}, {-10, 5, 350, 5}, {370, -89.99, 10, -89.99}, {720.5, 90, 0.5, 90}, {123.4, 359.5, 123.4, -0.5},
    };
    for (const Case& c : cases) {
        const SurfacePointDeg p = provider_->getDistanceToCenter(SurfaceDirectionDeg(c.lon, c.lat));
        EXPECT_NEAR(p.cvalue<0>(), c.lonOut, 1e-12) << c.lon;
        EXPECT_NEAR(p.cvalue<1>(), c.latOut, 1e-12) << c.lat;
        // Exact equality holds because interpolating between zeros gives zero, leaving just the
        // offset R.
        EXPECT_EQ(p.cvalue<2>(), R) << c.lon << " " << c.lat;
        EXPECT_EQ(p.cunit<0>().getId(), Unit::eUnit(8));
        EXPECT_EQ(p.cunit<1>().getId(), Unit::eUnit(9));
        EXPECT_EQ(p.cunit<2>().getId(), Unit::eUnit(1));
    }
    EXPECT_EQ(provider_->getBody(), NaifIdBody(301));
}

TEST_F(ConstantSphere, TangentDirection)
{
    // The tangent is taken to the lowest sphere, r_min = R - 9 = 1728.4 km. The unit vector n from
    // the centre to the tangent point satisfies n . P = r_min, so its part along P is h = 1728.4 /
    // 521220 = 0.003316, and s is what remains at right angles to P.
    const double h = (R - 9) / D, s = std::sqrt(1 - h * h);
    struct Case {
        const char* name;
        PosCartesian<double, Km> p;
        double angle;
        double x, y, z;
    } const cases[] = {
        {"x axis, 0", {D, 0, 0}, 0, h, 0, -s},
        {"x axis, pi/2", {D, 0, 0}, pi / 2, h, -s, 0},
        // |Px| <= |Pz|: w = s (0, -Pz, Py) / |(Py, Pz)| = (0, -s, 0), u x w = (s, 0, 0).
        {"z axis, 0", {0, 0, D}, 0, s, 0, h},
        {"z axis, pi/2", {0, 0, D}, pi / 2, 0, -s, h},
    };
    for (const Case& c : cases) {
        // The angle turns n around the line from the centre to P. Seen from the x axis, 0 points
        // towards -z and pi/2 towards -y; the z axis needs another reference direction, as the
        // cases show.
        const PosCartesian<double, Km> n =
            provider_->computeNormalVectorT(c.p, ScalarQuantity<double, Radian>(c.angle, Radian()));
        EXPECT_NEAR(n.x(), c.x, 1e-15) << c.name;
        EXPECT_NEAR(n.y(), c.y, 1e-15) << c.name;
        EXPECT_NEAR(n.z(), c.z, 1e-15) << c.name;
        EXPECT_NEAR(std::hypot(n.x(), n.y(), n.z()), 1.0, 1e-15) << c.name;
        // The line from P to r_min n touches the sphere r_min: (n . (P - r_min n)) = 0.
        const double rmin = R - 9;
        // In kilometres, and equal to n . P - r_min because n has length 1. The limit of 1e-6 is
        // therefore 1 mm at a distance of 521220 km.
        const double touch = n.x() * (c.p.x() - rmin * n.x()) + n.y() * (c.p.y() - rmin * n.y()) +
                             n.z() * (c.p.z() - rmin * n.z());
        EXPECT_NEAR(touch, 0.0, 1e-6) << c.name;
    }
}

TEST_F(ConstantSphere, IntersectionBounds)
{
    // Straight at the centre from (D, 0, 0): the sphere r_max = R + 10 at D - r_max and D + r_max.
    const PosCartesian<double, Km> p(D, 0, 0), e(-1, 0, 0);
    // The sign picks the crossing: -1 the nearer one, +1 the farther. With r_max = 1747.4 km they
    // lie 519472.6 km and 522967.4 km from P.
    EXPECT_NEAR(provider_->getIntersectionBound(e, p, -1).data(), D - (R + 10), 1e-6);
    EXPECT_NEAR(provider_->getIntersectionBound(e, p, +1).data(), D + (R + 10), 1e-6);
    // Looking along y from P, the line never comes closer to the centre than D, so it misses the
    // sphere. A miss is reported as NaN, not as an exception, and a caller has to test for it.
    EXPECT_TRUE(std::isnan(provider_->getIntersectionBound(PosCartesian<double, Km>(0, 1, 0), p, +1).data()));
}

TEST_F(ConstantSphere, LimbPoint)
{
    const PosCartesian<double, Km> p(D, 0, 0);
    // The line of sight meets the radius at a right angle at the limb, so theta and limbAngle add
    // up to pi/2: about 0.19 and 89.81 degrees.
    const double theta = std::asin(R / D);
    const double limbAngle = std::acos(R / D); // at the centre, between P and the limb point
    struct Case {
        // In radians, for an observer on the x axis: angle 0 leads to the limb near the south
        // pole, pi/2 to the limb on the equator at longitude -89.81 degrees.
        double positionAngle;
        double lon, lat;
    } const cases[] = {{0, 0, -limbAngle}, {pi / 2, -limbAngle, 0}};
    for (const Case& c : cases) {
        LimbDirection limb;
        LimbDistanceAzimuth distance;
        provider_->getLimbPoint(p, ScalarQuantity<double, Radian>(c.positionAngle, Radian()), limb, distance);
        // 1e-9 rad is about half a metre at this distance, much finer than the grid, because on a
        // constant sphere a small shift of the limb point hardly changes the angle.
        EXPECT_NEAR(distance.cvalue<0>(), theta, 1e-9) << c.positionAngle;
        // The position angle is handed back exactly as it was given, hence the exact comparison.
        EXPECT_EQ(distance.cvalue<1>(), c.positionAngle);
        EXPECT_EQ(distance.cunit<0>().getId(), Unit::eUnit(6));
        EXPECT_EQ(distance.cunit<1>().getId(), Unit::eUnit(6));
        // The difference is wrapped because the same meridian may come back as -89.81 or 270.19
        // degrees. Multiplying by cos(latitude) turns it into a distance on the surface; near the
        // south pole, where that factor is about 0.0033, a large step in longitude is a tiny move.
        EXPECT_LE(std::abs(lonDiff(limb.cvalue<0>(), c.lon)) * std::cos(c.lat), quarterPixel) << c.positionAngle;
        EXPECT_LE(std::abs(limb.cvalue<1>() - c.lat), quarterPixel) << c.positionAngle;
    }
}

TEST_F(ConstantSphere, ObserverOnTheZAxis)
{
    // With P on the z axis its own longitude is undefined, so the result depends on the reference
    // direction chosen for that case. Angle 0 then points towards +x, as in the tangent test.
    LimbDirection limb;
    LimbDistanceAzimuth distance;
    provider_->getLimbPoint(PosCartesian<double, Km>(0, 0, D), ScalarQuantity<double, Radian>(0, Radian()), limb,
                            distance);
    EXPECT_NEAR(distance.cvalue<0>(), std::asin(R / D), 1e-9);
    // The limb lies on the meridian of longitude 0, at latitude asin(R / D).
    EXPECT_LE(std::abs(limb.cvalue<1>() - std::asin(R / D)), quarterPixel);
    // Dividing by cos(latitude) widens the tolerance for meridians closing up; at latitude 0.19
    // degrees it changes almost nothing.
    EXPECT_LE(std::abs(lonDiff(limb.cvalue<0>(), 0)), quarterPixel / std::cos(limb.cvalue<1>()));
}

TEST_F(ConstantSphere, ObserverInsideTheSurface)
{
    // An observer 100 km from the centre has no tangent to the surface: r_min / |P| would be
    // 1728.4 / 100, far above 1. The failure surfaces in the grid interpolation, and only the
    // start of its message is compared, since the rest holds the position it tried to read.
    LimbDirection limb;
    LimbDistanceAzimuth distance;
    EXPECT_THAT(errorOf([&] {
                    provider_->getLimbPoint(PosCartesian<double, Km>(100, 0, 0),
                                            ScalarQuantity<double, Radian>(0, Radian()), limb, distance);
                }),
                StartsWith("computeBilinearInterpolation : trying to access at "));
}

TEST(PdsGdrDemProvider, InitialRadiusNotPositive)
{
    TempDir dir;
    GdrFixture flat = sphere();
    // With offset 0 and a grid of zeros, every surface radius is 0 and the lower bound is -1, so
    // the search has no positive radius to start from.
    flat.offset = 0;
    flat.maximum = 1;
    flat.minimum = -1;
    const auto provider = providerOn(dir, flat);
    LimbDirection limb;
    LimbDistanceAzimuth distance;
    // Called twice because errorOf keeps only the text: the first call checks the exception type,
    // the second the message.
    EXPECT_THROW(provider->getLimbPoint(PosCartesian<double, Km>(D, 0, 0), ScalarQuantity<double, Radian>(0, Radian()),
                                        limb, distance),
                 std::logic_error);
    EXPECT_EQ(errorOf([&] {
                  provider->getLimbPoint(PosCartesian<double, Km>(D, 0, 0),
                                         ScalarQuantity<double, Radian>(0, Radian()), limb, distance);
              }),
              "PdsGdrDemProvider::calcHighestIntersectionPoint : initial radius <= 0 ");
}

TEST(PdsGdrDemProvider, RaisedPatchAroundTheLimb)
{
    // Limb points seen from (D, 0, 0): near latitude -89.8 deg (position angle
    // 0) and near longitude 270.2 deg on the equator (pi/2).
    constexpr float h = 5;
    // Both patches reach many cells beyond the limb points, so the terrain around each of them is
    // a sphere of radius R + h and the closed formula applies.
    const auto southCap = [](double lat, double) { return lat < -80; };
    const auto equatorPatch = [](double lat, double lon) { return std::abs(lat) < 10 && lon > 260 && lon < 280; };
    TempDir dir;
    // One grid carries both patches. They do not overlap, and each position angle meets only its
    // own.
    const auto provider =
        providerOn(dir, sphere(h, [&](double lat, double lon) { return southCap(lat, lon) || equatorPatch(lat, lon); }));
    const PosCartesian<double, Km> p(D, 0, 0);
    const double degree = pi / 180;
    for (double positionAngle : {0.0, pi / 2}) {
        LimbDirection limb;
        LimbDistanceAzimuth distance;
        provider->getLimbPoint(p, ScalarQuantity<double, Radian>(positionAngle, Radian()), limb, distance);
        // Raising the limb by 5 km changes the angle by about 5 / 521220 = 9.6e-6 rad, roughly a
        // hundred times this tolerance, so an answer for the flat sphere would fail.
        EXPECT_NEAR(distance.cvalue<0>(), std::asin((R + h) / D), 1e-7) << positionAngle;
        const double lat = limb.cvalue<1>() / degree;
        // Adding 720 before fmod keeps the argument positive and brings the longitude into 0 to
        // 360, the range in which equatorPatch is written: -89.8 becomes 270.2.
        const double lon = std::fmod(limb.cvalue<0>() / degree + 720, 360);
        if (positionAngle == 0)
            EXPECT_TRUE(southCap(lat, lon)) << lat << " " << lon;
        else
            EXPECT_TRUE(equatorPatch(lat, lon)) << lat << " " << lon;
        // Raised by h: the limb lies farther from the sub-observer point than on the sphere R.
        EXPECT_NEAR(provider->getDistanceToCenter(SurfaceDirectionDeg(lon, lat)).cvalue<2>(), R + h, 1e-9);
    }
}

TEST(PdsGdrDemProvider, ConfigurationThroughTheDataManager)
{
    TempDir dir;
    const std::string prefix = sphere().write(dir);
    DataManager manager;
    // The data manager picks the provider by the outer key and passes the inner object on to it.
    ConfigReader data = readerOf(R"({"pdsgdrdemprovider": )" + section(prefix, "", "MoonME") + "}");
    manager.loadConfig(data);
    // Requested through the interface, as the engine sees it, and not through the concrete class.
    const SurfaceElevationProvider& provider = manager.getProvider<SurfaceElevationProvider>();
    EXPECT_EQ(provider.getBody(), NaifIdBody(301));
    EXPECT_EQ(provider.getDistanceToCenter(SurfaceDirectionDeg(12, 34)).cvalue<2>(), R);

    // The saved configuration is printed and parsed again, so the test covers the text that would
    // end up in a file and not just the objects in memory.
    ConfigWriter writer;
    manager.saveConfig(writer);
    std::ostringstream text;
    text << writer;
    ConfigReader back = readerOf(text.str()).getConfigReader("pdsgdrdemprovider");
    PdsGdrDemConfigData saved;
    back >> saved;
    EXPECT_EQ(saved.prefixFile, prefix);
    EXPECT_EQ(saved.COMCOFVectorName, "");
    // The frame comes back as it was given, although the provider's results do not depend on it.
    EXPECT_EQ(saved.frame, "MoonME");
}

TEST(PdsGdrDemProvider, ConfigurationErrors)
{
    TempDir dir;
    const std::string prefix = sphere().write(dir);
    // The first three cases each leave out one key, because all three are required. A case with an
    // empty message is one that has to load, and it is compared with the text errorOf returns when
    // nothing is thrown.
    struct Case {
        std::string json;
        std::string message;
    } const cases[] = {
        {R"({"COMCOFVectorName": "", "frame": ""})", "ConfigReader::get(): missing key 'prefixFile'"},
        {R"({"prefixFile": ")" + prefix + R"(", "frame": ""})", "ConfigReader::get(): missing key 'COMCOFVectorName'"},
        {R"({"prefixFile": ")" + prefix + R"(", "COMCOFVectorName": ""})", "ConfigReader::get(): missing key 'frame'"},
        {R"({"prefixFile": ")" + prefix + R"(", "COMCOFVectorName": "", "frame": ""})", ""},
    };
    for (const Case& c : cases) {
        // A new provider for each case, so that nothing is carried over from an earlier load.
        PdsGdrDemProvider provider;
        ConfigReader reader = readerOf(c.json);
        EXPECT_EQ(errorOf([&] { provider.loadConfig(reader); }), c.message.empty() ? "(no error)" : c.message)
            << c.json;
    }
    PdsGdrDemProvider provider;
    ConfigReader wrongType = readerOf(R"({"prefixFile": 3, "COMCOFVectorName": "", "frame": ""})");
    EXPECT_THAT(errorOf([&] { provider.loadConfig(wrongType); }), StartsWith("invalid type in the Json"));
    // The lambda is called on the spot to write a second fixture whose label names another target.
    // It gets its own name, so the files written above are left as they are.
    ConfigReader badTarget = readerOf(section([&] {
        GdrFixture earth = sphere();
        earth.target = "EARTH";
        return earth.write(dir, "earth");
    }()));
    EXPECT_EQ(errorOf([&] { provider.loadConfig(badTarget); }), "TARGET_NAME = 'EARTH' is not supported by PdsImageGdr");
}

TEST(PdsGdrDemProvider, FrameKeyChangesNothing)
{
    TempDir dir;
    // Only the northern hemisphere is raised. On a plain sphere a wrongly applied rotation could
    // go unnoticed; here it would move the step at the equator.
    const std::string prefix = sphere(3, [](double lat, double) { return lat > 0; }).write(dir);
    PdsGdrDemProvider a, b;
    ConfigReader ra = readerOf(section(prefix, "", "BodyFixed"));
    ConfigReader rb = readerOf(section(prefix, "", "anything at all"));
    a.loadConfig(ra);
    b.loadConfig(rb);
    LimbDirection la, lb;
    LimbDistanceAzimuth da, db;
    // Off all axes and symmetry planes, so that a difference in any coordinate could show.
    const PosCartesian<double, Km> p(0.3 * D, -0.2 * D, 0.5 * D);
    a.getLimbPoint(p, ScalarQuantity<double, Radian>(1.1, Radian()), la, da);
    b.getLimbPoint(p, ScalarQuantity<double, Radian>(1.1, Radian()), lb, db);
    // Exact equality: both providers read the same files and have to run the same computation.
    EXPECT_EQ(la.cvalue<0>(), lb.cvalue<0>());
    EXPECT_EQ(la.cvalue<1>(), lb.cvalue<1>());
    EXPECT_EQ(da.cvalue<0>(), db.cvalue<0>());
}

// An ephemeris provider holding one centre-of-figure vector of the Moon.
class ComCofConstant : public test::PosEphProviderStub {
public:
    using test::PosEphProviderStub::getConstantAsArray;
    // Overrides a single overload; the using-declaration above keeps the others visible, which
    // this one would otherwise hide.
    void getConstantAsArray(const std::string& name, std::array<double, 3>& values) override
    {
        // Any other name throws with that name in the text, which the last checks of the next test
        // rely on.
        if (name != "BODY301_VECTOR_COM_COF")
            throw std::runtime_error(name + " not found");
        values = {-1.7768, -0.7315, 0.2566};
    }
};

TEST(PdsGdrDemProvider, CentreOfFigure)
{
    TempDir dir;
    const std::string prefix = sphere().write(dir);
    PdsGdrDemProvider provider;
    ConfigReader reader = readerOf(section(prefix, "BODY301_VECTOR_COM_COF"));
    provider.loadConfig(reader);

    // The vector comes from an ephemeris, so asking for the centre without one fails in the data
    // manager and does not fall back to the centre of the body.
    Ambrix withoutEphemeris;
    EXPECT_EQ(errorOf([&] { getCenterOfSurface(provider, withoutEphemeris); }),
              "No available provider  (DataManager::getProvider)");

    Ambrix ambrix;
    // Registers only a factory under a new key. The provider itself is created when a
    // configuration with that key is loaded, so both steps are needed, in this order.
    ambrix.getDataManager().checkInDataProvider("comcof", [] { return std::make_unique<ComCofConstant>(); });
    ConfigReader data = readerOf(R"({"comcof": {}})");
    ambrix.getDataManager().loadConfig(data);
    const Place centre = getCenterOfSurface(provider, ambrix);
    // Asserted before the std::get below, so that another kind of place ends the test with a clear
    // failure instead of an exception.
    ASSERT_EQ(centre.index(), 4u);
    const auto& vector = std::get<Place::ConstantVector>(centre.getPlace());
    EXPECT_EQ(vector.body, NaifIdBody(301));
    EXPECT_EQ(vector.position.getFrame().index(), Frame(BodyFixed{}).index());
    const auto& xyz = std::get<Pos<double>::Cartesian>(vector.position.getPos());
    // Compared exactly: the three numbers are passed on in kilometres with no conversion.
    EXPECT_EQ(xyz.vector(), (std::array<double, 3>{-1.7768, -0.7315, 0.2566}));
    EXPECT_EQ(xyz.getUnit().getId(), UnitSignedDistance(Unit::eUnit::Km).getId());

    // The rotation into the surface frame is the body's, also from its centre of figure.
    const AppliedModel models = test::appliedWith(std::make_shared<test::KnownOrientation>());
    const JulianDay<double, TDB> date(2460000.5, 0.25);
    // Moving the origin to the centre of figure is a pure shift, so the matrix has to equal the
    // known rotation bit for bit.
    EXPECT_EQ(getCoordinateTransformationMatrixBCRFToSurface(provider, ambrix, date, models),
              test::KnownOrientation::rotation(date));

    // Loading accepts a vector name the ephemeris does not have; the name is only looked up on
    // use. The rotation fails in the same way, because the centre of the surface is worked out
    // first even though it does not change the matrix.
    PdsGdrDemProvider unknown;
    ConfigReader other = readerOf(section(prefix, "BODY301_NOT_THERE"));
    unknown.loadConfig(other);
    EXPECT_EQ(errorOf([&] { getCenterOfSurface(unknown, ambrix); }), "BODY301_NOT_THERE not found");
    EXPECT_EQ(errorOf([&] { getCoordinateTransformationMatrixBCRFToSurface(unknown, ambrix, date, models); }),
              "BODY301_NOT_THERE not found");
}

TEST(PdsGdrDemProvider, CentreOfSurfaceAndRotationIntoTheSurfaceFrame)
{
    TempDir dir;
    const auto provider = providerOn(dir, sphere());
    Ambrix ambrix;
    // This provider's centre is the body itself, so no ephemeris has to be loaded into ambrix.
    const Place centre = getCenterOfSurface(*provider, ambrix);
    ASSERT_EQ(centre.index(), 0u);
    EXPECT_EQ(centre.getNaifIdBody(), NaifIdBody(301));

    const AppliedModel models = test::appliedWith(std::make_shared<test::KnownOrientation>());
    // Two dates, so that a matrix that ignored the date would not pass; the second also has a day
    // fraction in its second part.
    for (const JulianDay<double, TDB>& date : {JulianDay<double, TDB>(2451545.0, 0.0),
                                              JulianDay<double, TDB>(2460000.5, 0.123456)}) {
        const MatrixMN<double, 3, 3> m = getCoordinateTransformationMatrixBCRFToSurface(*provider, ambrix, date, models);
        // The same rotation by the general route, for an observer at the Moon's centre in the
        // body-fixed frame. Both routes have to give identical numbers, hence EXPECT_EQ here and a
        // tolerance of 0.0 below.
        const MatrixMN<double, 3, 3> dispatch = ambrix.getCoordinateTransformationMatrix<JulianDay<double, TDB>, BCRF, BodyFixed>(
            date, Observer(NaifIdBody(301), Frame(BodyFixed{})), models);
        EXPECT_EQ(m, dispatch);
        test::expectMatrixNear(m, test::KnownOrientation::rotation(date), 0.0, "known rotation");
    }
    // Without an orientation model the call has to fail; returning some default rotation would
    // silently give wrong surface coordinates.
    const AppliedModel none = test::appliedWith(nullptr);
    EXPECT_EQ(errorOf([&] {
                  getCoordinateTransformationMatrixBCRFToSurface(*provider, ambrix, JulianDay<double, TDB>(2451545.0, 0.0),
                                                                           none);
              }),
              "A OrientationBody model should be provided.");
}

} // namespace
} // namespace ambrix

// Sub-observer points on bodies moving on straight lines and turning at
// constant rates, against the direction rebuilt with ERFA's rotations and the
// ellipsoid intersection written out.
#include "engine/subobserverpointmodel.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "engine/modelfamilies.h"

#include "../config/confighelpers.h"
#include "linearephemeris.h"
#include "longdoublenear.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

namespace ambrix::test {
namespace {

// Sub-observer points from the engine's models are compared with a reference built by hand from
// the provider's positions and rotation angles. The fixture loads one engine, and a test picks
// models by name, so light time takes part when its model is named. For the reference, the light
// time in days comes from a closed form and goes into the ellipsoid intersection, which moves the
// body back by that time but keeps the observer at the date. Angles are in radians and radii in km
// throughout.
struct Point {
    double lon, lat, radius;
};

class SubObserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The text opens with a comma because it continues a list of settings and is no JSON
        // document by itself. Engine and provider must be loaded before the bodies are filled in
        // below.
        provider = &loadLinearEngine(engine, R"(, "SubObserverPoint-Center": {},
            "SubObserverPoint-Surface": {"maxIteration": 3, "tolerance": 1E-20},
            "OrientationBody-Tabulixprovider": {}, "TimeScale-GeocentricTTmTDB-Zero": {},
            "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-20})");
        // Position, then velocity. Body 301 sits (3e5, -2e5, 1e5) km from body 399, about 3.7e5 km
        // away, and moves almost with it.
        provider->bodies = {{399, {{1.2e8, 9.0e7, 3.9e7}, {-18.6, 21.4, 9.3}}},
                            {499, {{2.0e8, -1.0e8, -5.0e7}, {12.0, 20.0, 9.0}}},
                            {301, {{1.2e8 + 3.0e5, 9.0e7 - 2.0e5, 3.9e7 + 1.0e5}, {-18.0, 22.0, 9.0}}}};
    }
    AppliedModel modelsOf(std::vector<std::string> names) const { return AppliedModel(engine.getModels(names)); }

    // The point where the ray along M(t_b) (O(t) - B(t_b)) meets the body's ellipsoid.
    Point expected(int body, double tau, double a, double f) const
    {
        // tau is in days. Only the body and its angles are taken at this earlier date; the
        // observer below stays at the date itself, and tau = 0 gives the geometric case.
        const JulianDay<double, TDB> seen = date - ScalarQuantity<double, Day>(tau, Day());
        const auto b = provider->at(body, seen);
        const auto o = provider->at(399, date);
        const auto angles = provider->anglesAt(body, seen);
        double r[3][3];
        // Starting from the identity, each call multiplies from the left, so r = Rz(angles[2])
        // Rx(angles[1]) Rz(angles[0]). Swapping the calls would give another orientation.
        eraIr(r);
        eraRz(angles[0], r);
        eraRx(angles[1], r);
        eraRz(angles[2], r);
        // The vector runs from the body to the observer, so the ray from the centre leaves through
        // the side facing the observer.
        double v[3] = {o[0] - b[0], o[1] - b[1], o[2] - b[2]}, d[3];
        eraRxp(r, v, d);
        const double polar = a * (1 - f);
        // s scales d onto the surface (x² + y²)/a² + z²/polar² = 1. For d = (D, 0, 0) it is a/D,
        // and the radius returned is a.
        const double s = 1 / std::sqrt((d[0] * d[0] + d[1] * d[1]) / (a * a) + d[2] * d[2] / (polar * polar));
        // The latitude is that of the direction from the centre, not of the surface normal.
        // Scaling by s leaves both angles unchanged, so they are taken from d directly.
        return {std::atan2(d[1], d[0]), std::atan2(d[2], std::hypot(d[0], d[1])), s * eraPm(d)};
    }
    double lightTime(int body) const
    {
        // Straight-line motion: |D - w tau| = c tau with D the body minus the observer at t.
        const auto b = provider->at(body, date);
        const auto o = provider->at(399, date);
        const auto w = provider->bodies.at(body).v;
        const double c = LinearEphemeris::c;
        const double dd[3] = {b[0] - o[0], b[1] - o[1], b[2] - o[2]};
        // Squaring the equation gives (c² - w²) tau² + 2 (D·w) tau - D² = 0, and qb below holds
        // half the linear coefficient. A body slower than light keeps qa positive.
        const double qa = c * c - (w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        const double qb = dd[0] * w[0] + dd[1] * w[1] + dd[2] * w[2];
        const double d2 = dd[0] * dd[0] + dd[1] * dd[1] + dd[2] * dd[2];
        // The plus sign selects the positive root. For a body at rest this reduces to |D| / c, and
        // the division turns seconds into days, as the reference point expects.
        return (-qb + std::sqrt(qb * qb + qa * d2)) / qa / 86400;
    }

    Ambrix engine;
    LinearEphemeris* provider = nullptr;
    const JulianDay<double, TDB> date{{2451545.0, 0.375}, TDB()};
    const Observer earth{NaifIdBody(399), Frame(BCRF{})};
};

// Longitudes are compared without wrapping, so both must lie on the same side of the ±pi cut.
void expectPoint(const PosLonLatDist<double, Radian, Radian, Km>& got, const Point& want, double angle, double km)
{
    EXPECT_NEAR(got.template cvalue<0>(), want.lon, angle);
    EXPECT_NEAR(got.template cvalue<1>(), want.lat, angle);
    EXPECT_NEAR(got.template cvalue<2>(), want.radius, km);
}

TEST_F(SubObserverTest, CentreWithoutAndWithLightTime)
{
    const double a = 3396.19;
    // Algebraically this is 0.00589, but it is formed as (a - b) / a from the equatorial and polar
    // radii and so carries the rounding of that route.
    const double f = (3396.19 - 3396.19 * (1 - 0.00589)) / 3396.19;
    const AppliedModel geometric = modelsOf({"SubObserverPoint-Center", "OrientationBody-Tabulixprovider"});
    const auto plain = geometric.find<SubObserverPointModel>()->compute(date, NaifIdBody(499), earth, engine, geometric);
    expectPoint(plain, expected(499, 0.0, a, f), 1e-13, 1e-9);
    // Whatever the direction, the radius must lie between the polar 3376.186 km and the equatorial
    // 3396.19 km.
    EXPECT_GE(plain.template cvalue<2>(), a * (1 - f) - 1e-9);
    EXPECT_LE(plain.template cvalue<2>(), a + 1e-9);

    const AppliedModel withLight = modelsOf(
        {"SubObserverPoint-Center", "OrientationBody-Tabulixprovider", "Aberration-LightTime-Newton"});
    const double tau = lightTime(499);
    const auto seen = withLight.find<SubObserverPointModel>()->compute(date, NaifIdBody(499), earth, engine, withLight);
    expectPoint(seen, expected(499, tau, a, f), 1e-12, 1e-9);
    // Light time matters: about 1.5e-3 rad of rotation over the light time.
    EXPECT_GT(std::fabs(seen.template cvalue<0>() - plain.template cvalue<0>()), 1e-4);
    // 0.375 is exact in binary, so both precisions start from the same instant and differ only
    // through the computation.
    const auto seenL = withLight.find<SubObserverPointModel>()->compute(JulianDay<long double, TDB>({2451545.0L, 0.375L}, TDB()),
                                                           NaifIdBody(499), earth, engine, withLight);
    EXPECT_NEAR(double(seenL.template cvalue<0>()), seen.template cvalue<0>(), 1e-12);
    EXPECT_NEAR(double(seenL.template cvalue<2>()), seen.template cvalue<2>(), 1e-9);
}

TEST_F(SubObserverTest, SurfaceIterations)
{
    const AppliedModel centre = modelsOf(
        {"SubObserverPoint-Center", "OrientationBody-Tabulixprovider", "Aberration-LightTime-Newton",
         "TimeScale-GeocentricTTmTDB-Zero"});
    const auto fromCentre = centre.find<SubObserverPointModel>()->compute(date, NaifIdBody(499), earth, engine, centre);
    // One pass, zero passes and a tolerance loose enough to stop three allowed passes early must
    // all reproduce the centre result bit for bit.
    for (const char* section : {R"({"maxIteration": 1, "tolerance": 1E-20})", R"({"maxIteration": 0, "tolerance": 1E-20})",
                                R"({"maxIteration": 3, "tolerance": 1})"}) {
        SubObserverPointSurface surface;
        ConfigReader reader = readerOf({section});
        surface.loadConfig(reader);
        const auto p = surface.compute(date, NaifIdBody(499), earth, engine, centre);
        EXPECT_EQ(p.template cvalue<0>(), fromCentre.template cvalue<0>()) << section;
        EXPECT_EQ(p.template cvalue<1>(), fromCentre.template cvalue<1>()) << section;
        EXPECT_EQ(p.template cvalue<2>(), fromCentre.template cvalue<2>()) << section;
    }
    // Three passes: the light time from the surface point is shorter by about
    // radius / c, which turns the body by about 6.1 rad/day x 1.1e-2 s.
    const AppliedModel surfaceModels = modelsOf(
        {"SubObserverPoint-Surface", "OrientationBody-Tabulixprovider", "Aberration-LightTime-Newton",
         "TimeScale-GeocentricTTmTDB-Zero"});
    const auto fromSurface = surfaceModels.find<SubObserverPointModel>()->compute(date, NaifIdBody(499), earth, engine, surfaceModels);
    // The estimate above gives 6.1 x 1.1e-2 / 86400, about 7.8e-7 rad, which falls between the two
    // bounds.
    const double shift = std::fabs(fromSurface.template cvalue<0>() - fromCentre.template cvalue<0>());
    EXPECT_GT(shift, 1e-7);
    EXPECT_LT(shift, 3e-6);
}

TEST_F(SubObserverTest, EarthUsesWgs84)
{
    // The provider has no radii for the Earth: they are not asked for.
    const AppliedModel geometric = modelsOf({"SubObserverPoint-Center", "OrientationBody-Tabulixprovider"});
    // The fixture's observer is the Earth itself, so this test observes from body 301 and writes
    // out the reference with that origin.
    const Observer moon(NaifIdBody(301), Frame(BCRF{}));
    const auto p = geometric.find<SubObserverPointModel>()->compute(date, NaifIdBody(399), moon, engine, geometric);
    const JulianDay<double, TDB> t = date;
    const auto e = provider->at(399, t);
    const auto m = provider->at(301, t);
    const auto angles = provider->anglesAt(399, t);
    double r[3][3];
    eraIr(r);
    eraRz(angles[0], r);
    eraRx(angles[1], r);
    eraRz(angles[2], r);
    double v[3] = {m[0] - e[0], m[1] - e[1], m[2] - e[2]}, d[3];
    eraRxp(r, v, d);
    const double a = 6378.137;
    const double b = a * (1 - 1 / 298.257223563);
    const double s = 1 / std::sqrt((d[0] * d[0] + d[1] * d[1]) / (a * a) + d[2] * d[2] / (b * b));
    expectPoint(p, {std::atan2(d[1], d[0]), std::atan2(d[2], std::hypot(d[0], d[1])), s * eraPm(d)}, 1e-13, 1e-9);
}

TEST_F(SubObserverTest, SettingsAndRegistration)
{
    SubObserverPointSurface surface;
    EXPECT_EQ(surface.getConfig().maxIteration, 3);
    ConfigReader missing = readerOf({R"({"maxIteration": 2})"});
    EXPECT_EQ(runtimeErrorOf([&] { surface.loadConfig(missing); }), missingKeyMessage("tolerance"));
    // The reference cast throws if the name yields another type, which fails the test before the
    // settings are read.
    const auto& loaded = dynamic_cast<const SubObserverPointSurface&>(*engine.getModel("SubObserverPoint-Surface").get());
    ConfigWriter writer;
    loaded.saveConfig(writer);
    std::ostringstream text;
    text << writer;
    const Json::Value written = jsonOf(text.str());
    EXPECT_TRUE(written["maxIteration"].isInt());
    EXPECT_EQ(written["maxIteration"].asInt(), 3);
    EXPECT_EQ(written["tolerance"].asDouble(), 1e-20);
    EXPECT_NE(dynamic_cast<const SubObserverPointCenter*>(engine.getModel("SubObserverPoint-Center").get().get()),
              nullptr);
}

} // namespace
} // namespace ambrix::test

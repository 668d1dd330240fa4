// The engine's geometric position and velocity at TDB dates, on bodies moving
// on straight lines and turning at constant rates: surface places against
// ERFA's WGS84 conversion (eraGd2gc) and rotations, the observer's own offset,
// constant vectors, the velocity of a surface observer, refusals.
#include "engine/ambrix.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include "../config/confighelpers.h"
#include "linearephemeris.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

namespace ambrix::test {
namespace {

using PosDyn = PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>;

// A WGS84 place on the Earth: longitude and latitude in degrees, height in km.
Place earthPlace(double lonDeg, double latDeg, double heightKm)
{
    return Place(PosDyn(PosCelestiodeticRaw<double, UnitAngle, UnitAngle, UnitSignedDistance>(
                            lonDeg, latDeg, heightKm, UnitAngle(Unit::eUnit::Deg), UnitAngle(Unit::eUnit::Deg),
                            UnitSignedDistance(Unit::eUnit::Km)),
                        CelestiodeticFrameProperty<double>(6378.137, 1 / 298.257223563, "WGS84", NaifIdBody(399))));
}

class GeometricTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        provider = &loadLinearEngine(engine, R"(, "OrientationBody-Tabulixprovider": {},
                                                  "TimeScale-GeocentricTTmTDB-Zero": {})");
        provider->bodies = {{399, {{1.2e8, 9.0e7, 3.9e7}, {-18.6, 21.4, 9.3}}},
                            {499, {{2.0e8, -1.0e8, -5.0e7}, {12.0, 20.0, 9.0}}}};
        models = AppliedModel(engine.getModels({"OrientationBody-Tabulixprovider", "TimeScale-GeocentricTTmTDB-Zero"}));
    }
    // The body-fixed offset of the place (ERFA, WGS84) rotated into BCRF at the date.
    std::array<double, 3> offset(double lonDeg, double latDeg, double heightKm, const JulianDay<double, TDB>& t) const
    {
        double xyz[3];
        eraGd2gc(1, lonDeg * M_PI / 180, latDeg * M_PI / 180, heightKm * 1000, xyz);
        for (double& x : xyz)
            x /= 1000;
        const auto a = provider->anglesAt(399, t);
        double r[3][3], out[3];
        eraIr(r);
        eraRz(a[0], r);
        eraRx(a[1], r);
        eraRz(a[2], r);
        eraTrxp(r, xyz, out);
        return {out[0], out[1], out[2]};
    }

    Ambrix engine;
    LinearEphemeris* provider = nullptr;
    AppliedModel models;
    const JulianDay<double, TDB> date{{2451545.0, 0.375}, TDB()};
    const Observer centre{NaifIdBody(399), Frame(BCRF{})};
};

TEST_F(GeometricTest, BodyCentres)
{
    const auto p = engine.getPosGeometric(date, Place(NaifIdBody(499)), centre, Km(), AppliedModel());
    const auto m = provider->at(499, date);
    const auto e = provider->at(399, date);
    EXPECT_EQ(p.x(), m[0] - e[0]);
    EXPECT_EQ(p.z(), m[2] - e[2]);
    const auto zero = engine.getPosGeometric(date, Place(NaifIdBody(399)), centre, Km(), AppliedModel());
    EXPECT_EQ(zero.vector(), (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(runtimeErrorOf([&] {
                  engine.getPosGeometric(date, Place(NaifIdBody(499)), Observer(NaifIdBody(399), Frame(GCRF{})), Km(),
                                         AppliedModel());
              }),
              "Observer must be in the BCRF");
    const auto pL = engine.getPosGeometric(JulianDay<long double, TDB>({2451545.0L, 0.375L}, TDB()),
                                           Place(NaifIdBody(499)), centre, Km(), AppliedModel());
    EXPECT_EQ(double(pL.y()), p.y());
}

TEST_F(GeometricTest, SurfacePlaces)
{
    const Place paris = earthPlace(2.35, 48.85, 0.035);
    const auto o = offset(2.35, 48.85, 0.035, date);
    // A surface target seen from the centre of its body: the rotated offset.
    const auto fromCentre = engine.getPosGeometric(date, paris, centre, Km(), models);
    EXPECT_NEAR(fromCentre.x(), o[0], 1e-9);
    EXPECT_NEAR(fromCentre.y(), o[1], 1e-9);
    EXPECT_NEAR(fromCentre.z(), o[2], 1e-9);
    // A surface observer sees another body with its offset removed.
    const Observer atParis(paris, Frame(BCRF{}));
    const auto mars = engine.getPosGeometric(date, Place(NaifIdBody(499)), atParis, Km(), models);
    const auto m = provider->at(499, date);
    const auto e = provider->at(399, date);
    EXPECT_NEAR(mars.x(), m[0] - e[0] - o[0], 1e-6);
    EXPECT_NEAR(mars.y(), m[1] - e[1] - o[1], 1e-6);
    // Its own place: exactly zero.
    const auto self = engine.getPosGeometric(date, paris, atParis, Km(), models);
    EXPECT_EQ(self.vector(), (std::array<double, 3>{0, 0, 0}));
    // Without a TT-TDB model a surface place cannot be rotated.
    EXPECT_EQ(runtimeErrorOf([&] {
                  engine.getPosGeometric(date, paris, centre, Km(),
                                         AppliedModel(engine.getModels({"OrientationBody-Tabulixprovider"})));
              }),
              "A TimeScale-GeocentricTTmTDB model should be provided.");
}

TEST_F(GeometricTest, ConstantVectorsAndStars)
{
    // A constant vector given in BCRF on Mars is not rotated.
    const Place fixed(Pos<double>(PosCartesian<double, UnitSignedDistance>(10.0, -20.0, 30.0,
                                                                           UnitSignedDistance(Unit::eUnit::Km)),
                                  Frame(BCRF{})),
                      NaifIdBody(499));
    const auto p = engine.getPosGeometric(date, fixed, centre, Km(), models);
    const auto m = provider->at(499, date);
    const auto e = provider->at(399, date);
    EXPECT_NEAR(p.x(), m[0] - e[0] + 10.0, 1e-6);
    EXPECT_NEAR(p.z(), m[2] - e[2] + 30.0, 1e-6);
    // A star needs the star catalogue provider, which this engine lacks.
    const Place star{StarId{}};
    EXPECT_EQ(runtimeErrorOf([&] { engine.getPosGeometric(date, star, centre, Km(), models); }),
              "No available provider  (DataManager::getProvider)");
}

TEST_F(GeometricTest, Velocities)
{
    const auto v = engine.getVelGeometric(date, NaifIdBody(499), centre, Km(), Second(), models);
    EXPECT_EQ(v.vx(), 12.0 + 18.6);
    // An observer on the surface adds minus its motion about the centre: the
    // rotated offset differenced over 10 s.
    const Observer atParis(earthPlace(2.35, 48.85, 0.035), Frame(BCRF{}));
    const auto w = engine.getVelGeometric(date, NaifIdBody(399), atParis, Km(), Second(), models);
    const ScalarQuantity<double, Second> five(5.0, Second());
    const auto after = offset(2.35, 48.85, 0.035, date + five);
    const auto before = offset(2.35, 48.85, 0.035, date - five);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR((k == 0 ? w.vx() : k == 1 ? w.vy() : w.vz()), -(after[k] - before[k]) / 10, 1e-9) << k;
    // Rotation at 6.3 rad/day: a few hundred metres per second.
    EXPECT_GT(std::hypot(w.vx(), w.vy(), w.vz()), 0.2);
    // An observer as target: its own velocity relative to the observer; itself gives zero.
    const auto same = engine.getVelGeometric(date, atParis, atParis, Km(), Second(), models);
    EXPECT_EQ(same.vx(), 0.0);
    EXPECT_EQ(same.vz(), 0.0);
    const Observer barycentre(NaifIdBody(0), Frame(BCRF{}));
    const auto paris = engine.getVelGeometric(date, atParis, barycentre, Km(), Second(), models);
    EXPECT_NEAR(paris.vx(), -18.6 - w.vx(), 1e-12);
}

} // namespace
} // namespace ambrix::test

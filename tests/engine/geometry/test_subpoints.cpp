// Sub-observer and sub-solar points and the planetocentric orbital longitude
// of the Sun: the Moon's geocentric sub-observer point 2000-2009 against
// jplephem's reading of the SPK and the lunar binary PCK; the Earth's
// longitude 1963-2021 against a Skyfield transcription of its definition, and
// at Skyfield's seasons 1960-2059; Mars' northern spring equinoxes.
#include "geometrysupport.h"

#include "engine/subobserverpointmodel.h"
#include "engine/subsolarpointmodel.h"

#include <algorithm>
#include <cmath>

namespace ambrix::test {
namespace {

struct MoonRow {
    double jd1, jd2, lon, lat;
};
const MoonRow kMoonSubObserver[] = {
#include "reference/moonsubobserverreference.inc"
};

struct LongitudeRow {
    double jd1, jd2, longitude;
};
const LongitudeRow kEarthOrbitalLongitude[] = {
#include "reference/orbitallongitudereference.inc"
};

struct SeasonRow {
    double jd1, jd2;
    int season;
};
const SeasonRow kSeasons[] = {
#include "reference/seasonsreference.inc"
};

class SubPoints : public SuiteEngine<makeGeometryEngine> {};

PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> lonLat(const Pos<double>& p)
{
    PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> out;
    p.getConvertTo(out);
    return out;
}

TEST_F(SubPoints, MoonSubObserverPointAgainstJplephem)
{
    ASSERT_SHARED_DATA(lunarPck());
    const AppliedModel models = geometryModels(*engine, {kLightTime, kDeflection, kAberration, kRefraction,
                                                         "SubObserverPoint-Center"});
    const Observer geocentre(NaifIdBody(399), Frame(GCRF{}));
    double worst = 0;
    for (const MoonRow& row : kMoonSubObserver) {
        const Pos<double> point = engine->getSubObserverPoint(tt(row.jd1, row.jd2), NaifIdBody(301), geocentre, models);
        EXPECT_EQ(point.getFrame(), Frame(BodyFixed{}));
        const auto ll = lonLat(point);
        const double dLon = std::remainder(ll.cvalue<0>() - row.lon, 2 * M_PI);
        const double dLat = ll.cvalue<1>() - row.lat;
        EXPECT_NEAR(dLon, 0.0, 1e-7) << row.jd1;
        EXPECT_NEAR(dLat, 0.0, 1e-7) << row.jd1;
        worst = std::max({worst, std::fabs(dLon), std::fabs(dLat)});
        // The Moon's ellipsoid of pck00010 is a sphere.
        PosCartesian<double, Km> xyz;
        point.getConvertTo(xyz);
        EXPECT_NEAR(std::sqrt(xyz.x() * xyz.x() + xyz.y() * xyz.y() + xyz.z() * xyz.z()), 1737.4, 1e-9);
    }
    EXPECT_GT(std::size(kMoonSubObserver), 100u);
    RecordProperty("worstRadians", formatted(worst));
}

TEST_F(SubPoints, PointQueriesHandTheirModelsTheRightDates)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models =
        geometryModels(*engine, {kLightTime, "SubObserverPoint-Center", "SubSolarPoint-Center"});
    const JulianDay<double, TT> t = tt(2455000.0, 0.375);
    const Observer site(Place(ObservatoryCode{"005"}), Frame(LocalCelestiodeticENU{}));
    // The sub-observer model receives the TDB date, the sub-solar model the TT date.
    const JulianDay<double, TDB> tdb = convertTimeScale(t, TDB(), models.getSafeGeocentricTTmTDB());
    const PosLonLatDist<double, Radian, Radian, Km> sop =
        models.getSafeSubObserverPoint().compute(tdb, NaifIdBody(499), site, *engine, models);
    const ResultSubSolarPoint<double> ssp =
        models.getSafeSubSolarPoint().compute(t, NaifIdBody(499), site, *engine, models);
    const Pos<double> a = engine->getSubObserverPoint(t, NaifIdBody(499), site, models);
    const Pos<double> b = engine->getSubSolarPoint(t, NaifIdBody(499), site, models);
    // Both in BodyFixed whatever the observer's frame.
    EXPECT_EQ(a.getFrame(), Frame(BodyFixed{}));
    EXPECT_EQ(b.getFrame(), Frame(BodyFixed{}));
    const auto la = lonLat(a), lb = lonLat(b);
    EXPECT_EQ(la.cvalue<0>(), sop.cvalue<0>());
    EXPECT_EQ(la.cvalue<1>(), sop.cvalue<1>());
    EXPECT_EQ(lb.cvalue<0>(), ssp.point.cvalue<0>());
    EXPECT_EQ(lb.cvalue<1>(), ssp.point.cvalue<1>());
}

// The same corrections as the engine's definition (apparent Sun, IAU 2006A
// Earth with the C04 polar motion, which moves the value by up to 0.84"):
// 0.0068" at worst (Skyfield leaves out the celestial pole offsets and
// interpolates the pole linearly). A missing correction (the annual aberration
// is 20.5") or a wrong frame shows far above the tolerance of 0.02".
TEST_F(SubPoints, EarthOrbitalLongitudeAgainstSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = geometryModels(*engine, {kLightTime, kDeflection, kAberration});
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    const double arcsecond = M_PI / 648000;
    double worst = 0;
    for (const LongitudeRow& row : kEarthOrbitalLongitude) {
        const double ls =
            engine->getPlanetocentricOrbitalLongitudeOfSun(tt(row.jd1, row.jd2), NaifIdBody(399), geocentre, models)
                .data();
        const double d = std::remainder(ls - row.longitude, 2 * M_PI);
        EXPECT_NEAR(d, 0.0, 0.02 * arcsecond) << row.jd1;
        worst = std::max(worst, std::fabs(d));
    }
    EXPECT_EQ(std::size(kEarthOrbitalLongitude), 291u);
    RecordProperty("worstArcseconds", formatted(worst / arcsecond));
}

TEST_F(SubPoints, EarthOrbitalLongitudeAtTheSeasons)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = geometryModels(*engine, {kLightTime, kDeflection, kAberration});
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    const double expected[4] = {0.0, M_PI / 2, M_PI, -M_PI / 2};
    const double tolerance = 0.01 * M_PI / 180;
    double worst = 0;
    for (const SeasonRow& row : kSeasons) {
        const double ls =
            engine->getPlanetocentricOrbitalLongitudeOfSun(tt(row.jd1, row.jd2), NaifIdBody(399), geocentre, models)
                .data();
        EXPECT_GT(ls, -M_PI);
        EXPECT_LE(ls, M_PI);
        const double d = std::remainder(ls - expected[row.season], 2 * M_PI);
        EXPECT_NEAR(d, 0.0, tolerance) << row.jd1 << " season " << row.season;
        worst = std::max(worst, std::fabs(d));
    }
    EXPECT_EQ(std::size(kSeasons), 400u);
    RecordProperty("worstDegrees", formatted(worst * 180 / M_PI));
    // Just after the September equinox the longitude is slightly above -pi.
    const SeasonRow& september = kSeasons[2];
    ASSERT_EQ(september.season, 2);
    const double after = engine->getPlanetocentricOrbitalLongitudeOfSun(tt(september.jd1 + 1, september.jd2),
                                                                        NaifIdBody(399), geocentre, models)
                             .data();
    EXPECT_GT(after, -M_PI);
    EXPECT_LT(after, -M_PI + 0.03);
}

TEST_F(SubPoints, MarsNorthernSpringEquinoxes)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = geometryModels(*engine, {kLightTime, kDeflection, kAberration});
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    // 2019-03-23, 2021-02-07, 2022-12-26 at 0 h TT: a zero of the longitude
    // lies within a day on either side.
    for (double jd : {2458565.0, 2459252.0, 2459939.0}) {
        const double before =
            engine->getPlanetocentricOrbitalLongitudeOfSun(tt(jd - 1, 0.5), NaifIdBody(499), geocentre, models).data();
        const double after =
            engine->getPlanetocentricOrbitalLongitudeOfSun(tt(jd + 1, 0.5), NaifIdBody(499), geocentre, models).data();
        EXPECT_LT(before, 0.0) << jd;
        EXPECT_GT(after, 0.0) << jd;
        EXPECT_LT(after - before, 0.03) << jd;
    }
}

TEST_F(SubPoints, OrbitalLongitudeObserverAndRefraction)
{
    ASSERT_SHARED_DATA(de405Spk());
    const JulianDay<double, TT> t = tt(2451545.0, 0.1);
    const Observer earth(NaifIdBody(399), Frame(BCRF{}));
    const Observer jupiter(NaifIdBody(599), Frame(BCRF{}));
    const Observer site(Place(ObservatoryCode{"005"}), Frame(LocalCelestiodeticENU{}));
    // Without a light-time model the observer does not enter.
    const AppliedModel geometric = geometryModels(*engine);
    const double fromEarth = engine->getPlanetocentricOrbitalLongitudeOfSun(t, NaifIdBody(499), earth, geometric).data();
    EXPECT_EQ(engine->getPlanetocentricOrbitalLongitudeOfSun(t, NaifIdBody(499), jupiter, geometric).data(),
              fromEarth);
    // With it the body is taken at t minus the light time to the observer
    // (the Sun itself then seen with its own light time, some 4e-8 rad).
    const AppliedModel withLight = geometryModels(*engine, {kLightTime});
    const double lightEarth = engine->getPlanetocentricOrbitalLongitudeOfSun(t, NaifIdBody(499), earth, withLight).data();
    const double lightJupiter =
        engine->getPlanetocentricOrbitalLongitudeOfSun(t, NaifIdBody(499), jupiter, withLight).data();
    EXPECT_NE(lightEarth, lightJupiter);
    const double tau = engine->getLightTimeFrom(t, NaifIdBody(499), earth, withLight).data();
    const JulianDay<double, TT> earlier = t - ScalarQuantity<double, Second>(tau, Second());
    EXPECT_NEAR(lightEarth,
                engine->getPlanetocentricOrbitalLongitudeOfSun(earlier, NaifIdBody(499), earth, geometric).data(),
                1e-7);
    // Refraction is dropped before anything is computed.
    const AppliedModel refracted = geometryModels(*engine, {kLightTime, kRefraction});
    EXPECT_EQ(engine->getPlanetocentricOrbitalLongitudeOfSun(t, NaifIdBody(499), site, refracted).data(),
              engine->getPlanetocentricOrbitalLongitudeOfSun(t, NaifIdBody(499), site, withLight).data());
    // The Sun about itself has no orbit.
    EXPECT_TRUE(std::isnan(engine->getPlanetocentricOrbitalLongitudeOfSun(t, NaifIdBody(10), earth, geometric).data()));
}

TEST_F(SubPoints, MissingModels)
{
    ASSERT_SHARED_DATA(de405Spk());
    const JulianDay<double, TT> t = tt(2451545.0, 0.1);
    const Observer earth(NaifIdBody(399), Frame(BCRF{}));
    const AppliedModel none;
    const AppliedModel onlyPoints(engine->getModels({"SubObserverPoint-Center", "SubSolarPoint-Center"}));
    const AppliedModel noOrientation(engine->getModels({kTTmTDB}));
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {"sub-observer, nothing", [&] { engine->getSubObserverPoint(t, NaifIdBody(499), earth, none); },
         "A SubObserverPoint model should be provided."},
        {"sub-observer, no TT-TDB", [&] { engine->getSubObserverPoint(t, NaifIdBody(499), earth, onlyPoints); },
         "A TimeScale-GeocentricTTmTDB model should be provided."},
        {"sub-solar, nothing", [&] { engine->getSubSolarPoint(t, NaifIdBody(499), earth, noOrientation); },
         "A SubSolarPoint model should be provided."},
        {"orbital longitude, nothing",
         [&] { engine->getPlanetocentricOrbitalLongitudeOfSun(t, NaifIdBody(499), earth, none); },
         "A TimeScale-GeocentricTTmTDB model should be provided."},
        {"orbital longitude, no orientation",
         [&] { engine->getPlanetocentricOrbitalLongitudeOfSun(t, NaifIdBody(499), earth, noOrientation); },
         "A OrientationBody model should be provided."},
        {"list, no orientation",
         [&] {
             engine->getPlanetocentricOrbitalLongitudeOfSun(std::vector<JulianDay<double, TT>>{t, t}, NaifIdBody(499),
                                                            earth, noOrientation);
         },
         "A OrientationBody model should be provided."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageOf<std::runtime_error>(c.call), c.message) << c.name;
    // Empty lists compute nothing.
    EXPECT_TRUE(engine->getSubObserverPoint(std::vector<JulianDay<double, TT>>{}, NaifIdBody(499), earth, none).empty());
    EXPECT_TRUE(engine->getSubSolarPoint(std::vector<JulianDay<double, TT>>{}, NaifIdBody(499), earth, none).empty());
}

} // namespace
} // namespace ambrix::test

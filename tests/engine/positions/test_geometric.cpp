// Geometric positions on the DE405 SPK: body centres as the provider gives
// them, the Moon from an Earth place (celestiodetic in double and long double,
// and an MPC code) against ERFA's site and terrestrial matrix with the
// geocentric Moon of python3-jplephem, zero vectors, refusals.
#include "positionsupport.h"

#include "base/distanceunit.h"
#include "base/exceptions.h"
#include "base/starposdata.h"
#include "units/convertunitdyntostatic.h"

namespace ambrix::test {
namespace {

constexpr double kDegree = 0.017453292519943295;

// The tests here share one engine, built before the first test and deleted after the last. They
// pull providers and models out of it, compute an expected vector by another route, then call
// getPosGeometric. A change a test made to the engine would be seen by the tests that run after
// it.
class Geometric : public ::testing::Test {
protected:
    // release() gives up the ownership held by the returned pointer, so the matching delete in
    // TearDownTestSuite is what frees the engine.
    static void SetUpTestSuite() { engine = makeEngine().release(); }
    static void TearDownTestSuite()
    {
        delete engine;
        engine = nullptr;
    }
    static inline Ambrix* engine = nullptr;
};

TEST_F(Geometric, BodyCentresAreTheProvidersAnswer)
{
    ASSERT_SHARED_DATA(de405Spk());
    PosEphProvider& provider = engine->getDataManager().getProvider<PosEphProvider>();
    // An empty model set: a call that gets it can succeed only if it needs no model at all.
    const AppliedModel none;
    const AppliedModel models = modelsOf(*engine);
    // Target and centre as NAIF codes: the Moon from the Earth, the Sun from the solar system
    // barycentre, Mars from the Earth-Moon barycentre, the Earth from the Sun, the Jupiter
    // barycentre from the Moon.
    const int pairs[][2] = {{301, 399}, {10, 0}, {499, 3}, {399, 10}, {5, 301}};
    for (const MoonReference& r : kMoonReference)
        for (const auto& [target, centre] : pairs) {
            const JulianDay<double, TDB> t = tdb(r.jd1, r.jd2);
            const PosCartesian<double, Km> expected = provider.getPos(t, target, bcrf(NaifIdBody(centre)), Km());
            // TDB needs no TT-TDB model for body centres.
            const PosCartesian<double, Km> p =
                engine->getPosGeometric(t, NaifIdBody(target), bcrf(NaifIdBody(centre)), Km(), none);
            // The comparison is exact, so the engine has to hand on the provider's numbers. A
            // detour through another centre could change the last bits and fail here.
            EXPECT_EQ(p.vector(), expected.vector()) << target << " from " << centre;
            const JulianDay<long double, TDB> tl({r.jd1, r.jd2}, TDB());
            const PosCartesian<long double, Km> pl =
                engine->getPosGeometric(tl, NaifIdBody(target), bcrf(NaifIdBody(centre)), Km(), none);
            // The long double result must equal the provider's double answer widened, with no
            // further digits.
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(pl.vector()[k], static_cast<long double>(expected.vector()[k]));
            // The TT form asks the provider at TT - (TT-TDB).
            const JulianDay<double, TT> tt = convertTimeScale(t, TT(), models.getSafeGeocentricTTmTDB());
            // The trip TDB to TT to TDB need not give back the last bits of t. The provider is
            // therefore asked at the same round-tripped date as the engine, which lets the
            // comparison stay exact.
            const JulianDay<double, TDB> back = convertTimeScale(tt, TDB(), models.getSafeGeocentricTTmTDB());
            EXPECT_EQ(engine->getPosGeometric(tt, NaifIdBody(target), bcrf(NaifIdBody(centre)), Km(), models).vector(),
                      provider.getPos(back, target, bcrf(NaifIdBody(centre)), Km()).vector());
        }
}

// The geocentric Moon minus the site rotated into BCRF with ERFA.
void expectMoonFromSite(const Ambrix& engine, const AppliedModel& models, const MoonReference& r,
                        const double site[3], const std::array<long double, 3>& got, const std::string& what)
{
    // rc2t turns celestial axes into terrestrial ones. eraTrxp multiplies by its transpose, which
    // is the inverse of a rotation, and so carries the site the other way, into celestial axes.
    double rc2t[3][3];
    erfaTerrestrialAt(engine, models, tdb(r.jd1, r.jd2), rc2t);
    // eraTrxp takes its input vector through a non-const pointer, so the const site is copied
    // first.
    double celestial[3], s[3] = {site[0], site[1], site[2]};
    eraTrxp(rc2t, s, celestial);
    const double expected[3] = {r.x - celestial[0], r.y - celestial[1], r.z - celestial[2]};
    // The tolerance of 1e-6 km is one millimetre. Long double results are narrowed to double
    // before the comparison, so both precisions meet the same limit.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(static_cast<double>(got[k]), expected[k], 1e-6) << what << " jd " << r.jd1 << " axis " << k;
}

TEST_F(Geometric, MoonFromAnEarthPlaceAgainstErfaAndJplephem)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine);
    struct Site {
        double lonDeg, latDeg, heightKm;
    };
    // The sites mix east and west longitudes with north and south latitudes, so a sign slip in
    // either angle shows up. Longitudes are positive to the east.
    const Site sites[] = {{2.3371, 48.8363, 0.067}, {-155.4681, 19.8207, 4.205}, {116.6, -31.0, 0.3}};
    for (const MoonReference& r : kMoonReference)
        for (const Site& s : sites) {
            double site[3];
            // Ellipsoid 1 is WGS84 in ERFA. The height goes in as metres, 0.067 km becoming 67 m,
            // and the site comes out in metres. A status other than 0 means the site was not
            // computed, hence the ASSERT.
            ASSERT_EQ(eraGd2gc(1, s.lonDeg * kDegree, s.latDeg * kDegree, s.heightKm * 1000.0, site), 0);
            // Metres to kilometres in place, because the Moon reference and the engine results are
            // in km.
            for (double& c : site)
                c /= 1000.0;
            const Place place(earthPlace<double>(s.lonDeg, s.latDeg, s.heightKm));
            const PosCartesian<double, Km> p =
                engine->getPosGeometric(tdb(r.jd1, r.jd2), NaifIdBody(301), bcrf(place), Km(), models);
            expectMoonFromSite(*engine, models, r, site, {p.x(), p.y(), p.z()}, "double place");

            // The same double literals are widened, so both precisions describe the same site and
            // can share one expected vector.
            const Place placeL(earthPlace<long double>(s.lonDeg, s.latDeg, s.heightKm));
            const PosCartesian<long double, Km> pl = engine->getPosGeometric(
                JulianDay<long double, TDB>({r.jd1, r.jd2}, TDB()), NaifIdBody(301), bcrf(placeL), Km(), models);
            expectMoonFromSite(*engine, models, r, site, {pl.x(), pl.y(), pl.z()}, "long double place");
        }
}

TEST_F(Geometric, MoonFromAnObservatoryCode)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine);
    const ObservatoryCodeProvider& codes = engine->getDataManager().getProvider<ObservatoryCodeProvider>();
    for (const char* code : {"000", "005", "010"}) {
        // The expected site is built from the coordinates the provider holds for the code. The
        // engine is later given the code alone and has to arrive at the same place.
        const auto place = codes.getPosition<double>(code);
        double lon = 0, lat = 0;
        Radian rad;
        // The unit of these angles is known only at run time, so it is converted to radians
        // explicitly before eraGd2gc sees the number.
        convertUnitDynToStatic<double, Radian>(lon, rad, place.getLongitude().getValue(), place.getLongitude().getUnit());
        convertUnitDynToStatic<double, Radian>(lat, rad, place.getLatitude().getValue(), place.getLatitude().getUnit());
        const double height = convertDistanceUnit<double>(place.getHeight(), place.getHeightUnit(), Unit::eUnit::Km);
        double site[3];
        ASSERT_EQ(eraGd2gc(1, lon, lat, height * 1000.0, site), 0);
        for (double& c : site)
            c /= 1000.0;
        for (const MoonReference& r : kMoonReference) {
            // Only the code is passed here. A wrong lookup, unit or height in the engine would
            // move the site away from the one computed above.
            const PosCartesian<double, Km> p = engine->getPosGeometric(
                tdb(r.jd1, r.jd2), NaifIdBody(301), bcrf(Place(ObservatoryCode{code})), Km(), models);
            expectMoonFromSite(*engine, models, r, site, {p.x(), p.y(), p.z()}, code);
        }
    }
}

// A constant vector fixed to the Earth in its body-fixed frame, equal to the
// ERFA site of a place, observes as that place does.
TEST_F(Geometric, ConstantVectorObserverOnTheEarth)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine);
    double site[3];
    ASSERT_EQ(eraGd2gc(1, 2.3371 * kDegree, 48.8363 * kDegree, 67.0, site), 0);
    // The vector is in kilometres from the centre of body 399 along axes that turn with the Earth.
    // The engine has to rotate it for the date just as it does a celestiodetic place.
    const Place vector(Pos<double>(PosCartesian<double, Km>(site[0] / 1000.0, site[1] / 1000.0, site[2] / 1000.0),
                                   Frame(BodyFixed{})),
                       NaifIdBody(399));
    for (const MoonReference& r : kMoonReference) {
        const PosCartesian<double, Km> a =
            engine->getPosGeometric(tdb(r.jd1, r.jd2), NaifIdBody(301), bcrf(vector), Km(), models);
        const PosCartesian<double, Km> b = engine->getPosGeometric(
            tdb(r.jd1, r.jd2), NaifIdBody(301), bcrf(Place(earthPlace<double>(2.3371, 48.8363, 0.067))), Km(), models);
        // The two observers reach the site by different arithmetic, so a small gap is allowed:
        // 1e-8 km is a hundredth of a millimetre.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(a.vector()[k], b.vector()[k], 1e-8);
        const PosCartesian<long double, Km> l = engine->getPosGeometric(
            JulianDay<long double, TDB>({r.jd1, r.jd2}, TDB()), NaifIdBody(301), bcrf(vector), Km(), models);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(static_cast<double>(l.vector()[k]), a.vector()[k], 1e-8);
    }
}

TEST_F(Geometric, ZeroVectors)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine);
    const JulianDay<double, TDB> t = tdb(2451545.0, 0.25);
    // One example of each kind of place: a body centre, a celestiodetic position, an observatory
    // code and a constant body-fixed vector. Each serves as both target and observer.
    const Place places[] = {Place(NaifIdBody(399)), Place(earthPlace<double>(10.0, 45.0, 0.2)),
                            Place(ObservatoryCode{"005"}),
                            Place(Pos<double>(PosCartesian<double, Km>(100.0, -20.0, 3.0), Frame(BodyFixed{})),
                                  NaifIdBody(399))};
    for (const Place& p : places) {
        const PosCartesian<double, Km> zero = engine->getPosGeometric(t, p, bcrf(p), Km(), models);
        // Exact zeros are demanded, with no room for the residue of subtracting two nearly equal
        // vectors. A negative zero would still pass, since it compares equal to 0.0.
        EXPECT_EQ(zero.vector(), (std::array<double, 3>{0.0, 0.0, 0.0})) << p;
        const PosCartesian<double, Km> zeroTT =
            engine->getPosGeometric(JulianDay<double, TT>({2451545.0, 0.25}, TT()), p, bcrf(p), Km(), models);
        EXPECT_EQ(zeroTT.vector(), (std::array<double, 3>{0.0, 0.0, 0.0})) << p;
    }
}

TEST_F(Geometric, OffsetsOfPlacesFixedOnABody)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine);
    const JulianDay<double, TDB> t = tdb(2451545.0, 0.25);
    // A place on the Earth seen from its centre: the body-fixed offset rotated.
    double rc2t[3][3];
    erfaTerrestrialAt(*engine, models, t, rc2t);
    double site[3], celestial[3];
    eraGd2gc(1, 10.0 * kDegree, 45.0 * kDegree, 200.0, site);
    for (double& c : site)
        c /= 1000.0;
    eraTrxp(rc2t, site, celestial);
    const PosCartesian<double, Km> p =
        engine->getPosGeometric(t, Place(earthPlace<double>(10.0, 45.0, 0.2)), bcrf(NaifIdBody(399)), Km(), models);
    // No Moon position enters here, only the rotated offset, so the limit is a thousand times
    // tighter than in expectMoonFromSite: 1e-9 km is one micrometre.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(p.vector()[k], celestial[k], 1e-9);
    // A constant vector in BCRF on another body is added unrotated.
    PosEphProvider& provider = engine->getDataManager().getProvider<PosEphProvider>();
    const Place vector(Pos<double>(PosCartesian<double, Km>(1000.0, 2000.0, -500.0), Frame(BCRF{})), NaifIdBody(301));
    const PosCartesian<double, Km> moon = provider.getPos(t, 301, bcrf(NaifIdBody(399)), Km());
    const PosCartesian<double, Km> q = engine->getPosGeometric(t, vector, bcrf(NaifIdBody(399)), Km(), models);
    // Exact equality holds only if the offset is added once to the provider's double, without
    // passing through a rotation.
    EXPECT_EQ(q.x(), moon.x() + 1000.0);
    EXPECT_EQ(q.y(), moon.y() + 2000.0);
    EXPECT_EQ(q.z(), moon.z() - 500.0);
}

TEST_F(Geometric, Refusals)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine);
    const AppliedModel none;
    const JulianDay<double, TDB> t = tdb(2451545.0, 0.25);
    const JulianDay<double, TT> tt({2451545.0, 0.25}, TT());
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine->getPosGeometric(t, NaifIdBody(301), Observer(NaifIdBody(399), Frame(GCRF{})), Km(), models);
              }),
              "Observer must be in the BCRF");
    // Between body centres only the date conversion needs a model.
    // BodyCentresAreTheProvidersAnswer makes this kind of call with a TDB date and the same empty
    // set, and it succeeds.
    EXPECT_EQ(messageOf<std::runtime_error>(
                  [&] { engine->getPosGeometric(tt, NaifIdBody(301), bcrf(NaifIdBody(399)), Km(), none); }),
              "A TimeScale-GeocentricTTmTDB model should be provided.");
    // Here the date is already TDB, yet the place on the Earth still calls for the TT-TDB model.
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine->getPosGeometric(t, NaifIdBody(301), bcrf(Place(earthPlace<double>(1.0, 2.0, 0.0))), Km(),
                                          none);
              }),
              "A TimeScale-GeocentricTTmTDB model should be provided.");
    EXPECT_EQ(messageOf<RuntimeError>([&] {
                  engine->getPosGeometric(t, NaifIdBody(301), bcrf(Place(ObservatoryCode{"ZZZ"})), Km(), models);
              }),
              "IAU/MPC observatory code 'ZZZ' is not available or unknown");
    // A default Frame() holds no frame. It is reported as uninitialized, not with the BCRF message
    // that the GCRF observer gets above.
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine->getPosGeometric(t, Place(earthPlace<double>(1.0, 2.0, 0.0)), Observer(NaifIdBody(399), Frame()),
                                          Km(), models);
              }),
              "First frame not initialized");
    // This time the observer is valid and the missing frame is that of the target's own constant
    // vector.
    const Place unset(Pos<double>(PosCartesian<double, Km>(1.0, 2.0, 3.0), Frame()), NaifIdBody(301));
    EXPECT_EQ(messageOf<std::runtime_error>(
                  [&] { engine->getPosGeometric(t, unset, bcrf(NaifIdBody(399)), Km(), models); }),
              "First frame not initialized");
    // Two angles without a distance give a direction only, so there is no Cartesian offset to add
    // to the body.
    const Place lonLat(Pos<double>(Pos<double>::PlaneCartesian(Angle<double>(0.1, UnitAngle(Unit::eUnit::Rad)),
                                                               Angle<double>(0.2, UnitAngle(Unit::eUnit::Rad))),
                                   Frame(BCRF{})),
                       NaifIdBody(301));
    EXPECT_EQ(messageOf<std::runtime_error>(
                  [&] { engine->getPosGeometric(t, lonLat, bcrf(NaifIdBody(399)), Km(), models); }),
              "Conversion to cartesian coordinates is not supported");
    // An engine with nothing loaded has no ephemeris to ask, so even a plain pair of body centres
    // fails.
    Ambrix empty;
    EXPECT_EQ(messageOf<std::runtime_error>(
                  [&] { empty.getPosGeometric(t, NaifIdBody(301), bcrf(NaifIdBody(399)), Km(), none); }),
              "No available provider  (DataManager::getProvider)");
}

TEST_F(Geometric, StarsAreRefusedInLongDouble)
{
    const StarPosData star{};
    const Observer observer = bcrf(NaifIdBody(399));
    std::ostringstream text;
    // The expected text is built with the stream operators of Place and Observer, so the test does
    // not depend on how they print. The 0 in the middle is isPosFixedGeometric() printed as a
    // false bool.
    text << "Internal error : Ambrix::getPosGeometric is not supporting " << Place(star)
         << "finalTarget.isPosFixedGeometric()0observer" << observer;
    EXPECT_EQ(messageOf<std::logic_error>([&] {
                  engine->getPosGeometric(JulianDay<long double, TDB>({2451545.0L, 0.0L}, TDB()), Place(star),
                                          observer, Km(), AppliedModel());
              }),
              text.str());
}

} // namespace
} // namespace ambrix::test

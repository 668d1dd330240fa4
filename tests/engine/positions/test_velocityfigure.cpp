// Geometric velocities against the provider and ERFA's pvtob; body figures
// against eraGc2gd and the pck00010 radii; planetographic senses; body
// classes; the terrestrial check; a constant vector from a kernel written
// here; the sub-observer point at the body centre against ERFA.
#include "positionsupport.h"

#include "engine/subobserverpointmodel.h"
#include "posephstub.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

namespace ambrix::test {
namespace {

// Checks the engine's geometric velocities, body figures, body classes and sub-observer point
// against independent calculations: the ephemeris provider, ERFA, finite differences and kernel
// radii. The fixture tests share one engine, built once per suite with a small constants kernel;
// they take their applied models from it and reach the same quantity by a second path at a set of
// dates. Equality is exact where both paths should run the same arithmetic and a tolerance is used
// where the formulas differ. The plain tests need no shared engine: they build their own with a
// recording provider or no provider, or call static functions.
class Figures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id in the name keeps test processes running at the same time from
        // overwriting or deleting each other's kernel.
        kernel = (std::filesystem::temp_directory_path() /
                  ("ambrix_comcof_" + std::to_string(::getpid()) + ".tpc")).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement; the
        // kernel is therefore complete on disk before the engine is built with it on the next
        // line.
        std::ofstream(kernel) << "KPL/PCK\n\\begindata\nBODY301_VECTOR_COM_COF = ( 1.5 -0.25 0.75 )\n\\begintext\n";
        // Ownership passes to the raw static pointer, so TearDownTestSuite must delete it. The
        // extra SubObserverPoint-Center section is what lets SubLunarPointAgainstErfa select that
        // model by name later.
        engine = makeEngine(true, R"(, "SubObserverPoint-Center": {})", {}, {kernel}).release();
    }
    static void TearDownTestSuite()
    {
        // The engine goes first, so the kernel file is removed only once nothing built from it is
        // left.
        delete engine;
        engine = nullptr;
        std::remove(kernel.c_str());
    }
    static inline Ambrix* engine = nullptr;
    static inline std::string kernel;
};

TEST_F(Figures, VelocityOfBodyCentresIsTheProviders)
{
    ASSERT_SHARED_DATA(de405Spk());
    PosEphProvider& provider = engine->getDataManager().getProvider<PosEphProvider>();
    const AppliedModel models = modelsOf(*engine);
    for (const MoonReference& r : kMoonReference) {
        // An empty AppliedModel is enough here: the date is already in TDB and both ends are body
        // centres, so neither a time scale conversion nor an Earth orientation is needed.
        const auto v = engine->getVelGeometric(tdb(r.jd1, r.jd2), NaifIdBody(301), bcrf(NaifIdBody(399)), Km(),
                                               Second(), AppliedModel());
        // Exact equality: for two body centres the engine must hand over the provider's numbers
        // with no further arithmetic.
        EXPECT_EQ(v.vector(), provider.getVel(tdb(r.jd1, r.jd2), 301, bcrf(NaifIdBody(399)), Km(), Second()).vector());
        // The long double date is built from the same two doubles, which widen exactly, so
        // narrowing the result must give back the double velocity bit for bit.
        const auto vl = engine->getVelGeometric(JulianDay<long double, TDB>({r.jd1, r.jd2}, TDB()), NaifIdBody(301),
                                                bcrf(NaifIdBody(399)), Km(), Second(), AppliedModel());
        EXPECT_EQ(static_cast<double>(vl.vx()), v.vx());
        // With a TT date the same empty AppliedModel is no longer enough, since reaching TDB takes
        // a model; the call must throw with this text rather than treat TT as TDB.
        EXPECT_EQ(messageOf<std::runtime_error>([&] {
                      engine->getVelGeometric(JulianDay<double, TT>({r.jd1, r.jd2}, TT()), NaifIdBody(301),
                                              bcrf(NaifIdBody(399)), Km(), Second(), AppliedModel());
                  }),
                  "A TimeScale-GeocentricTTmTDB model should be provided.");
        (void)models;
    }
}

TEST_F(Figures, EquatorialObserverAgainstPvtob)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine);
    const Place site(earthPlace<double>(30.0, 0.0, 0.0));
    for (const MoonReference& r : kMoonReference) {
        const JulianDay<double, TDB> t = tdb(r.jd1, r.jd2);
        const auto v = engine->getVelGeometric(t, NaifIdBody(399), bcrf(site), Km(), Second(), models);
        const double speed = std::sqrt(v.vx() * v.vx() + v.vy() * v.vy() + v.vz() * v.vz());
        // On the equator at height zero the speed is the Earth's rotation rate times the
        // equatorial radius: 7.2921e-5 rad/s x 6378.137 km = 0.4651 km/s.
        EXPECT_NEAR(speed, 0.4651, 1e-4);
        double rc2t[3][3], rc2i[3][3], era, xp, yp, sp;
        // Takes the rotation matrices, Earth rotation angle, pole coordinates and sp from the
        // engine's own models, so that pvtob below works with the same Earth orientation and only
        // the velocity formula is compared.
        erfaTerrestrialAt(*engine, models, t, rc2t, rc2i, &era, &xp, &yp, &sp);
        double pv[2][3], gcrs[3];
        // ERFA wants radians and metres and returns metres per second in the celestial
        // intermediate frame; pv[0] is the position, pv[1] the velocity.
        eraPvtob(30.0 * 0.017453292519943295, 0.0, 0.0, xp, yp, sp, era, pv);
        // Multiplying by the transpose of rc2i undoes the GCRS to intermediate rotation, which
        // brings the velocity to the axes of the engine's result.
        eraTrxp(rc2i, pv[1], gcrs);
        // The engine gives the Earth's centre seen from the observer.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(-v.vector()[k], gcrs[k] / 1000.0, 1e-7) << k;
        // Observer-target form: equal observers give zero.
        const auto zero = engine->getVelGeometric(t, bcrf(site), bcrf(site), Km(), Second(), models);
        EXPECT_EQ(zero.vector(), (std::array<double, 3>{0.0, 0.0, 0.0}));
        // A body centre given as an observer must follow the same path as the bare body code,
        // hence equality and not a tolerance.
        const auto centre = engine->getVelGeometric(t, bcrf(NaifIdBody(301)), bcrf(site), Km(), Second(), models);
        EXPECT_EQ(centre.vector(), engine->getVelGeometric(t, NaifIdBody(301), bcrf(site), Km(), Second(), models).vector());
    }
}

// The observer-target form on a place of a body takes the body's velocity
// relative to its own centre as zero instead of asking the provider: bit for
// bit the provider-read form (the body from the barycentre minus the body from
// the place, both through the provider) over a century of dates, for places
// turned by the Earth model, a place on the Moon moved by finite differences
// and a constant offset, on the SPK file and on the JPL binary file, in double
// and long double.
TEST_F(Figures, ObserverFormBitIdenticalWithTheProviderRead)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::string binary = sharedDataPath("ephemeris/lnxp1959p2060.200");
    ASSERT_SHARED_DATA(binary);
    // The common data section with the JPL binary file alone for the ephemeris.
    std::string binaryData = dataSection(true);
    const std::string spkFiles = "\"" + de405Spk() + "\", \"" + pck00010() + "\", \"" + authoredConstants() + "\"";
    // The quoted list must match the text from dataSection character for character, separators
    // included. If it does not, find returns npos and replace throws std::out_of_range, so a
    // change of layout there stops this test at once.
    binaryData.replace(binaryData.find(spkFiles), spkFiles.size(), "\"" + binary + "\"");
    const std::unique_ptr<Ambrix> jpl = makeEngineWithData(binaryData);
    // The sites, and the same sites in long double where the place has that form.
    struct Site {
        Place place;
        // Empty for the two places given as Cartesian offsets, which are then compared in double
        // only.
        std::optional<Place> wide;
    };
    const Site sites[] = {
        {Place(earthPlace<double>(30.0, 0.0, 0.0)), Place(earthPlace<long double>(30.0L, 0.0L, 0.0L))},
        {Place(earthPlace<double>(-70.4, -24.6, 2.6)), Place(earthPlace<long double>(-70.4L, -24.6L, 2.6L))},
        {Place(earthPlace<double>(151.2, 65.0, -0.1)), Place(earthPlace<long double>(151.2L, 65.0L, -0.1L))},
        {Place(Pos<double>(PosCartesian<double, Km>(1200.0, -3400.0, 5100.0), Frame(BodyFixed{})), NaifIdBody(399)),
         std::nullopt},
        {Place(Pos<double>(PosCartesian<double, Km>(1000.0, 2000.0, -500.0), Frame(BCRF{})), NaifIdBody(301)),
         std::nullopt},
    };
    // NAIF code 0 is the solar system barycentre. Seen from there the body's own motion enters the
    // result, so both terms of the subtraction below are non-zero.
    const Observer barycentre = bcrf(Place(NaifIdBody(0)));
    for (Ambrix* e : {engine, jpl.get()}) {
        const AppliedModel models = modelsOf(*e);
        for (const Site& s : sites) {
            const Place& site = s.place;
            const NaifIdBody body = site.getNaifIdBody();
            for (int k = 0; k < 97; ++k) {
                // The dates run from 2437300 to 2437300 + 370 x 96 = 2472820, about 97 years. A
                // step of 370 days moves the season by almost five days each time, and the day
                // fraction varies from 0.1 to 0.1 + 0.0137 x 49 = 0.7713, so the Earth's rotation
                // angle varies too.
                const JulianDay<double, TDB> t = tdb(2437300.0 + 370.0 * k, 0.1 + 0.0137 * (k % 50));
                const auto v = e->getVelGeometric(t, bcrf(site), barycentre, Km(), Second(), models);
                // The body cancels: (body - barycentre) - (body - site) = site - barycentre, which
                // is what the observer form returns directly. Keep this order of operations, since
                // regrouping could change the last bit and break the exact comparison.
                const auto read = e->getVelGeometric(t, body, barycentre, Km(), Second(), models) -
                                  e->getVelGeometric(t, body, bcrf(site), Km(), Second(), models);
                EXPECT_EQ(v.vector(), read.vector()) << body.getCode() << " " << k;
                if (!s.wide)
                    continue;
                // Widened from t instead of recomputed in long double, so both precisions are
                // evaluated at the same instant.
                const JulianDay<long double, TDB> tl({t.date1(), t.date2()}, TDB());
                const auto vl = e->getVelGeometric(tl, bcrf(*s.wide), barycentre, Km(), Second(), models);
                const auto readl = e->getVelGeometric(tl, body, barycentre, Km(), Second(), models) -
                                   e->getVelGeometric(tl, body, bcrf(*s.wide), Km(), Second(), models);
                EXPECT_EQ(vl.vector(), readl.vector()) << body.getCode() << " " << k;
            }
        }
    }
}

// A place fixed to the Earth moves at omega k x p: against the symmetric
// difference of its positions 5 s apart (the two agree within 0.1 uas of
// aberration, |dv| / c), and against ERFA's pvtob rotated to GCRS, in the TDB,
// TT and long double forms.
TEST_F(Figures, EarthObserverVelocityAgainstFiniteDifferenceAndPvtob)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine);
    const double c = engine->getDataManager().getProvider<PosEphProvider>().getSpeedOfLight().data();
    // One microarcsecond. The limit of 0.1 uas times c is about 1.45e-7 km/s.
    const double uas = 4.84813681109536e-12; // radians
    struct SiteCase {
        double lonDeg, latDeg, heightKm;
    };
    // The last site is 0.1 degree from the pole, where the speed falls to about 0.0008 km/s; the
    // others cover the equator and middle latitudes of both hemispheres.
    const SiteCase sites[] = {{30.0, 0.0, 0.0}, {11.25, 53.5, 0.05}, {-70.7345, -30.2407, 2.7}, {155.0, 89.9, 4.2}};
    // Half the width of the symmetric difference. Its truncation error is about h² ω² v / 6 = 25 x
    // 5.3e-9 x 0.465 / 6, or 1e-8 km/s at the equator, well under the limit; a much longer step
    // would exceed it.
    const ScalarQuantity<double, Second> five(5.0, Second());
    double worstDifference = 0, worstPvtob = 0;
    for (const SiteCase& sc : sites) {
        const Place site(earthPlace<double>(sc.lonDeg, sc.latDeg, sc.heightKm));
        for (const MoonReference& r : kMoonReference) {
            const JulianDay<double, TDB> t = tdb(r.jd1, r.jd2);
            const auto v = engine->getVelGeometric(t, NaifIdBody(399), bcrf(site), Km(), Second(), models);
            const auto after = engine->getPosGeometric(t + five, Place(NaifIdBody(399)), bcrf(site), Km(), models);
            const auto before = engine->getPosGeometric(t - five, Place(NaifIdBody(399)), bcrf(site), Km(), models);
            // The two positions are 10 s apart, hence the division by 10. Both are the Earth's
            // centre seen from the site, as v is, so the signs agree without a negation.
            const double d[3] = {v.vx() - (after.x() - before.x()) / 10, v.vy() - (after.y() - before.y()) / 10,
                                 v.vz() - (after.z() - before.z()) / 10};
            const double difference = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            EXPECT_LT(difference / c, 0.1 * uas) << sc.latDeg << " " << r.jd1;
            worstDifference = std::max(worstDifference, difference);

            double rc2t[3][3], rc2i[3][3], era, xp, yp, sp;
            erfaTerrestrialAt(*engine, models, t, rc2t, rc2i, &era, &xp, &yp, &sp);
            double pv[2][3], gcrs[3];
            eraPvtob(sc.lonDeg * 0.017453292519943295, sc.latDeg * 0.017453292519943295, sc.heightKm * 1000, xp,
                     yp, sp, era, pv);
            eraTrxp(rc2i, pv[1], gcrs);
            for (int k = 0; k < 3; ++k) {
                // Much tighter than the finite difference allows, because both sides are closed
                // formulas: 1e-11 km/s is 1e-8 m/s.
                EXPECT_NEAR(-v.vector()[k], gcrs[k] / 1000.0, 1e-11) << k;
                // The sum is the error here, since the engine's vector and ERFA's point in
                // opposite directions.
                worstPvtob = std::max(worstPvtob, std::fabs(v.vector()[k] + gcrs[k] / 1000.0));
            }

            // The long double form (a long double place), and the TT form at the TT date of t.
            const Place siteL(earthPlace<long double>(sc.lonDeg, sc.latDeg, sc.heightKm));
            const auto vl = engine->getVelGeometric(JulianDay<long double, TDB>({r.jd1, r.jd2}, TDB()),
                                                    NaifIdBody(399), bcrf(siteL), Km(), Second(), models);
            // Converted with the same model the engine applies, so its conversion back to TDB
            // returns to t up to rounding. That rounding is why the comparison below has a
            // tolerance.
            const JulianDay<double, TT> tt = convertTimeScale(t, TT(), models.getSafeGeocentricTTmTDB());
            const auto vt = engine->getVelGeometric(tt, NaifIdBody(399), bcrf(site), Km(), Second(), models);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(static_cast<double>(vl.vector()[k]), v.vector()[k], 1e-13) << k;
                EXPECT_NEAR(vt.vector()[k], v.vector()[k], 1e-13) << k;
            }
        }
    }
    // Printed on success as well, so the margin left under the limits can be seen.
    std::printf("omega k x p: worst |v - finite difference| %.3g km/s (%.3g uas), worst against pvtob %.3g km/s\n",
                worstDifference, worstDifference / c / uas, worstPvtob);
}

TEST_F(Figures, EarthEllipsoidAgainstGc2gd)
{
    Ambrix empty; // the Earth needs no provider
    const CelestiodeticFrameProperty<double> wgs = empty.getCelestiodeticFrameProperty<double>(399);
    EXPECT_EQ(wgs.equatorialRadius.data(), 6378.137);
    EXPECT_EQ(wgs.flattening, 0.0033528106647474805);
    EXPECT_STREQ(wgs.getName(), "WGS84");
    // The first point lies below the ellipsoid (6103 km from the centre), two lie above it, and
    // one is exactly on the equator at height zero; one has a southern latitude.
    const double points[][3] = {{4000.0, 3000.0, 3500.0}, {-1200.0, 500.0, -6300.0}, {6378.137, 0.0, 0.0}, {100.0, -6000.0, 2500.0}};
    for (const auto& p : points) {
        const Pos<double> c = empty.convertToCelestiodetic(Pos<double>(PosCartesian<double, Km>(p[0], p[1], p[2]), Frame(BodyFixed{})), 399);
        const auto& form = std::get<Pos<double>::Celestiodetic>(c.getPos());
        double xyz[3] = {p[0] * 1000.0, p[1] * 1000.0, p[2] * 1000.0}, lon, lat, h;
        // Identifier 1 selects WGS84 in ERFA, and a status of 0 means the conversion was accepted.
        ASSERT_EQ(eraGc2gd(1, xyz, &lon, &lat, &h), 0);
        EXPECT_NEAR(std::get<double>(form.cvalue<0>()), lon, 1e-13);
        EXPECT_NEAR(std::get<double>(form.cvalue<1>()), lat, 1e-13);
        // ERFA's height is in metres and the engine's in kilometres; the tolerance of 1e-9 km is
        // one micrometre.
        EXPECT_NEAR(form.getHeight(), h / 1000.0, 1e-9);
        EXPECT_STREQ(form.ellipsoid.getName(), "WGS84");
    }
    // Edge points: the equator at a, the pole and the centre.
    const auto at = [&](double x, double y, double z) {
        const Pos<double> c = empty.convertToCelestiodetic(Pos<double>(PosCartesian<double, Km>(x, y, z), Frame(BodyFixed{})), 399);
        const auto& f = std::get<Pos<double>::Celestiodetic>(c.getPos());
        return std::array<double, 3>{std::get<double>(f.cvalue<0>()), std::get<double>(f.cvalue<1>()), f.getHeight()};
    };
    // The polar radius, about 6356.752 km, written as a(1 - f) so that the exact comparisons below
    // see the same rounding.
    const double b = 6378.137 * (1 - 0.0033528106647474805);
    EXPECT_EQ(at(6378.137, 0, 0), (std::array<double, 3>{0.0, 0.0, 0.0}));
    // On the axis the longitude is undefined and must come out as 0, not NaN. The height is
    // measured from the pole: 7000 - 6356.752 = 643.248 km.
    EXPECT_EQ(at(0, 0, 7000.0), (std::array<double, 3>{0.0, M_PI / 2, 7000.0 - b}));
    EXPECT_EQ(at(0, 0, -7000.0), (std::array<double, 3>{0.0, -M_PI / 2, 7000.0 - b}));
    // The centre is treated as a point under the north pole, the nearest surface being at the end
    // of the shorter axis, so its height is minus the polar radius.
    EXPECT_EQ(at(0, 0, 0), (std::array<double, 3>{0.0, M_PI / 2, -b}));
}

TEST_F(Figures, OtherBodiesFromPck00010)
{
    ASSERT_SHARED_DATA(pck00010());
    const CelestiodeticFrameProperty<double> mars = engine->getCelestiodeticFrameProperty<double>(499);
    EXPECT_EQ(mars.equatorialRadius.data(), 3396.19);
    // Formed from the equatorial and polar radii as (a - b) / a = 19.99 / 3396.19, about 0.00589;
    // the same expression is used here so equality can be exact.
    EXPECT_EQ(mars.flattening, (3396.19 - 3376.20) / 3396.19);
    EXPECT_STREQ(mars.getName(), "BodyFixed");
    const CelestiodeticFrameProperty<double> moon = engine->getCelestiodeticFrameProperty<double>(301);
    EXPECT_EQ(moon.equatorialRadius.data(), 1737.4);
    // The Moon's radii are equal, so it is a sphere and its flattening is exactly zero.
    EXPECT_EQ(moon.flattening, 0.0);
    // Planetographic senses: Mars negated, the Sun, the Earth and the Moon unchanged.
    const Pos<double> east(PosCartesian<double, Km>(0.0, 4000.0, 0.0), Frame(BodyFixed{}));
    // The index says which form the position must hold: 5 for celestiodetic, 6 for planetographic.
    // std::get throws if the conversion returned another form, so this checks the kind of result
    // as well as its longitude.
    const auto lonOf = [](const Pos<double>& p, std::size_t index) {
        return index == 5 ? std::get<double>(std::get<Pos<double>::Celestiodetic>(p.getPos()).cvalue<0>())
                          : std::get<double>(std::get<Pos<double>::Planetographic>(p.getPos()).cvalue<0>());
    };
    EXPECT_EQ(lonOf(engine->convertToCelestiodetic(east, 499), 5), M_PI / 2);
    EXPECT_EQ(lonOf(engine->convertToPlanetographic(east, 499), 6), -M_PI / 2);
    for (int body : {10, 399, 301})
        EXPECT_EQ(lonOf(engine->convertToPlanetographic(east, body), 6), M_PI / 2) << body;
    // True goes with the negated longitude seen above for Mars, false with the unchanged one for
    // the Moon.
    EXPECT_TRUE(engine->isPlanetographicLongitudeDirect(499));
    EXPECT_FALSE(engine->isPlanetographicLongitudeDirect(301));
    // The constant vector of a body.
    const Place vector = engine->getCOMCOFVector("BODY301_VECTOR_COM_COF", 301);
    const auto& cv = std::get<Place::ConstantVector>(vector.getPlace());
    EXPECT_EQ(cv.body.getCode(), 301);
    EXPECT_EQ(cv.position.getFrame().index(), Frame(BodyFixed{}).index());
    // The three numbers written to the kernel in SetUpTestSuite, taken as kilometres in the
    // body-fixed frame.
    EXPECT_EQ(cv.position.getCartesianKm().vector(), (std::array<double, 3>{1.5, -0.25, 0.75}));
    EXPECT_EQ(messageOf<std::runtime_error>([&] { engine->getCOMCOFVector("BODY301_NOTHING", 301); }),
              "BODY301_NOTHING not found");
    // A body without radii fails in the provider.
    EXPECT_NE(messageOf<std::runtime_error>([&] { engine->convertToPlanetographic(east, 123456); }), "no exception");
}

// Records the constant names asked for.
class RecordingProvider : public PosEphProviderStub {
public:
    // Static because the engine creates the provider through a factory, leaving the test no
    // instance to query. The list outlives an engine and has to be cleared before use.
    static inline std::vector<std::string> names;
    void getConstantAsArray(const std::string& name, std::array<double, 2>& values) override
    {
        names.push_back(name);
        // The second value is the rotation rate of the prime meridian, whose sign decides the
        // longitude sense: -1 makes -82 retrograde, and other names get a prograde 2.
        values = {0.0, name == "BODY-82_PM" ? -1.0 : 2.0};
    }
    std::array<ScalarQuantity<double, Km>, 3> getBodyRadii(const NaifIdBody&) override
    {
        // Gives a flattening of (100 - 90) / 100 = 0.1.
        return {ScalarQuantity<double, Km>(100.0, Km()), ScalarQuantity<double, Km>(100.0, Km()),
                ScalarQuantity<double, Km>(90.0, Km())};
    }
};

TEST(BodyFigureKeys, NegativeCodesAndNoProvider)
{
    Ambrix engine;
    // The factory has to be registered before loadConfig, which looks the provider up by the name
    // used in the data section.
    engine.getDataManager().checkInDataProvider("recorder", [] { return std::make_unique<RecordingProvider>(); });
    engine.loadConfig(readerOfText(R"({"data": {"recorder": {}}})"));
    RecordingProvider::names.clear();
    EXPECT_FALSE(engine.isPlanetographicLongitudeDirect(-82));
    EXPECT_TRUE(engine.isPlanetographicLongitudeDirect(-1000));
    EXPECT_FALSE(engine.isPlanetographicLongitudeDirect(10));
    // The minus sign is kept in the constant's name, and code 10 leaves no entry: its sense is
    // settled without asking the provider.
    EXPECT_EQ(RecordingProvider::names, (std::vector<std::string>{"BODY-82_PM", "BODY-1000_PM"}));
    const CelestiodeticFrameProperty<long double> p = engine.getCelestiodeticFrameProperty<long double>(-82);
    // The expected value is the double 0.1 widened, not 0.1L, so the division must take place in
    // double even when long double is requested.
    EXPECT_EQ(p.flattening, static_cast<long double>(0.1));
    Ambrix empty;
    EXPECT_EQ(messageOf<std::runtime_error>([&] { empty.isPlanetographicLongitudeDirect(499); }),
              "No available provider  (DataManager::getProvider)");
    // The Moon's answer is fixed too, so it works without a provider, while Mars above needs one
    // and throws.
    EXPECT_FALSE(empty.isPlanetographicLongitudeDirect(301));
}

TEST(BodyClasses, Table)
{
    struct Case {
        int code;
        bool planet, satellite;
    };
    // Planets are the three-digit codes ending in 99; satellites are those ending in 01 to 98. The
    // near misses are 99 and 1099, 300 and 1001, along with barycentres, a spacecraft-like
    // negative code and a small body.
    const Case cases[] = {{399, true, false}, {599, true, false}, {999, true, false}, {99, false, false},
                          {1099, false, false}, {10, false, false}, {301, false, true}, {101, false, true},
                          {998, false, true}, {300, false, false}, {1001, false, false}, {3, false, false},
                          {-301, false, false}, {0, false, false}, {2000001, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Ambrix::isPlanet(c.code), c.planet) << c.code;
        EXPECT_EQ(Ambrix::isSatellite(c.code), c.satellite) << c.code;
    }
    // The third number is the expected answer. The order of the pair does not matter, but one must
    // be the planet: 501 and 502 share a system and still fail, as does 399 with itself.
    const int pairs[][3] = {{301, 399, 1}, {399, 301, 1}, {301, 499, 0}, {501, 502, 0}, {399, 399, 0}, {501, 599, 1}};
    for (const auto& p : pairs)
        EXPECT_EQ(Ambrix::isSatelliteOfPlanet(p[0], p[1]), p[2] == 1) << p[0] << " " << p[1];
}

TEST(BodyClasses, TerrestrialObserverCheck)
{
    // Used with a valid local frame below, so the body alone causes the failure.
    const Place mars(Pos<double>(PosCartesian<double, Km>(1.0, 2.0, 3.0), Frame(BodyFixed{})), NaifIdBody(499));
    EXPECT_EQ(messageOf<std::runtime_error>(
                  [&] { Ambrix::checkTerrestrialObserverLocalFrame(Observer(mars, LocalCelestiodeticENU{}), "visibility"); }),
              "The observer should be located on Earth : visibility");
    // An observatory code counts as a place on Earth, so this observer passes the first condition
    // and is refused for its BCRF frame. The text after the colon is the caller's label.
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  Ambrix::checkTerrestrialObserverLocalFrame(Observer(Place(ObservatoryCode{"005"}), BCRF{}), "visibility");
              }),
              "The frame of the observer should be a celestiodetic frame : visibility");
    EXPECT_NO_THROW(Ambrix::checkTerrestrialObserverLocalFrame(Observer(Place(ObservatoryCode{"005"}), LocalCelestiodeticENU{}), "x"));
}

TEST_F(Figures, SubLunarPointAgainstErfa)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine, {"SubObserverPoint-Center"});
    const SubObserverPointModel& sop = models.getSafeSubObserverPoint();
    for (const MoonReference& r : kMoonReference) {
        const JulianDay<double, TDB> t = tdb(r.jd1, r.jd2);
        // The observer is the Moon's centre, so the result is the sub-lunar point. Its frame is
        // local here and BCRF in the long double call, and the expected latitude is the same for
        // both.
        const PosLonLatDist<double, Radian, Radian, Km> p =
            sop.compute(t, 399, Observer(NaifIdBody(301), LocalCelestiodeticENU{}), *engine, models);
        double rc2t[3][3], moon[3] = {r.x, r.y, r.z}, terrestrial[3], lon, lat;
        erfaTerrestrialAt(*engine, models, t, rc2t);
        eraRxp(rc2t, moon, terrestrial);
        // Longitude and latitude of the direction from the Earth's centre, without any ellipsoid:
        // the latitude compared is geocentric, not geodetic.
        eraC2s(terrestrial, &lon, &lat);
        // The remainder removes whole turns, so 3.2 and 3.2 - 2π = -3.083 count as the same
        // longitude.
        EXPECT_NEAR(std::remainder(p.cvalue<0>() - lon, 2 * M_PI), 0.0, 1e-9);
        EXPECT_NEAR(p.cvalue<1>(), lat, 1e-9);
        // The third value is the distance from the Earth's centre to the surface point, not to the
        // Moon, so it must lie between the polar radius 6356.752 and the equatorial radius
        // 6378.137.
        EXPECT_GT(p.cvalue<2>(), 6356.75);
        EXPECT_LT(p.cvalue<2>(), 6378.14);
        const auto pl = sop.compute(JulianDay<long double, TDB>({r.jd1, r.jd2}, TDB()), 399,
                                    Observer(NaifIdBody(301), BCRF{}), *engine, models);
        EXPECT_NEAR(static_cast<double>(pl.cvalue<1>()), lat, 1e-9);
    }
    // Above the north pole: latitude pi/2 and the polar radius.
    const Place pole(Pos<double>(PosCartesian<double, Km>(0.0, 0.0, 20000.0), Frame(BodyFixed{})), NaifIdBody(399));
    const auto p = sop.compute(tdb(2451545.0, 0.3), 399, Observer(pole, BCRF{}), *engine, models);
    // Longitude is left out since it has no meaning at the pole.
    EXPECT_NEAR(p.cvalue<1>(), M_PI / 2, 1e-12);
    EXPECT_NEAR(p.cvalue<2>(), 6378.137 * (1 - 0.0033528106647474805), 1e-8);
}

} // namespace
} // namespace ambrix::test

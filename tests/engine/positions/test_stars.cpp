// Catalogue stars as targets: the geometric position of a star record and of a
// star identifier, the long double refusal after the lookup, and geocentric
// apparent places of Hipparcos stars against Skyfield, also from many threads.
#include "positionsupport.h"

#include "base/exceptions.h"
#include "base/starposdata.h"
#include "data/starcatalogprovider.h"

#include <atomic>
#include <thread>

namespace ambrix::test {
namespace {

struct SkyfieldStarPlace {
    int hip;
    double raGcrs, decGcrs, raDate, decDate;
};
#include "../../data/reference/star_apparent_skyfield_reference.inc"

constexpr double kMas = 4.84813681109536e-9; // radians

const char* kApparentModels[] = {"Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
                                 "Aberration-ProperDirection-Relativity1"};

// Right ascension in [0, 2 pi) and declination of a Cartesian vector.
void raDec(const PosCartesian<double, Km>& p, double& ra, double& dec)
{
    const double v[3] = {p.x(), p.y(), p.z()};
    double theta, phi;
    eraC2s(const_cast<double*>(v), &theta, &phi);
    ra = eraAnp(theta);
    dec = phi;
}

// The angle between two directions given by right ascension and declination.
double separation(double ra1, double dec1, double ra2, double dec2) { return eraSeps(ra1, dec1, ra2, dec2); }

class Stars : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        engine = makeStarEngine().release();
        apparent = new AppliedModel(
            modelsOf(*engine, std::vector<std::string>(std::begin(kApparentModels), std::end(kApparentModels))));
        geometric = new AppliedModel(modelsOf(*engine));
    }
    static void TearDownTestSuite()
    {
        delete apparent;
        delete geometric;
        delete engine;
    }
    void SetUp() override { ASSERT_SHARED_DATA(hipparcosExcerpt()); }

    static Ambrix* engine;
    static AppliedModel* apparent;
    static AppliedModel* geometric;
};
Ambrix* Stars::engine = nullptr;
AppliedModel* Stars::apparent = nullptr;
AppliedModel* Stars::geometric = nullptr;

const JulianDay<double, TT> kDate({2458849.0, 0.5}, TT());

StarId hip(int number) { return StarPosData::decodeStar("HIP-" + std::to_string(number)); }

// The star record seen from the Earth: its barycentric place (independently
// from the catalogue columns, as the reference script reads them) less the
// Earth's barycentric position from the ephemeris.
TEST_F(Stars, GeometricIsTheBarycentricPlaceLessTheObserver)
{
    const JulianDay<double, TDB> t = tdb(2458849.0, 0.5);
    const StarPosData record = engine->getSafeStarPosData(hip(677));
    const Observer earth = bcrf(NaifIdBody(399));
    const PosCartesian<double, Km> byRecord = engine->getPosGeometric(t, Place(record), earth, Km(), *geometric);
    const PosCartesian<double, Km> byId = engine->getPosGeometric(t, Place(hip(677)), earth, Km(), *geometric);
    EXPECT_EQ(byRecord.x(), byId.x());
    EXPECT_EQ(byRecord.y(), byId.y());
    EXPECT_EQ(byRecord.z(), byId.z());

    const StarCatalogProvider& stars = engine->getDataManager().getProvider<StarCatalogProvider>();
    const PosCartesian<double, Km> star = stars.getPos(t, record, bcrf(NaifIdBody(0)), Km());
    const PosCartesian<double, Km> earthFromBarycentre =
        engine->getPosGeometric(t, Place(NaifIdBody(399)), bcrf(NaifIdBody(0)), Km(), *geometric);
    const double scale = std::sqrt(star.x() * star.x() + star.y() * star.y() + star.z() * star.z());
    EXPECT_NEAR(byRecord.x(), star.x() - earthFromBarycentre.x(), 1e-15 * scale);
    EXPECT_NEAR(byRecord.y(), star.y() - earthFromBarycentre.y(), 1e-15 * scale);
    EXPECT_NEAR(byRecord.z(), star.z() - earthFromBarycentre.z(), 1e-15 * scale);
    // The observer's displacement matters: ~1 au against ~80 pc shifts the
    // direction by tens of milliarcseconds.
    double ra1, dec1, ra2, dec2;
    raDec(byRecord, ra1, dec1);
    raDec(star, ra2, dec2);
    EXPECT_GT(separation(ra1, dec1, ra2, dec2), 1.0 * kMas);

    // The TT form reaches the same vector at the equivalent date.
    const JulianDay<double, TT> tt = convertTimeScale(t, TT(), geometric->getSafeGeocentricTTmTDB());
    const PosCartesian<double, Km> fromTT = engine->getPosGeometric(tt, Place(hip(677)), earth, Km(), *geometric);
    EXPECT_NEAR(fromTT.x(), byRecord.x(), 1e-12 * scale);
    EXPECT_NEAR(fromTT.y(), byRecord.y(), 1e-12 * scale);
    EXPECT_NEAR(fromTT.z(), byRecord.z(), 1e-12 * scale);
}

// A star without parallax lies ten million parsecs from the barycentre; from
// an observer on the Earth's surface its vector still holds the observer's
// barycentric offset.
TEST_F(Stars, NoParallaxStarFromASurfaceObserver)
{
    const JulianDay<double, TDB> t = tdb(2458849.0, 0.5);
    StarPosData record;
    record.rightAscension = ScalarQuantity<double, Radian>(1.0, Radian());
    record.declination = ScalarQuantity<double, Radian>(0.5, Radian());
    record.properMotionRACosDec = ScalarQuantity<double, Radian>(0.0, Radian());
    const Place site(earthPlace(2.0, 48.0, 0.1));
    const PosCartesian<double, Km> p = engine->getPosGeometric(t, Place(record), bcrf(site), Km(), *geometric);
    const PosCartesian<double, Km> siteFromBarycentre =
        engine->getPosGeometric(t, site, bcrf(NaifIdBody(0)), Km(), *geometric);
    const double d = 3.085677581491368e20;
    EXPECT_NEAR(p.x(), d * std::cos(0.5) * std::cos(1.0) - siteFromBarycentre.x(), 1e5);
    EXPECT_NEAR(p.y(), d * std::cos(0.5) * std::sin(1.0) - siteFromBarycentre.y(), 1e5);
    EXPECT_NEAR(p.z(), d * std::sin(0.5) - siteFromBarycentre.z(), 1e5);
}

TEST_F(Stars, Failures)
{
    const JulianDay<double, TDB> t = tdb(2458849.0, 0.5);
    const JulianDay<long double, TDB> tl({2458849.0L, 0.5L}, TDB());
    const Observer earth = bcrf(NaifIdBody(399));

    // Unknown star: the catalogue's message, in both floating types.
    std::ostringstream named;
    named << "No data in the catalogs for the star " << hip(99999);
    const std::string unknown = named.str();
    EXPECT_EQ(messageOf<RuntimeError>([&] { engine->getPosGeometric(t, Place(hip(99999)), earth, Km(), *geometric); }),
              unknown);
    EXPECT_EQ(messageOf<RuntimeError>([&] { engine->getPosGeometric(tl, Place(hip(99999)), earth, Km(), *geometric); }),
              unknown);

    // A known star in long double: looked up, then refused with its record.
    std::ostringstream text;
    text << "Internal error : Ambrix::getPosGeometric is not supporting "
         << Place(engine->getSafeStarPosData(hip(677))) << "finalTarget.isPosFixedGeometric()0observer" << earth;
    EXPECT_EQ(messageOf<std::logic_error>([&] { engine->getPosGeometric(tl, Place(hip(677)), earth, Km(), *geometric); }),
              text.str());

    // Observers the star catalogue refuses.
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine->getPosGeometric(t, Place(hip(677)), Observer(NaifIdBody(399), GCRF{}), Km(), *geometric);
              }),
              "Observer must be in the BCRF");

    // No star catalogue provider at all.
    auto bare = makeEngine();
    const AppliedModel bareModels = modelsOf(*bare);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { bare->getPosGeometric(t, Place(hip(677)), earth, Km(), bareModels); }),
              "No available provider  (DataManager::getProvider)");
}

// Geocentric apparent places (light time, deflection by the Sun, aberration)
// of the bright stars of the excerpt at TT 2020-01-01 0h, on the ICRS axes and
// of the true equator and equinox of date, against Skyfield.
TEST_F(Stars, ApparentPlacesAgreeWithSkyfield)
{
    double worstGcrs = 0, worstDate = 0;
    for (const SkyfieldStarPlace& reference : skyfieldStarPlaces) {
        SCOPED_TRACE("HIP " + std::to_string(reference.hip));
        const Pos<double> gcrs =
            engine->getPos(kDate, Place(hip(reference.hip)), bcrf(NaifIdBody(399)), Km(), *apparent);
        double ra, dec;
        raDec(gcrs.getCartesianKm(), ra, dec);
        const double offGcrs = separation(ra, dec, reference.raGcrs, reference.decGcrs);
        EXPECT_LT(offGcrs, 0.1 * kMas) << offGcrs / kMas << " mas";
        worstGcrs = std::max(worstGcrs, offGcrs);

        const Pos<double> ofDate = engine->getPos(kDate, Place(hip(reference.hip)),
                                                  Observer(NaifIdBody(399), TrueOfDate{}), Km(), *apparent);
        raDec(ofDate.getCartesianKm(), ra, dec);
        const double offDate = separation(ra, dec, reference.raDate, reference.decDate);
        EXPECT_LT(offDate, 0.1 * kMas) << offDate / kMas << " mas";
        worstDate = std::max(worstDate, offDate);
    }
    RecordProperty("worstGcrsMas", std::to_string(worstGcrs / kMas));
    RecordProperty("worstOfDateMas", std::to_string(worstDate / kMas));
    std::printf("[ stars    ] worst difference to Skyfield: %.4f mas (ICRS axes), %.4f mas (true of date)\n",
                worstGcrs / kMas, worstDate / kMas);
}

// The same apparent places from many threads at once, bit for bit.
TEST_F(Stars, LookupsFromManyThreads)
{
    std::vector<PosCartesian<double, Km>> expected;
    for (const SkyfieldStarPlace& reference : skyfieldStarPlaces)
        expected.push_back(
            engine->getPos(kDate, Place(hip(reference.hip)), bcrf(NaifIdBody(399)), Km(), *apparent).getCartesianKm());
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int k = 0; k < 8; ++k)
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round)
                for (std::size_t i = 0; i < expected.size(); ++i) {
                    const PosCartesian<double, Km> p =
                        engine->getPos(kDate, Place(hip(skyfieldStarPlaces[i].hip)), bcrf(NaifIdBody(399)), Km(),
                                       *apparent)
                            .getCartesianKm();
                    if (p.x() != expected[i].x() || p.y() != expected[i].y() || p.z() != expected[i].z())
                        ++wrong;
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
} // namespace ambrix::test

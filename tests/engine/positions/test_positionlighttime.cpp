// The observed position with its own light time: the light time equals
// getLightTimeFrom's for bodies, is NaN where none is solved (a star, no
// light-time model), and the position is getPos's to the bit. The observed
// position with its astrometric one: both getPos's to the bit.
#include "positionsupport.h"

#include "base/starposdata.h"
#include "engine/position.h"

#include <cmath>
#include <memory>

namespace ambrix::test {
namespace {

using LonLat = PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>;

// The star engine with the apparent corrections, and the same engine's geometric models.
struct Engines {
    std::unique_ptr<Ambrix> engine = makeStarEngine();
    AppliedModel apparent = modelsOf(*engine, {"Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
                                               "Aberration-ProperDirection-Relativity1"});
    AppliedModel geometric = modelsOf(*engine);
};

class PositionLightTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_SHARED_DATA(hipparcosExcerpt());
        static Engines shared;
        engine = shared.engine.get();
        apparent = &shared.apparent;
        geometric = &shared.geometric;
    }
    Ambrix* engine = nullptr;
    const AppliedModel* apparent = nullptr;
    const AppliedModel* geometric = nullptr;
};

struct Case {
    const char* name;
    Place target;
    Observer observer;
    double dateFraction;
};

// Both typed forms give getPos's bits and getLightTimeFrom's light time.
TEST_F(PositionLightTime, BodiesTakeGetLightTimeFromsValue)
{
    const Place site(earthPlace<double>(-104.0, 25.0, 1.2));
    const Case cases[] = {
        {"Moon from the Earth's centre, true of date", Place(NaifIdBody(301)), Observer(NaifIdBody(399), TrueOfDate{}), 0.25},
        {"Sun from the Earth's centre, BCRF", Place(NaifIdBody(10)), Observer(NaifIdBody(399), BCRF{}), 0.5},
        {"Moon from a site, local", Place(NaifIdBody(301)), Observer(site, LocalCelestiodeticENU{}), 0.75},
        {"Mars from the Moon's centre", Place(NaifIdBody(499)), Observer(NaifIdBody(301), TrueOfDate{}), 0.125},
    };
    for (const Case& c : cases) {
        const JulianDay<double, TT> t({2460408.0, c.dateFraction}, TT());
        const ScalarQuantity<double, Second> expected =
            engine->getLightTimeFrom(t, c.target.getNaifIdBody(), c.observer, *apparent);
        PosCartesian<double, Km> xyz, plainXyz;
        LonLat dir, plainDir;
        ScalarQuantity<double, Second> fromXyz(0.0, Second()), fromDir(0.0, Second());
        getPosWithLightTime(*engine, t, c.target, c.observer, *apparent, xyz, fromXyz);
        getPosWithLightTime(*engine, t, c.target, c.observer, *apparent, dir, fromDir);
        engine->getPos(t, c.target, c.observer, *apparent, plainXyz);
        engine->getPos(t, c.target, c.observer, *apparent, plainDir);
        EXPECT_EQ(fromXyz.data(), expected.data()) << c.name;
        EXPECT_EQ(fromDir.data(), expected.data()) << c.name;
        EXPECT_GT(expected.data(), 1.0) << c.name;
        EXPECT_EQ(xyz.vector(), plainXyz.vector()) << c.name;
        EXPECT_EQ(dir.cvalue<0>(), plainDir.cvalue<0>()) << c.name;
        EXPECT_EQ(dir.cvalue<1>(), plainDir.cvalue<1>()) << c.name;
    }
}

// No light time is solved for a star or without a light-time model.
TEST_F(PositionLightTime, NaNWhereNoLightTimeIsSolved)
{
    const Observer earth(NaifIdBody(399), TrueOfDate{});
    const JulianDay<double, TT> t({2460408.0, 0.5}, TT());
    const struct {
        const char* name;
        Place target;
        const AppliedModel* models;
    } cases[] = {
        {"star with the apparent models", Place(StarPosData::decodeStar("HIP-677")), apparent},
        {"Moon without a light-time model", Place(NaifIdBody(301)), geometric},
    };
    for (const auto& c : cases) {
        LonLat dir, plain;
        ScalarQuantity<double, Second> lightTime(0.0, Second());
        getPosWithLightTime(*engine, t, c.target, earth, *c.models, dir, lightTime);
        engine->getPos(t, c.target, earth, *c.models, plain);
        EXPECT_TRUE(std::isnan(lightTime.data())) << c.name;
        EXPECT_EQ(dir.cvalue<0>(), plain.cvalue<0>()) << c.name;
        EXPECT_EQ(dir.cvalue<1>(), plain.cvalue<1>()) << c.name;
    }
}

// The astrometric position handed out beside the observed one is the
// astrometric models' own getPos to the bit, and the observed one getPos's
// (azimuth and elevation, and Cartesian):
// bodies near and far with light time, a star, no light-time model at all.
TEST_F(PositionLightTime, AstrometricBesideTheObservedIsTheAstrometricModelsOwn)
{
    using AzEl = PosDirLonLat<double, Radian, Radian, SpecializePosAzEl>;
    const Observer paris(Place(earthPlace<double>(2.3522, 48.8566, 0.0)), LocalCelestiodeticENU{});
    const Observer high(Place(earthPlace<double>(-104.0, 25.0, 1.2)), LocalCelestiodeticENU{});
    const struct {
        const char* name;
        Place target;
        Observer observer;
        const AppliedModel* models;
    } cases[] = {
        {"Sun from Paris", Place(NaifIdBody(10)), paris, apparent},
        {"Moon from Paris", Place(NaifIdBody(301)), paris, apparent},
        {"Mars from a high site", Place(NaifIdBody(499)), high, apparent},
        {"star from Paris", Place(StarPosData::decodeStar("HIP-677")), paris, apparent},
        {"Moon without a light-time model", Place(NaifIdBody(301)), high, geometric},
    };
    for (const auto& c : cases) {
        AppliedModel scratch;
        const AppliedModel& astrometricModels = c.models->astrometricModels(scratch);
        for (int k = 0; k < 40; ++k) {
            const JulianDay<double, TT> t({2460310.0 + 9 * k, 0.0123 * k}, TT());
            AzEl dir, plainDir;
            PosCartesian<double, Km> astrometric, plainAstrometric;
            getPosWithAstrometric(*engine, t, c.target, c.observer, *c.models, dir, astrometric);
            engine->getPos(t, c.target, c.observer, *c.models, plainDir);
            engine->getPos(t, c.target, c.observer, astrometricModels, plainAstrometric);
            ASSERT_EQ(dir.cvalue<0>(), plainDir.cvalue<0>()) << c.name << " " << k;
            ASSERT_EQ(dir.cvalue<1>(), plainDir.cvalue<1>()) << c.name << " " << k;
            ASSERT_EQ(astrometric.vector(), plainAstrometric.vector()) << c.name << " " << k;
            // The Cartesian form of the observed position beside the same astrometric one.
            PosCartesian<double, Km> cartesian, plainCartesian, astrometricToo;
            getPosWithAstrometric(*engine, t, c.target, c.observer, *c.models, cartesian, astrometricToo);
            engine->getPos(t, c.target, c.observer, *c.models, plainCartesian);
            ASSERT_EQ(cartesian.vector(), plainCartesian.vector()) << c.name << " " << k;
            ASSERT_EQ(astrometricToo.vector(), plainAstrometric.vector()) << c.name << " " << k;
        }
    }
}

// The Cartesian observed position beside its astrometric one, both getPos's
// to the bit, in frames with and without a rotation of date, from a body's
// centre and from a site.
TEST_F(PositionLightTime, CartesianBesideTheAstrometricInFramesOfDateAndFromCentres)
{
    const Observer site(Place(earthPlace<double>(-104.0, 25.0, 1.2)), LocalCelestiodeticENU{});
    const struct {
        const char* name;
        Place target;
        Observer observer;
        const AppliedModel* models;
    } cases[] = {
        {"Moon from the Earth's centre, BCRF", Place(NaifIdBody(301)), Observer(NaifIdBody(399), BCRF{}), apparent},
        {"Sun from the Earth's centre, BCRF", Place(NaifIdBody(10)), Observer(NaifIdBody(399), BCRF{}), apparent},
        {"Moon from the Earth's centre, true of date", Place(NaifIdBody(301)), Observer(NaifIdBody(399), TrueOfDate{}),
         apparent},
        {"Sun from the Earth's centre, Earth-fixed", Place(NaifIdBody(10)), Observer(NaifIdBody(399), BodyFixed{}),
         apparent},
        {"Mars from a site", Place(NaifIdBody(499)), site, apparent},
        {"Earth from the Sun's centre", Place(NaifIdBody(399)), Observer(NaifIdBody(10), BCRF{}), apparent},
        {"Moon without a light-time model", Place(NaifIdBody(301)), Observer(NaifIdBody(399), TrueOfDate{}),
         geometric},
    };
    for (const auto& c : cases) {
        AppliedModel scratch;
        const AppliedModel& astrometricModels = c.models->astrometricModels(scratch);
        for (int k = 0; k < 40; ++k) {
            const JulianDay<double, TT> t({2460310.0 + 9 * k, 0.0123 * k}, TT());
            PosCartesian<double, Km> observed, astrometric, plainObserved, plainAstrometric;
            getPosWithAstrometric(*engine, t, c.target, c.observer, *c.models, observed, astrometric);
            engine->getPos(t, c.target, c.observer, *c.models, plainObserved);
            engine->getPos(t, c.target, c.observer, astrometricModels, plainAstrometric);
            ASSERT_EQ(observed.vector(), plainObserved.vector()) << c.name << " " << k;
            ASSERT_EQ(astrometric.vector(), plainAstrometric.vector()) << c.name << " " << k;
        }
    }
}

} // namespace
} // namespace ambrix::test

// The observed position in Cartesian km with its astrometric one from the
// same light-time solution: both getPos's to the bit, in frames with and
// without a rotation of date, from a body's centre and from a site.
#include "positionsupport.h"

#include "engine/position.h"

#include <memory>

namespace ambrix::test {
namespace {

// The star engine with the apparent corrections, and the same engine's geometric models.
struct Engines {
    // Members are initialised in declaration order, so the engine must stay first: both model
    // lists below are built from it, and they are destroyed before it.
    std::unique_ptr<Ambrix> engine = makeStarEngine();
    AppliedModel apparent = modelsOf(*engine, {"Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
                                               "Aberration-ProperDirection-Relativity1"});
    AppliedModel geometric = modelsOf(*engine);
};

class PositionAstrometricKm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_SHARED_DATA(hipparcosExcerpt());
        // Built by the first SetUp that gets this far and kept until the program ends. The
        // fixture's pointers only borrow from it, so no test may delete them.
        static Engines shared;
        engine = shared.engine.get();
        apparent = &shared.apparent;
        geometric = &shared.geometric;
    }
    Ambrix* engine = nullptr;
    const AppliedModel* apparent = nullptr;
    const AppliedModel* geometric = nullptr;
};

TEST_F(PositionAstrometricKm, BothAreGetPossOwn)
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
        // The list is held by reference and may refer to scratch, so scratch has to outlive the
        // whole loop over dates.
        AppliedModel scratch;
        const AppliedModel& astrometricModels = c.models->astrometricModels(scratch);
        // Forty dates nine days apart: k = 39 gives 2460310 + 351 days and a fraction of 0.4797,
        // so the Moon goes round almost thirteen times and the time of day varies too.
        for (int k = 0; k < 40; ++k) {
            const JulianDay<double, TT> t({2460310.0 + 9 * k, 0.0123 * k}, TT());
            PosCartesian<double, Km> observed, astrometric, plainObserved, plainAstrometric;
            // One call fills both vectors; the two getPos calls after it recompute each alone,
            // with the full models and with the astrometric ones.
            getPosWithAstrometric(*engine, t, c.target, c.observer, *c.models, observed, astrometric);
            engine->getPos(t, c.target, c.observer, *c.models, plainObserved);
            engine->getPos(t, c.target, c.observer, astrometricModels, plainAstrometric);
            // Equality is exact, with no tolerance, and ASSERT ends the test at the first
            // mismatch. The printed k is enough to rebuild the date.
            ASSERT_EQ(observed.vector(), plainObserved.vector()) << c.name << " " << k;
            ASSERT_EQ(astrometric.vector(), plainAstrometric.vector()) << c.name << " " << k;
        }
    }
}

} // namespace
} // namespace ambrix::test

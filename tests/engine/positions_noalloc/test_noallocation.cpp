// Geometric positions allocate nothing per date for body centres and surface
// places: every allocation of this program is counted while the positions run
// (after one call on the thread, which sizes the buffer of its EOP requests).
#include "../positions/positionsupport.h"

#include "engine/init.h"

#include "countingallocator.h"

#include <cstdlib>

namespace ambrix::test {
namespace {

TEST(NoAllocation, GeometricPositionsOfBodiesAndSurfacePlaces)
{
    ASSERT_SHARED_DATA(de405Spk());
    init();
    const auto engine = makeEngine(true);
    const AppliedModel models = modelsOf(*engine);
    const Observer centre(NaifIdBody(399), BCRF{});
    const Observer surface(Place(earthPlace<double>(2.0, 48.0, 0.1)), BCRF{});
    const Place moon(NaifIdBody(301));
    double sum = 0;
    sum += engine->getPosGeometric(tdb(2451545.0, 0.0), moon, surface, Km(), models).x();
    const long before = allocations.load();
    for (int k = 0; k < 100; ++k) {
        const JulianDay<double, TDB> t = tdb(2451545.0 + k, 0.25);
        sum += engine->getPosGeometric(t, moon, centre, Km(), models).x();
        sum += engine->getPosGeometric(t, moon, surface, Km(), models).x();
        sum += engine->getPosGeometric(JulianDay<double, TT>({2451545.0 + k, 0.25}, TT()), moon, surface, Km(), models).y();
        sum += engine->getPos(JulianDay<double, TT>({2451545.0 + k, 0.25}, TT()), moon, surface, Km(), models)
                   .getCartesianKm()
                   .z();
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_TRUE(std::isfinite(sum));
}

} // namespace
} // namespace ambrix::test

// The light-time, deflection and aberration models allocate nothing per call:
// every allocation of this test program is counted while they run (after one
// call that lets the provider double fill its query counters).
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "engine/lightdeflection.h"
#include "engine/lighttimetravel.h"
#include "engine/properdirection.h"
#include "engine/refractionclosedforms.h"

#include "../linearephemeris.h"

#include "countingallocator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ambrix::test {
namespace {

// Runs the light-time, deflection, aberration and refraction models through one lambda and
// requires a second pass to leave the allocation count unchanged. The engine, the motions, the
// applied models and the input values are built beforehand, so that their allocations fall outside
// the measured pass. The lambda adds one component of each result to a sum, which is checked for
// finiteness at the end.
TEST(NoAllocation, LightTimeDeflectionAberrationAndRefraction)
{
    Ambrix engine;
    LinearEphemeris& provider = loadLinearEngine(engine, R"(, "Aberration-LightTime-Newton": {"maxIteration": 4,
        "tolerance": 1E-20}, "Aberration-LightDeflection-Relativity1": {}, "Aberration-ProperDirection-Relativity1": {},
        "Refraction-Radau": {"maxIteration": 10, "tolerance": 1E-3})");
    // Keys are NAIF codes. A position query for a body without an entry throws, except for the
    // barycentre, which at() puts at the origin.
    provider.bodies = {{10, {{1.0e5, -2.0e5, 0.0}, {0.01, 0.0, 0.0}}},
                       {399, {{1.2e8, 9.0e7, 3.9e7}, {-18.6, 21.4, 9.3}}},
                       {499, {{2.0e8, -1.0e8, -5.0e7}, {12.0, 20.0, 9.0}}}};
    const AppliedModel models(engine.getModels({"Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
                                                "Aberration-ProperDirection-Relativity1", "Refraction-Radau"}));
    const Observer observer(NaifIdBody(399), Frame(BCRF{}));
    const Observer local(NaifIdBody(399), Frame(LocalCelestiodeticENU{}));
    const Place mars(NaifIdBody(499));
    const JulianDay<double, TDB> date({2451600.0, 0.25}, TDB());
    // Mars minus Earth at t0, in x 2.0e8 - 1.2e8 = 8.0e7 km; it is not moved on to date, 55.25
    // days later.
    const PosCartesian<double, Km> p(8.0e7, -1.9e8, -8.9e7);
    auto run = [&] {
        double sum = models.lightTimeTravel->compute(date, mars, observer, engine, models,
                                                     LightTimeTravel::ObserverReceives).data();
        sum += models.lightTimeTravel->compute(date, mars, observer, engine, models, LightTimeTravel::TargetEmits).data();
        sum += models.lightDeflection->compute(date, p, mars, observer, engine, models).x();
        sum += models.properDirection->compute(date, p, observer, engine, models).y();
        sum += models.refraction->computeApparentFromTrue(ScalarQuantity<double, Radian>(1.2, Radian()), local, engine,
                                                          models)
                   .data();
        return sum;
    };
    run();
    // Read after the first pass, whose map insertions allocate; only the second run() lies between
    // the two loads.
    const long before = allocations.load();
    const double value = run();
    EXPECT_EQ(allocations.load() - before, 0);
    // A NaN or infinite term from one model would make the whole sum non-finite.
    EXPECT_TRUE(std::isfinite(value));
}

} // namespace
} // namespace ambrix::test

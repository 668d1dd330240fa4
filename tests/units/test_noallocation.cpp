// The successful conversions allocate nothing: every allocation of this test
// program is counted while a conversion runs.
#include "units/angle.h"
#include "base/distanceunit.h"
#include "units/convertunitdyntostatic.h"
#include "units/elapsedtime.h"

#include "countingallocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace ambrix {
namespace {

using E = Unit::eUnit;

// Covers conversions whose result is one number, from sources stored as a number, as whole and
// minutes, and as whole, minutes and seconds.
TEST(NoAllocation, ConversionsIntoDecimalUnits)
{
    const Angle<double> angles[] = {
        Angle<double>(1.25, UnitAngle(E::Rad)),
        Angle<double>(AngleXMSRaw(-10, -20, -30.5), UnitAngle(E::DMS180)),
        Angle<double>(AngleXMRaw(13, 30.0), UnitAngle(E::HM24)),
        Angle<double>(86400.0, UnitAngle(E::Second)),
    };
    // These targets store a plain number, so std::get<0> below cannot throw
    // std::bad_variant_access.
    const E targets[] = {E::Rad, E::Deg, E::Deg360, E::Deg180, E::Arcmin, E::Arcsec, E::Second, E::Hour, E::Hour24};
    double sum = 0;
    // Read after the arrays are built, so that their set-up stays out of the count.
    const long before = test::allocations.load();
    for (const auto& angle : angles) {
        for (E target : targets) {
            sum += std::get<0>(angle.convertTo(target).getValue());
            double out = 0;
            DegreeRaw<8> deg360;
            // Runs the path with a target unit fixed at compile time inside the same measured
            // window.
            convertUnitDynToStatic<double>(out, deg360, angle.getValue(), angle.getUnit());
            sum += out;
        }
    }
    const Angle<long double> wide(AngleXMSRaw(1, 2, 3.0), UnitAngle(E::HMS));
    sum += static_cast<double>(std::get<0>(wide.convertTo(E::Rad).getValue()));
    // Read before the assertions, which may allocate themselves.
    const long after = test::allocations.load();
    // The difference is compared because the program may have allocated before the window opened.
    EXPECT_EQ(after - before, 0);
    EXPECT_TRUE(std::isfinite(sum));
    // the counter sees allocations of this program
    std::vector<double> probe(100, sum);
    // Without this check a counter that never moved would pass the zero test above.
    EXPECT_GT(test::allocations.load(), after);
    EXPECT_EQ(probe[99], sum);
}

// Targets here mix storage forms, so the loops add up the variant index instead of a number: 0 for
// a number, 1 for whole and minutes, 2 with seconds.
TEST(NoAllocation, SexagesimalDurationAndDistanceConversions)
{
    const Angle<double> angles[] = {
        Angle<double>(1.25, UnitAngle(E::Rad)),
        Angle<double>(AngleXMSRaw(-10, -20, -30.5), UnitAngle(E::DMS180)),
        Angle<double>(AngleXMSRaw(25, 0, 0.0), UnitAngle(E::HMS)),
        Angle<double>(AngleXMRaw(13, 30.0), UnitAngle(E::HM24)),
        Angle<double>(AngleXMRaw(200, 30.0), UnitAngle(E::DM360)),
    };
    const E angleTargets[] = {E::DMS360, E::DMS180, E::HMS, E::HMS12, E::HMS24,
                              E::DM360,  E::DM180,  E::HM,  E::HM12,  E::HM24};
    const ElapsedTime<double> durations[] = {
        ElapsedTime<double>(90.0, UnitElapsedTime(E::Minute)),
        ElapsedTime<double>(1.5, UnitElapsedTime(E::Day)),
        ElapsedTime<double>(AngleXMSRaw(1, 30, 30.0), UnitElapsedTime(E::HMS)),
        ElapsedTime<double>(AngleXMRaw(2, 15.0), UnitElapsedTime(E::HM)),
    };
    const E durationTargets[] = {E::HMS, E::HM, E::Day, E::Hour, E::Minute, E::Second};
    long sum = 0;
    const long before = test::allocations.load();
    for (const auto& angle : angles)
        for (E target : angleTargets)
            sum += static_cast<long>(angle.convertTo(target).getValue().index());
    const Angle<long double> wide(-0.5L, UnitAngle(E::Deg));
    for (E target : angleTargets)
        sum += static_cast<long>(wide.convertTo(target).getValue().index());
    for (const auto& duration : durations)
        for (E target : durationTargets)
            sum += static_cast<long>(duration.convertTo(target).getValue().index());
    // Each comparison adds 0 or 1, which makes use of the converted distance.
    for (E from : {E::Km, E::AU, E::TenMm})
        for (E to : {E::Km, E::AU, E::TenMm})
            sum += convertDistanceUnit(1.0, UnitSignedDistance(from), to) > 0;
    const long after = test::allocations.load();
    EXPECT_EQ(after - before, 0);
    // Shows that the loops produced results: an HMS target alone adds 2.
    EXPECT_GT(sum, 0);
}

} // namespace
} // namespace ambrix

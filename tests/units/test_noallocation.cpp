// The successful conversions allocate nothing: every allocation of this test
// program is counted while a conversion runs.
#include "units/angle.h"
#include "units/convertunitdyntostatic.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> allocations{0};

// Kept out of line so that the compiler does not pair free with operator new.
[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }
} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }

namespace ambrix {
namespace {

using E = Unit::eUnit;

TEST(NoAllocation, ConversionsIntoDecimalUnits)
{
    const Angle<double> angles[] = {
        Angle<double>(1.25, UnitAngle(E::Rad)),
        Angle<double>(AngleXMSRaw(-10, -20, -30.5), UnitAngle(E::DMS180)),
        Angle<double>(AngleXMRaw(13, 30.0), UnitAngle(E::HM24)),
        Angle<double>(86400.0, UnitAngle(E::Second)),
    };
    const E targets[] = {E::Rad, E::Deg, E::Deg360, E::Deg180, E::Arcmin, E::Arcsec, E::Second, E::Hour, E::Hour24};
    double sum = 0;
    const long before = allocations.load();
    for (const auto& angle : angles) {
        for (E target : targets) {
            sum += std::get<0>(angle.convertTo(target).getValue());
            double out = 0;
            DegreeRaw<8> deg360;
            convertUnitDynToStatic<double>(out, deg360, angle.getValue(), angle.getUnit());
            sum += out;
        }
    }
    const Angle<long double> wide(AngleXMSRaw(1, 2, 3.0), UnitAngle(E::HMS));
    sum += static_cast<double>(std::get<0>(wide.convertTo(E::Rad).getValue()));
    const long after = allocations.load();
    EXPECT_EQ(after - before, 0);
    EXPECT_TRUE(std::isfinite(sum));
    // the counter sees allocations of this program
    std::vector<double> probe(100, sum);
    EXPECT_GT(allocations.load(), after);
    EXPECT_EQ(probe[99], sum);
}

} // namespace
} // namespace ambrix

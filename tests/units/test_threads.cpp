// Lookups and conversions share no state: many threads at once give the
// results of one thread.
#include "units/angle.h"
#include "units/unitbase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace ambrix {
namespace {

using E = Unit::eUnit;

TEST(Threads, LookupsAndConversionsRunConcurrently)
{
    const E targets[] = {E::Rad, E::Deg, E::Deg360, E::Deg180, E::Arcmin, E::Arcsec, E::Second, E::Hour, E::Hour24};
    const Angle<double> angle(AngleXMSRaw(-10, -30, -15.5), UnitAngle(E::DMS360));
    std::vector<double> expected;
    for (E target : targets)
        expected.push_back(std::get<0>(angle.convertTo(target).getValue()));

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                if (Unit::getUnitFromName("HMS12") != E::HMS12 || Unit::getUnitFromId(41) != "Kelvin")
                    ++mismatches;
                for (std::size_t k = 0; k < std::size(targets); ++k)
                    if (std::get<0>(angle.convertTo(targets[k]).getValue()) != expected[k])
                        ++mismatches;
                try {
                    Unit::getUnitFromName("nope");
                    ++mismatches;
                } catch (const std::runtime_error&) {
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
} // namespace ambrix

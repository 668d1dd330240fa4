// Lookups and conversions share no state: many threads at once give the
// results of one thread.
#include "units/angle.h"
#include "units/elapsedtime.h"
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
    // Each of these targets yields a plain number, which std::get<0> relies on.
    const E targets[] = {E::Rad, E::Deg, E::Deg360, E::Deg180, E::Arcmin, E::Arcsec, E::Second, E::Hour, E::Hour24};
    const Angle<double> angle(AngleXMSRaw(-10, -30, -15.5), UnitAngle(E::DMS360));
    // Filled before the first thread starts and only read afterwards, so the threads can share it
    // without a lock.
    std::vector<double> expected;
    for (E target : targets)
        expected.push_back(std::get<0>(angle.convertTo(target).getValue()));

    // The threads only count, and the one assertion is made after they have ended.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The lambda captures locals by reference, which holds because the threads are joined
        // before the function returns.
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                if (Unit::getUnitFromName("HMS12") != E::HMS12 || Unit::getUnitFromId(41) != "Kelvin")
                    ++mismatches;
                // Exact comparison is meant: the same conversion of the same value has to give the
                // same bits in each thread.
                for (std::size_t k = 0; k < std::size(targets); ++k)
                    if (std::get<0>(angle.convertTo(targets[k]).getValue()) != expected[k])
                        ++mismatches;
                // Runs the failing path concurrently too; a lookup that returns instead of
                // throwing counts as a mismatch.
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

TEST(Threads, SexagesimalAndDurationConversionsRunConcurrently)
{
    const E targets[] = {E::DMS360, E::DMS180, E::HMS, E::HMS12, E::HMS24, E::DM360, E::DM180, E::HM, E::HM12, E::HM24};
    const Angle<long double> angle(-1234.5678L, UnitAngle(E::Deg));
    const ElapsedTime<double> duration(1.2345678, UnitElapsedTime(E::Day));
    // Folds the fields into one number so that both forms fit the same list of expected values.
    auto fields = [](const Angle<long double>::value_type& v) {
        if (v.index() == 2)
            return std::get<2>(v).seconds + std::get<2>(v).minutes + std::get<2>(v).whole;
        return std::get<1>(v).minutes + std::get<1>(v).whole;
    };
    std::vector<double> expected;
    for (E target : targets)
        expected.push_back(fields(angle.convertTo(target).getValue()));
    // 1.2345678 days are 29 hours, 37 minutes and about 46.66 seconds; the threads compare the
    // fields themselves here, not a sum.
    const AngleXMSRaw expectedDuration = std::get<2>(duration.convertTo(E::HMS).getValue());

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                for (std::size_t k = 0; k < std::size(targets); ++k)
                    if (fields(angle.convertTo(targets[k]).getValue()) != expected[k])
                        ++mismatches;
                if (std::get<2>(duration.convertTo(E::HMS).getValue()) != expectedDuration)
                    ++mismatches;
            }
        });
    }
    // Joining first makes the final count complete and keeps the captured locals alive for as long
    // as they are used.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
} // namespace ambrix

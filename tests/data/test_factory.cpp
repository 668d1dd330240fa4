/*
 * Checks a registry that maps names to creator functions: a known name passes its arguments on to
 * the creator, and an unknown one raises an error listing the registered names in byte order. The
 * tests build their own small registry, whose creators return the number they were given, so a
 * result shows that the argument arrived.
 */
#include "data/factory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace ambrix {
namespace {

using Creator = std::function<std::shared_ptr<std::uint64_t>(std::uint64_t)>;
using Registry = Factory<std::shared_ptr<std::uint64_t>, Creator>;

Registry makeRegistry()
{
    Registry registry;
    // Registered out of byte order on purpose.
    for (const char* name : {"HIPPARCOS-311", "Lagrange", "GAIA-DR2-AUDELA", "HIP-Bayer-Flamsteed-IV27A"})
        registry.creators.emplace(name, [](std::uint64_t n) { return std::make_shared<std::uint64_t>(n); });
    return registry;
}

// Catches runtime_error, the type raised for an unknown key; other exceptions pass through and
// fail the test.
std::string errorOf(const Registry& registry, const std::string& key)
{
    try {
        registry.checkAndCreate("Unknown interpolation method", key, std::uint64_t{8});
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

TEST(Factory, CreatesWithTheArguments)
{
    const Registry registry = makeRegistry();
    EXPECT_EQ(*registry.checkAndCreate("prefix", "Lagrange", std::uint64_t{8}), 8u);
}

TEST(Factory, UnknownKeysListTheNamesInByteOrder)
{
    const Registry registry = makeRegistry();
    const std::string list =
        "[ 'GAIA-DR2-AUDELA', 'HIP-Bayer-Flamsteed-IV27A', 'HIPPARCOS-311', 'Lagrange' ]";
    EXPECT_EQ(errorOf(registry, "lagrange"),
              "Unknown interpolation method 'lagrange'. Possible values : " + list);
    EXPECT_EQ(errorOf(registry, ""), "Unknown interpolation method ''. Possible values : " + list);
    EXPECT_EQ(registry.creators.size(), 4u);
}

TEST(Factory, CreatorErrorsPassUnchanged)
{
    Registry registry;
    // Throws a logic_error, which is no runtime_error, so the test would notice if the registry
    // wrapped it in its own error.
    registry.creators.emplace("Bad", [](std::uint64_t) -> std::shared_ptr<std::uint64_t> {
        throw std::logic_error("creator failed");
    });
    EXPECT_THROW(registry.checkAndCreate("p", "Bad", std::uint64_t{1}), std::logic_error);
}

} // namespace
} // namespace ambrix

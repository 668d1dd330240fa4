// Paths to the shared reference data beside the checkout (../shared/data).
// A test that needs a file fails clearly when it is missing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ambrix::test {

inline std::string sharedDataPath(const std::string& relative)
{
    return (std::filesystem::path(AMBRIX_SHARED_DATA_DIR) / relative).string();
}

// Use as: ASSERT_SHARED_DATA(path) at the start of a test.
#define ASSERT_SHARED_DATA(path)                                                              \
    ASSERT_TRUE(std::filesystem::exists(path))                                                \
        << "reference data missing: " << (path)                                               \
        << " (the shared/ folder must lie beside the checkout)"

} // namespace ambrix::test

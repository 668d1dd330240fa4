// Comparisons with an independent reference package (PAL, Python's json,
// python3-jplephem, python3-gdal, python3-geojson and python3-shapely) that a
// machine may lack: without it the test is reported as skipped with a message,
// and fails instead under CI=true, where scripts/install-deps.sh has installed
// every such package.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace ambrix::test {

inline bool underContinuousIntegration()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::strcmp(ci, "true") == 0;
}

// Whether /usr/bin/python3 imports every module of the list ("json", "geojson, shapely").
inline bool pythonImports(const std::string& modules)
{
    return std::system(("/usr/bin/python3 -c 'import " + modules + "' >/dev/null 2>&1").c_str()) == 0;
}

} // namespace ambrix::test

// Ends the current test (a function returning void): skipped with the message,
// or failed with it under CI=true.
#define AMBRIX_SKIP_WITHOUT_REFERENCE(message)                                                              \
    do {                                                                                                     \
        if (::ambrix::test::underContinuousIntegration())                                                    \
            GTEST_FAIL() << message << " (CI=true: scripts/install-deps.sh installs it)";                    \
        GTEST_SKIP() << message;                                                                             \
    } while (false)

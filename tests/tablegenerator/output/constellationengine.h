// The engine of the constellation tests: the position engine's data with the
// Hipparcos excerpt and, unless left out, the shipped J2000 boundary file;
// light time by Newton's iteration.
#pragma once

#include "requestsupport.h"

#include <memory>
#include <string>

namespace ambrix::test {

inline std::string boundaryFile()
{
    return std::string(AMBRIX_SOURCE_DIR) + "/data/constellations/constellation_boundaries_vi49_j2000.dat";
}

inline std::unique_ptr<Ambrix> constellationEngine(bool prefetch, bool withBoundaries = true)
{
    std::string data = withProvider(
        dataSection(prefetch), R"("starcatalogprovider": {"HIPPARCOS-311": {"file": ")" + hipparcosExcerpt() + R"("}})");
    if (withBoundaries)
        data = withProvider(data, R"("constellationboundaryprovider": {"file": ")" + boundaryFile() + R"("})");
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText("{" + data + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": false},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184},
        "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-20}})"));
    return engine;
}

} // namespace ambrix::test

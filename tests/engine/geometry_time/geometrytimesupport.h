// The engine of the rotation-angle and orbital-element tests: the DE405 SPK
// with pck00010.tpc and the authored DE405 constants, the C04 Earth
// orientation parameters, the MPC observatory excerpt, the three IAU Earth
// models (with pole and offsets, which the angles here must ignore), UT1 from
// the C04 table or UT1 = TT - 69.184 s, and TT-TDB of SOFA or zero.
#pragma once

#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "engine/ambrix.h"
#include "exceptiontext.h"
#include "shareddata.h"
#include "suiteengines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {

inline std::string de405Spk() { return sharedDataPath("ephemeris/de405_1959_2060.bsp"); }
inline std::string c04File() { return sharedDataPath("eop/eopc04_IAU2000.62-now"); }

inline const char* kIAU2000A = "OrientationBody-Earth-IAU2000A";
inline const char* kIAU2000B = "OrientationBody-Earth-IAU2000B";
inline const char* kIAU2006A = "OrientationBody-Earth-IAU2006A";
inline const char* kUT1C04 = "TimeScale-UT1mTT-EOPUT1mUTC";
inline const char* kUT1Fixed = "TimeScale-UT1mTT-FixedDifference";
inline const char* kTDBZero = "TimeScale-GeocentricTTmTDB-Zero";
inline const char* kTDBSofa = "TimeScale-GeocentricTTmTDB-SOFA";

// prefetch true engages the parallel switch (the provider is then thread-safe).
inline std::unique_ptr<Ambrix> makeGeometryTimeEngine(bool prefetch = true)
{
    const std::string constants = std::string(AMBRIX_SOURCE_DIR) + "/data/spice/de405_constants.tpc";
    const std::string json = R"({"data": {"tabulixprovider": {"prefetch": )" + std::string(prefetch ? "true" : "false") +
                             R"(, "files": [")" + de405Spk() + R"(", ")" + sharedDataPath("spice/pck00010.tpc") +
                             R"(", ")" + constants + R"("], "planetcenter": []},
        "eopprovider": {"fileSolution": ")" + c04File() +
                             R"(", "filePrediction": "", "interpolationPoints": 4, "interpolationMethod": "Lagrange"},
        "observatorycodeprovider": {"file": ")" +
                             sharedDataPath("observatories/mpc_obscodes_excerpt.json") + R"(", "format": "MPCjson"}},
        "OrientationBody-Earth-IAU2000A": {"polarMotion": true, "celestialPoleOffset": true},
        "OrientationBody-Earth-IAU2000B": {"polarMotion": true, "celestialPoleOffset": true},
        "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": true},
        "TimeScale-UT1mTT-EOPUT1mUTC": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184},
        "TimeScale-GeocentricTTmTDB-Zero": {},
        "TimeScale-GeocentricTTmTDB-SOFA": {}})";
    ConfigReader reader;
    std::istringstream stream(json);
    stream >> reader;
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(reader);
    return engine;
}

inline AppliedModel modelsOf(const Ambrix& engine, const std::vector<std::string>& names)
{
    return AppliedModel(engine.getModels(names));
}

// The engine of makeGeometryTimeEngine, or none without the DE405 SPK (and,
// with NeedsC04, the C04 table).
template <bool NeedsC04>
std::unique_ptr<Ambrix> makeWithItsFiles(bool parallel)
{
    if (!std::filesystem::exists(de405Spk()) || (NeedsC04 && !std::filesystem::exists(c04File())))
        return nullptr;
    return makeGeometryTimeEngine(parallel);
}

// A suite sharing an engine with the parallel switch on (engine) and one with
// it off (sequential); a test without the files fails, naming the missing file.
template <bool NeedsC04>
class GeometryTimeEngines : public SuiteEngines<makeWithItsFiles<NeedsC04>> {
protected:
    void SetUp() override
    {
        ASSERT_SHARED_DATA(de405Spk());
        if constexpr (NeedsC04) {
            ASSERT_SHARED_DATA(c04File());
        }
        engine = this->parallel;
    }

    Ambrix* engine = nullptr;
};

} // namespace ambrix::test

// The engine and requests of the elongation and residual tests on the DE405
// data, and the runner of the Python references they compare with at test time.
#pragma once

#include "requestsupport.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ambrix::test {

// Light time, deflection by the Sun, aberration and a refraction model; the
// Earth's orientation without pole offsets or polar motion (dates before the
// C04 series too), UT1 = TT - 69.184 s unless the EOP series is asked for.
// The engine's parallel switch is on with a prefetched (thread-safe) provider.
inline std::unique_ptr<Ambrix> makeElongationEngine(bool parallel = true)
{
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText("{" + dataSection(parallel) + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": false},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184},
        "TimeScale-UT1mTT-EOPUT1mUTC": {},
        "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-20},
        "Aberration-LightDeflection-Relativity1": {},
        "Aberration-ProperDirection-Relativity1": {},
        "Refraction-SOFA": {"maxIteration": 30, "tolerance": 1E-7, "temperature": 15, "pressure": 1013.25,
            "relativeHumidity": 0.8, "waveLength": 0.55}})"));
    return engine;
}

inline const char* const kApparentModels = R"(["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
    "TimeScale-UT1mTT-FixedDifference", "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
    "Aberration-ProperDirection-Relativity1"])";

// One table part of a body (or of the stars, when target starts with
// "HIP-") at the TT Julian days given, the outputs a JSON member list.
inline std::string partRequest(const std::string& target, const std::vector<double>& dates, const std::string& frame,
                               const std::string& observer, const std::string& outputs,
                               const std::string& models = kApparentModels)
{
    const bool star = target.rfind("HIP-", 0) == 0;
    return R"({"defaultModels": )" + models + R"(, "aliasModels": {},
        "setDate": {"value": [)" + jsonDates(dates) + R"(], "unit": "JD", "timescale": "TT"},
        "outputFormat": {"date": "JD"},
        "table": {")" + (star ? "starid" : "id") + R"(": [)" + (star ? "\"" + target + "\"" : target) +
           R"(], "content": [{"frame": ")" + frame + R"(", "observer": )" + observer + R"(, "output": [)" + outputs +
           "]}]}}";
}

// Whether /usr/bin/python3 imports the modules (a space-separated list).
inline bool pythonHas(const std::string& modules)
{
    std::string imports;
    for (std::size_t start = 0; start < modules.size();) {
        const std::size_t end = std::min(modules.find(' ', start), modules.size());
        imports += (imports.empty() ? "import " : "; import ") + modules.substr(start, end - start);
        start = end + 1;
    }
    return std::system(("/usr/bin/python3 -c '" + imports + "' >/dev/null 2>&1").c_str()) == 0;
}

// The standard output of a command; empty when it fails.
inline std::string commandOutput(const std::string& command)
{
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "";
    std::string text;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    return pclose(pipe) == 0 ? text : "";
}

inline std::string referenceScript(const std::string& name)
{
    return std::string(AMBRIX_SOURCE_DIR) + "/tests/tablegenerator/output/reference/" + name;
}

} // namespace ambrix::test

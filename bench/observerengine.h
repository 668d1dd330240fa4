// The engine of the observer-table benchmarks: the DE405 SPK in memory with
// the PCK and DE405 constants, the EOP solution, the IAU 2006/2000A Earth
// orientation with polar motion and pole offsets, the SOFA time scales, light
// time, deflection, proper direction and the SOFA refraction; made once.
#pragma once

#include "config/configreader.h"
#include "engine/ambrix.h"
#include "engine/init.h"

#include <memory>
#include <sstream>
#include <string>

namespace ambrix::bench {

inline std::string data(const std::string& relative) { return std::string(AMBRIX_SHARED_DATA_DIR) + "/" + relative; }

inline ConfigReader readerOf(const std::string& text)
{
    ConfigReader reader;
    std::istringstream stream(text);
    stream >> reader;
    return reader;
}

inline Ambrix& observerEngine()
{
    static std::unique_ptr<Ambrix> e = [] {
        init();
        auto made = std::make_unique<Ambrix>();
        made->loadConfig(readerOf(R"({"data": {"tabulixprovider": {"prefetch": true, "files": [")" +
                                  data("ephemeris/de405_1959_2060.bsp") + R"(", ")" + data("spice/pck00010.tpc") +
                                  R"(", ")" + std::string(AMBRIX_SOURCE_DIR) + R"(/data/spice/de405_constants.tpc"],
                                  "planetcenter": []},
            "eopprovider": {"fileSolution": ")" + data("eop/eopc04_IAU2000.62-now") +
                                  R"(", "filePrediction": "", "interpolationPoints": 4, "interpolationMethod": "Lagrange"}},
            "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": true},
            "TimeScale-GeocentricTTmTDB-SOFA": {},
            "TimeScale-UT1mTT-EOPUT1mUTC": {},
            "TimeScale-TAImUTC-SOFA": {},
            "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-12},
            "Aberration-LightDeflection-Relativity1": {},
            "Aberration-ProperDirection-Relativity1": {},
            "Refraction-SOFA": {"maxIteration": 10, "tolerance": 1E-3, "temperature": 10, "pressure": 1010,
                "relativeHumidity": 0.5, "waveLength": 0.55}})"));
        return made;
    }();
    return *e;
}

} // namespace ambrix::bench

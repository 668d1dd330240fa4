// The engine of the observer-table benchmarks: the DE405 SPK in memory with
// the PCK and DE405 constants, the EOP solution, the IAU 2006/2000A Earth
// orientation with polar motion and pole offsets, the SOFA time scales, light
// time, deflection, proper direction and the SOFA refraction; made once.
#pragma once

#include "benchengine.h"

#include <memory>
#include <string>

namespace ambrix::bench {

inline Ambrix& observerEngine()
{
    static std::unique_ptr<Ambrix> e = [] {
        return makeEngine(R"({"data": {"tabulixprovider": {"prefetch": true, )" + de405Files() + R"(,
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
                "relativeHumidity": 0.5, "waveLength": 0.55}})");
    }();
    return *e;
}

} // namespace ambrix::bench

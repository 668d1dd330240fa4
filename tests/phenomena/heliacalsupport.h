// The engine of the heliacal tests: the geometry tests' DE405 engine (light
// time, deflection, aberration, "Refraction-Bennett-G", IAU 2006A) with the
// magnitude models, "AirMass-Pickering2002", the two photometric visibility
// criteria, "RiseSet-SearchZero" and "HeliacalRiseSet-Gadre2008"; the Swiss
// Ephemeris reference events of reference/make_heliacal_references.c.
#pragma once

#include "../engine/geometry/geometrysupport.h"
#include "eventenginesupport.h"
#include "phenomena/heliacalphenomena.h"

#include <memory>
#include <string>
#include <vector>

namespace ambrix::test {

inline std::unique_ptr<Ambrix> makeHeliacalEngine(bool parallel)
{
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText("{" + geometryDataSection(parallel) + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": true},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184})" + kGeometryModels + R"(,
        "Magnitude-AstronomicalAlmanac-2013": {}, "Magnitude-Allen-1976": {},
        "AirMass-Pickering2002": {},
        "Visibility-Belokrylov2011": {"extinctionCoefficient": 0.25},
        "Visibility-Schaefer1993": {"relativeHumidity": 0.4, "bCity": 0},
        "RiseSet-SearchZero": {},
        "HeliacalRiseSet-Gadre2008": {}})"));
    return engine;
}

inline const char* kBelokrylov = "Visibility-Belokrylov2011";
inline const char* kSchaefer = "Visibility-Schaefer1993";

// The apparent-place models, refraction, the magnitudes, the air mass, the
// rise/set and heliacal models and the given criterion.
inline AppliedModel heliacalModels(const Ambrix& engine, const std::string& criterion)
{
    return geometryModels(engine, {kLightTime, kDeflection, kAberration, "Refraction-Bennett-G",
                                   "SubSolarPoint-Center", "SubObserverPoint-Center", "Magnitude-AstronomicalAlmanac-2013", "Magnitude-Allen-1976",
                                   "AirMass-Pickering2002", "RiseSet-SearchZero", "HeliacalRiseSet-Gadre2008",
                                   criterion});
}

inline Observer berlinObserver()
{
    return Observer(Place(earthPlace<double>(13.4, 52.5, 0.0)), Frame(LocalCelestiodeticENU{}));
}

struct SweHeliacalEvent {
    int body;
    int kind; // 0 morning first, 3 evening last
    double whole, fraction;
};

// swe_heliacal_ut at 52.5N 13.4E, 2000-2009 (reference/).
inline const std::vector<SweHeliacalEvent> kSweHeliacal{
#include "reference/heliacalreference.inc"
};

} // namespace ambrix::test

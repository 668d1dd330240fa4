// The engine of the geometry tests: the position tests' engine (DE405, pck00010,
// C04, IAU 2006A with pole and offsets, SOFA TT-TDB) with the lunar binary PCK
// and a ring constant added, and the light-time, deflection, aberration,
// refraction, sub-point, equation-of-time and body-orientation models.
#pragma once

#include "../positions/positionsupport.h"
#include "suiteengines.h"

#include <erfa.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace ambrix::test {

constexpr double kMas = 4.84813681109536e-9; // radians

inline std::string lunarPck() { return sharedDataPath("spice/lunar_de403s_pa_v0.bpc"); }
inline std::string ringFixture() { return std::string(AMBRIX_SOURCE_DIR) + "/tests/engine/geometry/ringfixture.tpc"; }

inline const char* kGeometryModels = R"(,
    "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-20},
    "Aberration-LightDeflection-Relativity1": {},
    "Aberration-ProperDirection-Relativity1": {},
    "Refraction-Bennett-G": {"maxIteration": 10, "tolerance": 1},
    "SubSolarPoint-Center": {},
    "SubObserverPoint-Center": {},
    "EquationOfTime-Hughes1989": {},
    "OrientationBody-Tabulixprovider": {},
    "OrientationBody-Collection": {"list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}],
                                   "default": "OrientationBody-Tabulixprovider"})";

inline const char* kLightTime = "Aberration-LightTime-Newton";
inline const char* kDeflection = "Aberration-LightDeflection-Relativity1";
inline const char* kAberration = "Aberration-ProperDirection-Relativity1";
inline const char* kRefraction = "Refraction-Bennett-G";
inline const char* kCollection = "OrientationBody-Collection";

// DE405 has the Jupiter and Saturn system barycentres only: the planets are
// answered by their barycentres.
// The data section of the position tests with the lunar binary PCK and the
// ring constant, the planets answered by their barycentres.
inline std::string geometryDataSection(bool parallel)
{
    std::string data = dataSection(parallel, {lunarPck(), ringFixture()});
    const std::string none = R"("planetcenter": [])";
    const std::size_t at = data.find(none);
    if (at != std::string::npos)
        data.replace(at, none.size(),
                     R"("planetcenter": [{"planet": 599, "barycenter": 5, "satellites": [], "fallbackBarycenter": true},
                                         {"planet": 699, "barycenter": 6, "satellites": [], "fallbackBarycenter": true}])");
    return data;
}

inline std::unique_ptr<Ambrix> makeGeometryEngine(bool parallel)
{
    const std::string data = geometryDataSection(parallel);
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText("{" + data + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": true},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184})" + kGeometryModels + "}"));
    return engine;
}

// The TT-TDB and UT1 models with the body-orientation collection (the Earth by
// IAU 2006A, every other body by the ephemeris files) and the given models.
inline AppliedModel geometryModels(const Ambrix& engine, std::vector<std::string> names = {})
{
    names.insert(names.begin(), {kCollection, kTTmTDB, kUT1mTT});
    return AppliedModel(engine.getModels(names));
}

// A figure for RecordProperty, three significant digits.
inline std::string formatted(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

inline JulianDay<double, TT> tt(double whole, double fraction) { return JulianDay<double, TT>({whole, fraction}, TT()); }

// Right ascension and declination (rad) of a vector.
inline void raDec(const PosCartesian<double, Km>& p, double& ra, double& dec)
{
    double v[3] = {p.x(), p.y(), p.z()};
    eraC2s(v, &ra, &dec);
}

// The unit vector of the IAU pole of right ascension ra0 + ra1 T and
// declination dec0 + dec1 T (degrees, T in Julian centuries of TDB from J2000).
inline void iauPole(double ra0, double ra1, double dec0, double dec1, const JulianDay<double, TDB>& date, double& ra,
                    double& dec)
{
    const double T = ((date.date1() - 2451545.0) + date.date2()) / 36525.0;
    ra = (ra0 + ra1 * T) * (M_PI / 180);
    dec = (dec0 + dec1 * T) * (M_PI / 180);
}

} // namespace ambrix::test

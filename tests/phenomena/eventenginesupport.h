// The engine of the phenomenon tests: the position tests' engine (DE405,
// pck00010, the authored DE405 constants, C04, IAU 2006A with pole and
// offsets, SOFA TT-TDB) with light time, deflection, aberration and the
// body-orientation collection (the Earth by IAU 2006A, the other bodies by
// the ephemeris files); and the Skyfield reference dates.
#pragma once

#include "../engine/positions/positionsupport.h"
#include "suiteengines.h"

#include <memory>
#include <string>
#include <vector>

namespace ambrix::test {

inline std::unique_ptr<Ambrix> makeEventEngine(bool parallel)
{
    return makeEngine(parallel, kApparentCorrections + kOrientationCollection);
}

// The TT-TDB, UT1 and orientation models with the three apparent-direction
// corrections, or without the aberration model.
inline AppliedModel eventModels(const Ambrix& engine, bool aberration = true)
{
    std::vector<std::string> names{"OrientationBody-Collection", kTTmTDB, kUT1mTT, "Aberration-LightTime-Newton",
                                   "Aberration-LightDeflection-Relativity1"};
    if (aberration)
        names.push_back("Aberration-ProperDirection-Relativity1");
    return AppliedModel(engine.getModels(names));
}

struct ReferenceEvent {
    double whole, fraction;
    int kind;
};

// Skyfield's almanac.moon_phases and almanac.seasons, 1960-2059 (reference/).
inline const std::vector<ReferenceEvent> kSkyfieldMoonPhases{
#include "reference/moonphasesreference.inc"
};
inline const std::vector<ReferenceEvent> kSkyfieldSeasons{
#include "reference/seasonsreference.inc"
};

inline JulianDay<double, TT> ttDay(double whole, double fraction) { return JulianDay<double, TT>({whole, fraction}, TT()); }
// 1960-01-01, 2000-01-01, 2010-01-01 and 2060-01-01 00:00 TT.
inline const JulianDay<double, TT> k1960 = ttDay(2436934.0, 0.5);
inline const JulianDay<double, TT> k2000 = ttDay(2451544.0, 0.5);
inline const JulianDay<double, TT> k2010 = ttDay(2455197.0, 0.5);
inline const JulianDay<double, TT> k2060 = ttDay(2473459.0, 0.5);
// 0.1 s in days.
inline const ScalarQuantity<double, Day> kTenthOfSecond(0.1 / 86400.0, Day());

// Seconds between two dates.
inline double secondsBetween(const JulianDay<double, TT>& a, const JulianDay<double, TT>& b)
{
    return 86400.0 * (a - b).data();
}

} // namespace ambrix::test

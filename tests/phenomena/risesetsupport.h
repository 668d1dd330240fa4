// The engine of the rise, set, twilight and transit tests: the event engine
// (DE405, light time, deflection, aberration, IAU 2006A with C04, the
// Hipparcos excerpt as star catalogue) with
// "Refraction-Nautical", the three rise/set and two transit models; the
// Skyfield reference events of reference/make_riseset_references.py.
#pragma once

#include "eventenginesupport.h"
#include "phenomena/phenomenastatus.h"

#include <memory>
#include <string>
#include <vector>

namespace ambrix::test {

// The engine with more configuration members (a list starting with a comma).
inline std::unique_ptr<Ambrix> makeRiseSetEngineWith(bool parallel, const std::string& more)
{
    // A star catalogue provider computes the positions of stars given by their records.
    return makeEngineWithData(starDataSection(parallel), kApparentCorrections + kOrientationCollection + R"(,
        "Refraction-Nautical": {"maxIteration": 10, "tolerance": 1},
        "Refraction-Radau": {"maxIteration": 10, "tolerance": 1},
        "Refraction-SOFA": {"maxIteration": 10, "tolerance": 1, "temperature": 10.0, "pressure": 1010.0,
                            "relativeHumidity": 0.5, "waveLength": 0.55},
        "RiseSet-SearchZero": {}, "RiseSet-Cache": {}, "RiseSet-FixedSize": {"apparentRadii": {"10": 16, "301": 15.5}},
        "Transit-SearchZero": {}, "Transit-Recurrence": {})" + more);
}

inline std::unique_ptr<Ambrix> makeRiseSetEngine(bool parallel) { return makeRiseSetEngineWith(parallel, ""); }

// The event models plus the named rise/set, transit and refraction models
// (an empty name leaves the family out).
inline AppliedModel riseSetModels(const Ambrix& engine, const std::string& riseSet,
                                  const std::string& refraction = "Refraction-Nautical",
                                  const std::string& transit = "Transit-SearchZero")
{
    std::vector<std::string> names{"OrientationBody-Collection", kTTmTDB, kUT1mTT, "Aberration-LightTime-Newton",
                                   "Aberration-LightDeflection-Relativity1", "Aberration-ProperDirection-Relativity1"};
    for (const std::string& name : {riseSet, refraction, transit})
        if (!name.empty())
            names.push_back(name);
    return AppliedModel(engine.getModels(names));
}

inline Observer surfaceObserver(double lonDeg, double latDeg)
{
    return Observer(Place(earthPlace<double>(lonDeg, latDeg, 0.0)), Frame(LocalCelestiodeticENU{}));
}

struct ReferenceCaseEvent {
    int group;
    double whole, fraction;
    int kind;
};

// Skyfield's upper-limb risings and settings of 2021 (group: the case), the
// twilights at 52.5N 13.4E and the meridian transits there (group: the body,
// 0 for Sirius).
inline const std::vector<ReferenceCaseEvent> kSkyfieldRiseSet{
#include "reference/risesetreference.inc"
};
inline const std::vector<ReferenceEvent> kSkyfieldTwilights{
#include "reference/twilightreference.inc"
};
inline const std::vector<ReferenceCaseEvent> kSkyfieldTransits{
#include "reference/transitreference.inc"
};

// 2021-01-01 and 2022-01-01 00:00 TT.
inline const JulianDay<double, TT> k2021 = ttDay(2459215.0, 0.5);
inline const JulianDay<double, TT> k2022 = ttDay(2459580.0, 0.5);

} // namespace ambrix::test

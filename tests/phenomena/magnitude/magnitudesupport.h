// The engine of the magnitude tests: the geometry tests' DE405 engine (light
// time, deflection, aberration, sub-points, body orientation) with the five
// library magnitude models and two test models: "Magnitude-Test-Mars" (the
// Moon seen from the centre of Mars, always 42) and "Magnitude-Test-Sun"
// (the standard evaluation of a zero law for the Sun, seen from the Earth).
#pragma once

#include "../../engine/geometry/geometrysupport.h"
#include "phenomena/magnitude.h"

#include <memory>
#include <string>
#include <vector>

namespace ambrix::test {

class MagnitudeMarsDouble : public MagnitudeMap {
public:
    double computeApparent(JulianDay<double, TT>, NaifIdBody, Observer, Ambrix&, const AppliedModel&) const override
    {
        return 42;
    }

protected:
    void fillMap(std::map<int, MagnitudeLaw>&) override
    {
        addValidTarget(301);
        addValidObserver({499});
    }
};

class MagnitudeSunDouble : public MagnitudeMap {
protected:
    void fillMap(std::map<int, MagnitudeLaw>&) override
    {
        addValidTargetCoeff<1>(10, {0.0});
        addValidObserver({399});
    }
};

inline const char* kAlmanac = "Magnitude-AstronomicalAlmanac-2013";
inline const char* kMallama = "Magnitude-Mallama-2018";
inline const char* kLiu = "Magnitude-Liu-2023";
inline const char* kAllen = "Magnitude-Allen-1976";
inline const char* kTabulix = "Magnitude-Tabulixprovider";

inline const char* kMagnitudeModels = R"(,
    "Magnitude-AstronomicalAlmanac-2013": {},
    "Magnitude-Mallama-2018": {},
    "Magnitude-Liu-2023": {},
    "Magnitude-Allen-1976": {},
    "Magnitude-Tabulixprovider": {"equationH": ["BODY{id}_MAG_H"], "equationMeanOpposition": ["BODY{id}_MAG_MO"],
                                  "equationSumTerms": ["BODY{id}_MAG_COMET_M1"], "equationHG": ["BODY{id}_MAG_HG"]},
    "Magnitude-Test-Mars": {},
    "Magnitude-Test-Sun": {})";

inline std::unique_ptr<Ambrix> makeMagnitudeEngine(bool parallel)
{
    const std::string data = geometryDataSection(parallel);
    auto engine = std::make_unique<Ambrix>();
    engine->checkInModel<MagnitudeMarsDouble>("Magnitude-Test-Mars");
    engine->checkInModel<MagnitudeSunDouble>("Magnitude-Test-Sun");
    engine->loadConfig(readerOfText("{" + data + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": true},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184})" +
                                    kGeometryModels + kMagnitudeModels + "}"));
    return engine;
}

// The time models, the body orientations and the sub-point models, then names.
inline AppliedModel magnitudeModels(const Ambrix& engine, std::vector<std::string> names)
{
    names.insert(names.begin(), {"SubObserverPoint-Center", "SubSolarPoint-Center"});
    return geometryModels(engine, std::move(names));
}

inline const Magnitude& magnitudeModel(const Ambrix& engine, const std::string& name)
{
    return dynamic_cast<const Magnitude&>(*engine.getModel(name).get());
}

} // namespace ambrix::test

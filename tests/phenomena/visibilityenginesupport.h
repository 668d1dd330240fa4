// The engine of the visibility comparisons with independent references: the
// geometry tests' DE405 engine (light time, deflection, aberration, body
// orientation, TT - UT1 fixed at 69.184 s) with the Almanac and Allen
// magnitude laws, SOFA refraction at 1013.25 hPa, 15 degrees C and 40 %, the
// nautical refraction (34' at the horizon) for the rise/set searches,
// "AirMass-Pickering2002", "RiseSet-SearchZero" and the six visibility
// criteria; the observer at 52.5 N 13.4 E; Sirius as star data.
#pragma once

#include "../engine/geometry/geometrysupport.h"
#include "base/starposdata.h"

#include <memory>
#include <string>
#include <vector>

namespace ambrix::test {

inline std::unique_ptr<Ambrix> makeVisibilityEngine(bool parallel)
{
    auto engine = std::make_unique<Ambrix>();
    // A star catalogue provider computes the positions of stars given by their records.
    const std::string data = withProvider(geometryDataSection(parallel), R"("starcatalogprovider": {"HIPPARCOS-311": {"file": ")" +
                                                                             hipparcosExcerpt() + R"("}})");
    engine->loadConfig(readerOfText("{" + data + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": true},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184})" + kGeometryModels + R"(,
        "Magnitude-AstronomicalAlmanac-2013": {},
        "Magnitude-Allen-1976": {},
        "Refraction-SOFA": {"maxIteration": 10, "tolerance": 1, "temperature": 15.0, "pressure": 1013.25,
                            "relativeHumidity": 0.4, "waveLength": 0.55},
        "Refraction-Nautical": {"maxIteration": 10, "tolerance": 1},
        "AirMass-Pickering2002": {},
        "RiseSet-SearchZero": {},
        "Visibility-MagnitudeArcusVisionis": {"arcusVisionis": [-2.47, -1.23], "minimalElevation": 0},
        "Visibility-FixedArcusVisionis": {"arcusVisionis": {"299": 6}, "default": 8, "minimalElevation": 0,
                                          "minimalElongation": 10},
        "Visibility-Elongation": {"elongationCriterion": {}, "default": 10, "minimalElevation": 0},
        "Visibility-Time": {"accuracy": 1, "delayCriterion": {}, "default": 15},
        "Visibility-Belokrylov2011": {"extinctionCoefficient": 0.25},
        "Visibility-Schaefer1993": {"relativeHumidity": 0.4, "bCity": 0}})"));
    return engine;
}

// The airless apparent models with the magnitude laws (Allen tried first,
// for the Moon), the rise/set model and, when given, a visibility criterion
// and further models.
inline AppliedModel visibilityModels(const Ambrix& engine, const std::string& criterion,
                                     std::vector<std::string> more = {})
{
    std::vector<std::string> names{kLightTime,
                                   kDeflection,
                                   kAberration,
                                   "SubSolarPoint-Center",
                                   "SubObserverPoint-Center",
                                   "Magnitude-AstronomicalAlmanac-2013",
                                   "Magnitude-Allen-1976",
                                   "RiseSet-SearchZero"};
    if (!criterion.empty())
        names.push_back(criterion);
    names.insert(names.end(), more.begin(), more.end());
    return geometryModels(engine, names);
}

inline Observer berlinSurface()
{
    return Observer(Place(earthPlace<double>(13.4, 52.5, 0.0)), Frame(LocalCelestiodeticENU{}));
}

// Sirius: ICRS 6h45m08.91728s -16d42'58.0171", no proper motion, magnitude -1.46.
inline Place siriusData()
{
    StarPosData star;
    const double hour = 3.141592653589793 / 12, degree = 3.141592653589793 / 180;
    star.rightAscension = ScalarQuantity<double, Radian>((6 + 45.0 / 60 + 8.91728 / 3600) * hour, Radian());
    star.declination = ScalarQuantity<double, Radian>(-(16 + 42.0 / 60 + 58.0171 / 3600) * degree, Radian());
    star.properMotionRA = ScalarQuantity<double, Radian>(0.0, Radian());
    star.properMotionDec = ScalarQuantity<double, Radian>(0.0, Radian());
    star.magnitude = -1.46;
    return Place(star);
}

// The target of a reference row: a NAIF code, 0 for Sirius.
inline Place referenceTarget(int code) { return code == 0 ? siriusData() : Place(NaifIdBody(code)); }

// 2021-01-01 00:00 TT plus minutes.
inline JulianDay<double, TT> in2021(double minutes)
{
    return JulianDay<double, TT>({2459215.0, 0.5}, TT()) + ScalarQuantity<double, Minute>(minutes, Minute());
}

} // namespace ambrix::test

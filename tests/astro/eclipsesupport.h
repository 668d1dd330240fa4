// The engine of the eclipse tests: DE405, pck00010, the authored constants,
// C04, IAU 2006A without polar motion and pole offsets, SOFA TT-TDB, UT1 - TT fixed at -69.184 s, the apparent
// corrections and the body orientations of the ephemeris files, with both
// centre-of-mass Moon models and, when a kernel holding the vector is given,
// the solar-eclipse centre-of-figure model.
#pragma once

#include "../engine/positions/positionsupport.h"
#include "../support/suiteengines.h"
#include "astro/solareclipse/eclipselinerecords.h"
#include "astro/solareclipse/eclipsesearchsteps.h"
#include "base/starposdata.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::test {

inline const std::string kEclipseCorrections = kApparentCorrections + kOrientationCollection + R"(,
        "SolarEclipse-VRTA2021-CenterOfMass": {},
        "Occultation-VRTA2021-CenterOfMass": {},
        "SolarEclipse-VRTA2021-CenterOfFigure": {"COMCOFMoonVectorName": "BODY301_VECTOR_COM_COF"})";

// Without polar motion and pole offsets (as the Skyfield references). The
// parallel switch follows the provider's prefetch (off without it).
inline std::unique_ptr<Ambrix> makeEclipseEngine(const std::vector<std::string>& extraFiles = {}, bool prefetch = true)
{
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText("{" + dataSection(prefetch, extraFiles) + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": false},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184})" + kEclipseCorrections + "}"));
    return engine;
}

inline std::unique_ptr<Ambrix> makeDefaultEclipseEngine() { return makeEclipseEngine(); }

// The applied models with the Moon-centre model given.
inline AppliedModel eclipseModels(const Ambrix& engine,
                                  const std::string& moonModel = "SolarEclipse-VRTA2021-CenterOfMass")
{
    return AppliedModel(engine.getModels({"OrientationBody-Collection", kTTmTDB, kUT1mTT,
                                          "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
                                          "Aberration-ProperDirection-Relativity1", moonModel}));
}

inline JulianDay<double, TT> ttJd(double jd) { return JulianDay<double, TT>({std::floor(jd), jd - std::floor(jd)}, TT()); }

inline const CelestiodeticFrameProperty<double> kWgs84(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399));
// The sphere of the same radius (flattening 0).
inline const CelestiodeticFrameProperty<double> kSphere(6378.137, 0.0, "Sphere", NaifIdBody(399));

// A place on the ground from a ground point in radians and km.
using internal::groundPlaceOf;

// The occultation tests' engine: the eclipse engine with the planetary magnitude law and the sub-solar point
// of the body centres and a star catalogue provider (the positions of star
// data pass through it); its parallel switch follows the prefetch flag.
inline std::unique_ptr<Ambrix> makeOccultationEngine(bool prefetch)
{
    const std::string data = withProvider(
        dataSection(prefetch), R"("starcatalogprovider": {"HIPPARCOS-311": {"file": ")" + hipparcosExcerpt() + R"("}})");
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText("{" + data + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": false},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184},
        "Magnitude-AstronomicalAlmanac-2013": {},
        "SubSolarPoint-Center": {})" + kEclipseCorrections + "}"));
    return engine;
}

inline std::unique_ptr<Ambrix> makeParallelOccultationEngine() { return makeOccultationEngine(true); }
inline std::unique_ptr<Ambrix> makeSequentialOccultationEngine() { return makeOccultationEngine(false); }

inline AppliedModel occultationModels(const Ambrix& engine, const std::vector<std::string>& extra = {})
{
    std::vector<std::string> names{"OrientationBody-Collection",
                                   kTTmTDB,
                                   kUT1mTT,
                                   "Aberration-LightTime-Newton",
                                   "Aberration-LightDeflection-Relativity1",
                                   "Aberration-ProperDirection-Relativity1",
                                   "Occultation-VRTA2021-CenterOfMass"};
    names.insert(names.end(), extra.begin(), extra.end());
    return AppliedModel(engine.getModels(names));
}

// The shadow's name in test traces.
inline const char* shadowName(EclipseShadow shadow) { return shadow == EclipseShadow::Penumbra ? "penumbra" : "umbra"; }

// A star as sefstars.txt gives it, by the name its line starts with (ICRS
// J2000, proper motions in mas/yr, the one in right ascension times cos(dec),
// parallax mas, magnitude V).
inline StarPosData starOfSefstars(const std::string& name)
{
    constexpr double degree = 0.017453292519943295;
    std::ifstream file(sharedDataPath("stars/sefstars.txt"));
    std::string line;
    bool found = false;
    while (!found && std::getline(file, line))
        found = line.rfind(name + " ", 0) == 0;
    if (!found)
        throw std::runtime_error("no star " + name + " in sefstars.txt");
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string item; std::getline(fields, item, ',');)
        f.push_back(item);
    const auto num = [&](std::size_t k) { return std::stod(f.at(k)); };
    const double mas = degree / 3600000.0;
    const double sign = f.at(6).find('-') != std::string::npos ? -1.0 : 1.0;
    StarPosData star;
    star.rightAscension = ScalarQuantity<double, Radian>((num(3) + num(4) / 60 + num(5) / 3600) * 15 * degree, Radian());
    star.declination =
        ScalarQuantity<double, Radian>(sign * (std::abs(num(6)) + num(7) / 60 + num(8) / 3600) * degree, Radian());
    star.properMotionRACosDec = ScalarQuantity<double, Radian>(num(9) * mas, Radian());
    star.properMotionDec = ScalarQuantity<double, Radian>(num(10) * mas, Radian());
    star.parallax = ScalarQuantity<double, Radian>(num(12) * mas, Radian());
    star.magnitude = num(13);
    return star;
}

} // namespace ambrix::test

// The engine of the position tests: the DE405 SPK with pck00010.tpc and the
// authored DE405 constants, the C04 Earth orientation parameters, the MPC
// observatory excerpt, the IAU 2006A Earth model with pole and offsets, the
// SOFA TT-TDB series and UT1 = TT - 69.184 s; and the ERFA side of the checks.
#pragma once

#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "data/observatorycodeprovider.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "exceptiontext.h"
#include "models/orientationbodyearthiau.h"
#include "shareddata.h"
#include "timescale/converttimescalemodels.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace ambrix::test {

inline std::string de405Spk() { return sharedDataPath("ephemeris/de405_1959_2060.bsp"); }
inline std::string pck00010() { return sharedDataPath("spice/pck00010.tpc"); }
inline std::string authoredConstants() { return std::string(AMBRIX_SOURCE_DIR) + "/data/spice/de405_constants.tpc"; }

inline ConfigReader readerOfText(const std::string& text)
{
    ConfigReader reader;
    std::istringstream stream(text);
    stream >> reader;
    return reader;
}

// The data section with the ephemeris files given (the DE405 set by default).
inline std::string dataSection(bool prefetch, const std::vector<std::string>& extraFiles = {})
{
    std::string files = "\"" + de405Spk() + "\", \"" + pck00010() + "\", \"" + authoredConstants() + "\"";
    for (const std::string& f : extraFiles)
        files += ", \"" + f + "\"";
    return R"("data": {"tabulixprovider": {"prefetch": )" + std::string(prefetch ? "true" : "false") +
           R"(, "files": [)" + files + R"(], "planetcenter": []},
        "eopprovider": {"fileSolution": ")" + sharedDataPath("eop/eopc04_IAU2000.62-now") +
           R"(", "filePrediction": "", "interpolationPoints": 4, "interpolationMethod": "Lagrange"},
        "observatorycodeprovider": {"file": ")" + sharedDataPath("observatories/mpc_obscodes_excerpt.json") +
           R"(", "format": "MPCjson"}})";
}

inline const char* kEarthModel = "OrientationBody-Earth-IAU2006A";
inline const char* kTTmTDB = "TimeScale-GeocentricTTmTDB-SOFA";
inline const char* kUT1mTT = "TimeScale-UT1mTT-FixedDifference";
constexpr double kUT1mTTSeconds = -69.184;

// The engine configured with the data section given and the common models,
// plus the sections in extra (a JSON member list starting with a comma, or
// empty). register_ runs on the engine before its configuration (test doubles).
inline std::unique_ptr<Ambrix> makeEngineWithData(const std::string& data, const std::string& extra = "",
                                                  const std::function<void(Ambrix&)>& register_ = {})
{
    auto engine = std::make_unique<Ambrix>();
    if (register_)
        register_(*engine);
    engine->loadConfig(readerOfText("{" + data + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": true},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184})" + extra + "}"));
    return engine;
}

// The engine configured with dataSection(prefetch, extraFiles) and the common
// models, plus the sections in extra.
inline std::unique_ptr<Ambrix> makeEngine(bool prefetch = true, const std::string& extra = "",
                                          const std::function<void(Ambrix&)>& register_ = {},
                                          const std::vector<std::string>& extraFiles = {})
{
    return makeEngineWithData(dataSection(prefetch, extraFiles), extra, register_);
}

// The sections of the three apparent-direction corrections, and of the
// body-orientation collection (the Earth by IAU 2006A, the other bodies by the
// ephemeris files), as member lists starting with a comma.
inline const std::string kApparentCorrections = R"(,
        "Aberration-LightTime-Newton": {"maxIteration": 4, "tolerance": 1E-20},
        "Aberration-LightDeflection-Relativity1": {},
        "Aberration-ProperDirection-Relativity1": {})";
inline const std::string kOrientationCollection = R"(,
        "OrientationBody-Tabulixprovider": {},
        "OrientationBody-Collection": {"list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}],
                                       "default": "OrientationBody-Tabulixprovider"})";

// A data section with one more provider member ("name": {...}) inside its brace.
inline std::string withProvider(std::string data, const std::string& member)
{
    data.insert(data.size() - 1, ", " + member);
    return data;
}

inline std::string hipparcosExcerpt() { return sharedDataPath("stars/hip2_excerpt.dat"); }

// dataSection(prefetch) with the Hipparcos excerpt as star catalogue.
inline std::string starDataSection(bool prefetch)
{
    return withProvider(dataSection(prefetch),
                        R"("starcatalogprovider": {"HIPPARCOS-311": {"file": ")" + hipparcosExcerpt() + R"("}})");
}

// The position engine with the Hipparcos excerpt as star catalogue.
inline std::unique_ptr<Ambrix> makeStarEngine() { return makeEngineWithData(starDataSection(true), kApparentCorrections); }

inline AppliedModel modelsOf(const Ambrix& engine, std::vector<std::string> names = {})
{
    names.insert(names.begin(), {kEarthModel, kTTmTDB, kUT1mTT});
    return AppliedModel(engine.getModels(names));
}

// A place on the Earth's WGS84 ellipsoid, angles in degrees, height in km.
template <class T>
PosCelestiodetic<T, UnitAngle, UnitAngle, UnitSignedDistance> earthPlace(T lonDeg, T latDeg, T heightKm)
{
    using A = Angle<T>;
    using E = Unit::eUnit;
    const A lon(typename A::value_type(std::in_place_index<0>, lonDeg), UnitAngle(E::Deg));
    const A lat(typename A::value_type(std::in_place_index<0>, latDeg), UnitAngle(E::Deg));
    return {{lon, lat, ScalarQuantity<T, UnitSignedDistance>(heightKm, UnitSignedDistance(E::Km))},
            CelestiodeticFrameProperty<T>(T(6378.137), T(0.0033528106647474805), "WGS84", NaifIdBody(399))};
}

inline JulianDay<double, TDB> tdb(double whole, double fraction)
{
    return JulianDay<double, TDB>({whole, fraction}, TDB());
}

inline Observer bcrf(const Place& place) { return Observer(place, Frame(BCRF{})); }

// The terrestrial matrix of ERFA at the TT date the engine reaches from a TDB
// date, with UT1 = TT - 69.184 s and the engine model's own pole and offsets
// at that date: c2tcio(c2ixys(X + dX, Y + dY, s06), era00, pom00(xp, yp, sp00)).
inline void erfaTerrestrialAt(const Ambrix& engine, const AppliedModel& models, const JulianDay<double, TDB>& date,
                              double rc2t[3][3], double rc2i[3][3] = nullptr, double* eraOut = nullptr,
                              double* xpOut = nullptr, double* ypOut = nullptr, double* spOut = nullptr)
{
    const JulianDay<double, TT> tt = convertTimeScale(date, TT(), models.getSafeGeocentricTTmTDB());
    const JulianDay<double, UT1> ut1 = convertTimeScale(tt, UT1(), models.getSafeUT1mTT());
    const auto& earth = dynamic_cast<const OrientationBodyEarthIAU2006A&>(models.getSafeOrientationBody());
    ScalarQuantity<double, Radian> xp, yp, dX, dY;
    earth.computeEOP(tt, xp, yp, dX, dY);
    double X, Y;
    eraXy06(tt.date1(), tt.date2(), &X, &Y);
    X += dX.data();
    Y += dY.data();
    const double s = eraS06(tt.date1(), tt.date2(), X, Y);
    double c2i[3][3], rpom[3][3];
    eraC2ixys(X, Y, s, c2i);
    const double sp = eraSp00(tt.date1(), tt.date2());
    eraPom00(xp.data(), yp.data(), sp, rpom);
    const double era = eraEra00(ut1.date1(), ut1.date2());
    eraC2tcio(c2i, era, rpom, rc2t);
    if (rc2i)
        eraCr(c2i, rc2i);
    if (eraOut)
        *eraOut = era;
    if (xpOut)
        *xpOut = xp.data();
    if (ypOut)
        *ypOut = yp.data();
    if (spOut)
        *spOut = sp;
    (void)engine;
}

struct MoonReference {
    double jd1, jd2, x, y, z;
};
inline const MoonReference kMoonReference[] = {
#include "reference/moonreference.inc"
};

} // namespace ambrix::test

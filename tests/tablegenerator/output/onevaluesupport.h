// The engine and the request helpers of the sub-point and one-value output
// tests: the geometry tests' data (DE405 SPK, pck00010, the authored DE405
// constants, the lunar binary PCK, a Saturn ring constant, C04) with the
// long-term UT1-TT spline, the models of the geometry tests and the air mass.
#pragma once

#include "../../engine/geometry/geometrysupport.h"
#include "requestsupport.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {

inline std::string ut1Spline()
{
    return sharedDataPath("time/ut1mtt_spline_s15_2020.txt");
}

inline const char* kUT1Spline = "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm";
inline const char* kSubObserver = "SubObserverPoint-Center";
inline const char* kSubSolar = "SubSolarPoint-Center";
inline const char* kEquationOfTime = "EquationOfTime-Hughes1989";
inline const char* kAirMass = "AirMass-Pickering2002";

// prefetch true engages the engine's parallel switch.
inline std::unique_ptr<Ambrix> makeOneValueEngine(bool prefetch)
{
    const std::string data = withProvider(geometryDataSection(prefetch),
                                          R"("ut1mttsplinelongtermprovider": {"fileTTmUT": ")" + ut1Spline() + R"("})");
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText("{" + data + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": true},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184},
        "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": {},
        "AirMass-Pickering2002": {})" +
                                    kGeometryModels + "}"));
    return engine;
}

inline Ambrix& oneValueEngine()
{
    static std::unique_ptr<Ambrix> shared = makeOneValueEngine(true);
    return *shared;
}

// The models of every output here: body orientation (the Earth by IAU 2006A),
// SOFA TT-TDB, UT1 from C04 and the spline, then extra.
inline std::vector<std::string> oneValueModelNames(const std::vector<std::string>& extra = {})
{
    std::vector<std::string> names = {kCollection, kTTmTDB, kUT1Spline};
    names.insert(names.end(), extra.begin(), extra.end());
    return names;
}

inline AppliedModel oneValueModels(const Ambrix& engine, const std::vector<std::string>& extra = {})
{
    return AppliedModel(engine.getModels(oneValueModelNames(extra)));
}

inline std::string jsonList(const std::vector<std::string>& texts)
{
    std::string out = "[";
    for (const std::string& t : texts)
        out += (out.size() > 1 ? ", \"" : "\"") + t + "\"";
    return out + "]";
}

// A one-part request: target ("" for none, else e.g. R"("id": [499])"), the
// part's frame and observer (not written without target), and its output elements.
inline std::string oneValueRequest(const std::string& target, const std::string& frame, const std::string& observer,
                                   const std::string& outputs, const std::vector<double>& dates)
{
    return R"({"defaultModels": )" + jsonList(oneValueModelNames()) + R"(, "aliasModels": {},
        "setDate": {"value": [)" +
           jsonDates(dates) + R"(], "unit": "JD", "timescale": "TT"},
        "outputFormat": {"date": "JD"},
        "table": {)" +
           (target.empty() ? "" : target + ", ") + R"("content": [{)" +
           (target.empty() ? "" : R"("frame": ")" + frame + R"(", "observer": )" + observer + ", ") + R"("output": [)" +
           outputs + "]}]}}";
}

// Equal bits (so NaN equals the same NaN).
inline bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline const char* const kSiteJson = R"({"body": 399, "longitude": "2.5", "latitude": "48", "altitude": "0.1",
    "celestiodeticFrame": "WGS84"})";

inline Observer siteObserver(const Frame& frame)
{
    return Observer(Place(earthPlace(2.5, 48.0, 0.1)), frame);
}

// Noon TT dates from 1981 to 2010 (the span of the lunar orientation file);
// the Earth-rotation types add dates beyond the C04 table (UT1 from the spline).
inline std::vector<double> oneValueDates(bool beyondC04 = false)
{
    std::vector<double> dates = {2444605.0, 2446066.0, 2448000.0, 2451545.0, 2453000.0, 2455197.0};
    if (beyondC04)
        dates.insert(dates.end(), {2459915.0, 2465000.0, 2472000.0});
    return dates;
}

inline std::vector<JulianDay<double, TT>> ttDates(const std::vector<double>& dates)
{
    std::vector<JulianDay<double, TT>> out;
    for (double d : dates)
        out.push_back(JulianDay<double, TT>({d, 0.0}, TT()));
    return out;
}

} // namespace ambrix::test

// The engine and requests of the Earth-orientation, time-scale, Carrington and
// osculating-element output tests on the DE405 data: the three IAU Earth
// models with the C04 pole offsets, the time-scale models, the Sun oriented by
// pck00010 and seen with light time.
#pragma once

#include "elongationsupport.h"

#include "tablegenerator/resultcomputation.h"

#include <memory>
#include <string>
#include <vector>

namespace ambrix::test {

inline std::unique_ptr<Ambrix> makeEarthTimeEngine(bool parallel = true)
{
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText("{" + dataSection(parallel) + R"(,
        "OrientationBody-Earth-IAU2000A": {"polarMotion": false, "celestialPoleOffset": true},
        "OrientationBody-Earth-IAU2000B": {"polarMotion": false, "celestialPoleOffset": true},
        "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": true},
        "OrientationBody-Tabulixprovider": {},
        "TimeScale-TAImUTC-SOFA": {},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-GeocentricTTmTDB-Zero": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69},
        "TimeScale-UT1mTT-EOPUT1mUTC": {},
        "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-20},
        "SubObserverPoint-Center": {}})"));
    return engine;
}

// The shared engine of these tests (parallel switch on).
inline Ambrix& earthTimeEngine()
{
    static const std::unique_ptr<Ambrix> shared = makeEarthTimeEngine();
    return *shared;
}

inline const char* const kCarringtonModels = R"(["TimeScale-TAImUTC-SOFA", "TimeScale-GeocentricTTmTDB-SOFA",
    "OrientationBody-Tabulixprovider", "Aberration-LightTime-Newton", "SubObserverPoint-Center"])";

// A table part without target at the dates given (JD in timescale, "JD" or
// "GregorianDate" texts), its date column in dateUnit.
inline std::string noTargetRequest(const std::string& models, const std::vector<std::string>& dates,
                                   const std::string& unit, const std::string& timescale,
                                   const std::string& outputs, const std::string& dateUnit = "JD")
{
    std::string list;
    for (const std::string& d : dates)
        list += (list.empty() ? "\"" : ", \"") + d + "\"";
    return R"({"defaultModels": )" + models + R"(, "aliasModels": {},
        "setDate": {"value": [)" + list + R"(], "unit": ")" + unit + R"(", "timescale": ")" + timescale + R"("},
        "outputFormat": {"date": ")" + dateUnit + R"("},
        "table": {"content": [{"output": [)" + outputs + "]}]}}";
}

inline std::vector<std::string> jdTexts(const std::vector<double>& dates)
{
    std::vector<std::string> texts;
    const std::string joined = jsonDates(dates);
    for (std::size_t start = 1; start < joined.size();) {
        const std::size_t end = joined.find('"', start);
        texts.push_back(joined.substr(start, end - start));
        start = end + 4;
    }
    return texts;
}

inline double durationValue(const tablegenerator::ResultCell& cell)
{
    return std::get<double>(std::get<ElapsedTime<double>>(cell).getValue());
}

// The printed texts of printed value k (the date is 0), row by row.
inline std::vector<std::string> printedColumn(const TableGenerator::Result& result, std::size_t k)
{
    Json::Value document;
    std::vector<std::string> texts;
    if (!parseJson(printedJson(result), document))
        return texts;
    const std::string name = document["name"][static_cast<int>(k)].asString();
    for (const Json::Value& row : document["table"])
        texts.push_back(row[name].asString());
    return texts;
}

} // namespace ambrix::test

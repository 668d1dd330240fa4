// The engine and requests of the event-output tests: the rise/set engine
// (DE405 with light time, deflection, aberration, IAU 2006A with C04, TT-TDB,
// UT1 - TT fixed at -69.184 s as the Skyfield references, the Hipparcos
// excerpt as star catalogue, the rise/set, transit and refraction models) with
// TAI-UTC and "Refraction-Bennett-G"; the Skyfield events of
// reference/make_eventoutput_references.py and a request of one table part.
#pragma once

#include "../../phenomena/risesetsupport.h"
#include "requestsupport.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

namespace ambrix::test {

inline std::unique_ptr<Ambrix> makeEventOutputEngine(bool parallel)
{
    return makeRiseSetEngineWith(parallel, R"(,
        "TimeScale-TAImUTC-SOFA": {},
        "Refraction-Bennett-G": {"maxIteration": 10, "tolerance": 1})");
}

inline Ambrix& eventOutputEngine()
{
    static const std::unique_ptr<Ambrix> shared = makeEventOutputEngine(true);
    return *shared;
}

// The models of the event tables, the refraction model given ("" for none).
inline std::string eventModelList(const std::string& refraction = "Refraction-Nautical")
{
    return std::string(R"(["OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference", "TimeScale-TAImUTC-SOFA", "Aberration-LightTime-Newton",
        "Aberration-LightDeflection-Relativity1", "Aberration-ProperDirection-Relativity1",
        "RiseSet-SearchZero", "Transit-SearchZero")") +
           (refraction.empty() ? "" : ", \"" + refraction + "\"") + "]";
}

// Daily dates "YYYY MM DD 00 00 00" from the first day of year for count days.
inline std::vector<std::string> dailyDates(int year, int count, int every = 1)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<std::string> dates;
    int month = 1, dayOfMonth = 1, seen = 0;
    for (int k = 0; k < count * every; ++k) {
        if (k % every == 0) {
            char text[64];
            std::snprintf(text, sizeof text, "%04d %02d %02d 00 00 00", year, month, dayOfMonth);
            dates.push_back(text);
            ++seen;
        }
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        if (++dayOfMonth > lengths[month - 1] + (month == 2 && leap ? 1 : 0)) {
            dayOfMonth = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return dates;
}

// One table part of the target (R"("id": [10])" or R"("starid": ["HIP-32349"])")
// seen from a WGS84 place, the dates Gregorian texts in timescale, the date
// column in dateUnit; outputs a JSON list of output elements.
inline std::string eventRequest(const std::string& target, double lonDeg, double latDeg,
                                const std::vector<std::string>& dates, const std::string& outputs,
                                const std::string& models = eventModelList(), const std::string& timescale = "UTC",
                                const std::string& dateUnit = "JD", const std::string& format = "")
{
    std::string list;
    for (const std::string& d : dates)
        list += (list.empty() ? "\"" : ", \"") + d + "\"";
    return R"({"defaultModels": )" + models + R"(, "aliasModels": {},
        "setDate": {"value": [)" + list + R"(], "unit": "GregorianDate", "timescale": ")" + timescale + R"("},
        "outputFormat": {"date": ")" + dateUnit + "\"" + format + R"(},
        "table": {)" + target + R"(, "content": [{"frame": "LocalCelestiodeticENU", "observer": {"body": 399,
            "longitude": ")" + std::to_string(lonDeg) + R"(", "latitude": ")" + std::to_string(latDeg) +
           R"(", "altitude": "0", "celestiodeticFrame": "WGS84"}, "output": )" + outputs + "}]}}";
}

// The printed table as rows of texts by column name.
inline Json::Value printedTable(const TableGenerator::Result& result)
{
    Json::Value document;
    parseJson(printedJson(result), document);
    return document;
}

// The printed key of a column: its name followed by "-" and its position; the
// first (or the last) of that name, "" when there is none.
inline std::string keyOf(const Json::Value& table, const std::string& name, bool last = false)
{
    std::string found;
    for (const Json::Value& key : table["name"]) {
        const std::string text = key.asString();
        if (text.size() > name.size() + 1 && text.compare(0, name.size() + 1, name + "-") == 0 &&
            text.find_first_not_of("0123456789", name.size() + 1) == std::string::npos) {
            found = text;
            if (!last)
                break;
        }
    }
    return found;
}

inline bool hasColumn(const Json::Value& table, const std::string& name) { return !keyOf(table, name).empty(); }

// The printed cells of the named column (see keyOf); a missing column fails the test.
inline std::vector<std::string> column(const Json::Value& table, const std::string& name, bool last = false)
{
    const std::string key = keyOf(table, name, last);
    EXPECT_FALSE(key.empty()) << "no column " << name;
    std::vector<std::string> texts;
    for (const Json::Value& row : table["table"])
        texts.push_back(row[key].asString());
    return texts;
}

inline const std::vector<ReferenceCaseEvent> kEventOutputReference{
#include "reference/eventoutputreference.inc"
};

} // namespace ambrix::test

// The observer position outputs through the table generator on the DE405
// data, checked against jplephem + ERFA values (observerreference.inc), and
// their configuration rules.
#include "../../engine/positions/positionsupport.h"

#include "base/execution.h"
#include "format/formattabletextjson.h"
#include "tablegenerator/output/outputposobserver.h"
#include "tablegenerator/tablegenerator.h"
#include "tablegenerator/tablegeneratorfactory.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::ResultCell;

struct Reference {
    double tt;
    double lon, lat, dist;        // geometric, geocentric, BCRF
    double ltLon, ltLat, ltDist;  // light-time corrected
    double az, el;                // geometric, ground site, ENU
    double ha, dec;               // geometric, ground site, body-fixed
};
const Reference kReference[] = {
#include "observerreference.inc"
};

constexpr double kMas = std::numbers::pi / 180.0 / 3600.0 / 1000.0;
constexpr double kAngleTolerance = 0.1 * kMas;
const char* const kSite = R"({"body": 399, "longitude": "2.5", "latitude": "48", "altitude": "0.1",
    "celestiodeticFrame": "WGS84"})";

// An output's "models" replace the default models: the common ones first.
std::string modelList(const std::string& extra = "")
{
    return R"(["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference")" + (extra.empty() ? "" : ", \"" + extra + "\"") + "]";
}

std::unique_ptr<Ambrix> makeOutputEngine(bool prefetch)
{
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText("{" + dataSection(prefetch) + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": false},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184},
        "Aberration-LightTime-Newton": {"maxIteration": 4, "tolerance": 1E-20},
        "Refraction-SOFA": {"maxIteration": 10, "tolerance": 1E0, "temperature": 15, "pressure": 1013.25,
            "relativeHumidity": 0.8, "waveLength": 100}})"));
    return engine;
}

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> shared = makeOutputEngine(true);
    return *shared;
}

std::string dateList(const std::vector<double>& dates)
{
    std::string text;
    for (double d : dates) {
        std::ostringstream s;
        s.precision(17);
        s << d;
        text += (text.empty() ? "\"" : ", \"") + s.str() + "\"";
    }
    return text;
}

std::vector<double> referenceDates()
{
    std::vector<double> dates;
    for (const Reference& r : kReference)
        dates.push_back(r.tt);
    return dates;
}

// One table part: target, frame, observer and output elements.
std::string requestOf(const std::string& target, const std::string& frame, const std::string& observer,
                      const std::string& outputs, const std::vector<double>& dates)
{
    return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference"], "aliasModels": {},
        "setDate": {"value": [)" + dateList(dates) + R"(], "unit": "JD", "timescale": "TT"},
        "outputFormat": {"date": "JD"},
        "table": {)" + target + R"(, "content": [{"frame": ")" + frame + R"(", "observer": )" + observer +
           R"(, "output": [)" + outputs + "]}]}}";
}

TableGenerator::Result compute(Ambrix& eng, const std::string& request)
{
    ConfigReader reader = readerOfText(request);
    return TableGenerator::compute(eng, reader);
}

// The form of the last column's cells.
template <class Form>
std::vector<Form> lastColumn(const TableGenerator::Result& result)
{
    std::vector<Form> forms;
    for (const ResultCell& cell : result.columns.back())
        forms.push_back(std::get<Form>(std::get<Pos<double>>(cell).getPos()));
    return forms;
}

double rad(const Angle<double>& a) { return std::get<double>(a.getValue()); }

double angleDifference(double a, double b) { return std::remainder(a - b, 2.0 * std::numbers::pi); }

TEST(ObserverPositionOutputs, LonLatDistAgreesWithJplephem)
{
    ASSERT_SHARED_DATA(de405Spk());
    const struct {
        const char* models;
        bool lightTime;
    } cases[] = {{"", false}, {"Aberration-LightTime-Newton", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.models);
        const auto result = compute(engine(), requestOf(R"("id": [499])", "BCRF", "399",
                                                        R"({"type": "PosLonLatDist", "unit": ["Rad", "Rad", "Km"],
                                                            "models": )" + modelList(c.models) + "}",
                                                        referenceDates()));
        const auto cells = lastColumn<Pos<double>::LonLatDist>(result);
        ASSERT_EQ(cells.size(), std::size(kReference));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Reference& r = kReference[i];
            const double lon = c.lightTime ? r.ltLon : r.lon;
            const double lat = c.lightTime ? r.ltLat : r.lat;
            const double dist = c.lightTime ? r.ltDist : r.dist;
            EXPECT_NEAR(angleDifference(rad(cells[i].getLongitude()), lon), 0.0, kAngleTolerance) << r.tt;
            EXPECT_NEAR(rad(cells[i].getLatitude()), lat, kAngleTolerance) << r.tt;
            EXPECT_NEAR(cells[i].template cvalue<2>(), dist, 1e-6 * dist) << r.tt;
        }
    }
}

TEST(ObserverPositionOutputs, AzElAndHaDecOfAGroundSiteAgreeWithErfa)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto azel = lastColumn<Pos<double>::AzEl>(compute(
        engine(), requestOf(R"("id": [499])", "LocalCelestiodeticENU", kSite,
                            R"({"type": "PosAzEl", "unit": ["Deg", "Rad"], "format": ["%23.16fN", "%23.16fN"]})",
                            referenceDates())));
    const auto zero = lastColumn<Pos<double>::HaDec>(compute(
        engine(), requestOf(R"("id": [499])", "BodyFixed", kSite,
                            R"({"type": "PosHaDec", "unit": ["Rad", "Rad"], "origin": "ZeroMeridian"})",
                            referenceDates())));
    const auto local = lastColumn<Pos<double>::HaDec>(compute(
        engine(), requestOf(R"("id": [499])", "BodyFixed", kSite,
                            R"({"type": "PosHaDec", "unit": ["Rad", "Rad"], "origin": "LocalMeridian"})",
                            referenceDates())));
    ASSERT_EQ(azel.size(), std::size(kReference));
    ASSERT_EQ(zero.size(), std::size(kReference));
    ASSERT_EQ(local.size(), std::size(kReference));
    const double siteLongitude = 2.5 * std::numbers::pi / 180.0;
    for (std::size_t i = 0; i < azel.size(); ++i) {
        const Reference& r = kReference[i];
        // "Deg" keeps the unwrapped azimuth of (-90, 270].
        const double azDeg = rad(azel[i].getFirstAngle());
        EXPECT_GE(azDeg, -90.0);
        EXPECT_LT(azDeg, 270.0);
        EXPECT_NEAR(angleDifference(azDeg * std::numbers::pi / 180.0, r.az), 0.0, kAngleTolerance) << r.tt;
        EXPECT_NEAR(rad(azel[i].getSecondAngle()), r.el, kAngleTolerance) << r.tt;
        EXPECT_NEAR(rad(zero[i].getFirstAngle()), r.ha, kAngleTolerance) << r.tt;
        EXPECT_NEAR(rad(zero[i].getSecondAngle()), r.dec, kAngleTolerance) << r.tt;
        const double lha = rad(local[i].getFirstAngle());
        EXPECT_GE(lha, 0.0);
        EXPECT_LT(lha, 2.0 * std::numbers::pi);
        EXPECT_NEAR(angleDifference(lha, r.ha + siteLongitude), 0.0, kAngleTolerance) << r.tt;
        EXPECT_EQ(rad(local[i].getSecondAngle()), rad(zero[i].getSecondAngle()));
    }
}

TEST(ObserverPositionOutputs, RefractionRaisesOnlyTheElevation)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto run = [](const char* models) {
        return lastColumn<Pos<double>::AzEl>(compute(
            engine(), requestOf(R"("id": [499])", "LocalCelestiodeticENU", kSite,
                                R"({"type": "PosAzEl", "unit": ["Rad", "Rad"], "models": )" + modelList(models) + "}",
                                referenceDates())));
    };
    const auto plain = run("");
    const auto refracted = run("Refraction-SOFA");
    ASSERT_EQ(plain.size(), refracted.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(kReference[i].tt);
        EXPECT_NEAR(angleDifference(rad(refracted[i].getFirstAngle()), rad(plain[i].getFirstAngle())), 0.0, 1e-12);
        const double el = rad(plain[i].getSecondAngle());
        const double elRefracted = rad(refracted[i].getSecondAngle());
        if (el > 0.0)
            EXPECT_GT(elRefracted, el);
        // Far below the horizon the model gives no value.
        if (el < -0.5)
            EXPECT_TRUE(std::isnan(elRefracted));
    }
}

TEST(ObserverPositionOutputs, LonLatAndCartesianMatchTheSphericalColumn)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto lonLat = lastColumn<Pos<double>::LonLat>(compute(
        engine(), requestOf(R"("id": [499])", "BCRF", "399", R"({"type": "PosLonLat", "unit": ["Rad", "Rad"]})",
                            referenceDates())));
    const auto xyz = lastColumn<Pos<double>::Cartesian>(compute(
        engine(), requestOf(R"("id": [499])", "BCRF", "399",
                            R"({"type": "PosCartesian", "unit": ["AU", "AU", "AU"]})", referenceDates())));
    ASSERT_EQ(lonLat.size(), std::size(kReference));
    ASSERT_EQ(xyz.size(), std::size(kReference));
    for (std::size_t i = 0; i < lonLat.size(); ++i) {
        const Reference& r = kReference[i];
        EXPECT_NEAR(angleDifference(rad(lonLat[i].getFirstAngle()), r.lon), 0.0, kAngleTolerance);
        EXPECT_NEAR(rad(lonLat[i].getSecondAngle()), r.lat, kAngleTolerance);
        const auto& v = xyz[i].vector();
        const double km = std::hypot(v[0], v[1], v[2]) * 1.495978707e8;
        EXPECT_NEAR(km, r.dist, 1e-6 * r.dist);
        EXPECT_NEAR(angleDifference(std::atan2(v[1], v[0]), r.lon), 0.0, kAngleTolerance);
    }
}

TEST(ObserverPositionOutputs, DocumentCarriesNamesUnitsAndPrintedValues)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto result = compute(
        engine(), requestOf(R"("id": [499])", "BodyFixed", kSite,
                            R"({"type": "PosHaDec", "origin": "ZeroMeridian"}, {"type": "PosLonLatDist"})",
                            {kReference[0].tt}));
    std::ostringstream text;
    FormatTableTextJsonOptions options;
    options.setStringify(true).setInvalidAsNullValue(false);
    text << FormatTableTextJson(options, result);
    Json::Value document;
    std::istringstream in(text.str());
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &document, nullptr)) << text.str();
    const Json::Value& row = document["table"][0];
    EXPECT_TRUE(row.isMember("PosHaDec-HourAngle-2")) << text.str();
    EXPECT_TRUE(row.isMember("PosLhaDec-Declination-3")) << text.str();
    EXPECT_TRUE(row.isMember("PosLonLatDist-Distance-6")) << text.str();
    // Hour angle -0.8788929 rad of the reference = 20 h 38 m 34.4 s (the key letters are not printed).
    EXPECT_EQ(row["PosHaDec-HourAngle-2"].asString(), " 20 38 34.36    ") << text.str();
    EXPECT_EQ(row["PosLhaDec-Declination-3"].asString(), "- 13 10 50.82") << text.str();
}

TEST(ObserverPositionOutputs, ParallelBlocksGiveTheSameCellsBitForBit)
{
    ASSERT_SHARED_DATA(de405Spk());
    std::vector<double> dates;
    const std::size_t count = 30 * static_cast<std::size_t>(std::max(2, static_cast<int>(execution::getConcurrency()))) + 7;
    for (std::size_t i = 0; i < count; ++i)
        dates.push_back(2455197.5 + 0.25 * static_cast<double>(i));
    const std::string request = requestOf(R"("id": [301])", "LocalCelestiodeticENU", kSite,
                                          R"({"type": "PosAzEl", "unit": ["Rad", "Rad"], "models": )" +
                                              modelList("Aberration-LightTime-Newton") + "}",
                                          dates);
    const auto sequentialEngine = makeOutputEngine(false);
    ASSERT_FALSE(sequentialEngine->getParallelPolicy().has_value());
    const auto parallel = lastColumn<Pos<double>::AzEl>(compute(engine(), request));
    const auto sequential = lastColumn<Pos<double>::AzEl>(compute(*sequentialEngine, request));
    ASSERT_EQ(parallel.size(), count);
    ASSERT_EQ(sequential.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(rad(parallel[i].getFirstAngle()), rad(sequential[i].getFirstAngle())) << i;
        EXPECT_EQ(rad(parallel[i].getSecondAngle()), rad(sequential[i].getSecondAngle())) << i;
    }
}

} // namespace
} // namespace ambrix::test

// A table whose ephemeris has no answer is refused with the ephemeris
// library's message, never computed from zero positions: a body the file lacks,
// Mars outside the file's span (with light time, where the barycentre's
// direction would be printed under the body's name) and a constellation
// outside the span. In the library's printing mode too, as in a program that
// never called ambrix::init.
#include "constellationengine.h"
#include "requestsupport.h"

#include "engine/init.h"
#include "tabulix.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

// One part seen from the Earth's centre at two TT dates.
std::string request(int target, double jdTT, const std::string& output, const std::string& models)
{
    return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference")" + models + R"(], "aliasModels": {},
        "setDate": {"value": [)" + jsonDates({jdTT, jdTT + 1.0}) + R"(], "unit": "JD", "timescale": "TT"},
        "outputFormat": {"date": "JD"},
        "table": {"id": [)" + std::to_string(target) + R"(], "content": [{"frame": "GCRF", "observer": 399,
            "output": [)" + output + R"(]}]}})";
}

TEST(LibraryFailures, ATableWithoutAnEphemerisAnswerIsRefused)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::unique_ptr<Ambrix> engine = constellationEngine(true);
    const std::string cartesian = R"({"type": "PosCartesian", "unit": ["AU", "AU", "AU"]})";
    const std::string lightTime = R"(, "Aberration-LightTime-Newton")";
    const double in2021 = 2459300.5;
    const double in2100 = 2488070.5;
    const struct {
        const char* label;
        std::string request;
        const char* reason;
    } cases[] = {
        {"a body the file lacks", request(401, in2021, cartesian, ""), "target=401"},
        {"Mars outside the span", request(499, in2100, cartesian, ""), "Can't find the time"},
        {"Mars with light time outside the span", request(499, in2100, cartesian, lightTime), "Can't find the time"},
        {"the constellation outside the span", request(499, in2100, R"({"type": "Constellation"})", lightTime),
         "Can't find the time"},
    };
    for (const bool printing : {false, true}) {
        if (printing)
            tabulix_seterrorhandler(1, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(printing ? "printing mode: " : "engine handler: ") + c.label);
            ::testing::internal::CaptureStdout();
            const std::string message = messageOf([&] { computeRequest(*engine, c.request); });
            const std::string printed = ::testing::internal::GetCapturedStdout();
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            // Nothing but the library's own report in its printing mode.
            if (printing)
                EXPECT_EQ(printed.rfind("TABULIX ERROR : ", 0), 0u) << printed;
            else
                EXPECT_EQ(printed, "");
        }
    }
    init();
}

} // namespace
} // namespace ambrix::test

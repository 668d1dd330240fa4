// The observer position outputs on long date lists: the same cells bit for bit
// with the engine's parallel switch on and off (the five outputs, and refracted
// elevations of the Sun with the two ray-traced refraction models), and the
// cut of the dates into blocks by the concurrency budget, seen through a
// correction double that notes the thread of every date.
#include "requestsupport.h"

#include "budgetscope.h"
#include "suiteengines.h"
#include "engine/lightdeflection.h"
#include "tablegenerator/output/outputposobserver.h"
#include "tablegenerator/tablegenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <type_traits>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::ResultCell;

// The thread that computed each TDB date.
struct ThreadLog {
    std::mutex lock;
    std::map<double, std::thread::id> byDate;
};
ThreadLog threadLog;

struct ThreadNotingDeflection : LightDeflection {
    PosCartesian<double, Km> compute(JulianDay<double, TDB> date, PosCartesian<double, Km> p, const Place&,
                                     const Observer&, Ambrix&, const AppliedModel&) const override
    {
        std::lock_guard<std::mutex> guard(threadLog.lock);
        threadLog.byDate[date.date1() + date.date2()] = std::this_thread::get_id();
        return p;
    }
    PosCartesian<long double, Km> compute(JulianDay<long double, TDB>, PosCartesian<long double, Km> p,
                                          const Place&, const Observer&, Ambrix&, const AppliedModel&) const override
    {
        return p;
    }
};

const char* const kModels = R"(,
    "TimeScale-TAImUTC-SOFA": {},
    "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-20},
    "Aberration-LightDeflection-Relativity1": {},
    "Aberration-ProperDirection-Relativity1": {},
    "Aberration-LightDeflection-ThreadDouble": {},
    "Refraction-SOFA": {"maxIteration": 10, "tolerance": 1E-3, "temperature": 10, "pressure": 1000,
        "relativeHumidity": 0.5, "waveLength": 0.55},
    "Refraction-Hohenkerk-1985": {"maxIteration": 10, "tolerance": 1E-3, "temperature": 15, "pressure": 1013.25,
        "relativeHumidity": 0.8, "waveLength": 0.55, "tropopauseHeight": 11, "negligibleRefractionHeight": 80,
        "temperatureLapseRateKelvinPerKm": 6.5, "exponentOfTemperature": 18.36},
    "Refraction-VRTA2021-Numerical": {"maxIteration": 10, "tolerance": 1E-3, "temperature": 15,
        "pressure": 1013.25, "relativeHumidity": 0.8, "waveLength": 0.55, "integrator": "Dopri8"})";

void registerDouble(Ambrix& engine)
{
    engine.checkInModel<ThreadNotingDeflection>("Aberration-LightDeflection-ThreadDouble");
}

std::unique_ptr<Ambrix> makeParallelTestEngine(bool parallel) { return makeEngine(parallel, kModels, registerDouble); }

class ObserverParallel : public SuiteEngines<makeParallelTestEngine> {};

const char* const kSite = R"({"body": 399, "longitude": "-17.88", "latitude": "28.76", "altitude": "2.4",
    "celestiodeticFrame": "WGS84"})";

std::string modelList(const std::string& extra)
{
    return R"(["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-FixedDifference",
        "Aberration-LightTime-Newton")" + extra + "]";
}

const std::string kApparent = modelList(R"(, "Aberration-LightDeflection-Relativity1",
    "Aberration-ProperDirection-Relativity1")");

// Hourly TT dates from 2021-01-01 0h, as a date range.
std::string hourly(int count, const std::string& parts, int stepHours = 1)
{
    return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference"], "aliasModels": {},
        "startDate": {"value": "2459215.5", "unit": "JD", "timescale": "TT"},
        "step": {"value": )" + std::to_string(stepHours) + R"(, "unit": "Hour"}, "countStep": )" + std::to_string(count) + R"(,
        "outputFormat": {"date": "JD"}, "table": )" + parts + "}";
}

// Hourly UTC calendar dates from start with a calendar date column, the
// outputs seen from the site.
std::string hourlyUtc(const std::string& start, int count, const std::string& site, const std::string& outputs)
{
    return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference", "TimeScale-TAImUTC-SOFA"], "aliasModels": {},
        "startDate": {"value": ")" + start + R"(", "unit": "Iso8601", "timescale": "UTC"},
        "step": {"value": 1, "unit": "Hour"}, "countStep": )" + std::to_string(count) + R"(,
        "outputFormat": {"date": "YMDhms"}, "table": {"id": [499], "content": [
        {"frame": "LocalCelestiodeticENU", "observer": )" + site + R"(, "output": [)" + outputs + "]}]}}";
}

double rad(const Angle<double>& a) { return std::get<double>(a.getValue()); }

// Every value of every position cell (units Rad and Km), for a comparison of bits.
std::vector<std::vector<double>> valuesOf(const TableGenerator::Result& result)
{
    std::vector<std::vector<double>> columns;
    for (const auto& column : result.columns) {
        std::vector<double> values;
        for (const ResultCell& cell : column) {
            const auto* p = std::get_if<Pos<double>>(&cell);
            if (!p)
                continue;
            std::visit(
                [&values](const auto& form) {
                    using F = std::decay_t<decltype(form)>;
                    if constexpr (std::is_same_v<F, Pos<double>::Cartesian>) {
                        for (double v : form.vector())
                            values.push_back(v);
                    } else if constexpr (std::is_same_v<F, Pos<double>::LonLatDist>) {
                        values.insert(values.end(),
                                      {rad(form.getLongitude()), rad(form.getLatitude()), form.template cvalue<2>()});
                    } else if constexpr (requires { form.getFirstAngle(); }) {
                        values.insert(values.end(), {rad(form.getFirstAngle()), rad(form.getSecondAngle())});
                    } else {
                        ADD_FAILURE() << "unexpected cell form";
                    }
                },
                p->getPos());
        }
        columns.push_back(values);
    }
    return columns;
}

// NaN == NaN here: the same bits, not the same number.
void expectSameBits(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t c = 0; c < a.size(); ++c) {
        ASSERT_EQ(a[c].size(), b[c].size()) << c;
        for (std::size_t i = 0; i < a[c].size(); ++i)
            EXPECT_EQ(std::memcmp(&a[c][i], &b[c][i], sizeof(double)), 0) << "column " << c << " value " << i;
    }
}

TEST_F(ObserverParallel, FiveOutputsGiveTheSameCellsWithTheSwitchOnAndOff)
{
    ASSERT_SHARED_DATA(de405Spk());
    ASSERT_TRUE(parallel->getParallelPolicy().has_value());
    ASSERT_FALSE(sequential->getParallelPolicy().has_value());
    const testing::BudgetScope budget(4);
    const std::string request = hourly(2000, R"({"id": [301], "content": [
        {"frame": "BCRF", "observer": )" + std::string(kSite) + R"(, "output": [
            {"type": "PosLonLatDist", "unit": ["Rad", "Rad", "Km"], "models": )" + modelList("") + R"(},
            {"type": "PosLonLat", "unit": ["Rad", "Rad"], "models": )" + kApparent + R"(},
            {"type": "PosCartesian", "models": )" + kApparent + R"(}]},
        {"frame": "BodyFixed", "observer": )" + std::string(kSite) + R"(, "output": [
            {"type": "PosHaDec", "origin": "LocalMeridian", "unit": ["Rad", "Rad"], "models": )" + kApparent + R"(}]},
        {"frame": "LocalCelestiodeticENU", "observer": )" + std::string(kSite) + R"(, "output": [
            {"type": "PosAzEl", "unit": ["Rad", "Rad"], "models": )" +
                                           modelList(R"(, "Aberration-LightDeflection-Relativity1",
                "Aberration-ProperDirection-Relativity1", "Refraction-SOFA")") + "}]}]}");
    const auto a = valuesOf(computeRequest(*parallel, request));
    const auto b = valuesOf(computeRequest(*sequential, request));
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[1].size(), 2000u * 3u);
    EXPECT_EQ(a[5].size(), 2000u * 2u);
    expectSameBits(a, b);
}

TEST_F(ObserverParallel, RayTracedRefractionOfTheSunOverAYear)
{
    ASSERT_SHARED_DATA(de405Spk());
    const testing::BudgetScope budget(4);
    const int hours = 8766, stepHours = 1;
    for (const char* model : {"Refraction-Hohenkerk-1985", "Refraction-VRTA2021-Numerical"}) {
        SCOPED_TRACE(model);
        const std::string request = hourly(hours, R"({"id": [10], "content": [
            {"frame": "LocalCelestiodeticENU", "observer": )" + std::string(kSite) + R"(, "output": [
                {"type": "PosAzEl", "unit": ["Rad", "Rad"], "models": )" +
                                                     modelList(", \"" + std::string(model) + "\"") + "}]}]}",
                                           stepHours);
        const auto a = valuesOf(computeRequest(*parallel, request));
        const auto b = valuesOf(computeRequest(*sequential, request));
        ASSERT_EQ(a.size(), 2u);
        expectSameBits(a, b);
        // About half the dates have the Sun above the horizon, refracted.
        std::size_t refracted = 0;
        for (std::size_t i = 1; i < a[1].size(); i += 2)
            refracted += std::isfinite(a[1][i]) && a[1][i] > 0.0;
        EXPECT_GT(refracted, 0.4 * hours);
        EXPECT_LT(refracted, 0.6 * hours);
    }
}

// With a budget of 2: 59 dates on the calling thread, 60 in two blocks of 30
// and 61 in blocks of 31 and 30, the cells in date order every time.
TEST_F(ObserverParallel, PrintedAzimuthElevationTableAtBudgetsOneFourAndFifteen)
{
    ASSERT_SHARED_DATA(de405Spk());
    // Mars hourly in degrees with refraction, through the table generator and
    // the JSON document: the same bytes whatever the budget.
    const std::string request = hourly(3000, R"({"id": [499], "content": [
        {"frame": "LocalCelestiodeticENU", "observer": )" + std::string(kSite) + R"(, "output": [
            {"type": "PosAzEl", "models": )" + modelList(R"(, "Aberration-LightDeflection-Relativity1",
                "Aberration-ProperDirection-Relativity1", "Refraction-SOFA")") + "}]}]}");
    std::string serial;
    {
        const testing::BudgetScope budget(1);
        serial = printedJson(computeRequest(*parallel, request));
    }
    EXPECT_EQ(std::count(serial.begin(), serial.end(), '\n'), 3000 + 8);
    for (const std::int32_t threads : {4, 15}) {
        const testing::BudgetScope budget(threads);
        EXPECT_EQ(printedJson(computeRequest(*parallel, request)), serial) << "budget " << threads;
    }
}

// The same in civil time: hourly UTC calendar dates across the leap second of
// 2016-12-31, a UTC date column and a UTC+02:00 one, and an output reading the
// dates in TT beside the one that reads the rows' own list.
TEST_F(ObserverParallel, PrintedUtcCalendarTableAtBudgetsOneFourAndFifteen)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::string models = modelList(R"(, "TimeScale-TAImUTC-SOFA", "Refraction-SOFA")");
    const std::string request = hourlyUtc("2016-10-01T00:30:00", 3000, kSite, R"(
            {"type": "PosAzEl", "models": )" + models + R"(},
            {"type": "PosAzEl", "timescale": "TT", "models": )" + models + R"(},
            {"type": "TimeTransformation", "outputTimescale": "UTC+02:00"},
            {"type": "TimeTransformation", "outputTimescale": "TDB"})");
    std::string serial;
    {
        const testing::BudgetScope budget(1);
        serial = printedJson(computeRequest(*parallel, request));
    }
    EXPECT_NE(serial.find("2016 12 31 23 30"), std::string::npos);
    EXPECT_NE(serial.find("PosAzEl-Azimuth-2\" : \"1"), std::string::npos) << serial.substr(0, 1500);
    for (const std::int32_t threads : {4, 15}) {
        const testing::BudgetScope budget(threads);
        EXPECT_EQ(printedJson(computeRequest(*parallel, request)), serial) << "budget " << threads;
    }
    EXPECT_EQ(printedJson(computeRequest(*sequential, request)), serial);
}

// The benchmarked table: 10,000 hourly rows of Mars from Paris in UTC, a
// calendar date column and the refracted azimuth and elevation, printed as the
// desktop application prints it: the same bytes at budgets 1, 4 and 15, on the
// sequential engine, and when another thread's table holds the loops' threads.
TEST_F(ObserverParallel, PrintedTenThousandRowTableAtBudgetsOneFourAndFifteen)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::string models = modelList(R"(, "TimeScale-TAImUTC-SOFA", "Aberration-LightDeflection-Relativity1",
        "Aberration-ProperDirection-Relativity1", "Refraction-SOFA")");
    const std::string request = hourlyUtc("2021-01-01T00:00:00", 10000, R"({"body": 399, "longitude": "2.3371",
        "latitude": "48.8363", "altitude": "0.067", "celestiodeticFrame": "WGS84"})",
                                          R"({"type": "PosAzEl", "models": )" + models + "}");
    std::string serial;
    {
        const testing::BudgetScope budget(1);
        serial = printedJson(computeRequest(*parallel, request));
    }
    EXPECT_EQ(std::count(serial.begin(), serial.end(), '\n'), 10000 + 8);
    EXPECT_NE(serial.find("\"2022  2 21 15  0  0.00 \""), std::string::npos) << serial.substr(0, 1000);
    for (const std::int32_t threads : {4, 15}) {
        const testing::BudgetScope budget(threads);
        EXPECT_EQ(printedJson(computeRequest(*parallel, request)), serial) << "budget " << threads;
    }
    EXPECT_EQ(printedJson(computeRequest(*sequential, request)), serial);
    // Two tables at once: one runs on the kept threads, the other on threads of its own.
    const testing::BudgetScope budget(15);
    std::string other;
    std::thread second([&] { other = printedJson(computeRequest(*parallel, request)); });
    const std::string first = printedJson(computeRequest(*parallel, request));
    second.join();
    EXPECT_EQ(first, serial);
    EXPECT_EQ(other, serial);
}

TEST_F(ObserverParallel, BlocksOfABudgetOfTwo)
{
    ASSERT_SHARED_DATA(de405Spk());
    const testing::BudgetScope budget(2);
    const struct {
        int dates;
        std::vector<std::size_t> blocks;
    } cases[] = {{59, {59}}, {60, {30, 30}}, {61, {31, 30}}, {2, {2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dates);
        const std::string request = hourly(c.dates, R"({"id": [499], "content": [
            {"frame": "BCRF", "observer": 399, "output": [
                {"type": "PosCartesian", "models": )" + modelList(R"(, "Aberration-LightDeflection-ThreadDouble")") +
                                                       "}]}]}");
        {
            std::lock_guard<std::mutex> guard(threadLog.lock);
            threadLog.byDate.clear();
        }
        const auto result = computeRequest(*parallel, request);
        EXPECT_EQ(execution::getConcurrency(), 2);
        std::vector<std::thread::id> threads;
        for (const auto& [date, thread] : threadLog.byDate)
            threads.push_back(thread);
        ASSERT_EQ(threads.size(), static_cast<std::size_t>(c.dates));
        std::vector<std::size_t> blocks{1};
        for (std::size_t i = 1; i < threads.size(); ++i) {
            if (threads[i] == threads[i - 1])
                ++blocks.back();
            else
                blocks.push_back(1);
        }
        EXPECT_EQ(blocks, c.blocks);
        if (c.blocks.size() == 1)
            EXPECT_EQ(threads.front(), std::this_thread::get_id());
        else
            EXPECT_NE(threads.front(), threads.back());
        // The same cells as the sequential engine, in date order.
        expectSameBits(valuesOf(result), valuesOf(computeRequest(*sequential, request)));
    }
}


// A date outside the ephemeris in the second of two blocks: the table fails
// and the output appends no column, as on one thread.
TEST_F(ObserverParallel, FailingDateInABlockAppendsNothing)
{
    ASSERT_SHARED_DATA(de405Spk());
    const testing::BudgetScope budget(2);
    std::vector<JulianDay<double, TT>> dates;
    for (int k = 0; k < 200; ++k)
        dates.push_back(JulianDay<double, TT>({2459215.0 + k, 0.5}, TT()));
    dates[150] = JulianDay<double, TT>({2500000.0, 0.5}, TT());
    ConfigReader reader = readerOfText(R"({"type": "PosAzEl"})");
    std::shared_ptr<tablegenerator::OutputBase> output;
    reader >> output;
    const Observer site(Place(earthPlace(-17.88, 28.76, 2.4)), Frame(LocalCelestiodeticENU{}));
    for (Ambrix* engine : {parallel, sequential}) {
        tablegenerator::VectorResultComputation result;
        std::string message;
        try {
            output->vcomputeobs(*engine, dates, {dates.front(), dates.back()}, Place(NaifIdBody(301)), site,
                                modelsOf(*engine), result);
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_EQ(message.rfind("Can't find the time  2.5000004999999846E+06 in the ephemeris files", 0), 0u) << message;
        EXPECT_TRUE(result.columns.empty());
        EXPECT_EQ(execution::getConcurrency(), 2);
    }
    // The same list without the bad date gives its column.
    dates[150] = JulianDay<double, TT>({2459215.0 + 150, 0.5}, TT());
    tablegenerator::VectorResultComputation result;
    output->vcomputeobs(*parallel, dates, {dates.front(), dates.back()}, Place(NaifIdBody(301)), site,
                        modelsOf(*parallel), result);
    ASSERT_EQ(result.columns.size(), 1u);
    EXPECT_EQ(result.columns[0].cells.size(), dates.size());
}

} // namespace
} // namespace ambrix::test

// The EOP-based UT1-TT models of an engine configured on the real EOP table
// and the real long-term spline: the table's own values at its rows (UT1-UTC
// minus TT-UTC, with TAI-UTC from ERFA), the table inside its centred span,
// the spline outside and its join after the table's end, where the TT form
// converges and time-scale tables compute.
#include "config/configreader.h"
#include "data/eopevaluator.h"
#include "data/eopprovider.h"
#include "data/splineevaluator.h"
#include "data/ut1mttsplinelongtermprovider.h"
#include "engine/ambrix.h"
#include "models/ut1mtteopmodels.h"
#include "shareddata.h"
#include "tablegenerator/tablegenerator.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace ambrix {
namespace {

struct TableCase {
    const char* name;
    const char* solution;
    const char* prediction;
    std::size_t rows; // of the joined table: the C04 file has 22248, the extended series 23974
};

void PrintTo(const TableCase& c, std::ostream* out) { *out << c.name; }

class UT1mTTModelsOnData : public ::testing::TestWithParam<TableCase> {
protected:
    void SetUp() override
    {
        const std::string solution = test::sharedDataPath(GetParam().solution);
        const std::string prediction =
            GetParam().prediction[0] ? test::sharedDataPath(GetParam().prediction) : std::string();
        const std::string splinePath = test::sharedDataPath("time/ut1mtt_spline_s15_2020.txt");
        ASSERT_SHARED_DATA(solution);
        ASSERT_SHARED_DATA(splinePath);
        const std::string json = R"({"data": {
              "eopprovider": {"fileSolution": ")" + solution + R"(", "filePrediction": ")" + prediction + R"(",
                              "interpolationPoints": 4, "interpolationMethod": "Lagrange"},
              "ut1mttsplinelongtermprovider": {"fileTTmUT": ")" + splinePath + R"("}},
            "TimeScale-UT1mTT-EOPUT1mUTC": {},
            "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": {},
            "TimeScale-TAImUTC-SOFA": {},
            "TimeScale-GeocentricTTmTDB-SOFA": {}})";
        std::istringstream stream(json);
        ConfigReader reader;
        stream >> reader;
        engine.loadConfig(reader);
        table = std::dynamic_pointer_cast<UT1mTTModel>(engine.getModel("TimeScale-UT1mTT-EOPUT1mUTC").get());
        joined = std::dynamic_pointer_cast<UT1mTTModel>(
            engine.getModel("TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm").get());
        ASSERT_NE(table, nullptr);
        ASSERT_NE(joined, nullptr);
        eop = engine.getDataManager().getPtrEopProvider()->getEvaluator();
        spline = engine.getDataManager().getPtrUT1mTTSplineLongTermProvider()->getEvaluator();
        ASSERT_NE(eop, nullptr);
        ASSERT_NE(spline, nullptr);
    }

    Ambrix engine;
    std::shared_ptr<UT1mTTModel> table;
    std::shared_ptr<UT1mTTModel> joined;
    std::shared_ptr<EopEvaluator> eop;
    std::shared_ptr<SplineEvaluator> spline;
};

TEST_P(UT1mTTModelsOnData, TableModelGivesTheRowsValues)
{
    const EopProvider& provider = *engine.getDataManager().getPtrEopProvider();
    const std::vector<std::vector<double>>& columns = provider.getEopTable().getColumnData();
    const std::vector<GregorianDate<UTC>>& dates = provider.getEopTable().getDates();
    ASSERT_EQ(dates.size(), GetParam().rows);
    ASSERT_GE(columns.size(), 7u);
    ASSERT_EQ(columns[6].size(), dates.size());
    ASSERT_EQ(eop->getDatesTT().size(), dates.size());
    ASSERT_EQ(eop->getDatesUT1().size(), dates.size());
    double worst = 0;
    std::size_t checked = 0;
    for (std::size_t i = 0; i < dates.size(); i += 7, ++checked) {
        const GregorianCalendarDateRaw d = dates[i].data();
        double dat = 0;
        eraDat(d.year, d.month, d.day, 0.0, &dat);
        const double expected = columns[6][i] - (dat + 32.184);
        const JulianDay<double, TT>& tt = eop->getDatesTT()[i];
        worst = std::max(worst, std::fabs(table->compute(tt).data() - expected));
        worst = std::max(worst, std::fabs(table->compute(eop->getDatesUT1()[i]).data() - expected));
        const JulianDay<long double, TT> wide(static_cast<long double>(tt.date1()), static_cast<long double>(tt.date2()));
        worst = std::max(worst, std::fabs(static_cast<double>(table->compute(wide).data()) - expected));
    }
    EXPECT_EQ(checked, (GetParam().rows + 6) / 7);
    EXPECT_LT(worst, 1e-12);
}

TEST_P(UT1mTTModelsOnData, LongTermModelUsesTheTableInsideAndTheSplineOutside)
{
    const auto [first, last] = eop->getFirstLastCenteredPoint();
    ASSERT_GT(first, 0u);
    // Inside: the table's interpolation, at rows and between them.
    for (std::size_t i = first + 1; i < last; i += 997) {
        const JulianDay<double, TT> date = eop->getDatesTT()[i] + ScalarQuantity<double, Day>(0.37, Day());
        EXPECT_EQ(joined->compute(date).data(), table->compute(date).data()) << i;
    }
    // Before the table: the spline alone (1900-01-01, UT1).
    const JulianDay<double, UT1> early(2415020.5, 0.0);
    ScalarQuantity<double, Second> fromSpline;
    spline->interpolate(early, fromSpline);
    EXPECT_EQ(joined->compute(early).data(), fromSpline.data());
    EXPECT_NEAR(joined->compute(early).data(), 2.0, 1.0); // Delta T about -2 s in 1900
}

TEST_P(UT1mTTModelsOnData, SplineJoinsWithoutAJumpAfterTheTable)
{
    const auto [first, last] = eop->getFirstLastCenteredPoint();
    const JulianDay<double, UT1> switchDate = *eop->getLastDateUT1();
    ASSERT_EQ(switchDate, eop->getDatesUT1()[last]);
    const ScalarQuantity<double, Day> epsilon(1e-6, Day());
    const ScalarQuantity<double, Day> minusEpsilon(-1e-6, Day());
    // UT1 dates: the table just before the switch, the shifted spline from it on.
    const double before = joined->compute(switchDate + minusEpsilon).data();
    const double at = joined->compute(switchDate).data();
    const double after = joined->compute(switchDate + epsilon).data();
    EXPECT_NEAR(at, before, 1e-6);
    EXPECT_NEAR(after, before, 1e-6);
    ScalarQuantity<double, Second> tableValue;
    eop->interpolate(switchDate, EOPDerived::UT1mTT, tableValue);
    EXPECT_NEAR(at, tableValue.data(), 1e-9);
    // TT dates around the last centred row.
    const JulianDay<double, TT> ttSwitch = eop->getDatesTT()[last];
    EXPECT_NEAR(joined->compute(ttSwitch + epsilon).data(), joined->compute(ttSwitch + minusEpsilon).data(), 1e-6);
    // A century later the value is the spline's, shifted by the same offset.
    const JulianDay<double, UT1> later(2488069.5, 0.0); // 2100-01-01
    ScalarQuantity<double, Second> splineAtSwitch;
    ScalarQuantity<double, Second> splineLater;
    spline->interpolate(switchDate, splineAtSwitch);
    spline->interpolate(later, splineLater);
    EXPECT_NEAR(joined->compute(later).data(), splineLater.data() + (tableValue.data() - splineAtSwitch.data()),
                1e-9);
}

// UT1-TT in seconds of the table's row i from its own columns: UT1-UTC - (TAI-UTC + 32.184 s).
double rowValue(const EopProvider& provider, std::size_t i)
{
    const GregorianCalendarDateRaw d = provider.getEopTable().getDates()[i].data();
    double dat = 0;
    eraDat(d.year, d.month, d.day, 0.0, &dat);
    return provider.getEopTable().getColumnData()[6][i] - (dat + 32.184);
}

TEST_P(UT1mTTModelsOnData, TTFormConvergesAtTheSwitchTheFirstCentredRowAndTheStartOfThePredictions)
{
    const EopProvider& provider = *engine.getDataManager().getPtrEopProvider();
    const auto [first, last] = eop->getFirstLastCenteredPoint();
    const auto& model = dynamic_cast<const UT1mTT_EOPUT1mUTCSplineLongTerm&>(*joined);
    // At the switch row the table's own value, in both forms.
    double atSwitch = 0;
    EXPECT_NO_THROW(atSwitch = joined->compute(eop->getDatesTT()[last]).data());
    EXPECT_NEAR(atSwitch, rowValue(provider, last), 1e-9);
    EXPECT_NEAR(joined->compute(eop->getDatesUT1()[last]).data(), rowValue(provider, last), 1e-9);
    ScalarQuantity<double, Second> splineAtSwitch;
    spline->interpolate(eop->getDatesUT1()[last], splineAtSwitch);
    const double offset = rowValue(provider, last) - splineAtSwitch.data();
    // The spline's inversion over the minute around the first centred row, the
    // first predicted row (2026-08-14, MJD 61266) and the spline's knot at the
    // last measured day (UT1 2026-08-13 0h) converges to a value that the
    // spline gives back at TT + value.
    std::vector<JulianDay<double, TT>> centres{eop->getDatesTT()[first], eop->getDatesTT()[last]};
    const std::vector<GregorianDate<UTC>>& dates = provider.getEopTable().getDates();
    for (std::size_t i = 0; i < dates.size(); ++i)
        if (dates[i].data().year == 2026 && dates[i].data().month == 8 && dates[i].data().day == 14)
            centres.push_back(eop->getDatesTT()[i]);
    centres.emplace_back(2461265.5, 69.2 / 86400.0);
    for (const JulianDay<double, TT>& centre : centres)
        for (int second = -30; second <= 30; ++second) {
            const JulianDay<double, TT> date = centre + ScalarQuantity<double, Second>(second, Second());
            double x = 0;
            EXPECT_NO_THROW(x = model.computeSpline(date).data()) << date << " " << second;
            const JulianDay<double, UT1> ut1((date + ScalarQuantity<double, Second>(x, Second())).data(), UT1());
            // The side of the switch is the TT date's.
            ScalarQuantity<double, Second> raw;
            spline->interpolate(ut1, raw);
            const double shift = date < eop->getDatesTT()[last] ? 0.0 : offset;
            EXPECT_NEAR(x, raw.data() + shift, 1e-9) << date << " " << second;
        }
}

// A table cell of a duration (or a plain number) in seconds.
double secondsOf(const tablegenerator::ResultCell& cell)
{
    if (const double* number = std::get_if<double>(&cell))
        return *number;
    return std::get<0>(std::get<ElapsedTime<double>>(cell).convertTo(Unit::eUnit::Second).getValue());
}

// A time-scale table through the table generator, hourly over the day of the
// switch row and the day before, and daily from each of them: every row
// computes, and at 0h UTC of those days TT-UT1 is the row's (up to the switch row).
TEST_P(UT1mTTModelsOnData, TimeScaleTablesComputeAcrossTheSwitch)
{
    const EopProvider& provider = *engine.getDataManager().getPtrEopProvider();
    const std::size_t last = eop->getFirstLastCenteredPoint().second;
    const std::vector<GregorianDate<UTC>>& dates = provider.getEopTable().getDates();
    auto dateText = [&](std::size_t i, int hour) {
        const GregorianCalendarDateRaw d = dates[i].data();
        char text[32];
        std::snprintf(text, sizeof text, "%04d %02d %02d %02d 00 00", d.year, d.month, d.day, hour);
        return std::string(text);
    };
    struct Span {
        std::size_t firstRow;
        int lastHour; // of the day after the first row's
        double step;
        const char* unit;
        std::size_t rows;
    };
    for (const Span& span : {Span{last - 1, 23, 1, "Hour", 48}, Span{last - 1, 0, 1, "Day", 2},
                             Span{last, 0, 1, "Day", 2}}) {
        const std::string request = R"({"defaultModels": ["TimeScale-TAImUTC-SOFA", "TimeScale-GeocentricTTmTDB-SOFA",
                                                          "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm"],
            "aliasModels": {},
            "startDate": {"value": ")" + dateText(span.firstRow, 0) + R"(", "unit": "GregorianDate", "timescale": "UTC"},
            "step": {"value": )" + std::to_string(span.step) + R"(, "unit": ")" + span.unit + R"("},
            "endDate": {"value": ")" + dateText(span.firstRow + 1, span.lastHour) + R"(", "unit": "GregorianDate",
                        "timescale": "UTC"},
            "outputFormat": {"date": "YMDhms", "formatDate": "%4dY-%02dM-%02dD %02dh:%02dm:%02.0fs"},
            "table": {"content": [{"output": [{"type": "TimeDifference", "difference": "TT-UT1",
                                               "unit": ["Second"], "format": ["%.4fN"]}]}]}})";
        ConfigReader reader;
        std::istringstream stream(request);
        stream >> reader;
        TableGenerator::Result result;
        ASSERT_NO_THROW(result = TableGenerator::compute(engine, reader)) << span.unit << " from " << span.firstRow;
        ASSERT_FALSE(result.columns.empty());
        const tablegenerator::CellColumn& column = result.columns.back();
        ASSERT_EQ(column.size(), span.rows);
        const std::size_t perDay = span.rows == 48 ? 24 : 1;
        // The rows up to the switch row are the table's; after it the shifted spline answers.
        for (std::size_t day = 0; day < 2 && span.firstRow + day <= last; ++day) {
            const std::size_t row = span.firstRow + day;
            EXPECT_NEAR(secondsOf(column.at(day * perDay)), -rowValue(provider, row), 1e-9) << row;
        }
        for (std::size_t r = 0; r < column.size(); ++r)
            EXPECT_NEAR(secondsOf(column.at(r)), -rowValue(provider, last), 0.01) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, UT1mTTModelsOnData,
    ::testing::Values(TableCase{"C04To2022", "eop/eopc04_IAU2000.62-now", "", 22248},
                      TableCase{"C04Extended", "eop/eopc04_IAU2000.62-now",
                                "eop/eopc04_IAU2000_extended.txt", 23974},
                      TableCase{"Extended", "eop/eopc04_IAU2000_extended.txt", "", 23974}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ambrix

// The EOP-based UT1-TT models of an engine configured on the real EOP table
// and the real long-term spline: the table's own values at its rows (UT1-UTC
// minus TT-UTC, with TAI-UTC from ERFA), the table inside its centred span,
// the spline outside and its join after the table's end.
#include "config/configreader.h"
#include "data/eopevaluator.h"
#include "data/eopprovider.h"
#include "data/splineevaluator.h"
#include "data/ut1mttsplinelongtermprovider.h"
#include "engine/ambrix.h"
#include "shareddata.h"
#include "timescale/ut1mttmodels.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <sstream>
#include <string>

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
            "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": {}})";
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

INSTANTIATE_TEST_SUITE_P(
    Tables, UT1mTTModelsOnData,
    ::testing::Values(TableCase{"C04To2022", "eop/eopc04_IAU2000.62-now", "", 22248},
                      TableCase{"C04Extended", "eop/eopc04_IAU2000.62-now",
                                "eop/eopc04_IAU2000_extended.txt", 23974},
                      TableCase{"Extended", "eop/eopc04_IAU2000_extended.txt", "", 23974}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ambrix

// Evaluations of the EOP table and of the long-term spline allocate nothing:
// every allocation of this test program is counted while they run.
#include "config/configreader.h"
#include "data/eopevaluator.h"
#include "data/eopprovider.h"
#include "data/splineevaluator.h"
#include "data/ut1mttsplinelongtermprovider.h"
#include "eopfixtures.h"
#include "tempdir.h"

#include "countingallocator.h"
#include "readerof.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace ambrix {
namespace {

using test::readerOf;

// Loading may allocate freely; only the evaluations between the two readings of the counter are
// measured. An assertion or a container that grows inside the loop would be counted too, so checks
// belong after it.
TEST(NoAllocation, EopAndSplineEvaluations)
{
    test::TempDir dir;
    const std::string eopFile = dir.write("eop.txt", test::c04Header() + test::c04Rows(55000, 60, test::flatRow));
    const std::string splineFile = dir.write("spline.txt", "0 1000 1000 1 2 3 0\n1 1000 3000 10 1 0 0\n"
                                                           "999 3000 3000 4 5 6 0\n");
    EopProvider eop;
    ConfigReader eopConfig = readerOf(R"({"fileSolution": ")" + eopFile +
                                      R"(", "filePrediction": "", "interpolationPoints": 6,
                                         "interpolationMethod": "Lagrange"})");
    eop.loadConfig(eopConfig);
    UT1mTTSplineLongTermProvider spline;
    ConfigReader splineConfig = readerOf(R"({"fileTTmUT": ")" + splineFile + R"("})");
    spline.loadConfig(splineConfig);

    const EopEvaluator& evaluator = *eop.getEvaluator();
    const std::vector<EOPColumn> columns{EOPColumn::X, EOPColumn::Y, EOPColumn::DX, EOPColumn::DY};
    std::vector<ScalarQuantity<double, Arcsecond>> out;
    // Reserved before counting starts, so that writing four values into the vector needs no new
    // memory.
    out.reserve(columns.size());
    ScalarQuantity<double, Second> value;
    // Every result is added here. An infinite or NaN result can't be cancelled by later terms, so
    // one check at the end covers all evaluations.
    double sum = 0;
    const long before = test::allocations.load();
    for (int k = 0; k < 200; ++k) {
        // The time runs from 0 to 59.7 days past the start, in steps of 0.3 day.
        const JulianDay<double, TT> tt(2455000.5 + 0.3 * k, 0.0);
        const JulianDay<double, UT1> ut1(2455000.5 + 0.3 * k, 0.0);
        sum += evaluator.interpolate(tt, EOPDerived::UT1mTT, value).data();
        sum += evaluator.interpolate(ut1, EOPDerived::UT1mTT, value).data();
        evaluator.interpolate(tt, columns, out);
        sum += out[0].data();
        // The argument runs from 500 to 3485, so it crosses both 1000 and 3000, the limits in the
        // spline file. Fetching the evaluator is inside the loop and must not allocate either.
        sum += spline.getEvaluator()->interpolate(JulianDay<double, UT1>(500.0 + 15.0 * k, 0.0), value).data();
    }
    EXPECT_EQ(test::allocations.load() - before, 0);
    EXPECT_TRUE(std::isfinite(sum));
}

} // namespace
} // namespace ambrix

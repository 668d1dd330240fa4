// The time-scale conversions allocate nothing: every allocation of this test
// program is counted while the conversions run.
#include "config/configreader.h"
#include "timescale/converttimescalemodels.h"

#include "../realrows.h"

#include "countingallocator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ambrix::test {
namespace {


// The setup comes first because reading the files and filling the table allocate. The counter is
// read only after it, and again once the loop is done, so the difference holds just what the
// conversions and the interpolation add.
TEST(NoAllocation, TimeScaleConversions)
{
    const GeocentricTTmTDB_SOFA sofa;
    const GeocentricTTmTDB_Zero zero;
    const UT1mTT_noUT1mUTC utc;
    UT1mTT_FixedDifference fixed;
    Json::Value value(Json::objectValue);
    value["UT1mTT"] = -69.2;
    ConfigReader section(value);
    fixed.loadConfig(section);
    const auto table = makeEopEvaluator(57740, 57770, 4);

    double sum = 0;
    const long before = allocations.load();
    for (int k = 0; k < 100; ++k) {
        // With k up to 99 the dates run from JD 2457745.125 to 2457764.925. The table covers MJD
        // 57740 to 57770, about JD 2457740.5 to 2457770.5, which leaves rows on both sides for the
        // four-point interpolation.
        const JulianDay<double, TT> date(2457745.0 + k * 0.2, 0.125);
        const JulianDay<long double, TT> wide(2457745.0L + k * 0.2L, 0.125L);
        sum += convertTimeScale(date, TDB(), sofa).date2();
        sum += static_cast<double>(convertTimeScale(wide, TDB(), sofa).date2());
        sum += convertTimeScale(convertTimeScale(date, TDB(), zero), TT(), zero).date2();
        sum += convertTimeScale(date, UT1(), utc).date2();
        sum += static_cast<double>(convertTimeScale(wide, UT1(), utc).date2());
        sum += convertTimeScale(convertTimeScale(date, UT1(), fixed), TT(), fixed).date2();
        ScalarQuantity<double, Second> out;
        sum += table->interpolate(date, EOPDerived::UT1mTT, out).data();
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_TRUE(std::isfinite(sum));
}

} // namespace
} // namespace ambrix::test

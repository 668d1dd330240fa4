// Frame matrices allocate nothing per date: every allocation of this test
// program is counted while the dispatch runs (after one call on the thread,
// which sizes the buffer of its EOP requests).
#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "engine/ambrix.h"
#include "frames/coordinatetransformation.h"
#include "timescale/ttmtdbmodels.h"

#include "countingallocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace ambrix {
namespace {

// The count is read before and after fifty dates and must not move, for two Earth models, several
// frame pairs and both precisions. Any allocation in the dispatch, the EOP interpolation or the
// observatory lookup would show here.
TEST(NoAllocation, FrameMatricesWithEopAndObservatoryCode)
{
    const std::string data = AMBRIX_SHARED_DATA_DIR;
    std::istringstream config(R"({"data": {"eopprovider": {"fileSolution": ")" + data +
                              R"(/eop/eopc04_IAU2000.62-now", "filePrediction": "", "interpolationPoints": 4,
                              "interpolationMethod": "Lagrange"},
                              "observatorycodeprovider": {"file": ")" + data +
                              R"(/observatories/mpc_obscodes_excerpt.json", "format": "MPCjson"}},
        "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": true},
        "OrientationBody-Earth-IAU2000B": {"polarMotion": true, "celestialPoleOffset": true},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184}})");
    ConfigReader reader;
    config >> reader;
    Ambrix engine;
    engine.loadConfig(reader);
    // The buffer belongs to the thread, yet each model gets its own first call before its count
    // begins.
    for (const char* earth : {"OrientationBody-Earth-IAU2006A", "OrientationBody-Earth-IAU2000B"}) {
        const AppliedModel models(
            engine.getModels({earth, "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-FixedDifference"}));
        // The observers are built outside the counted stretch. Dates and frames are built inside
        // the loop, so making those must not allocate either.
        const Observer enu(ObservatoryCode{"005"}, LocalCelestiodeticENU{});
        const Observer tod(ObservatoryCode{"005"}, TrueOfDate{});
        const Observer ecliptic(ObservatoryCode{"005"}, EclipticTrueOfDate{});
        // The uncounted first call covers just one pair in double. The other pairs and the long
        // double form are counted from their first use.
        double sum = engine.getCoordinateTransformationMatrix(JulianDay<double, TT>({2452640.0, 0.5}, TT()), BCRF{},
                                                              enu, models)(0, 0);
        const long before = test::allocations.load();
        for (int i = 0; i < 50; ++i) {
            // Day and fraction change with each pass, so a result kept from the previous date
            // cannot serve the next one.
            const JulianDay<double, TT> date({2452640.0 + i, 0.1 * (i % 10)}, TT());
            sum += engine.getCoordinateTransformationMatrix(date, BCRF{}, enu, models)(0, 1);
            sum += engine.getCoordinateTransformationMatrix(date, BCRF{}, tod, models)(1, 2);
            sum += engine.getCoordinateTransformationMatrix(date, Frame(EclipticMeanOfDate{}), enu, models)(2, 2);
            sum += engine.getCoordinateTransformationMatrix(date, LocalCelestiodeticENU{}, ecliptic, models)(1, 0);
            const JulianDay<long double, TT> wide({2452640.0L + i, 0.25L}, TT());
            sum += static_cast<double>(engine.getCoordinateTransformationMatrix(wide, BCRF{}, enu, models)(0, 0));
        }
        EXPECT_EQ(test::allocations.load() - before, 0) << earth;
        // The sum uses every matrix and would turn NaN or infinite if one of the added cells did.
        EXPECT_TRUE(std::isfinite(sum));
    }
}

} // namespace
} // namespace ambrix

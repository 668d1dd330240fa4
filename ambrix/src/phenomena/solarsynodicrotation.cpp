// The starts of the Sun's synodic rotations with their Carrington numbers
// (Ambrix::getSolarSynodicRotationCarrington): the dates at which the
// longitude of the sub-Earth point on the Sun falls through zero.
#include "phenomena/solarsynodicrotation.h"

#include "engine/ambrix.h"
#include "phenomena/searcheventlocalzero.h"
#include "timescale/juliandayconversion.h"
#include "units/anglereduction.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace ambrix {

namespace carrington {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kToleranceCapDays = 6.944444444444444e-5; // 6 s
constexpr double kStepDays = 2.0;
constexpr double kSkipDays = 25.2753; // the mean period less one step
constexpr double kNumberingOffsetDays = 2.0;
constexpr double kSpanDays = 136376.0;

std::string printedJulianDay(const JulianDay<double, TT>& date)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(date));
    return text;
}

} // namespace

JulianDay<double, TT> epoch()
{
    JulianDay<double, TT> midnight;
    convertGregorianDateToJulianDay(GregorianDate<TT>(1853, 11, 9, 0, 0, 0.0, TT()), midnight);
    return midnight + ScalarQuantity<double, Day>(0.5, Day());
}

JulianDay<double, TT> lowerLimit() { return epoch() + ScalarQuantity<double, Day>(0.5, Day()); }

JulianDay<double, TT> upperLimit() { return lowerLimit() + ScalarQuantity<double, Day>(kSpanDays, Day()); }

int numberOf(JulianDay<double, TT> date)
{
    const JulianDay<double, TT> u = date + ScalarQuantity<double, Day>(kNumberingOffsetDays, Day());
    const JulianDay<double, TT> origin = epoch();
    return static_cast<int>(((u.date1() - origin.date1()) + (u.date2() - origin.date2())) / kMeanSynodicPeriodDays +
                            1.0);
}

// The longitude (rad) of the sub-Earth point on the Sun, in [-pi, pi) when finite.
double subEarthLongitude(Ambrix& engine, JulianDay<double, TT> date, const AppliedModel& models)
{
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    const Pos<double> point = engine.getSubObserverPoint(date, NaifIdBody(10), geocentre, models);
    const Angle<double> longitude = std::get<Pos<double>::LonLatDist>(point.getPos()).getLongitude();
    // Whole turns removed without a loop (a huge value cannot hang it).
    return reduceIntoCenteredRange(std::get<double>(longitude.convertTo(Unit::eUnit::Rad).getValue()), kTwoPi);
}

// 2 at a zero of the first sample, 1 for a fall through zero between the two
// samples; the wrap from -pi to pi is a rise and no start.
int checkFallingCrossing(ScalarQuantity<double, Radian> a, ScalarQuantity<double, Radian> b)
{
    if (a.data() == 0)
        return 2;
    return (a.data() > 0 && b.data() < 0) ? 1 : 0;
}

} // namespace carrington

std::vector<std::tuple<JulianDay<double, TT>, int>> CarringtonQueries::getSolarSynodicRotationCarrington(
    JulianDay<double, TT> t0, JulianDay<double, TT> t1, ScalarQuantity<double, Day> precision,
    const AppliedModel& models)
{
    using Time = JulianDay<double, TT>;
    using Radians = ScalarQuantity<double, Radian>;
    using Result = std::tuple<Time, int>;
    using Search = SearchEventLocalZero<double, int, Radians, Result, ScalarQuantity<double, Day>, Time>;
    using F = Search::Functions;

    const Time lower = carrington::lowerLimit();
    if (t0 < lower)
        throw std::runtime_error("The time of the computations of the solar synodic rotation using Carrington "
                                 "numbers can't be less than " +
                                 carrington::printedJulianDay(lower));
    const Time upper = carrington::upperLimit();
    if (t1 > upper)
        throw std::runtime_error("The time of the computations of the solar synodic rotation using Carrington "
                                 "numbers can't be greater than " +
                                 carrington::printedJulianDay(upper));
    // An upper cap only: a tolerance that is not positive and finite is
    // refused by the search.
    const ScalarQuantity<double, Day> tolerance =
        precision.data() > carrington::kToleranceCapDays ? ScalarQuantity<double, Day>(carrington::kToleranceCapDays, Day())
                                                         : precision;

    const std::function<Radians(Time)> value = [this, &models](Time t) {
        return Radians(carrington::subEarthLongitude(engine(), t, models), Radian());
    };
    const std::function<Result(Time, int, Radians)> toResult = [](Time t, int, Radians) {
        return Result(t, carrington::numberOf(t));
    };
    const std::function<double(Radians)> toFloat = &F::defaultConvertToFloat;
    const std::function<int(Radians, Radians)> check = &carrington::checkFallingCrossing;
    Search search(engine(), tolerance);
    search.find(0, t0, t1, ScalarQuantity<double, Day>(carrington::kStepDays, Day()),
                ScalarQuantity<double, Day>(carrington::kSkipDays, Day()), F{value, toResult, toFloat, check});
    search.sortResult();

    // Each start again from the cell of a fixed grid (four tolerances wide,
    // anchored at the epoch) that holds its fall through zero, so that the
    // dates do not depend on where the steps began: the chunks of a parallel
    // search or the whole span on one thread give the same bits.
    const double cell = 4.0 * tolerance.data();
    const Time origin = carrington::epoch();
    const auto refine = [&](const Result& found) -> Result {
        const Time t = std::get<0>(found);
        const double k0 = std::floor(((t.date1() - origin.date1()) + (t.date2() - origin.date2())) / cell);
        for (const double k : {k0, k0 - 1.0, k0 + 1.0}) {
            const Time a = origin + ScalarQuantity<double, Day>(k * cell, Day());
            const Time b = origin + ScalarQuantity<double, Day>((k + 1.0) * cell, Day());
            const Radians va = value(a);
            const Radians vb = value(b);
            const int code = check(va, vb);
            if (code == 2)
                return toResult(a, 0, va);
            if (code == 1) {
                Search one(std::nullopt, tolerance);
                one.findbyDekker(0, a, b, va, vb, F{value, toResult, toFloat, check});
                return one.getResult().empty() ? found : one.getResult().back();
            }
        }
        return found;
    };
    return engine().transformVector(search.getResult(), refine);
}

} // namespace ambrix

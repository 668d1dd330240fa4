// The equinoxes and solstices of a planet (Ambrix::getEquinoxSolstice).
#include "phenomena/equinoxsolstice.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/searcheventlocalzero.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace ambrix {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

using Time = JulianDay<double, TT>;
using Radians = ScalarQuantity<double, Radian>;
using SeasonResult = std::tuple<Time, EquinoxSolstice>;
using SeasonSearch =
    SearchEventLocalZero<double, EquinoxSolstice, Radians, SeasonResult, ScalarQuantity<double, Day>, Time>;

// The longitude of the Sun seen from the planet at a date, wrapped into
// [0, 2 pi) (into (-pi, pi] for the vernal equinox), minus the kind's target.
class SeasonValue {
public:
    SeasonValue(Ambrix& engine, NaifIdBody planet, const AppliedModel& models, const AppliedModel& airless,
                double target)
        : engine_(engine), planet_(planet), models_(models), airless_(airless), target_(target)
    {
    }

    Radians operator()(Time t) const
    {
        const Observer observer(NaifIdBody(399), Frame(EclipticTrueOfDate{}));
        double lambda;
        if (planet_.getCode() == 399) {
            PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> sun;
            engine_.getPos(t, Place(NaifIdBody(10)), observer, airless_, sun);
            lambda = sun.template cvalue<0>();
        } else {
            lambda = engine_.getPlanetocentricOrbitalLongitudeOfSun(t, planet_, observer, models_).data();
        }
        if (std::isfinite(lambda)) {
            while (lambda < 0)
                lambda += kTwoPi;
            while (lambda >= kTwoPi)
                lambda -= kTwoPi;
            if (target_ == 0 && lambda > kPi)
                lambda -= kTwoPi;
        }
        return Radians(lambda - target_, Radian());
    }

private:
    Ambrix& engine_;
    NaifIdBody planet_;
    const AppliedModel& models_;
    const AppliedModel& airless_;
    double target_;
};

// Only a passage of the longitude upwards through the target counts.
int checkUpwardCrossing(Radians a, Radians b)
{
    if (std::isnan(a.data()) || a.data() > 0)
        return 0;
    if (a.data() == 0)
        return 2;
    return b.data() > 0 ? 1 : 0;
}

} // namespace

std::vector<std::tuple<JulianDay<double, TT>, EquinoxSolstice>>
Ambrix::getEquinoxSolstice(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody body,
                           ScalarQuantity<double, Day> precision, const AppliedModel& models)
{
    if (!models.properDirection)
        throw std::runtime_error(
            "A model Aberration-ProperDirection-... should be provided for the computation of equinoxes and soltices");
    if (!isPlanet(body))
        throw std::runtime_error("The target for the equinox/solstice should be a planet");

    const std::map<EquinoxSolstice, double> targets{{EquinoxSolstice::VernalEquinox, 0.0},
                                                    {EquinoxSolstice::SummerSolstice, 1.5707963267948966},
                                                    {EquinoxSolstice::AutumnalEquinox, 3.141592653589793},
                                                    {EquinoxSolstice::WinterSolstice, 4.71238898038469}};
    const std::vector<EquinoxSolstice> kinds{EquinoxSolstice::VernalEquinox, EquinoxSolstice::SummerSolstice,
                                             EquinoxSolstice::AutumnalEquinox, EquinoxSolstice::WinterSolstice};
    using F = SeasonSearch::Functions;
    const std::function<SeasonResult(Time, EquinoxSolstice, Radians)> toResult = &F::defaultConvertNoValueToResult;
    const std::function<double(Radians)> toFloat = &F::defaultConvertToFloat;
    const std::function<int(Radians, Radians)> check = &checkUpwardCrossing;
    SeasonSearch search(*this, precision);
    const AppliedModel airless = models.selectAirlessModels();
    const ScalarQuantity<double, Day> step(1.0, Day());
    const ScalarQuantity<double, Day> skip(85.0, Day());

    const auto searchKind = [&](EquinoxSolstice kind) {
        const std::function<Radians(Time)> value = SeasonValue(*this, body, models, airless, targets.at(kind));
        search.find(kind, t0, t1, step, skip, F{value, toResult, toFloat, check});
    };
    if (parallelPolicy_)
        for_eachException(*parallelPolicy_, kinds.begin(), kinds.end(), searchKind);
    else
        std::for_each(kinds.begin(), kinds.end(), searchKind);
    search.sortResult();
    return search.getResult();
}

} // namespace ambrix

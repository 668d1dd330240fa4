// The equinoxes and solstices of a planet (Ambrix::getEquinoxSolstice).
#include "phenomena/equinoxsolstice.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/longitudetargetsearch.h"
#include "phenomena/soughtlongitude.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace ambrix {

namespace {

using Time = JulianDay<double, TT>;
using Radians = ScalarQuantity<double, Radian>;

// The longitude of the Sun seen from the planet at a date, wrapped into
// [0, 2 pi) (into (-pi, pi] for the vernal equinox), minus the kind's target.
class SeasonValue {
public:
    SeasonValue(Ambrix& engine, NaifIdBody planet, const AppliedModel& models, const AppliedModel& airless,
                double target)
        : engine_(engine), planet_(planet), models_(models), airless_(airless), target_(target)
    {
    }

    Radians operator()(Time t) const { return at(t, Frame(EclipticTrueOfDate{})); }

    // The same in the mean ecliptic and equinox of date (for the Earth):
    // the true frame is the mean one turned about the ecliptic pole by the
    // nutation in longitude, so the two differ by at most its amplitude.
    Radians mean(Time t) const { return at(t, Frame(EclipticMeanOfDate{})); }

private:
    Radians at(Time t, const Frame& frame) const
    {
        const Observer observer(NaifIdBody(399), frame);
        double lambda;
        if (planet_.getCode() == 399) {
            PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> sun;
            engine_.getPos(t, Place(NaifIdBody(10)), observer, airless_, sun);
            lambda = sun.template cvalue<0>();
        } else {
            lambda = engine_.getPlanetocentricOrbitalLongitudeOfSun(t, planet_, observer, models_).data();
        }
        return Radians(internal::offsetFromTarget(lambda, target_), Radian());
    }

    Ambrix& engine_;
    NaifIdBody planet_;
    const AppliedModel& models_;
    const AppliedModel& airless_;
    double target_;
};

} // namespace

std::vector<std::tuple<JulianDay<double, TT>, EquinoxSolstice>> MoonPhaseSeasonQueries::getEquinoxSolstice(
    JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody body, ScalarQuantity<double, Day> precision,
    const AppliedModel& models)
{
    if (!models.properDirection)
        throw std::runtime_error(
            "A model Aberration-ProperDirection-... should be provided for the computation of equinoxes and soltices");
    if (!Ambrix::isPlanet(body))
        throw std::runtime_error("The target for the equinox/solstice should be a planet");

    const std::map<EquinoxSolstice, double> targets{{EquinoxSolstice::VernalEquinox, 0.0},
                                                    {EquinoxSolstice::SummerSolstice, 1.5707963267948966},
                                                    {EquinoxSolstice::AutumnalEquinox, 3.141592653589793},
                                                    {EquinoxSolstice::WinterSolstice, 4.71238898038469}};
    const std::vector<EquinoxSolstice> kinds{EquinoxSolstice::VernalEquinox, EquinoxSolstice::SummerSolstice,
                                             EquinoxSolstice::AutumnalEquinox, EquinoxSolstice::WinterSolstice};
    const AppliedModel airless = models.selectAirlessModels();
    // The Sun's apparent longitude from the Earth: its bound in degrees per
    // day, to radians; the other planets' longitudes are sampled every day.
    const bool earth = body.getCode() == 399;
    const double rate = earth ? *internal::longitudeRateBound(10) / 57.29577951308232 : 0.0;
    // The nutation in longitude of IAU 2000A and 2006A stays below 19.5
    // arcseconds; 1e-4 rad is 20.6.
    constexpr double kNutationBound = 1e-4;
    return internal::findLongitudeTargets(
        engine(), kinds, targets, t0, t1, 1.0, 85.0, precision,
        [&](double target) { return SeasonValue(engine(), body, models, airless, target); }, rate,
        [&](double target) {
            return [this, earth, body, &models, &airless, target](const Time& t) {
                if (!earth)
                    return std::nan("");
                const double v = SeasonValue(engine(), body, models, airless, target).mean(t).data();
                return internal::distanceFromTargetOrWrap(v, target) - kNutationBound;
            };
        });
}

} // namespace ambrix

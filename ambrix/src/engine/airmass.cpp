/*
 * Turns an apparent zenith distance into an air mass, either given directly or derived from a
 * target's position at a date. The dated form asks the engine for azimuth and elevation, takes the
 * complement of the elevation and hands it to the zenith-distance form. That one picks the
 * air-mass model out of the applied models and lets it compute. The same applied models serve the
 * position and the air mass, so the elevation already reflects them when the formula runs.
 */
#include "engine/airmass.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include "base/posforms.h"

#include <cmath>
#include <utility>
#include <vector>
#include <stdexcept>

namespace ambrix {

double AirMassPickering2002::compute(ScalarQuantity<double, Radian> zenithDistance, Observer, Ambrix&,
                                     const AppliedModel& models) const
{
    if (!models.refraction)
        throw std::runtime_error("The model AirMass-Pickering2002 requires a refraction model");
    // The formula works on elevation in degrees: a zenith distance of 0 gives h = 90, and pi/2
    // gives h = 0.
    const double h = 90 - 57.29577951308232 * zenithDistance.data();
    // The added term keeps the sine away from zero at the horizon: for h = 0 it is 244 / 165 =
    // 1.479 degrees. A negative h raised to the power 1.1 is NaN, which passes through to the
    // result without an exception.
    const double a = h + 244 / (165 + 47 * std::pow(h, 1.1));
    return 1 / std::sin(a * 0.017453292519943295);
}

double LocalAngleQueries::getAirMass(ScalarQuantity<double, Radian> zenithDistance, Observer observer,
                                     const AppliedModel& models)
{
    return models.getSafeAirMass().compute(zenithDistance, observer, engine(), models);
}

template <class JD>
double LocalAngleQueries::getAirMass(JD date, Place target, Observer observer, const AppliedModel& models)
{
    PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> azEl;
    engine().getPos(date, std::move(target), observer, models, azEl);
    // Component 1 of this form is the elevation, so an elevation of 0.5 rad becomes a zenith
    // distance of 1.0708 rad.
    const ScalarQuantity<double, Radian> zenithDistance(1.5707963267948966 - azEl.template cvalue<1>(), Radian());
    return getAirMass(zenithDistance, std::move(observer), models);
}

template <class JD>
std::vector<double> LocalAngleQueries::getAirMass(const std::vector<JD>& dates, Place target, Observer observer,
                                                  const AppliedModel& models)
{
    return engine().transformVector(dates, [this, &target, &observer, &models](const JD& date) {
        return getAirMass(date, target, observer, models);
    });
}

template double LocalAngleQueries::getAirMass(JulianDay<double, TT>, Place, Observer, const AppliedModel&);
template std::vector<double> LocalAngleQueries::getAirMass(const std::vector<JulianDay<double, TT>>&, Place, Observer,
                                                           const AppliedModel&);

} // namespace ambrix

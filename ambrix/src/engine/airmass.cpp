#include "engine/airmass.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include <cmath>
#include <stdexcept>

namespace ambrix {

double AirMassPickering2002::compute(ScalarQuantity<double, Radian> zenithDistance, Observer, Ambrix&,
                                     const AppliedModel& models) const
{
    if (!models.refraction)
        throw std::runtime_error("The model AirMass-Pickering2002 requires a refraction model");
    const double h = 90 - 57.29577951308232 * zenithDistance.data();
    const double a = h + 244 / (165 + 47 * std::pow(h, 1.1));
    return 1 / std::sin(a * 0.017453292519943295);
}

double Ambrix::getAirMass(ScalarQuantity<double, Radian> zenithDistance, Observer observer,
                          const AppliedModel& models)
{
    return models.getSafeAirMass().compute(zenithDistance, observer, *this, models);
}

} // namespace ambrix

// The equatorial horizontal parallax of a body: the Earth's apparent angular
// radius along its equatorial axis seen from the body's place in the BCRF.
#include "engine/ambrix.h"

#include "base/axis.h"
#include "config/appliedmodel.h"

#include <type_traits>
#include <vector>

namespace ambrix {

// Swaps the roles: the body becomes the observer and the Earth (399) the target, so the general
// angular-radius query does the work. The parallax depends on the distance alone, so the axes
// chosen do not affect it. At 384400 km, asin(6378.137 / 384400) gives about 0.0166 rad.
template <class JD>
ScalarQuantity<double, Radian> IlluminationQueries::getEquatorialHorizontalParallax(JD date, Place body, Radian unit,
                                                                                    const AppliedModel& models)
{
    static_assert(std::is_same_v<JD, JulianDay<double, TT>>);
    return getAppAngularRadius(date, Place(NaifIdBody(399)), Observer(body, Frame(BCRF{})), unit, Axis::Equatorial,
                               models);
}

// Passes the whole list on instead of calling the single-date form in a loop, so the Earth's
// radius and the reduced model set are prepared once for all dates.
template <class JD>
std::vector<ScalarQuantity<double, Radian>> IlluminationQueries::getEquatorialHorizontalParallax(
    const std::vector<JD>& dates, Place body, Radian unit, const AppliedModel& models)
{
    return getAppAngularRadius(dates, Place(NaifIdBody(399)), Observer(body, Frame(BCRF{})), unit, Axis::Equatorial,
                               models);
}

template ScalarQuantity<double, Radian> IlluminationQueries::getEquatorialHorizontalParallax(JulianDay<double, TT>,
                                                                                             Place, Radian,
                                                                                             const AppliedModel&);
template std::vector<ScalarQuantity<double, Radian>> IlluminationQueries::getEquatorialHorizontalParallax(
    const std::vector<JulianDay<double, TT>>&, Place, Radian, const AppliedModel&);

} // namespace ambrix

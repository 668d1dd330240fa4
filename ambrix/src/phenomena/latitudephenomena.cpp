// The local minima and maxima of a body's latitude in the observer's frame
// (Ambrix::getLatitudePhenomena).
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/extremumsearch.h"

namespace ambrix {

std::vector<std::tuple<JulianDay<double, TT>, LatitudePhenomena, ScalarQuantity<double, Radian>>>
ExtremumNodeQueries::getLatitudePhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody target,
                                          Observer observer, const std::vector<LatitudePhenomena>& kinds,
                                          ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    using Time = JulianDay<double, TT>;
    using Radians = ScalarQuantity<double, Radian>;
    // The same airless models serve every sample, so the search sees one consistent function of
    // time.
    const AppliedModel airless = models.selectAirlessModels();
    const auto kindList = internal::extremumKindList(kinds);
    // The lambda holds engine, observer and models by reference, so it must not outlive this call.
    const std::function<Radians(Time)> value = [&](Time t) {
        PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> direction;
        engine().getPos(t, Place(target), observer, airless, direction);
        // Component 1 is the latitude, after the longitude at 0; the extrema found are those of
        // this value, in radians.
        return Radians(direction.template cvalue<1>(), Radian());
    };
    // The kind list limits which extrema are sought.
    return internal::findExtrema<LatitudePhenomena, Radians>(engine(), kindList, t0, t1, 4.0, precision, value);
}

} // namespace ambrix

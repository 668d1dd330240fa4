// The aberration models.
#include "engine/properdirection.h"

#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"

namespace ambrix {

// This is the computeModel that both compute overrides in ProperDirectionChild reach. It only
// gathers velocity and light speed; the arithmetic is in aberrateDirection.
template <class T>
PosCartesian<T, Km> ProperDirectionRelativity1::computeModel(JulianDay<T, TDB> date, PosCartesian<T, Km> p,
                                                             const Observer& observer, Ambrix& engine,
                                                             const AppliedModel& models) const
{
    // NAIF code 0 is the solar system barycentre, the rest point against which the observer's
    // velocity is measured.
    const Observer barycentre = observer.createAtCenterOfBody(NaifIdBody(0));
    const T c = T(engine.getPosEphProvider().getSpeedOfLight().data());
    // Velocity must be in km/s, like c: aberrateDirection scales both by 86400, so beta is right
    // only when their units match.
    const VelCartesian<T, Km, Second> v = engine.getVelGeometric(date, observer, barycentre, Km(), Second(), models);
    return aberrateDirection(p, v, c);
}

// The template's body is in this source file, so both number types used by the header's overrides
// are instantiated here.
template PosCartesian<double, Km> ProperDirectionRelativity1::computeModel(JulianDay<double, TDB>,
                                                                           PosCartesian<double, Km>, const Observer&,
                                                                           Ambrix&, const AppliedModel&) const;
template PosCartesian<long double, Km> ProperDirectionRelativity1::computeModel(JulianDay<long double, TDB>,
                                                                                PosCartesian<long double, Km>,
                                                                                const Observer&, Ambrix&,
                                                                                const AppliedModel&) const;

} // namespace ambrix

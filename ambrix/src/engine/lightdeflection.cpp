// The light-deflection models.
#include "engine/lightdeflection.h"

#include "base/axis.h"
#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"

#include <cmath>
#include <stdexcept>

namespace ambrix {

namespace {

// Out of line: the deflection runs in every apparent position's solution.
[[noreturn, gnu::cold, gnu::noinline]] void throwObserverNotBarycentric()
{
    throw std::runtime_error("The observer in the function getPos (TDB...) should be in the frame BCRF");
}

} // namespace

template <class T>
PosCartesian<T, Km> LightDeflectionRelativity1::computeModel(JulianDay<T, TDB> date, PosCartesian<T, Km> p,
                                                             const Place& target, const Observer& observer,
                                                             Ambrix& engine, const AppliedModel& models) const
{
    using namespace internal::vec;
    const NaifIdBody sun(10);
    if (target.index() == 0 && static_cast<NaifIdBody>(target).getCode() == 10)
        return p;
    if (observer.getPlace().getNaifIdBody().getCode() == 10)
        return p;
    // Geometric positions use none of the light-path models: the applied set
    // serves as it is.
    const PosCartesian<T, Km> E =
        engine.getPosGeometric(date, observer.getPlace(), observer.createAtCenterOfBody(sun), Km(), models);
    PosEphProvider& provider = engine.getPosEphProvider();
    // The provider keeps its constants; they are read (and fail) in this order.
    const double gmRead = provider.getBodyGM(sun);
    const double cRead = provider.getSpeedOfLight().data();
    const T gm = T(gmRead);
    const T c = T(cRead);
    const PosCartesian<T, Km> p1 = deflectLight(p, E, T(2) * gm / (c * c));

    // Inside the Sun's disk nothing is deflected; the test uses the undeflected direction.
    const double radiusRead = provider.getBodyRadius(sun, Axis::Equatorial).data();
    const T radius = T(radiusRead);
    if (!(observer.getFrame() == Frame(BCRF{})))
        throwObserverNotBarycentric();
    const PosCartesian<T, Km> S = engine.getPosGeometric(date, Place(sun), observer, Km(), models);
    const T sn = norm(S);
    const T rho = std::asin(radius / sn);
    // The cosine of nearly parallel directions can round above 1; a zero p
    // keeps its NaN.
    T cosine = dot(p, S) / (norm(p) * sn);
    if (cosine > 1)
        cosine = 1;
    else if (cosine < -1)
        cosine = -1;
    const T theta = std::acos(cosine);
    if (rho > theta)
        return p;
    return p1;
}

template PosCartesian<double, Km> LightDeflectionRelativity1::computeModel(JulianDay<double, TDB>,
                                                                           PosCartesian<double, Km>, const Place&,
                                                                           const Observer&, Ambrix&,
                                                                           const AppliedModel&) const;
template PosCartesian<long double, Km> LightDeflectionRelativity1::computeModel(JulianDay<long double, TDB>,
                                                                                PosCartesian<long double, Km>,
                                                                                const Place&, const Observer&, Ambrix&,
                                                                                const AppliedModel&) const;

} // namespace ambrix

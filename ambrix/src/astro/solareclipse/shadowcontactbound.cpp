#include "astro/solareclipse/shadowcontactbound.h"

#include "base/observer.h"
#include "phenomena/extremumsearch.h"

#include <algorithm>
#include <cmath>

namespace ambrix::internal {

namespace {

// What the rounding of a computed D and of its square roots may hide.
constexpr double kRounding = 1e-9;

} // namespace

double ShadowContactBound::distance(double value) const
{
    if (!(value > 0) && !(value < 0))
        return 0;
    const double change = value > 0 ? std::sqrt(value + wLow * wLow) - wHigh
                                    : wLow - std::sqrt(std::max(0.0, wHigh * wHigh + value));
    return std::max(0.0, change - kRounding);
}

ShadowContactBound shadowContactBound(ShadowContactKind kind, const BesselPlaneEclipse::BesselianElements& e,
                                      double targetRadiusKm, double flattening, double windowDays)
{
    const double e2 = 2 * flattening - flattening * flattening;
    if (!(targetRadiusKm > 0) || !(e2 >= 0 && e2 < 0.5) || !(windowDays >= 0))
        return {};
    const double kMax = 1 / std::sqrt(1 - e2);
    const double moonSpeed = relativeSpeedBound(NaifIdBody(301), Observer(NaifIdBody(399), Frame(BCRF{})));
    // |(x', y', z')| in target radii per day.
    const double planeSpeed = (moonSpeed + kFundamentalTurnPerDay * kMoonGreatestDistanceKm) / targetRadiusKm;
    // |y (1 / rho1)'| <= r (e2 / 2) |d'| kMax^3.
    const double rhoTerm = kMoonGreatestDistanceKm / targetRadiusKm * (e2 / 2) * kFundamentalTurnPerDay * kMax * kMax *
                           kMax;
    ShadowContactBound bound;
    bound.rate = kMax * planeSpeed + rhoTerm;
    if (kind == ShadowContactKind::Central)
        return bound;
    const bool penumbra = kind == ShadowContactKind::PenumbraOuter || kind == ShadowContactKind::PenumbraInner;
    const double l = penumbra ? e.l1 : std::abs(e.l2);
    const double tanF = std::abs(penumbra ? e.tanF1 : e.tanF2);
    // l = (R / sin f + z) tan f / Re changes with z, whose rate the speed
    // bounds, the slow change of f held in the absolute margin.
    const double margin = 1.1 * tanF * planeSpeed * windowDays + 0.002;
    const double low = std::max(0.0, l - margin), high = l + margin;
    const bool outer = kind == ShadowContactKind::PenumbraOuter || kind == ShadowContactKind::UmbraOuter;
    bound.wLow = outer ? 1 + low : 1 - high * kMax;
    bound.wHigh = outer ? 1 + high * kMax : 1 - low;
    if (!(bound.wLow > 0 && bound.wHigh >= bound.wLow && std::isfinite(bound.wHigh) && std::isfinite(bound.rate)))
        return {};
    return bound;
}

} // namespace ambrix::internal

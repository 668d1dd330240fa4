// The outline of a shadow on the target at one date, and the umbra's limits
// and path width at one date: members of EclipseLineSearch<Search>
// (eclipselines.h, which includes this file after the class).
//
// Notation of the fundamental plane (eclipselinepoints.h): lengths in
// equatorial radii of the target, angles in radians. The outline point of
// angle Q of a cone (l, tan f) lies at xi = x - L sin Q, eta = y - L cos Q,
// L = l - zeta tan f, zeta its height above the plane (l keeps its sign: the
// umbra's l2 is negative beyond the vertex).
//
// computeOutlinePosition: zeta by fixed-point iteration from 0 (at most 20
// evaluations, tolerance kEclipseLineTolerance); while the outline point
// stays beyond the limb, zeta1 = -sqrt(xi2 + eta12 - 1), and from the
// eleventh evaluation a point farther than the limb by more than 1 (c < -1)
// stops with zeta1 = c and the previous zeta. The point is on the disk when
// zeta1 >= 0 (false for NaN); its rate value is computeDerivativeP at
// (zeta, Q): the rate of the point's distance from the axis less the cone's
// radius is about 2 L P, so P < 0 where a cone of positive radius arrives
// and where a total umbra (l2 < 0) leaves.
//
// getOutlineQrange: the two limb crossings of the shadow circle
// (computeGammap on both branches) as outline angles A <= C, and which of
// the arcs [A, C] and [C, A + 2 pi] lies on the disk (tested at their
// middles). A circle that does not cross the limb is sampled whole over
// [0, 2 pi] (its points all on or all off the disk), unless the disk lies
// inside it (|l| > m + 1): then the whole limb is the outline.
//
// sampleArc(b, e, s): b; b + s/100 + k s/2 (k = 0, 1, ...) while below
// e - s/100; e - s/100 when not below b; e. 723 angles for a whole circle
// at s = 1 degree; [b, e] when the ends are not numbers.
//
// getShadowOutline: the arc points on the disk (through the engine's
// parallel map, in order), then, with the limb, the limb points from the
// crossing where the arc ended back to the one where it began; only points
// on the disk are kept. The ring is reversed when computeWinding, over every
// evaluated point, finds it clockwise about the shadow's middle point
// (computeMiddlePoint), so it runs counter-clockwise seen from outside; an
// undecided winding leaves the sampling order. The search's angular step
// must be positive and finite (std::runtime_error otherwise).
//
// computeSplitShadowOutline: the outline without the limb cut into runs by
// the sign of the rate value: not positive under BeginSunRiseSet, positive
// or NaN under EndSunRiseSet; each run put at the front of its list as it
// closes (the kind-6 run before the kind-5 run after the last point).
//
// computeUmbraNorthSouthPosition: the umbra's limit points at the date
// (computeLimitNorthSouthPosition); a side with two points is a
// std::logic_error "North/South limit has 2 values for a given time". A
// missing limit is stood in for by the end of the umbra's on-disk outline
// arc on its side, only when that end lies on the disk (a limb crossing, or
// a point of a circle wholly on the disk): with the umbra off the disk both
// are absent. The side of an end is told by its angle: nearer to Q = 0 (by
// limitAngleMeasure) is north for a total umbra (l2 < 0) and south for an
// annular one, whose points of angle Q lie on the other side of the axis.
//
// computeUmbraWidth: 2 |l2 - zeta tan f2| / sqrt(zeta2 + w2) R km at a
// ground place (xi, eta, zeta) moving at (xi', eta') on the plane, with
// w = (u xi + v eta) / |(u, v)| and (u, v) = (x' - xi', y' - eta') the
// umbra's motion relative to the place; NaN for a place moving with it.
//
// OccultationLineSearch::computeSplitShadowOutline: the same runs under the
// occultation kinds of the same numbers.
//
// All members are const and read only the search's fixed state: several
// threads may call them at once.
#pragma once

#include "astro/solareclipse/eclipselinepoints.h"
#include "astro/solareclipse/eclipselinewinding.h"
#include "astro/solareclipse/grounddirection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ambrix {

namespace internal {

// The refusal of an outline sampled with a step that is not positive and finite.
[[noreturn]] inline void throwOutlineStepError(const std::string& operation, double step)
{
    throw std::runtime_error("EclipseLineSearch::" + operation + " : stepLine must be positive and finite (" +
                             std::to_string(step) + " rad)");
}

} // namespace internal

template <class Search>
auto EclipseLineSearch<Search>::getConeTriple(EclipseShadow shadow, const BesselianData& data) -> ConeTriple
{
    const auto& e = data.elements;
    if (shadow == EclipseShadow::Umbra)
        return {e.l2, e.tanF2, data.derivativeUmbra};
    return {e.l1, e.tanF1, data.derivativePenumbra};
}

template <class Search>
auto EclipseLineSearch<Search>::computeOutlinePosition(const BesselianData& data, const ConeTriple& cone,
                                                       ScalarQuantity<double, Radian> angleQ) const -> OutlinePoint
{
    const auto& e = data.elements;
    const auto& a = data.auxiliary;
    const auto& [l, tanF, rates] = cone;
    const double q = angleQ.data();
    const double sinQ = std::sin(q), cosQ = std::cos(q);
    double zeta = 0, xi = 0, eta1 = 0, zeta1 = 0;
    for (int n = 1;; ++n) {
        const double L = l - zeta * tanF;
        xi = e.x - L * sinQ;
        eta1 = (e.y - L * cosQ) / a.rho1;
        const double c = 1 - xi * xi - eta1 * eta1;
        if (c < -1 && n > 10) {
            zeta1 = c;
            break;
        }
        zeta1 = c < 0 ? -std::sqrt(-c) : std::sqrt(c);
        const double next = a.rho2 * (zeta1 * a.cosD1MinusD2 - eta1 * a.sinD1MinusD2);
        const bool done = n == 20 || std::fabs(next - zeta) < kEclipseLineTolerance;
        zeta = next;
        if (done)
            break;
    }
    return {zeta1 >= 0, BesselPlaneEclipse::computeDerivativeP(e, rates, zeta, q),
            search.convertPosFundSystemToGeodetic(xi, eta1, zeta1, e, a)};
}

template <class Search>
auto EclipseLineSearch<Search>::getOutlineQrange(EclipseShadow shadow, const BesselianData& data) const -> OutlineQrange
{
    using Angle = ScalarQuantity<double, Radian>;
    constexpr double turn = 6.283185307179586;
    const auto& e = data.elements;
    const auto& aux = data.auxiliary;
    const ConeTriple cone = getConeTriple(shadow, data);
    const double l = std::get<0>(cone);
    const auto crossing = [&](double side) {
        const double gamma = computeGammap(l, aux.m, aux.angleM, aux.rho1, side).data();
        return std::atan2((e.x - std::sin(gamma)) / l, (e.y - aux.rho1 * std::cos(gamma)) / l);
    };
    const double qMinus = crossing(-1), qPlus = crossing(+1);
    double a = qMinus, c = qMinus;
    if (!std::isnan(qMinus) && !std::isnan(qPlus)) {
        a = std::min(qMinus, qPlus);
        c = std::max(qMinus, qPlus);
    }
    const bool on1 = std::get<0>(computeOutlinePosition(data, cone, Angle((a + c) / 2, Radian())));
    const bool on2 = std::get<0>(computeOutlinePosition(data, cone, Angle((a + c + turn) / 2, Radian())));
    const auto range = [](bool whole, double offBegin, double offEnd, double onBegin, double onEnd) {
        return OutlineQrange{whole, Angle(offBegin, Radian()), Angle(offEnd, Radian()), Angle(onBegin, Radian()),
                             Angle(onEnd, Radian())};
    };
    if (std::isnan(a) && std::fabs(l) > aux.m + 1)
        return range(true, 0, turn, a, a);
    if (on1 && !on2)
        return range(false, c, a + turn, a, c);
    if (on2 && !on1)
        return range(false, a, c, c, a + turn);
    return range(false, turn, 0, 0, turn);
}

template <class Search>
std::vector<double> EclipseLineSearch<Search>::sampleArc(double begin, double end, double step)
{
    const double margin = step / 100;
    const double half = step / 2;
    std::vector<double> angles{begin};
    // Each angle from its index, so that a step below the spacing of the
    // doubles still ends.
    for (double k = 0;; ++k) {
        const double q = begin + margin + k * half;
        if (!(q < end - margin))
            break;
        angles.push_back(q);
    }
    if (end - margin >= begin)
        angles.push_back(end - margin);
    angles.push_back(end);
    return angles;
}

template <class Search>
auto EclipseLineSearch<Search>::getShadowOutline(EclipseShadow shadow, const BesselianData& data, bool withLimb) const
    -> Outline
{
    using Angle = ScalarQuantity<double, Radian>;
    const double step = angularStep.data();
    if (!(step > 0) || !std::isfinite(step))
        internal::throwOutlineStepError("getShadowOutline", step);
    const auto& e = data.elements;
    const auto& aux = data.auxiliary;
    const ConeTriple cone = getConeTriple(shadow, data);
    const OutlineQrange range = getOutlineQrange(shadow, data);
    std::vector<OutlinePoint> points =
        engine.transformVector(sampleArc(range.onEarthBegin.data(), range.onEarthEnd.data(), step),
                               [&](const double& q) { return computeOutlinePosition(data, cone, Angle(q, Radian())); });
    const double offBegin = range.offEarthBegin.data(), offEnd = range.offEarthEnd.data();
    if (withLimb && (offEnd > offBegin || range.wholeLimb)) {
        double thetaB = offBegin, thetaE = offEnd;
        if (!range.wholeLimb) {
            const double l = std::get<0>(cone);
            thetaB = std::atan2(e.x - l * std::sin(offBegin), e.y - l * std::cos(offBegin));
            thetaE = std::atan2(e.x - l * std::sin(offEnd), e.y - l * std::cos(offEnd));
            if (thetaB > thetaE)
                thetaE += 6.283185307179586;
        }
        for (double theta : sampleArc(thetaB, thetaE, step)) {
            const double phi = std::atan2(aux.rho1 * std::sin(theta), std::cos(theta));
            points.emplace_back(true, 0.0, search.convertPosFundPlaneToGeodetic(Angle(phi, Radian()), e, aux));
        }
    }
    Outline outline;
    for (const OutlinePoint& point : points) {
        if (!std::get<0>(point))
            continue;
        outline.first.push_back(std::get<2>(point));
        outline.second.push_back(std::get<1>(point));
    }
    const PosCartesian<double, Km> c = computeMiddlePoint(search, shadow, e, aux);
    const double length = std::sqrt(c.x() * c.x() + c.y() * c.y() + c.z() * c.z());
    const VectorND<double, 3> middle{{c.x() / length, c.y() / length, c.z() / length}};
    const std::optional<bool> counterClockwise =
        computeWinding<OutlinePoint>(middle, points, [](const OutlinePoint& p) { return std::get<2>(p); });
    if (counterClockwise && !*counterClockwise) {
        std::reverse(outline.first.begin(), outline.first.end());
        std::reverse(outline.second.begin(), outline.second.end());
    }
    return outline;
}

template <class Search>
auto EclipseLineSearch<Search>::computeShadowOutline(const Date& t) const -> ShadowOutlineMap
{
    const BesselianData data = computeBesselianData(t);
    ShadowOutlineMap result;
    for (EclipseShadow shadow : {EclipseShadow::Penumbra, EclipseShadow::Umbra})
        result.emplace(shadow, getShadowOutline(shadow, data, true).first);
    return result;
}

template <class Search>
auto EclipseLineSearch<Search>::splitOutlineRuns(const Outline& outline) -> OutlineRuns
{
    const auto& [positions, rates] = outline;
    OutlineRuns runs;
    auto& [begins, ends] = runs;
    std::vector<GroundPoint> begin, end;
    const auto close = [](std::list<std::vector<GroundPoint>>& list, std::vector<GroundPoint>& run) {
        if (run.empty())
            return;
        list.push_front(std::move(run));
        run.clear();
    };
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (rates[i] <= 0) {
            close(ends, end);
            begin.push_back(positions[i]);
        } else {
            close(begins, begin);
            end.push_back(positions[i]);
        }
    }
    close(ends, end);
    close(begins, begin);
    return runs;
}

template <class Search>
auto EclipseLineSearch<Search>::computeSplitShadowOutline(const Date& t) const -> SplitShadowOutlineMap
{
    const BesselianData data = computeBesselianData(t);
    SplitShadowOutlineMap result;
    for (EclipseShadow shadow : {EclipseShadow::Penumbra, EclipseShadow::Umbra}) {
        auto [begins, ends] = splitOutlineRuns(getShadowOutline(shadow, data, false));
        result.emplace(EclipseLineKey(shadow, EclipseLineType::BeginSunRiseSet), std::move(begins));
        result.emplace(EclipseLineKey(shadow, EclipseLineType::EndSunRiseSet), std::move(ends));
    }
    return result;
}

template <class Search>
double EclipseLineSearch<Search>::limitAngleMeasure(double angle)
{
    const double degrees = angle * 57.29577951308232;
    if (!std::isfinite(degrees))
        return std::fabs(degrees);
    // fmod is exact, as is every subtraction of 360 it stands for.
    const auto reduce = [](double value) {
        value = std::fmod(value, 360.0);
        if (value >= 180)
            value -= 360;
        else if (value < -180)
            value += 360;
        return value;
    };
    return reduce(std::fabs(reduce(degrees)));
}

template <class Search>
ScalarQuantity<double, Radian> EclipseLineSearch<Search>::chooseLimitEnd(bool nearZero,
                                                                         ScalarQuantity<double, Radian> a,
                                                                         ScalarQuantity<double, Radian> b)
{
    const double measureA = limitAngleMeasure(a.data()), measureB = limitAngleMeasure(b.data());
    // Ties and NaN take b.
    return (nearZero ? measureB > measureA : measureA > measureB) ? a : b;
}

template <class Search>
auto EclipseLineSearch<Search>::completeUmbraLimits(const TwoLinePoints& limits, const BesselianData& data) const
    -> LimitPair
{
    if (limits[0][1] || limits[1][1])
        throw std::logic_error("North/South limit has 2 values for a given time");
    LimitPair result;
    if (limits[0][0])
        result.first = std::get<1>(*limits[0][0]);
    if (limits[1][0])
        result.second = std::get<1>(*limits[1][0]);
    if (result.first && result.second)
        return result;
    const OutlineQrange range = getOutlineQrange(EclipseShadow::Umbra, data);
    // The point of angle Q lies at -L (sin Q, cos Q) from the axis: Q = 0 is
    // the northernmost point of a total umbra's circle (L < 0) but the
    // southernmost of an annular one (L > 0), whose ends swap sides.
    const bool north = !result.first;
    const bool nearZero = north == !(data.elements.l2 > 0);
    const ScalarQuantity<double, Radian> q = chooseLimitEnd(nearZero, range.onEarthBegin, range.onEarthEnd);
    const OutlinePoint point = computeOutlinePosition(data, getConeTriple(EclipseShadow::Umbra, data), q);
    // An end of an arc between two limb crossings lies on the limb by
    // construction, its on-disk flag a matter of rounding (and, off a sphere,
    // of the cone's radius off the plane): it stands in. The end of a whole
    // circle stands in only when the circle lies on the disk.
    const bool wholeCircle = range.onEarthBegin.data() == 0 && range.onEarthEnd.data() == 6.283185307179586;
    if (std::get<0>(point) || (!wholeCircle && !range.wholeLimb))
        (north ? result.first : result.second) = std::get<2>(point);
    return result;
}

template <class Search>
auto EclipseLineSearch<Search>::computeUmbraNorthSouthPosition(const Date& t) const -> LimitPair
{
    const Data sample{t, computeBesselianData(t)};
    TwoLinePoints limits{};
    this->computeLimitNorthSouthPosition(sample, EclipseShadow::Umbra, limits);
    return completeUmbraLimits(limits, sample.besselianData);
}

template <class Search>
ScalarQuantity<double, Km> EclipseLineSearch<Search>::computeUmbraWidth(const Date& t, const GroundPoint& place) const
{
    const BesselianData data = computeBesselianData(t);
    const auto& e = data.elements;
    const BesselPlaneEclipse::PosBessel p = BesselPlaneEclipse::toPosBessel(e, place);
    const BesselPlaneEclipse::PosBessel v = BesselPlaneEclipse::getVelocityObserver(e, data.derivativeUmbra, p);
    const double u = data.derivativeUmbra.dx - v.xi;
    const double w0 = data.derivativeUmbra.dy - v.eta;
    const double k = std::sqrt(u * u + w0 * w0);
    const double w = (u * p.xi + w0 * p.eta) / k;
    const double width = 2 * std::fabs(e.l2 - p.zeta * e.tanF2) / std::sqrt(p.zeta * p.zeta + w * w);
    return ScalarQuantity<double, Km>(width * search.getPhysicalData().targetRadius.data(), Km());
}

inline auto OccultationLineSearch::computeSplitShadowOutline(const Date& t) const -> OccultationSplitShadowOutlineMap
{
    OccultationSplitShadowOutlineMap result;
    for (auto& [key, runs] : EclipseLineSearch<OccultationSearch>::computeSplitShadowOutline(t))
        result.emplace(std::pair(key.first, translateType.at(key.second)), std::move(runs));
    return result;
}

} // namespace ambrix

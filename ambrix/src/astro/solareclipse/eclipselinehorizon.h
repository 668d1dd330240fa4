// The ground lines of one shadow at the horizon: the curves where the
// eclipse (or occultation) begins or ends while the source rises or sets
// (getLimitRiseSet), and the curves of greatest phase at sunrise and sunset
// (computeMaximumRiseSet, addMaximumRiseSet). Members of EclipseLineSearch
// (eclipselines.h), which includes this header at its end.
//
// Rise and set. At one date the shadow's circle of radius l on the
// fundamental plane cuts the target's limb at up to two limb angles gamma,
// one per side sigma = -1, +1 (computeGammap; NaN when the circle misses the
// limb). The limb point (xi = sin gamma, eta1 = cos gamma, zeta1 = 0) is the
// ground point where the shadow's edge meets the terminator. The source
// rises there when its hour angle theta = longitude + mu, reduced to
// [-pi, pi), is negative (theta = 0 counts as setting); the eclipse begins
// there when the place enters the shadow, d(Delta^2 - L^2)/dt = 2 L P < 0
// with Delta its distance from the axis, L = l - zeta tan f and P the rate
// of the edge point at position angle Q, the point lying at
// -L (sin Q, cos Q) from the axis: Q = atan2(x - sin gamma,
// y - rho1 cos gamma) for L >= 0, that direction plus pi for L < 0; so it
// begins where P < 0 for L >= 0 and where P > 0 for L < 0 (P = 0 counts as
// an end).
//
// Both sides are sampled on the grid's dates; an interval is refined with 20
// interpolated dates (both ends included, so the end dates appear twice)
// where a crossing appears or disappears, where its limb angle, latitude or
// longitude moves by more than twice the angular step, and always at the
// first and last intervals. When, between the first and the last coarse
// date with a crossing, some dates have none on either side (the shadow
// lies inside the disk), the split date is the middle of the first and the
// last such dates, and the crossings before and after it form two separate
// groups of curves. In each group the points are classed by (begin or end,
// rise or set), each side contributing one fragment per class; the
// fragments of a class are joined (joinLine) into one line. For the
// penumbra, the beginning curve of a side of the day is closed to the end
// curve of that side when an end of it lies within 0.01 rad. The curves go
// under kinds 4 (end, set), 3 (end, rise), 6 (every end point), 2 (begin,
// set), 1 (begin, rise), 5 (every begin point), in that order, a second
// group adding one more line under each kind.
//
// Greatest phase at the horizon. At one date the points of the limb from
// which the eclipse is greatest lie on the lines through the shadow axis in
// the directions Q with P(0, Q) = 0 (a - b cos Q + c sin Q = 0), where they
// meet the limb (an iteration on the flattened limb's radius) inside the
// shadow. P(0, Q) is the rate of the depth inside the edge only on the
// edge's side of the axis (the edge point lies at -L (sin Q, cos Q)); on the
// other side the cone's change of radius enters with the opposite sign, so
// of the line's two limb crossings the one on the edge's side is taken, and
// it is inside when its distance from the axis is at most |l| (zeta = 0).
// Side 0 is rising (theta < 0), side 1 setting. The curves are traced with
// computeTwoLines (before and after the split date separately when there is
// one), each line's points chained by nearness (joinPoint), and each end
// closed to the nearest end of a beginning curve (kind 5) within 0.03 rad.
// Kinds 7 (rising) and 8 (setting) are stored even when empty.
#pragma once

#include "astro/solareclipse/eclipselinejoin.h"
#include "astro/solareclipse/eclipselinepoints.h"
#include "astro/solareclipse/eclipselines.h"
#include "base/solvers.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <numbers>
#include <optional>
#include <tuple>
#include <vector>

namespace ambrix {

namespace internal {

// theta reduced to [-pi, pi) by whole turns; not finite: unchanged.
inline double reduceHourAngle(double theta)
{
    if (!std::isfinite(theta))
        return theta;
    constexpr double turn = 2 * std::numbers::pi;
    double r = theta - turn * std::floor((theta + std::numbers::pi) / turn);
    if (r >= std::numbers::pi)
        r -= turn;
    return r;
}

// The first empty slot of a side, or the second one when both are full.
inline void fillSideSlot(std::array<std::optional<DatedGroundPoint>, 2>& side, const DatedGroundPoint& point)
{
    if (!side[0])
        side[0] = point;
    else
        side[1] = point;
}

} // namespace internal

template <class Search>
std::optional<typename EclipseLineSearch<Search>::Date>
EclipseLineSearch<Search>::getLimitRiseSet(const std::vector<Data>& samples, const EclipseShadow& shadow,
                                           std::map<EclipseLineType, DatedLines>& curves) const
{
    struct RSQty {
        Data sample;
        ScalarQuantity<double, Radian> gamma;
        GroundPoint position;
        bool isBegin = false;
        bool isRise = false;
    };
    const auto crossings = [this, &shadow](const std::vector<Data>& list, double sign) {
        return engine.transformVector(list, [this, &shadow, sign](const Data& sample) {
            const auto& e = sample.besselianData.elements;
            const auto& a = sample.besselianData.auxiliary;
            const ConeTriple cone = getConeTriple(shadow, sample.besselianData);
            RSQty r;
            r.sample = sample;
            r.gamma = computeGammap(std::get<0>(cone), a.m, a.angleM, a.rho1, sign);
            r.position = search.convertPosFundPlaneToGeodetic(r.gamma, e, a);
            const double theta = internal::reduceHourAngle(r.position.template cvalue<0>() + e.mu);
            r.isRise = theta < 0;
            const double g = r.gamma.data();
            const double sinG = std::sin(g), cosG = std::cos(g);
            const double radicand = 1 - sinG * sinG - cosG * cosG;
            const double zeta1 = radicand < 0 ? 0.0 : std::sqrt(radicand);
            const double zeta = a.rho2 * (zeta1 * a.cosD1MinusD2 - cosG * a.sinD1MinusD2);
            // The edge point of angle Q lies at -L (sin Q, cos Q) from the
            // axis, so for L < 0 the limb point is named by the direction
            // from it to the axis plus pi; there d(Delta^2 - L^2)/dt = 2 L P.
            const double radius = std::get<0>(cone) - zeta * std::get<1>(cone);
            const double angleQ =
                radius < 0 ? std::atan2(sinG - e.x, a.rho1 * cosG - e.y) : std::atan2(e.x - sinG, e.y - a.rho1 * cosG);
            const double rate = BesselPlaneEclipse::computeDerivativeP(e, std::get<2>(cone), zeta, angleQ);
            r.isBegin = radius < 0 ? rate > 0 : rate < 0;
            return r;
        });
    };
    const std::array<double, 2> signs{-1.0, 1.0};
    std::array<std::vector<RSQty>, 2> coarse;
    for (std::size_t s = 0; s < 2; ++s)
        coarse[s] = crossings(samples, signs[s]);

    // The split date: the middle of the coarse dates without any crossing
    // between the first and the last date with one.
    const auto defined = [](const RSQty& r) { return !std::isnan(r.gamma.data()); };
    std::optional<Date> split;
    {
        const std::size_t n = samples.size();
        std::optional<std::size_t> j, k;
        for (std::size_t i = 0; i < n; ++i)
            if (defined(coarse[0][i]) || defined(coarse[1][i])) {
                if (!j)
                    j = i;
                k = i;
            }
        if (j) {
            std::optional<Date> first, last;
            for (std::size_t i = *j; i <= *k; ++i)
                if (!defined(coarse[0][i]) && !defined(coarse[1][i])) {
                    if (!first)
                        first = samples[i].date;
                    last = samples[i].date;
                }
            if (first)
                split = *first + ScalarQuantity<double, Day>((*last - *first).data() / 2, Day());
        }
    }

    // The refined crossings of each side.
    const double threshold = 2 * angularStep.data();
    std::array<std::vector<RSQty>, 2> refined;
    for (std::size_t s = 0; s < 2; ++s) {
        const std::vector<RSQty>& r = coarse[s];
        std::vector<RSQty>& out = refined[s];
        out.push_back(r.at(0));
        for (std::size_t i = 1; i < r.size(); ++i) {
            const RSQty& p = r[i - 1];
            const RSQty& c = r[i];
            bool refine = defined(p) != defined(c) || i == 1 || i + 1 == r.size();
            if (defined(p) && defined(c) && std::fabs(p.gamma.data() - c.gamma.data()) > threshold)
                refine = true;
            if (std::fabs(p.position.template cvalue<1>() - c.position.template cvalue<1>()) > threshold ||
                std::fabs(p.position.template cvalue<0>() - c.position.template cvalue<0>()) > threshold)
                refine = true;
            if (refine) {
                const std::vector<RSQty> inner =
                    crossings(refinePrecomputeData(p.sample.date, c.sample.date, kRiseSetRefinement), signs[s]);
                out.insert(out.end(), inner.begin(), inner.end());
            }
            out.push_back(c);
        }
    }

    // The segments of each group: side -1 before side +1.
    std::array<std::vector<std::vector<RSQty>>, 2> groups;
    for (std::size_t s = 0; s < 2; ++s) {
        if (!split) {
            groups[0].push_back(std::move(refined[s]));
            continue;
        }
        std::vector<RSQty> before, after;
        for (RSQty& r : refined[s])
            (r.sample.date < *split ? before : after).push_back(std::move(r));
        if (!before.empty())
            groups[0].push_back(std::move(before));
        if (!after.empty())
            groups[1].push_back(std::move(after));
    }

    const auto join = [](std::list<DatedLine>& fragments) {
        return fragments.empty() ? DatedLine{} : joinLine(fragments, DatedLine{});
    };
    const auto store = [&curves](EclipseLineType type, DatedLine&& line) {
        if (!line.empty())
            curves[type].push_back(std::move(line));
    };
    for (const std::vector<std::vector<RSQty>>& group : groups) {
        // Fragments by [isBegin][isRise], and by isBegin alone.
        std::array<std::array<std::list<DatedLine>, 2>, 2> classes;
        std::array<std::list<DatedLine>, 2> edges;
        for (const std::vector<RSQty>& segment : group) {
            std::array<std::array<DatedLine, 2>, 2> collected;
            std::array<DatedLine, 2> collectedEdges;
            for (const RSQty& r : segment) {
                if (std::isnan(r.position.template cvalue<1>()))
                    continue;
                const DatedGroundPoint point(r.sample.date, r.position);
                collected[r.isBegin][r.isRise].push_back(point);
                collectedEdges[r.isBegin].push_back(point);
            }
            for (std::size_t b = 0; b < 2; ++b) {
                for (std::size_t rise = 0; rise < 2; ++rise)
                    if (!collected[b][rise].empty())
                        classes[b][rise].push_back(std::move(collected[b][rise]));
                if (!collectedEdges[b].empty())
                    edges[b].push_back(std::move(collectedEdges[b]));
            }
        }
        std::array<std::array<DatedLine, 2>, 2> lines;
        for (std::size_t b = 0; b < 2; ++b)
            for (std::size_t rise = 0; rise < 2; ++rise)
                lines[b][rise] = join(classes[b][rise]);
        if (shadow == EclipseShadow::Penumbra) {
            for (std::size_t rise = 0; rise < 2; ++rise) {
                const DatedLine& endCurve = lines[0][rise];
                DatedLine& beginCurve = lines[1][rise];
                if (endCurve.empty() || beginCurve.empty())
                    continue;
                const DatedLine candidates{endCurve.front(), endCurve.back()};
                const DatedGroundPoint last = beginCurve.back();
                const auto [toFirst, firstAngle] = computeNearestPoint(candidates, beginCurve.front());
                if (firstAngle.data() < kRiseSetClosing)
                    beginCurve.insert(beginCurve.begin(), toFirst);
                const auto [toLast, lastAngle] = computeNearestPoint(candidates, last);
                if (lastAngle.data() < kRiseSetClosing)
                    beginCurve.push_back(toLast);
            }
        }
        store(EclipseLineType::EndSunSet, std::move(lines[0][0]));
        store(EclipseLineType::EndSunRise, std::move(lines[0][1]));
        store(EclipseLineType::EndSunRiseSet, join(edges[0]));
        store(EclipseLineType::BeginSunSet, std::move(lines[1][0]));
        store(EclipseLineType::BeginSunRise, std::move(lines[1][1]));
        store(EclipseLineType::BeginSunRiseSet, join(edges[1]));
    }
    return split;
}

template <class Search>
void EclipseLineSearch<Search>::computeMaximumRiseSet(const Data& sample, const EclipseShadow& shadow,
                                                      TwoLinePoints& points) const
{
    points = TwoLinePoints{};
    const auto& e = sample.besselianData.elements;
    const auto& a = sample.besselianData.auxiliary;
    const auto [l, tanF, rates] = getConeTriple(shadow, sample.besselianData);
    const auto roots = solve_acos_bsin_c(-rates.b, rates.c, -rates.a);
    if (!roots)
        return;
    for (const double angleQ : {roots->first.data(), roots->second.data()}) {
        const double g = a.m * std::sin(a.angleM - angleQ);
        const double f = std::cos(a.angleM - angleQ);
        // The limb crossing of the line at direction Q + alpha (turn 0) or
        // Q + pi - alpha (turn 1) from the centre, with the flattened limb's
        // radius h there; its signed distance from the axis along
        // (sin Q, cos Q) is h cos alpha - m f, or -h cos alpha - m f.
        const auto crossing = [&](int turn, double& limbAngle, double& along) {
            double h = 1, previous = 0, alpha = 0;
            limbAngle = 0;
            for (int k = 0; k < 10; ++k) {
                alpha = std::asin(g / h);
                const double direction = turn == 0 ? angleQ + alpha : angleQ + std::numbers::pi - alpha;
                const double s = std::sin(direction);
                limbAngle = std::atan2(s * a.rho1, std::cos(direction));
                h = std::sin(limbAngle) / s;
                if (std::fabs(limbAngle - previous) < kEclipseLineTolerance)
                    break;
                previous = limbAngle;
            }
            along = (turn == 0 ? 1 : -1) * h * std::cos(std::asin(g / h)) - a.m * f;
            return !std::isnan(alpha);
        };
        // P(0, Q) is the rate for the point of the line on the edge's side
        // of the axis: at -L (sin Q, cos Q), so along and L of opposite
        // signs; the limb point at zeta = 0 is inside when |along| <= |L|.
        double limbAngle = 0, along = 0;
        if (!crossing(0, limbAngle, along))
            continue;
        if (along * l > 0 && !crossing(1, limbAngle, along))
            continue;
        if (!(along * l <= 0 && std::fabs(along) <= std::fabs(l)))
            continue;
        const GroundPoint position =
            search.convertPosFundPlaneToGeodetic(ScalarQuantity<double, Radian>(limbAngle, Radian()), e, a);
        const double theta = internal::reduceHourAngle(position.template cvalue<0>() + e.mu);
        internal::fillSideSlot(points[theta < 0 ? 0 : 1], DatedGroundPoint(sample.date, position));
    }
}

template <class Search>
void EclipseLineSearch<Search>::addMaximumRiseSet(const std::vector<Data>& samples, const EclipseShadow& shadow,
                                                  std::optional<Date> split, EclipseDateStampLines& lines) const
{
    DatedLines rising, setting;
    const auto trace = [&](const std::vector<Data>& list) {
        computeTwoLines(list, shadow, rising, setting, std::mem_fn(&EclipseLineSearch::computeMaximumRiseSet),
                        kTwoLineRefinement);
    };
    if (split) {
        std::vector<Data> before, after;
        for (const Data& sample : samples)
            (sample.date < *split ? before : after).push_back(sample);
        trace(before);
        trace(after);
    } else {
        trace(samples);
    }
    const DatedLine candidates = getEndPoints(shadow, EclipseLineType::BeginSunRiseSet, lines);
    for (DatedLines* set : {&rising, &setting})
        for (DatedLine& line : *set) {
            line = joinPoint(line);
            if (candidates.empty() || line.empty())
                continue;
            const DatedGroundPoint last = line.back();
            const auto [toFirst, firstAngle] = computeNearestPoint(candidates, line.front());
            if (firstAngle.data() < kMaximumClosing)
                line.insert(line.begin(), toFirst);
            const auto [toLast, lastAngle] = computeNearestPoint(candidates, last);
            if (lastAngle.data() < kMaximumClosing)
                line.push_back(toLast);
        }
    lines.datedLines.emplace(EclipseLineKey(shadow, EclipseLineType::MaximumSunRise), std::move(rising));
    lines.datedLines.emplace(EclipseLineKey(shadow, EclipseLineType::MaximumSunSet), std::move(setting));
}

} // namespace ambrix

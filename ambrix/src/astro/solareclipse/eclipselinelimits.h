// The northern and southern limits of one shadow's path: the ground points
// that the shadow's edge just grazes, each dated with the instant it does.
// Members of EclipseLineSearch (eclipselines.h), which includes this header
// at its end.
//
// A point of the edge at position angle Q and height zeta is
// xi = x - L sin Q, eta = y - L cos Q with L = l - zeta tan f; it grazes the
// ground where the rate P(zeta, Q) (BesselPlaneEclipse::computeDerivativeP)
// is zero. At one date (computeLimitNorthSouthPosition) the roots of
// P(0, Q), a constant plus a sinusoid in Q, are bracketed by one-degree
// steps from Q0 = atan2(b, c) (a step landing exactly on 0 jumps one degree
// further), at most one turn: a sample whose P(0, .) changes sign fewer than
// twice in that turn, or whose a, b, c are not all finite, gives no point.
// Each bracketed root is refined (at most 20 rounds of inverse quadratic
// interpolation in Q at the current height, then the height of the edge
// point on the surface by findZeta) until Q and zeta move by less than 0.01"
// and |P| < 2^-52 / 2; a round whose edge point leaves the surface ends the
// refinement, and the root gives a point only while zeta1 >= 0. A point is
// northern (side 0) when L cos Q < 0, that is when it lies north of the
// shadow axis on the plane, else southern (side 1); it takes the first empty
// slot of its side, or the second one when both are full.
//
// addLimitNorthSouth traces both limits over the samples (computeTwoLines)
// and joins their loose ends to the rise and set curves (kinds 5 and 6,
// stored before it runs): with both limits, each is prolonged to the
// nearest end of the beginning curve and then to the nearest end of the end
// curve; with one or none, to the nearest end of either. The solar eclipse
// joins only the penumbra's limits, an occultation both shadows'; an
// occultation whose shadow covers the whole disk at some sample
// (|l| > m + 1) makes no limits for that shadow. Kinds 9 (north) and 10
// (south) are stored when not empty and not present yet.
//
// addLinkToNearest prolongs the first line of a set at its start and the
// last at its end to the nearest candidate, whatever its distance, through
// the points of the great-circle arc between them at the angular step, each
// dated with the candidate's date.
#pragma once

#include "astro/solareclipse/eclipselinehorizon.h"
#include "astro/solareclipse/eclipselinejoin.h"
#include "astro/solareclipse/eclipselinepoints.h"
#include "astro/solareclipse/eclipselines.h"
#include "astro/solareclipse/occultation.h"
#include "base/solvers.h"
#include "phenomena/greatarc.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <tuple>
#include <vector>

namespace ambrix {

template <class Search>
void EclipseLineSearch<Search>::computeLimitNorthSouthPosition(const Data& sample, const EclipseShadow& shadow,
                                                               TwoLinePoints& points) const
{
    points = TwoLinePoints{};
    const auto& e = sample.besselianData.elements;
    const auto& a = sample.besselianData.auxiliary;
    const ConeTriple cone = getConeTriple(shadow, sample.besselianData);
    const double l = std::get<0>(cone), tanF = std::get<1>(cone);
    const auto& rates = std::get<2>(cone);
    if (!std::isfinite(rates.a) || !std::isfinite(rates.b) || !std::isfinite(rates.c))
        return;
    constexpr double degree = 0.017453292519943295;
    const auto rate = [&](double zeta, double angleQ) {
        return BesselPlaneEclipse::computeDerivativeP(e, rates, zeta, angleQ);
    };

    // The coarse brackets, at most one turn of one-degree steps.
    std::array<double, 2> brackets{};
    std::size_t found = 0;
    double angleQ = std::atan2(rates.b, rates.c);
    double u = rate(0, angleQ);
    for (int step = 0; step < kLimitScanSteps && found < 2; ++step) {
        const double v = rate(0, angleQ + degree);
        if (u * v <= 0)
            brackets[found++] = angleQ;
        angleQ += v == 0 ? 2 * degree : degree;
        u = v;
    }
    if (found < 2)
        return;

    for (double root : brackets) {
        double zeta = 0;
        double radius = 0, xi = 0, eta1 = 0, zeta1 = 0, refined = root;
        bool accepted = false;
        for (int k = 1; k <= kLimitRefinements; ++k) {
            const double current = zeta;
            refined = solveInverseQuadraticInterpolation(
                root, root - degree, root + degree, [&](double angle) { return rate(current, angle); },
                kLimitQuadraticTolerance);
            double next = zeta;
            findZeta(e, a, l, tanF, refined, radius, xi, eta1, zeta1, next, kEclipseLineTolerance);
            if (k == kLimitRefinements || !(zeta1 > 0)) {
                accepted = zeta1 >= 0;
                break;
            }
            if (std::fabs(refined - root) < kEclipseLineTolerance && std::fabs(next - zeta) < kEclipseLineTolerance &&
                std::fabs(rate(next, refined)) < kLimitRateTolerance) {
                accepted = true;
                break;
            }
            root = refined;
            zeta = next;
        }
        if (!accepted)
            continue;
        const GroundPoint position = search.convertPosFundSystemToGeodetic(xi, eta1, zeta1, e, a);
        internal::fillSideSlot(points[std::cos(refined) * radius < 0 ? 0 : 1], DatedGroundPoint(sample.date, position));
    }
}

template <class Search>
void EclipseLineSearch<Search>::addLimitNorthSouth(const std::vector<Data>& samples, const EclipseShadow& shadow,
                                                   EclipseDateStampLines& lines) const
{
    constexpr bool occultation = std::is_base_of_v<OccultationSearch, Search>;
    if constexpr (occultation) {
        for (const Data& sample : samples) {
            const double l = std::get<0>(getConeTriple(shadow, sample.besselianData));
            if (std::fabs(l) > sample.besselianData.auxiliary.m + 1)
                return;
        }
    }
    DatedLines north, south;
    computeTwoLines(samples, shadow, north, south, std::mem_fn(&EclipseLineSearch::computeLimitNorthSouthPosition),
                    kTwoLineRefinement);
    if (occultation || shadow == EclipseShadow::Penumbra) {
        const DatedLine begins = getEndPoints(shadow, EclipseLineType::BeginSunRiseSet, lines);
        const DatedLine ends = getEndPoints(shadow, EclipseLineType::EndSunRiseSet, lines);
        if (!north.empty() && !south.empty()) {
            for (const DatedLine* candidates : {&begins, &ends}) {
                addLinkToNearest(north, *candidates);
                addLinkToNearest(south, *candidates);
            }
        } else {
            DatedLine all = begins;
            all.insert(all.end(), ends.begin(), ends.end());
            addLinkToNearest(north, all);
            addLinkToNearest(south, all);
        }
    }
    if (!north.empty())
        lines.datedLines.emplace(EclipseLineKey(shadow, EclipseLineType::LimitNorth), std::move(north));
    if (!south.empty())
        lines.datedLines.emplace(EclipseLineKey(shadow, EclipseLineType::LimitSouth), std::move(south));
}

template <class Search>
void EclipseLineSearch<Search>::addLinkToNearest(DatedLines& set, const DatedLine& candidates) const
{
    if (candidates.empty() || set.empty())
        return;
    const auto dated = [](const Date& date, const std::vector<GroundPoint>& arc) {
        DatedLine points;
        points.reserve(arc.size());
        for (const GroundPoint& p : arc)
            points.emplace_back(date, p);
        return points;
    };
    DatedLine& first = set.front();
    if (!first.empty()) {
        const DatedGroundPoint nearest = std::get<0>(computeNearestPoint(candidates, first.front()));
        DatedLine link{nearest};
        const DatedLine arc = dated(std::get<0>(nearest),
                                    computeGreatArc(std::get<1>(nearest), std::get<1>(first.front()), angularStep));
        link.insert(link.end(), arc.begin(), arc.end());
        first.insert(first.begin(), link.begin(), link.end());
    }
    DatedLine& last = set.back();
    if (!last.empty()) {
        const DatedGroundPoint nearest = std::get<0>(computeNearestPoint(candidates, last.back()));
        const DatedLine arc = dated(std::get<0>(nearest),
                                    computeGreatArc(std::get<1>(last.back()), std::get<1>(nearest), angularStep));
        last.insert(last.end(), arc.begin(), arc.end());
        last.push_back(nearest);
    }
}

} // namespace ambrix

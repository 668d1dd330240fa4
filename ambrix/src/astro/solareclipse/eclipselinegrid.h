// The Besselian grid of EclipseLineSearch<Search> and the samples the lines
// are searched on: members of the search (eclipselines.h, which includes
// this header at its end).
//
// The Besselian data (elements, auxiliary elements, rates per second by
// central differences over one minute each way, penumbra then umbra) are
// computed from the bodies' positions only on a grid of dates laid over the
// event once (initializeInterpolationPoints: n >= 300 equal steps from 2
// minutes before P1 to 2 minutes after P4, one per angular step of the Earth
// rotation over that span plus half a turn, and 21 more steps beyond each
// end); every other date is served by seven-point Lagrange interpolation of
// the elements on that grid (mu freed of its 2 pi jumps along the window
// first, sin d and cos d interpolated independently), the auxiliary elements
// recomputed from the interpolated ones and the rates by central differences
// of interpolated elements.
#pragma once

#include "astro/solareclipse/eclipselines.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {

// With thetaS = 6, thetaE = 1 and a step of 0.01, thetaE becomes 7.283, q is 4.4248 / 0.01 =
// 442.48 and the result is 443 dates. The sign of the step has no effect.
template <class Search>
int EclipseLineSearch<Search>::gridDateCount(double thetaS, double thetaE, double step)
{
    // An end angle below the start angle is read as having passed the 2 pi wrap once between the
    // two dates.
    if (thetaS > thetaE)
        thetaE += 2 * std::numbers::pi;
    const double q = std::fabs(thetaE - thetaS + std::numbers::pi) / std::fabs(step);
    const double c = std::ceil(q);
    // A step of 0 makes q infinite, and a count of 2^31 or more cannot be cast to int; both, like
    // NaN, fall back to the minimum count.
    if (!std::isfinite(q) || !(c < 2147483648.0))
        return kMinimumGridDates;
    return std::max(static_cast<int>(c), kMinimumGridDates);
}

template <class Search>
void EclipseLineSearch<Search>::initializeInterpolationPoints()
{
    const Date t1 = eclipse.events.at(EclipseEvent::P1).first;
    const Date t4 = eclipse.events.at(EclipseEvent::P4).first;
    // Rates at P1 and P4 need elements one derivativeStep further out, so a margin of two steps
    // keeps those lookups inside [s, e].
    const ScalarQuantity<double, Minute> margin(2 * derivativeStep.data(), Minute());
    const Date s = t1 - margin;
    const Date e = t4 + margin;
    const double thetaS = engine.getEarthRotationAngle(s, models).data();
    const double thetaE = engine.getEarthRotationAngle(e, models).data();
    const int n = gridDateCount(thetaS, thetaE, angularStep.data());
    // The n dates include both s and e, hence n - 1 intervals; the date difference is in days and
    // the step in seconds. A span of 18240 s with n = 300 gives about 61 s.
    const double step = (e - s).data() / (n - 1) * 86400.0;
    // Starting 3 * kInterpolationPoints steps early puts s at that index and e another n - 1 steps
    // on; the count below leaves as many dates after e, so windows near either end still have
    // neighbours on both sides.
    const Date first = s - ScalarQuantity<double, Second>(3 * kInterpolationPoints * step, Second());
    auto [data, dates] = computeInitialElements(first, e, n + 6 * kInterpolationPoints,
                                                ScalarQuantity<double, Second>(step, Second()));
    // The two vectors are replaced together and only after the whole computation has succeeded.
    // Index i must mean the same date in both, since interpolation finds its window in one and
    // reads the elements from the other.
    interpolationData = std::move(data);
    interpolationDates = std::move(dates);
}

// Evaluates the bodies' positions at three dates without using the grid, whereas
// interpolateBesselianData gets the same three sets of elements from it.
template <class Search>
BesselianData EclipseLineSearch<Search>::computeBesselianData(Date t) const
{
    return besselianDataOf(search.computeBesselianElements(t), search.computeBesselianElements(t - derivativeStep),
                           search.computeBesselianElements(t + derivativeStep));
}

// Last stage shared by the direct, gridded and interpolated paths. The callers pass elements taken
// derivativeStep before and after the date, in that order; swapping them would reverse the sign of
// the rates.
template <class Search>
BesselianData EclipseLineSearch<Search>::besselianDataOf(const BesselPlaneEclipse::BesselianElements& elements,
                                                         const BesselPlaneEclipse::BesselianElements& before,
                                                         const BesselPlaneEclipse::BesselianElements& after) const
{
    BesselianData result;
    result.elements = elements;
    result.auxiliary = search.computeAuxiliaryElements(elements);
    fillDerivatives(result, before, after);
    return result;
}

template <class Search>
auto EclipseLineSearch<Search>::computeInitialElements(Date begin, Date end, int count,
                                                       ScalarQuantity<double, Second> step) const
    -> std::tuple<std::vector<Data>, std::vector<Date>>
{
    std::vector<Date> dates = makeVectorDates(begin, count, step);
    // Rounding in the step can leave the last generated date just short of end, so end is then
    // added and the result holds one date more than count.
    if (dates.empty() || end > dates.back())
        dates.push_back(end);
    // All evaluations go to the engine as one flat batch, three per date: for k = 2, entry 6 is
    // the date itself, 7 the earlier one and 8 the later one. The indices used to build data
    // depend on this order.
    std::vector<Date> evaluations;
    evaluations.reserve(3 * dates.size());
    for (const Date& t : dates) {
        evaluations.push_back(t);
        evaluations.push_back(t - derivativeStep);
        evaluations.push_back(t + derivativeStep);
    }
    const auto elements = engine.transformVector(
        evaluations, [this](const Date& t) { return search.computeBesselianElements(t); });
    std::vector<Data> data;
    data.reserve(dates.size());
    for (std::size_t k = 0; k < dates.size(); ++k)
        data.push_back(Data{dates[k], besselianDataOf(elements[3 * k], elements[3 * k + 1], elements[3 * k + 2])});
    return {std::move(data), std::move(dates)};
}

template <class Search>
BesselPlaneEclipse::BesselianElements EclipseLineSearch<Search>::interpolateBesselianElements(Date t) const
{
    // The window is the half-open range [first, last), and it must fit the fixed number of rows
    // below.
    const auto [first, last] = interpolation.search_indices(interpolationDates, t);
    assert(last - first <= static_cast<std::size_t>(kInterpolationPoints));
    using E = BesselPlaneEclipse::BesselianElements;
    // Columns and result members are paired through this table. mu must stay last, because
    // muColumn is taken from the table's size.
    static constexpr std::array<double E::*, 10> members{&E::x,  &E::y,  &E::z,     &E::sinD,  &E::cosD,
                                                         &E::l1, &E::l2, &E::tanF1, &E::tanF2, &E::mu};
    constexpr std::size_t muColumn = members.size() - 1;
    constexpr double turn = 2 * std::numbers::pi;
    std::array<std::array<double, members.size()>, kInterpolationPoints> rows;
    for (std::size_t i = first; i < last; ++i) {
        const E& grid = interpolationData[i].besselianData.elements;
        auto& row = rows[i - first];
        for (std::size_t j = 0; j < members.size(); ++j)
            row[j] = grid.*members[j];
        // Each mu is compared with the previous row after that row's own correction, so a shift
        // carries on through the window. For 6.28, 0.01, 0.03 the rows become 6.28, 6.293, 6.313.
        // This needs true changes between neighbouring dates to stay below 1 rad, and the
        // interpolated mu may lie outside a single turn.
        if (i > first) {
            const double previous = rows[i - first - 1][muColumn];
            if (row[muColumn] - previous < -1.0)
                row[muColumn] += turn;
            else if (row[muColumn] - previous > 1.0)
                row[muColumn] -= turn;
        }
    }
    const auto values = LagrangeInterpolationAlgorithm::interpolateColumns(
        interpolationDates.begin() + static_cast<std::ptrdiff_t>(first),
        interpolationDates.begin() + static_cast<std::ptrdiff_t>(last), rows.data(), t);
    E result{};
    for (std::size_t j = 0; j < members.size(); ++j)
        result.*members[j] = values[j];
    return result;
}

template <class Search>
BesselianData EclipseLineSearch<Search>::interpolateBesselianData(Date t) const
{
    return besselianDataOf(interpolateBesselianElements(t), interpolateBesselianElements(t - derivativeStep),
                           interpolateBesselianElements(t + derivativeStep));
}

// Samples start to end from the grid alone, without new position computations. n must be at least
// 2, as the spacing divides by n - 1: 20 dates over 190 s lie 10 s apart.
template <class Search>
auto EclipseLineSearch<Search>::refinePrecomputeData(Date start, Date end, int n) const -> std::vector<Data>
{
    const ScalarQuantity<double, Second> step((end - start).data() / (n - 1) * 86400.0, Second());
    std::vector<Date> dates = makeVectorDates(start, n, step);
    if (dates.empty() || end > dates.back())
        dates.push_back(end);
    std::vector<Data> result;
    result.reserve(dates.size());
    for (const Date& t : dates)
        result.push_back(Data{t, interpolateBesselianData(t)});
    return result;
}

// Samples P1 to P4, then adds denser dates between U1 and U2 and between U3 and U4.
// initializeInterpolationPoints must have run first.
template <class Search>
auto EclipseLineSearch<Search>::precomputeData() const -> std::vector<Data>
{
    const Date p1 = eclipse.events.at(EclipseEvent::P1).first;
    const Date p4 = eclipse.events.at(EclipseEvent::P4).first;
    if (interpolationDates.size() < static_cast<std::size_t>(kInterpolationPoints))
        throw std::logic_error("EclipseLineSearch::precomputeData : the interpolation grid is not made");
    // The count is twice that of the whole grid, which also reaches beyond P1 and P4, so the
    // samples lie slightly more than twice as close as the grid dates.
    std::vector<Data> samples = refinePrecomputeData(p1, p4, 2 * static_cast<int>(interpolationDates.size()));
    const auto byDate = [](const Data& a, const Data& b) { return a.date < b.date; };
    for (const auto& [from, to] : {std::pair(EclipseEvent::U1, EclipseEvent::U2),
                                   std::pair(EclipseEvent::U3, EclipseEvent::U4)}) {
        const auto a = eclipse.events.find(from);
        const auto b = eclipse.events.find(to);
        // An event without both contacts of a pair simply gets no extra dates for it.
        if (a == eclipse.events.end() || b == eclipse.events.end())
            continue;
        const std::vector<Data> refined = refinePrecomputeData(a->second.first, b->second.first, 20);
        std::vector<Data> merged;
        merged.reserve(samples.size() + refined.size());
        // Both inputs are in date order, which std::merge requires, and the merged list stays
        // ordered for the second pair. Equal dates are all kept, so consumers can meet a
        // zero-length interval.
        std::merge(samples.begin(), samples.end(), refined.begin(), refined.end(), std::back_inserter(merged),
                   byDate);
        samples = std::move(merged);
    }
    return samples;
}

} // namespace ambrix

// Joining ground-line fragments into lines and closed outlines, for lines of
// plain (GroundPoint) or dated (DatedGroundPoint) points.
//
// Places are compared only by the cosine of the angle between their
// directions from the ellipsoid's centre (grounddirection.h): larger is
// nearer. Every operation touches only its arguments and locals.
//
// joinLine(fragments, closing): starts the chain with the first fragment
// and, pass after pass, attaches the pending fragment whose end lies nearest
// to an end of the chain, by the best of four pairings (0 chain first with
// fragment first: fragment reversed, then chain; 1 chain first with fragment
// last: fragment, then chain; 2 chain last with fragment first: chain, then
// fragment; 3 chain last with fragment last: chain, then fragment reversed;
// among equal values the lower pairing). Each pass recomputes the pending
// entries' best cosines (std::max_element of the four) and arranges the
// pending range with std::make_heap (less by best cosine); its front is
// taken, and its tie-breaking decides between equal candidates: of two equal
// keys the later one, a NaN key ranking neither above nor below any other.
// A taken fragment whose best cosine is not a number (an end without a
// place) has no pairing: std::logic_error "EclipseLineSearch::joinLine :
// invalid index of the min element". With a closing line, a pairing whose new link
// crosses the link that will join the closing line's end on that side
// counts -1; at the end the chain is reversed and the closing line appended.
// Every fragment is attached however far away; points are never merged or
// re-sorted, a reversed fragment keeps its dates in reverse order. One
// fragment and no closing line come back as they are. The fragments are
// moved out of the list. An empty list or an empty fragment: std::logic_error
// "EclipseLineSearch::joinLine : ...".
//
// joinPoint(points): the dated points chained by the same rule point by
// point: the pending point nearest to either end of the chain (same heap) is
// put at the front when strictly nearer to the chain's first point (with at
// least two points in the chain), else at the back. Fewer than two points
// come back as they are.
//
// computeNearestPoint(line, point): the first element of line whose place is
// nearest to point's, and the angle between them (radians, arccos of the
// cosine as computed). An empty line: std::logic_error
// "EclipseLineSearch::computeNearestPoint : ...".
#pragma once

#include "astro/solareclipse/grounddirection.h"
#include "base/matrix.h"
#include "units/quantity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {

namespace internal {

// The refusal of an operation of the line joining, "EclipseLineSearch::<operation> : <reason>".
[[noreturn]] void throwEclipseLineLogicError(const std::string& operation, const std::string& reason);

// Whether the great-circle arcs [p, q] and [r, s] (unit vectors) cross: one
// of the two meeting points of their great circles lies on both arcs, a
// point x lying on [p, q] when acos(x.p) + acos(x.q) <= acos(p.q) + 100 * 2^-52
// (cosines as computed, NaN never on an arc). Arcs with coincident or
// opposite ends, or on one great circle, do not cross.
bool eclipseArcsCross(const VectorND<double, 3>& p, const VectorND<double, 3>& q, const VectorND<double, 3>& r,
                      const VectorND<double, 3>& s);

} // namespace internal

template <class Line>
Line joinLine(std::list<Line>& fragments, Line closing)
{
    if (fragments.empty())
        internal::throwEclipseLineLogicError("joinLine", "empty list of fragments");
    for (const Line& fragment : fragments)
        if (fragment.empty())
            internal::throwEclipseLineLogicError("joinLine", "empty fragment");
    if (fragments.size() == 1 && closing.empty())
        return fragments.front();

    using Direction = VectorND<double, 3>;
    struct HeapData {
        std::array<double, 4> values{};
        double best = 0;
        Direction first, last;
        Line points;
    };
    std::vector<HeapData> entries;
    entries.reserve(fragments.size());
    for (Line& fragment : fragments) {
        HeapData entry;
        entry.first = groundDirection(placeOf(fragment.front()));
        entry.last = groundDirection(placeOf(fragment.back()));
        entry.points = std::move(fragment);
        entries.push_back(std::move(entry));
    }
    HeapData& chain = entries.front();
    const bool closed = !closing.empty();
    Direction closingFirst, closingLast;
    if (closed) {
        closingFirst = groundDirection(placeOf(closing.front()));
        closingLast = groundDirection(placeOf(closing.back()));
    }
    const auto less = [](const HeapData& a, const HeapData& b) { return a.best < b.best; };
    for (auto pending = entries.begin() + 1; pending != entries.end(); ++pending) {
        for (auto it = pending; it != entries.end(); ++it) {
            HeapData& f = *it;
            f.values = {dot(chain.first, f.first), dot(chain.first, f.last), dot(chain.last, f.first),
                        dot(chain.last, f.last)};
            if (closed) {
                if (internal::eclipseArcsCross(chain.first, f.first, closingFirst, f.last))
                    f.values[0] = -1;
                if (internal::eclipseArcsCross(chain.first, f.last, closingFirst, f.first))
                    f.values[1] = -1;
                if (internal::eclipseArcsCross(chain.last, f.first, closingLast, f.last))
                    f.values[2] = -1;
                if (internal::eclipseArcsCross(chain.last, f.last, closingLast, f.first))
                    f.values[3] = -1;
            }
            f.best = *std::max_element(f.values.begin(), f.values.end());
        }
        std::make_heap(pending, entries.end(), less);
        HeapData& taken = *pending;
        // The first pairing holding the best value; none when that value is
        // not a number (an end without a place).
        const auto pairing = static_cast<std::size_t>(
            std::find(taken.values.begin(), taken.values.end(), taken.best) - taken.values.begin());
        Line& points = chain.points;
        Line& fragment = taken.points;
        switch (pairing) {
        case 0:
            points.insert(points.begin(), fragment.rbegin(), fragment.rend());
            chain.first = taken.last;
            break;
        case 1:
            points.insert(points.begin(), fragment.begin(), fragment.end());
            chain.first = taken.first;
            break;
        case 2:
            points.insert(points.end(), fragment.begin(), fragment.end());
            chain.last = taken.last;
            break;
        case 3:
            points.insert(points.end(), fragment.rbegin(), fragment.rend());
            chain.last = taken.first;
            break;
        default:
            internal::throwEclipseLineLogicError("joinLine", "invalid index of the min element");
        }
        fragment.clear();
    }
    Line result = std::move(chain.points);
    if (closed) {
        std::reverse(result.begin(), result.end());
        result.insert(result.end(), closing.begin(), closing.end());
    }
    return result;
}

inline std::vector<DatedGroundPoint> joinPoint(const std::vector<DatedGroundPoint>& points)
{
    if (points.size() < 2)
        return points;
    using Direction = VectorND<double, 3>;
    struct HeapData {
        double best = 0;
        Direction direction;
        const DatedGroundPoint* point = nullptr;
    };
    std::vector<HeapData> entries;
    entries.reserve(points.size());
    for (const DatedGroundPoint& p : points)
        entries.push_back({0.0, groundDirection(placeOf(p)), &p});
    std::vector<const DatedGroundPoint*> front, back{entries.front().point};
    Direction first = entries.front().direction, last = first;
    const auto less = [](const HeapData& a, const HeapData& b) { return a.best < b.best; };
    for (auto pending = entries.begin() + 1; pending != entries.end(); ++pending) {
        for (auto it = pending; it != entries.end(); ++it)
            it->best = std::max(dot(it->direction, last), dot(it->direction, first));
        std::make_heap(pending, entries.end(), less);
        const HeapData& taken = *pending;
        if (front.size() + back.size() >= 2 && dot(taken.direction, first) > dot(taken.direction, last)) {
            front.push_back(taken.point);
            first = taken.direction;
        } else {
            back.push_back(taken.point);
            last = taken.direction;
        }
    }
    std::vector<DatedGroundPoint> chain;
    chain.reserve(points.size());
    for (auto it = front.rbegin(); it != front.rend(); ++it)
        chain.push_back(**it);
    for (const DatedGroundPoint* p : back)
        chain.push_back(*p);
    return chain;
}

template <class Element>
std::tuple<Element, ScalarQuantity<double, Radian>> computeNearestPoint(const std::vector<Element>& line,
                                                                        Element point)
{
    if (line.empty())
        internal::throwEclipseLineLogicError("computeNearestPoint", "empty line");
    const VectorND<double, 3> d = groundDirection(placeOf(point));
    std::size_t nearest = 0;
    double best = dot(d, groundDirection(placeOf(line.front())));
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double c = dot(d, groundDirection(placeOf(line[i])));
        if (c > best) {
            best = c;
            nearest = i;
        }
    }
    return {line[nearest], ScalarQuantity<double, Radian>(std::acos(best), Radian())};
}

} // namespace ambrix

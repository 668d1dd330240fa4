// The path of one shadow on the ground as one ring (addArea): the region
// from which the shadow's phase is seen at all, bounded by the shadow's
// northern and southern limits where they exist and by its curves of
// beginning and end at sunrise or sunset. Members of EclipseLineSearch
// (eclipselines.h), which includes this header at its end.
//
// Without limits the ring joins the curves of beginning at sunset (kind 2)
// and of end at sunrise (3). With both limits it joins the northern limit,
// the end-at-sunrise and the beginning-at-sunset curves; the southern limit
// closes the ring: for the umbra of a solar eclipse and both shadows of an
// occultation it is oriented first (reversed in the line map when its last
// point is the nearer to the northern limit's start) and the pieces are
// joined towards it, for the penumbra of a solar eclipse it is joined as one
// more piece. With one limit (addAreaNorthXorSouth) the ring is that limit
// and the outer envelope of the whole curves of beginning (kind 5) and end
// (6) at the horizon, both anchored to the limit's ends: the curves are
// seen from a centre between the limit's mean point and the middle of the
// shadow at greatest phase, in a frame whose third axis is the ellipsoid's
// normal at that centre; walking both in azimuth, a point is kept where it
// lies farther from the centre (smaller rotated latitude) than the other
// curve at the same azimuth. When no point is kept the walk is tried once
// more on the reversed curves.
//
// The joined ring loses repeated points and steps it retraces at once (a
// curve closed to another's end meets the next piece there), is made
// counter-clockwise about the middle of the shadow at greatest phase and is
// stored unless a path of that shadow is there already.
//
// Failures: no greatest phase in the events, or no curve of kind 5 or 6 with
// one limit: std::out_of_range "map::at"; a limit of more than one piece:
// std::logic_error "EclipseLineSearch::addArea assumes that the north limit
// is a single line" (south, "north or south" with one limit); such a curve
// without any point: std::runtime_error naming the shadow and the curve; no
// envelope in either walk: std::logic_error "Algorithm to compute the limits
// of a solar eclipse with a single northern or southern limit fails ".
#pragma once

#include "astro/solareclipse/eclipselinejoin.h"
#include "astro/solareclipse/eclipselinepoints.h"
#include "astro/solareclipse/eclipselines.h"
#include "astro/solareclipse/eclipselinewinding.h"
#include "astro/solareclipse/occultation.h"
#include "base/geodesy.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <list>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace ambrix {

namespace internal {

// Whether two ground points have the same longitude, latitude and height.
inline bool sameGroundPoint(const GroundPoint& a, const GroundPoint& b)
{
    return a.cvalue<0>() == b.cvalue<0>() && a.cvalue<1>() == b.cvalue<1>() && a.cvalue<2>() == b.cvalue<2>();
}

// The refusal of a shadow path whose curve of kind type holds no point.
[[noreturn]] inline void throwEmptyAreaCurve(EclipseShadow shadow, EclipseLineType type)
{
    throw std::runtime_error("EclipseLineSearch::addArea : the " +
                             std::string(type == EclipseLineType::BeginSunRiseSet ? "beginEdge" : "endEdge") +
                             " line of the " + (shadow == EclipseShadow::Umbra ? "umbra" : "penumbra") +
                             " holds no point");
}

// A point of a curve and its rotated latitude and azimuth.
struct RotatedPosition {
    GroundPoint position;
    double latitude;
    double azimuth;
};

// ring without repeated points and without back-and-forth steps (p, q, p
// becomes p): where a piece was closed to another curve's end and the ring
// joins that curve at the closing point, the ring would otherwise retrace a
// step and touch itself.
inline std::vector<GroundPoint> withoutRetracing(const std::vector<GroundPoint>& ring)
{
    std::vector<GroundPoint> kept;
    kept.reserve(ring.size());
    for (const GroundPoint& p : ring) {
        if (!kept.empty() && sameGroundPoint(kept.back(), p))
            continue;
        if (kept.size() >= 2 && sameGroundPoint(kept[kept.size() - 2], p)) {
            kept.pop_back();
            continue;
        }
        kept.push_back(p);
    }
    // The same across the ring's closing link (explicit, first = last, or implied).
    while (kept.size() >= 4) {
        const std::size_t n = kept.size();
        if (sameGroundPoint(kept[n - 1], kept[0]) && sameGroundPoint(kept[n - 2], kept[1])) {
            kept.erase(kept.begin());
            kept.pop_back();
        } else if (!sameGroundPoint(kept[n - 1], kept[0]) && sameGroundPoint(kept[n - 1], kept[1])) {
            kept.erase(kept.begin());
        } else if (!sameGroundPoint(kept[n - 1], kept[0]) && sameGroundPoint(kept[n - 2], kept[0])) {
            kept.pop_back();
        } else {
            break;
        }
    }
    return kept;
}

// The points of a and b kept by the walk in ascending azimuth: those that lie
// farther from the centre (smaller latitude) than the other curve there.
inline std::vector<GroundPoint> envelopeWalk(const std::vector<RotatedPosition>& a,
                                             const std::vector<RotatedPosition>& b)
{
    std::vector<GroundPoint> envelope;
    if (a.size() < 2 || b.size() < 2)
        return envelope;
    const auto interpolate = [](const RotatedPosition& p, const RotatedPosition& q, double azimuth) {
        return p.latitude + (q.latitude - p.latitude) / (q.azimuth - p.azimuth) * (azimuth - p.azimuth);
    };
    std::size_t ia = 1, ib = 1;
    bool checkB = true;
    for (;;) {
        if (checkB && ib >= b.size())
            break;
        while (a[ia].azimuth < b[ib - 1].azimuth)
            if (++ia == a.size())
                return envelope;
        while (b[ib].azimuth < a[ia - 1].azimuth)
            if (++ib == b.size())
                return envelope;
        const RotatedPosition& pa = a[ia];
        const RotatedPosition& pb = b[ib];
        if (pb.azimuth == pa.azimuth) {
            envelope.push_back(pa.latitude < pb.latitude ? pa.position : pb.position);
            ++ib;
            if (++ia == a.size())
                break;
            checkB = true;
        } else if (pb.azimuth < pa.azimuth || std::isnan(pa.azimuth) || std::isnan(pb.azimuth)) {
            const double other = interpolate(a[ia - 1], pa, pb.azimuth);
            if (std::isfinite(other) && pb.latitude < other)
                envelope.push_back(pb.position);
            if (++ib == b.size())
                break;
            checkB = false;
        } else {
            const double other = interpolate(b[ib - 1], pb, pa.azimuth);
            if (std::isfinite(other) && pa.latitude < other)
                envelope.push_back(pa.position);
            if (++ia == a.size())
                break;
            checkB = true;
        }
    }
    return envelope;
}

} // namespace internal

template <class Search>
void EclipseLineSearch<Search>::addArea(const EclipseShadow& shadow, EclipseLines& lines) const
{
    using Piece = std::vector<GroundPoint>;
    const Date t = eclipse.events.at(EclipseEvent::Greatest).first;
    const auto elements = search.computeBesselianElements(t);
    const auto auxiliary = search.computeAuxiliaryElements(elements);
    const PosCartesian<double, Km> middle = computeMiddlePoint(search, shadow, elements, auxiliary);

    const auto north = lines.lines.find(EclipseLineKey(shadow, EclipseLineType::LimitNorth));
    const auto south = lines.lines.find(EclipseLineKey(shadow, EclipseLineType::LimitSouth));
    const bool hasNorth = north != lines.lines.end();
    const bool hasSouth = south != lines.lines.end();
    const auto append = [&](std::list<Piece>& list, EclipseLineType type) {
        const auto found = lines.lines.find(EclipseLineKey(shadow, type));
        if (found != lines.lines.end())
            list.insert(list.end(), found->second.begin(), found->second.end());
    };
    std::list<Piece> pieces;
    if (!hasNorth && !hasSouth) {
        append(pieces, EclipseLineType::BeginSunSet);
        append(pieces, EclipseLineType::EndSunRise);
    } else if (hasNorth != hasSouth) {
        pieces = addAreaNorthXorSouth(shadow, middle, north, hasNorth, south, lines);
    } else {
        if (north->second.size() != 1)
            throw std::logic_error("EclipseLineSearch::addArea assumes that the north limit is a single line");
        if (south->second.size() != 1)
            throw std::logic_error("EclipseLineSearch::addArea assumes that the south limit is a single line");
        std::list<Piece> chain{north->second.front()};
        append(chain, EclipseLineType::EndSunRise);
        append(chain, EclipseLineType::BeginSunSet);
        Piece& southern = south->second.front();
        if (std::is_base_of_v<OccultationSearch, Search> || shadow == EclipseShadow::Umbra) {
            if (!southern.empty() && !north->second.front().empty()) {
                const Piece ends{southern.front(), southern.back()};
                const GroundPoint pick = std::get<0>(computeNearestPoint(ends, north->second.front().front()));
                if (internal::sameGroundPoint(pick, southern.back()))
                    std::reverse(southern.begin(), southern.end());
            }
            pieces.push_back(joinLine(chain, southern));
        } else {
            pieces.push_back(joinLine(chain, Piece{}));
            pieces.push_back(southern);
        }
    }
    if (pieces.empty())
        return;
    Piece ring = internal::withoutRetracing(joinLine(pieces, Piece{}));
    const double length = std::sqrt(middle.x() * middle.x() + middle.y() * middle.y() + middle.z() * middle.z());
    const VectorND<double, 3> axis{{middle.x() / length, middle.y() / length, middle.z() / length}};
    orderWindingCounterClockwise(axis, ring);
    lines.areas.emplace(shadow, std::move(ring));
}

template <class Search>
std::list<std::vector<GroundPoint>> EclipseLineSearch<Search>::addAreaNorthXorSouth(
    const EclipseShadow& shadow, const PosCartesian<double, Km>& middle, LineMapIterator north, bool isNorth,
    LineMapIterator south, const EclipseLines& lines) const
{
    using Piece = std::vector<GroundPoint>;
    const LineMapIterator present = isNorth ? north : south;
    if (present->second.size() != 1)
        throw std::logic_error("EclipseLineSearch::addArea assumes that the north or south limit is a single line");
    const Piece limit = present->second.front();
    if (limit.empty())
        throw std::logic_error("EclipseLineSearch::addArea assumes that the north or south limit is a single line");

    // The whole curves of beginning and of end, each anchored to both ends of the limit.
    const auto anchored = [&](EclipseLineType type) {
        Piece curve;
        for (const Piece& piece : lines.lines.at(EclipseLineKey(shadow, type)))
            curve.insert(curve.end(), piece.begin(), piece.end());
        if (curve.empty())
            internal::throwEmptyAreaCurve(shadow, type);
        const Piece ends{curve.front(), curve.back()};
        const GroundPoint pick = std::get<0>(computeNearestPoint(ends, limit.front()));
        const bool frontFirst = internal::sameGroundPoint(pick, curve.front());
        curve.insert(curve.begin(), frontFirst ? limit.front() : limit.back());
        curve.push_back(frontFirst ? limit.back() : limit.front());
        return curve;
    };
    const Piece first = anchored(EclipseLineType::BeginSunRiseSet);
    Piece second = anchored(EclipseLineType::EndSunRiseSet);
    if (second.front().template cvalue<0>() != first.front().template cvalue<0>())
        std::reverse(second.begin(), second.end());

    // The frame of the centre: its third axis along the ellipsoid's normal there.
    const auto& ellipsoid = limit.front().ellipsoid;
    const double a = ellipsoid.equatorialRadius.data();
    const double f = ellipsoid.flattening;
    double cx = 0, cy = 0, cz = 0;
    for (const GroundPoint& p : limit) {
        PosCartesian<double, Km> c;
        convertCelestiodeticToCartesian(p, c);
        cx += c.x();
        cy += c.y();
        cz += c.z();
    }
    const double count = static_cast<double>(limit.size());
    PosCartesian<double, Km> centre;
    centre.x() = (cx / count + middle.x()) / 2;
    centre.y() = (cy / count + middle.y()) / 2;
    centre.z() = (cz / count + middle.z()) / 2;
    std::tuple<double, double, double> geodetic;
    convertCartesianToCelestiodetic(centre, a, f, geodetic);
    const double lon0 = std::get<0>(geodetic), lat0 = std::get<1>(geodetic);
    const double sp = std::sin(lat0), cp = std::cos(lat0), sl = std::sin(lon0), cl = std::cos(lon0);
    const double rotation[3][3] = {{sp * cl, sp * sl, -cp}, {-sl, cl, 0.0}, {cp * cl, cp * sl, sp}};

    constexpr double pi = std::numbers::pi;
    const auto sample = [&](const Piece& curve, bool reversed) {
        std::vector<internal::RotatedPosition> out;
        out.reserve(curve.size());
        double firstLongitude = 0;
        for (std::size_t i = 0; i < curve.size(); ++i) {
            PosCartesian<double, Km> c;
            convertCelestiodeticToCartesian(curve[i], c);
            PosCartesian<double, Km> q;
            q.x() = rotation[0][0] * c.x() + rotation[0][1] * c.y() + rotation[0][2] * c.z();
            q.y() = rotation[1][0] * c.x() + rotation[1][1] * c.y() + rotation[1][2] * c.z();
            q.z() = rotation[2][0] * c.x() + rotation[2][1] * c.y() + rotation[2][2] * c.z();
            std::tuple<double, double, double> r;
            convertCartesianToCelestiodetic(q, a, f, r);
            if (i == 0)
                firstLongitude = std::get<0>(r);
            out.push_back({curve[i], std::get<1>(r), std::get<0>(r) - firstLongitude - pi / 2});
        }
        if (reversed)
            std::reverse(out.begin(), out.end());
        if (isNorth) {
            for (internal::RotatedPosition& p : out)
                p.azimuth = -p.azimuth;
            std::reverse(out.begin(), out.end());
        }
        for (std::size_t i = 1; i < out.size(); ++i) {
            const double d = out[i - 1].azimuth - out[i].azimuth;
            if (std::fabs(d) > pi)
                out[i].azimuth += d > 0 ? 2 * pi : -2 * pi;
        }
        return out;
    };
    for (const bool reversed : {false, true}) {
        Piece envelope = internal::envelopeWalk(sample(first, reversed), sample(second, reversed));
        if (!envelope.empty())
            return {limit, std::move(envelope)};
    }
    throw std::logic_error(
        "Algorithm to compute the limits of a solar eclipse with a single northern or southern limit fails ");
}

} // namespace ambrix

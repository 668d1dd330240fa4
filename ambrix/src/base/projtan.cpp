/*
 * Implements the tangent-plane projection by giving each point offsets relative to an origin
 * rather than to the tangent point. Going to the plane, the point and the origin are both
 * projected about the tangent point and subtracted; coming back, the projected origin is added
 * before the inverse is taken. The vector overloads project the origin once and reuse it for the
 * whole list. Overloads for points on an ellipsoid only throw.
 */
#include "base/projtan.h"

#include <erfa.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace ambrix {

namespace {

using Direction = Proj<double>::Direction;
using PlaneCartesian = Proj<double>::PlaneCartesian;

// Offsets from the tangent point, before the origin is taken into account. PlaneCartesian holds
// offsets from the origin, so the separate type keeps the two from being mixed up.
struct PlanePoint {
    double xi;
    double eta;
};

// The tangent point comes first here but last among the input angles of eraTpxes.
PlanePoint project(const Direction& tangent, const Direction& point)
{
    const double a0 = tangent.cvalue<0>();
    const double b0 = tangent.cvalue<1>();
    const double a = point.cvalue<0>();
    const double b = point.cvalue<1>();
    // Compares exactly, so an origin equal to the tangent point contributes precisely zero and the
    // subtraction in difference leaves the other point's projection unchanged.
    if (a == a0 && b == b0)
        return {0.0, 0.0};
    double xi = 0.0;
    double eta = 0.0;
    const int status = eraTpxes(a, b, a0, b0, &xi, &eta);
    // Infinity marks a failed projection and flows through later arithmetic: a failed point minus
    // a finite origin stays infinite, while two failures subtract to NaN.
    if (status > 1 || std::fabs(xi) >= 1e6) {
        constexpr double inf = std::numeric_limits<double>::infinity();
        return {inf, inf};
    }
    return {xi, eta};
}

Direction deproject(const Direction& tangent, const PlanePoint& origin, const PlaneCartesian& point)
{
    double a = 0.0;
    double b = 0.0;
    eraTpsts(origin.xi + point.cvalue<0>(), origin.eta + point.cvalue<1>(), tangent.cvalue<0>(),
             tangent.cvalue<1>(), &a, &b);
    return Direction(a, b);
}

// Offsets (0.03, 0.01) with an origin at (0.01, 0.01) give (0.02, 0).
PlaneCartesian difference(const PlanePoint& p, const PlanePoint& origin)
{
    return PlaneCartesian(p.xi - origin.xi, p.eta - origin.eta);
}

// The noreturn attribute lets the overloads with a return type end in this call without a return
// statement.
[[noreturn]] void throwSurfaceNotSupported()
{
    throw std::runtime_error("Gnomonic projection doesnot support a source point on an ellipsoid");
}

} // namespace

template <class T>
typename ProjTan<T>::Direction ProjTan<T>::fromPlaneCartesian(Direction tangent, Direction origin,
                                                               PlaneCartesian point) const
{
    return deproject(tangent, project(tangent, origin), point);
}

template <class T>
void ProjTan<T>::fromPlaneCartesian(Direction tangent, Direction origin,
                                         const std::vector<PlaneCartesian>& points, std::vector<Direction>& out) const
{
    // Earlier contents are discarded; results keep the order of points, one for each.
    out.clear();
    const PlanePoint o = project(tangent, origin);
    out.reserve(points.size());
    for (const PlaneCartesian& point : points)
        out.push_back(deproject(tangent, o, point));
}

template <class T>
typename ProjTan<T>::SurfacePoint ProjTan<T>::fromPlaneCartesian(CelestiodeticFrameProperty<T>, SurfacePoint,
                                                                  SurfacePoint, PlaneCartesian) const
{
    throwSurfaceNotSupported();
}

template <class T>
void ProjTan<T>::fromPlaneCartesian(CelestiodeticFrameProperty<T>, SurfacePoint, SurfacePoint,
                                         const std::vector<PlaneCartesian>&, std::vector<SurfacePoint>&) const
{
    throwSurfaceNotSupported();
}

template <class T>
typename ProjTan<T>::PlaneCartesian ProjTan<T>::toPlaneCartesian(Direction tangent, Direction origin,
                                                                  Direction point) const
{
    return difference(project(tangent, point), project(tangent, origin));
}

template <class T>
void ProjTan<T>::toPlaneCartesian(Direction tangent, Direction origin, const std::vector<Direction>& points,
                                       std::vector<PlaneCartesian>& out) const
{
    out.clear();
    const PlanePoint o = project(tangent, origin);
    out.reserve(points.size());
    for (const Direction& point : points)
        out.push_back(difference(project(tangent, point), o));
}

template <class T>
typename ProjTan<T>::PlaneCartesian ProjTan<T>::toPlaneCartesian(CelestiodeticFrameProperty<T>, SurfacePoint,
                                                                  SurfacePoint, SurfacePoint) const
{
    throwSurfaceNotSupported();
}

template <class T>
void ProjTan<T>::toPlaneCartesian(CelestiodeticFrameProperty<T>, SurfacePoint, SurfacePoint,
                                       const std::vector<SurfacePoint>&, std::vector<PlaneCartesian>&) const
{
    throwSurfaceNotSupported();
}

// Provides the instantiation that the header declares extern.
template class ProjTan<double>;

} // namespace ambrix

// Joining ground-line fragments (astro/solareclipse/eclipselinejoin.h).
#include "astro/solareclipse/eclipselinejoin.h"

#include <cmath>
#include <stdexcept>

namespace ambrix::internal {

void throwEclipseLineLogicError(const std::string& operation, const std::string& reason)
{
    throw std::logic_error("EclipseLineSearch::" + operation + " : " + reason);
}

namespace {

// Through the triangle inequality, the detour by x equals the arc length only when x is on the
// arc. With p and q 0.2 rad apart, x 0.1 past q gives 0.3 + 0.1 > 0.2.
bool onArc(const VectorND<double, 3>& x, const VectorND<double, 3>& p, const VectorND<double, 3>& q)
{
    constexpr double epsilon = 2.220446049250313e-14; // 100 * 2^-52 rad
    return std::acos(dot(x, p)) + std::acos(dot(x, q)) <= std::acos(dot(p, q)) + epsilon;
}

} // namespace

bool eclipseArcsCross(const VectorND<double, 3>& p, const VectorND<double, 3>& q, const VectorND<double, 3>& r,
                      const VectorND<double, 3>& s)
{
    // The planes of both great circles meet along w.
    const VectorND<double, 3> w = cross(cross(p, q), cross(r, s));
    // A zero w has no direction and would divide by zero below.
    if (w.x() == 0 && w.y() == 0 && w.z() == 0)
        return false;
    const double n = std::sqrt(dot(w, w));
    const VectorND<double, 3> u{{w.x() / n, w.y() / n, w.z() / n}};
    const VectorND<double, 3> v{{-u.x(), -u.y(), -u.z()}};
    // Both arcs must hold the same one of the two opposite points.
    return (onArc(u, p, q) && onArc(u, r, s)) || (onArc(v, p, q) && onArc(v, r, s));
}

} // namespace ambrix::internal

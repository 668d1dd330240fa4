// The great-circle arc between two ellipsoid positions (phenomena/greatarc.h).
#include "phenomena/greatarc.h"

#include "base/geodesy.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace ambrix {

namespace {

using Vec = std::array<double, 3>;

// The geocentric direction of p, taken through Cartesian coordinates since the geodetic latitude
// is the angle of the ellipsoid's normal, not of the line from the centre.
Vec unitOf(const PosCelestiodetic<double, Radian, Radian, Km>& p)
{
    PosCartesian<double, Km> c;
    convertCelestiodeticToCartesian(p, c);
    const Vec v = c.template cvalue<0>();
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / n, v[1] / n, v[2] / n};
}

Vec cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

} // namespace

std::vector<PosCelestiodetic<double, Radian, Radian, Km>>
computeGreatArc(const PosCelestiodetic<double, Radian, Radian, Km>& a,
                const PosCelestiodetic<double, Radian, Radian, Km>& b, const ScalarQuantity<double, Radian>& step)
{
    const double h = step.data();
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(h > 0) || !std::isfinite(h))
        throw std::invalid_argument("The step of a great-circle arc should be positive and finite : '" +
                                    std::to_string(h) + "'");
    const Vec u1 = unitOf(a), u2 = unitOf(b);
    Vec n = cross(u1, u2);
    // The sine of the arc; at 0 the ends span no plane, and the division below would give no
    // normal.
    const double s = std::sqrt(dot(n, n));
    std::vector<PosCelestiodetic<double, Radian, Radian, Km>> points;
    if (!(s > 0))
        return points;
    n = {n[0] / s, n[1] / s, n[2] / s};
    const double theta = std::atan2(s, dot(u1, u2));
    // Rodrigues' rotation of u1 about n; nu1 is zero but for rounding.
    const Vec nxu1 = cross(n, u1);
    const double nu1 = dot(n, u1);
    const double f = a.ellipsoid.flattening;
    // Multiplying k by h keeps rounding from accumulating: an arc of 0.35 with step 0.1 gives 0.1,
    // 0.2 and 0.3.
    for (int k = 1; k * h < theta; ++k) {
        const double phi = k * h;
        const double c = std::cos(phi), si = std::sin(phi);
        Vec v;
        for (int i = 0; i < 3; ++i)
            v[i] = u1[i] * c + nxu1[i] * si + n[i] * nu1 * (1 - c);
        const double rho2 = v[0] * v[0] + v[1] * v[1];
        // On the polar axis the longitude is undefined, so 0 is taken.
        const double lon = rho2 == 0 ? 0.0 : std::atan2(v[1], v[0]);
        const double t = v[2] == 0 ? 0.0 : std::tan(std::atan2(v[2], std::sqrt(rho2)));
        // Geocentric to geodetic latitude on the surface: with f = 1/298.257, 45 degrees becomes
        // about 45.19.
        const double lat = std::atan(t / ((1 - f) * (1 - f)));
        PosCelestiodetic<double, Radian, Radian, Km> point(
            PosCelestiodeticRaw<double, Radian, Radian, Km>(lon, lat, 0.0), a.ellipsoid);
        points.push_back(point);
    }
    return points;
}

} // namespace ambrix

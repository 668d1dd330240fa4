// Ground points of shadow edges (astro/solareclipse/eclipselinepoints.h).
#include "astro/solareclipse/eclipselinepoints.h"

#include "base/geodesy.h"

#include <cmath>

namespace ambrix {

// Turns shadow-cone geometry on the fundamental plane into points on the target. findZeta and
// computeGammap are fixed-point loops that feed each pass's height or limb radius into the next,
// while computeMiddlePoint is direct and ends in a conversion to kilometres. None of them shares
// state or needs a call order.
void findZeta(const BesselPlaneEclipse::BesselianElements& elements,
              const BesselPlaneEclipse::AuxiliaryElements& auxiliary, double L, double tanF, double angleQ,
              double& radius, double& xi, double& eta1, double& zeta1, double& zeta, double tolerance)
{
    const double sinQ = std::sin(angleQ);
    const double cosQ = std::cos(angleQ);
    double height = zeta;
    for (int k = 1;; ++k) {
        radius = L - height * tanF;
        xi = elements.x - radius * sinQ;
        eta1 = (elements.y - radius * cosQ) / auxiliary.rho1;
        const double w = 1 - xi * xi - eta1 * eta1;
        if (w < 0) {
            if (k > 10) {
                zeta1 = w;
                zeta = height;
                return;
            }
            // The mirrored root stays real, so an outline point slightly outside the disk can
            // still iterate back onto it.
            zeta1 = -std::sqrt(-w);
        } else {
            zeta1 = std::sqrt(w);
        }
        zeta = auxiliary.rho2 * (zeta1 * auxiliary.cosD1MinusD2 - eta1 * auxiliary.sinD1MinusD2);
        if (w >= 0 && k == 20)
            return;
        // A NaN must stop the loop here, since it fails both w tests and would never reach the
        // other returns.
        const double change = std::fabs(zeta - height);
        if (change < tolerance || std::isnan(change))
            return;
        height = zeta;
    }
}

ScalarQuantity<double, Radian> computeGammap(double L, double m, double angleM, double rho1, double sign)
{
    double f = 1;
    double limbAngle = 0;
    for (int i = 0; i <= 10; ++i) {
        // With m = L = f = 1, c = 0.5, so the crossing lies 60 degrees from the axis direction.
        double c = 1 - (L * L - (m - f) * (m - f)) / (2 * m * f);
        // Early passes use a rough f, so overshoot is forgiven; infinities, as from m = 0, stay
        // unclamped and become NaN.
        if (i < 5) {
            if (c >= 1 && c < 1e100)
                c = 1;
            else if (c <= -1 && c > -1e100)
                c = -1;
        }
        const double gamma = sign * std::acos(c) + angleM;
        // Since xi = sin E and eta = rho1 cos E, tan E = rho1 tan gamma.
        limbAngle = std::atan2(rho1 * std::sin(gamma), std::cos(gamma));
        f = std::sin(limbAngle) / std::sin(gamma);
    }
    return ScalarQuantity<double, Radian>(limbAngle, Radian());
}

PosCartesian<double, Km> computeMiddlePoint(const BesselPlaneEclipse& geometry, EclipseShadow shadow,
                                            const BesselPlaneEclipse::BesselianElements& elements,
                                            const BesselPlaneEclipse::AuxiliaryElements& auxiliary)
{
    const double L = std::fabs(shadow == EclipseShadow::Penumbra ? elements.l1 : elements.l2);
    const double m = auxiliary.m;
    double b = m;
    if (!(m < 1)) {
        // For m = 1.2 and L = 0.5, d = 0.7 and b = 0.85, midway between near edge and unit circle.
        const double d = m - L;
        if (d < -1)
            b = 0;
        else if (d > 1)
            b = 1;
        else
            b = (d + 1) / 2;
    }
    const double xi = b * std::sin(auxiliary.angleM);
    const double eta1 = b * std::cos(auxiliary.angleM) / auxiliary.rho1;
    const double radicand = 1 - xi * xi - eta1 * eta1;
    // Near the poles b = 1 gives eta1 above 1 when rho1 < 1, hence the zero.
    const double zeta1 = radicand < 0 ? 0.0 : std::sqrt(radicand);
    PosCartesian<double, Km> position;
    convertCelestiodeticToCartesian(geometry.convertPosFundSystemToGeodetic(xi, eta1, zeta1, elements, auxiliary),
                                    position);
    return position;
}

} // namespace ambrix

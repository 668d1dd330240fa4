// Ground points of shadow edges from the Besselian elements of one date: the
// outline point of a shadow that lies on the target's surface (findZeta),
// the limb angle where a shadow's outline crosses the target's limb
// (computeGammap), and a ground point in the middle of the part of a shadow
// over the target's disk (computeMiddlePoint). The line tracers of the
// ground-line search call them; they read nothing but their arguments.
//
// Notation of the fundamental plane (besselplaneeclipse.h): lengths in
// equatorial radii of the target, angles in radians; position angles counted
// from the eta axis (north) toward xi. A shadow's L and tan f are l1, tanF1
// for the penumbra, l2, tanF2 for the umbra. In the reduced coordinate
// eta1 = eta / rho1 the target's outline is the unit circle; a surface point
// above the plane has zeta1 = sqrt(1 - xi2 - eta12) and the height
// zeta = rho2 (zeta1 cos(d1 - d2) - eta1 sin(d1 - d2)).
#pragma once

#include "astro/solareclipse/besselplaneeclipse.h"
#include "base/posforms.h"
#include "units/quantity.h"

namespace ambrix {

// The tolerance of the fixed-point iterations of the ground lines: 0.01
// arcsecond in radians.
inline constexpr double kEclipseLineTolerance = 4.84813681109536e-8;

// The point of the shadow outline at position angle angleQ on the target's
// surface, by fixed-point iteration on its height zeta above the plane. The
// outline point at height zeta is xi = x - L' sin Q, eta = y - L' cos Q with
// L' = L - zeta tanF. zeta is the first guess on input (0, or the height of
// a previous step) and the last height on output; radius (L'), xi, eta1 and
// zeta1 are those of the last iteration. At most 20 iterations; it stops
// when the height changes by less than tolerance (or by NaN), or after the
// 20th iteration on the surface. A negative zeta1 says the outline point
// does not reach the surface: -sqrt(xi2 + eta12 - 1) while it is outside
// for at most ten iterations, then, from the eleventh outside, 1 - xi2 - eta12
// itself (and zeta is the height that iteration used).
void findZeta(const BesselPlaneEclipse::BesselianElements& elements,
              const BesselPlaneEclipse::AuxiliaryElements& auxiliary, double L, double tanF, double angleQ,
              double& radius, double& xi, double& eta1, double& zeta1, double& zeta, double tolerance);

// The limb angle E (radians; limb point xi = sin E, eta1 = cos E, zeta1 = 0)
// where the circle of radius L about the axis point at distance m and
// position angle angleM crosses the limb of flattening rho1, on the branch
// sign (-1 or +1) of the angle between axis and crossing seen from the
// centre. Eleven iterations of the law of cosines with the limb's radius in
// the direction of the crossing (first guess 1); the cosine is clamped to
// [-1, 1] in the first five only. NaN when the outline does not reach the
// limb (L > m + 1, L < m - 1) or when m = 0.
ScalarQuantity<double, Radian> computeGammap(double L, double m, double angleM, double rho1, double sign);

// A ground point in the middle of the part of the shadow over the target's
// disk, as a Cartesian position (km) on the geometry's ellipsoid: at the
// distance b from the centre in the direction angleM, with b = m when the
// axis meets the disk (m < 1); otherwise, with d = m - |L| the distance of
// the shadow's near edge, b = 0 when d < -1, b = 1 when d > 1, else
// (d + 1) / 2. zeta1 = sqrt(1 - xi2 - eta12), 0 when negative. |l1| for the
// penumbra, |l2| for the umbra.
PosCartesian<double, Km> computeMiddlePoint(const BesselPlaneEclipse& geometry, EclipseShadow shadow,
                                            const BesselPlaneEclipse::BesselianElements& elements,
                                            const BesselPlaneEclipse::AuxiliaryElements& auxiliary);

} // namespace ambrix

// Ground points of shadow edges: findZeta on and off the surface, the limb
// crossings of computeGammap and their not-a-number cases, the distance
// rules of computeMiddlePoint; on DE405 for the eclipse of 2024-04-08, the
// outline points at 24 position angles and the limb crossings seen from the
// ground they give: the topocentric Sun-Moon separation equals the sum
// (penumbra) or difference (umbra) of the apparent radii, and on the limb
// the Sun is on the horizon. The topocentric quantities are the engine's
// own positions (computeLocalCircumstancesQuantities) at the toolkit's
// points and Skyfield's (reference/make_skyfield_outline.py) at the points
// of a transcription of the formulas over Skyfield's elements, the two sets
// of points compared.
#include "eclipsesupport.h"

#include "astro/solareclipse/eclipselinepoints.h"
#include "astro/solareclipse/grounddirection.h"
#include "astro/solareclipse/solareclipse.h"
#include "base/geodesy.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

namespace ambrix::test {
namespace {

using Elements = BesselPlaneEclipse::BesselianElements;
using Auxiliary = BesselPlaneEclipse::AuxiliaryElements;
constexpr double kPi = 3.141592653589793;
constexpr double kArcsec = kPi / 648000;

// The auxiliary elements of the WGS84 ellipsoid for the axis latitude d and
// the axis point (x, y), by the formulas of the fundamental plane.
Auxiliary auxiliaryFor(double d, double x, double y)
{
    const double f = kWgs84.flattening, e2 = 2 * f - f * f, s = std::sqrt(1 - e2);
    const double rho1 = std::sqrt(1 - e2 * std::cos(d) * std::cos(d));
    const double rho2 = std::sqrt(1 - e2 * std::sin(d) * std::sin(d));
    const double sinD1 = std::sin(d) / rho1, cosD1 = s * std::cos(d) / rho1;
    const double sinD2 = s * std::sin(d) / rho2, cosD2 = std::cos(d) / rho2;
    return {rho1, rho2, cosD1, sinD1, sinD2, cosD1 * cosD2 + sinD1 * sinD2, sinD1 * cosD2 - cosD1 * sinD2,
            std::hypot(x, y), std::atan2(x, y)};
}

Elements elementsAt(double x, double y, double d)
{
    return {x, y, 60.0, std::sin(d), std::cos(d), 1.0, 0.535, -0.0105, 0.0046, -0.0046};
}

struct ZetaResult {
    double radius, xi, eta1, zeta1, zeta;
};

ZetaResult zetaOf(const Elements& e, const Auxiliary& a, double L, double tanF, double q, double tolerance,
                  double guess = 0)
{
    ZetaResult r{0, 0, 0, 0, guess};
    findZeta(e, a, L, tanF, q, r.radius, r.xi, r.eta1, r.zeta1, r.zeta, tolerance);
    return r;
}

TEST(EclipseLinePoints, FindZetaOnTheSurface)
{
    struct Case {
        double x, y, d, L, tanF, q;
    };
    const std::vector<Case> cases{
        {0.2, 0.1, 0.13, 0.535, 0.0046, 1.0},  {-0.3, 0.5, -0.4, 0.535, 0.0046, 4.0},
        {0.1, -0.2, 0.4, -0.0105, -0.0046, 2.0}, {0.6, 0.3, 0.0, 0.3, 0.2, 5.5},
    };
    for (const Case& c : cases) {
        const Elements e = elementsAt(c.x, c.y, c.d);
        const Auxiliary a = auxiliaryFor(c.d, c.x, c.y);
        const ZetaResult r = zetaOf(e, a, c.L, c.tanF, c.q, kEclipseLineTolerance);
        ASSERT_GT(r.zeta1, 0.0) << c.q;
        EXPECT_NEAR(r.xi * r.xi + r.eta1 * r.eta1 + r.zeta1 * r.zeta1, 1.0, 1e-15) << c.q;
        // The height belongs to the surface point, and the outline point to
        // the height (to within one step of the tolerance).
        EXPECT_EQ(r.zeta, a.rho2 * (r.zeta1 * a.cosD1MinusD2 - r.eta1 * a.sinD1MinusD2));
        EXPECT_NEAR(r.radius, c.L - r.zeta * c.tanF, kEclipseLineTolerance * std::fabs(c.tanF));
        EXPECT_NEAR(r.xi, c.x - r.radius * std::sin(c.q), 1e-15);
        EXPECT_NEAR(r.eta1, (c.y - r.radius * std::cos(c.q)) / a.rho1, 1e-15);
        // Started from its own answer it stays within the tolerance.
        const ZetaResult again = zetaOf(e, a, c.L, c.tanF, c.q, kEclipseLineTolerance, r.zeta);
        EXPECT_LT(std::fabs(again.zeta - r.zeta), kEclipseLineTolerance);
        // With no tolerance it stops after twenty iterations on the surface.
        const ZetaResult full = zetaOf(e, a, c.L, c.tanF, c.q, 0.0);
        EXPECT_NEAR(full.zeta, r.zeta, kEclipseLineTolerance);
    }
}

TEST(EclipseLinePoints, FindZetaOutsideTheOutline)
{
    const Elements e = elementsAt(1.5, 0.2, 0.2);
    const Auxiliary a = auxiliaryFor(0.2, 1.5, 0.2);
    // The height settles while outside: zeta1 = -sqrt(xi2 + eta12 - 1).
    const ZetaResult settled = zetaOf(e, a, 0.2, 0.0046, 0.3, kEclipseLineTolerance);
    EXPECT_LT(settled.zeta1, 0.0);
    EXPECT_DOUBLE_EQ(settled.zeta1, -std::sqrt(settled.xi * settled.xi + settled.eta1 * settled.eta1 - 1));
    // Never settling, it stops in the eleventh iteration with zeta1 = 1 -
    // xi2 - eta12 of that iteration, and the height that iteration used.
    const ZetaResult eleventh = zetaOf(e, a, 0.2, 0.0046, 0.3, 0.0);
    EXPECT_EQ(eleventh.zeta1, 1 - eleventh.xi * eleventh.xi - eleventh.eta1 * eleventh.eta1);
    EXPECT_EQ(eleventh.radius, 0.2 - eleventh.zeta * 0.0046);
    EXPECT_LT(eleventh.zeta1, 0.0);
}

TEST(EclipseLinePoints, GammapCrossingsAndNaNCases)
{
    struct Case {
        double L, m, angleM, rho1;
    };
    const std::vector<Case> crossing{{0.5, 1.2, 0.7, 0.998}, {0.535, 0.8, -2.0, 0.9975}, {0.0105, 0.995, 3.0, 0.999},
                                     {0.3, 0.9, 1.5, 1.0}};
    for (const Case& c : crossing) {
        const double x = c.m * std::sin(c.angleM), y = c.m * std::cos(c.angleM);
        double branches[2];
        int k = 0;
        for (const double s : {-1.0, 1.0}) {
            const double e = computeGammap(c.L, c.m, c.angleM, c.rho1, s).data();
            ASSERT_FALSE(std::isnan(e)) << c.L << " " << s;
            // The limb point (sin E, rho1 cos E) lies on the shadow's circle.
            EXPECT_NEAR(std::hypot(std::sin(e) - x, c.rho1 * std::cos(e) - y), c.L, 1e-9) << c.L << " " << s;
            branches[k++] = e;
        }
        EXPECT_GT(std::fabs(std::remainder(branches[0] - branches[1], 2 * kPi)), 1e-6);
    }
    // On a sphere the crossing is the law of cosines itself.
    const double c = (0.9 * 0.9 + 1 - 0.3 * 0.3) / (2 * 0.9);
    EXPECT_NEAR(computeGammap(0.3, 0.9, 1.5, 1.0, 1.0).data(), 1.5 + std::acos(c), 1e-12);
    const std::vector<Case> none{
        {0.5, 0.0, 0.3, 0.998},  // the axis at the centre
        {2.0, 0.5, 0.3, 0.998},  // the outline surrounds the limb
        {0.1, 1.5, 0.3, 0.998},  // the outline misses the limb
        {0.005, 0.5, 1.0, 0.998}, // a small outline inside the disk
    };
    for (const Case& n : none)
        for (const double s : {-1.0, 1.0})
            EXPECT_TRUE(std::isnan(computeGammap(n.L, n.m, n.angleM, n.rho1, s).data())) << n.L << " " << n.m;
}

// ---- On DE405, the eclipse of 2024-04-08.

class EclipseLinePointsDE405 : public SuiteEngine<makeDefaultEclipseEngine> {};

const JulianDay<double, TT> kGreatest = ttJd(2460409.262841075);

// The fundamental-system point of the ground point the middle point gives.
BesselPlaneEclipse::PosBessel middleOnThePlane(const SolarEclipseSearch& search, EclipseShadow shadow,
                                               const Elements& e, const Auxiliary& a)
{
    const PosCartesian<double, Km> c = computeMiddlePoint(search, shadow, e, a);
    std::tuple<double, double, double> g;
    convertCartesianToCelestiodetic(c, kWgs84.equatorialRadius.data(), kWgs84.flattening, g);
    EXPECT_NEAR(std::get<2>(g), 0.0, 1e-6);
    return BesselPlaneEclipse::toPosBessel(
        e, GroundPoint({std::get<0>(g), std::get<1>(g), 0.0}, kWgs84));
}

TEST_F(EclipseLinePointsDE405, MiddlePointDistanceRules)
{
    ASSERT_SHARED_DATA(de405Spk());
    const SolarEclipseSearch search = createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), eclipseModels(*engine));
    const Elements real = std::get<0>(search.computeElements(kGreatest));
    struct Case {
        const char* name;
        double x, y, l1, l2;
        EclipseShadow shadow;
        double b; // the expected distance from the centre on the plane
    };
    const std::vector<Case> cases{
        {"axis on the disk", 0.3, -0.2, 0.53, -0.01, EclipseShadow::Penumbra, std::hypot(0.3, -0.2)},
        {"axis on the disk, umbra", -0.5, 0.6, 0.53, -0.01, EclipseShadow::Umbra, std::hypot(-0.5, 0.6)},
        {"near edge over the disk", 1.1, 0.4, 0.53, -0.01, EclipseShadow::Penumbra, (std::hypot(1.1, 0.4) - 0.53 + 1) / 2},
        {"negative l2 taken as its size", 0.7, 0.72, 0.53, -0.05, EclipseShadow::Umbra, (std::hypot(0.7, 0.72) - 0.05 + 1) / 2},
        {"shadow covering the disk", 1.2, 0.0, 2.5, -0.01, EclipseShadow::Penumbra, 0.0},
        {"umbra's near edge over the disk", 0.0, -1.005, 0.53, -0.02, EclipseShadow::Umbra, (1.005 - 0.02 + 1) / 2},
        {"shadow missing the disk", 1.5, 1.0, 0.53, -0.01, EclipseShadow::Penumbra, 1.0},
        {"umbra missing the disk", 0.0, -1.05, 0.53, -0.02, EclipseShadow::Umbra, 1.0},
    };
    for (const Case& c : cases) {
        Elements e = real;
        e.x = c.x;
        e.y = c.y;
        e.l1 = c.l1;
        e.l2 = c.l2;
        const Auxiliary a = search.computeAuxiliaryElements(e);
        const auto p = middleOnThePlane(search, c.shadow, e, a);
        if (c.b == 1.0) {
            // (sin M, cos M / rho1) lies just outside the unit circle (by at
            // most 1 / rho1): zeta1 is 0 and the ground point is the limb
            // point in the direction M, to within the flattening.
            EXPECT_LT(std::fabs(p.zeta), 0.03) << c.name;
            EXPECT_NEAR(std::remainder(std::atan2(p.xi, p.eta) - a.angleM, 2 * kPi), 0.0, 0.005) << c.name;
            EXPECT_NEAR(std::hypot(p.xi, p.eta), 1.0, 0.005) << c.name;
            continue;
        }
        // The plane point at b in the direction of the axis (eta1 = eta / rho1).
        EXPECT_NEAR(p.xi, c.b * std::sin(a.angleM), 1e-9) << c.name;
        EXPECT_NEAR(p.eta / a.rho1, c.b * std::cos(a.angleM) / a.rho1, 1e-9) << c.name;
        EXPECT_GE(p.zeta, -1e-9) << c.name;
    }
}

// Skyfield's outline (reference/make_skyfield_outline.py): at seven dates,
// for each shadow, the outline points at 24 position angles and the two limb
// crossings by a transcription of the formulas over Skyfield's elements, and
// Skyfield's topocentric separation less the radii and Sun altitude there.
struct SkyfieldOutlinePoint {
    double jd;
    int shadow, kind, k, found;
    double lon, lat, off, sunAltitude;
};
const SkyfieldOutlinePoint kSkyfieldOutline[]{
#include "reference/skyfieldoutline.inc"
};

TEST_F(EclipseLinePointsDE405, OutlinePointsAndLimbCrossingsSeenFromTheGround)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eclipseModels(*engine);
    const SolarEclipseSearch search = createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), models);
    const double edgeTolerance = 0.05 * kArcsec, horizonTolerance = 0.01 * kPi / 180;
    double worstEngine = 0, worstSkyfield = 0, worstAltitude = 0, worstApart = 0;
    int found[2][2] = {{0, 0}, {0, 0}};
    for (const SkyfieldOutlinePoint& r : kSkyfieldOutline) {
        SCOPED_TRACE(testing::Message() << r.jd << " shadow " << r.shadow << " kind " << r.kind << " k " << r.k);
        const JulianDay<double, TT> t = ttJd(r.jd);
        const auto [e, a] = search.computeElements(t);
        const double L = r.shadow == 0 ? e.l2 : e.l1, tanF = r.shadow == 0 ? e.tanF2 : e.tanF1;
        std::optional<GroundPoint> point;
        if (r.kind == 0) {
            double radius, xi, eta1, zeta1, zeta = 0;
            findZeta(e, a, L, tanF, r.k * kPi / 12, radius, xi, eta1, zeta1, zeta, kEclipseLineTolerance);
            if (zeta1 >= 0)
                point = search.convertPosFundSystemToGeodetic(xi, eta1, zeta1, e, a);
        } else {
            const double limb = computeGammap(L, a.m, a.angleM, a.rho1, r.k).data();
            if (!std::isnan(limb))
                point = search.convertPosFundSystemToGeodetic(std::sin(limb), std::cos(limb), 0.0, e, a);
        }
        ASSERT_EQ(point.has_value(), r.found == 1);
        if (!point)
            continue;
        ++found[r.shadow][r.kind];
        // The same point as the transcription over Skyfield's elements.
        const GroundPoint reference({r.lon, r.lat, 0.0}, kWgs84);
        const double apart = std::acos(std::min(1.0, dot(groundDirection(*point), groundDirection(reference))));
        EXPECT_LT(apart, 1e-6); // 6 m
        worstApart = std::max(worstApart, apart);
        // Skyfield sees the transcription's point on the shadow's edge.
        EXPECT_LT(std::fabs(r.off), edgeTolerance);
        worstSkyfield = std::max(worstSkyfield, std::fabs(r.off));
        // And the engine sees the toolkit's point on it.
        const Observer observer(Place(groundPlaceOf(*point)), Frame(TrueOfDate{}));
        const auto [separation, rMoon, rSun] = search.computeLocalCircumstancesQuantities(t, observer);
        const double edge = r.shadow == 1 ? rMoon.data() + rSun.data() : std::fabs(rMoon.data() - rSun.data());
        EXPECT_LT(std::fabs(separation.data() - edge), edgeTolerance);
        worstEngine = std::max(worstEngine, std::fabs(separation.data() - edge));
        if (r.kind == 1) {
            // On the limb the Sun is on the horizon.
            const double altitude = search.getEventBodyData(t, Place(NaifIdBody(10)), observer).azEl.cvalue<1>();
            EXPECT_LT(std::fabs(altitude), horizonTolerance);
            EXPECT_LT(std::fabs(r.sunAltitude), horizonTolerance);
            worstAltitude = std::max({worstAltitude, std::fabs(altitude), std::fabs(r.sunAltitude)});
        }
    }
    std::cout << "outline points " << found[0][0] << " umbra, " << found[1][0] << " penumbra; limb crossings "
              << found[0][1] << " umbra, " << found[1][1] << " penumbra; off the edge: Skyfield "
              << worstSkyfield / kArcsec << " arcsec, engine " << worstEngine / kArcsec
              << " arcsec; points apart " << worstApart << " rad; Sun altitude " << worstAltitude * 180 / kPi
              << " deg\n";
    EXPECT_GE(found[0][0], 24 * 3);
    EXPECT_GE(found[1][0], 24 * 3);
    EXPECT_GE(found[0][1], 4); // both crossings near C1 and near C2
    EXPECT_GE(found[1][1], 4);
}

} // namespace
} // namespace ambrix::test

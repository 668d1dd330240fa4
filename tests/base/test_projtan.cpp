// The gnomonic projection checked against its closed form (xi = cos b
// sin(a - a0) / D, eta = (sin b cos b0 - cos b sin b0 cos(a - a0)) / D,
// D = sin b sin b0 + cos b cos b0 cos(a - a0)) and against its own inverse.
#include "base/projtan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace ambrix {
namespace {

using Direction = Proj<double>::Direction;
using Surface = Proj<double>::SurfacePoint;
using Plane = Proj<double>::PlaneCartesian;
constexpr double pi = 3.141592653589793;
constexpr double inf = std::numeric_limits<double>::infinity();

struct Gnomonic {
    double xi, eta;
};

// Angles are in radians, with (a0, b0) as the tangent point. There is no guard on d: beyond 90
// degrees it turns negative and the formula still returns finite, mirrored values, so use this
// only for points on the near side.
Gnomonic closedForm(double a, double b, double a0, double b0)
{
    const double d = std::sin(b) * std::sin(b0) + std::cos(b) * std::cos(b0) * std::cos(a - a0);
    return {std::cos(b) * std::sin(a - a0) / d,
            (std::sin(b) * std::cos(b0) - std::cos(b) * std::sin(b0) * std::cos(a - a0)) / d};
}

class ProjTanTest : public testing::Test {
protected:
    const ProjTan<double> tan_{};
    // The calls go through the base-class reference, as in code that holds some Proj without
    // knowing which one. It is bound to tan_, so the fixture must own both.
    const Proj<double>& proj_ = tan_;
    const Direction tangent_{1.2, 0.4};
};

TEST_F(ProjTanTest, TangentPointAndFortyFiveDegreesNorth)
{
    // The arguments are the tangent point, the origin of the plane coordinates and the point to
    // project. Projecting the origin itself must give zero with no tolerance.
    const Plane zero = proj_.toPlaneCartesian(tangent_, tangent_, tangent_);
    EXPECT_EQ(zero.cvalue<0>(), 0.0);
    EXPECT_EQ(zero.cvalue<1>(), 0.0);

    const Direction equator{2.0, 0.0};
    // With equal longitudes sin(a - a0) is 0, so xi vanishes. From a tangent point on the equator
    // eta is tan b, which is 1 at 45 degrees.
    const Plane north = proj_.toPlaneCartesian(equator, equator, Direction(2.0, pi / 4));
    EXPECT_NEAR(north.cvalue<0>(), 0.0, 1e-16);
    EXPECT_NEAR(north.cvalue<1>(), 1.0, 1e-15);
}

// The whole grid lies less than 90 degrees from the tangent point, which closedForm needs. Its
// worst corner, a = 0.3 and b = -0.5, still has D of about 0.32.
TEST_F(ProjTanTest, MatchesTheClosedFormAndSubtractsTheOrigin)
{
    // The origin differs from the tangent point, so its own projection has to be subtracted in the
    // plane. A shift of the angles before projecting would give other numbers.
    const Direction origin{1.25, 0.38};
    const Gnomonic o = closedForm(1.25, 0.38, 1.2, 0.4);
    for (double a = 0.3; a < 2.1; a += 0.15) {
        for (double b = -0.5; b < 1.3; b += 0.2) {
            const Gnomonic g = closedForm(a, b, 1.2, 0.4);
            const Plane p = proj_.toPlaneCartesian(tangent_, origin, Direction(a, b));
            // The rounding error grows with the projected coordinate, so the tolerance scales with
            // it. The floor of 1 keeps the tolerance usable where the coordinate is near zero.
            EXPECT_NEAR(p.cvalue<0>(), g.xi - o.xi, 1e-14 * std::fmax(1, std::fabs(g.xi))) << a << " " << b;
            EXPECT_NEAR(p.cvalue<1>(), g.eta - o.eta, 1e-14 * std::fmax(1, std::fabs(g.eta))) << a << " " << b;
            // and back, the longitude in [0, 2 pi)
            const Direction back = proj_.fromPlaneCartesian(tangent_, origin, p);
            // The grid longitudes already lie in [0, 2 pi), so they can be compared directly
            // without unwrapping.
            EXPECT_NEAR(back.cvalue<0>(), a, 1e-13);
            EXPECT_NEAR(back.cvalue<1>(), b, 1e-13);
        }
    }
}

// The tangent point here is (0, 0), where D is simply cos b cos a. Its sign and size decide
// between three results: the plain quotient, a quotient with D replaced by 1e-6, and infinity.
TEST_F(ProjTanTest, FarSideAndTheNinetyDegreeCircle)
{
    struct Case {
        Direction point;
        double xi, eta;
    };
    const Direction c{0.0, 0.0};
    const double nearEdge = pi / 2 - 5e-7; // cos b cos(da) below 1e-6: eraTpxes status 1, divides by 1e-6
    // Only the divisor is replaced near the edge, the numerators stay. For b = 0.5 at nearEdge, D
    // is about 0.88 * 5e-7 = 4.4e-7, so eta becomes sin(0.5) / 1e-6, about 479426. At the pole the
    // computed cosine is a tiny positive number rather than zero, which keeps that point on the
    // near side.
    const Case cases[] = {
        {Direction(pi, 0.0), inf, inf},                 // opposite point
        {Direction(2.0, -0.3), inf, inf},               // beyond 90 degrees
        {Direction(0.0, -pi / 2), 0.0, -1e6},           // the pole, 90 degrees away: status 1 keeps it
        {Direction(nearEdge, 0.5), std::cos(0.5) * std::sin(nearEdge) / 1e-6, std::sin(0.5) / 1e-6},
        {Direction(pi / 2 + 5e-7, 0.0), inf, inf},      // just beyond 90 degrees: status 2
    };
    for (const Case& k : cases) {
        const Plane p = proj_.toPlaneCartesian(c, c, k.point);
        // The difference of two infinities is NaN, so these rows need an exact comparison. Only xi
        // is looked at to choose the branch, so a row must have both coordinates infinite or
        // neither.
        if (std::isinf(k.xi)) {
            EXPECT_EQ(p.cvalue<0>(), inf) << k.point.cvalue<0>();
            EXPECT_EQ(p.cvalue<1>(), inf) << k.point.cvalue<0>();
        } else {
            // The values reach 1e6, so this absolute tolerance asks for about twelve correct
            // digits.
            EXPECT_NEAR(p.cvalue<0>(), k.xi, 1e-6) << k.point.cvalue<0>();
            EXPECT_NEAR(p.cvalue<1>(), k.eta, 1e-6) << k.point.cvalue<0>();
        }
    }
    // An origin on the far side makes every result non-finite, without error.
    const Plane far = proj_.toPlaneCartesian(c, Direction(pi, 0.0), Direction(0.1, 0.1));
    EXPECT_FALSE(std::isfinite(far.cvalue<0>()));
    const Direction lost = proj_.fromPlaneCartesian(c, Direction(pi, 0.0), Plane(0.0, 0.0));
    // One non-finite angle is enough here, and the test leaves open which of the two it is.
    EXPECT_FALSE(std::isfinite(lost.cvalue<0>()) && std::isfinite(lost.cvalue<1>()));
}

TEST_F(ProjTanTest, InverseOfTheTangentPointNormalisesTheLongitude)
{
    const Direction c{-1.0, -0.2};
    const Direction back = proj_.fromPlaneCartesian(c, c, Plane(0.0, 0.0));
    // A longitude of -1 comes back as 2 pi - 1, about 5.283, while the latitude keeps its sign.
    EXPECT_NEAR(back.cvalue<0>(), 2 * pi - 1.0, 1e-15);
    EXPECT_NEAR(back.cvalue<1>(), -0.2, 1e-15);
}

// The list overloads must give bit for bit what the single-point overload gives, and must set the
// output to the length of the input.
TEST_F(ProjTanTest, ListForms)
{
    const Direction origin{1.1, 0.5};
    const std::vector<Direction> points = {Direction(1.0, 0.3), tangent_, Direction(1.3, 0.7), Direction(4.5, -0.4)};
    // The output starts longer than the four points and filled with 9, so both a missing shrink
    // and an entry left unwritten would show. The inverse below starts with two entries and has to
    // grow to three.
    std::vector<Plane> planes(7, Plane(9.0, 9.0));
    proj_.toPlaneCartesian(tangent_, origin, points, planes);
    ASSERT_EQ(planes.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Plane one = proj_.toPlaneCartesian(tangent_, origin, points[i]);
        EXPECT_EQ(planes[i].cvalue<0>(), one.cvalue<0>());
        EXPECT_EQ(planes[i].cvalue<1>(), one.cvalue<1>());
    }
    // The last point, (4.5, -0.4), is beyond 90 degrees from the tangent point. One such point
    // gives infinity in its own entry and leaves its neighbours alone. It is left out of the
    // inverse below, because infinity cannot be mapped back.
    EXPECT_EQ(planes[3].cvalue<0>(), inf);

    std::vector<Direction> directions(2, Direction(7.0, 7.0));
    const std::vector<Plane> within(planes.begin(), planes.begin() + 3);
    proj_.fromPlaneCartesian(tangent_, origin, within, directions);
    ASSERT_EQ(directions.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(directions[i].cvalue<0>(), points[i].cvalue<0>(), 1e-14);
        EXPECT_NEAR(directions[i].cvalue<1>(), points[i].cvalue<1>(), 1e-14);
    }

    // An empty input must clear the entries left over from the calls above.
    proj_.toPlaneCartesian(tangent_, origin, {}, planes);
    EXPECT_TRUE(planes.empty());
    proj_.fromPlaneCartesian(tangent_, origin, {}, directions);
    EXPECT_TRUE(directions.empty());
}

TEST_F(ProjTanTest, SurfacePointsAreRefusedBeforeAnyOutput)
{
    const CelestiodeticFrameProperty<double> ellipsoid(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399));
    const Surface s{0.1, 0.2};
    const char* message = "Gnomonic projection doesnot support a source point on an ellipsoid";
    std::vector<Plane> planes(2, Plane(1.0, 2.0));
    // The two lists differ in length, so a resize before the refusal would be noticed: the forward
    // call would set planes to 3 entries, the inverse would set surfaces to 2.
    std::vector<Surface> surfaces(3, s);
    // A call that returns normally is reported by ADD_FAILURE. An exception of a type other than
    // std::runtime_error is not caught here and fails the test by escaping.
    const auto expectRefusal = [&](auto&& call) {
        try {
            call();
            ADD_FAILURE();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    };
    expectRefusal([&] { proj_.toPlaneCartesian(ellipsoid, s, s, s); });
    expectRefusal([&] { proj_.toPlaneCartesian(ellipsoid, s, s, surfaces, planes); });
    expectRefusal([&] { proj_.fromPlaneCartesian(ellipsoid, s, s, Plane(0.0, 0.0)); });
    expectRefusal([&] { proj_.fromPlaneCartesian(ellipsoid, s, s, planes, surfaces); });
    EXPECT_EQ(planes.size(), 2u);
    EXPECT_EQ(surfaces.size(), 3u);
}

} // namespace
} // namespace ambrix

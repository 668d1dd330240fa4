/*
 * Checks two solvers: one for a cos x + b sin x = c, which returns a pair of angles or nothing,
 * and an iterative root finder based on inverse quadratic interpolation. The first runs over a
 * table of cases, and its answers are also put back into the equation. The second gets functions
 * that count their calls, so the tests fix the number of iterations as well as the root. A failure
 * is an empty optional from the first solver and NaN from the second.
 */
#include "base/solvers.h"

#include "casename.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>

namespace ambrix {
namespace {

constexpr double pi = std::numbers::pi;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct AcosBsinCase {
    double a;
    double b;
    double c;
    // The order within the pair counts, since first and second are compared separately. An empty
    // optional stands for no solution.
    std::optional<std::pair<double, double>> expected;
};

class SolveAcosBsinC : public ::testing::TestWithParam<AcosBsinCase> {
};

TEST_P(SolveAcosBsinC, GivesThePairOfSolutionsOrNone)
{
    const AcosBsinCase& t = GetParam();
    const auto result = solve_acos_bsin_c(t.a, t.b, t.c);
    // This must be an ASSERT, because the lines below dereference the optional.
    ASSERT_EQ(result.has_value(), t.expected.has_value());
    if (!t.expected) {
        return;
    }
    EXPECT_NEAR(result->first.data(), t.expected->first, 1e-15);
    EXPECT_NEAR(result->second.data(), t.expected->second, 1e-15);
    for (const double x : {result->first.data(), result->second.data()}) {
        EXPECT_NEAR(t.a * std::cos(x) + t.b * std::sin(x), t.c, 1e-14);
        EXPECT_LE(std::abs(x), pi);
    }
}

// 3 cos x +/- 4 sin x = 5 cos(x -/+ phi), phi = atan2(4, 3): x = +/-phi -/+ acos(c / 5),
// brought into [-pi, pi].
const double phi = std::atan2(4.0, 3.0);

// With t = tan(x / 2) the equation becomes (c + a) t^2 - 2 b t + (c - a) = 0, so at c + a = 0 one
// solution moves to x = pi. The pair is not sorted: for (3, -4, -4.5) the first angle, -0.927 -
// 2.691 = -3.618, is brought into range as 2.665, ahead of the second, 1.763. A double root is
// returned twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolveAcosBsinC,
    ::testing::Values(AcosBsinCase{1.0, 0.0, 2.0, std::nullopt},            // |c| > sqrt(a^2 + b^2)
                      AcosBsinCase{0.0, 1.0, 0.0, std::make_pair(0.0, pi)},   // sin x = 0, c + a = 0
                      AcosBsinCase{1.0, 1.0, -1.0, std::make_pair(-pi / 2, pi)}, // c + a = 0
                      AcosBsinCase{1.0, 0.0, 1.0, std::make_pair(0.0, 0.0)},  // double root
                      AcosBsinCase{1.0, 0.0, -1.0, std::make_pair(-pi, pi)},  // cos x = -1, B = 0
                      AcosBsinCase{3.0, 4.0, 2.0,
                                   std::make_pair(phi - std::acos(0.4), phi + std::acos(0.4))},
                      AcosBsinCase{3.0, -4.0, -4.5,
                                   std::make_pair(2 * pi - phi - std::acos(-0.9), -phi + std::acos(-0.9))},
                      AcosBsinCase{nan, 1.0, 0.5, std::nullopt}, AcosBsinCase{1.0, 1.0, nan, std::nullopt},
                      // 0 = 0: the degenerate branch has no finite angle (0 / 0).
                      AcosBsinCase{0.0, 0.0, 0.0, std::nullopt}),
    [](const auto& info) {
        return test::caseName(info.index, "a", info.param.a, "b", info.param.b, "c", info.param.c);
    });

// The count is kept behind a pointer, so copies of this functor add to the same counter. The
// counter must outlive the solver call.
struct CountingFunction {
    double (*f)(double);
    int* calls;
    double operator()(double x) const
    {
        ++*calls;
        return f(x);
    }
};

TEST(SolveInverseQuadraticInterpolation, FindsSqrt2InFiveIterations)
{
    int calls = 0;
    const double root = solveInverseQuadraticInterpolation(
        1.0, 1.5, 2.0, CountingFunction{[](double x) { return x * x - 2.0; }, &calls}, 1e-12);
    // Doubles near 1.414 are about 2.2e-16 apart, so the root may be off by one step at most.
    EXPECT_NEAR(root, std::numbers::sqrt2, 4e-16);
    // Three calls evaluate the starting points and each iteration adds one.
    EXPECT_EQ(calls, 3 + 5);
}

TEST(SolveInverseQuadraticInterpolation, ConvergedStartReturnsTheFirstAbscissa)
{
    int calls = 0;
    const double root = solveInverseQuadraticInterpolation(
        0.7, 0.7 + 1e-13, 2.0, CountingFunction{[](double x) { return x - 0.5; }, &calls}, 1e-12);
    // Convergence is judged by the distance between abscissae, here 1e-13 against a tolerance of
    // 1e-12, and not by the function value: f(0.7) is 0.2, and the true root is 0.5.
    EXPECT_EQ(root, 0.7);
    EXPECT_EQ(calls, 3);
}

TEST(SolveInverseQuadraticInterpolation, EqualFunctionValuesGiveNaN)
{
    int calls = 0;
    const double root =
        solveInverseQuadraticInterpolation(0.0, 1.0, 2.0, CountingFunction{[](double) { return 4.0; }, &calls}, 1e-9);
    // The interpolation divides by differences of function values, which are all zero here. The
    // solver makes one more call after the three starting ones and then gives up.
    EXPECT_TRUE(std::isnan(root));
    EXPECT_EQ(calls, 4);
}

TEST(SolveInverseQuadraticInterpolation, NoConvergenceWithinTheCapGivesNaN)
{
    // cos x + 2 has no root: the estimates wander without settling.
    int calls = 0;
    const double root = solveInverseQuadraticInterpolation(
        0.1, 0.2, 0.35, CountingFunction{[](double x) { return std::cos(x) + 2.0; }, &calls}, 1e-12);
    EXPECT_TRUE(std::isnan(root));
    // The cap is 100 iterations of one call each, after the three starting calls.
    EXPECT_EQ(calls, 3 + 100);
}

TEST(SolveInverseQuadraticInterpolation, FunctionFailurePassesThrough)
{
    // The function throws on its first call, and the exception must reach the caller with its type
    // unchanged, not as NaN.
    EXPECT_THROW(solveInverseQuadraticInterpolation(
                     1.0, 1.5, 2.0, [](double x) -> double { throw std::domain_error(std::to_string(x)); }, 1e-12),
                 std::domain_error);
}

} // namespace
} // namespace ambrix

/*
 * Exercises Simpson integration from the weights of a single panel up to whole integrals, in
 * double and long double. Cubic polynomials, which the rule integrates without truncation error,
 * show the rounding alone, and the sine integral then holds the truncation error between two
 * limits. Several expectations depend on the factor one third being kept in double precision even
 * in the long double instance. Calls through the Integral base cover integrands of the other
 * floating type.
 */
#include "base/quadrature.h"

#include "longdoublenear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace ambrix {
namespace {

// x^3 - 2 x^2 + x - 5 and its antiderivative.
template <class T>
T cubic(T x)
{
    return x * x * x - T(2) * x * x + x - T(5);
}
template <class T>
T cubicPrimitive(T x)
{
    // The constant of integration is left out, as it cancels in the difference of the two limits.
    return x * x * x * x / T(4) - T(2) * x * x * x / T(3) + x * x / T(2) - T(5) * x;
}

TEST(IntegralSimpson, PanelWeightsAndFactor)
{
    const IntegralSimpson<double> simpson(1);
    // The panel weights are 1, 4, 1, so the sum is 1 + 4 * 2 + 3 = 12. The factor one third and
    // the step size are not yet applied.
    EXPECT_EQ(simpson.computeIntervalIntegral({1.0, 2.0, 3.0}), 12.0);
    EXPECT_EQ(simpson.getStepSizeFactor(), 1.0 / 3.0);
    const IntegralSimpson<long double> simpsonL(1);
    EXPECT_EQ(simpsonL.getStepSizeFactor(), static_cast<long double>(1.0 / 3.0));
    // This needs a long double wider than double. Where both have the same format the two thirds
    // are equal and the expectation fails.
    EXPECT_NE(simpsonL.getStepSizeFactor(), 1.0L / 3.0L);
    EXPECT_EQ(simpson.getNumberOfPanels(), 1U);
    // A panel spans two sub-steps, which gives 256 for 128 panels.
    EXPECT_EQ(IntegralSimpson<double>(128).getNumberOfSubSteps(), 256U);
    EXPECT_EQ(IntegralSimpson<double>::getDegree(), 2U);
}

TEST(IntegralSimpson, IsExactForCubicsWithAnyNumberOfPanels)
{
    struct Case {
        std::uint64_t panels;
        double a;
        double b;
    };
    // The last case runs from 4 down to -3, so the integral must change sign with the direction of
    // the limits.
    for (const Case c : {Case{1, -1.5, 2.25}, Case{3, -1.5, 2.25}, Case{128, 0.0, 7.0}, Case{5, 4.0, -3.0}}) {
        const IntegralSimpson<double> simpson(c.panels);
        const double exact = cubicPrimitive(c.b) - cubicPrimitive(c.a);
        EXPECT_NEAR(simpson.integrate(cubic<double>, c.a, c.b), exact, 1e-13 * std::max(1.0, std::abs(exact)))
            << c.panels;
        const IntegralSimpson<long double> simpsonL(c.panels);
        const long double exactL = cubicPrimitive<long double>(c.b) - cubicPrimitive<long double>(c.a);
        // Only the double one third limits the long double result.
        EXPECT_NEAR_LD(simpsonL.integrate(cubic<long double>, c.a, c.b), exactL,
                       1e-15 * std::max(1.0L, std::abs(exactL)))
            << c.panels;
    }
}

TEST(IntegralSimpson, LongDoubleResultCarriesTheDoubleOneThird)
{
    const IntegralSimpson<long double> simpson(1);
    const long double one = simpson.integrate([](long double) { return 1.0L; }, 0.0L, 1.0L);
    // One panel over [0, 1] has a step of 0.5 and a weight sum of 6, so the result is 0.5 * 6 = 3
    // times the stored third.
    EXPECT_EQ(one, 3.0L * static_cast<long double>(1.0 / 3.0));
    EXPECT_NE(one, 1.0L);
}

TEST(IntegralSimpson, EvaluatesTheIntegrandAtEverySubStepOnce)
{
    std::vector<double> abscissae;
    const IntegralSimpson<double> simpson(2);
    const double result = simpson.integrate(
        [&abscissae](double x) {
            abscissae.push_back(x);
            return x;
        },
        1.0, 3.0);
    // Two panels over [1, 3] make four sub-steps of 0.5 and so five points. The point 2.0 belongs
    // to both panels but is evaluated once, and the order is ascending.
    EXPECT_EQ(abscissae, (std::vector<double>{1.0, 1.5, 2.0, 2.5, 3.0}));
    EXPECT_DOUBLE_EQ(result, 4.0);
}

TEST(IntegralSimpson, SineOverHalfATurnWithinTheSimpsonErrorBound)
{
    const IntegralSimpson<double> simpson(128);
    const double result = simpson.integrate([](double x) { return std::sin(x); }, 0.0, std::numbers::pi);
    // |error| <= (b - a) h^4 max|f''''| / 180 with h = pi / 256.
    const double h = std::numbers::pi / 256.0;
    const double bound = std::numbers::pi * h * h * h * h / 180.0;
    EXPECT_GT(result, 2.0);
    EXPECT_LT(result - 2.0, bound);
    // The fourth derivative of the sine is the sine itself, positive in this range, so the rule
    // overestimates. The error follows its mean, 2 / pi or about 0.64 of the maximum, which puts
    // it between half the bound and the bound.
    EXPECT_GT(result - 2.0, bound / 2.0);
}

TEST(IntegralSimpson, ConvertsAnIntegrandOfTheOtherFloatType)
{
    const IntegralSimpson<double> simpson(16);
    const Integral& integral = simpson;
    const long double fromLong =
        integral.integrate([](long double x) { return std::exp(x); }, 0.0L, 1.0L);
    const double fromDouble = integral.integrate([](double x) { return std::exp(x); }, 0.0, 1.0);
    // Exact equality requires the double instance to work in double whatever the integrand's type,
    // and to widen only the final result.
    EXPECT_EQ(fromLong, static_cast<long double>(fromDouble));

    const IntegralSimpson<long double> simpsonL(16);
    const Integral& integralL = simpsonL;
    const double narrowed = integralL.integrate([](double x) { return std::exp(x); }, 0.0, 1.0);
    // With h = 1/32 the truncation error is about 9e-9, well inside this tolerance.
    EXPECT_NEAR(narrowed, std::exp(1.0) - 1.0, 1e-7);
}

TEST(IntegralSimpson, ZeroPanelsIsRejected)
{
    // The count is refused at construction, before an interval could be divided by it.
    EXPECT_THROW(IntegralSimpson<double>(0), std::runtime_error);
}

} // namespace
} // namespace ambrix

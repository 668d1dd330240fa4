/*
 * Solves one trigonometric equation in closed form and finds a root of a general function by
 * iteration. The first reports failure as an empty optional, the second as NaN, so callers must
 * test the result.
 */
#include "base/solvers.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace ambrix {

namespace {
constexpr int kMaxIterations = 100;
} // namespace

std::optional<std::pair<ScalarQuantity<double, Radian>, ScalarQuantity<double, Radian>>>
solve_acos_bsin_c(double a, double b, double c)
{
    using Rad = ScalarQuantity<double, Radian>;
    const double B = -2.0 * b;
    const double D = B * B - 4.0 * (c + a) * (c - a);
    // Written as a negation so that a NaN discriminant is rejected too.
    if (!(D >= 0.0)) {
        return std::nullopt;
    }
    if (std::abs(c + a) < 1e-10) {
        // The quadratic term is gone, leaving a linear equation in t.
        const double x1 = 2.0 * std::atan(-(c - a) / B);
        if (std::isfinite(x1)) {
            return std::make_pair(Rad(x1, Radian()), Rad(std::numbers::pi, Radian()));
        }
        return std::nullopt;
    }
    // For a = b = c = 1, D is 4 and the roots are 0 and pi / 2.
    const double x1 = 2.0 * std::atan((-B - std::sqrt(D)) / (2.0 * (c + a)));
    const double x2 = 2.0 * std::atan((std::sqrt(D) - B) / (2.0 * (c + a)));
    if (std::isfinite(x1) && std::isfinite(x2)) {
        return std::make_pair(Rad(x1, Radian()), Rad(x2, Radian()));
    }
    return std::nullopt;
}

double solveInverseQuadraticInterpolation(double x0, double x1, double x2, const std::function<double(double)>& f,
                                          double tol)
{
    double f0 = f(x0);
    double f1 = f(x1);
    double f2 = f(x2);
    // A NaN estimate makes this comparison false, which ends the loop.
    for (int iteration = 0; std::abs(x1 - x0) > tol; ++iteration) {
        if (iteration == kMaxIterations) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        const double x3 = x0 * f1 * f2 / ((f0 - f1) * (f0 - f2)) + x1 * f0 * f2 / ((f1 - f0) * (f1 - f2)) +
                          x2 * f0 * f1 / ((f2 - f0) * (f2 - f1));
        const double f3 = f(x3);
        // Shifts from the oldest point, so no value is overwritten before it is copied.
        x2 = x1;
        f2 = f1;
        x1 = x0;
        f1 = f0;
        x0 = x3;
        f0 = f3;
    }
    return x0;
}

} // namespace ambrix

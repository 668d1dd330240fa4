// Small equation solvers of the ground-line geometry.
//
// solve_acos_bsin_c: the solutions x of a cos x + b sin x = c through the
// half-angle substitution t = tan(x / 2), (c + a) t^2 - 2 b t + (c - a) = 0.
// Angles in radians in [-pi, pi]; a double root gives the same angle twice;
// when c + a vanishes (|c + a| < 1e-10) the second root is x = pi. No real or
// no finite solution gives an empty result. AngleRad is the type of the
// returned angles, built from a double in radians.
//
// solveInverseQuadraticInterpolation: a root of f by inverse quadratic
// interpolation from the three abscissae x0, x1, x2, stopping when two
// successive estimates differ by no more than tol; the newest estimate is
// returned (x0 itself when |x1 - x0| <= tol from the start). A NaN estimate
// (two equal function values) ends the iteration and is returned; after 100
// iterations without convergence the result is NaN. f is evaluated 3 + k times
// for k iterations; its exceptions pass through.
#pragma once

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <utility>

namespace ambrix {

template <class AngleRad = double>
std::optional<std::pair<AngleRad, AngleRad>> solve_acos_bsin_c(double a, double b, double c)
{
    const double B = -2.0 * b;
    const double D = B * B - 4.0 * (c + a) * (c - a);
    if (!(D >= 0.0)) {
        return std::nullopt;
    }
    if (std::abs(c + a) < 1e-10) {
        const double x1 = 2.0 * std::atan(-(c - a) / B);
        if (std::isfinite(x1)) {
            return std::make_pair(AngleRad(x1), AngleRad(std::numbers::pi));
        }
        return std::nullopt;
    }
    const double x1 = 2.0 * std::atan((-B - std::sqrt(D)) / (2.0 * (c + a)));
    const double x2 = 2.0 * std::atan((std::sqrt(D) - B) / (2.0 * (c + a)));
    if (std::isfinite(x1) && std::isfinite(x2)) {
        return std::make_pair(AngleRad(x1), AngleRad(x2));
    }
    return std::nullopt;
}

double solveInverseQuadraticInterpolation(double x0, double x1, double x2, const std::function<double(double)>& f,
                                          double tol);

} // namespace ambrix

// Small equation solvers of the ground-line geometry.
//
// solve_acos_bsin_c: the solutions x of a cos x + b sin x = c through the
// half-angle substitution t = tan(x / 2), (c + a) t^2 - 2 b t + (c - a) = 0.
// Angles in radians in [-pi, pi]; a double root gives the same angle twice;
// when c + a vanishes (|c + a| < 1e-10) the second root is x = pi. No real or
// no finite solution gives an empty result.
//
// solveInverseQuadraticInterpolation: a root of f by inverse quadratic
// interpolation from the three abscissae x0, x1, x2, stopping when two
// successive estimates differ by no more than tol; the newest estimate is
// returned (x0 itself when |x1 - x0| <= tol from the start). A NaN estimate
// (two equal function values) ends the iteration and is returned; after 100
// iterations without convergence the result is NaN. f is evaluated 3 + k times
// for k iterations; its exceptions pass through.
#pragma once

#include "units/quantity.h"
#include "units/unittags.h"

#include <functional>
#include <optional>
#include <utility>

namespace ambrix {

std::optional<std::pair<ScalarQuantity<double, Radian>, ScalarQuantity<double, Radian>>>
solve_acos_bsin_c(double a, double b, double c);

double solveInverseQuadraticInterpolation(double x0, double x1, double x2, const std::function<double(double)>& f,
                                          double tol);

} // namespace ambrix

#include "base/solvers.h"

#include <limits>

namespace ambrix {

namespace {
constexpr int kMaxIterations = 100;
} // namespace

double solveInverseQuadraticInterpolation(double x0, double x1, double x2, const std::function<double(double)>& f,
                                          double tol)
{
    double f0 = f(x0);
    double f1 = f(x1);
    double f2 = f(x2);
    for (int iteration = 0; std::abs(x1 - x0) > tol; ++iteration) {
        if (iteration == kMaxIterations) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        const double x3 = x0 * f1 * f2 / ((f0 - f1) * (f0 - f2)) + x1 * f0 * f2 / ((f1 - f0) * (f1 - f2)) +
                          x2 * f0 * f1 / ((f2 - f0) * (f2 - f1));
        const double f3 = f(x3);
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

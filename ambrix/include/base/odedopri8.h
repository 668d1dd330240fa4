// Adaptive explicit Runge-Kutta integration with the embedded pair RK8(7)13M.
//
// Method: P. J. Prince, J. R. Dormand, "High order embedded Runge-Kutta
// formulae", J. Comput. Appl. Math. 7 (1981) 67-75: 13 stages, the order-8
// solution is carried on, the order-7 one gives the error estimate. The
// tableau holds the published rational coefficients rounded to double (widened
// unchanged for long double).
//
// Arguments of integrateFunction<T> (T double or long double):
//   x           in: start; out: the end point (within the end tolerance
//               u * max(1, min(|x|, |xend|)), u the machine epsilon of T)
//   y           in: the n initial values; out: the solution at the end point
//   work        not used
//   h           in: initial step guess (|h| raised to 1e-10, limited to hmax);
//               out: the step proposed for a further integration
//   parameters  three values: tolerance eps (raised to 13 u), maximum step
//               size hmax, end point xend; xend < x integrates backwards.
// The error of a step is the root mean square over the components of
// (y8 - y7) / max(1e-6, |y8|, |y|, 2u / eps); a step is accepted when it does
// not exceed eps. A step size factor (err / eps)^(1/8) / 0.9, limited to
// [1/6, 3], divides the step.
//
// Failures (std::runtime_error, with x and y those of the last accepted step
// and h that of the check): more than 2000 attempted steps, or a step too
// small to change x:
//   "OdeDopri8: Impossible numerical integration:\nExit for X=<x>. Too much steps"
//   "OdeDopri8: Impossible numerical integration:\nExit for X=<x>. Step has become too small, step : <h>"
// with the numbers written as "%f" writes them. An exception of the derivative
// function passes through.
#pragma once

#include "base/odeintegration.h"

#include <cstdint>
#include <vector>

namespace ambrix {

class OdeDopri8 : public OdeIntegrationChild<OdeDopri8> {
public:
    template <class T>
    static void integrateFunction(const OdeDerivative<T>& derivative, std::uint64_t n, std::vector<T>& y, T& x,
                                  std::vector<T>& work, T& h, std::vector<T>& parameters);
};

namespace internal {
// Throws the failure of OdeDopri8 when more than 2000 steps were attempted or
// when x + 0.03 h == x.
template <class T>
void checkDopriFail(std::uint64_t counter, T x, T h);
} // namespace internal

} // namespace ambrix

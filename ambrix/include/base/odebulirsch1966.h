// One extrapolation step of fixed length H for y' = f(x, y): the modified
// midpoint rule with rational extrapolation.
//
// Method: R. Bulirsch, J. Stoer, "Numerical treatment of ordinary differential
// equations by extrapolation methods", Numer. Math. 8 (1966) 1-13. Up to 16
// stages of 2, 4, 6, 8, 12, 16, 24, ... 512 midpoint substeps, extrapolated
// over at most 7 columns; convergence is possible from stage 4 on and holds
// when every component changes by no more than 1e-14 times its running
// maximum magnitude.
//
// Arguments of integrateFunction<T> (T double or long double):
//   x           in: start; out: x + H
//   y           in: the n initial values; out: the extrapolated solution at x + H
//   work        n values, scratch for the derivative evaluations
//   h           the step H, not changed
//   parameters  n values, the running maxima of |y_i| (start them at zero and
//               keep them between consecutive steps), in and out.
// A step that does not converge within 16 stages is still taken, silently.
// An exception of the derivative function passes through.
#pragma once

#include "base/odeintegration.h"

#include <cstdint>
#include <vector>

namespace ambrix {

class OdeBulirsch1966 : public OdeIntegrationChild<OdeBulirsch1966> {
public:
    template <class T>
    static void integrateFunction(const OdeDerivative<T>& derivative, std::uint64_t n, std::vector<T>& y, T& x,
                                  std::vector<T>& work, T& h, std::vector<T>& parameters);
};

} // namespace ambrix

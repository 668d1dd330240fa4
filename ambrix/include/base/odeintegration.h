// The common interface of the ordinary differential equation integrators.
//
// A system of n first-order equations y' = f(x, y) is given by a derivative
// function f(n, x, y, dydx) that writes the n derivatives into dydx. Both
// integrate forms (double and long double) forward their arguments unchanged
// to the method's integrateFunction<T>; what x, y, work, h and the parameter
// vector mean is the method's (see odedopri8.h and odebulirsch1966.h).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace ambrix {

template <class T>
using OdeDerivative = std::function<void(std::uint64_t n, T x, const std::vector<T>& y, std::vector<T>& dydx)>;

class OdeIntegration {
public:
    virtual ~OdeIntegration() = default;

    virtual void integrate(const OdeDerivative<double>& derivative, std::uint64_t n, std::vector<double>& y,
                           double& x, std::vector<double>& work, double& h,
                           std::vector<double>& parameters) const = 0;
    virtual void integrate(const OdeDerivative<long double>& derivative, std::uint64_t n,
                           std::vector<long double>& y, long double& x, std::vector<long double>& work,
                           long double& h, std::vector<long double>& parameters) const = 0;
};

template <class Method>
class OdeIntegrationChild : public OdeIntegration {
public:
    void integrate(const OdeDerivative<double>& derivative, std::uint64_t n, std::vector<double>& y, double& x,
                   std::vector<double>& work, double& h, std::vector<double>& parameters) const override
    {
        Method::template integrateFunction<double>(derivative, n, y, x, work, h, parameters);
    }
    void integrate(const OdeDerivative<long double>& derivative, std::uint64_t n, std::vector<long double>& y,
                   long double& x, std::vector<long double>& work, long double& h,
                   std::vector<long double>& parameters) const override
    {
        Method::template integrateFunction<long double>(derivative, n, y, x, work, h, parameters);
    }
};

} // namespace ambrix

// Newton-Cotes quadrature: the abstract integrator interface, the composite
// Newton-Cotes rule and its Simpson member.
//
// IntegralNewtonCotes<T, Degree> integrates over [a, b] with N panels of Degree
// sub-steps each, h = (b - a) / (Degree N): the integrand is evaluated at a and
// then, panel after panel, at a + (Degree k + j) h for j = 1 .. Degree (the last
// value of a panel is the first of the next, Degree N + 1 evaluations); the
// weighted sums of the panels (computeIntervalIntegral) are added up in order
// and the result is h * getStepSizeFactor() * sum. b < a gives the negated
// integral.
//
// IntegralSimpson<T> (T double or long double) is the rule of degree 2:
// panel sum f0 + 4 f1 + f2 (added as 4 f1 + f0 + f2), factor one third taken
// in double precision for both types (the long double form widens the double
// nearest to 1/3). Exact, up to rounding, for polynomials of degree 3.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>

namespace ambrix {

class Integral {
public:
    virtual ~Integral() = default;
    virtual double integrate(const std::function<double(double)>& integrand, double a, double b) const = 0;
    virtual long double integrate(const std::function<long double(long double)>& integrand, long double a,
                                  long double b) const = 0;
};

// Runs Method::integrateFunction for both integrate forms, converting the
// integrand and the bounds to Method::value_type when the types differ.
template <class Method>
class IntegralChild : public Integral {
public:
    double integrate(const std::function<double(double)>& integrand, double a, double b) const override
    {
        return run<double>(integrand, a, b);
    }
    long double integrate(const std::function<long double(long double)>& integrand, long double a,
                          long double b) const override
    {
        return run<long double>(integrand, a, b);
    }

private:
    template <class U>
    U run(const std::function<U(U)>& integrand, U a, U b) const
    {
        const Method& method = static_cast<const Method&>(*this);
        using T = typename Method::value_type;
        if constexpr (std::is_same_v<T, U>) {
            return method.integrateFunction(integrand, a, b);
        } else {
            const auto converted = [&integrand](T x) { return static_cast<T>(integrand(static_cast<U>(x))); };
            return static_cast<U>(method.integrateFunction(converted, static_cast<T>(a), static_cast<T>(b)));
        }
    }
};

template <class T, std::size_t Degree>
class IntegralNewtonCotes : public IntegralChild<IntegralNewtonCotes<T, Degree>> {
public:
    using value_type = T;

    // panels: N, at least 1.
    explicit IntegralNewtonCotes(std::uint64_t panels) : panels_(panels)
    {
        if (panels == 0) {
            throw std::runtime_error("Newton-Cotes integration needs at least one panel");
        }
    }

    std::uint64_t getNumberOfPanels() const { return panels_; }
    static constexpr std::size_t getDegree() { return Degree; }
    std::uint64_t getNumberOfSubSteps() const { return Degree * panels_; }

    // The weighted sum of the Degree + 1 values of one panel.
    virtual T computeIntervalIntegral(const std::array<T, Degree + 1>& values) const = 0;
    // The factor of h in front of the sum of the panels.
    virtual T getStepSizeFactor() const = 0;

    template <class F>
    T integrateFunction(const F& integrand, T a, T b) const
    {
        const T h = (b - a) / static_cast<T>(getNumberOfSubSteps());
        std::array<T, Degree + 1> values{};
        values[0] = integrand(a);
        T sum = T(0);
        for (std::uint64_t k = 0; k < panels_; ++k) {
            for (std::size_t j = 1; j <= Degree; ++j) {
                values[j] = integrand(a + static_cast<T>(Degree * k + j) * h);
            }
            sum += computeIntervalIntegral(values);
            values[0] = values[Degree];
        }
        return h * getStepSizeFactor() * sum;
    }

private:
    std::uint64_t panels_;
};

template <class T>
class IntegralSimpson : public IntegralNewtonCotes<T, 2> {
public:
    explicit IntegralSimpson(std::uint64_t panels) : IntegralNewtonCotes<T, 2>(panels) {}

    T computeIntervalIntegral(const std::array<T, 3>& values) const override
    {
        return T(4) * values[1] + values[0] + values[2];
    }
    T getStepSizeFactor() const override { return static_cast<T>(1.0 / 3.0); }
};

} // namespace ambrix

// The ODE integrators against GSL's rk8pd (gsl_odeiv2, run with a relative
// tolerance of 1e-14) and against the closed-form solutions, over long spans
// cut into consecutive intervals the way the refraction integral uses them.
#include "base/odebulirsch1966.h"
#include "base/odedopri8.h"

#include "longdoublenear.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_odeiv2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix {
namespace {

// y' = y, y = e^x.
template <class T>
void growth(std::uint64_t, T, const std::vector<T>& y, std::vector<T>& dydx)
{
    dydx[0] = y[0];
}
// y0' = y1, y1' = -y0: y0 = cos x, y1 = -sin x.
template <class T>
void oscillator(std::uint64_t, T, const std::vector<T>& y, std::vector<T>& dydx)
{
    dydx[0] = y[1];
    dydx[1] = -y[0];
}
// y' = -2 x y^2, y = 1 / (1 + x^2).
template <class T>
void rational(std::uint64_t, T x, const std::vector<T>& y, std::vector<T>& dydx)
{
    dydx[0] = T(-2) * x * y[0] * y[0];
}

template <void (*F)(std::uint64_t, double, const std::vector<double>&, std::vector<double>&)>
int gslDerivative(double t, const double y[], double dydt[], void* params)
{
    const auto n = *static_cast<const std::size_t*>(params);
    const std::vector<double> yv(y, y + n);
    std::vector<double> out(n);
    F(n, t, yv, out);
    std::copy(out.begin(), out.end(), dydt);
    return GSL_SUCCESS;
}

struct Problem {
    const char* name;
    std::size_t n;
    double x0;
    double x1;
    std::size_t intervals;
    // Errors are divided by max(|reference|, floor): relative for 0, absolute
    // for an oscillator of unit amplitude.
    double floor;
    std::vector<double> (*exact)(double);
    OdeDerivative<double> derivativeD;
    OdeDerivative<long double> derivativeL;
    int (*gsl)(double, const double[], double[], void*);
};

const std::vector<Problem>& problems()
{
    static const std::vector<Problem> list = {
        {"growth", 1, 0.0, 20.0, 40, 0.0, [](double x) { return std::vector<double>{std::exp(x)}; },
         growth<double>, growth<long double>, gslDerivative<growth<double>>},
        {"oscillator", 2, 0.0, 100.0, 100, 1.0,
         [](double x) { return std::vector<double>{std::cos(x), -std::sin(x)}; }, oscillator<double>,
         oscillator<long double>, gslDerivative<oscillator<double>>},
        {"rational", 1, -20.0, 20.0, 80, 0.0, [](double x) { return std::vector<double>{1.0 / (1.0 + x * x)}; },
         rational<double>, rational<long double>, gslDerivative<rational<double>>},
    };
    return list;
}

// The interval ends from the start of the span (forwards) or from its end.
std::vector<double> intervalEnds(const Problem& p, bool forwards)
{
    std::vector<double> ends;
    const double width = (p.x1 - p.x0) / static_cast<double>(p.intervals);
    for (std::size_t i = 1; i <= p.intervals; ++i) {
        const double offset = static_cast<double>(i) * width;
        ends.push_back(forwards ? p.x0 + offset : p.x1 - offset);
    }
    return ends;
}

// GSL's rk8pd through its adaptive driver, at every interval end.
std::vector<std::vector<double>> gslReference(const Problem& p, bool forwards)
{
    std::size_t n = p.n;
    gsl_odeiv2_system system{p.gsl, nullptr, p.n, &n};
    const double start = forwards ? p.x0 : p.x1;
    std::unique_ptr<gsl_odeiv2_driver, void (*)(gsl_odeiv2_driver*)> driver(
        gsl_odeiv2_driver_alloc_y_new(&system, gsl_odeiv2_step_rk8pd, forwards ? 1e-3 : -1e-3, 1e-15, 1e-14),
        gsl_odeiv2_driver_free);
    gsl_odeiv2_driver_set_nmax(driver.get(), 0);
    std::vector<double> y = p.exact(start);
    double t = start;
    std::vector<std::vector<double>> values;
    for (const double end : intervalEnds(p, forwards)) {
        if (gsl_odeiv2_driver_apply(driver.get(), &t, end, y.data()) != GSL_SUCCESS) {
            throw std::runtime_error("GSL reference failed");
        }
        values.push_back(y);
    }
    return values;
}

enum class Method { Dopri8, Bulirsch1966 };

// Largest relative errors, formed in long double from results of either type.
struct Errors {
    long double versusGsl = 0.0L;
    long double versusExact = 0.0L;
};

template <class T>
Errors integrateSpan(const Problem& p, Method method, bool forwards)
{
    const std::vector<double> ends = intervalEnds(p, forwards);
    const std::vector<std::vector<double>> reference = gslReference(p, forwards);
    const double start = forwards ? p.x0 : p.x1;
    const T width = static_cast<T>(ends[0] - start);
    const std::vector<double> initial = p.exact(start);
    std::vector<T> y(initial.begin(), initial.end());
    T x = static_cast<T>(start);
    T h = width;
    std::vector<T> work(p.n, T(0));
    std::vector<T> maxima(p.n, T(0));
    OdeDerivative<T> derivative;
    if constexpr (std::is_same_v<T, double>) {
        derivative = p.derivativeD;
    } else {
        derivative = p.derivativeL;
    }
    const OdeDopri8 dopri8;
    const OdeBulirsch1966 bulirsch;
    const OdeIntegration& integrator =
        method == Method::Dopri8 ? static_cast<const OdeIntegration&>(dopri8) : bulirsch;

    Errors errors;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (method == Method::Dopri8) {
            std::vector<T> parameters{static_cast<T>(1e-10), std::abs(width), static_cast<T>(ends[i])};
            integrator.integrate(derivative, p.n, y, x, work, h, parameters);
        } else {
            T step = width;
            integrator.integrate(derivative, p.n, y, x, work, step, maxima);
        }
        EXPECT_NEAR_LD(x, ends[i], 1e-12 * std::max(1.0, std::abs(ends[i])));
        const std::vector<double> exact = p.exact(ends[i]);
        for (std::size_t k = 0; k < p.n; ++k) {
            const long double value = y[k];
            errors.versusGsl = std::max(errors.versusGsl, std::abs(value - reference[i][k]) /
                                                              std::max(std::abs(reference[i][k]), p.floor));
            errors.versusExact =
                std::max(errors.versusExact, std::abs(value - exact[k]) / std::max(std::abs(exact[k]), p.floor));
        }
    }
    return errors;
}

struct SpanCase {
    std::size_t problem;
    Method method;
    bool forwards;
    double tolerance; // on the errors against GSL and against the closed form
};

std::string spanName(const ::testing::TestParamInfo<SpanCase>& info)
{
    return std::string(problems()[info.param.problem].name) +
           (info.param.method == Method::Dopri8 ? "_Dopri8" : "_Bulirsch") +
           (info.param.forwards ? "" : "_back");
}

class OdeSpan : public ::testing::TestWithParam<SpanCase> {
};

TEST_P(OdeSpan, AgreesWithGslAndTheClosedFormInBothFloatTypes)
{
    const SpanCase& c = GetParam();
    const Problem& p = problems()[c.problem];
    const Errors d = integrateSpan<double>(p, c.method, c.forwards);
    const Errors l = integrateSpan<long double>(p, c.method, c.forwards);
    EXPECT_LT(d.versusGsl, c.tolerance);
    EXPECT_LT(d.versusExact, c.tolerance);
    EXPECT_LT(l.versusGsl, c.tolerance);
    EXPECT_LT(l.versusExact, c.tolerance);
}

// Dopri8 runs at eps = 1e-10 per step. GSL's own error against the closed form
// is up to 3e-12 on these spans, which bounds the Bulirsch-Stoer comparison.
// Bulirsch-Stoer scales its convergence test by the running maximum of |y|:
// integrating e^x back from e^20 towards 1 keeps the absolute accuracy of
// the start, 6e-10 relative at the end.
INSTANTIATE_TEST_SUITE_P(
    LongSpans, OdeSpan,
    ::testing::Values(SpanCase{0, Method::Dopri8, true, 1e-9}, SpanCase{0, Method::Dopri8, false, 1e-9},
                      SpanCase{1, Method::Dopri8, true, 1e-9}, SpanCase{1, Method::Dopri8, false, 1e-9},
                      SpanCase{2, Method::Dopri8, true, 1e-9}, SpanCase{2, Method::Dopri8, false, 1e-9},
                      SpanCase{0, Method::Bulirsch1966, true, 1e-11},
                      SpanCase{0, Method::Bulirsch1966, false, 2e-9},
                      SpanCase{1, Method::Bulirsch1966, true, 1e-11},
                      SpanCase{1, Method::Bulirsch1966, false, 1e-11},
                      SpanCase{2, Method::Bulirsch1966, true, 1e-11},
                      SpanCase{2, Method::Bulirsch1966, false, 1e-11}),
    spanName);

// One Dopri8 step (a tolerance so loose that it is accepted, the step equal to
// the span) against one step of GSL's rk8pd stepper, which uses the same
// published tableau: both order-8 results agree to rounding.
TEST(OdeDopri8, OneStepMatchesTheRk8pdStepperOfGsl)
{
    struct Case {
        std::size_t problem;
        double x;
        double h;
    };
    for (const Case c : {Case{1, 0.3, 0.9}, Case{1, 2.0, -1.5}, Case{2, -1.0, 0.75}, Case{0, 1.0, 1.0}}) {
        const Problem& p = problems()[c.problem];
        std::size_t n = p.n;
        gsl_odeiv2_system system{p.gsl, nullptr, p.n, &n};
        std::unique_ptr<gsl_odeiv2_step, void (*)(gsl_odeiv2_step*)> stepper(
            gsl_odeiv2_step_alloc(gsl_odeiv2_step_rk8pd, p.n), gsl_odeiv2_step_free);
        std::vector<double> expected = p.exact(c.x);
        std::vector<double> yerr(p.n);
        ASSERT_EQ(gsl_odeiv2_step_apply(stepper.get(), c.x, c.h, expected.data(), yerr.data(), nullptr, nullptr,
                                        &system),
                  GSL_SUCCESS);

        std::vector<double> y = p.exact(c.x);
        double x = c.x;
        double h = c.h;
        std::vector<double> work;
        std::vector<double> parameters{1.0, std::abs(c.h), c.x + c.h};
        OdeDopri8::integrateFunction<double>(p.derivativeD, p.n, y, x, work, h, parameters);
        EXPECT_EQ(x, c.x + c.h);
        for (std::size_t k = 0; k < p.n; ++k) {
            EXPECT_NEAR(y[k], expected[k], 4e-16 * std::max(1.0, std::abs(expected[k]))) << p.name << " " << k;
            // The step is far from exact: the comparison is of the tableau, not of
            // two accurate results.
            EXPECT_GT(std::abs(y[k] - p.exact(c.x + c.h)[k]), 1e-13) << p.name << " " << k;
        }
    }
}

// Counts the calls of a derivative and records the abscissae.
template <class T>
struct Recorder {
    OdeDerivative<T> inner;
    std::vector<T> abscissae;
    OdeDerivative<T> derivative()
    {
        return [this](std::uint64_t n, T x, const std::vector<T>& y, std::vector<T>& dydx) {
            abscissae.push_back(x);
            inner(n, x, y, dydx);
        };
    }
};

struct DopriFailureCase {
    const char* name;
    OdeDerivative<double> derivative;
    double x0;
    double y0;
    double hmax;
    double xend;
    const char* message;
};

class OdeDopri8Failure : public ::testing::TestWithParam<DopriFailureCase> {
};

TEST_P(OdeDopri8Failure, ThrowsTheTextAndKeepsTheLastAcceptedStep)
{
    const DopriFailureCase& c = GetParam();
    for (const bool longDouble : {false, true}) {
        std::string message;
        long double xAtFailure = 0.0L;
        long double yAtFailure = 0.0L;
        if (!longDouble) {
            std::vector<double> y{c.y0};
            double x = c.x0;
            double h = c.hmax;
            std::vector<double> work;
            std::vector<double> parameters{1e-10, c.hmax, c.xend};
            try {
                OdeDopri8().integrate(c.derivative, 1, y, x, work, h, parameters);
            } catch (const std::runtime_error& e) {
                message = e.what();
            }
            xAtFailure = x;
            yAtFailure = y[0];
        } else {
            std::vector<long double> y{c.y0};
            long double x = c.x0;
            long double h = c.hmax;
            std::vector<long double> work;
            std::vector<long double> parameters{1e-10L, c.hmax, c.xend};
            const OdeDerivative<long double> derivative = [&c](std::uint64_t n, long double x,
                                                               const std::vector<long double>& y,
                                                               std::vector<long double>& dydx) {
                std::vector<double> yd(y.begin(), y.end());
                std::vector<double> out(n);
                c.derivative(n, static_cast<double>(x), yd, out);
                dydx.assign(out.begin(), out.end());
            };
            try {
                OdeDopri8().integrate(derivative, 1, y, x, work, h, parameters);
            } catch (const std::runtime_error& e) {
                message = e.what();
            }
            xAtFailure = x;
            yAtFailure = y[0];
        }
        EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << (longDouble ? "long double" : "");
        // y stays the solution at the last accepted x.
        if (std::string(c.name) == "exponential") {
            EXPECT_NEAR_LD(yAtFailure, std::exp(xAtFailure), 1e-9L * std::exp(xAtFailure));
        } else if (std::string(c.name) == "blowup") {
            EXPECT_NEAR_LD(xAtFailure, 1.0L, 1e-9L);
            EXPECT_GT(yAtFailure, 1e12);
        } else {
            EXPECT_EQ(xAtFailure, c.x0);
            EXPECT_EQ(yAtFailure, c.y0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OdeDopri8Failure,
    ::testing::Values(
        // Steps of 1e-3, all accepted: the check before the 2002nd attempt fails.
        DopriFailureCase{"exponential", growth<double>, 0.0, 1.0, 1e-3, 10.0,
                         "OdeDopri8: Impossible numerical integration:\nExit for X=2.001000. Too much steps"},
        DopriFailureCase{"zeroMaximumStep", growth<double>, 0.0, 1.0, 0.0, 1.0,
                         "OdeDopri8: Impossible numerical integration:\nExit for X=0.000000. Step has become too "
                         "small, step : 0.000000"},
        DopriFailureCase{"zeroMaximumStepBackwards", growth<double>, 3.25, 2.0, 0.0, 1.0,
                         "OdeDopri8: Impossible numerical integration:\nExit for X=3.250000. Step has become too "
                         "small, step : -0.000000"},
        // y' = y^2, y = 1 / (1 - x): the steps shrink to nothing at the pole x = 1.
        DopriFailureCase{"blowup",
                         [](std::uint64_t, double, const std::vector<double>& y, std::vector<double>& dydx) {
                             dydx[0] = y[0] * y[0];
                         },
                         0.0, 1.0, 0.5, 2.0,
                         "OdeDopri8: Impossible numerical integration:\nExit for X=1.000000. Step has become too "
                         "small, step : "}),
    [](const ::testing::TestParamInfo<DopriFailureCase>& info) { return std::string(info.param.name); });

TEST(OdeDopri8, FailureTextWritesTheNumbersAsPercentF)
{
    EXPECT_NO_THROW(internal::checkDopriFail<double>(2000, 1.0, 0.5));
    const auto text = [](auto counter, auto x, auto h) {
        try {
            internal::checkDopriFail(counter, x, h);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    const std::string prefix = "OdeDopri8: Impossible numerical integration:\nExit for X=";
    EXPECT_EQ(text(std::uint64_t{2001}, 12.5L, 0.1L), prefix + "12.500000. Too much steps");
    EXPECT_EQ(text(std::uint64_t{2001}, -0.0000004, 0.0), prefix + "-0.000000. Too much steps");
    EXPECT_EQ(text(std::uint64_t{3}, 1e20, -1.0),
              prefix + "100000000000000000000.000000. Step has become too small, step : -1.000000");
    EXPECT_EQ(text(std::uint64_t{3}, 1e20L, 1.0L),
              prefix + "100000000000000000000.000000. Step has become too small, step : 1.000000");
}

TEST(OdeDopri8, AtTheEndPointReturnsAtOnceWithTheClampedStep)
{
    Recorder<double> recorder{growth<double>, {}};
    std::vector<double> y{3.0};
    double x = 2.0;
    double h = 0.5;
    std::vector<double> work;
    std::vector<double> parameters{1e-10, -0.25, 2.0};
    OdeDopri8().integrate(recorder.derivative(), 1, y, x, work, h, parameters);
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y[0], 3.0);
    EXPECT_EQ(h, 0.25);
    EXPECT_TRUE(recorder.abscissae.empty());
}

TEST(OdeDopri8, AtTheEndPointFarFromZeroATinyGuessIsTooSmall)
{
    std::vector<double> y{3.0};
    double x = 1e6;
    double h = 0.0;
    std::vector<double> work;
    std::vector<double> parameters{1e-10, 1.0, 1e6};
    try {
        OdeDopri8().integrate(growth<double>, 1, y, x, work, h, parameters);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "OdeDopri8: Impossible numerical integration:\nExit for X=1000000.000000. Step has "
                               "become too small, step : 0.000000");
    }
    EXPECT_EQ(h, 1e-10);
}

TEST(OdeDopri8, ZeroGuessStartsWithAStepOf1em10)
{
    Recorder<double> recorder{growth<double>, {}};
    std::vector<double> y{1.0};
    double x = 0.0;
    double h = 0.0;
    std::vector<double> work;
    std::vector<double> parameters{1e-10, 1.0, 1.0};
    OdeDopri8().integrate(recorder.derivative(), 1, y, x, work, h, parameters);
    ASSERT_GE(recorder.abscissae.size(), 13U);
    EXPECT_EQ(recorder.abscissae[0], 0.0);
    EXPECT_EQ(recorder.abscissae[1], (1.0 / 18.0) * 1e-10);
    EXPECT_EQ(recorder.abscissae[12], 1e-10);
    EXPECT_NEAR(y[0], std::exp(1.0), 1e-9);
}

TEST(OdeDopri8, BackwardsCutsTheLastStepToTheEndPoint)
{
    Recorder<double> recorder{oscillator<double>, {}};
    std::vector<double> y{std::cos(0.0), -std::sin(0.0)};
    double x = 0.0;
    double h = 1.0;
    std::vector<double> work;
    std::vector<double> parameters{1e-10, 0.3, -1.0};
    OdeDopri8().integrate(recorder.derivative(), 2, y, x, work, h, parameters);
    EXPECT_EQ(x, -1.0);
    EXPECT_LT(h, 0.0);
    EXPECT_NEAR(y[0], std::cos(-1.0), 1e-11);
    EXPECT_NEAR(y[1], -std::sin(-1.0), 1e-11);
    for (const double abscissa : recorder.abscissae) {
        EXPECT_GE(abscissa, -1.0);
        EXPECT_LE(abscissa, 0.0);
    }
    // Steps of -0.3 and a last one cut to -0.1: the evaluation of its last
    // stage is at -1.
    EXPECT_EQ(recorder.abscissae.back(), -1.0);
}

// The attempted steps of one integration, read from the abscissae of the
// derivative calls: each step evaluates k1 at its start x, each attempt then
// 12 stages, the last at x + h; an accepted attempt is followed by the k1 of
// the next step at exactly that abscissa.
struct Attempt {
    double h;
    bool accepted;
};

std::vector<Attempt> attempts(const std::vector<double>& abscissae)
{
    std::vector<Attempt> list;
    std::size_t i = 0;
    double x = abscissae.at(0);
    while (i + 12 < abscissae.size()) {
        const double end = abscissae[i + 12];
        const bool accepted = i + 13 == abscissae.size() || abscissae[i + 13] == end;
        list.push_back({end - x, accepted});
        if (accepted) {
            x = end;
            ++i;
        }
        i += 12;
    }
    return list;
}

TEST(OdeDopri8, StepControlAfterRejectionsAndAtTheMaximumStep)
{
    // y' = 0 before x = 1 and (x - 1)^10 after it: y = 1 + (x - 1)^11 / 11.
    // The first attempt (cut to the span, 3) is rejected and shrunk by the
    // largest factor to 1, which lies wholly in the flat part: its error is 0,
    // which alone would propose 6 times that step; after a rejection the
    // proposal is held to the accepted step.
    Recorder<double> recorder{[](std::uint64_t, double x, const std::vector<double>&, std::vector<double>& dydx) {
                                  dydx[0] = x < 1.0 ? 0.0 : std::pow(x - 1.0, 10);
                              },
                              {}};
    std::vector<double> y{1.0};
    double x = 0.0;
    double h = 8.0;
    std::vector<double> work;
    std::vector<double> parameters{1e-10, 8.0, 3.0};
    OdeDopri8().integrate(recorder.derivative(), 1, y, x, work, h, parameters);
    EXPECT_EQ(x, 3.0);
    EXPECT_NEAR(y[0], 1.0 + 2048.0 / 11.0, 1e-12 * 187.0);

    const std::vector<Attempt> list = attempts(recorder.abscissae);
    ASSERT_GE(list.size(), 3U);
    EXPECT_EQ(list[0].h, 3.0);
    EXPECT_FALSE(list[0].accepted);
    EXPECT_EQ(list[1].h, 1.0);
    EXPECT_TRUE(list[1].accepted);
    EXPECT_EQ(list[2].h, 1.0);
    EXPECT_TRUE(list.back().accepted);
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        const double now = list[i].h;
        const double next = list[i + 1].h;
        if (!list[i].accepted) {
            // A rejected step shrinks by a factor between 1/3 and 0.9.
            EXPECT_GE(next, now / 3.0 * (1.0 - 1e-15)) << i;
            EXPECT_LE(next, now * 0.9) << i;
        } else if (i > 0 && !list[i - 1].accepted) {
            EXPECT_LE(next, now * (1.0 + 1e-15)) << i;
        } else {
            // An accepted step grows by at most 6.
            EXPECT_LE(next, now * 6.0 * (1.0 + 1e-15)) << i;
        }
    }
}

TEST(OdeDopri8, ProposedStepsNeverExceedTheMaximumStep)
{
    // y' = 0: every step is exact and proposes 6 times itself.
    Recorder<double> recorder{[](std::uint64_t, double, const std::vector<double>&, std::vector<double>& dydx) {
                                  dydx[0] = 0.0;
                              },
                              {}};
    std::vector<double> y{2.0};
    double x = 0.0;
    double h = 0.01;
    std::vector<double> work;
    std::vector<double> parameters{1e-10, 0.5, 4.0};
    OdeDopri8().integrate(recorder.derivative(), 1, y, x, work, h, parameters);
    EXPECT_EQ(x, 4.0);
    EXPECT_EQ(y[0], 2.0);
    const std::vector<Attempt> list = attempts(recorder.abscissae);
    // 0.01, 0.06, 0.36, seven steps of hmax and the last one cut to 0.07.
    ASSERT_EQ(list.size(), 11U);
    EXPECT_NEAR(list[1].h, 0.06, 1e-16);
    EXPECT_NEAR(list[2].h, 0.36, 1e-15);
    for (std::size_t i = 3; i < list.size(); ++i) {
        EXPECT_LE(list[i].h, 0.5 * (1.0 + 1e-14)) << i;
        EXPECT_TRUE(list[i].accepted) << i;
    }
    EXPECT_NEAR(list.back().h, 0.07, 1e-14);
    // The proposal after the last step: 6 times its length.
    EXPECT_NEAR(h, 0.42, 1e-13);
}

TEST(OdeIntegrators, EmptyDerivativeThrowsBadFunctionCall)
{
    std::vector<double> y{1.0};
    double x = 0.0;
    double h = 0.1;
    std::vector<double> work(1);
    std::vector<double> dopriParameters{1e-10, 1.0, 1.0};
    std::vector<double> maxima(1, 0.0);
    EXPECT_THROW(OdeDopri8().integrate(OdeDerivative<double>{}, 1, y, x, work, h, dopriParameters),
                 std::bad_function_call);
    EXPECT_THROW(OdeBulirsch1966().integrate(OdeDerivative<double>{}, 1, y, x, work, h, maxima),
                 std::bad_function_call);
}

TEST(OdeIntegrators, DerivativeFailurePassesThrough)
{
    const OdeDerivative<long double> failing = [](std::uint64_t, long double x, const std::vector<long double>&,
                                                  std::vector<long double>& dydx) {
        if (x > 0.5L) {
            throw std::domain_error("outside the atmosphere");
        }
        dydx[0] = 1.0L;
    };
    std::vector<long double> y{0.0L};
    long double x = 0.0L;
    long double h = 1.0L;
    std::vector<long double> work(1);
    std::vector<long double> dopriParameters{1e-10L, 0.25L, 1.0L};
    EXPECT_THROW(OdeDopri8().integrate(failing, 1, y, x, work, h, dopriParameters), std::domain_error);
    EXPECT_EQ(x, 0.5L); // two accepted steps of 0.25
    std::vector<long double> maxima(1, 0.0L);
    x = 0.0L;
    h = 1.0L;
    EXPECT_THROW(OdeBulirsch1966().integrate(failing, 1, y, x, work, h, maxima), std::domain_error);
}

TEST(OdeBulirsch1966, ConstantSlopeConvergesAtTheFourthStage)
{
    struct Case {
        double slope;
        double y0;
        double maximum; // largest midpoint value: at x + H, or at x + 2g of the 8-substep stage
    };
    // The zero solution converges too with maxima that stay zero.
    for (const Case c : {Case{2.0, 1.0, 2.0}, Case{-0.5, 3.0, 3.0 - 0.5 * 2.0 * (0.5 / 8.0)}, Case{0.0, 0.0, 0.0}}) {
        Recorder<double> recorder{[&c](std::uint64_t, double, const std::vector<double>&,
                                       std::vector<double>& dydx) { dydx[0] = c.slope; },
                                  {}};
        std::vector<double> y{c.y0};
        double x = 1.0;
        double h = 0.5;
        std::vector<double> work(1);
        std::vector<double> maxima(1, 0.0);
        OdeBulirsch1966().integrate(recorder.derivative(), 1, y, x, work, h, maxima);
        // dz, then 2 + 4 + 6 + 8 substeps.
        EXPECT_EQ(recorder.abscissae.size(), 21U) << c.slope;
        EXPECT_EQ(x, 1.5);
        EXPECT_EQ(h, 0.5);
        EXPECT_NEAR(y[0], c.y0 + 0.5 * c.slope, 1e-15);
        EXPECT_EQ(maxima[0], c.maximum) << c.slope;
    }
}

TEST(OdeBulirsch1966, StepThatNeverConvergesIsStillTaken)
{
    // A slope that jumps inside the step defeats the extrapolation.
    Recorder<double> recorder{[](std::uint64_t, double x, const std::vector<double>&, std::vector<double>& dydx) {
                                  dydx[0] = x < 0.3 ? 1.0 : -1.0;
                              },
                              {}};
    std::vector<double> y{0.0};
    double x = 0.0;
    double h = 1.0;
    std::vector<double> work(1);
    std::vector<double> maxima(1, 0.0);
    OdeBulirsch1966().integrate(recorder.derivative(), 1, y, x, work, h, maxima);
    // dz and the 16 stages of 2, 4, 6, 8, 12, ... 512 substeps.
    EXPECT_EQ(recorder.abscissae.size(), 1U + 1784U);
    EXPECT_EQ(x, 1.0);
    EXPECT_NEAR(y[0], 0.3 - 0.7, 1e-2);
}

TEST(OdeBulirsch1966, RaisesTheRunningMaxima)
{
    std::vector<long double> y{1.0L, 0.0L};
    long double x = 0.0L;
    long double h = 1.0L;
    std::vector<long double> work(2);
    std::vector<long double> maxima{0.0L, 5.0L};
    OdeBulirsch1966().integrate(oscillator<long double>, 2, y, x, work, h, maxima);
    // |cos| never exceeds 1 over the step; |sin| never reaches the given 5.
    EXPECT_GT(maxima[0], 0.99L);
    EXPECT_LE(maxima[0], 1.0L);
    EXPECT_EQ(maxima[1], 5.0L);
    EXPECT_NEAR_LD(y[0], std::cos(1.0L), 1e-15L);
    EXPECT_NEAR_LD(y[1], -std::sin(1.0L), 1e-15L);
}

TEST(OdeIntegrators, ShortVectorsAreRejected)
{
    std::vector<double> y{1.0};
    double x = 0.0;
    double h = 0.1;
    std::vector<double> work;
    std::vector<double> twoParameters{1e-10, 1.0};
    EXPECT_THROW(OdeDopri8().integrate(growth<double>, 1, y, x, work, h, twoParameters), std::logic_error);
    std::vector<double> maxima;
    EXPECT_THROW(OdeBulirsch1966().integrate(growth<double>, 1, y, x, work, h, maxima), std::logic_error);
}

} // namespace
} // namespace ambrix

/*
 * Integrates a system of differential equations from x to a given end point with an embedded
 * Runge-Kutta pair of orders 8 and 7 and automatic step size. Each attempt evaluates the stages,
 * compares the two solutions and either accepts the order-8 one or retries from the same point
 * with a smaller step. x, y and h are updated in place, so after an exception they show how far
 * the integration came. The tolerance, largest step and end point arrive in parameters.
 */
#include "base/odedopri8.h"

#include "base/exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

namespace ambrix {

namespace {

// RK8(7)13M, Prince and Dormand (1981): nodes c, coupling coefficients a
// (row i holds a_i1 .. a_i,i-1), order-8 weights b8 and order-7 weights b7.
constexpr std::size_t kStages = 13;

constexpr std::array<double, kStages> kC = {
    0.0,
    1.0 / 18.0,
    1.0 / 12.0,
    1.0 / 8.0,
    5.0 / 16.0,
    3.0 / 8.0,
    59.0 / 400.0,
    93.0 / 200.0,
    5490023248.0 / 9719169821.0,
    13.0 / 20.0,
    1201146811.0 / 1299019798.0,
    1.0,
    1.0,
};

// Each row sums to its node in kC, which helps to check an edit: 1/48 + 1/16 = 1/12. Missing
// trailing entries are zero and are not read.
constexpr std::array<std::array<double, kStages - 1>, kStages> kA = {{
    {},
    {1.0 / 18.0},
    {1.0 / 48.0, 1.0 / 16.0},
    {1.0 / 32.0, 0.0, 3.0 / 32.0},
    {5.0 / 16.0, 0.0, -75.0 / 64.0, 75.0 / 64.0},
    {3.0 / 80.0, 0.0, 0.0, 3.0 / 16.0, 3.0 / 20.0},
    {29443841.0 / 614563906.0, 0.0, 0.0, 77736538.0 / 692538347.0, -28693883.0 / 1125000000.0,
     23124283.0 / 1800000000.0},
    {16016141.0 / 946692911.0, 0.0, 0.0, 61564180.0 / 158732637.0, 22789713.0 / 633445777.0,
     545815736.0 / 2771057229.0, -180193667.0 / 1043307555.0},
    {39632708.0 / 573591083.0, 0.0, 0.0, -433636366.0 / 683701615.0, -421739975.0 / 2616292301.0,
     100302831.0 / 723423059.0, 790204164.0 / 839813087.0, 800635310.0 / 3783071287.0},
    {246121993.0 / 1340847787.0, 0.0, 0.0, -37695042795.0 / 15268766246.0, -309121744.0 / 1061227803.0,
     -12992083.0 / 490766935.0, 6005943493.0 / 2108947869.0, 393006217.0 / 1396673457.0,
     123872331.0 / 1001029789.0},
    {-1028468189.0 / 846180014.0, 0.0, 0.0, 8478235783.0 / 508512852.0, 1311729495.0 / 1432422823.0,
     -10304129995.0 / 1701304382.0, -48777925059.0 / 3047939560.0, 15336726248.0 / 1032824649.0,
     -45442868181.0 / 3398467696.0, 3065993473.0 / 597172653.0},
    {185892177.0 / 718116043.0, 0.0, 0.0, -3185094517.0 / 667107341.0, -477755414.0 / 1098053517.0,
     -703635378.0 / 230739211.0, 5731566787.0 / 1027545527.0, 5232866602.0 / 850066563.0,
     -4093664535.0 / 808688257.0, 3962137247.0 / 1805957418.0, 65686358.0 / 487910083.0},
    {403863854.0 / 491063109.0, 0.0, 0.0, -5068492393.0 / 434740067.0, -411421997.0 / 543043805.0,
     652783627.0 / 914296604.0, 11173962825.0 / 925320556.0, -13158990841.0 / 6184727034.0,
     3936647629.0 / 1978049680.0, -160528059.0 / 685178525.0, 248638103.0 / 1413531060.0, 0.0},
}};

constexpr std::array<double, kStages> kB8 = {
    14005451.0 / 335480064.0,   0.0, 0.0, 0.0, 0.0, -59238493.0 / 1068277825.0,
    181606767.0 / 758867731.0,  561292985.0 / 797845732.0,  -1041891430.0 / 1371343529.0,
    760417239.0 / 1151165299.0, 118820643.0 / 751138087.0,  -528747749.0 / 2220607170.0,
    1.0 / 4.0,
};

constexpr std::array<double, kStages> kB7 = {
    13451932.0 / 455176623.0,  0.0, 0.0, 0.0, 0.0, -808719846.0 / 976000145.0,
    1757004468.0 / 5645159321.0, 656045339.0 / 265891186.0, -3867574721.0 / 1518517206.0,
    465885868.0 / 322736535.0, 53011238.0 / 667516719.0,  2.0 / 45.0,
    0.0,
};

// Counts attempts, rejected ones included, within one call of integrateFunction.
constexpr std::uint64_t kMaxSteps = 2000;

std::string formatNumber(double value)
{
    // The first call only measures the length, since %f writes a value like 1e300 with over 300
    // digits; the second writes its terminator onto the string's own.
    const int size = std::snprintf(nullptr, 0, "%f", value);
    std::string text(static_cast<std::size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, "%f", value);
    return text;
}

std::string formatNumber(long double value)
{
    const int size = std::snprintf(nullptr, 0, "%Lf", value);
    std::string text(static_cast<std::size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, "%Lf", value);
    return text;
}

std::string failurePrefix(const std::string& x)
{
    return "OdeDopri8: Impossible numerical integration:\nExit for X=" + x;
}

} // namespace

namespace internal {

template <class T>
void checkDopriFail(std::uint64_t counter, T x, T h)
{
    if (counter > kMaxSteps) {
        throw std::runtime_error(failurePrefix(formatNumber(x)) + ". Too much steps");
    }
    // True once 3% of the step vanishes in the rounding of x. In double at x = 1 this happens for
    // h = 3e-15, and for h = 0 at any x.
    if (x + static_cast<T>(0.03) * h == x) {
        throw std::runtime_error(failurePrefix(formatNumber(x)) + ". Step has become too small, step : " +
                                 formatNumber(h));
    }
}

template void checkDopriFail<double>(std::uint64_t, double, double);
template void checkDopriFail<long double>(std::uint64_t, long double, long double);

} // namespace internal

template <class T>
void OdeDopri8::integrateFunction(const OdeDerivative<T>& derivative, std::uint64_t n, std::vector<T>& y, T& x,
                                  std::vector<T>& /*work*/, T& h, std::vector<T>& parameters)
{
    if (parameters.size() < 3 || y.size() < n) {
        throw internalErrorAt("OdeDopri8", "the parameters must hold eps, hmax and xend and y the n initial values");
    }
    const T u = std::numeric_limits<T>::epsilon();
    const T xend = parameters[2];
    // Direction of integration; multiplying by it lets the same comparisons serve forward and
    // backward runs.
    const T posneg = std::signbit(xend - x) ? T(-1) : T(1);
    const T hmax = std::abs(parameters[1]);
    // The sign of the caller's h is ignored and its size is raised to at least 1e-10, but hmax has
    // the last word. So h = 0 with hmax = 5 starts at 1e-10 towards xend.
    h = posneg * std::min(std::max(static_cast<T>(1e-10), std::abs(h)), hmax);
    // A tolerance near the rounding level could not be met, so eps is at least 13 u, about 2.9e-15
    // in double.
    const T eps = std::max(parameters[0], T(13) * u);
    // Keeps eps times the scale at 2 u or more, so rounding noise in tiny components does not
    // force rejections. In double, eps = 1e-12 gives a floor of about 4.4e-4.
    const T scaleFloor = std::max(static_cast<T>(1e-6), T(2) * u / eps);

    std::array<std::vector<T>, kStages> k;
    for (std::vector<T>& stage : k) {
        stage.assign(n, T(0));
    }
    std::vector<T> yStage(n);
    std::vector<T> y8(n);
    std::vector<T> y7(n);
    std::uint64_t counter = 0;

    for (;;) {
        internal::checkDopriFail(counter, x, h);
        // Within rounding of the end there is nothing left to integrate; this also covers a call
        // with x equal to xend.
        if (std::abs(xend - x) <= u * std::max(T(1), std::min(std::abs(x), std::abs(xend)))) {
            return;
        }
        bool last = false;
        // A step that would reach or pass the end is cut to land on it: x = 9, h = 2 and xend = 10
        // give h = 1.
        if ((x + h - xend) * posneg >= T(0)) {
            h = xend - x;
            last = true;
        }
        // Evaluated outside the retry loop because a rejection leaves x and y alone, so a retry
        // needs only the other 12 stages.
        derivative(n, x, y, k[0]);
        bool rejected = false;
        for (;;) {
            ++counter;
            for (std::size_t s = 1; s < kStages; ++s) {
                for (std::uint64_t i = 0; i < n; ++i) {
                    T sum = T(0);
                    for (std::size_t j = 0; j < s; ++j) {
                        sum += static_cast<T>(kA[s][j]) * k[j][i];
                    }
                    yStage[i] = y[i] + h * sum;
                }
                derivative(n, x + static_cast<T>(kC[s]) * h, yStage, k[s]);
            }
            T errSum = T(0);
            for (std::uint64_t i = 0; i < n; ++i) {
                T sum8 = T(0);
                T sum7 = T(0);
                for (std::size_t j = 0; j < kStages; ++j) {
                    sum8 += static_cast<T>(kB8[j]) * k[j][i];
                    sum7 += static_cast<T>(kB7[j]) * k[j][i];
                }
                y8[i] = y[i] + h * sum8;
                y7[i] = y[i] + h * sum7;
                // The error is relative for large components and absolute for those below
                // scaleFloor; taking both ends of the step avoids a tiny scale when a component
                // crosses zero.
                const T scale = std::max({scaleFloor, std::abs(y8[i]), std::abs(y[i])});
                const T ratio = (y8[i] - y7[i]) / scale;
                errSum += ratio * ratio;
            }
            const T err = std::sqrt(errSum / static_cast<T>(n));
            // The error estimate grows as the 8th power of h, hence the 8th root; 0.9 is a safety
            // margin. With err = 256 eps, fac = 2 / 0.9 = 2.22 and the step shrinks to 0.45 h. The
            // clamp limits a change to between a third and six times h.
            const T fac = std::clamp(std::pow(err / eps, T(1) / T(8)) / static_cast<T>(0.9), T(1) / T(6), T(3));
            T hnew = h / fac;
            if (err > eps) {
                h = hnew;
                rejected = true;
                // The shortened step no longer reaches xend, so the outer loop must go on after
                // it.
                last = false;
                // Needed here as well, since repeated rejections never return to the check in the
                // outer loop.
                internal::checkDopriFail(counter, x, h);
                continue;
            }
            // The more accurate order-8 solution is carried on; the order-7 one serves only to
            // estimate the error.
            std::copy(y8.begin(), y8.end(), y.begin());
            x = x + h;
            if (std::abs(hnew) > hmax) {
                hnew = posneg * hmax;
            }
            // After a rejection the next step may not exceed the one just accepted, which prevents
            // growing straight back into another rejection.
            if (rejected) {
                hnew = posneg * std::min(std::abs(hnew), std::abs(h));
            }
            // Also set after the final step, so the caller gets back a proposed size for
            // continuing.
            h = hnew;
            break;
        }
        if (last) {
            return;
        }
    }
}

template void OdeDopri8::integrateFunction<double>(const OdeDerivative<double>&, std::uint64_t,
                                                   std::vector<double>&, double&, std::vector<double>&, double&,
                                                   std::vector<double>&);
template void OdeDopri8::integrateFunction<long double>(const OdeDerivative<long double>&, std::uint64_t,
                                                        std::vector<long double>&, long double&,
                                                        std::vector<long double>&, long double&,
                                                        std::vector<long double>&);

} // namespace ambrix

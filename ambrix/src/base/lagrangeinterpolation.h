// The Lagrange polynomial through the m points of a window, evaluated at x by
// Neville's scheme in the form of Press et al., Numerical Recipes (polint):
// the tableau starts at the point nearest to x (the first one on equal
// distances) and walks the correction path that stays closest to it, so that
// at a tabulated abscissa the result is that point's value up to rounding.
//
// Abscissae are double (differences x - xi) or two-part Julian days, whose
// differences are taken part by part, (whole - whole) + (fraction - fraction)
// in days, so that no precision is lost to the size of the Julian day number.
// Values are double or a ScalarQuantity; a quantity result keeps the values'
// unit. With m = 1 the result is the one value; two equal abscissae in the
// window give a non-finite result, without error. An empty window gives NaN.
// Windows of up to 32 points are evaluated without allocation.
#pragma once

#include "units/quantity.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <type_traits>
#include <vector>

namespace ambrix {

namespace internal::lagrange {

inline double difference(double a, double b) { return a - b; }

// Two-part dates (JulianDay: date1() the whole day, date2() the fraction),
// differenced part by part.
template <class JD>
    requires requires(const JD& d) {
        d.date1();
        d.date2();
    }
double difference(const JD& a, const JD& b)
{
    return static_cast<double>((a.date1() - b.date1()) + (a.date2() - b.date2()));
}

inline double valueOf(double y) { return y; }
template <class T, class U>
double valueOf(const ScalarQuantity<T, U>& y)
{
    return static_cast<double>(y.data());
}

template <class Y>
Y makeResult(double y, const Y& model)
{
    if constexpr (std::is_same_v<Y, double>) {
        (void)model;
        return y;
    } else {
        return Y(y, model.template cunit<0>());
    }
}

} // namespace internal::lagrange

struct LagrangeInterpolationAlgorithm {
    template <class XIterator, class YIterator, class X>
    static auto interpolate(XIterator first, XIterator last, YIterator values, const X& x)
        -> typename std::iterator_traits<YIterator>::value_type
    {
        using Y = typename std::iterator_traits<YIterator>::value_type;
        using internal::lagrange::difference;
        using internal::lagrange::valueOf;
        const std::ptrdiff_t count = std::distance(first, last);
        if (count <= 0)
            return internal::lagrange::makeResult(std::numeric_limits<double>::quiet_NaN(), Y{});
        const std::size_t m = static_cast<std::size_t>(count);

        constexpr std::size_t fixed = 32;
        std::array<double, 3 * fixed> fixedStorage;
        std::vector<double> heapStorage;
        double* storage = fixedStorage.data();
        if (m > fixed) {
            heapStorage.resize(3 * m);
            storage = heapStorage.data();
        }
        // Points numbered 1..m: h(i) = x_i - x and the two Neville columns c(i), d(i).
        double* const hs = storage;
        double* const cs = storage + m;
        double* const ds = storage + 2 * m;
        auto h = [hs](std::size_t i) -> double& { return hs[i - 1]; };
        auto c = [cs](std::size_t i) -> double& { return cs[i - 1]; };
        auto d = [ds](std::size_t i) -> double& { return ds[i - 1]; };

        std::size_t s = 1;
        double nearest = std::numeric_limits<double>::infinity();
        XIterator xi = first;
        YIterator yi = values;
        for (std::size_t i = 1; i <= m; ++i, ++xi, ++yi) {
            h(i) = difference(*xi, x);
            const double distance = std::fabs(h(i));
            if (distance < nearest) {
                nearest = distance;
                s = i;
            }
            c(i) = d(i) = valueOf(*yi);
        }
        double y = c(s);
        --s;
        for (std::size_t k = 1; k < m; ++k) {
            for (std::size_t i = 1; i <= m - k; ++i) {
                const double ho = h(i);
                const double hp = h(i + k);
                const double q = (c(i + 1) - d(i)) / (ho - hp);
                d(i) = hp * q;
                c(i) = ho * q;
            }
            if (2 * s < m - k) {
                y += c(s + 1);
            } else {
                y += d(s);
                --s;
            }
        }
        return internal::lagrange::makeResult(y, *values);
    }

    // interpolate for N double series on one window at once: rows[i - 1]
    // holds the N series' values at the window's point i; element j of the
    // result is what interpolate gives for series j alone, to the bit (the
    // same operations in the same order; the abscissa differences, the start
    // point and the correction path are shared).
    template <std::size_t N, class XIterator, class X>
    static std::array<double, N> interpolateColumns(XIterator first, XIterator last, const std::array<double, N>* rows,
                                                    const X& x)
    {
        using internal::lagrange::difference;
        std::array<double, N> y;
        const std::ptrdiff_t count = std::distance(first, last);
        if (count <= 0) {
            y.fill(std::numeric_limits<double>::quiet_NaN());
            return y;
        }
        const std::size_t m = static_cast<std::size_t>(count);

        constexpr std::size_t fixed = 32;
        using Row = std::array<double, N>;
        std::array<double, fixed> hFixed;
        std::array<Row, 2 * fixed> rowsFixed;
        std::vector<double> hHeap;
        std::vector<Row> rowsHeap;
        double* hs = hFixed.data();
        Row* cs = rowsFixed.data();
        if (m > fixed) {
            hHeap.resize(m);
            rowsHeap.resize(2 * m);
            hs = hHeap.data();
            cs = rowsHeap.data();
        }
        Row* const ds = cs + m;
        auto h = [hs](std::size_t i) -> double& { return hs[i - 1]; };
        auto c = [cs](std::size_t i) -> Row& { return cs[i - 1]; };
        auto d = [ds](std::size_t i) -> Row& { return ds[i - 1]; };

        std::size_t s = 1;
        double nearest = std::numeric_limits<double>::infinity();
        XIterator xi = first;
        for (std::size_t i = 1; i <= m; ++i, ++xi) {
            h(i) = difference(*xi, x);
            const double distance = std::fabs(h(i));
            if (distance < nearest) {
                nearest = distance;
                s = i;
            }
            c(i) = d(i) = rows[i - 1];
        }
        y = c(s);
        --s;
        for (std::size_t k = 1; k < m; ++k) {
            for (std::size_t i = 1; i <= m - k; ++i) {
                const double ho = h(i);
                const double hp = h(i + k);
                const double den = ho - hp;
                Row& ci = c(i);
                Row& di = d(i);
                const Row& cNext = c(i + 1);
                for (std::size_t j = 0; j < N; ++j) {
                    const double q = (cNext[j] - di[j]) / den;
                    di[j] = hp * q;
                    ci[j] = ho * q;
                }
            }
            if (2 * s < m - k) {
                const Row& add = c(s + 1);
                for (std::size_t j = 0; j < N; ++j)
                    y[j] += add[j];
            } else {
                const Row& add = d(s);
                for (std::size_t j = 0; j < N; ++j)
                    y[j] += add[j];
                --s;
            }
        }
        return y;
    }
};

} // namespace ambrix

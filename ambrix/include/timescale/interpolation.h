// The base of the n-point interpolation methods: the number of points, the
// check that a table is long enough, and the choice of the window of n
// consecutive table points around the requested abscissa. A method supplies
// the value of its interpolant through the window (interpolateWindow).
//
// Window rule: with p the first abscissa not less than x (index i) and
// b = n / 2 for even n, (n + 1) / 2 for odd n, the window holds the b points
// before p and the n - b points from p on; near the ends of the table it is
// clamped to the first or the last n points, so an x outside the table is
// extrapolated from them. Abscissae must be sorted ascending (operator< of the
// abscissa type orders them; it is not checked) and the ordinates must have
// one value per abscissa at the same index. Julian-day abscissae are ordered by
// their whole parts, then their fractions; a date with a NaN part finds the
// first abscissa and so gets the first n points.
#pragma once

#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ambrix {

class Interpolation {
public:
    using DoubleIterator = std::vector<double>::const_iterator;
    using TTIterator = typename std::vector<JulianDay<double, TT>>::const_iterator;
    using UT1Iterator = typename std::vector<JulianDay<double, UT1>>::const_iterator;
    using SecondIterator = typename std::vector<ScalarQuantity<double, Second>>::const_iterator;

    // n: the number of points of the window, at least 1.
    explicit Interpolation(std::uint64_t n);
    virtual ~Interpolation() = default;

    std::uint64_t getNumberOfPoints() const { return n_; }

    // The value at x of the method's interpolant through the window of
    // abscissae around x.
    template <class X, class Y>
    Y interpolate(const std::vector<X>& abscissae, const std::vector<Y>& ordinates, const X& x) const
    {
        const std::pair<std::size_t, std::size_t> window = search_indices(abscissae, x);
        if (ordinates.size() < abscissae.size()) {
            throwMissingOrdinates(abscissae.size(), ordinates.size());
        }
        const auto offset = static_cast<std::ptrdiff_t>(window.first);
        return interpolateWindow(abscissae.begin() + offset,
                                 abscissae.begin() + static_cast<std::ptrdiff_t>(window.second),
                                 ordinates.begin() + offset, x);
    }

    // Throws std::runtime_error when the table holds fewer than n abscissae.
    template <class T>
    void checkDataSize(const std::vector<T>& abscissae) const
    {
        if (abscissae.size() < n_) {
            throwTooFewPoints(abscissae.size());
        }
    }

    // The window for x: its first and one-past-last index in the abscissae.
    template <class T>
    std::pair<std::size_t, std::size_t> search_indices(const std::vector<T>& abscissae, const T& x) const
    {
        checkDataSize(abscissae);
        const std::size_t size = abscissae.size();
        const std::size_t n = static_cast<std::size_t>(n_);
        const std::size_t i = firstNotBelow(abscissae, x);
        const std::size_t below = (n % 2 == 0) ? n / 2 : (n + 1) / 2;
        if (i < below) {
            return {0, n};
        }
        // The last index of the window, i + n - below - 1, lies inside the table.
        if (i + (n - below) <= size) {
            return {i - below, i + n - below};
        }
        return {size - n, size};
    }

    // The first index i of the abscissae with !(abscissae[i] < x), size()
    // when there is none: std::lower_bound's index. The index found last on
    // the calling thread for the same table, then the one after it, is tried
    // first (a table's dates are mostly asked in rising order, many in one
    // interval) and kept when the abscissae on either side of it prove it is
    // lower_bound's: the one index of a table partitioned by x. Otherwise the
    // binary search.
    template <class T>
    static std::size_t firstNotBelow(const std::vector<T>& abscissae, const T& x)
    {
        // The tables asked last on this thread, by address and length (the
        // index is checked against the table's values, so a table freed and
        // another made in its place only misses).
        struct Last {
            const T* data = nullptr;
            std::size_t size = 0;
            std::size_t index = 0;
        };
        constexpr std::size_t kTables = 4;
        thread_local std::array<Last, kTables> last{};
        thread_local std::size_t replaced = 0;
        const T* const data = abscissae.data();
        const std::size_t size = abscissae.size();
        for (Last& entry : last) {
            if (entry.data != data || entry.size != size)
                continue;
            const std::size_t i = entry.index;
            if (i == 0 || abscissae[i - 1] < x) {
                if (i == size || !(abscissae[i] < x))
                    return i;
                // The next interval, where the next date of a rising walk falls.
                if (i + 1 == size || !(abscissae[i + 1] < x))
                    return entry.index = i + 1;
            }
            entry.index =
                static_cast<std::size_t>(std::lower_bound(abscissae.begin(), abscissae.end(), x) - abscissae.begin());
            return entry.index;
        }
        const std::size_t i =
            static_cast<std::size_t>(std::lower_bound(abscissae.begin(), abscissae.end(), x) - abscissae.begin());
        last[replaced] = Last{data, size, i};
        replaced = (replaced + 1) % kTables;
        return i;
    }

protected:
    // The interpolant through the window [first, last) of abscissae, whose
    // ordinates start at firstOrdinate, evaluated at x: one operation per kind
    // of abscissa (TT or UT1 Julian days, plain numbers) and of ordinate
    // (seconds, plain numbers).
    virtual ScalarQuantity<double, Second> interpolateWindow(TTIterator first, TTIterator last,
                                                             SecondIterator firstOrdinate,
                                                             const JulianDay<double, TT>& x) const = 0;
    virtual ScalarQuantity<double, Second> interpolateWindow(UT1Iterator first, UT1Iterator last,
                                                             SecondIterator firstOrdinate,
                                                             const JulianDay<double, UT1>& x) const = 0;
    virtual double interpolateWindow(TTIterator first, TTIterator last, DoubleIterator firstOrdinate,
                                     const JulianDay<double, TT>& x) const = 0;
    virtual double interpolateWindow(UT1Iterator first, UT1Iterator last, DoubleIterator firstOrdinate,
                                     const JulianDay<double, UT1>& x) const = 0;
    virtual double interpolateWindow(DoubleIterator first, DoubleIterator last, DoubleIterator firstOrdinate,
                                     double x) const = 0;

private:
    [[noreturn]] void throwTooFewPoints(std::size_t size) const;
    [[noreturn]] static void throwMissingOrdinates(std::size_t abscissae, std::size_t ordinates);

    std::uint64_t n_;
};

} // namespace ambrix

// An interpolation method made of an algorithm class: every window operation
// of Interpolation forwards to Algorithm::interpolate(first, last, values, x).
#pragma once

#include "timescale/interpolation.h"

#include <cstdint>

namespace ambrix {

// Binds the virtual window calls of Interpolation to a static Algorithm::interpolate, so the
// algorithm is fixed at compile time and no Algorithm object is held. Building an object needs all
// five overrides, so Algorithm must accept each combination of iterators and x below, even if a
// program uses one.
template <class Algorithm>
class InterpolationSpecialization : public Interpolation {
public:
    // A zero n makes the base constructor throw.
    explicit InterpolationSpecialization(std::uint64_t n) : Interpolation(n) {}
    ~InterpolationSpecialization() override = default;

protected:
    // The ordinates come without an end iterator, so Algorithm has to take their number from first
    // and last.
    ScalarQuantity<double, Second> interpolateWindow(TTIterator first, TTIterator last, SecondIterator firstOrdinate,
                                                     const JulianDay<double, TT>& x) const override
    {
        return Algorithm::interpolate(first, last, firstOrdinate, x);
    }
    ScalarQuantity<double, Second> interpolateWindow(UT1Iterator first, UT1Iterator last,
                                                     SecondIterator firstOrdinate,
                                                     const JulianDay<double, UT1>& x) const override
    {
        return Algorithm::interpolate(first, last, firstOrdinate, x);
    }
    double interpolateWindow(TTIterator first, TTIterator last, DoubleIterator firstOrdinate,
                             const JulianDay<double, TT>& x) const override
    {
        return Algorithm::interpolate(first, last, firstOrdinate, x);
    }
    double interpolateWindow(UT1Iterator first, UT1Iterator last, DoubleIterator firstOrdinate,
                             const JulianDay<double, UT1>& x) const override
    {
        return Algorithm::interpolate(first, last, firstOrdinate, x);
    }
    // x carries no time scale here, so the caller must give it in the unit of the abscissae.
    double interpolateWindow(DoubleIterator first, DoubleIterator last, DoubleIterator firstOrdinate,
                             double x) const override
    {
        return Algorithm::interpolate(first, last, firstOrdinate, x);
    }
};

} // namespace ambrix

// An interpolation method made of an algorithm class: every window operation
// of Interpolation forwards to Algorithm::interpolate(first, last, values, x).
#pragma once

#include "base/interpolation.h"

#include <cstdint>

namespace ambrix {

template <class Algorithm>
class InterpolationSpecialization : public Interpolation {
public:
    explicit InterpolationSpecialization(std::uint64_t n) : Interpolation(n) {}
    ~InterpolationSpecialization() override = default;

protected:
    double interpolateWindow(DoubleIterator first, DoubleIterator last, DoubleIterator firstOrdinate,
                             double x) const override
    {
        return Algorithm::interpolate(first, last, firstOrdinate, x);
    }
};

} // namespace ambrix

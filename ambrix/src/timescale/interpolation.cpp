/*
 * Refuses a zero point count when an interpolation is built, and words the errors for data that
 * are too short or lack ordinates.
 */
#include "timescale/interpolation.h"

namespace ambrix {

Interpolation::Interpolation(std::uint64_t n) : n_(n)
{
    // n is unsigned, so zero is the one value to refuse; throwing here leaves no object behind.
    if (n == 0) {
        throw std::runtime_error("Interpolation needs at least one point");
    }
}

void Interpolation::throwTooFewPoints(std::size_t size) const
{
    throw std::runtime_error("Data has less points than required for interpolation data > n_points: " +
                             std::to_string(size) + " > " + std::to_string(n_));
}

void Interpolation::throwMissingOrdinates(std::size_t abscissae, std::size_t ordinates)
{
    throw std::runtime_error("Interpolation data has " + std::to_string(ordinates) + " ordinates for " +
                             std::to_string(abscissae) + " abscissae");
}

} // namespace ambrix

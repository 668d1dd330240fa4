// The kind of a position residual (observed minus computed): the plain
// difference in longitude, or that difference times the cosine of the
// computed latitude. Both give the plain difference in latitude. And the
// summary statistics of a list of residuals (Ambrix::getStatisticsPosResidual).
#pragma once

#include "base/posforms.h"
#include "units/unittags.h"

#include <cstdint>

namespace ambrix {

enum class Residual : std::int32_t { Longitude = 0, LongitudeCosLatitude = 1 };

// A residual: the longitude-type component first, the latitude second.
template <class T, class U>
using ResidualPair = TupleAngleQuantity<T, U, U, SpecializeDiffLonLat<T, U, U>>;

// Population statistics of n residual pairs (a, b), per component; every
// division is by n. Minimum and maximum pass over NaN entries after the first;
// the sums do not (a NaN makes the mean, the deviations and the correlation
// NaN). Variances and covariance in U squared; the correlation is
// C / (sqrt(Va) sqrt(Vb)) without a guard (NaN for a constant component).
// For an empty list the six pairs are zero and the four scalars NaN.
template <class T, class U>
struct StatisticPosResidual {
    ResidualPair<T, U> minimum;
    ResidualPair<T, U> maximum;
    ResidualPair<T, U> meanArithmeticError;
    ResidualPair<T, U> meanAbsoluteError;
    ResidualPair<T, U> rootMeanSquareDeviation;
    ResidualPair<T, U> standardDeviation;
    T varianceLongitude;
    T varianceLatitude;
    T covariance;
    T correlationCoefficientPearson;
    std::uint64_t numberOfResiduals;
};

} // namespace ambrix

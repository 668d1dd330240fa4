// The evaluator of the long-term UT1-TT spline: a chain of cubic pieces with one
// parabola for the past before the chain and one for the future after it. The
// polynomials give TT-UT1 in seconds: a piece a0 + a1 t + a2 t^2 + a3 t^3 with
// t = (date - start) / (end - start), a parabola b0 + b1 T + b2 T^2 with
// T = (date - epoch) / 36525 (Julian centuries). interpolate returns UT1-TT, the
// negated value. Differences of two-part Julian days are taken part by part.
//
// Not changed after construction: interpolate may run on several threads at once.
#pragma once

#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <array>
#include <cstddef>
#include <vector>

namespace ambrix {

class SplineEvaluator {
public:
    template <std::size_t N>
    struct TCoeff {
        JulianDay<double, UT1> start;
        JulianDay<double, UT1> end;
        std::array<double, N> coefficients{};
    };

    template <std::size_t N>
    struct TCoeffParabola {
        JulianDay<double, UT1> start; // the boundary of the parabola's use
        JulianDay<double, UT1> end;   // stored, not used
        std::array<double, N> coefficients{};
        JulianDay<double, UT1> epoch; // origin of the time argument
    };

    // The pieces in file order; the first parabola serves the past, the second the future.
    SplineEvaluator(std::vector<TCoeff<4>> cubicPieces, std::vector<TCoeffParabola<3>> parabolas);

    const std::vector<TCoeff<4>>& getCubicPieces() const { return cubicPieces_; }
    const std::vector<TCoeffParabola<3>>& getParabolas() const { return parabolas_; }

    // TT-UT1 in seconds of one polynomial at the date.
    static double eval(const TCoeff<4>& piece, const JulianDay<double, UT1>& date);
    static double eval(const TCoeffParabola<3>& parabola, const JulianDay<double, UT1>& date);

    // UT1-TT at the UT1 date: the first parabola up to its start, the second from
    // its start on, between them the first piece in file order with
    // start <= date < end. Written to out and returned. Throws std::logic_error
    // "'ut1mttsplineprovider' supports only 2 parabola (one in the past and one
    // in the future" unless there are exactly two parabolas, and
    // std::runtime_error "No cubic piece of the long-term UT1-TT spline holds
    // the date " + the date for a date between the parabolas in no piece.
    ScalarQuantity<double, Second>& interpolate(const JulianDay<double, UT1>& date,
                                                ScalarQuantity<double, Second>& out) const;

private:
    std::vector<TCoeff<4>> cubicPieces_;
    std::vector<TCoeffParabola<3>> parabolas_;
};

} // namespace ambrix

/*
 * Evaluates a piecewise function of a UT1 date: cubic pieces in the middle and one parabola on
 * each side. The public interpolate picks the segment by comparing dates, an eval overload
 * computes its polynomial, and the negated value is returned in seconds.
 */
#include "data/splineevaluator.h"

#include <limits>
#include <sstream>
#include <stdexcept>

namespace ambrix {

namespace {

// (a - b) in days, whole parts and fractions subtracted apart.
double daysBetween(const JulianDay<double, UT1>& a, const JulianDay<double, UT1>& b)
{
    return (a.date1() - b.date1()) + (a.date2() - b.date2());
}

} // namespace

SplineEvaluator::SplineEvaluator(std::vector<TCoeff<4>> cubicPieces, std::vector<TCoeffParabola<3>> parabolas)
    : cubicPieces_(std::move(cubicPieces)), parabolas_(std::move(parabolas))
{
}

double SplineEvaluator::eval(const TCoeff<4>& piece, const JulianDay<double, UT1>& date)
{
    // Normalised time, 0 at the start of the piece and 1 at its end: day 25 of a 100-day piece
    // gives 0.25.
    const double t = daysBetween(date, piece.start) / daysBetween(piece.end, piece.start);
    const std::array<double, 4>& a = piece.coefficients;
    return ((a[3] * t + a[2]) * t + a[1]) * t + a[0];
}

double SplineEvaluator::eval(const TCoeffParabola<3>& parabola, const JulianDay<double, UT1>& date)
{
    // Julian centuries of 36525 days from the parabola's epoch, which is separate from its start.
    const double T = daysBetween(date, parabola.epoch) / 36525.0;
    const std::array<double, 3>& b = parabola.coefficients;
    return (b[2] * T + b[1]) * T + b[0];
}

ScalarQuantity<double, Second>& SplineEvaluator::interpolate(const JulianDay<double, UT1>& date,
                                                             ScalarQuantity<double, Second>& out) const
{
    // Set first, so out holds 0 s if one of the throws below is reached.
    out = ScalarQuantity<double, Second>(0.0, Second());
    if (parabolas_.size() != 2)
        throw std::logic_error("'ut1mttsplineprovider' supports only 2 parabola (one in the past and one in the future");
    double value = std::numeric_limits<double>::quiet_NaN();
    // A date equal to either parabola's start belongs to that parabola, not to a cubic piece.
    if (!(parabolas_[0].start < date)) {
        value = eval(parabolas_[0], date);
    } else if (!(date < parabolas_[1].start)) {
        value = eval(parabolas_[1], date);
    } else {
        const TCoeff<4>* holder = nullptr;
        for (const TCoeff<4>& piece : cubicPieces_) {
            // The end is excluded, so a date shared by two adjoining pieces goes to the later one.
            if (!(date < piece.start) && date < piece.end) {
                holder = &piece;
                break;
            }
        }
        if (holder == nullptr) {
            std::ostringstream text;
            text.precision(17);
            text << "No cubic piece of the long-term UT1-TT spline holds the date " << date;
            throw std::runtime_error(text.str());
        }
        value = eval(*holder, date);
    }
    out = ScalarQuantity<double, Second>(-value, Second());
    return out;
}

} // namespace ambrix

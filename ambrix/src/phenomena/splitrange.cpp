// The chunks of a span of dates for the parallel zero-crossing searches.
#include "phenomena/splitrange.h"

namespace ambrix {

// Steps from t0 by one fixed length and clips the last chunk to t1, handing each computed end on
// as the next start.
std::vector<std::tuple<JulianDay<double, TT>, JulianDay<double, TT>>>
splitRangeJulianDay(JulianDay<double, TT> t0, JulianDay<double, TT> t1, std::uint32_t n)
{
    // Subtracting like parts first keeps fraction digits that summing each large date would round
    // away.
    const double span = (t1.date2() - t0.date2()) + (t1.date1() - t0.date1());
    // A reversed span, being negative, also comes back whole.
    if (!(span > 2.0) || n < 2)
        return {{t0, t1}};
    const ScalarQuantity<double, Day> length((static_cast<double>(n - 1) + span) / static_cast<double>(n), Day());
    std::vector<std::tuple<JulianDay<double, TT>, JulianDay<double, TT>>> chunks;
    JulianDay<double, TT> current = t0;
    for (std::uint32_t i = 0; current < t1; ++i) {
        JulianDay<double, TT> next = current + length;
        // n lengths overshoot the span by n - 1 days, so the date test normally clips first.
        if (next > t1 || i == n - 1)
            next = t1;
        chunks.emplace_back(current, next);
        if (i == n - 1)
            break;
        current = next;
    }
    return chunks;
}

} // namespace ambrix

// The evaluator of the Earth-orientation table for the UT1-TT models: per table
// row, in ascending date order, the TT date of the row's 0h UTC instant, TAI-UTC,
// TT-UTC = TAI-UTC + 32.184 s, UT1-TT = UT1-UTC - TT-UTC and the UT1 date
// TT + (UT1-TT), derived once when the evaluator is built, and the interpolation
// method with its number of points n.
//
// UT1-TT at a date: the first row's value before the table, the last row's after
// it (no extrapolation), NaN for a date with a NaN part, and inside the table
// the interpolation over the window of n rows around the date. Dates compare by
// whole part, then fraction.
//
// Not changed after construction: every operation is const and may run on
// several threads at once.
#pragma once

#include "base/interpolation.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace ambrix {

// The quantity derived from the table.
enum class EOPDerived : int {
    UT1mTT = 0, // UT1-TT in seconds
};

class EopEvaluator {
public:
    // One entry per row in each list: the row's TT date (its 0h UTC instant
    // converted by the TAI-UTC model), TAI-UTC and UT1-UTC in seconds, ascending
    // dates. Throws std::invalid_argument when the lists differ in length.
    EopEvaluator(std::shared_ptr<const Interpolation> interpolation, std::vector<JulianDay<double, TT>> datesTT,
                 std::vector<ScalarQuantity<double, Second>> taiMinusUtc, const std::vector<double>& ut1MinusUtc);

    const std::shared_ptr<const Interpolation>& getInterpolation() const { return interpolation_; }
    const std::vector<JulianDay<double, TT>>& getDatesTT() const { return datesTT_; }
    const std::vector<JulianDay<double, UT1>>& getDatesUT1() const { return datesUT1_; }
    const std::vector<ScalarQuantity<double, Second>>& getTAImUTC() const { return taiMinusUtc_; }
    const std::vector<ScalarQuantity<double, Second>>& getTTmUTC() const { return ttMinusUtc_; }
    const std::vector<ScalarQuantity<double, Second>>& getUT1mTT() const { return ut1MinusTt_; }

    // The first and last rows around which a window of n rows is centred:
    // (n/2, rows - n/2 - 1) when there is an interpolation and at least
    // max(n, 2) rows; otherwise (0, rows).
    std::pair<std::uint64_t, std::uint64_t> getFirstLastCenteredPoint() const;

    // The UT1 date of the last centred row; empty for an empty table. A table
    // with fewer rows than max(n, 2), or without interpolation, throws
    // std::out_of_range.
    std::optional<JulianDay<double, UT1>> getLastDateUT1() const;

    // UT1-TT at a TT or UT1 date (TS), compared with the rows' dates of that
    // scale; written to out and returned. Throws std::logic_error "Unknown
    // EOPDerived for the EopEvaluator" for another derived kind, and the window
    // search's error for a table shorter than n inside the table's span.
    template <class TS>
    ScalarQuantity<double, Second>& interpolate(const JulianDay<double, TS>& date, EOPDerived derived,
                                                ScalarQuantity<double, Second>& out) const;

private:
    std::shared_ptr<const Interpolation> interpolation_;
    std::vector<JulianDay<double, TT>> datesTT_;
    std::vector<JulianDay<double, UT1>> datesUT1_;
    std::vector<ScalarQuantity<double, Second>> taiMinusUtc_;
    std::vector<ScalarQuantity<double, Second>> ttMinusUtc_;
    std::vector<ScalarQuantity<double, Second>> ut1MinusTt_;
};

template <class TS>
ScalarQuantity<double, Second>& EopEvaluator::interpolate(const JulianDay<double, TS>& date, EOPDerived derived,
                                                          ScalarQuantity<double, Second>& out) const
{
    static_assert(std::is_same_v<TS, TT> || std::is_same_v<TS, UT1>, "UT1-TT at a TT or a UT1 date");
    if (derived != EOPDerived::UT1mTT)
        throw std::logic_error("Unknown EOPDerived for the EopEvaluator");
    const std::vector<JulianDay<double, TS>>* dates = nullptr;
    if constexpr (std::is_same_v<TS, TT>)
        dates = &datesTT_;
    else
        dates = &datesUT1_;
    if (std::isnan(date.date1()) || std::isnan(date.date2()) || dates->empty()) {
        out = ScalarQuantity<double, Second>(std::numeric_limits<double>::quiet_NaN(), Second());
        return out;
    }
    if (date < dates->front()) {
        out = ut1MinusTt_.front();
        return out;
    }
    if (dates->back() < date) {
        out = ut1MinusTt_.back();
        return out;
    }
    if (!interpolation_)
        throw std::runtime_error("No interpolation method is given for the EOP table");
    out = interpolation_->interpolate(*dates, ut1MinusTt_, date);
    return out;
}

} // namespace ambrix

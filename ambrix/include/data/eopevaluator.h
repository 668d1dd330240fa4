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
// Built from a C04 table (FileReaderEOP, shared with the provider) the rows'
// TT dates and TAI-UTC come from a TAI-UTC model (TAImUTC_SOFA by default)
// applied to each row's UTC date at 0h, UT1-UTC from column 6; the table's
// columns can then be interpolated too (x, y, dX, dY in arcseconds for the
// Earth orientation model): inside [first row, last row] by the method over the
// window of n rows, outside 0 (Outside::Zero) or the nearest end row's value
// (a NaN date counts as later than the table).
//
// Not changed after construction: every operation is const and may run on
// several threads at once.
#pragma once

#include "data/filereadereop.h"
#include "timescale/interpolation.h"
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

class TAImUTCModel;

// A column of the C04 table, valued by its index.
enum class EOPColumn : int {
    Year = 0,
    Month = 1,
    Day = 2,
    MJD = 3,
    X = 4,       // pole coordinate x, arcseconds
    Y = 5,       // pole coordinate y, arcseconds
    UT1mUTC = 6, // seconds
    LOD = 7,     // seconds
    DX = 8,      // celestial pole offset dX, arcseconds
    DY = 9,      // celestial pole offset dY, arcseconds
    XErr = 10,
    YErr = 11,
    UT1mUTCErr = 12,
    LODErr = 13,
    DXErr = 14,
    DYErr = 15,
};

// The quantity derived from the table.
enum class EOPDerived : int {
    UT1mTT = 0, // UT1-TT in seconds
};

class EopEvaluator {
public:
    // What a column interpolation gives for a date outside the table's span.
    enum Outside : int {
        Zero = 0,    // zero
        Nearest = 1, // the value of the nearest end row (any value but 0)
    };

    // The rows of the table, their dates converted with the SOFA TAI-UTC model
    // or with the given one (its errors for a row that is not a calendar
    // date). A table with fewer than seven columns throws std::out_of_range;
    // a null table std::invalid_argument.
    EopEvaluator(std::shared_ptr<const Interpolation> interpolation, std::shared_ptr<const FileReaderEOP> table);
    EopEvaluator(std::shared_ptr<const Interpolation> interpolation, std::shared_ptr<const FileReaderEOP> table,
                 const TAImUTCModel& taiUtcModel);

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

    // The angle columns x, y, dX, dY at a TT date, in the order asked, Outside
    // Zero; out is replaced. Any other column throws std::logic_error "The
    // interpolated data of the EOP ephemerids can't be converted to an angle"
    // before anything is interpolated.
    std::vector<ScalarQuantity<double, Arcsecond>>& interpolate(const JulianDay<double, TT>& date,
                                                                const std::vector<EOPColumn>& columns,
                                                                std::vector<ScalarQuantity<double, Arcsecond>>& out) const;

    // For each column in order, appends its value at date over the abscissae
    // dates (one per row). A column the table lacks (or no table) throws
    // std::out_of_range; inside the span the window search's errors apply.
    template <class JD, class Q>
    std::vector<Q>& interpolate(const std::vector<JD>& dates, const std::vector<EOPColumn>& columns, const JD& date,
                                Outside outside, std::vector<Q>& out) const;

    // The table the evaluator was built from; null when built from lists.
    const FileReaderEOP* getEopTable() const noexcept { return table_.get(); }

private:
    struct DerivedRows {
        std::vector<JulianDay<double, TT>> datesTT;
        std::vector<ScalarQuantity<double, Second>> taiMinusUtc;
        std::vector<double> ut1MinusUtc;
    };
    static DerivedRows initializeDerivedDates(const FileReaderEOP* table, const TAImUTCModel& taiUtcModel);
    EopEvaluator(std::shared_ptr<const Interpolation> interpolation, DerivedRows rows,
                 std::shared_ptr<const FileReaderEOP> table);
    const std::vector<double>& getColumn(EOPColumn column) const;

    std::shared_ptr<const FileReaderEOP> table_;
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

template <class JD, class Q>
std::vector<Q>& EopEvaluator::interpolate(const std::vector<JD>& dates, const std::vector<EOPColumn>& columns,
                                          const JD& date, Outside outside, std::vector<Q>& out) const
{
    const bool isNaN = std::isnan(date.date1()) || std::isnan(date.date2());
    const bool inside = !isNaN && !dates.empty() && !(date < dates.front()) && !(dates.back() < date);
    const bool earlier = !isNaN && !dates.empty() && date < dates.front();
    for (const EOPColumn column : columns) {
        const std::vector<double>& values = getColumn(column);
        Q value{};
        if (inside) {
            if (!interpolation_)
                throw std::runtime_error("No interpolation method is given for the EOP table");
            value.data() = interpolation_->interpolate(dates, values, date);
        } else if (outside != Zero) {
            value.data() = values.empty() ? std::numeric_limits<double>::quiet_NaN()
                                          : (earlier ? values.front() : values.back());
        } else {
            value.data() = 0.0;
        }
        out.push_back(value);
    }
    return out;
}

} // namespace ambrix

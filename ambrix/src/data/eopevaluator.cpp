/*
 * Derives, from Earth orientation rows dated in UTC, the parallel TT and UT1 dates and time scale
 * differences needed for interpolation. Every constructor ends in the first one, which fills the
 * derived vectors; those given a table first run initializeDerivedDates to convert its dates
 * through a TAI-UTC model. Index i means the same row in all the vectors. The table is kept as
 * well, because column values are read from it at query time; an evaluator built from plain
 * vectors has none and refuses getColumn.
 */
#include "data/eopevaluator.h"

#include "timescale/taimutcmodels.h"

#include <algorithm>

namespace ambrix {

EopEvaluator::EopEvaluator(std::shared_ptr<const Interpolation> interpolation,
                           std::vector<JulianDay<double, TT>> datesTT,
                           std::vector<ScalarQuantity<double, Second>> taiMinusUtc,
                           const std::vector<double>& ut1MinusUtc)
    : interpolation_(std::move(interpolation)), datesTT_(std::move(datesTT)), taiMinusUtc_(std::move(taiMinusUtc))
{
    // The loop below reads the three inputs with one index, so unequal lengths are refused before
    // anything is derived.
    if (taiMinusUtc_.size() != datesTT_.size() || ut1MinusUtc.size() != datesTT_.size())
        throw std::invalid_argument("EopEvaluator: the rows hold " + std::to_string(datesTT_.size()) +
                                    " dates, " + std::to_string(taiMinusUtc_.size()) + " TAI-UTC and " +
                                    std::to_string(ut1MinusUtc.size()) + " UT1-UTC values");
    const std::size_t rows = datesTT_.size();
    datesUT1_.reserve(rows);
    ttMinusUtc_.reserve(rows);
    ut1MinusTt_.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        // TT is TAI + 32.184 s. With TAI-UTC = 37 s and UT1-UTC = -0.1 s, TT-UTC is 69.184 s and
        // UT1-TT is -0.1 - 69.184 = -69.284 s.
        ttMinusUtc_.emplace_back(taiMinusUtc_[i].data() + 32.184, Second());
        ut1MinusTt_.emplace_back(ut1MinusUtc[i] - ttMinusUtc_[i].data(), Second());
        // The sum still carries the TT tag although its value is now UT1, so the number is taken
        // out and tagged again as UT1.
        const JulianDay<double, TT> shifted = datesTT_[i] + ut1MinusTt_[i];
        datesUT1_.emplace_back(shifted.data(), UT1());
    }
}

// The temporary default model lives until the delegated constructor returns, which is long enough
// because the model is used during construction and not stored.
EopEvaluator::EopEvaluator(std::shared_ptr<const Interpolation> interpolation,
                           std::shared_ptr<const FileReaderEOP> table)
    : EopEvaluator(std::move(interpolation), std::move(table), TAImUTC_SOFA())
{
}

// The table is copied, not moved, into the last argument: initializeDerivedDates reads table.get()
// in the same argument list, whose evaluation order is not fixed.
EopEvaluator::EopEvaluator(std::shared_ptr<const Interpolation> interpolation,
                           std::shared_ptr<const FileReaderEOP> table, const TAImUTCModel& taiUtcModel)
    : EopEvaluator(std::move(interpolation), initializeDerivedDates(table.get(), taiUtcModel), table)
{
}

EopEvaluator::EopEvaluator(std::shared_ptr<const Interpolation> interpolation, DerivedRows rows,
                           std::shared_ptr<const FileReaderEOP> table)
    : EopEvaluator(std::move(interpolation), std::move(rows.datesTT), std::move(rows.taiMinusUtc), rows.ut1MinusUtc)
{
    table_ = std::move(table);
}

EopEvaluator::DerivedRows EopEvaluator::initializeDerivedDates(const FileReaderEOP* table,
                                                               const TAImUTCModel& taiUtcModel)
{
    if (table == nullptr)
        throw std::invalid_argument("EopEvaluator: no EOP table is given");
    DerivedRows rows;
    rows.ut1MinusUtc = table->getColumnData().at(static_cast<std::size_t>(EOPColumn::UT1mUTC));
    const std::vector<GregorianDate<UTC>>& dates = table->getDates();
    if (dates.size() != rows.ut1MinusUtc.size())
        throw std::out_of_range("EopEvaluator: the EOP table holds " + std::to_string(dates.size()) +
                                " dates for " + std::to_string(rows.ut1MinusUtc.size()) + " rows");
    rows.datesTT.reserve(dates.size());
    rows.taiMinusUtc.reserve(dates.size());
    for (const GregorianDate<UTC>& date : dates) {
        JulianDay<double, TT> tt;
        // Starting from NaN makes a value that the model leaves unset show up in the results
        // instead of passing for an offset of 0 s.
        ScalarQuantity<double, Second> taiMinusUtc(std::numeric_limits<double>::quiet_NaN(), Second());
        taiUtcModel.compute(date, tt, taiMinusUtc);
        rows.datesTT.push_back(tt);
        rows.taiMinusUtc.push_back(taiMinusUtc);
    }
    return rows;
}

const std::vector<double>& EopEvaluator::getColumn(EOPColumn column) const
{
    if (!table_)
        throw std::out_of_range("EopEvaluator: no EOP table columns to interpolate");
    return table_->getColumnData().at(static_cast<std::size_t>(column));
}

std::vector<ScalarQuantity<double, Arcsecond>>&
EopEvaluator::interpolate(const JulianDay<double, TT>& date, const std::vector<EOPColumn>& columns,
                          std::vector<ScalarQuantity<double, Arcsecond>>& out) const
{
    // The whole list is checked before out is cleared, so a refused request, for example one with
    // UT1mUTC, leaves out as it was.
    for (const EOPColumn column : columns)
        if (column != EOPColumn::X && column != EOPColumn::Y && column != EOPColumn::DX && column != EOPColumn::DY)
            throw std::logic_error("The interpolated data of the EOP ephemerids can't be converted to an angle");
    out.clear();
    return interpolate(datesTT_, columns, date, Zero, out);
}

std::pair<std::uint64_t, std::uint64_t> EopEvaluator::getFirstLastCenteredPoint() const
{
    const std::uint64_t rows = datesTT_.size();
    if (interpolation_) {
        const std::uint64_t n = interpolation_->getNumberOfPoints();
        // Half a window must fit on both sides of a centred row: 100 rows and 8 points give 4 and
        // 100 - 4 - 1 = 95, with rows 96 to 99 after the last. The test also keeps the unsigned
        // subtraction from wrapping.
        if (rows >= std::max<std::uint64_t>(n, 2))
            return {n / 2, rows - n / 2 - 1};
    }
    return {0, rows};
}

std::optional<JulianDay<double, UT1>> EopEvaluator::getLastDateUT1() const
{
    if (datesUT1_.empty())
        return std::nullopt;
    return datesUT1_.at(getFirstLastCenteredPoint().second);
}

} // namespace ambrix

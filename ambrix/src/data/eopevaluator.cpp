#include "data/eopevaluator.h"

#include <algorithm>

namespace ambrix {

EopEvaluator::EopEvaluator(std::shared_ptr<const Interpolation> interpolation,
                           std::vector<JulianDay<double, TT>> datesTT,
                           std::vector<ScalarQuantity<double, Second>> taiMinusUtc,
                           const std::vector<double>& ut1MinusUtc)
    : interpolation_(std::move(interpolation)), datesTT_(std::move(datesTT)), taiMinusUtc_(std::move(taiMinusUtc))
{
    if (taiMinusUtc_.size() != datesTT_.size() || ut1MinusUtc.size() != datesTT_.size())
        throw std::invalid_argument("EopEvaluator: the rows hold " + std::to_string(datesTT_.size()) +
                                    " dates, " + std::to_string(taiMinusUtc_.size()) + " TAI-UTC and " +
                                    std::to_string(ut1MinusUtc.size()) + " UT1-UTC values");
    const std::size_t rows = datesTT_.size();
    datesUT1_.reserve(rows);
    ttMinusUtc_.reserve(rows);
    ut1MinusTt_.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        ttMinusUtc_.emplace_back(taiMinusUtc_[i].data() + 32.184, Second());
        ut1MinusTt_.emplace_back(ut1MinusUtc[i] - ttMinusUtc_[i].data(), Second());
        const JulianDay<double, TT> shifted = datesTT_[i] + ut1MinusTt_[i];
        datesUT1_.emplace_back(shifted.data(), UT1());
    }
}

std::pair<std::uint64_t, std::uint64_t> EopEvaluator::getFirstLastCenteredPoint() const
{
    const std::uint64_t rows = datesTT_.size();
    if (interpolation_) {
        const std::uint64_t n = interpolation_->getNumberOfPoints();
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

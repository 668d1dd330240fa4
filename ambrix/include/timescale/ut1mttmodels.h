// The UT1-TT models: UT1 - TT in seconds at a TT or a UT1 date, in double and
// long double.
//
// A model derives from UT1mTTModelChild<Impl> with Impl the model class itself;
// Impl writes its computation once as computeModel<T> for a TT and for a UT1
// argument, and the adaptor supplies the four virtual forms of the family.
//
// - "TimeScale-UT1mTT-noUT1mUTC": UT1 taken equal to UTC (SOFA Tttai, Taiutc,
//   Utctai); NaN for a NaN date or a date SOFA refuses.
// - "TimeScale-UT1mTT-FixedDifference": the configured constant "UT1mTT" (s).
// The models over the Earth-orientation table and the long-term spline
// ("TimeScale-UT1mTT-EOPUT1mUTC", "...-EOPUT1mUTCSplineLongTerm") are in the
// model library (models/ut1mtteopmodels.h); internal::inDouble is their double
// computation in either floating type.
#pragma once

#include "base/evaluationmemo.h"
#include "config/modelbase.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>

namespace ambrix {

class UT1mTTModel : public ModelBase {
public:
    virtual ScalarQuantity<double, Second> compute(JulianDay<double, TT> date) const = 0;
    virtual ScalarQuantity<long double, Second> compute(JulianDay<long double, TT> date) const = 0;
    virtual ScalarQuantity<double, Second> compute(JulianDay<double, UT1> date) const = 0;
    virtual ScalarQuantity<long double, Second> compute(JulianDay<long double, UT1> date) const = 0;

    // The identity of this model's configuration for the evaluation memos
    // (base/evaluationmemo.h); 0 (the default): not memoised.
    virtual std::uint64_t memoId() const { return 0; }
};

template <class Impl>
class UT1mTTModelChild : public UT1mTTModel {
public:
    ScalarQuantity<double, Second> compute(JulianDay<double, TT> date) const override
    {
        // Through the calling thread's memo (base/evaluationmemo.h).
        thread_local EvaluationMemo<std::array<std::uint64_t, 3>, double> memo;
        const std::uint64_t id = this->memoId();
        const double value = memoised(memo, id != 0, {id, memoBits(date.date1()), memoBits(date.date2())},
                                      [&] { return impl().template computeModel<double>(date).data(); });
        return ScalarQuantity<double, Second>(value, Second());
    }
    ScalarQuantity<long double, Second> compute(JulianDay<long double, TT> date) const override
    {
        return impl().template computeModel<long double>(date);
    }
    ScalarQuantity<double, Second> compute(JulianDay<double, UT1> date) const override
    {
        return impl().template computeModel<double>(date);
    }
    ScalarQuantity<long double, Second> compute(JulianDay<long double, UT1> date) const override
    {
        return impl().template computeModel<long double>(date);
    }

private:
    const Impl& impl() const { return static_cast<const Impl&>(*this); }
};

namespace internal {

// Each part rounded to double, the tag kept; the pair is not renormalised.
template <class TS>
JulianDay<double, TS> toDoubleParts(const JulianDay<long double, TS>& date)
{
    return JulianDay<double, TS>({static_cast<double>(date.date1()), static_cast<double>(date.date2())}, TS());
}

template <class T>
ScalarQuantity<T, Second> seconds(T value)
{
    return ScalarQuantity<T, Second>(value, Second());
}

// A double computation in the form of floating type T: the date's parts
// rounded to double, the result widened.
template <class T, class TS, class F>
ScalarQuantity<T, Second> inDouble(const JulianDay<T, TS>& date, F compute)
{
    if constexpr (std::is_same_v<T, double>)
        return compute(date);
    else
        return seconds<T>(static_cast<T>(compute(toDoubleParts(date)).data()));
}

} // namespace internal

// UT1 = UTC.
class UT1mTT_noUT1mUTC : public UT1mTTModelChild<UT1mTT_noUT1mUTC> {
public:
    // A function of the date alone: one identity for every instance.
    std::uint64_t memoId() const override;
    // (UTC - TT) x 86400 with UTC from SOFA Tttai and Taiutc, parts subtracted pairwise.
    template <class T>
    ScalarQuantity<T, Second> computeModel(const JulianDay<T, TT>& date) const;
    // The date read as UTC: TAI by SOFA Utctai, TT = TAI + 32.184 s, (UT1 - TT) x 86400.
    template <class T>
    ScalarQuantity<T, Second> computeModel(const JulianDay<T, UT1>& date) const;
};

class UT1mTT_FixedDifference : public UT1mTTModelChild<UT1mTT_FixedDifference> {
public:
    // Reads the difference in seconds under "UT1mTT" (required, a JSON number).
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;
    std::uint64_t memoId() const override { return memoId_; }

    template <class T, class TS>
    ScalarQuantity<T, Second> computeModel(const JulianDay<T, TS>&) const
    {
        return internal::seconds<T>(static_cast<T>(difference_.data()));
    }

private:
    ScalarQuantity<double, Second> difference_{std::numeric_limits<double>::quiet_NaN(), Second()};
    std::uint64_t memoId_ = 0;
};

} // namespace ambrix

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
// - "TimeScale-UT1mTT-EOPUT1mUTC": the Earth-orientation table interpolated at
//   the date, the first or last row's value outside it, NaN for a NaN date.
// - "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": the table strictly between its
//   first and last centred rows, the long-term spline elsewhere, the spline
//   shifted from the table's last centred row on so that the two join there.
//
// The EOP-based models compute in double: their long double forms round each
// part of the date to double and widen the result. After finishConfig every
// operation is const, keeps its state on the stack and allocates nothing (but
// the text of a failure); they may run on several threads at once.
#pragma once

#include "base/evaluationmemo.h"
#include "config/modelbase.h"
#include "data/eopevaluator.h"
#include "data/splineevaluator.h"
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

class UT1mTT_EOPUT1mUTC : public UT1mTTModelChild<UT1mTT_EOPUT1mUTC> {
public:
    // Takes the evaluator of the first Earth-orientation provider, if any.
    void finishConfig(Ambrix& engine) override;
    std::uint64_t memoId() const override { return memoId_; }

    // Without evaluator: std::runtime_error "No EOP ephemeris is provided : :
    // missing 'eopprovider'" (TT dates) or "No EOP ephemeris is provided" (UT1 dates).
    template <class T, class TS>
    ScalarQuantity<T, Second> computeModel(const JulianDay<T, TS>& date) const
    {
        return internal::inDouble(date, [this](const JulianDay<double, TS>& d) { return computeDouble(d); });
    }

private:
    ScalarQuantity<double, Second> computeDouble(const JulianDay<double, TT>& date) const;
    ScalarQuantity<double, Second> computeDouble(const JulianDay<double, UT1>& date) const;

    std::shared_ptr<EopEvaluator> eop_;
    std::uint64_t memoId_ = 0;
};

class UT1mTT_EOPUT1mUTCSplineLongTerm : public UT1mTTModelChild<UT1mTT_EOPUT1mUTCSplineLongTerm> {
public:
    // Takes the spline evaluator of the first long-term provider and the
    // evaluator of the first Earth-orientation provider (each if any); with
    // both, the switch date is the UT1 date of the table's last centred row and
    // the offset the table's UT1-TT minus the spline's there.
    void finishConfig(Ambrix& engine) override;
    std::uint64_t memoId() const override { return memoId_; }

    template <class T, class TS>
    ScalarQuantity<T, Second> computeModel(const JulianDay<T, TS>& date) const
    {
        return internal::inDouble(date, [this](const JulianDay<double, TS>& d) { return computeDouble(d); });
    }

    // The spline's UT1-TT at a UT1 date, plus the offset from the switch date on.
    // Without spline: std::runtime_error "No Spline/Parabola ephemeris is
    // provided : missing 'ut1mttsplineprovider'".
    ScalarQuantity<double, Second> computeSpline(const JulianDay<double, UT1>& date) const;

    // The same at a TT date, by fixed-point iteration on x = UT1 - TT
    // (UT1 = TT + x, from x = 0): the first value within 2^-52 s of the previous
    // one; after eleven evaluations the mean of the last two when they differ by
    // at most 0.00125 s, else std::logic_error "src/timescale/ut1mttmodels (114):
    // no convergence in UT1-TT=f(UT1) iterations...". A NaN value ends the
    // iteration with NaN. The offset is added at every step when the TT date is
    // at or after the switch row's TT date and at none before, so the iterated
    // function is continuous and the UT1-TT it gives joins the table's there.
    ScalarQuantity<double, Second> computeSpline(const JulianDay<double, TT>& date) const;

private:
    template <class TS>
    ScalarQuantity<double, Second> computeDouble(const JulianDay<double, TS>& date) const;
    // The spline's UT1-TT at a UT1 date, plus the offset when shifted.
    ScalarQuantity<double, Second> splineValue(const JulianDay<double, UT1>& date, bool shifted) const;

    std::shared_ptr<SplineEvaluator> spline_;
    std::shared_ptr<EopEvaluator> eop_;
    std::optional<JulianDay<double, UT1>> switchDate_;
    // The TT date of the switch row: where the TT form takes the shifted spline.
    std::optional<JulianDay<double, TT>> switchDateTT_;
    ScalarQuantity<double, Second> offset_{0.0, Second()};
    std::uint64_t memoId_ = 0;
};

} // namespace ambrix

// The UT1-TT models over the providers' tables (the family in
// timescale/ut1mttmodels.h):
// - "TimeScale-UT1mTT-EOPUT1mUTC": the Earth-orientation table interpolated at
//   the date, the first or last row's value outside it, NaN for a NaN date.
// - "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": the table strictly between its
//   first and last centred rows, the long-term spline elsewhere, the spline
//   shifted from the table's last centred row on so that the two join there.
//
// They compute in double: their long double forms round each part of the date
// to double and widen the result. After finishConfig every operation is const,
// keeps its state on the stack and allocates nothing (but the text of a
// failure); they may run on several threads at once.
#pragma once

#include "data/eopevaluator.h"
#include "data/splineevaluator.h"
#include "timescale/julianday.h"
#include "timescale/ut1mttmodels.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace ambrix {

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

// The geocentric TT-TDB models: TT - TDB in seconds at a TDB date, in double
// and long double, and (non-virtual, for every model) at a TT date by inverting
// the TDB-argument function.
//
// - "TimeScale-GeocentricTTmTDB-SOFA": minus SOFA Dtdb at the geocentre
//   (universal time 0, longitude 0, distances 0); about 1.7 ms of amplitude.
// - "TimeScale-GeocentricTTmTDB-Zero": 0.
// - "TimeScale-GeocentricTTmTDB-Tabulixprovider", over the ephemeris provider,
//   is in the model library (models/ttmtdbtabulix.h).
//
// The SOFA form computes in double (long double: each part of the
// date rounded to double, the result widened). After finishConfig every
// operation is const, keeps its state on the stack and allocates nothing (but
// the text of a failure).
#pragma once

#include "base/evaluationmemo.h"
#include "config/modelbase.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace ambrix {

namespace internal {
// "include/timescale/ttmtdbmodels (52): no convergence in TT-TDB=f(TT) iterations"
// + "Last value: ( [ <last> , Second ] )Previous value: ( [ <previous> , Second ] )".
[[noreturn]] void throwNoConvergenceTTmTDB(double last, double previous);
} // namespace internal

class GeocentricTTmTDBModel : public ModelBase {
public:
    virtual ScalarQuantity<double, Second> compute(JulianDay<double, TDB> date) const = 0;
    virtual ScalarQuantity<long double, Second> compute(JulianDay<long double, TDB> date) const = 0;

    // TT - TDB at the TT date: fixed-point iteration v = compute(TT - v) from
    // v = 0, returning the first value within 2^-52 s (double) or 2^-63 s (long
    // double) of the previous one, a NaN value at once; at most eleven
    // evaluations, then std::logic_error (internal::throwNoConvergenceTTmTDB).
    // A TT date that is not well formed fails in the first shift.
    template <class T>
    ScalarQuantity<T, Second> compute(const JulianDay<T, TT>& date) const
    {
        static_assert(std::is_same_v<T, double> || std::is_same_v<T, long double>);
        if constexpr (std::is_same_v<T, double>) {
            // The double form through the calling thread's memo (base/evaluationmemo.h);
            // the evaluations of the inversion go through the table of compute.
            thread_local EvaluationMemo<std::array<std::uint64_t, 3>, double> memo;
            const std::uint64_t id = memoId();
            const double value = memoised(memo, id != 0, {id, memoBits(date.date1()), memoBits(date.date2())},
                                          [&] { return invert(date).data(); });
            return ScalarQuantity<double, Second>(value, Second());
        } else {
            return invert(date);
        }
    }

    // The identity of this model's configuration for the evaluation memos
    // (base/evaluationmemo.h); 0 (the default): not memoised.
    virtual std::uint64_t memoId() const { return 0; }

private:
    template <class T>
    ScalarQuantity<T, Second> invert(const JulianDay<T, TT>& date) const
    {
        const T tolerance = std::ldexp(T(1), std::is_same_v<T, double> ? -52 : -63);
        T previous = 0;
        for (int k = 1;; ++k) {
            const JulianDay<T, TT> shifted = date - ScalarQuantity<T, Second>(previous, Second());
            const T value = compute(JulianDay<T, TDB>(shifted.data(), TDB())).data();
            // A NaN difference counts as converged.
            if (!(std::fabs(value - previous) > tolerance))
                return ScalarQuantity<T, Second>(value, Second());
            if (k == 11)
                internal::throwNoConvergenceTTmTDB(static_cast<double>(value), static_cast<double>(previous));
            previous = value;
        }
    }
};

// Implementations write computeModel<T>(JulianDay<T, TDB>) once.
template <class Impl>
class GeocentricTTmTDBModelChild : public GeocentricTTmTDBModel {
public:
    using GeocentricTTmTDBModel::compute;

    ScalarQuantity<double, Second> compute(JulianDay<double, TDB> date) const override
    {
        // A model whose series comes from Chebyshev segments (kChebyshevSegments)
        // is evaluated directly: the segments are cheaper than the memos' lookup
        // and the shared table's locks, and give the same bits.
        if constexpr (requires { Impl::kChebyshevSegments; })
            return static_cast<const Impl&>(*this).template computeModel<double>(date);
        // Otherwise through the calling thread's memo and the table shared by the threads
        // (base/evaluationmemo.h; 131,072 entries, 4 MB: the dates of each
        // hour of a year with their inversions from TT, several times over).
        thread_local EvaluationMemo<std::array<std::uint64_t, 3>, double> memo;
        static constinit EvaluationTableMemo<std::array<std::uint64_t, 3>, double, 32768> table;
        const std::uint64_t id = this->memoId();
        const double value = memoised(memo, table, id != 0, {id, memoBits(date.date1()), memoBits(date.date2())},
                                      [&] { return static_cast<const Impl&>(*this).template computeModel<double>(date).data(); });
        return ScalarQuantity<double, Second>(value, Second());
    }
    ScalarQuantity<long double, Second> compute(JulianDay<long double, TDB> date) const override
    {
        return static_cast<const Impl&>(*this).template computeModel<long double>(date);
    }
};

class GeocentricTTmTDB_SOFA : public GeocentricTTmTDBModelChild<GeocentricTTmTDB_SOFA> {
public:
    // With the evaluation memo switch on, Dtdb from its Chebyshev segments
    // (base/chebyshevsegments.h); off, Dtdb itself.
    static constexpr bool kChebyshevSegments = true;
    // A function of the date alone: one identity for every instance.
    std::uint64_t memoId() const override;
    template <class T>
    ScalarQuantity<T, Second> computeModel(const JulianDay<T, TDB>& date) const;
};

class GeocentricTTmTDB_Zero : public GeocentricTTmTDBModelChild<GeocentricTTmTDB_Zero> {
public:
    template <class T>
    ScalarQuantity<T, Second> computeModel(const JulianDay<T, TDB>&) const
    {
        return ScalarQuantity<T, Second>(T(0), Second());
    }
};

} // namespace ambrix

// Chebyshev segments of slowly varying functions of a date (the CIP X, Y and
// the CIO series, nutation angles, TT-TDB), shared by every thread, so that a
// table of many dates evaluates a costly series a few times per segment
// instead of at every date.
//
// The time line is cut into segments of kLengthDays days from JD 2451545.0
// (segment i covers [2451545 + 8 i, 2451545 + 8 (i + 1)) days). A segment holds
// the Chebyshev expansion of degree kNodes - 1 through the function's values
// at the kNodes Chebyshev points of the first kind of the segment, each
// computed at the date (2451545 + 8 (i + 1/2), 4 cos(pi (2j + 1) / 34)); an
// evaluation is Clenshaw's sum at the date's place in its segment. The value
// at a date depends on the date alone (never on which dates or threads came
// first), so date lists give the one-date results bit for bit.
//
// Accuracy, measured against the series over 1962-2059: the CIP X, Y within
// 2.2e-16 rad; the CIO series and the nutation angles likewise a few 1e-17
// rad; TT-TDB a few 1e-16 s.
//
// A segment is built once and stored in an EvaluationTableMemo (a bounded
// table shared by the threads, each set under its own lock, base/
// evaluationmemo.h), keyed by the function's memo identity and the segment
// number; the calling thread keeps the last two segments it used. A segment
// another thread builds at the same time is built twice with the same bits.
// The segments are used only while the evaluation memo switch is on
// (isEvaluationMemoEnabled): off, the callers evaluate the series exactly.
//
// A function may come with a preset: the coefficients of a run of segments
// made once when the program is built, by the same build (coefficientsOf) at
// the same nodes, so a segment of the preset has the bits of one built at run
// time. Its segments are summed from the preset, never built or stored.
#pragma once

#include "base/evaluationmemo.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace ambrix {

template <std::size_t K>
class ChebyshevSegments {
public:
    static constexpr std::size_t kNodes = 17;
    static constexpr double kLengthDays = 8.0;
    static constexpr double kOriginDays = 2451545.0;

    // Beyond this distance from the origin (about 2.7 million years) and for
    // dates that are not finite, evaluate asks the function itself.
    static constexpr double kFarDays = 1e9;

    using Values = std::array<double, K>;

    // The coefficients of one segment: coefficient k of value m at [m * kNodes + k].
    using SegmentCoefficients = std::array<double, K * kNodes>;

    // Segments built from f as they are reached.
    ChebyshevSegments() = default;

    // The segments first to first + count - 1 summed from preset, which holds
    // their coefficients one segment after the other (count * K * kNodes
    // values, as coefficientsOf gives them; not copied, it must outlive this);
    // the others built from f as they are reached. Constant-initialised as the
    // other constructor is, so that a table of static storage stays zero pages
    // until its entries are written (a run-time constructor would write all
    // its megabytes at first use).
    constexpr ChebyshevSegments(const double* preset, std::int64_t first, std::int64_t count)
        : preset_(preset), presetFirst_(first), presetCount_(count)
    {
    }

    // The coefficients of segment number, built from f as evaluate builds them.
    template <class F>
    static SegmentCoefficients coefficientsOf(std::int64_t number, F f)
    {
        return build(static_cast<double>(number), f).c;
    }

    // The segments' value of f at the date d1 + d2 (days), f's own value at a
    // date that is not finite or is far (kFarDays). f(e1, e2, values)
    // writes the K values of the function at the date e1 + e2. id is the
    // function's memo identity (not 0); one id names one function.
    template <class F>
    Values evaluate(std::uint64_t id, double d1, double d2, F f)
    {
        const double days = (d1 - kOriginDays) + d2;
        if (!(std::fabs(days) < kFarDays)) {
            // NaN, infinite or far dates: the function itself.
            Values exact{};
            f(d1, d2, exact);
            return exact;
        }
        const double number = std::floor(days / kLengthDays);
        const std::int64_t index = static_cast<std::int64_t>(number);
        const double middle = kLengthDays * (number + 0.5);
        const double u = (((d1 - kOriginDays) - middle) + d2) / (kLengthDays / 2);
        if (index - presetFirst_ >= 0 && index - presetFirst_ < presetCount_)
            return sum(preset_ + static_cast<std::size_t>(index - presetFirst_) * (K * kNodes), u);
        const Key key{id, static_cast<std::uint64_t>(index)};
        thread_local EvaluationMemo<Key, Coefficients, 2> ring;
        if (const Coefficients* c = ring.find(key))
            return sum(*c, u);
        Coefficients built;
        if (!table_.find(key, built)) {
            built = build(number, f);
            table_.store(key, built);
        }
        ring.store(key, built);
        return sum(built, u);
    }

private:
    using Key = std::array<std::uint64_t, 2>;
    struct Coefficients {
        // Coefficient k of value m at [m * kNodes + k].
        std::array<double, K * kNodes> c;
    };

    // The cosines of the nodes and of the expansion, cos(pi k (2j + 1) / 34) at
    // [k][j] (row 1: the nodes), computed once for every segment of every
    // function rather than at each build.
    using CosineTable = std::array<std::array<double, kNodes>, kNodes>;
    static const CosineTable& cosines()
    {
        static const CosineTable table = [] {
            constexpr double pi = std::numbers::pi;
            CosineTable t{};
            for (std::size_t k = 0; k < kNodes; ++k)
                for (std::size_t j = 0; j < kNodes; ++j)
                    t[k][j] = std::cos(pi * static_cast<double>(k * (2 * j + 1)) / static_cast<double>(2 * kNodes));
            return t;
        }();
        return table;
    }

    template <class F>
    static Coefficients build(double number, F f)
    {
        const CosineTable& cosine = cosines();
        const double middle = kOriginDays + kLengthDays * (number + 0.5);
        std::array<Values, kNodes> at{};
        for (std::size_t j = 0; j < kNodes; ++j)
            f(middle, (kLengthDays / 2) * cosine[1][j], at[j]);
        Coefficients out{};
        for (std::size_t m = 0; m < K; ++m)
            for (std::size_t k = 0; k < kNodes; ++k) {
                double s = 0;
                for (std::size_t j = 0; j < kNodes; ++j)
                    s += at[j][m] * cosine[k][j];
                out.c[m * kNodes + k] = (k == 0 ? 1.0 : 2.0) * s / static_cast<double>(kNodes);
            }
        return out;
    }

    // Clenshaw's sum of each value's series at u in [-1, 1].
    static Values sum(const Coefficients& c, double u) { return sum(c.c.data(), u); }
    static Values sum(const double* c, double u)
    {
        Values out{};
        const double twice = 2 * u;
        for (std::size_t m = 0; m < K; ++m) {
            const double* a = c + m * kNodes;
            double b1 = 0, b2 = 0;
            for (std::size_t k = kNodes - 1; k > 0; --k) {
                const double b0 = (a[k] + twice * b1) - b2;
                b2 = b1;
                b1 = b0;
            }
            out[m] = (a[0] + u * b1) - b2;
        }
        return out;
    }

    // 16384 segments (about 360 years) per function before the oldest leave, so
    // that the searches of one century, kind after kind, find the segments built
    // by the first. Sets of 16: with sets of 4, the century's 4,565 segments
    // filled about 25 sets past their ways, and each of those sets' segments
    // was built again at every pass over the century.
    EvaluationTableMemo<Key, Coefficients, 1024, 16> table_;

    const double* preset_ = nullptr;
    std::int64_t presetFirst_ = 0;
    std::int64_t presetCount_ = 0;
};

} // namespace ambrix

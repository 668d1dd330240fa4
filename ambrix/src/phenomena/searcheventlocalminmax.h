// The local extremum search (SearchEventLocalMinMax): the dates in [t0, t1]
// at which a function of time reaches a local minimum or maximum, with its
// value there, for every requested kind.
//
// The function is sampled on a regular grid overhanging the span by three
// steps on each side (the grid of computeInitialValues), cut into blocks of
// kBoundedBlock steps that share their two end samples (evaluated once for
// each block), so that every triple of the grid lies in one block; every
// kind scans each block's samples for a sample strictly better than both
// neighbours by the kind's comparator (comp(a, b): a strictly better than b;
// a < b for a minimum, a > b for a maximum), or for two exactly equal
// neighbours better than the sample before them, and narrows each candidate
// by bisecting the wider side of a three-point bracket until the bracket is
// no wider than the tolerance.
// The reported date is the inner point of the last bracket, within one
// tolerance of the extremum. Results are (date, kind, value), sorted by date
// and trimmed to [t0, t1] (both bounds kept).
//
// Of the callbacks only value and convertToFloat are called; the callers pass
// defaultConvertToResult and defaultCheck for the other two.
//
// Threads (parallel switch on, budget at least 2): the blocks are walked on
// up to as many threads as the budget, each thread taking the next block
// left (forIndexShared), and every block scans and refines its own
// candidates of every kind on the thread that walked it: one parallel stage,
// in which no kind or refinement waits for the budget another holds. The
// loop takes and gives back its budget units and rethrows a failure once all
// its threads are joined; results appended before a failure stay, unsorted.
//
// A caller that wants only the extrema able to pass a later test may set a
// hopeless test (setHopeless): a candidate whose bracket (l, m, r) it accepts,
// checked before each bisection, is dropped unrefined. The candidates kept
// are refined exactly as without it, to the same bits.
//
// findBounded walks the same grid knowing a bound of the function's second
// derivative: from two consecutive samples it proves the stretch over which
// the function stays strictly monotone, and passes over the samples inside
// it, which can hold no candidate; the samples it evaluates come in runs of
// consecutive grid samples, every candidate triple of the grid lying either
// in one run or in a proven stretch. The candidates, their refinement and
// the results are those of find, to the bit.
//
// Settings: the step and the tolerance must be positive and finite
// (std::runtime_error naming the setting); a refinement also stops once its
// bracket can no longer be split at the resolution of the two-part dates.
#pragma once

#include "base/execution.h"
#include "phenomena/searcheventdiscretefunction.h"
#include "phenomena/searcheventfunctions.h"
#include "phenomena/splitrange.h"
#include "timescale/julianday.h"
#include "units/quantity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {

template <class Kind, class Value, class Step>
class SearchEventLocalMinMax
    : public SearchEventDiscreteFunction<double, Value, std::tuple<JulianDay<double, TT>, Kind, Value>, Step> {
public:
    using Time = JulianDay<double, TT>;
    using Result = std::tuple<Time, Kind, Value>;
    using Base = SearchEventDiscreteFunction<double, Value, Result, Step>;
    using Functions = SearchEventFunctions<double, Kind, Value, Result, Time>;
    using KindEntry = std::tuple<Kind, std::function<bool(double, double)>>;
    using Sample = std::tuple<Time, Value>;
    using SampleIterator = typename std::vector<Sample>::const_iterator;

    using Base::Base;

    // The test that drops a candidate from its current bracket (l, m, r),
    // m the best sample; called from the search's threads, so it reads only
    // shared state. Empty (the default): every candidate is refined.
    using Hopeless = std::function<bool(const Sample& l, const Sample& m, const Sample& r)>;
    void setHopeless(Hopeless hopeless) { hopeless_ = std::move(hopeless); }

    void find(const std::vector<KindEntry>& kinds, Time t0, Time t1, Step step, const Functions& functions)
    {
        internal::checkSearchSetting("step", step.data());
        this->checkTolerance();
        scanBlocks(kinds, t0, t1, step, functions, 0, 0);
    }

    // find, passing over the grid samples that cannot hold a candidate.
    // curvature (per day squared) bounds |F''| of F = convertToFloat(value)
    // taken as a smooth function of time, and noise bounds how far any
    // converted value may lie from it (rounding, iterations). A curvature
    // that is not positive and finite samples every step (find).
    void findBounded(const std::vector<KindEntry>& kinds, Time t0, Time t1, Step step, const Functions& functions,
                     double curvature, double noise)
    {
        internal::checkSearchSetting("step", step.data());
        this->checkTolerance();
        scanBlocks(kinds, t0, t1, step, functions, curvature, noise);
    }

    // The runs of consecutive samples of the grid of computeInitialValues
    // that findBounded evaluates, in date order (one run per block when the
    // curvature is not positive and finite). The grid is cut into blocks
    // that share their two end samples (every triple of the grid lies in one
    // block), walked on threads when allowed. In a block, from the last two
    // samples p, q of the current run (difference d of the converted values,
    // each within the noise eta of the smooth F): F' takes the value of the
    // true difference over the step somewhere in [p, q], so over m steps from
    // p it keeps its sign and every computed difference of two consecutive
    // samples keeps the sign of d while curvature m step^2 < |d| - 4 eta.
    // When that stretch reaches two samples or more past q, the run closes
    // and the next one starts from the stretch's last two samples; the
    // triples centred inside the stretch are strictly monotone (no
    // candidate).
    std::vector<std::vector<Sample>> computeBoundedRuns(Time t0, Time t1, Step step, const Functions& functions,
                                                        double curvature, double noise) const
    {
        std::vector<std::vector<std::vector<Sample>>> perBlock(boundedBlockCount(t0, t1, step));
        walkBlocks(t0, t1, step, functions, curvature, noise,
                   [&perBlock](std::size_t block, std::vector<std::vector<Sample>>& runs) {
                       perBlock[block] = std::move(runs);
                   });
        std::vector<std::vector<Sample>> runs;
        for (auto& list : perBlock)
            for (auto& run : list)
                runs.push_back(std::move(run));
        return runs;
    }

    // The samples (t0 - 3 step + i step, value there), i = 0 .. count - 1,
    // count = int((t1 - t0) / step) + 7; none when t0 is not before t1. The
    // values are evaluated in blocks on threads when allowed
    // (transformException: at least 30 samples per block). The grid of find,
    // for callers that scan it themselves.
    std::vector<Sample> computeInitialValues(Time t0, Time t1, Step step, const Functions& functions) const
    {
        if (!(t0 < t1))
            return {};
        const std::size_t count = sampleCount(t0, t1, step);
        const Time first = t0 + ScalarQuantity<double, Day>(-3 * step.data(), Day());
        std::vector<Time> dates;
        dates.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            dates.push_back(first + ScalarQuantity<double, Day>(static_cast<double>(i) * step.data(), Day()));
        std::vector<Sample> samples(count);
        const auto evaluate = [&functions](const Time& date) { return Sample(date, functions.value(date)); };
        if (this->policy_)
            transformException(*this->policy_, dates.begin(), dates.end(), samples.begin(), evaluate);
        else
            std::transform(dates.begin(), dates.end(), samples.begin(), evaluate);
        return samples;
    }

    // Candidate i in [first, last) tests whether sample i - 1 is an extremum
    // from the samples i - 2, i - 1 and i (first lies at least two samples
    // into the list).
    void findOnInterval(const KindEntry& kind, SampleIterator first, SampleIterator last, const Functions& functions)
    {
        const auto& comp = std::get<1>(kind);
        for (SampleIterator i = first; i != last; ++i) {
            const double a = functions.convertToFloat(std::get<1>(*(i - 2)));
            const double c = functions.convertToFloat(std::get<1>(*(i - 1)));
            const double d = functions.convertToFloat(std::get<1>(*i));
            if (c == d) {
                // An equal pair is an extremum of this kind only when better
                // than the sample before it.
                if (comp(c, a))
                    refine(kind, *(i - 1), *i, functions);
            } else if (comp(c, d) && comp(c, a)) {
                refineWithMidPoint(kind, *(i - 2), *(i - 1), *i, functions);
            }
        }
    }

    // Refines the equal pair (p, q) from its midpoint.
    void refine(const KindEntry& kind, const Sample& p, const Sample& q, const Functions& functions)
    {
        const double h = (std::get<0>(q) - std::get<0>(p)).data() * 0.5;
        const Time m = std::get<0>(p) + ScalarQuantity<double, Day>(h, Day());
        refineWithMidPoint(kind, p, Sample(m, functions.value(m)), q, functions);
    }

    // Bisects the wider side of the bracket (l, m, r) until it is no wider
    // than the tolerance, then appends (date of m, kind, value of m).
    void refineWithMidPoint(const KindEntry& kind, Sample l, Sample m, Sample r, const Functions& functions)
    {
        const auto& comp = std::get<1>(kind);
        const double tolerance = this->tolerance_.data();
        while ((std::get<0>(r) - std::get<0>(l)).data() > tolerance) {
            if (hopeless_ && hopeless_(l, m, r))
                return;
            const double left = (std::get<0>(m) - std::get<0>(l)).data();
            const double right = (std::get<0>(r) - std::get<0>(m)).data();
            Sample a, b;
            if (left > right) {
                const Time x = std::get<0>(l) + ScalarQuantity<double, Day>(left * 0.5, Day());
                if (x == std::get<0>(l) || x == std::get<0>(m))
                    break;
                a = Sample(x, functions.value(x));
                b = m;
            } else {
                const Time x = std::get<0>(m) + ScalarQuantity<double, Day>(right * 0.5, Day());
                if (x == std::get<0>(m) || x == std::get<0>(r))
                    break;
                a = m;
                b = Sample(x, functions.value(x));
            }
            const double fa = functions.convertToFloat(std::get<1>(a));
            const double fb = functions.convertToFloat(std::get<1>(b));
            const double fr = functions.convertToFloat(std::get<1>(r));
            if (fa == fb) {
                refine(kind, a, b, functions);
                return;
            }
            if (comp(fa, fb) && comp(fa, fr)) {
                r = b;
                m = a;
            } else {
                l = a;
                m = b;
            }
        }
        this->append(Result(std::get<0>(m), std::get<0>(kind), std::get<1>(m)));
    }

private:
    static constexpr double kMaxSamples = 1e9;

    // The walk of walkBlocks, each block scanning its own runs for every
    // kind as soon as it has walked them (one parallel stage, the
    // refinements spread over the same threads as the sampling), then the
    // results sorted and those outside [t0, t1] dropped; nothing, not even
    // the sort, when t0 is not before t1.
    void scanBlocks(const std::vector<KindEntry>& kinds, Time t0, Time t1, Step step, const Functions& functions,
                    double curvature, double noise)
    {
        if (boundedBlockCount(t0, t1, step) == 0)
            return;
        walkBlocks(t0, t1, step, functions, curvature, noise,
                   [&](std::size_t, const std::vector<std::vector<Sample>>& runs) {
                       for (const KindEntry& kind : kinds)
                           for (const std::vector<Sample>& run : runs)
                               if (run.size() >= 3)
                                   findOnInterval(kind, run.begin() + 2, run.end(), functions);
                   });
        this->sortResult();
        this->removeOutsideRange(t0, t1);
    }

    // The number of samples of the grid from t0 - 3 step, int((t1 - t0) /
    // step) + 7 (t0 before t1); too many throws.
    static std::size_t sampleCount(Time t0, Time t1, Step step)
    {
        const double quotient = (t1 - t0).data() / step.data();
        if (!(quotient < kMaxSamples))
            throw std::runtime_error("The step of an event search gives too many samples over the span");
        return static_cast<std::size_t>(static_cast<std::int64_t>(quotient)) + 7;
    }

    // The grid steps of a block of findBounded's walk.
    static constexpr std::size_t kBoundedBlock = 2048;
    static_assert(kBoundedBlock >= 2);

    // The blocks of findBounded's walk, [i * width, (i + 1) * width + 1]
    // (width kBoundedBlock grid steps, two end samples shared), the last one
    // ending at the grid's last sample; none when t0 is not before t1.
    static std::size_t boundedBlockCount(Time t0, Time t1, Step step)
    {
        if (!(t0 < t1))
            return 0;
        const std::size_t count = sampleCount(t0, t1, step);
        return count > kBoundedBlock + 1 ? (count - 2) / kBoundedBlock + 1 : 1;
    }

    // Walks the blocks of computeBoundedRuns (every sample of the grid when
    // the curvature is not positive and finite), each on the calling thread or
    // on a thread of the budget (forIndexShared: a thread takes the next
    // block left), and calls onBlock(block, runs) with the block's runs in
    // date order from the thread that walked it.
    template <class OnBlock>
    void walkBlocks(Time t0, Time t1, Step step, const Functions& functions, double curvature, double noise,
                    const OnBlock& onBlock) const
    {
        const std::size_t blocks = boundedBlockCount(t0, t1, step);
        if (blocks == 0)
            return;
        const std::size_t count = sampleCount(t0, t1, step);
        const Time first = t0 + ScalarQuantity<double, Day>(-3 * step.data(), Day());
        const double h = step.data();
        const auto sample = [&](std::size_t i) {
            const Time t = first + ScalarQuantity<double, Day>(static_cast<double>(i) * h, Day());
            return Sample(t, functions.value(t));
        };
        const std::size_t width = kBoundedBlock;
        const bool bounded = curvature > 0 && std::isfinite(curvature);
        const auto walk = [&](std::size_t block) {
            const std::size_t a = block * width;
            const std::size_t b = block + 1 == blocks ? count - 1 : std::min(count - 1, (block + 1) * width + 1);
            std::vector<std::vector<Sample>> runs;
            std::vector<Sample> run{sample(a)};
            std::size_t k = a;
            while (k < b) {
                if (bounded && run.size() >= 2) {
                    const double fp = functions.convertToFloat(std::get<1>(run[run.size() - 2]));
                    const double fq = functions.convertToFloat(std::get<1>(run.back()));
                    const double margin = std::abs(fq - fp) - 4 * noise;
                    const double x = margin / (curvature * h * h);
                    // The steps m from p with curvature m h^2 < margin.
                    std::size_t m = 0;
                    if (x > 3 && x < 1e15) {
                        m = static_cast<std::size_t>(x);
                        while (m > 0 && !(curvature * static_cast<double>(m) * h * h < margin))
                            --m;
                    }
                    const std::size_t end = k - 1 + m;
                    if (m > 0 && end >= b) {
                        runs.push_back(std::move(run));
                        run.clear();
                        k = b;
                        break;
                    }
                    if (m > 0 && end >= k + 3) {
                        runs.push_back(std::move(run));
                        run = {sample(end - 1), sample(end)};
                        k = end;
                        continue;
                    }
                }
                ++k;
                run.push_back(sample(k));
            }
            if (!run.empty())
                runs.push_back(std::move(run));
            onBlock(block, runs);
        };
        forIndexShared(this->policy_, blocks, walk);
    }

    Hopeless hopeless_;
};

} // namespace ambrix

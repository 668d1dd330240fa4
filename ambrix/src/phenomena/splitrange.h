// The two splitters of the parallel searches, a span of dates into chunks
// (splitRangeJulianDay) and a range of a vector into blocks
// (splitRangeIterators), the chunked run of a span search (forDateChunks) and
// the block-parallel runs over independent work items (forIndexBlocks, in
// contiguous blocks; forIndexShared, each thread taking the next item left)
// and the pooled stages of a chunked search (forChunkStages), of one or of
// several searches in one pool (ChunkStages, runChunkStages). Each parallel
// run holds the whole budget and runs at most one thread per core.
#pragma once

#include "base/execution.h"
#include "timescale/julianday.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {

// [t0, t1] as consecutive (start, end) chunks, in date order, each end the
// next start. One chunk (t0, t1) when the span (t1 - t0, days) is 2 days or
// less (or not a number) or n < 2. Otherwise chunks of L = (n - 1 + span) / n
// days (real, longer than a day), each starting where the previous ended
// (two-part addition), the last ending exactly at t1; at most n, and
// ceil(span / L) of them: span 3 days and n = 16 give 1.125, 1.125, 0.75 days.
// Fails only through the date check of the addition (ensureWellFormated).
std::vector<std::tuple<JulianDay<double, TT>, JulianDay<double, TT>>>
splitRangeJulianDay(JulianDay<double, TT> t0, JulianDay<double, TT> t1, std::uint32_t n);

// [first, last) as at most n contiguous (begin, end) blocks in range order,
// covering it exactly once: one block when it holds 2 elements or fewer or
// n < 2, otherwise blocks of k = ceil(size / n) elements, the last holding the
// remainder (10 elements in 4 blocks give 3, 3, 3, 1; 100 for n = 16 give 14
// blocks of 7 and one of 2).
template <class It>
std::vector<std::tuple<It, It>> splitRangeIterators(It first, It last, std::uint32_t n)
{
    const std::size_t size = static_cast<std::size_t>(std::distance(first, last));
    if (size <= 2 || n < 2)
        return {{first, last}};
    const std::size_t k = std::max<std::size_t>(1, (size + n - 1) / n);
    std::vector<std::tuple<It, It>> blocks;
    blocks.reserve(n);
    It begin = first;
    std::size_t left = size;
    while (blocks.size() < n && left > 0) {
        const std::size_t take = std::min(k, left);
        const It end = take == left ? last : std::next(begin, static_cast<std::ptrdiff_t>(take));
        blocks.emplace_back(begin, end);
        begin = end;
        left -= take;
    }
    return blocks;
}

// The most chunks a span search is cut into. The chunks follow from the span
// and the caller's shortest chunk only, never from the machine, the budget or
// the parallel switch: a chunk's search starts its own sampling at its start,
// so the chunks decide the last bits of the refined dates, and a split that
// followed the budget of the moment would give other dates from one run to
// the next.
inline constexpr std::uint32_t kSearchChunks = 32;

// The chunk count of a span (days) with chunks no shorter than shortest
// (days, positive): floor(span / shortest) within [1, kSearchChunks]; 1 when
// either is not a number.
inline std::uint32_t searchChunkCount(double span, double shortest)
{
    const double count = std::floor(span / shortest);
    if (!(count >= 2))
        return 1;
    return count >= kSearchChunks ? kSearchChunks : static_cast<std::uint32_t>(count);
}

// The chunks of a span search of [t0, t1] with chunks no shorter than
// shortest (days): splitRangeJulianDay(t0, t1, searchChunkCount(t1 - t0,
// shortest)), the span taken part by part.
inline std::vector<std::tuple<JulianDay<double, TT>, JulianDay<double, TT>>>
searchChunks(const JulianDay<double, TT>& t0, const JulianDay<double, TT>& t1, double shortest)
{
    const double span = (t1.date2() - t0.date2()) + (t1.date1() - t0.date1());
    return splitRangeJulianDay(t0, t1, searchChunkCount(span, shortest));
}

namespace internal {

// Runs run(first, last) over the parts of [first, last) that
// splitRangeIterators gives for n = min(budget, hardware threads), each part
// on a thread of its own, holding the whole budget until all are done (the
// units the parts' threads do not reserve held beside them), so that a loop
// inside a part runs on the part's thread and no more threads run than
// cores; with one part, run(first, last) on the calling thread.
template <class It, class Run>
void forContiguousOnCores(const execution::parallel_policy& policy, It first, It last, Run run)
{
    const std::int32_t budget = execution::getConcurrency();
    const auto n = static_cast<std::uint32_t>(threadsOnCores(budget, static_cast<std::size_t>(-1)));
    const std::vector<std::tuple<It, It>> parts = budget < 2 ? std::vector<std::tuple<It, It>>{{first, last}}
                                                             : splitRangeIterators(first, last, n);
    if (parts.size() <= 1) {
        run(first, last);
        return;
    }
    const HeldUnits held(static_cast<std::size_t>(budget) - parts.size());
    forBockVector(policy, parts, [&run](const std::tuple<It, It>& part) { run(std::get<0>(part), std::get<1>(part)); });
}

} // namespace internal

// Runs f(a, b) over the chunks of splitRangeJulianDay(t0, t1, n), n =
// searchChunkCount(t1 - t0, shortest days): in date order on the calling
// thread when policy is empty or the budget is under 2, otherwise the chunks
// grouped into contiguous blocks (splitRangeIterators with min(budget,
// hardware threads)), one thread per block, each block running its chunks in
// date order; the run holds the whole budget until it returns.
template <class F>
void forDateChunks(const std::optional<execution::parallel_policy>& policy, const JulianDay<double, TT>& t0,
                   const JulianDay<double, TT>& t1, double shortest, F f)
{
    using Chunks = std::vector<std::tuple<JulianDay<double, TT>, JulianDay<double, TT>>>;
    const Chunks chunks = searchChunks(t0, t1, shortest);
    const auto runBlock = [&f](typename Chunks::const_iterator first, typename Chunks::const_iterator last) {
        for (auto it = first; it != last; ++it)
            f(std::get<0>(*it), std::get<1>(*it));
    };
    if (!policy) {
        runBlock(chunks.begin(), chunks.end());
        return;
    }
    internal::forContiguousOnCores(*policy, chunks.cbegin(), chunks.cend(), runBlock);
}

// Runs f(i) for every i in [0, count): in order on the calling thread when
// policy is empty or the budget is under 2, otherwise in contiguous blocks of
// indices (splitRangeIterators with min(budget, hardware threads)), one
// thread per block, each block in order; the run holds the whole budget
// until it returns. For work items that do not depend on one another,
// written to slots of their own.
template <class F>
void forIndexBlocks(const std::optional<execution::parallel_policy>& policy, std::size_t count, F f)
{
    std::vector<std::size_t> indices(count);
    for (std::size_t i = 0; i < count; ++i)
        indices[i] = i;
    using It = std::vector<std::size_t>::const_iterator;
    const auto runBlock = [&f](It first, It last) {
        for (It it = first; it != last; ++it)
            f(*it);
    };
    if (!policy) {
        runBlock(indices.cbegin(), indices.cend());
        return;
    }
    internal::forContiguousOnCores(*policy, indices.cbegin(), indices.cend(), runBlock);
}

// Runs f(i) once for every i in [0, count): in order on the calling thread
// when policy is empty, the budget is under 2 or count is under 2; otherwise
// forIndexOnCores, on min(budget, hardware threads, count) threads holding
// the whole budget, each taking the lowest index not yet taken until none is
// left, so that items of uneven cost, and threads slowed by other work on
// the machine, keep every thread busy to the end. Which thread runs an item,
// and when, follows the timing: for work items that do not depend on one
// another, written to slots of their own or appended to a result that is
// sorted afterwards. A failing item stops its thread only; the failure is
// rethrown once all are joined (forBockVector).
template <class F>
void forIndexShared(const std::optional<execution::parallel_policy>& policy, std::size_t count, F f)
{
    if (!policy) {
        for (std::size_t i = 0; i < count; ++i)
            f(i);
        return;
    }
    forIndexOnCores(*policy, count, f);
}

// Runs the three stages of a chunked search as one pool of work: sample(c,
// k) for every k in [0, samples[c]) of every chunk c (the values the
// stepping of chunk c reads), then, once a chunk's samples are all done,
// scan(c, out), which appends the chunk's refinements to out, then
// refine(r) for every refinement appended. On the calling thread, chunk by
// chunk in that order, when policy is empty or the budget is under 2;
// otherwise on min(budget, hardware threads) threads holding the whole
// budget (a loop inside an item runs on the item's thread), each taking the next
// few samples left (contiguous, in chunk order, so that a thread's memos
// see neighbouring dates), a refinement once the samples are all taken,
// and running a chunk's scan when it ends that chunk's samples. Which
// thread runs an item, and when, follows the timing: for items that do not
// depend on one another but as stated, written to slots of their own or
// appended to a result sorted afterwards. A failing item does not stop the
// others (a chunk whose sample failed is still scanned); once all are done
// the failure stored last is rethrown.
template <class Refinement, class Sample, class Scan, class Refine>
void forChunkStages(const std::optional<execution::parallel_policy>& policy, const std::vector<std::size_t>& samples,
                    Sample sample, Scan scan, Refine refine)
{
    const std::int32_t e = policy ? execution::getConcurrency() : 1;
    if (e < 2) {
        std::vector<Refinement> out;
        for (std::size_t c = 0; c < samples.size(); ++c) {
            for (std::size_t k = 0; k < samples[c]; ++k)
                sample(c, k);
            out.clear();
            scan(c, out);
            for (const Refinement& r : out)
                refine(r);
        }
        return;
    }
    // The samples in chunk order, handed out kBlock at a time.
    constexpr std::size_t kBlock = 2;
    std::vector<std::size_t> first(samples.size() + 1, 0);
    for (std::size_t c = 0; c < samples.size(); ++c)
        first[c + 1] = first[c] + samples[c];
    const std::size_t total = first.back();
    std::vector<std::atomic<std::size_t>> left(samples.size());
    for (std::size_t c = 0; c < samples.size(); ++c)
        left[c].store(samples[c], std::memory_order_relaxed);
    std::atomic<std::size_t> nextSample{0};
    // Each chunk's refinements, written by its scan only, then published
    // (scanned) and handed out by a cursor of their own: waiting threads read
    // atomics only, so they never hold up a scan or one another.
    std::vector<std::vector<Refinement>> found(samples.size());
    std::vector<std::atomic<bool>> scanned(samples.size());
    std::vector<std::atomic<std::size_t>> taken(samples.size());
    std::atomic<std::size_t> scansLeft{samples.size()};
    internal::FailureSlot failure;
    const auto scanChunk = [&](std::size_t c) {
        try {
            scan(c, found[c]);
        } catch (...) {
            failure.store(std::current_exception());
        }
        scanned[c].store(true, std::memory_order_release);
        scansLeft.fetch_sub(1, std::memory_order_acq_rel);
    };
    // A chunk without samples is scanned at once.
    for (std::size_t c = 0; c < samples.size(); ++c)
        if (samples[c] == 0)
            scanChunk(c);
    // At most one thread per core, the budget held whole (forIndexOnCores).
    std::vector<std::size_t> workers(internal::threadsOnCores(e, static_cast<std::size_t>(-1)));
    for (std::size_t w = 0; w < workers.size(); ++w)
        workers[w] = w;
    const internal::HeldUnits held(static_cast<std::size_t>(e) - workers.size());
    forBockVector(*policy, workers, [&](std::size_t) {
        std::size_t c = 0;
        for (;;) {
            const std::size_t begin = nextSample.fetch_add(kBlock, std::memory_order_relaxed);
            if (begin >= total)
                break;
            const std::size_t end = std::min(total, begin + kBlock);
            for (std::size_t i = begin; i < end; ++i) {
                // The blocks a thread takes come in rising order.
                while (first[c + 1] <= i)
                    ++c;
                try {
                    sample(c, i - first[c]);
                } catch (...) {
                    failure.store(std::current_exception());
                }
                if (left[c].fetch_sub(1, std::memory_order_acq_rel) == 1)
                    scanChunk(c);
            }
        }
        for (;;) {
            // Every scan done before this pass: a pass that finds nothing
            // left ends the thread.
            const bool allScanned = scansLeft.load(std::memory_order_acquire) == 0;
            bool ran = false;
            for (std::size_t k = 0; k < found.size(); ++k) {
                if (!scanned[k].load(std::memory_order_acquire))
                    continue;
                for (std::size_t r = taken[k].fetch_add(1, std::memory_order_relaxed); r < found[k].size();
                     r = taken[k].fetch_add(1, std::memory_order_relaxed)) {
                    ran = true;
                    try {
                        refine(found[k][r]);
                    } catch (...) {
                        failure.store(std::current_exception());
                    }
                }
            }
            if (ran)
                continue;
            if (allScanned)
                return;
            std::this_thread::yield();
        }
    });
    failure.rethrowIfSet();
}

// The stages of one chunked search for forChunkStages, behind one interface,
// so that the stages of several searches run in one pool (runChunkStages).
// sample(c, k) and scan(c) are forChunkStages's; scan keeps chunk c's
// refinements (those found before a failure too), refinements(c) counts them
// once scan(c) returned or failed, and refine(c, r) runs the r-th of them.
class ChunkStages {
public:
    virtual ~ChunkStages() = default;
    // The samples of each chunk.
    virtual const std::vector<std::size_t>& sampleCounts() const = 0;
    virtual void sample(std::size_t c, std::size_t k) = 0;
    virtual void scan(std::size_t c) = 0;
    virtual std::size_t refinements(std::size_t c) const = 0;
    virtual void refine(std::size_t c, std::size_t r) = 0;
};

// The ChunkStages of forChunkStages's three callables: scan(c, out) appends
// chunk c's refinements to out, refine(refinement) runs one.
template <class Refinement, class Sample, class Scan, class Refine>
class ChunkStagesOf final : public ChunkStages {
public:
    ChunkStagesOf(std::vector<std::size_t> counts, Sample sample, Scan scan, Refine refine)
        : counts_(std::move(counts)), found_(counts_.size()), sample_(std::move(sample)), scan_(std::move(scan)),
          refine_(std::move(refine))
    {
    }
    const std::vector<std::size_t>& sampleCounts() const override { return counts_; }
    void sample(std::size_t c, std::size_t k) override { sample_(c, k); }
    void scan(std::size_t c) override { scan_(c, found_[c]); }
    std::size_t refinements(std::size_t c) const override { return found_[c].size(); }
    void refine(std::size_t c, std::size_t r) override { refine_(found_[c][r]); }

private:
    std::vector<std::size_t> counts_;
    std::vector<std::vector<Refinement>> found_;
    Sample sample_;
    Scan scan_;
    Refine refine_;
};

template <class Refinement, class Sample, class Scan, class Refine>
ChunkStagesOf<Refinement, Sample, Scan, Refine> makeChunkStages(std::vector<std::size_t> counts, Sample sample,
                                                                Scan scan, Refine refine)
{
    return ChunkStagesOf<Refinement, Sample, Scan, Refine>(std::move(counts), std::move(sample), std::move(scan),
                                                           std::move(refine));
}

// Runs the stages of the searches as one forChunkStages pool: their chunks
// one after the other in the order given (on the calling thread, search by
// search; on threads the samples of the first search's chunks handed out
// first), so that the items of the later searches fill the end of the
// earlier ones' work instead of waiting for a pool of their own. Each search
// runs its own items only; the failure of one item does not stop the
// others, and the one stored last is rethrown once all are done.
inline void runChunkStages(const std::optional<execution::parallel_policy>& policy,
                           const std::vector<ChunkStages*>& searches)
{
    // The chunks of all the searches: (search, its chunk).
    std::vector<std::pair<std::size_t, std::size_t>> owner;
    std::vector<std::size_t> counts;
    for (std::size_t s = 0; s < searches.size(); ++s) {
        const std::vector<std::size_t>& own = searches[s]->sampleCounts();
        for (std::size_t c = 0; c < own.size(); ++c) {
            owner.emplace_back(s, c);
            counts.push_back(own[c]);
        }
    }
    // A refinement: (chunk of the pool, its rank in that chunk's).
    using Refinement = std::pair<std::size_t, std::size_t>;
    forChunkStages<Refinement>(
        policy, counts,
        [&](std::size_t c, std::size_t k) { searches[owner[c].first]->sample(owner[c].second, k); },
        [&](std::size_t c, std::vector<Refinement>& out) {
            ChunkStages& search = *searches[owner[c].first];
            const auto keep = [&] {
                for (std::size_t r = 0; r < search.refinements(owner[c].second); ++r)
                    out.emplace_back(c, r);
            };
            try {
                search.scan(owner[c].second);
            } catch (...) {
                keep();
                throw;
            }
            keep();
        },
        [&](const Refinement& r) { searches[owner[r.first].first]->refine(owner[r.first].second, r.second); });
}

// How a search hands its pooled stages over: runs them (with those of other
// searches, or alone through runChunkStages) before it returns.
using ChunkStagesRunner = std::function<void(ChunkStages&)>;

// Sorts events (tuples whose first element is the date) by ascending date,
// unstably: events of equal dates come in no defined order.
template <class Events>
void sortEventsByDate(Events& events)
{
    std::sort(events.begin(), events.end(), [](const auto& x, const auto& y) { return std::get<0>(x) < std::get<0>(y); });
}

} // namespace ambrix

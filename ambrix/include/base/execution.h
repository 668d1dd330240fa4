// The process-wide concurrency budget and the block-parallel loops built on it.
//
// The budget is one signed 32-bit counter for the whole process, set before
// main to twice the number of hardware threads (0 when that number is unknown).
// Every loop takes from it what it uses and gives it back before it returns, on
// the normal path and when it rethrows, so a loop started inside a block of
// another loop sees what is left and runs on its caller's thread once fewer than
// two units remain. The counter may go to zero or below while loops run;
// getConcurrency() never reports less than 1.
//
// Each loop runs every block on a worker of its own and waits for all of them
// before it returns. A worker is a thread kept after its block: it waits for
// the next block of any loop, and a loop starts a new thread only when no
// worker is waiting (at most twice the hardware threads wait; a worker beyond
// them ends after its block). Nothing of a block stays on its worker but the
// thread's own memos, which answer only what they would compute. A failing
// block does not stop the others; once every block has finished and the
// budget is restored, the exception stored last is rethrown unchanged on the
// calling thread (the others are dropped). On the sequential paths the work
// runs on the calling thread and nothing is caught.
//
// The function objects given to the loops are called from several threads at
// once and must only read shared state.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace ambrix {

namespace execution {

// Tag of the parallel loop forms; it carries nothing.
struct parallel_policy {
};

// The current budget, or 1 when it is zero or negative.
std::int32_t getConcurrency();

// Atomically subtract / add n units (the 32-bit counter takes n modulo 2^32).
void decreaseConcurrency(std::uint64_t n);
void increaseConcurrency(std::uint64_t n);

} // namespace execution

namespace internal {

// A kept thread waiting for a block (execution.cpp).
struct Worker;

// Up to count of the waiting workers, taken for one run: each block of a run
// gets a thread of its own, so a worker that finishes during the run does
// not take a second block of it.
std::vector<Worker*> takeWaitingWorkers(std::size_t count);
// Puts workers taken and not handed a task back among the waiting ones.
void returnWorkers(const std::vector<Worker*>& workers);
// Runs task on worker (taken for it), or on a new thread when worker is null,
// then done; neither may throw. When no thread can be started the system
// error escapes and neither has run (nor will).
void runOnWorker(Worker* worker, std::function<void()> task, std::function<void()> done);

// Waits for every block of a run and gives back the units the run took, also
// when starting one of the blocks failed.
class BlockThreads {
public:
    explicit BlockThreads(std::size_t count)
    {
        execution::decreaseConcurrency(count);
        reserved_ = count;
        workers_ = takeWaitingWorkers(count);
    }
    BlockThreads(const BlockThreads&) = delete;
    BlockThreads& operator=(const BlockThreads&) = delete;
    ~BlockThreads() { joinAll(); }

    // Runs body on a worker; a body whose copy fails escapes at once.
    template <class Body>
    void start(Body&& body)
    {
        using Owned = std::decay_t<Body>;
        Owned* owned = new Owned(std::forward<Body>(body));
        Worker* worker = nullptr;
        if (handed_ < workers_.size())
            worker = workers_[handed_++];
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++running_;
        }
        try {
            // The body is gone before the run hears that it finished.
            runOnWorker(worker, RunOwned<Owned>{owned}, Finished{this});
        } catch (...) {
            delete owned;
            finished();
            throw;
        }
    }

    void joinAll()
    {
        if (handed_ < workers_.size()) {
            returnWorkers(std::vector<Worker*>(workers_.begin() + static_cast<std::ptrdiff_t>(handed_), workers_.end()));
            handed_ = workers_.size();
        }
        {
            std::unique_lock<std::mutex> lock(mutex_);
            done_.wait(lock, [this] { return running_ == 0; });
        }
        execution::increaseConcurrency(reserved_);
        reserved_ = 0;
    }

private:
    // Named function objects, not lambdas: a lambda in this template's
    // function, instantiated from lambdas of other templates, can be dropped
    // by the linker with the group it was emitted in.
    template <class Owned>
    struct RunOwned {
        Owned* owned;
        void operator()() const
        {
            const std::unique_ptr<Owned> own(owned);
            (*own)();
        }
    };
    struct Finished {
        BlockThreads* threads;
        void operator()() const { threads->finished(); }
    };

    void finished()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (--running_ == 0)
            done_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable done_;
    std::size_t running_ = 0;
    std::size_t reserved_ = 0;
    std::vector<Worker*> workers_;
    std::size_t handed_ = 0;
};

// The exception slot of one block run: written by the blocks under its mutex,
// read by the calling thread after every block is joined.
class FailureSlot {
public:
    void store(std::exception_ptr failure)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        failure_ = std::move(failure);
    }
    void rethrowIfSet() const
    {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }

private:
    std::mutex mutex_;
    std::exception_ptr failure_;
};

// Units of the budget taken for the object's lifetime, given back when it
// ends (also when a loop it guards rethrows).
class HeldUnits {
public:
    explicit HeldUnits(std::uint64_t units) : units_(units) { execution::decreaseConcurrency(units_); }
    HeldUnits(const HeldUnits&) = delete;
    HeldUnits& operator=(const HeldUnits&) = delete;
    ~HeldUnits() { execution::increaseConcurrency(units_); }

private:
    std::uint64_t units_;
};

// The threads of a loop that holds the whole budget and runs at most one
// thread per core: min(budget, hardware threads, count), the budget taken as
// at least 1.
inline std::size_t threadsOnCores(std::int32_t budget, std::size_t count)
{
    const std::size_t hardware = std::max(1U, std::thread::hardware_concurrency());
    return std::min({static_cast<std::size_t>(std::max(budget, 1)), hardware, count});
}

} // namespace internal

// Runs f(block) for every block, each on a thread of its own (a waiting
// worker or a new thread), and returns once all are finished. The run takes
// one unit per block before the blocks start and every running block one
// more. When a block cannot be started, the blocks already started are
// waited for, the units given back and the error rethrown.
template <class Block, class F>
void forBockVector(const execution::parallel_policy&, const std::vector<Block>& blocks, F&& f)
{
    internal::FailureSlot failure;
    {
        internal::BlockThreads threads(blocks.size());
        for (const Block& block : blocks) {
            threads.start([block, &f, &failure]() {
                execution::decreaseConcurrency(1);
                try {
                    f(block);
                } catch (...) {
                    failure.store(std::current_exception());
                }
                execution::increaseConcurrency(1);
            });
        }
        threads.joinAll();
    }
    failure.rethrowIfSet();
}

// Runs f(i) once for every i in [0, count) on min(getConcurrency(), hardware
// threads, count) threads, each taking the lowest index not yet taken until
// none is left: items of uneven cost, given heaviest first, end nearly
// together, none slowed by more threads than cores. The run holds the whole
// budget until it returns (its threads take every core), so that a loop
// inside an item runs on the item's thread. On the calling thread, in order,
// when that is fewer than two threads. Which thread runs an item, and when,
// follows the timing; a failing item stops its thread only, the failure
// rethrown once all are joined (forBockVector).
template <class F>
void forIndexOnCores(const execution::parallel_policy& policy, std::size_t count, F&& f)
{
    const std::int32_t budget = execution::getConcurrency();
    const std::size_t threads = internal::threadsOnCores(budget, count);
    if (threads < 2) {
        for (std::size_t i = 0; i < count; ++i)
            f(i);
        return;
    }
    // The units the run's threads do not reserve (forBockVector: one per
    // thread, before any starts).
    const internal::HeldUnits held(static_cast<std::size_t>(budget) - threads);
    std::vector<std::size_t> workers(threads);
    for (std::size_t w = 0; w < threads; ++w)
        workers[w] = w;
    std::atomic<std::size_t> next{0};
    forBockVector(policy, workers, [&](std::size_t) {
        for (std::size_t i = next.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next.fetch_add(1, std::memory_order_relaxed))
            f(i);
    });
}

// Parallel std::transform: writes op(x) for every x of [first, last) to the
// element of out at the same distance. With e = getConcurrency() and n the
// element count, the work is split into exactly e contiguous blocks when
// e >= 2 and n / e >= 30, the first n mod e blocks one element longer;
// otherwise everything runs on the calling thread. The output range must
// already hold n elements.
template <class InputIt, class OutputIt, class Op>
void transformException(const execution::parallel_policy& policy, InputIt first, InputIt last, OutputIt out,
                        Op op)
{
    const std::int64_t e = execution::getConcurrency();
    const std::int64_t n = static_cast<std::int64_t>(std::distance(first, last));
    const std::int64_t q = n / e;
    const std::int64_t r = n % e;
    if (q < 30 || e < 2) {
        std::transform(first, last, out, op);
        return;
    }
    std::vector<std::tuple<InputIt, InputIt, OutputIt>> blocks;
    blocks.reserve(static_cast<std::size_t>(e));
    InputIt begin = first;
    OutputIt outBegin = out;
    for (std::int64_t i = 0; i < e; ++i) {
        const std::int64_t size = q + (i < r ? 1 : 0);
        const InputIt end = std::next(begin, size);
        blocks.emplace_back(begin, end, outBegin);
        begin = end;
        outBegin = std::next(outBegin, size);
    }
    forBockVector(policy, blocks, [&op](const std::tuple<InputIt, InputIt, OutputIt>& block) {
        std::transform(std::get<0>(block), std::get<1>(block), std::get<2>(block), op);
    });
}

// Parallel std::for_each: one block (and thread) per element when the range
// holds at least two elements and getConcurrency() >= 2, else sequential.
template <class It, class F>
void for_eachException(const execution::parallel_policy& policy, It first, It last, F f)
{
    if (std::distance(first, last) <= 1 || execution::getConcurrency() < 2) {
        std::for_each(first, last, f);
        return;
    }
    std::vector<std::tuple<It, It>> blocks;
    for (It it = first; it != last; ++it) {
        blocks.emplace_back(it, std::next(it));
    }
    forBockVector(policy, blocks, [&f](const std::tuple<It, It>& block) {
        for (It it = std::get<0>(block); it != std::get<1>(block); ++it) {
            f(*it);
        }
    });
}

// Runs f(begin, end) over the parts that split(first, last, e) returns
// (e = getConcurrency(), a vector of (begin, end) pairs covering the span),
// each part on its own thread. With e < 2, or when split gives at most one
// part, f(first, last) runs once on the calling thread.
template <class T, class Split, class F>
void forBlock(const execution::parallel_policy& policy, T first, T last, Split split, F f)
{
    const std::int32_t e = execution::getConcurrency();
    if (e < 2) {
        f(first, last);
        return;
    }
    const auto parts = split(first, last, static_cast<std::uint32_t>(e));
    if (parts.size() <= 1) {
        f(first, last);
        return;
    }
    forBockVector(policy, parts, [&f](const auto& part) { f(std::get<0>(part), std::get<1>(part)); });
}

} // namespace ambrix

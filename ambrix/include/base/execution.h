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
// There is no thread pool: each loop starts one thread per block and joins all
// of them before it returns. A failing block does not stop the others; once
// every block is joined and the budget restored, the exception stored last is
// rethrown unchanged on the calling thread (the others are dropped). On the
// sequential paths the work runs on the calling thread and nothing is caught.
//
// The function objects given to the loops are called from several threads at
// once and must only read shared state.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>
#include <mutex>
#include <thread>
#include <tuple>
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

// Joins every thread of a block run and gives back the units the run took,
// also when starting one of the threads failed.
class BlockThreads {
public:
    explicit BlockThreads(std::size_t count)
    {
        threads_.reserve(count);
        execution::decreaseConcurrency(count);
        reserved_ = count;
    }
    BlockThreads(const BlockThreads&) = delete;
    BlockThreads& operator=(const BlockThreads&) = delete;
    ~BlockThreads() { joinAll(); }

    template <class Body>
    void start(Body&& body)
    {
        threads_.emplace_back(std::forward<Body>(body));
    }

    void joinAll()
    {
        for (std::thread& thread : threads_) {
            if (thread.joinable()) {
                thread.join();
            }
        }
        execution::increaseConcurrency(reserved_);
        reserved_ = 0;
    }

private:
    std::vector<std::thread> threads_;
    std::size_t reserved_ = 0;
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

} // namespace internal

// Runs f(block) for every block, each on a thread of its own, and returns once
// all are finished. The run takes one unit per block before the threads start
// and every running block one more. When a thread cannot be started, the
// threads already started are joined, the units given back and the system
// error rethrown.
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

/*
 * Holds two process-wide switches, both on at start, and an id counter, all atomics usable from
 * several threads.
 */
#include "base/evaluationmemo.h"

#include <atomic>

namespace ambrix {

namespace {
std::atomic<bool> memoEnabled{true};
std::atomic<bool> ringsEnabled{true};
std::atomic<std::uint64_t> memoIds{0};
} // namespace

void setEvaluationMemoEnabled(bool enabled) { memoEnabled.store(enabled, std::memory_order_relaxed); }

bool isEvaluationMemoEnabled() { return memoEnabled.load(std::memory_order_relaxed); }

void setEvaluationMemoRingsEnabled(bool enabled) { ringsEnabled.store(enabled, std::memory_order_relaxed); }

bool isEvaluationMemoRingsEnabled() { return ringsEnabled.load(std::memory_order_relaxed); }

// The first id is 1; relaxed order still gives concurrent callers distinct ids, until the 64-bit
// counter wraps.
std::uint64_t nextEvaluationMemoId() { return memoIds.fetch_add(1, std::memory_order_relaxed) + 1; }

} // namespace ambrix

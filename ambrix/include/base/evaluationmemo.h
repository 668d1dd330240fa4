// Per-thread memos of the last few results of costly date functions (Earth
// orientation, TT-TDB, UT1-TT), reused while the same computation is asked
// again with the same exact arguments.
//
// A memo is a small ring of (key, value) pairs owned by the calling thread
// (thread_local at its point of use), so that threads never share an entry.
// Keys compare bit for bit and hold every input of the computation: the date
// parts and the memo identities of the models involved. A model's memo
// identity is taken from nextEvaluationMemoId() whenever its configuration is
// read or finished, so it names one configuration state of one model and is
// never given out again: a new engine, a reloaded model or a model at a reused
// address cannot meet an entry of another one. An identity of 0 means "do not
// memoise" (a model not configured yet, or one whose result depends on state
// the key cannot name).
//
// The switch is process-wide (on by default): off, every computation runs in
// full and nothing is stored. The results are the same bit for bit either way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace ambrix {

// Turns the memos of every engine on or off (all threads).
void setEvaluationMemoEnabled(bool enabled);
bool isEvaluationMemoEnabled();

// A fresh memo identity, never 0 and never given out twice in the process.
std::uint64_t nextEvaluationMemoId();

// The last N results of one computation, most recent first searched.
// Key and Value are trivially copyable; Key holds no padding (compared by
// bytes): an array of integers, dates entered with memoBits.
template <class Key, class Value, std::size_t N = 4>
class EvaluationMemo {
    static_assert(std::is_trivially_copyable_v<Key> && std::is_trivially_copyable_v<Value>);
    static_assert(std::has_unique_object_representations_v<Key>, "memo keys are compared by their bytes");

public:
    // The stored value of key, or null.
    const Value* find(const Key& key) const
    {
        for (std::size_t k = 0; k < count_; ++k) {
            const std::size_t slot = (next_ + N - 1 - k) % N;
            if (std::memcmp(&keys_[slot], &key, sizeof(Key)) == 0)
                return &values_[slot];
        }
        return nullptr;
    }

    void store(const Key& key, const Value& value)
    {
        keys_[next_] = key;
        values_[next_] = value;
        next_ = (next_ + 1) % N;
        if (count_ < N)
            ++count_;
    }

private:
    std::array<Key, N> keys_{};
    std::array<Value, N> values_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

// The bits of a double, for keys (0.0 and -0.0 differ, which only costs a miss).
inline std::uint64_t memoBits(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The value of compute() for key, through the calling thread's memo when the
// switch is on and every identity in the key is set (ready is true).
template <class Key, class Value, std::size_t N, class Compute>
Value memoised(EvaluationMemo<Key, Value, N>& memo, bool ready, const Key& key, Compute compute)
{
    if (!ready || !isEvaluationMemoEnabled())
        return compute();
    if (const Value* found = memo.find(key))
        return *found;
    const Value value = compute();
    memo.store(key, value);
    return value;
}

} // namespace ambrix

// Per-thread memos of the last few results of costly date functions (Earth
// orientation, TT-TDB, UT1-TT), reused while the same computation is asked
// again with the same exact arguments.
//
// A memo is a small ring of (key, value) pairs owned by the calling thread
// (thread_local at its point of use), so that threads never share a ring.
// Keys compare bit for bit and hold every input of the computation: the date
// parts and the memo identities of the models involved. A model's memo
// identity is taken from nextEvaluationMemoId() whenever its configuration is
// read or finished, so it names one configuration state of one model and is
// never given out again: a new engine, a reloaded model or a model at a reused
// address cannot meet an entry of another one. An identity of 0 means "do not
// memoise" (a model not configured yet, or one whose result depends on state
// the key cannot name).
//
// A ring serves a computation asked again within one position. Where a date
// list is computed several times over (a table's outputs and bodies, each list
// split over threads started for it), an EvaluationTableMemo behind the ring
// keeps the dates of the whole list: a set-associative table of a fixed number
// of entries shared by the threads, a new entry replacing an old one of its set
// when the set is full, so that its memory is fixed when it is made.
//
// The switch is process-wide (on by default): off, every computation runs in
// full and nothing is stored. The memos give the same bits either way; the
// Chebyshev segments the switch also turns on (base/chebyshevsegments.h) stay
// within their stated accuracy of the series.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <type_traits>

namespace ambrix {

// Turns the memos of every engine on or off (all threads).
void setEvaluationMemoEnabled(bool enabled);
bool isEvaluationMemoEnabled();

// Turns the memos alone off or on again (all threads), the Chebyshev segments
// left as the switch above sets them: every result is then computed where it
// is asked, the road the memos stand for, and must come out the same bits
// (for the tests that compare the two). On by default.
void setEvaluationMemoRingsEnabled(bool enabled);
bool isEvaluationMemoRingsEnabled();

// A fresh memo identity, never 0 and never given out twice in the process.
std::uint64_t nextEvaluationMemoId();

namespace internal {
// Whether two memo keys hold the same bytes (word by word for keys made of
// 64-bit words, an array of them read in place up to its first difference:
// the date words of a miss usually differ early).
template <class Key>
bool sameMemoKey(const Key& a, const Key& b)
{
    if constexpr (std::is_same_v<Key, std::array<std::uint64_t, sizeof(Key) / sizeof(std::uint64_t)>>) {
        for (std::size_t k = 0; k < a.size(); ++k)
            if (a[k] != b[k])
                return false;
        return true;
    } else if constexpr (sizeof(Key) % sizeof(std::uint64_t) == 0) {
        constexpr std::size_t n = sizeof(Key) / sizeof(std::uint64_t);
        std::uint64_t wa[n], wb[n];
        std::memcpy(wa, &a, sizeof(Key));
        std::memcpy(wb, &b, sizeof(Key));
        bool same = true;
        for (std::size_t k = 0; k < n; ++k)
            same &= wa[k] == wb[k];
        return same;
    } else {
        return std::memcmp(&a, &b, sizeof(Key)) == 0;
    }
}
} // namespace internal

// The last N results of one computation, most recent first searched.
// Key and Value are trivially copyable; Key holds no padding (compared by
// bytes): an array of integers, dates entered with memoBits.
template <class Key, class Value, std::size_t N = 4>
class EvaluationMemo {
    static_assert(std::is_trivially_copyable_v<Key> && std::is_trivially_copyable_v<Value>);
    static_assert(std::has_unique_object_representations_v<Key>, "memo keys are compared by their bytes");

public:
    using key_type = Key;
    using value_type = Value;

    // The stored value of key, or null.
    const Value* find(const Key& key) const
    {
        for (std::size_t k = 0; k < count_; ++k) {
            const std::size_t slot = (next_ + N - 1 - k) % N;
            if (internal::sameMemoKey(keys_[slot], key))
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

// A bounded table of results shared by every thread: Sets sets (a power of
// two) of Ways entries each, of static storage where it is used (a
// function-local static). A store into a full set replaces its oldest
// entry, so the table never holds more than Sets * Ways entries and its
// memory (bytes()) is fixed. Each set is read and written under one of a few
// mutexes chosen by the set; values are copied out under the lock. Key is an
// array of 64-bit words (dates entered with memoBits, memo identities).
template <class Key, class Value, std::size_t Sets, std::size_t Ways = 4>
class EvaluationTableMemo {
    static_assert(std::is_trivially_copyable_v<Key> && std::is_trivially_copyable_v<Value>);
    static_assert(std::has_unique_object_representations_v<Key>, "memo keys are compared by their bytes");
    static_assert(sizeof(Key) % sizeof(std::uint64_t) == 0, "memo keys are made of 64-bit words");
    static_assert(Sets > 0 && (Sets & (Sets - 1)) == 0, "the number of sets is a power of two");
    static_assert(Ways > 0 && Ways <= 255);

public:
    using key_type = Key;
    using value_type = Value;

    // Constant-initialised: a table of static storage is zero memory at load,
    // is not allocated, and takes memory pages only where entries are written.
    constexpr EvaluationTableMemo() = default;
    EvaluationTableMemo(const EvaluationTableMemo&) = delete;
    EvaluationTableMemo& operator=(const EvaluationTableMemo&) = delete;

    // Copies the stored value of key into value; false when none is stored.
    bool find(const Key& key, Value& value) const
    {
        const std::size_t index = setOf(key);
        const Set& set = sets_[index];
        const std::lock_guard<std::mutex> guard(locks_[index % kLocks]);
        for (std::size_t k = 0; k < uses_[index].count; ++k)
            if (internal::sameMemoKey(set.keys[k], key)) {
                value = set.values[k];
                return true;
            }
        return false;
    }

    // Stores key in a free entry of its set, else over the oldest one (keys
    // of earlier date lists leave in turn). A key another thread stored
    // meanwhile is stored again (the same value, which only costs an entry).
    void store(const Key& key, const Value& value)
    {
        const std::size_t index = setOf(key);
        Set& set = sets_[index];
        Use& use = uses_[index];
        const std::lock_guard<std::mutex> guard(locks_[index % kLocks]);
        set.keys[use.next] = key;
        set.values[use.next] = value;
        use.next = static_cast<std::uint8_t>((use.next + 1) % Ways);
        if (use.count < Ways)
            ++use.count;
    }

    // The number of entries stored (for tests; takes every lock in turn).
    std::size_t size() const
    {
        std::size_t n = 0;
        for (std::size_t index = 0; index < Sets; ++index) {
            const std::lock_guard<std::mutex> guard(locks_[index % kLocks]);
            n += uses_[index].count;
        }
        return n;
    }

    static constexpr std::size_t capacity() { return Sets * Ways; }
    // The memory of the entries, in bytes.
    static constexpr std::size_t bytes() { return Sets * (sizeof(Set) + sizeof(Use)); }

private:
    static constexpr std::size_t kLocks = 64;

    struct Set {
        std::array<Key, Ways> keys;
        std::array<Value, Ways> values;
    };

    static std::size_t setOf(const Key& key)
    {
        std::uint64_t words[sizeof(Key) / sizeof(std::uint64_t)];
        std::memcpy(words, &key, sizeof(Key));
        std::uint64_t h = 0x9e3779b97f4a7c15u;
        for (const std::uint64_t w : words) {
            // The splitmix64 finaliser over the running value and each word.
            h ^= w;
            h ^= h >> 30;
            h *= 0xbf58476d1ce4e5b9u;
            h ^= h >> 27;
            h *= 0x94d049bb133111ebu;
            h ^= h >> 31;
        }
        return static_cast<std::size_t>(h) & (Sets - 1);
    }

    // The entries in use of each set (the first count ones) and the next to write.
    struct Use {
        std::uint8_t count;
        std::uint8_t next;
    };
    std::array<Set, Sets> sets_{};
    std::array<Use, Sets> uses_{};
    mutable std::array<std::mutex, kLocks> locks_;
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
template <class Memo, class Compute>
typename Memo::value_type memoised(Memo& memo, bool ready, const typename Memo::key_type& key, Compute compute)
{
    using Value = typename Memo::value_type;
    if (!ready || !isEvaluationMemoEnabled() || !isEvaluationMemoRingsEnabled())
        return compute();
    if (const Value* found = memo.find(key))
        return *found;
    const Value value = compute();
    memo.store(key, value);
    return value;
}

// The same through the thread's ring first, then the shared table (whose hit
// is copied into the ring), computing and storing in both on a miss.
template <class Ring, class Table, class Compute>
typename Ring::value_type memoised(Ring& ring, Table& table, bool ready, const typename Ring::key_type& key,
                                   Compute compute)
{
    static_assert(std::is_same_v<typename Ring::key_type, typename Table::key_type> &&
                  std::is_same_v<typename Ring::value_type, typename Table::value_type>);
    using Value = typename Ring::value_type;
    if (!ready || !isEvaluationMemoEnabled() || !isEvaluationMemoRingsEnabled())
        return compute();
    if (const Value* found = ring.find(key))
        return *found;
    Value value;
    if (!table.find(key, value)) {
        value = compute();
        table.store(key, value);
    }
    ring.store(key, value);
    return value;
}

} // namespace ambrix

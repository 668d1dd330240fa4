// A collector through which several threads append results to one container.
//
// The writer holds a reference to a container it does not own (and must not
// outlive) and a mutex held for exactly one append, so results arrive in no
// particular order; readers sort them after the threads are joined.
#pragma once

#include <mutex>
#include <utility>

namespace ambrix {

template <class Container>
class ConcurrentWriter {
public:
    explicit ConcurrentWriter(Container& target) : target_(target) {}
    ConcurrentWriter(const ConcurrentWriter&) = delete;
    ConcurrentWriter& operator=(const ConcurrentWriter&) = delete;
    ConcurrentWriter(ConcurrentWriter&&) = delete;
    ConcurrentWriter& operator=(ConcurrentWriter&&) = delete;

    // Appends value at the end of the target under the lock. A lock failure
    // throws std::system_error with the container unchanged; a failing append
    // releases the lock and passes its exception on.
    void push_back(typename Container::value_type&& value)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        target_.push_back(std::move(value));
    }

    // Moves every element of values to the end of the target, in order, under
    // one hold of the lock, so that the block stays contiguous.
    template <class Range>
    void append(Range&& values)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (auto& value : values)
            target_.push_back(std::move(value));
    }

private:
    Container& target_;
    std::mutex mutex_;
};

} // namespace ambrix

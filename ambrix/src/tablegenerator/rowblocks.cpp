#include "tablegenerator/rowblocks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace ambrix::tablegenerator {

namespace {

// Whether the current thread is one of the kept threads, or a caller taking
// blocks of a loop on them.
thread_local bool insideLoop = false;

// The calling thread and the kept threads together: the hardware threads
// (more blocks than that are handed out by the counter).
std::size_t maximumThreads()
{
    static const std::size_t threads = std::max(2u, std::thread::hardware_concurrency());
    return threads;
}

// Set in the child of a fork: the kept threads are not there, and the state
// of their mutexes is that of the moment of the fork.
std::atomic<bool> forkedChild{false};

// Threads waiting for the blocks of one loop at a time, started as loops ask
// for them and joined at the end of the process. A loop's state (its task, its
// block count, the next block to take) is written under the mutex before the
// loop is opened. Block 0 is the calling thread's and block i + 1 that of kept
// thread i, as with one thread per block; blocks beyond the loop's threads are
// taken by the atomic counter, and kept threads beyond them stay asleep. The
// loop is closed once every block has returned and ends once every thread
// that joined it has left.
class KeptThreads {
public:
    KeptThreads() { pthread_atfork(nullptr, nullptr, [] { forkedChild.store(true); }); }

    ~KeptThreads()
    {
        if (forkedChild.load()) {
            // Nothing to join: the handles are left as they are.
            static_cast<void>(new std::vector<std::thread>(std::move(threads_)));
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    bool run(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& task)
    {
        if (insideLoop || forkedChild.load())
            return false;
        const std::unique_lock<std::mutex> loop(loopMutex_, std::try_to_lock);
        if (!loop.owns_lock())
            return false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            const std::size_t wanted = std::min({count, threads, maximumThreads()});
            while (threads_.size() + 1 < wanted) {
                try {
                    const std::size_t index = threads_.size();
                    threads_.emplace_back([this, index] { serve(index); });
                } catch (const std::system_error&) {
                    break; // fewer threads: the counter hands out the other blocks
                }
            }
            task_ = &task;
            count_ = count;
            owned_ = std::min(wanted, threads_.size() + 1);
            next_.store(owned_, std::memory_order_relaxed);
            finished_.store(0, std::memory_order_relaxed);
            open_ = true;
            ++generation_;
        }
        wake_.notify_all();
        insideLoop = true;
        takeBlocks(task, count, 0, owned_);
        insideLoop = false;
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) == count; });
        open_ = false;
        done_.wait(lock, [this] { return joined_ == 0; });
        task_ = nullptr;
        return true;
    }

private:
    // The participant's own block when it has one, then blocks by the counter.
    void takeBlocks(const std::function<void(std::size_t)>& task, std::size_t count, std::size_t own,
                    std::size_t owned)
    {
        if (own < owned) {
            task(own);
            finished_.fetch_add(1, std::memory_order_release);
        }
        for (std::size_t b = next_.fetch_add(1, std::memory_order_relaxed); b < count;
             b = next_.fetch_add(1, std::memory_order_relaxed)) {
            task(b);
            finished_.fetch_add(1, std::memory_order_release);
        }
    }

    void serve(std::size_t index)
    {
        insideLoop = true;
        std::uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            // Only the threads of the loop join it.
            wake_.wait(lock, [&] { return stopping_ || (open_ && generation_ != seen && index + 1 < owned_); });
            if (stopping_)
                return;
            seen = generation_;
            const std::function<void(std::size_t)>& task = *task_;
            const std::size_t count = count_;
            const std::size_t owned = owned_;
            ++joined_;
            lock.unlock();
            takeBlocks(task, count, index + 1, owned);
            lock.lock();
            --joined_;
            done_.notify_all();
        }
    }

    std::mutex loopMutex_; // held by the loop using the threads
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0;
    std::size_t owned_ = 0; // blocks 0 to owned_ - 1 go to their own thread
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> finished_{0};
    std::uint64_t generation_ = 0;
    std::size_t joined_ = 0;
    bool open_ = false;
    bool stopping_ = false;
};

} // namespace

bool runOnKeptThreads(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& task)
{
    static KeptThreads kept;
    return kept.run(count, threads, task);
}

} // namespace ambrix::tablegenerator

#include "base/execution.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace ambrix::execution {

namespace {

// The budget. Set once by this static initialiser, then only lowered and raised
// by equal amounts by the loops.
std::atomic<std::int32_t> curThreads{static_cast<std::int32_t>(2U * std::thread::hardware_concurrency())};

} // namespace

std::int32_t getConcurrency()
{
    const std::int32_t budget = curThreads.load();
    return budget < 1 ? 1 : budget;
}

void decreaseConcurrency(std::uint64_t n)
{
    curThreads.fetch_sub(static_cast<std::int32_t>(static_cast<std::uint32_t>(n)));
}

void increaseConcurrency(std::uint64_t n)
{
    curThreads.fetch_add(static_cast<std::int32_t>(static_cast<std::uint32_t>(n)));
}

} // namespace ambrix::execution

namespace ambrix::internal {

// One kept thread: it runs the task handed to it, then waits among the
// workers for the next one.
struct Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::function<void()> task;
    std::function<void()> done;
    bool handed = false;
};

namespace {

// The waiting workers. Never destroyed: the workers wait on it until the
// process ends. The child of a fork has none of the parent's threads, so it
// starts from an empty set (the parent's is left as the fork found it).
class Workers {
public:
    static Workers*& instance()
    {
        static Workers* workers = [] {
            pthread_atfork(nullptr, nullptr, [] { instance() = new Workers; });
            return new Workers;
        }();
        return workers;
    }

    std::vector<Worker*> take(std::size_t count)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t n = std::min(count, waiting_.size());
        std::vector<Worker*> taken(waiting_.end() - static_cast<std::ptrdiff_t>(n), waiting_.end());
        waiting_.resize(waiting_.size() - n);
        return taken;
    }

    void giveBack(const std::vector<Worker*>& workers)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        waiting_.insert(waiting_.end(), workers.begin(), workers.end());
    }

    void run(Worker* worker, std::function<void()> task, std::function<void()> done)
    {
        if (worker) {
            {
                const std::lock_guard<std::mutex> lock(worker->mutex);
                worker->task = std::move(task);
                worker->done = std::move(done);
                worker->handed = true;
            }
            worker->wake.notify_one();
            return;
        }
        worker = new Worker;
        worker->task = std::move(task);
        worker->done = std::move(done);
        worker->handed = true;
        try {
            std::thread([this, worker] { serve(worker); }).detach();
        } catch (...) {
            delete worker;
            throw;
        }
    }

private:
    // Runs the tasks handed to worker; ends when more than the most kept
    // already wait. The worker waits again before it reports the task done,
    // so that a loop that follows at once finds it.
    void serve(Worker* worker)
    {
        for (;;) {
            std::function<void()> task, done;
            {
                std::unique_lock<std::mutex> lock(worker->mutex);
                worker->wake.wait(lock, [worker] { return worker->handed; });
                task = std::move(worker->task);
                done = std::move(worker->done);
                worker->task = nullptr;
                worker->done = nullptr;
                worker->handed = false;
            }
            task();
            task = nullptr;
            bool kept = false;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                if (waiting_.size() < kMostWaiting) {
                    waiting_.push_back(worker);
                    kept = true;
                }
            }
            done();
            if (!kept) {
                delete worker;
                return;
            }
        }
    }

    // The budget's starting value: more blocks than that seldom run at once.
    const std::size_t kMostWaiting = std::max<std::size_t>(2, 2U * std::thread::hardware_concurrency());
    std::mutex mutex_;
    std::vector<Worker*> waiting_;
};

} // namespace

std::vector<Worker*> takeWaitingWorkers(std::size_t count)
{
    return Workers::instance()->take(count);
}

void returnWorkers(const std::vector<Worker*>& workers)
{
    Workers::instance()->giveBack(workers);
}

void runOnWorker(Worker* worker, std::function<void()> task, std::function<void()> done)
{
    Workers::instance()->run(worker, std::move(task), std::move(done));
}

} // namespace ambrix::internal

// The asset server's background threads.
#include "engine/assets/detail/worker_pool.hpp"

#include <algorithm>

namespace engine::detail {

// Runs submitted jobs on a fixed set of threads, at least one even when zero are requested. submit
// queues a job and wakes one thread, while each thread loops in run, taking the oldest job. The
// destructor raises the stop flag under the same mutex before waking everyone, so no waiting
// thread misses it.
WorkerPool::WorkerPool(std::size_t threads) {
    const std::size_t count = std::max<std::size_t>(threads, 1);
    threads_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        threads_.emplace_back([this] { run(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void WorkerPool::submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Called with the mutex released, so other threads can take or submit jobs meanwhile.
        job();
    }
}

}  // namespace engine::detail

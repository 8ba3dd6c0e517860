#include "platform/host/worker_pool.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Task {
    int count = 0;
    int threads = 0;  // how many take part, the poster among them
    const std::function<void()>* start = nullptr;
    const std::function<void(int)>* step = nullptr;
};

thread_local bool in_a_step = false;

class ThreadPool {
public:
    // At least `count` threads besides the poster.
    void grow(int count) {
        std::lock_guard<std::mutex> guard(mutex_);
        while (static_cast<int>(threads_.size()) < count) {
            const int index = static_cast<int>(threads_.size()) + 1;
            threads_.emplace_back([this, index, seen = round_] { serve(index, seen); }).detach();
        }
    }

    void run(const Task& task) {
        std::lock_guard<std::mutex> one_at_a_time(running_);
        bool helped;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            task_ = task;
            next_ = 0;
            busy_ = std::min(task.threads, static_cast<int>(threads_.size()) + 1) - 1;
            helped = busy_ > 0;
            ++round_;
        }
        if (helped) posted_.notify_all();
        take_part(task);
        std::unique_lock<std::mutex> guard(mutex_);
        finished_.wait(guard, [&] { return busy_ == 0; });
    }

private:
    // Steps are handed out under the mutex: a step is a picture, a band or a file's look, far
    // longer than the handing out.
    void take_part(const Task& task) {
        bool started = false;
        in_a_step = true;
        for (;;) {
            int i;
            {
                std::lock_guard<std::mutex> guard(mutex_);
                if (next_ >= task.count) break;
                i = next_++;
            }
            if (!started) {
                (*task.start)();
                started = true;
            }
            (*task.step)(i);
        }
        in_a_step = false;
    }

    // From the round after `seen`: a thread made later has no part in the rounds before.
    void serve(int index, unsigned long seen) {
        for (;;) {
            Task task;
            {
                std::unique_lock<std::mutex> guard(mutex_);
                posted_.wait(guard, [&] { return round_ != seen; });
                seen = round_;
                if (index >= task_.threads) continue;
                task = task_;
            }
            take_part(task);
            std::lock_guard<std::mutex> guard(mutex_);
            if (--busy_ == 0) finished_.notify_all();
        }
    }

    std::vector<std::thread> threads_;  // detached: kept for their count
    std::mutex running_;
    std::mutex mutex_;
    std::condition_variable posted_, finished_;
    Task task_;
    unsigned long round_ = 0;  // which task is posted
    int next_ = 0;             // the next step to take
    int busy_ = 0;             // threads besides the poster still in the posted task
};

// Never destroyed: its threads wait in it until the process ends.
ThreadPool* pool = new ThreadPool;

// A forked child has none of the pool's threads, and its locks may be held by one of them:
// the child starts a pool of its own (the old one is left, as its threads are gone).
void pool_after_fork() { pool = new ThreadPool; }
[[maybe_unused]] const bool fork_handled = pthread_atfork(nullptr, nullptr, pool_after_fork) == 0;

}  // namespace

void run_on_workers(int threads, int steps, const std::function<void()>& start, const std::function<void(int)>& step) {
    threads = std::clamp(threads, 1, std::max(steps, 1));
    // On one thread, or inside a step of the pool's (whose threads are all taken), the steps
    // run here; one thread alone takes none of the pool, so what it calls may use it.
    if (in_a_step || threads == 1) {
        for (int i = 0; i < steps; ++i) {
            if (i == 0) start();
            step(i);
        }
        return;
    }
    pool->grow(threads - 1);
    pool->run(Task{steps, threads, &start, &step});
}

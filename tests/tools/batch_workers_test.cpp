// A batch's workers: every step once, on at most the batch's threads, one batch at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "jobs/batch_runner.h"

namespace {

struct Round {
    std::vector<std::atomic<int>> taken;
    std::mutex mutex;
    std::set<std::thread::id> stepping;    // threads that took a step
    std::vector<std::thread::id> started;  // one entry each time `start` ran
    explicit Round(int count) : taken(static_cast<std::size_t>(count)) {}
};

void run_round(Workers& workers, int count, Round& round) {
    workers.run(
        count,
        [&] {
            std::lock_guard<std::mutex> guard(round.mutex);
            round.started.push_back(std::this_thread::get_id());
        },
        [&](int i) {
            ++round.taken[static_cast<std::size_t>(i)];
            std::lock_guard<std::mutex> guard(round.mutex);
            round.stepping.insert(std::this_thread::get_id());
        });
}

// Pools of several sizes one after another in one process: the threads are made as a larger
// batch needs them and kept, and a smaller batch after a larger one still uses no more than its own.
TEST(BatchWorkers, EveryStepRunsOnceOnNoMoreThreadsThanTheBatchHas) {
    struct Case {
        int threads;
        int steps;
    };
    const Case cases[] = {{1, 5}, {4, 0}, {4, 1}, {4, 3}, {8, 1000}, {3, 1000}, {1, 200}, {6, 6}};
    for (const Case& c : cases) {
        Workers workers(c.threads);
        EXPECT_EQ(workers.count(), c.threads);
        Round round(c.steps);
        run_round(workers, c.steps, round);
        for (int i = 0; i < c.steps; ++i) {
            ASSERT_EQ(round.taken[static_cast<std::size_t>(i)].load(), 1) << c.threads << " threads, step " << i;
        }
        EXPECT_LE(static_cast<int>(round.stepping.size()), c.threads);
        // `start` once on each thread that took a step, before its steps, and on no other.
        std::vector<std::thread::id> started = round.started;
        std::sort(started.begin(), started.end());
        EXPECT_EQ(std::adjacent_find(started.begin(), started.end()), started.end());
        EXPECT_EQ(std::set<std::thread::id>(started.begin(), started.end()), round.stepping);
    }
}

// Two batches started at once from two threads: one waits for the other's step, and both
// find every step done once.
TEST(BatchWorkers, BatchesStartedAtOnceEachRunWhole) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        Round first(300), second(300);
        std::thread other([&] {
            Workers workers(5);
            run_round(workers, 300, second);
        });
        Workers workers(3);
        run_round(workers, 300, first);
        other.join();
        for (int i = 0; i < 300; ++i) {
            ASSERT_EQ(first.taken[static_cast<std::size_t>(i)].load(), 1) << "attempt " << attempt;
            ASSERT_EQ(second.taken[static_cast<std::size_t>(i)].load(), 1) << "attempt " << attempt;
        }
        EXPECT_LE(first.stepping.size(), 3u);
        EXPECT_LE(second.stepping.size(), 5u);
    }
}

}  // namespace

#include "platform/host/worker_pool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

namespace {

int steps_run(int threads, int steps) {
    std::atomic<int> done{0};
    run_on_workers(
        threads, steps, [] {}, [&](int) { ++done; });
    return done.load();
}

// A child forked after the pool has threads must not wait on threads it does not have.
TEST(WorkerPool, AForkedChildRunsOnAPoolOfItsOwn) {
    ASSERT_EQ(steps_run(4, 64), 64);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20);  // a hang ends the child, and the test fails
        _exit(steps_run(4, 64) == 64 && steps_run(6, 9) == 9 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child hung or crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(steps_run(4, 64), 64);
}

}  // namespace

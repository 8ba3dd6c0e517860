// What every batch of the companion shares: inputs taken one after another by a few
// workers, the progress line, and how failures are counted and told.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct JobReport {
    std::string error;                 // empty when the input's output was written
    std::vector<std::string> notes;    // things the user should know, the job done all the same
    std::vector<std::string> written;  // the files made
};

// A batch's threads, this one among them: the process's workers (platform/host/worker_pool.h),
// kept from one step and one batch to the next, since a thread's machine is its own and threads
// made for a step would each map, fill and at their end unmap one.
class Workers {
public:
    explicit Workers(int count);
    int count() const { return count_; }

    // step(i) for every i below `count`, on the batch's threads; `start` first on each thread
    // that takes a step. Steps may run in any order; back when all are done. One batch's step
    // at a time runs in a process: another waits for it.
    void run(int count, const std::function<void()>& start, const std::function<void(int)>& step);

private:
    int count_;
};

// job(i) for every input i on the workers, each report told as it comes; the number of
// inputs that failed.
int run_batch_jobs(int inputs, Workers& workers, const std::function<JobReport(int input)>& job);
int run_batch_jobs(int inputs, int workers, const std::function<JobReport(int input)>& job);

// The batch's exit code: 0, or 1 after telling "N of TOTAL inputs failed".
int batch_exit_code(int failed, int inputs);

// The output folder, made if missing; false (and told) when it cannot be had.
bool make_output_directory(const std::string& directory);

// What every batch of the companion shares: inputs taken one after another by a few
// workers, the progress line, and how failures are counted and told.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct JobReport {
    std::string error;                  // empty when the input's output was written
    std::vector<std::string> notes;     // things the user should know, the job done all the same
    std::vector<std::string> written;   // the files made
};

// job(i) for every input i on `workers` threads, each report told as it comes; the number
// of inputs that failed.
int run_batch_jobs(int inputs, int workers, const std::function<JobReport(int input)>& job);

// step(i) for every i on `workers` threads, this one among them; `start` first on each thread
// (a thread's machine is its own). Steps may run in any order.
void run_in_parallel(int count, int workers, const std::function<void()>& start,
                     const std::function<void(int)>& step);

// The batch's exit code: 0, or 1 after telling "N of TOTAL inputs failed".
int batch_exit_code(int failed, int inputs);

// The output folder, made if missing; false (and told) when it cannot be had.
bool make_output_directory(const std::string& directory);
